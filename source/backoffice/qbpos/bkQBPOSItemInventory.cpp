/*
 * Describes inventory items to the shared base and turns on paged reading, leaving requests and
 * parsing to bkQuickBooksPOS.
 */
#include "bkQBPOSItemInventory.h"

namespace {
const char* const kSpecs =
    "ListID C(36)|TimeModified T*|ALU C(20)|Attribute C(12)|Cost N(14,5)|DepartmentListID C(36)|Desc1 C(32)*|"
    "Desc2 M|ItemNumber I|ItemType C(12)|MSRP N(14,5)|Price1 N(14,5)|Price2 N(14,5)|Price3 N(14,5)|"
    "Price4 N(14,5)|Price5 N(14,5)|QuantityOnCustomerOrder N(16,5)*|QuantityOnHand N(16,5)*|TaxCode C(10)|"
    "Size C(12)|UPC C(18)|VendorListID C(36)|WebDesc M|WebPrice N(14,5)|Manufacturer C(50)|Weight N(14,5)|"
    "WebSKU C(20)*|SubCategory C(254)*|WebItem C(10)*|Keywords M";
} // namespace

bkQBPOSItemInventory::bkQBPOSItemInventory(QObject* parent) : bkQuickBooksPOS(parent)
{
    m_name = QStringLiteral("bkQBPOSItemInventory");
    m_cXMLName = QStringLiteral("ItemInventory");
    m_alias = QStringLiteral("qbPOSItem");
    // With the iterator on, query() asks for m_nMaxReturned rows at a time and repeats until the
    // answer reports none remaining.
    m_lUseIterator = true;
}

bool bkQBPOSItemInventory::setupFieldArray(const QString&)
{
    return bkQuickBooksPOS::setupFieldArray(QString::fromLatin1(kSpecs));
}

void bkQBPOSItemInventory::addTags()
{
    addTag(QStringLiteral("itemNumber"), QStringLiteral("ItemNumber"));
    // The ALU key is upper case, so a search text has to be upper-cased to match.
    addTag(QStringLiteral("alu"), QStringLiteral("UPPER(ALU)"));
    bkQuickBooksPOS::addTags();
}
