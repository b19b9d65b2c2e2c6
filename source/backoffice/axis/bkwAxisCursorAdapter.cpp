/*
 * Builds the ODBC connection text and the store and company filter from the back-office profile,
 * and brings fetched rows into the form the pulls expect. A derived reader supplies the table, the
 * statement and the names of its key and flag fields; after each query postQueryHook copies the
 * rows into a cursor with those fields retyped and puts it in place of the fetched one.
 */
#include "bkwAxisCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "DataSession.h"
#include "OdbcQuote.h"

using bk::catalog::setting;
using bk::catalog::settingText;

namespace {

// Braces let a value hold a ";" without ending the entry in the connection text.
QString braced(const QString& value) { return QString::fromStdString(bk::odbcValue(value.toStdString())); }

QString number(const char* name, double fallback)
{
    // Cut to a whole number, so a setting of 12.0 enters the statement as 12.
    return QString::number(static_cast<qint64>(setting("oBackOfficeApp", name, bk::Value(fallback)).toDouble()));
}

// Case is ignored because the database may return names in another case; PostgreSQL folds unquoted
// ones to lower case.
bool named(const QStringList& names, const std::string& field)
{
    for (const QString& n : names)
        if (n.compare(QString::fromStdString(field), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

bkwAxisCursorAdapter::bkwAxisCursorAdapter(QObject* parent) : bkwBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwAxisCursorAdapter");
    m_cDBType = QStringLiteral("sql");
}

bkwAxisCursorAdapter::~bkwAxisCursorAdapter() = default;

QString bkwAxisCursorAdapter::connectionText(const QString& driver, const QString& server, const QString& database,
                                             const QString& user, const QString& password)
{
    // No blank after a ";": psqlODBC takes it as part of the next key.
    return QStringLiteral("Driver=") + braced(driver) + QStringLiteral(";Server=") + braced(server) +
           QStringLiteral(";Database=") + braced(database) + QStringLiteral(";Uid=") + braced(user) +
           QStringLiteral(";Pwd=") + braced(password) + QLatin1Char(';');
}

QString bkwAxisCursorAdapter::buildConnectionString()
{
    QString driver = settingText("oBackOfficeApp", "cSQLDriver").trimmed();
    if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
    // The password alone is not trimmed, as blanks may belong to it.
    return connectionText(driver, settingText("oBackOfficeApp", "cSQLServerName").trimmed(),
                          settingText("oBackOfficeApp", "cSQLDatabase").trimmed(),
                          settingText("oBackOfficeApp", "cSQLUser").trimmed(),
                          settingText("oBackOfficeApp", "cSQLPassword"));
}

QString bkwAxisCursorAdapter::storeID() { return number("nStoreID", 1); }

bool bkwAxisCursorAdapter::init(const QVariantList& values)
{
    if (!bkwBackOfficeCursorAdapter::init(values)) return false;
    // A derived class must set m_cTable before this runs, or no filter is set here.
    if (!m_cTable.isEmpty())
        setCWhere(m_cTable + QStringLiteral(".StoreID = ") + storeID() + QStringLiteral(" and ") + m_cTable +
                  QStringLiteral(".CompanyID = ") + number("nCompanyID", 1));
    return true;
}

void bkwAxisCursorAdapter::setupSelectCmd() { m_selectCmd = cleanupSelect(buildSelect()); }

QString bkwAxisCursorAdapter::alignedKey(const QString& key)
{
    // "12345" gets 25 blanks in front.
    return key.trimmed().rightJustified(30, QLatin1Char(' '));
}

void bkwAxisCursorAdapter::postQueryHook()
{
    const bk::CursorPtr filled = cursor();
    if (!filled) return;
    const QStringList keys = keyFields(), flags = logicalFields();
    std::vector<bk::Field> fields = filled->schema().fields();
    // Marks per column what the copy below does: 'K' pads a key, 'L' makes a logical, 0 takes the
    // value unchanged. A field named in both lists is treated as a key.
    std::vector<char> change(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (named(keys, fields[i].name)) {
            fields[i] = bk::Field{fields[i].name, bk::FieldType::Character, 30, 0};
            change[i] = 'K';
        } else if (named(flags, fields[i].name)) {
            fields[i] = bk::Field{fields[i].name, bk::FieldType::Logical, 1, 0};
            change[i] = 'L';
        }
    }
    auto typed = bk::Cursor::create(bk::Schema(fields), filled->alias());
    for (bk::RecNo r = 1; r <= filled->reccount(); ++r) {
        std::vector<bk::Value> row;
        row.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Rows count from 1, columns from 0. A null key becomes 30 blanks, a null flag false.
            const bk::Value& v = filled->value(r, int(i));
            if (change[i] == 'K')
                row.emplace_back(alignedKey(QString::fromStdString(v.isNull() ? std::string() : v.toString())).toStdString());
            else if (change[i] == 'L')
                row.emplace_back(v.isLogical() ? v.logical() : (!v.isNull() && v.toDouble() != 0));
            else
                row.push_back(v);
        }
        typed->append(std::move(row));
    }
    // The new cursor bears the same alias, so the old one is closed first; its rows are already
    // copied. The tags and the order are then set on the new cursor.
    workSession().close(filled->alias());
    openCursor(typed);
    addTags();
    setOrder();
}
