/*
 * Builds the select, index tags and grid columns of a narrow product list. The constructor fixes
 * the schema and the updatable fields, while setupSelectCmd() puts the command together from the
 * two filter members, so a changed member counts only once the command is built again. After a
 * query, postQueryHook() sets the width of url before the base class's hook runs. Select, schema,
 * tags and grid refer to columns by text alone, so a renamed column has to be changed in each of
 * them.
 */
#include "bkwProductGridCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "productScope.h"

#include <initializer_list>
#include <utility>

using namespace bk;

namespace {

// Same names in the same order as m_cursorSchema in the constructor; a column added to one belongs
// at the same place in the other.
constexpr const char* kColumns = "pk, posPK, productNumber, webPKC, active, isDropShip, sku, upc, quantity, oem, name, "
                                 "categoryCount, imageCount, descriptionEmpty, url";

// The list's url at its fixed width, in place.
void fixUrlWidth(Cursor& filled)
{
    const int url = filled.fieldIndex("url");
    if (url < 0) return;
    const Field& f = filled.schema()[std::size_t(url)];
    // Rows that already have the right type and width are left alone, so a second call changes
    // nothing.
    if (f.type == FieldType::Character && f.width == bkwProductGridCursorAdapter::kUrlWidth) return;
    filled.setCharacterField(url, bkwProductGridCursorAdapter::kUrlWidth);
}

} // namespace

bkwProductGridCursorAdapter::bkwProductGridCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductGridCursorAdapter");
    m_alias = QStringLiteral("bkproductgrid");
    useTable(QStringLiteral("product"));
    // The 150 of url repeats kUrlWidth as text, so the two must change together.
    m_cursorSchema = QStringLiteral("pk I, posPK C(38), productNumber I, webPKC C(36), active L, isDropShip L, "
                                    "sku C(80), upc C(20), quantity I, oem C(50), name C(240), categoryCount I, "
                                    "imageCount I, descriptionEmpty L, url C(150)");
    m_updatableFieldList = QStringLiteral("active,isdropship,sku,upc,quantity,oem,name,productnumber,webpkc,"
                                          "categorycount,imagecount,descriptionempty");
}

void bkwProductGridCursorAdapter::setupSelectCmd()
{
    QString select = QStringLiteral("select ") + QLatin1String(kColumns) + QStringLiteral(" from product");
    // With lAllProducts set and no category there are no conditions and no where; with
    // lAllProducts off and category 12 both conditions apply.
    const QStringList conditions = bk::catalog::productScope(*this, m_lAllProducts, m_nFKCategory);
    if (!conditions.isEmpty()) select += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    m_selectCmd = cleanupSelect(select);
}

void bkwProductGridCursorAdapter::postQueryHook()
{
    // A select gives url the table's width (or, as an expression, that of
    // its longest value); the list's column is fixed, so the form's grid and
    // its url tag see the same width on every back end. Done on the rows as
    // read: a copy of every row costs more than the select that brought them.
    if (CursorPtr filled = cursor()) fixUrlWidth(*filled);
    bkwCursorAdapter::postQueryHook();
}

void bkwProductGridCursorAdapter::addTags()
{
    // The keys of name, sku, url and oem ignore trailing blanks and case, so "Mug " and "MUG" get
    // the same key; upc and webPKC keep their case. addGridColumns() names the tags webPKC and
    // productNo.
    for (const auto& [tag, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"pk", "pk"},
             {"name", "upper(rtrim(name))"},
             {"sku", "upper(rtrim(sku))"},
             {"upc", "rtrim(upc)"},
             {"productNo", "productNumber"},
             {"webPKC", "rtrim(webPKC)"},
             {"noDescript", "descriptionEmpty"},
             {"imageCount", "imageCount"},
             {"quantity", "quantity"},
             {"url", "upper(rtrim(url))"},
             {"oem", "upper(rtrim(oem))"}})
        addTag(QString::fromLatin1(tag), QString::fromLatin1(key));
    bkwCursorAdapter::addTags();
}

void bkwProductGridCursorAdapter::addGridColumns()
{
    const QString box = QStringLiteral("TextBox");
    const QString check = QStringLiteral("CheckBox");
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 32, check);
    // Only the grid column hangs on the setting; isDropShip is selected and updatable either way.
    if (bk::catalog::settingFlag("oRemoteConfig", "lDropShipEnabled"))
        addGridColumn(QStringLiteral("isDropShip"), QStringLiteral("DS"), 20, check);
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 100, box);
    addGridColumn(QStringLiteral("upc"), QStringLiteral("UPC"), 100, box);
    addGridColumn(QStringLiteral("quantity"), QStringLiteral("Qty"), 30, box);
    addGridColumn(QStringLiteral("oem"), QStringLiteral("Brand"), 80, box);
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, box);
    // The setting matches as "C" or " c "; any other text shows productNumber. Either column gets
    // the same title but its own tag.
    if (bk::catalog::settingText("oWebApp", "cWebPKType").trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        addGridColumn(QStringLiteral("webPKC"), QStringLiteral("Web PK"), 120, box, QStringLiteral("webPKC"));
    else
        addGridColumn(QStringLiteral("productNumber"), QStringLiteral("Web PK"), 120, box, QStringLiteral("productNo"));
}
