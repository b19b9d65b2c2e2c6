/*
 * Finds customers by display name and lists their names, with requests and cursor left to the
 * base. An id look-up runs the query first and hands its count to onlyValue, which needs it to
 * tell one match from none or several.
 */
#include "wxQBOCustomer.h"

wxQBOCustomer::wxQBOCustomer(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOCustomer");
    m_cResource = QStringLiteral("Customer");
    m_cEndPoint = QStringLiteral("Customer");
    m_alias = QStringLiteral("qboCustomer");
    m_cParseSubNodes = QStringLiteral("PrimaryEmailAddr,BillAddr,PrimaryEmailAddr,Mobile,PrimaryPhone");
}

int wxQBOCustomer::queryByDisplayName(const QString& name) { return queryByEqual(QStringLiteral("DisplayName"), name); }

QString wxQBOCustomer::getIdByDisplayName(const QString& name)
{
    return onlyValue(queryByDisplayName(name), QStringLiteral("posPK"));
}

QString wxQBOCustomer::getDisplayNamesCSV()
{
    // The cursor stands open empty from creation: a list never read is read now.
    if ((!isOpen() || m_nIterations == 0) && query() < 0) return {};
    if (!isOpen() || reccount() <= 0) return {};
    QStringList names;
    for (goTop(); !eof(); skip()) {
        QString name = QString::fromStdString(getValue(QStringLiteral("DisplayName")).toString()).trimmed();
        // Inner quotes are doubled before the outer pair is added: Smith, "Al" becomes "Smith,
        // ""Al""".
        if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"')))
            name = QLatin1Char('"') + name.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        names << name;
    }
    // The loop leaves the cursor past its last row.
    goTop();
    return names.join(QLatin1Char(','));
}
