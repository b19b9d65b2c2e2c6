/*
 * Describes QuickBooks vendors to the base class by a fixed column list with address, contact and
 * account data; a specs argument is ignored and no custom columns are passed.
 */
#include "bkQBXVendor.h"

namespace {
// There is no FullName column as in the customer list.
const char* const kSpecs =
    "ListID C(30)|TimeModified T *|EditSequence C(16)|Name C(100)|IsActive L|CompanyName C(41)|"
    "Salutation C(15)|FirstName C(30)|LastName C(30)|VendorAddress/Addr1 C(41)|"
    "VendorAddress/Addr2 C(41)|VendorAddress/Addr3 C(41)|VendorAddress/City C(31)|"
    "VendorAddress/State C(21)|VendorAddress/PostalCode C(13)|VendorAddress/Country C(31)|"
    "Phone C(21)|AltPhone C(21)|Email C(100)|AccountNumber C(99)|Notes M|"
    "VendorTypeRef/FullName C(31)";
} // namespace

bkQBXVendor::bkQBXVendor(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXVendor");
    m_cXMLName = QStringLiteral("Vendor");
    m_alias = QStringLiteral("qbVendor");
    m_cListDataExtType = QStringLiteral("Vendor");
    // Vendors form a flat list in QuickBooks, without parents, so the plain name is enough to
    // identify one.
    m_cIDSearchExpression = QStringLiteral("Name");
    m_lGetRecordXML = true;
}

bool bkQBXVendor::setupFieldArray(const QString&)
{
    return bkQuickBooksXML::setupFieldArray(QString::fromLatin1(kSpecs), QString());
}
