/*
 * Sets up the customer reader: the constructor supplies the object key and a fixed select over
 * qbPOSCust, and addTags() adds the Point of Sale key to the tags.
 */
#include "bkwQBPOSCustomerCursorAdapter.h"

bkwQBPOSCustomerCursorAdapter::bkwQBPOSCustomerCursorAdapter(QObject* parent) : bkwQBPOSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSCustomerCursorAdapter");
    m_alias = QStringLiteral("poscustomer");
    m_cQBPOSObject = QStringLiteral("QBPOSCustomer");
    // The type test also finds the customers the order writer saves, since it gives them the type
    // "Web". The e-mail is lower-cased here as it is there.
    m_cSelectCMD = QStringLiteral(
        "select substr(ListID, 1, 30) as posPK, padr('', 30) as posFKSalesRep, TimeModified as lastSave, "
        "FirstName as firstName, LastName as lastName, FullName as fullName, lower(EMail) as email, "
        "Phone as phone, BillAddressStreet as street, BillAddressStreet2 as street2, BillAddressCity as city, "
        "BillAddressState as state, BillAddressPostalCode as postalCode, BillAddressCountry as country, "
        "CustomerID as customNumber "
        "from qbPOSCust where substr(CustomerType, 1, 3) = 'Web'");
    m_selectCmd = m_cSelectCMD;
}

bkwQBPOSCustomerCursorAdapter::~bkwQBPOSCustomerCursorAdapter() = default;

void bkwQBPOSCustomerCursorAdapter::addTags()
{
    if (isField(QStringLiteral("posPK"))) addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
}
