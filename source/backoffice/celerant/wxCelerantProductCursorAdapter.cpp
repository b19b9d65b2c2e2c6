#include "wxCelerantProductCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "DataSession.h"
#include "ServerBackend.h"
#include "bkUPC.h"
#include "textutils.h"

using bk::Value;

namespace bk::celerant {

namespace {

QString text(const Value& v) { return v.isNull() ? QString() : QString::fromStdString(v.toString()); }
double number(const Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }
bool yes(const Value& v) { return text(v).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }
bool same(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The raw values, by name, in the order the select reads them.
const char* const kRaw[] = {"sku_id", "sku_of1", "style_id", "style", "web_product", "store_price", "price",
                            "sale_amount", "sale_start", "sale_end", "attr1", "siz", "attr2", "avg_cost",
                            "romantic_copy_long", "web_product_name", "description", "brand", "non_invt", "qoh",
                            "qc", "sugg_price", "upc_first", "upc_prime", "tax_code_id", "is_firearm", "item_dim_l",
                            "item_dim_w", "item_dim_h", "weight", "of1"};

} // namespace

wxProductCursorAdapter::wxProductCursorAdapter(QObject* parent) : wxCelerantCursorAdapter(parent)
{
    m_name = QStringLiteral("wxProductCursorAdapter");
    m_alias = QStringLiteral("wxproduct");
}

wxProductCursorAdapter::~wxProductCursorAdapter() = default;

QString wxProductCursorAdapter::rightAligned(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

bool wxProductCursorAdapter::allCapitals(const QString& name)
{
    bool letter = false;
    for (QChar ch : name) {
        if (ch.isLower()) return false;
        if (ch.isLetter()) letter = true;
    }
    return letter;
}

QString wxProductCursorAdapter::rawSelect() const
{
    const bk::SqlDialect dialect =
        serverBackend() ? serverBackend()->dialect() : bk::SqlDialect(bk::SqlDialect::Kind::SqlServer);
    // The current web term sales of the row's SKU, cheapest first and among
    // equal amounts the one ending last; the third key makes every pick of
    // the same list choose the same row, so the amount and the dates read by
    // three picks are those of one sale. With the setting off a store price
    // above 0 leaves no candidate.
    const auto sale = [&](const char* column) {
        return QStringLiteral("(") +
               QString::fromStdString(dialect.limitSelect(
                   QStringLiteral("select %1 from %2 te join %3 ts on ts.term_Sale_ID = te.term_Sale_ID "
                                  "where ts.use_ecomm = 'Y' and ts.end_Date > CURRENT_TIMESTAMP "
                                  "and te.style_ID = k.style_ID "
                                  "and (te.attr1_Entry_ID is null or te.attr1_Entry_ID = k.attr1_Entry_ID) "
                                  "and (te.attr2_Entry_ID is null or te.attr2_Entry_ID = k.attr2_Entry_ID) "
                                  "and (:termSale = 1 or coalesce(b.store_Price, 0) <= 0) "
                                  "order by te.amount, ts.end_Date desc, te.term_Sale_ID")
                       .arg(QLatin1String(column), table("tb_Term_Sale_Entries"), table("tb_Term_Sale_Setting"))
                       .toStdString(),
                   1)) +
               QStringLiteral(")");
    };
    const auto lookup = [&](const QString& condition) {
        return QStringLiteral("(") +
               QString::fromStdString(dialect.limitSelect(
                   (QStringLiteral("select l.lookup from %1 l where l.sku_id = k.sku_id and ").arg(table("tb_SKU_Lookups")) +
                    condition)
                       .toStdString(),
                   1)) +
               QStringLiteral(")");
    };
    // Trimmed length 12 or 13, as a pattern both servers read alike.
    const QString twelve(12, QLatin1Char('_'));
    const QString firstUpc = lookup(QStringLiteral("(ltrim(rtrim(l.lookup)) like '") + twelve +
                                    QStringLiteral("' or ltrim(rtrim(l.lookup)) like '") + twelve +
                                    QStringLiteral("_')"));
    const QString primeUpc = lookup(QStringLiteral("l.prime = 'Y'"));
    QString select =
        QStringLiteral(
            "select k.sku_id as sku_id, k.sku_OF1 as sku_of1, k.style_ID as style_id, st.style as style, "
            "st.web_Product as web_product, b.store_Price as store_price, b.price as price, ") +
        sale("te.amount") + QStringLiteral(" as sale_amount, ") + sale("ts.start_Date") + QStringLiteral(" as sale_start, ") +
        sale("ts.end_Date") + QStringLiteral(" as sale_end, ") +
        QStringLiteral("a1.attr1 as attr1, sz.siz as siz, a2.attr2 as attr2, b.avg_Cost as avg_cost, "
                       "e.romantic_Copy_Long as romantic_copy_long, e.web_Product_Name as web_product_name, "
                       "st.description as description, st.brand as brand, st.non_Invt as non_invt, b.qoh as qoh, "
                       "b.qc as qc, b.sugg_Price as sugg_price, ") +
        firstUpc + QStringLiteral(" as upc_first, ") + primeUpc + QStringLiteral(" as upc_prime, ") +
        QStringLiteral("st.tax_Code_ID as tax_code_id, st.is_Firearm as is_firearm, st.item_Dim_L as item_dim_l, "
                       "st.item_Dim_W as item_dim_w, st.item_Dim_H as item_dim_h, st.weight as weight, st.of1 as of1 "
                       "from %1 k join %2 st on st.style_ID = k.style_ID "
                       "join %3 b on b.sku_id = k.sku_id and b.store_id = :store "
                       "left join %4 sz on sz.scale_Entry_ID = k.scale_Entry_ID "
                       "left join %5 a1 on a1.attr1_Entry_ID = k.attr1_Entry_ID "
                       "left join %6 a2 on a2.attr2_Entry_ID = k.attr2_Entry_ID "
                       "left join %7 e on e.style_ID = k.style_ID")
            .arg(table("tb_SKUs"), table("tb_Styles"), table("tb_SKU_Buckets"), table("tb_Size_Entries"),
                 table("tb_Attr1_Entries"), table("tb_Attr2_Entries"), table("tb_Ecomm_Product_Info"));
    if (!m_lAllProducts) select += QStringLiteral(" where st.web_Product = 'Y'");
    return select;
}

void wxProductCursorAdapter::setupSelectCmd()
{
    m_whereParams = {};
    m_whereParams.set("termSale", Value(int64_t(profileFlag("lTermSaleOverridesWebPrice", true) ? 1 : 0)));
    m_whereParams.set("store", Value(int64_t(profileNumber("nInventoryStoreID", 1))));
    m_selectCmd = cleanupSelect(rawSelect());
}

QStringList wxProductCursorAdapter::columns() const
{
    QStringList out{QStringLiteral("posPK")};
    if (m_lIncludeOldPOSPK) out << QStringLiteral("oldPOSPK");
    out << QStringList{QStringLiteral("style_ID"),        QStringLiteral("isWeb"),          QStringLiteral("basePrice"),
                       QStringLiteral("salePrice"),       QStringLiteral("saleStartDate"),  QStringLiteral("saleEndDate"),
                       QStringLiteral("attributeText1"),  QStringLiteral("attributeText2"), QStringLiteral("attributeText3"),
                       QStringLiteral("cost"),            QStringLiteral("description"),    QStringLiteral("name"),
                       QStringLiteral("backOfficeName"),  QStringLiteral("OEM"),            QStringLiteral("doNotHideZeroQty"),
                       QStringLiteral("quantity")};
    if (profileFlag("lSyncRetailPrice", true)) out << QStringLiteral("retailPrice");
    out << QStringList{QStringLiteral("SKU"),    QStringLiteral("UPC"),   QStringLiteral("taxable"),
                       QStringLiteral("isFFLShipOnly"), QStringLiteral("length"), QStringLiteral("width"),
                       QStringLiteral("height"), QStringLiteral("weight"), QStringLiteral("marketplace")};
    return out;
}

int wxProductCursorAdapter::query()
{
    const int rows = wxCelerantCursorAdapter::query();
    if (rows < 0 || !cursor()) return rows;
    reshape();
    setFieldList(true);
    return int(cursor()->reccount());
}

void wxProductCursorAdapter::reshape()
{
    const bk::CursorPtr raw = cursor();
    int at[std::size(kRaw)];
    for (std::size_t i = 0; i < std::size(kRaw); ++i) at[i] = raw->fieldIndex(kRaw[i]);
    const auto get = [&](bk::RecNo r, int i) { return at[i] < 0 ? Value() : raw->value(r, at[i]); };
    enum {
        skuId, skuOf1, styleId, style, webProduct, storePrice, price, saleAmount, saleStart, saleEnd, attr1, siz,
        attr2, avgCost, romantic, webName, description, brand, nonInvt, qoh, qc, suggPrice, upcFirst, upcPrime,
        taxCode, firearm, dimL, dimW, dimH, weight, of1
    };

    const bool retail = profileFlag("lSyncRetailPrice", true);
    const QString upcMap = profileText("cUPCMap", QStringLiteral("First 12/13"));
    const QString skuSource = profileText("cSKU", QStringLiteral("ProductNumber"));
    QString fields = QStringLiteral("posPK C(38)");
    if (m_lIncludeOldPOSPK) fields += QStringLiteral(", oldPOSPK C(38)");
    fields += QStringLiteral(", style_ID N(12,0), isWeb C(1), basePrice N(14,4), salePrice N(14,4), saleStartDate T, "
                             "saleEndDate T, attributeText1 C(50), attributeText2 C(50), attributeText3 C(50), "
                             "cost N(14,4), description M, name C(254), backOfficeName C(254), OEM C(50), "
                             "doNotHideZeroQty L, quantity N(14,4)");
    if (retail) fields += QStringLiteral(", retailPrice N(14,4)");
    fields += QStringLiteral(", SKU C(50), UPC C(50), taxable L, isFFLShipOnly L, length N(14,4), width N(14,4), "
                             "height N(14,4), weight N(14,4), marketplace C(40)");
    auto shaped = bk::Cursor::create(fields.toStdString(), raw->alias());
    const RepairColumns repair{shaped->fieldIndex("SKU"), shaped->fieldIndex("UPC"), shaped->fieldIndex("name"),
                               shaped->fieldIndex("saleStartDate"), shaped->fieldIndex("saleEndDate"),
                               bk::catalog::settingFlag("oApp", "lAutoProperCaseProductName", false)};

    for (bk::RecNo r = 1; r <= raw->reccount(); ++r) {
        const QString a1 = text(get(r, attr1)).trimmed(), sz = text(get(r, siz)).trimmed(),
                      a2 = text(get(r, attr2)).trimmed();
        const QString first = text(get(r, upcFirst)).trimmed(), prime = text(get(r, upcPrime)).trimmed();
        const QString upc = same(upcMap, "Prime Lookup") ? prime : first;
        QString sku;
        if (same(skuSource, "UPC"))
            sku = upc.isEmpty() ? prime : upc;
        else if (same(skuSource, "Prime Lookup"))
            sku = prime;
        else
            sku = text(get(r, style)).trimmed() + QLatin1Char('-') + text(get(r, skuId)).trimmed();
        const QString web = text(get(r, webName));
        const QString name = web.trimmed().isEmpty() ? text(get(r, description)) : web;
        const double store = number(get(r, storePrice));

        std::vector<Value> row;
        row.push_back(Value(rightAligned(text(get(r, skuId)).trimmed()).toStdString()));
        if (m_lIncludeOldPOSPK)
            row.push_back(Value(rightAligned(text(get(r, skuOf1)).trimmed() + QString(8, QLatin1Char(' '))).toStdString()));
        row.push_back(Value(number(get(r, styleId))));
        row.push_back(Value(text(get(r, webProduct)).toStdString()));
        row.push_back(Value(store != 0 ? store : number(get(r, price))));
        row.push_back(Value(number(get(r, saleAmount))));
        row.push_back(get(r, saleAmount).isNull() ? Value() : get(r, saleStart));
        row.push_back(get(r, saleAmount).isNull() ? Value() : get(r, saleEnd));
        const QString t1 = !a1.isEmpty() ? a1 : !sz.isEmpty() ? sz : a2;
        const QString t2 = !a1.isEmpty() ? (!sz.isEmpty() ? sz : a2) : (!sz.isEmpty() ? a2 : QString());
        const QString t3 = (!a1.isEmpty() && !sz.isEmpty()) ? a2 : QString();
        row.push_back(Value(t1.toStdString()));
        row.push_back(Value(t2.toStdString()));
        row.push_back(Value(t3.toStdString()));
        row.push_back(Value(number(get(r, avgCost))));
        row.push_back(Value(text(get(r, romantic)).left(1000).toStdString()));
        row.push_back(Value(name.toStdString()));
        row.push_back(Value(name.toStdString()));
        row.push_back(Value(text(get(r, brand)).toStdString()));
        row.push_back(Value(yes(get(r, nonInvt))));
        row.push_back(Value(number(get(r, qoh)) + number(get(r, qc))));
        if (retail) row.push_back(Value(number(get(r, suggPrice))));
        row.push_back(Value(sku.toStdString()));
        row.push_back(Value(upc.toStdString()));
        row.push_back(Value(!(number(get(r, taxCode)) == 1 && !get(r, taxCode).isNull())));
        row.push_back(Value(yes(get(r, firearm))));
        for (int d : {int(dimL), int(dimW), int(dimH), int(weight)}) row.push_back(Value(number(get(r, d))));
        row.push_back(get(r, of1).isNull() ? Value(std::string(40, ' ')) : Value(text(get(r, of1)).toStdString()));
        if (repairRow(row, repair)) shaped->append(std::move(row));
    }
    workSession().close(raw->alias());
    openCursor(shaped);
    addTags();
    setOrder();
    goTop();
}

bool wxProductCursorAdapter::repairRow(std::vector<Value>& row, const RepairColumns& at) const
{
    static const bkUPC upc;
    const QString sku = text(row[at.sku]).trimmed();
    if (!m_lAllowBlankUPCs) {
        if (text(row[at.upc]).trimmed().isEmpty() && sku.size() == 11 && bk::isnumeric(Value(sku.toStdString())))
            row[at.upc] = Value(upc.addCheckDigit(sku.toStdString()));
        if (text(row[at.upc]).trimmed().isEmpty() && !sku.contains(QLatin1String("fba"), Qt::CaseInsensitive))
            return false;
    }
    if (at.properCase) {
        const QString name = text(row[at.name]).trimmed();
        if (allCapitals(name)) row[at.name] = Value(bk::proper(name.toStdString()));
    }
    for (int d : {at.start, at.end})
        if (row[d].isNull()) row[d] = Value(bk::DateTime{});
    return true;
}

void wxProductCursorAdapter::addTags()
{
    const bk::CursorPtr c = cursor();
    if (!c || c->fieldIndex("posPK") < 0 || c->fieldIndex("UPC") < 0) return;
    addTag(QStringLiteral("sku"), QStringLiteral("upper(sku)"));
    addTag(QStringLiteral("upc"), QStringLiteral("upper(upc)"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
    if (c->fieldIndex("oldPOSPK") >= 0) addTag(QStringLiteral("oldPOSPK"), QStringLiteral("oldPOSPK"));
}

} // namespace bk::celerant
