/*
 * Describes customers to the shared Point of Sale base: the constructor sets the names that
 * requests are built from, and the field list feeds both the cursor and the record sent.
 */
#include "bkQBPOSCustomer.h"

namespace {
const char* const kSpecs =
    "ListID C(36)|TimeModified T*|CompanyName C(41)|CustomerID C(40)|CustomerType C(15)|EMail C(99)|"
    "IsOkToEMail L|FirstName C(30)|FullName C(60)*|LastName C(30)|Notes M|Phone C(40)|Phone2 C(40)|"
    "Phone3 C(40)|Phone4 C(40)|TaxCategory C(20)|BillAddress/City C(31)|BillAddress/Country C(31)|"
    "BillAddress/PostalCode C(13)|BillAddress/State C(21)|BillAddress/Street C(41)|BillAddress/Street2 C(41)";
} // namespace

bkQBPOSCustomer::bkQBPOSCustomer(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSCustomer");
    m_cXMLName = QStringLiteral("Customer");
    m_alias = QStringLiteral("qbPOSCust");
    // Without this, a save would build a request element with no record in it.
    m_lGetRecordXML = true;
}

bool bkQBPOSCustomer::setupFieldArray(const QString&) { return bkQuickBooksPOS::setupFieldArray(QString::fromLatin1(kSpecs)); }

void bkQBPOSCustomer::addTags()
{
    // Searches must fold their text alike: lower case for e-mail, upper for full name.
    addTag(QStringLiteral("email"), QStringLiteral("LOWER(EMail)"));
    addTag(QStringLiteral("fullname"), QStringLiteral("UPPER(FullName)"));
    bkQuickBooksPOS::addTags();
}
