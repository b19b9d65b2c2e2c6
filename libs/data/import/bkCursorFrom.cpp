/*
 * Settles which file to import and runs the read in a fixed sequence. query wraps getCursor
 * between two hooks, and getCursor goes from parser to field list to new cursor to rows, stopping
 * with -1 at the first step that fails. The steps are virtual, so a subclass plugs its own format
 * into the same order. The settled folder and file name are kept in members that later steps read,
 * and a finished cursor can still be given further columns.
 */
#include "bkCursorFrom.h"

#include "Schema.h"

#include <QFileInfo>

using namespace bk;

namespace {
// Backslashes become slashes first, so "C:\in\a.csv" gives "C:/in/" and "a.csv", while a bare
// "a.csv" gives "./". The folder always ends in a slash because callers join the two parts without
// adding one. Working on a copy lets setImportFile pass m_cImportFile as both source and result.
void splitPath(const QString& path, QString& folder, QString& file)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo fi(p);
    folder = fi.path() + QLatin1Char('/');
    file = fi.fileName();
}
} // namespace

bkCursorFrom::bkCursorFrom(QObject* parent) : bkBizObj(parent)
{
    m_name = QStringLiteral("bkCursorFrom");
    m_alias = QStringLiteral("bkCursor");
}

int bkCursorFrom::query(const QString& file, bool append)
{
    return guardOr("query", -1, [&] {
        preQueryHook();
        setNFilterCount(getCursor(file, append));
        // Zero rows is still a successful read and runs the hook; only the -1 of a failed one
        // skips it.
        if (m_nFilterCount >= 0) postQueryHook();
        return m_nFilterCount;
    });
}

int bkCursorFrom::getCursor(const QString& fullPath, bool append)
{
    if (!loadParser(fullPath)) return -1;
    if (!append) {
        const QString fields = getFields(QStringLiteral(","));
        if (fields.isEmpty()) return -1;
        createCursor(fields);
    }
    // An append keeps the existing structure and does not ask for the field list, so there must
    // already be a cursor to add to.
    if (append && !cursor()) return -1;
    if (!loadCursor()) return -1;
    return int(requireCursor().reccount());
}

bool bkCursorFrom::loadParser(const QString& fullPath) { return setImportFile(fullPath); }

bool bkCursorFrom::setImportFile(const QString& fullPath)
{
    // A given path wins. Without one, a name already held is used, and the user is asked only when
    // there is none. A held name containing separators is split and replaces the held folder; a
    // plain one is joined to m_cImportPath as it stands.
    if (!fullPath.isEmpty()) {
        splitPath(fullPath, m_cImportPath, m_cImportFile);
    } else if (m_cImportFile.isEmpty()) {
        const QString chosen = chooseFile(m_cImportExt, m_cTitle);
        if (!chosen.isEmpty()) splitPath(chosen, m_cImportPath, m_cImportFile);
    } else if (m_cImportFile.contains(QLatin1Char('\\')) || m_cImportFile.contains(QLatin1Char('/'))) {
        splitPath(m_cImportFile, m_cImportPath, m_cImportFile);
    }
    if (m_cImportFile.isEmpty() || !QFileInfo(m_cImportPath + m_cImportFile).isFile()) {
        dropParser();
        // Clearing the name makes the next call without a path ask again instead of retrying the
        // same file.
        m_cImportFile.clear();
        return false;
    }
    return true;
}

void bkCursorFrom::addColumnToCursor(const QString& name, const Value& value) { addColumnsToCursor({{name, value}}); }

void bkCursorFrom::addColumnsToCursor(const std::vector<std::pair<QString, Value>>& columns)
{
    guard("addColumnToCursor", [&] {
        Cursor& old = requireCursor();
        std::vector<Field> fields = old.schema().fields();
        for (const auto& [name, value] : columns) {
            Field f;
            f.name = upper(name.toStdString());
            switch (value.kind()) {
            case Value::Kind::Text:
                f.type = value.text().size() > 254 ? FieldType::Memo : FieldType::Character;
                // Empty text still needs a width of 1.
                f.width = std::max<int>(1, int(value.text().size()));
                break;
            case Value::Kind::Logical: f.type = FieldType::Logical; break;
            case Value::Kind::Integer: f.type = FieldType::Integer; break;
            case Value::Kind::Number:
                f.type = FieldType::Numeric;
                f.width = 18;
                f.decimals = 4;
                break;
            case Value::Kind::Currency: f.type = FieldType::Currency; break;
            case Value::Kind::Date: f.type = FieldType::Date; break;
            case Value::Kind::DateTime: f.type = FieldType::DateTime; break;
            default:
                throw bkRuntimeError(err::InvalidArgument, "A column needs a value of a field type");
            }
            fields.push_back(f);
        }
        // A table just read (nothing deleted, pending or filtered) takes the
        // columns in place; otherwise a new table holds the visible rows.
        if (old.deletedCount() == 0 && !old.hasPendingChanges() && old.filter().empty()) {
            // The new fields are the tail beyond the old schema's size, so they are cut out before
            // appendFields enlarges that schema.
            std::vector<Field> added(fields.begin() + std::ptrdiff_t(old.schema().size()), fields.end());
            std::vector<Value> values;
            values.reserve(columns.size());
            for (const auto& column : columns) values.push_back(column.second);
            old.appendFields(added, values);
            old.deleteTags();
            addTags();
            old.goTop();
            checkRecordPointer();
            return;
        }
        CursorPtr rebuilt = Cursor::create(Schema(std::move(fields)), m_alias.toStdString());
        // The walk goes by record number and tests only the deletion mark, so rows hidden by a
        // filter are copied too.
        for (RecNo r = 1; r <= old.reccount(); ++r) {
            if (old.isDeleted(r)) continue;
            std::vector<Value> row;
            row.reserve(old.schema().size() + columns.size());
            for (int i = 0; i < int(old.schema().size()); ++i) row.push_back(old.value(r, i));
            for (const auto& column : columns) row.push_back(column.second);
            rebuilt->append(std::move(row));
        }
        openCursor(rebuilt);
        addTags();
        rebuilt->goTop();
        checkRecordPointer();
    });
}

void bkCursorFrom::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    if (member && keyLower == QLatin1String("datamap")) {
        member->setProperty("cPlatform", m_cPlatform);
        member->setProperty("cResource", m_cResource);
    }
    bkBizObj::afterGetObjectRef(keyLower, member);
}
