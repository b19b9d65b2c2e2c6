/*
 * Describes vendors to the shared base through their names and field list. Neither record building
 * nor paging is switched on, so a query is one request and getXMLRequest() adds no record to a
 * save.
 */
#include "bkQBPOSVendor.h"

namespace {
const char* const kSpecs =
    "ListID C(36)|TimeModified T|AccountNumber C(99)|City C(31)|CompanyName C(41)|Country C(31)|EMail C(99)|"
    "FirstName C(30)|LastName C(30)|Notes M|Phone C(40)|Phone2 C(40)|Phone3 C(40)|Phone4 C(40)|"
    "PostalCode C(13)|Salutation C(15)|State C(21)|Street C(41)|Street2 C(41)|VendorCode C(3)";
} // namespace

bkQBPOSVendor::bkQBPOSVendor(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSVendor");
    m_cXMLName = QStringLiteral("Vendor");
    m_alias = QStringLiteral("qbPOSVend");
}

bool bkQBPOSVendor::setupFieldArray(const QString&) { return bkQuickBooksPOS::setupFieldArray(QString::fromLatin1(kSpecs)); }
