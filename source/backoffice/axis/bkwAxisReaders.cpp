/*
 * Builds the SQL that reads web products and brands from the Axis database, and provides empty
 * readers for the lists Axis does not supply. The product select joins one shared attribute
 * subquery once per attribute name, and a setting chooses whether color, size and option become
 * family columns or one short text. After a product query the names may be recased in the cursor,
 * not in the database. Brand rows and product rows meet through the descriptor ID, which both
 * selects cast to the same text type.
 */
#include "bkwAxisReaders.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "textutils.h"

using bk::catalog::settingFlag;

namespace bkwDataAxis {

namespace {

// The attribute columns with family linking: C, S and O the COLOR, SIZE and
// OPTION values. A product without an attribute has a missing value, and a
// comparison with a missing value is not true, so "empty" below holds only
// for a present, empty value.
QString familyColumns()
{
    // These names must match the join aliases in buildSelect and the column alias in
    // getPADSubquery; renaming one there breaks the expressions built here.
    const QString c = QStringLiteral("color.descriptorValue"), s = QStringLiteral("sz.descriptorValue"),
                  o = QStringLiteral("myOption.descriptorValue");
    // A missing attribute arrives as null from the left join; COALESCE turns it into empty text,
    // so these columns are never null.
    const auto text = [](const QString& expr, const QString& as) {
        return QStringLiteral("CAST(COALESCE(LTRIM(") + expr + QStringLiteral("), '') AS VARCHAR(135)) AS ") + as;
    };
    // Six characters just hold the longest label, Option; a longer label would be cut by the cast.
    const auto label = [](const QString& expr, const QString& as) {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS VARCHAR(6)) AS ") + as;
    };
    // A present but empty color lets the other values move left. With color '', size 'L' and
    // option 'Wide' the texts are 'L', 'Wide' and '', under the labels 'Size', 'Option' and ''.
    // With 'Red', 'L' and 'Wide' each value stays in place under Color, Size and Option. Texts and
    // labels are chosen by separate CASE tests, so a change to one needs the matching change in
    // the other.
    return text("CASE WHEN " + c + " = '' THEN CASE WHEN " + s + " = '' THEN " + o + " ELSE " + s + " END ELSE " + c +
                    " END",
                "attributeText1") +
           ", " + text("CASE WHEN " + c + " = '' THEN " + o + " ELSE " + s + " END", "attributeText2") + ", " +
           text("CASE WHEN " + c + " = '' OR " + s + " = '' THEN '' ELSE " + o + " END", "attributeText3") + ", " +
           label("CASE WHEN " + c + " = '' AND " + s + " <> '' THEN 'Size' WHEN " + c + " = '' AND " + s +
                     " = '' THEN 'Option' ELSE 'Color' END",
                 "attribute1Label") +
           ", " +
           label("CASE WHEN " + c + " = '' THEN CASE WHEN " + o + " = '' THEN '' ELSE 'Option' END ELSE 'Size' END",
                 "attribute2Label") +
           ", " + label("CASE WHEN " + c + " = '' OR " + s + " = '' THEN '' ELSE 'Option' END", "attribute3Label");
}

// Joins color and size into one text: 'Red' and 'L' give 'Red/L', an empty color and 'L' give 'L'.
// The null test comes first because CONCAT takes null as empty text and would hide a missing
// attribute; if either is missing the result is a single blank.
QString briefColumn()
{
    return QStringLiteral("CAST(CASE WHEN color.descriptorValue IS NULL OR sz.descriptorValue IS NULL THEN ' ' "
                          "ELSE CONCAT(RTRIM(color.descriptorValue), CASE WHEN color.descriptorValue = '' THEN '' "
                          "ELSE '/' END, RTRIM(sz.descriptorValue)) END AS VARCHAR(100)) AS brief");
}

} // namespace

bkwProductCursorAdapter::bkwProductCursorAdapter(QObject* parent) : bkwAxisCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductCursorAdapter");
    m_alias = QStringLiteral("posproduct");
    m_cTable = QStringLiteral("Product");
}

bkwProductCursorAdapter::~bkwProductCursorAdapter() = default;

// The name tag is built on upper-cased names, so a value looked up through it must be upper-cased
// as well.
void bkwProductCursorAdapter::addTags()
{
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
}

// Returns a bracketed subquery to which the caller adds its own alias. The name is placed between
// the quotes as it stands, so it must be a constant without a quote in it. There is one row per
// product and descriptor link, so a product joined to it stays a single row only while it has at
// most one descriptor for that attribute.
QString bkwProductCursorAdapter::getPADSubquery(const QString& attributeName)
{
    // The attribute names are this code's own; the store is a number.
    return QStringLiteral("(SELECT pad.ProductID, pad.DescriptorID, d.DescriptorValue AS descriptorValue "
                          "FROM dbo.ProductAttributeDescriptor pad "
                          "JOIN dbo.attribute a ON a.AttributeID = pad.AttributeID AND a.AttributeName = '") +
           attributeName + QStringLiteral("' AND a.StoreID = ") + storeID() +
           QStringLiteral(" AND a.active = 1 JOIN dbo.descriptor d ON d.DescriptorID = pad.DescriptorID)");
}

QStringList bkwProductCursorAdapter::keyFields() const
{
    return {QStringLiteral("posPK"), QStringLiteral("posFKSubcategory"), QStringLiteral("posFKOEM")};
}

// The select yields taxable and course as the numbers 0 and 1, so they have to be named here to
// count as logical.
QStringList bkwProductCursorAdapter::logicalFields() const
{
    return {QStringLiteral("taxable"), QStringLiteral("course"), QStringLiteral("serialized")};
}

// The attributes are left joined so that a product without a brand, color, size or option still
// appears, with nulls in those columns. WEB ITEM differs: the WHERE clause tests its value, and a
// null fails that test, so a product without it drops out.
QString bkwProductCursorAdapter::buildSelect()
{
    // The setting changes the shape of the result: six attribute columns with family linking, the
    // single column brief without it. Neither text ends in a comma; the literal after it supplies
    // one.
    const QString attributes = settingFlag("oApp", "lAutoLinkFamilies") ? familyColumns() : briefColumn();
    // A WebPrice that is null or 0 falls back to the product's own price: 0 against 25 gives 25. A
    // blank ItemNmbr makes the ProductID the sku. The tax rows are grouped per product first, so
    // three tax rows do not triple the product, and a product with no tax row gets taxable 0.
    return QStringLiteral(
               "SELECT CAST(Product.ProductID AS VARCHAR(30)) AS posPK, \n"
               "  CAST('0' AS VARCHAR(30)) AS posFKSubcategory, \n"
               "  CAST(oem.DescriptorID AS VARCHAR(30)) AS posFKOEM, \n"
               "  CASE WHEN wp.price IS NOT NULL AND wp.price <> 0 THEN wp.price ELSE Product.price END AS basePrice, \n"
               "  CAST(0 AS DECIMAL(19,4)) AS salePrice, \n  ") +
           attributes +
           QStringLiteral(
               ", \n  CAST(' ' AS VARCHAR(1)) AS categoryName, \n"
               "  Product.ManufacturerReference AS mpn, \n"
               "  CAST(Product.ProductDescription AS VARCHAR(239)) AS name, \n"
               "  CAST(Product.ProductDescription AS VARCHAR(239)) AS backOfficeName, \n"
               "  oem.descriptorValue AS OEM, \n"
               "  Product.physicalQoH - Product.QtyCommitted AS quantity, \n"
               "  CAST(0 AS DECIMAL(19,4)) AS retailPrice, \n"
               "  CASE WHEN Product.ItemNmbr IS NULL OR LTRIM(RTRIM(Product.ItemNmbr)) = '' \n"
               "    THEN CAST(Product.ProductID AS VARCHAR(50)) ELSE Product.ItemNmbr END AS sku, \n"
               "  CASE WHEN tax.anyActive = 1 THEN 1 ELSE 0 END AS taxable, \n"
               "  Product.productUPC AS upc, \n"
               "  0 AS weight, 0 AS length, 0 AS width, 0 AS height, \n"
               "  CAST(' ' AS VARCHAR(1)) AS keywords, CAST(' ' AS VARCHAR(1)) AS naturalSearchDescription, \n"
               "  CAST(' ' AS VARCHAR(1)) AS naturalSearchKeywords, \n"
               "  sz.descriptorValue AS size, color.descriptorValue AS color, \n"
               "  0 AS course, \n"
               "  Product.isFirearm AS serialized \n"
               "FROM dbo.product Product \n"
               "LEFT JOIN ") +
           getPADSubquery(QStringLiteral("MANUFACTURER")) +
           QStringLiteral(" oem ON oem.ProductID = Product.ProductID \nLEFT JOIN ") + getPADSubquery(QStringLiteral("COLOR")) +
           QStringLiteral(" color ON color.ProductID = Product.ProductID \nLEFT JOIN ") +
           getPADSubquery(QStringLiteral("SIZE")) + QStringLiteral(" sz ON sz.ProductID = Product.ProductID \nLEFT JOIN ") +
           getPADSubquery(QStringLiteral("OPTION")) +
           QStringLiteral(" myOption ON myOption.ProductID = Product.ProductID \nLEFT JOIN ") +
           getPADSubquery(QStringLiteral("WEB ITEM")) +
           QStringLiteral(
               " webItem ON webItem.ProductID = Product.ProductID \n"
               "LEFT JOIN (SELECT ProductID, MAX(CASE WHEN active = 1 THEN 1 ELSE 0 END) AS anyActive \n"
               "  FROM dbo.productTax GROUP BY ProductID) tax ON tax.ProductID = Product.ProductID \n"
               "LEFT JOIN (SELECT pp.productID, pp.price FROM dbo.productPrice pp \n"
               "  JOIN dbo.priceType pt ON pt.priceTypeID = pp.priceTypeID AND pt.priceType = 'WebPrice') wp \n"
               "  ON wp.productID = Product.ProductID \n"
               "WHERE Product.active = 1 AND UPPER(webItem.descriptorValue) = 'Y'");
}

// Only the column name is recased; backOfficeName, read from the same database field, keeps the
// original spelling.
void bkwProductCursorAdapter::postQueryHook()
{
    bkwAxisCursorAdapter::postQueryHook();
    if (!settingFlag("oApp", "lAutoProperCaseProductName")) return;
    const bk::CursorPtr c = cursor();
    // No cursor or no such column leaves the index at -1, and the rows are left alone.
    const int f = c ? c->fieldIndex("name") : -1;
    if (f < 0) return;
    // Record numbers start at 1, so the last row is reccount itself.
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        c->setValue(r, f, bk::Value(bk::proper(c->value(r, f).toString())));
}

bkwOEMCursorAdapter::bkwOEMCursorAdapter(QObject* parent) : bkwAxisCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwOEMCursorAdapter");
    m_alias = QStringLiteral("posoem");
    m_cTable = QStringLiteral("Attribute");
}

bkwOEMCursorAdapter::~bkwOEMCursorAdapter() = default;

void bkwOEMCursorAdapter::addTags() { addTag(QStringLiteral("posPK"), QStringLiteral("posPK")); }

// The join to the product links lists a brand only if some product carries it, and DISTINCT folds
// the repeats: a brand on 40 products comes out once. The key equals posFKOEM of the product
// select.
QString bkwOEMCursorAdapter::buildSelect()
{
    return QStringLiteral("SELECT DISTINCT CAST(d.DescriptorID AS VARCHAR(30)) AS posPK, d.DescriptorValue AS name, \n"
                          "  d.DescriptorValue AS description \n"
                          "FROM dbo.attribute Attribute \n"
                          "JOIN dbo.ProductAttributeDescriptor pad ON pad.AttributeID = Attribute.AttributeID \n"
                          "JOIN dbo.descriptor d ON d.DescriptorID = pad.DescriptorID \n"
                          "WHERE Attribute.AttributeName = 'MANUFACTURER' AND Attribute.active = 1");
}

// The category, subcategory and customer readers inherit this constructor, so all of them carry
// this name too.
bkwEmptyCursorAdapter::bkwEmptyCursorAdapter(QObject* parent) : bkwAxisCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwEmptyCursorAdapter");
    // No statement to run: no connection either.
    m_cDBType = QStringLiteral("native");
}

bkwEmptyCursorAdapter::~bkwEmptyCursorAdapter() = default;

// Calls the back-office base directly and so passes over the init of bkwAxisCursorAdapter; the
// reader name check still runs.
bool bkwEmptyCursorAdapter::init(const QVariantList& values) { return bkwBackOfficeCursorAdapter::init(values); }

// The count is set as well as returned, so a caller reading either one sees -1.
int bkwEmptyCursorAdapter::query()
{
    setNFilterCount(-1);
    return -1;
}

} // namespace bkwDataAxis
