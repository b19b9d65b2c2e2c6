/*
 * Builds one select over qbCustomer in which a blank name part is cut out of Name, with the SQL
 * put together from nested pieces. The two name columns fall back independently, so a filled
 * FirstName can stand beside a last name taken from Name.
 */
#include "bkwQBCustomerCursorAdapter.h"

bkwQBCustomerCursorAdapter::bkwQBCustomerCursorAdapter(QObject* parent) : bkwQBCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBCustomerCursorAdapter");
    m_alias = QStringLiteral("poscustomer");
    m_cQBObject = QStringLiteral("QBCustomer");
    // The part of Name before its first blank, and the rest.
    const QString name = QStringLiteral("rtrim(ifnull(Name, ''))");
    // instr counts from 1 and gives 0 when there is no blank; the rtrim inside name keeps trailing
    // padding from counting as one.
    const QString blank = QStringLiteral("instr(") + name + QStringLiteral(", ' ')");
    // "Ann Lee Smith" has its first blank at 4, so substr takes 3 characters, "Ann", and the last
    // name is "Lee Smith". "Acme" has no blank: it becomes the first name whole and the last name
    // stays blank.
    const QString before = QStringLiteral("case when ") + blank + QStringLiteral(" > 0 then substr(") + name +
                           QStringLiteral(", 1, ") + blank + QStringLiteral(" - 1) else ") + name + QStringLiteral(" end");
    const QString after = QStringLiteral("case when ") + blank + QStringLiteral(" > 0 then ltrim(substr(") + name +
                          QStringLiteral(", ") + blank + QStringLiteral(" + 1)) else '' end");
    m_cSelectCMD =
        QStringLiteral("select ListID as posPK, padr('', 30) as posFKSalesRep, Name as customerNumber, "
                       "BillAddressCity as city, BillAddressCountry as country, lower(ifnull(Email, '')) as email, "
                       "case when rtrim(ifnull(FirstName, '')) = '' then padr(") +
        before + QStringLiteral(", 25) else FirstName end as firstName, Name as name, "
                                "case when rtrim(ifnull(LastName, '')) = '' then padr(") +
        after + QStringLiteral(", 25) else LastName end as lastName, "
                               "CompanyName as company, Phone as phone, BillAddressAddr1 as street, "
                               "BillAddressAddr2 as street2, BillAddressState as state, "
                               "BillAddressPostalCode as postalCode from qbCustomer");
    m_selectCmd = m_cSelectCMD;
}

bkwQBCustomerCursorAdapter::~bkwQBCustomerCursorAdapter() = default;

void bkwQBCustomerCursorAdapter::addTags()
{
    if (isField(QStringLiteral("email"))) addTag(QStringLiteral("email"), QStringLiteral("email"));
    if (isField(QStringLiteral("posPK"))) addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
}
