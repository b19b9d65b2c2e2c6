/*
 * Builds the product select from the application and profile settings. The constructor sets only
 * the names; init() lets the base make the Point of Sale object and then has productSelect()
 * assemble the text, with optionColumns() supplying the size and color part. Setting values only
 * choose among fixed pieces of SQL, except the company name, which is bound as a parameter.
 */
#include "bkwQBPOSProductCursorAdapter.h"

#include "bkwQBCursorAdapter.h"

using bk::Value;
using namespace bk::backoffice::qbreaders;
using bk::backoffice::qbposreaders::webItemIncluded;

namespace {

// Ignores case but not blanks, so callers trim a setting first where it may be padded.
bool is(const QString& setting, const char* value) { return setting.compare(QLatin1String(value), Qt::CaseInsensitive) == 0; }

// The option columns: with families linked automatically, up to three texts
// with their labels ("Size " and "Color" are five characters each); else
// one brief text.
QString optionColumns(bool linkFamilies)
{
    // Attribute "Red" and Size "L" give "Red/L"; with no Attribute the result is just "L", without
    // the slash.
    if (!linkFamilies)
        return QStringLiteral("padr(rtrim(Attribute) || case when rtrim(Attribute) <> '' then '/' else '' end || Size, "
                              "50) as brief");
    // The Attribute may hold two texts parted by a comma. For "Red,Cotton" the comma is at 4, so
    // the part before is characters 1 to 3, "Red", and the part after starts at 5, "Cotton".
    // Without a comma the first part is the whole text and the second is empty.
    const QString attribute = QStringLiteral("rtrim(Attribute)");
    const QString comma = QStringLiteral("instr(") + attribute + QStringLiteral(", ',')");
    const QString before = QStringLiteral("case when ") + comma + QStringLiteral(" > 0 then substr(") + attribute +
                           QStringLiteral(", 1, ") + comma + QStringLiteral(" - 1) else ") + attribute +
                           QStringLiteral(" end");
    const QString after = QStringLiteral("case when ") + comma + QStringLiteral(" > 0 then substr(") + attribute +
                          QStringLiteral(", ") + comma + QStringLiteral(" + 1) else '' end");
    const QString none = attribute + QStringLiteral(" = ''");
    // "Red,Cotton" in size "L" gives the texts "Red", "L", "Cotton" under the labels Color, Size
    // and Attrib3. With an empty Attribute the size moves to the first place, and the first two
    // labels change places with it.
    return QStringLiteral("padr(case when ") + none + QStringLiteral(" then Size else ") + before +
           QStringLiteral(" end, 135) as attributeText1, "
                          "padr(case when ") +
           none + QStringLiteral(" then '' else Size end, 135) as attributeText2, "
                                 "padr(case when ") +
           none + QStringLiteral(" then '' else ") + after +
           QStringLiteral(" end, 135) as attributeText3, "
                          "case when ") +
           none + QStringLiteral(" then 'Size ' else 'Color' end as attribute1Label, "
                                 "case when ") +
           none + QStringLiteral(" then 'Color' else 'Size ' end as attribute2Label, "
                                 "'Attrib3' as attribute3Label");
}

} // namespace

bkwQBPOSProductCursorAdapter::bkwQBPOSProductCursorAdapter(QObject* parent) : bkwQBPOSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSProductCursorAdapter");
    m_alias = QStringLiteral("posproduct");
    m_cQBPOSObject = QStringLiteral("QBPOSItemInventory");
}

bkwQBPOSProductCursorAdapter::~bkwQBPOSProductCursorAdapter() = default;

bool bkwQBPOSProductCursorAdapter::init(const QVariantList& values)
{
    if (!bkwQBPOSCursorAdapter::init(values)) return false;
    // The select replaces nothing from the constructor, which sets none; a failed base init()
    // leaves it unset.
    m_cSelectCMD = productSelect();
    m_selectCmd = m_cSelectCMD;
    return true;
}

QString bkwQBPOSProductCursorAdapter::productSelect()
{
    const QString selectBy = appText("cPOSSelectProductsBy", QStringLiteral("Inclusion"));
    const QString basePriceField =
        is(profileText("cBasePrice").trimmed(), "Price1") ? QStringLiteral("Price1") : QStringLiteral("WebPrice");
    const bool skuIsItemNumber = is(profileText("cSKU").trimmed(), "ItemNumber");
    const bool nameIsDescription = is(appText("cPOSName"), "Description");
    const bool properCase = appFlag("lAutoProperCaseProductName", true);
    // Must be bound under the name the select uses, :company, in the search description below.
    bind("company", Value(appText("cCompanyName").toStdString()));

    const QString itemNumber = QStringLiteral("padr(cast(ItemNumber as text), 20)");
    // An item without an ALU falls back to its item number, so sku is filled either way.
    const QString sku = skuIsItemNumber ? itemNumber
                                        : QStringLiteral("case when rtrim(ALU) = '' then ") + itemNumber +
                                              QStringLiteral(" else ALU end");
    // With the "Description" setting Desc2 is the name, but an empty Desc2 falls back to Desc1.
    const QString nameSource = nameIsDescription
                                   ? QStringLiteral("case when rtrim(Desc2) <> '' then Desc2 else Desc1 end")
                                   : QStringLiteral("Desc1");
    const QString name = properCase ? QStringLiteral("proper(") + nameSource + QStringLiteral(")") : nameSource;

    // The subcategory link is left blank; the subcategory travels as text in categoryName.
    QString s = QStringLiteral("select substr(ListID, 1, 30) as posPK, padr('', 30) as posFKSubcategory, "
                               "substr(VendorListID, 1, 30) as posFKOEM, ");
    // A chosen price of zero counts as not set: WebPrice 0 and Price1 12.50 give 12.50.
    s += QStringLiteral("case when ") + basePriceField + QStringLiteral(" <> 0 then ") + basePriceField +
         QStringLiteral(" else Price1 end as basePrice, ");
    s += QStringLiteral("MSRP as retailPrice, SubCategory as categoryName, Cost as cost, Desc2 as description, ");
    s += sku + QStringLiteral(" as sku, ");
    s += QStringLiteral("substr(upper(TaxCode), 1, 3) = 'TAX' as taxable, UPC as upc, ALU as mpn, ");
    // Only name is proper-cased; backOfficeName keeps the spelling of the Point of Sale.
    s += name + QStringLiteral(" as name, ") + nameSource + QStringLiteral(" as backOfficeName, ");
    // Ordered pieces are taken off the stock: 10 on hand with 3 on order gives 7, and 2 with 5
    // gives -3.
    s += QStringLiteral("QuantityOnHand - QuantityOnCustomerOrder as quantity, Weight as weight, ");
    s += QStringLiteral("padr(:company || ' features ' || alltrim(Desc1) || '.', 254) as naturalSearchDescription, ");
    s += QStringLiteral("padr(alltrim(Desc1) || case when rtrim(Desc2) <> '' then ',' || alltrim(Desc2) else '' end, "
                        "254) as naturalSearchKeywords, ");
    s += optionColumns(appFlag("lAutoLinkFamilies"));
    s += QStringLiteral(" from qbPOSItem");
    // An unknown setting value ends in the last branch and so acts as "Inclusion"; only "All"
    // leaves the select without a condition.
    if (is(selectBy, "Exclusion"))
        s += QStringLiteral(" where rtrim(WebItem) = '' or substr(lower(WebItem), 1, 1) <> 'n'");
    else if (!is(selectBy, "All"))
        s += QStringLiteral(" where ") + webItemIncluded(QStringLiteral("WebItem"));
    return s;
}

void bkwQBPOSProductCursorAdapter::addTags()
{
    if (isField(QStringLiteral("posPK"))) addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
}
