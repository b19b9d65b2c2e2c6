/*
 * Turns a reader's settings into a select, has the base class run it, and reshapes the filled
 * cursor before callers see it. setupSelectCmd empties the error and the parameters, then calls
 * the subclass's buildSelect. An unknown setting leaves m_buildError behind, which preQueryHook
 * turns into a refused query. adjustRows lets subclasses correct rows afterwards without causing
 * writes. The free functions at the end write small pieces of SQL.
 */
#include "bkwARSCursorAdapter.h"

#include "ArsContainer.h"
#include "Cursor.h"
#include "DataSession.h"

#include <algorithm>

namespace bk::ars {

bkwARSCursorAdapter::bkwARSCursorAdapter(QObject* parent) : bkwBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwARSCursorAdapter");
    m_cDBType = QStringLiteral("native");
}

bkwARSCursorAdapter::~bkwARSCursorAdapter() = default;

bool bkwARSCursorAdapter::init(const QVariantList& values)
{
    if (!bkwBackOfficeCursorAdapter::init(values)) return false;
    m_cDatabase = bk::ars::currentContainer();
    return true;
}

QString bkwARSCursorAdapter::rightAligned(const QString& sqlText, int width)
{
    // For i.id_item and 30 this gives printf('%30s', i.id_item). Shorter text gets blanks on the
    // left, longer text is not cut.
    return QStringLiteral("printf('%") + QString::number(width) + QStringLiteral("s', ") + sqlText +
           QStringLiteral(")");
}

QString bkwARSCursorAdapter::offeredField(const char* setting, const QString& value, const QStringList& offered)
{
    // " price2 " matches the offered "Price2", and that spelling is returned, not the setting's.
    const QString v = value.trimmed();
    for (const QString& name : offered)
        if (name.compare(v, Qt::CaseInsensitive) == 0) return name;
    fail(QStringLiteral("ARS setting ") + QLatin1String(setting) + QStringLiteral(" names no offered field: ") + value);
    return {};
}

void bkwARSCursorAdapter::fail(const QString& errorText)
{
    // The first error of a build stays, since a later one would hide which setting failed first.
    if (m_buildError.isEmpty()) m_buildError = errorText;
}

int bkwARSCursorAdapter::query()
{
    const int rows = bkwBackOfficeCursorAdapter::query();
    const bk::CursorPtr filled = cursor();
    const QStringList logical = logicalFields();
    // A negative count means a failed query and is passed on with the cursor untouched.
    if (rows < 0 || !filled || logical.isEmpty()) return rows;
    std::vector<bk::Field> fields = filled->schema().fields();
    std::vector<bool> change(fields.size(), false);
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (const QString& name : logical)
            if (name.compare(QString::fromStdString(fields[i].name), Qt::CaseInsensitive) == 0 &&
                fields[i].type != bk::FieldType::Logical) {
                fields[i] = bk::Field{fields[i].name, bk::FieldType::Logical, 1, 0};
                change[i] = true;
            }
    // With no column to retype the copy is skipped and the filled cursor stays in use.
    if (std::find(change.begin(), change.end(), true) == change.end()) return rows;
    auto typed = bk::Cursor::create(bk::Schema(fields), filled->alias());
    for (bk::RecNo r = 1; r <= filled->reccount(); ++r) {
        std::vector<bk::Value> row;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bk::Value& v = filled->value(r, int(i));
            // Null and 0 become false, any other number true.
            row.push_back(change[i] ? bk::Value(!v.isNull() && v.toDouble() != 0) : v);
        }
        typed->append(std::move(row));
    }
    // Both cursors carry the same alias, so the old one is closed before the typed one is opened.
    workSession().close(filled->alias());
    openCursor(typed);
    // Tags, order and filter belonged to the replaced cursor and must be set again before moving
    // to the top.
    addTags();
    setOrder();
    if (!cFilter().isEmpty()) setFilter(cFilter());
    goTop();
    return rows;
}

void bkwARSCursorAdapter::setupSelectCmd()
{
    // Cleared before buildSelect, which may set new parameters and errors of its own.
    m_buildError.clear();
    m_whereParams = {};
    const QString select = buildSelect();
    m_selectCmd = m_buildError.isEmpty() ? cleanupSelect(select) : QString();
}

bool bkwARSCursorAdapter::preQueryHook()
{
    if (!m_buildError.isEmpty()) {
        m_cErrorText = m_buildError;
        return false;
    }
    if (m_cDatabase.isEmpty()) {
        m_cErrorText = QStringLiteral("The ARS data folder is not set.");
        return false;
    }
    return true;
}

void bkwARSCursorAdapter::adjustRows(const std::function<void(bk::Cursor&)>& change)
{
    bk::CursorPtr c = cursor();
    if (!c) return;
    // With the handler off and the cursor writable, commitAll settles the changes without passing
    // them on; both states are then put back.
    const auto handler = c->commitHandler;
    const bool readOnly = c->readOnly();
    c->commitHandler = nullptr;
    c->setReadOnly(false);
    change(*c);
    c->commitAll();
    c->setReadOnly(readOnly);
    c->commitHandler = handler;
}

} // namespace bk::ars

namespace bk::ars {

QString quoted(const QString& table, const QString& field)
{
    return table + QStringLiteral(".\"") + field + QLatin1Char('"');
}

QString notesOr(const QString& table, const QString& field)
{
    // Null notes also take the else branch, as a comparison with null is not true.
    return QStringLiteral("case when trim(") + table + QStringLiteral(".notes) <> '' then ") + table +
           QStringLiteral(".notes else ") + quoted(table, field) + QStringLiteral(" end");
}

QStringList nameFields(const QString& udfPrefix)
{
    QStringList out{QStringLiteral("desc")};
    for (int i = 1; i <= 5; ++i) out << udfPrefix + QStringLiteral("UDFC") + QString::number(i);
    return out;
}

} // namespace bk::ars
