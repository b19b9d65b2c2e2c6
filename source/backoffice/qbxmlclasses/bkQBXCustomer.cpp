/*
 * Describes QuickBooks customers to the base class: the constructor sets names and request
 * options, setupFieldArray hands over a fixed column list, and addTags puts two search tags before
 * the base's own.
 */
#include "bkQBXCustomer.h"

namespace {
// A slash names a nested element: BillAddress/City is the City inside BillAddress. The literals
// join into one string, so each broken line needs its closing bar.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(16)|Name C(41)|FullName C(200) *|IsActive L|"
    "CompanyName C(41)|FirstName C(25)|LastName C(25)|BillAddress/Addr1 C(41)|"
    "BillAddress/Addr2 C(41)|BillAddress/Addr3 C(41)|BillAddress/City C(31)|"
    "BillAddress/State C(21)|BillAddress/PostalCode C(13)|BillAddress/Country C(31)|"
    "ShipAddress/Addr1 C(41)|ShipAddress/Addr2 C(41)|ShipAddress/Addr3 C(41)|"
    "ShipAddress/City C(31)|ShipAddress/State C(21)|ShipAddress/PostalCode C(13)|"
    "ShipAddress/Country C(31)|Phone C(21)|AltPhone C(21)|Fax C(21)|Email C(200)|"
    "CustomerTypeRef/FullName C(30)|SalesTaxCodeRef/FullName C(3)|Notes M";
} // namespace

bkQBXCustomer::bkQBXCustomer(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXCustomer");
    m_cXMLName = QStringLiteral("Customer");
    m_alias = QStringLiteral("qbCustomer");
    m_cListDataExtType = QStringLiteral("Customer");
    m_lUseIterator = true;
    m_lGetRecordXML = true;
}

bool bkQBXCustomer::setupFieldArray(const QString&)
{
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString());
}

void bkQBXCustomer::addTags()
{
    // Searches must fold their key the same way as the tag: lower case for e-mail, upper case for
    // full names, so Main Store is indexed as MAIN STORE.
    if (isField(QStringLiteral("Email"))) addTag(QStringLiteral("email"), QStringLiteral("LOWER(Email)"));
    if (isField(QStringLiteral("FullName"))) addTag(QStringLiteral("fullname"), QStringLiteral("UPPER(FullName)"));
    bkQuickBooksXML::addTags();
}
