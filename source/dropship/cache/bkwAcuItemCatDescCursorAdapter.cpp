/*
 * Sets up the base cursor adapter for the acuItemCatDesc table. The constructor fills in the
 * names, the cursor schema and the writable fields, then builds the select command; addTags
 * supplies an index on the key.
 */
#include "bkwAcuItemCatDescCursorAdapter.h"

bkwAcuItemCatDescCursorAdapter::bkwAcuItemCatDescCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwAcuItemCatDescCursorAdapter");
    m_alias = QStringLiteral("acuitemcatdesc");
    m_tables = QStringLiteral("acuItemCatDesc");
    m_cursorSchema = QStringLiteral(
        "pk I, photoImageSource C(50), sku C(20), bulletStyle C(10), bulletWeight C(10), caliber C(15), "
        "caliberGuage C(10), catalogVendorName C(20), name C(240), itemClass C(12), itemCode C(20), "
        "itemDescription C(40), itemGroup C(4), itemStatus C(10), inventoryType C(5), description M, "
        "masterModelHeader C(240), modelHeader C(20), primaryVendor C(10), productPageNumber I, quantityCase I, "
        "quantityPerBox I, basePrice Y, wildCatEligible L");
    // These are the fields of the schema above without pk, so a new column to be written back has
    // to go into both lists.
    m_updatableFieldList = QStringLiteral(
        "photoImageSource, sku, bulletStyle, bulletWeight, caliber, caliberGuage, catalogVendorName, name, itemClass, "
        "itemCode, itemDescription, itemGroup, itemStatus, inventoryType, description, masterModelHeader, modelHeader, "
        "primaryVendor, productPageNumber, quantityCase, quantityPerBox, basePrice, wildCatEligible");
    // A virtual call in a constructor runs this class's own version, even for an object of a
    // derived class.
    setupSelectCmd();
}

void bkwAcuItemCatDescCursorAdapter::setupSelectCmd() { setCommand(QStringLiteral("select * from acuItemCatDesc")); }

void bkwAcuItemCatDescCursorAdapter::addTags() { addTag(QStringLiteral("pk"), QStringLiteral("pk")); }
