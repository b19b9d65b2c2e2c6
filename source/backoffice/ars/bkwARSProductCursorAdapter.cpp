/*
 * Reads ARS items as product rows for the catalogue, with a select composed from settings and
 * quantities corrected afterwards. buildSelect checks each setting against the fields it may name,
 * then fills the marks in selectTemplate or in a plugin's own text. After the query, postQueryHook
 * replaces the stock of kits by what their components allow. getRecordHook marks a quantity too
 * large for the catalogue when a record is read.
 */
#include "bkwARSProductCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "Record.h"
#include "SqliteDatabase.h"
#include "bkRuntimeError.h"

#include <unordered_map>

using bk::Value;

namespace bk::ars {

namespace {

QString profileText(const char* name, const QString& fallback = {})
{
    return bk::catalog::settingText("oBackOfficeApp", name, fallback);
}
QString appText(const char* name, const QString& fallback = {})
{
    return bk::catalog::settingText("oApp", name, fallback);
}

QStringList withUdfs(QStringList names)
{
    // Given only ItemCode, the list becomes ItemCode and ItemUDFC1 to ItemUDFC5.
    for (int i = 1; i <= 5; ++i) names << QStringLiteral("ItemUDFC") + QString::number(i);
    return names;
}

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
QString item(const QString& field) { return QStringLiteral("i.") + field; }
// A null field makes the condition null, so a case built on it takes its else branch just as for
// blanks.
QString nonEmpty(const QString& e) { return QStringLiteral("rtrim(") + e + QStringLiteral(") <> ''"); }

} // namespace

bkwProductCursorAdapter::bkwProductCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductCursorAdapter");
    m_alias = QStringLiteral("posproduct");
}

bkwProductCursorAdapter::~bkwProductCursorAdapter() = default;

// Items without a class or department drop out through the inner joins. Say a base item has 100 on
// hand and 4 committed, and a linked web item has ratio 12 with 2 committed. The linked units come
// to 24, so the base item offers 100 - 4 - 24 = 72 and the linked item 96 / 12 - 24 / 12 = 6. In
// SQLite a division by 0 gives null, which ifnull turns into 9999999999. The alias cs sums over
// all linked web items, so they share one stock.
QString bkwProductCursorAdapter::selectTemplate()
{
    // A linked quantity that cannot be divided (a ratio of 0) is written too
    // large for the field, for getRecord to mark.
    // C: the units committed on the web items linked to a base item, times
    // their ratios, summed once for all base items.
    return QString::fromLatin1(
        "select printf('%30s', i.id_item) as posPK, printf('%30s', 'C' || i.id_class) as posFKSubCategory, "
        "printf('%30s', i.id_mfg) as posFKOEM, <<basePrice>>, <<marketplacePrice>> as marketplacePrice, "
        "i.retail as retailPrice, i.price1 as price1, i.price2 as price2, i.price3 as price3, i.price4 as price4, "
        "i.price5 as price5, <<attributes>>, "
        "padr(rtrim(d.\"desc\") || ':' || rtrim(c.\"desc\"), 50) as categoryName, "
        "case when i.avgCost >= 0 then i.avgCost else 0 end as cost, i.notes as description, "
        "padr(i.style, 20) as mpn, <<name>>, padr(i.mfg, 50) as OEM, "
        "case when i.nonstock then 999 "
        "when i.id_link <> 0 then ifnull(cast((b.qoh - b.commitQty) / i.linked - ifnull(cs.committed, 0) / i.linked "
        "as integer), 9999999999) "
        "else cast(i.qoh - i.commitQty - ifnull(cs.committed, 0) as integer) end as quantity, "
        "padr(<<SKU>>, 20) as SKU, rtrim(i.taxcode) = '1' as taxable, padr(i.upc, 20) as upc, "
        "i.weight as weight, i.length as length, i.width as width, i.height as height, "
        "padr(<<keywords>>, 254) as keywords, i.size as size, i.color as color, i.course as course, i.kit as kit, "
        "<<FFLShip>> as isFFLShipOnly, i.itemUDFC1 as itemUDFC1, i.itemUDFC2 as itemUDFC2, "
        "i.itemUDFC3 as itemUDFC3, i.itemUDFC4 as itemUDFC4, i.itemUDFC5 as itemUDFC5 "
        "from ITEM i join CLASS c on c.id_class = i.id_class join DEPT d on d.id_dept = c.id_dept "
        "left join ITEM b on i.id_link <> 0 and b.id_item = i.id_link "
        "left join SERIALGROUP sg on sg.id_serialg = i.id_serialg "
        "left join (select l.id_link as base, sum(l.commitQty * l.linked) as committed from ITEM l "
        "where l.arsweb and l.id_link <> 0 group by l.id_link) cs "
        "on cs.base = case when i.id_link <> 0 then i.id_link else i.id_item end "
        "where <<Nominated>>");
}

QString bkwProductCursorAdapter::buildSelect()
{
    const QStringList levels{QStringLiteral("Price1"), QStringLiteral("Price2"), QStringLiteral("Price3"),
                             QStringLiteral("Price4"), QStringLiteral("Price5"), QStringLiteral("Retail")};
    const QString baseField = offeredField("cBasePrice", profileText("cBasePrice", QStringLiteral("Price1")), levels);
    const QString marketSetting = profileText("cMarketplacePrice").trimmed();
    // An empty setting is allowed and gives a marketplace price of 0. mid(1) takes Price1 off the
    // list, so naming it here fails the query.
    const QString marketField =
        marketSetting.isEmpty() ? QString() : offeredField("cMarketplacePrice", marketSetting, levels.mid(1));
    const QString skuField = offeredField("cSKU", profileText("cSKU", QStringLiteral("ItemCode")),
                                          withUdfs({QStringLiteral("ItemCode")}));
    const QString nominateField = offeredField("cNominateField", profileText("cNominateField", QStringLiteral("arsWeb")),
                                               withUdfs({QStringLiteral("arsWeb")}));
    const QString nameSetting = appText("cPOSName", QStringLiteral("Desc1"));
    // A name setting that is present but blank falls back to Desc1 and does not fail the query.
    const QString nameField =
        offeredField("cPOSName", nameSetting.trimmed().isEmpty() ? QStringLiteral("Desc1") : nameSetting,
                     withUdfs({QStringLiteral("Desc1"), QStringLiteral("Desc2"), QStringLiteral("Desc1 + Desc2"),
                               QStringLiteral("Desc1 + ItemUDFC1"), QStringLiteral("WebDesc")}));
    const QString keywordField =
        offeredField("cKeywords", appText("cKeywords", QStringLiteral("Style")), withUdfs({QStringLiteral("Style")}));
    const QStringList optionFields = withUdfs(
        {QStringLiteral("Color"), QStringLiteral("Size"), QStringLiteral("Color after comma"), QStringLiteral("Notes")});
    const bool linkFamilies = bk::catalog::settingFlag("oApp", "lAutoLinkFamilies", false);
    QStringList options;
    // The option settings are looked up only when families are linked, so a wrong one cannot fail
    // the query otherwise.
    if (linkFamilies)
        for (const char* setting : {"cOption1Field", "cOption2Field", "cOption3Field"}) {
            const QString fallback = QLatin1String(setting) == QLatin1String("cOption1Field")   ? QStringLiteral("Color")
                                     : QLatin1String(setting) == QLatin1String("cOption2Field") ? QStringLiteral("Size")
                                                                                                 : QStringLiteral("Color after comma");
            options << offeredField(setting, profileText(setting, fallback), optionFields);
        }
    // Checked after the last offeredField call and before any text is composed, so no part of the
    // select is built from an empty field name.
    if (!m_buildError.isEmpty()) return {};

    QString select = bk::AppServices::current()
                         .runPlugin(QStringLiteral("bkwProductCursorAdapter.setupSelectCmd"), this)
                         .toString();
    // A plugin may return its own select, and the marks in it are filled just like those of the
    // template. A blank answer means the template.
    if (select.trimmed().isEmpty()) select = selectTemplate();

    // Prices.
    const QString base = item(baseField.toLower());
    // With Price3 as the base, a price3 of 0 and a price1 of 20 give 20. The outer max lifts a
    // negative price to 0.
    const QString basePrice = QStringLiteral("max(case when ") + base + QStringLiteral(" <> 0 then ") + base +
                              QStringLiteral(" else i.price1 end, 0) as basePrice");
    const bool baseIsPrice1 = same(baseField, "Price1");
    // The discount belongs to price1, so a sale price appears only where price1 is the base price
    // in effect. With Price3 as base, price1 20 and disc1 5, the result is 15 when price3 is 0,
    // but 0 when price3 is 18.
    const QString salePrice = QStringLiteral("case when i.disc1 = 0 then 0 ") +
                              (baseIsPrice1 ? QString() : QStringLiteral("when ") + base + QStringLiteral(" <> 0 then 0 ")) +
                              QStringLiteral("else i.price1 - i.disc1 end as salePrice");
    // A marketplace price that is zero, negative or null comes out as 0.
    const QString market = marketField.isEmpty()
                               ? QStringLiteral("0")
                               : QStringLiteral("case when ") + item(marketField.toLower()) + QStringLiteral(" > 0 then ") +
                                     item(marketField.toLower()) + QStringLiteral(" else 0 end");

    // Name.
    QString n;
    // printf pads the joined name to 60 characters and substr cuts a longer one, so the result has
    // a fixed width.
    if (same(nameField, "Desc1 + Desc2"))
        n = QStringLiteral("substr(printf('%-60s', rtrim(i.desc1) || ' ' || i.desc2), 1, 60)");
    else if (same(nameField, "Desc1 + ItemUDFC1"))
        n = QStringLiteral("substr(printf('%-60s', rtrim(i.desc1) || ' ' || i.itemUDFC1), 1, 60)");
    else if (same(nameField, "Desc1"))
        n = QStringLiteral("i.desc1");
    else
        n = QStringLiteral("case when ") + nonEmpty(item(nameField)) + QStringLiteral(" then ") + item(nameField) +
            QStringLiteral(" else i.desc1 end");
    // alltrim, proper and padr are not built into SQLite, so the connection has to provide them.
    const QString trimmedName = QStringLiteral("alltrim(") + n + QStringLiteral(")");
    const bool properCase = bk::catalog::settingFlag("oApp", "lAutoProperCaseProductName", true);
    // Two columns come from one expression: name may have its letter case changed, while
    // backOfficeName keeps the stored letters.
    const QString name = QStringLiteral("padr(") +
                         (properCase ? QStringLiteral("proper(") + trimmedName + QStringLiteral(")") : trimmedName) +
                         QStringLiteral(", 240) as name, padr(") + trimmedName + QStringLiteral(", 240) as backOfficeName");

    // SKU.
    const QString sku = skuField.contains(QLatin1String("itemcode"), Qt::CaseInsensitive)
                            ? item(skuField)
                            : QStringLiteral("case when ") + nonEmpty(item(skuField)) + QStringLiteral(" then ") +
                                  item(skuField) + QStringLiteral(" else i.itemCode end");

    // Options or brief.
    QString attributes;
    // options holds its three entries only when families are linked, so it may be indexed only in
    // this branch.
    if (linkFamilies) {
        const QString comma = QStringLiteral("instr(i.color, ',')");
        QStringList v;
        for (int k = 0; k < 3; ++k) {
            const QString& o = options[k];
            QString e;
            // For the colour "Red, Large", "Color after comma" gives "Large" once ltrim has
            // removed the blank. "Color" gives "Red" as the first option but the whole text as the
            // second or third, because only k == 0 cuts at the comma.
            if (same(o, "Color after comma"))
                e = QStringLiteral("case when ") + comma + QStringLiteral(" > 0 then substr(i.color, ") + comma +
                    QStringLiteral(" + 1) else '' end");
            else if (same(o, "Color") && k == 0)
                e = QStringLiteral("case when ") + comma + QStringLiteral(" > 0 then substr(i.color, 1, ") + comma +
                    QStringLiteral(" - 1) else i.color end");
            else
                e = item(o);
            v << QStringLiteral("ltrim(") + e + QStringLiteral(")");
        }
        const QString a = v[0], b = v[1], c = v[2];
        // The three expressions move filled options forward so that no gap remains. With a empty,
        // b "M" and c "Slim", the texts are "M", "Slim" and empty.
        const QString first = QStringLiteral("case when ") + nonEmpty(a) + QStringLiteral(" then ") + a +
                              QStringLiteral(" when ") + nonEmpty(b) + QStringLiteral(" then ") + b +
                              QStringLiteral(" else ") + c + QStringLiteral(" end");
        // With a filled and b empty, c moves up to second place. With only c filled it is already
        // the first text, so this one stays empty.
        const QString second = QStringLiteral("case when ") + nonEmpty(a) + QStringLiteral(" then (case when ") +
                               nonEmpty(b) + QStringLiteral(" then ") + b + QStringLiteral(" else ") + c +
                               QStringLiteral(" end) when ") + nonEmpty(b) + QStringLiteral(" then ") + c +
                               QStringLiteral(" else '' end");
        // c comes third only when both others are filled; in the other cases it has already been
        // used above.
        const QString third = QStringLiteral("case when ") + nonEmpty(a) + QStringLiteral(" and ") + nonEmpty(b) +
                              QStringLiteral(" then ") + c + QStringLiteral(" else '' end");
        attributes = QStringLiteral("padr(") + first + QStringLiteral(", 135) as AttributeText1, padr(") + second +
                     QStringLiteral(", 135) as AttributeText2, padr(") + third + QStringLiteral(", 135) as AttributeText3");
    } else {
        // Colour "Red" and size "L" give "Red | L"; the separator is left out when either is
        // blank.
        attributes = QStringLiteral("padr(rtrim(i.color) || case when rtrim(i.color) <> '' and rtrim(i.size) <> '' "
                                    "then ' | ' else '' end || rtrim(i.size), 100) as brief");
    }

    // Nomination: a value is matched as bound text, letter case counting.
    QString nominated;
    if (same(nominateField, "arsWeb")) {
        nominated = QStringLiteral("i.arsweb");
    } else {
        // The value goes in as a bound parameter under the name :nominate uses below. instr finds
        // it anywhere in the field, so "WEB" also nominates "OLDWEB1". setupSelectCmd empties the
        // parameters before this method runs, so the value lasts until the query.
        m_whereParams.set("nominate", Value(profileText("cNominateString").trimmed().toStdString()));
        nominated = QStringLiteral("instr(") + item(nominateField) + QStringLiteral(", :nominate) > 0");
    }

    const bool ffl = bk::catalog::settingFlag("oApp", "lEnableFFLFeatures", false) ||
                     bk::catalog::settingFlag("oBackOfficeApp", "lPopulateIsFFLShipOnly", true);
    // The serial group is left-joined, so an item without one has a null flag, which ifnull turns
    // into 0.
    const QString fflShip = ffl ? QStringLiteral("ifnull(sg.MultiSerChk, 0)") : QStringLiteral("0");

    // Some marks stand for whole columns and some for bare expressions. basePrice, name and
    // attributes bring their own column names, basePrice adding salePrice as well, while the
    // others are named by the template around them. A plugin's select has to follow the same
    // split.
    const std::pair<const char*, QString> placeholders[] = {
        {"<<marketplacePrice>>", market},
        {"<<basePrice>>", basePrice + QStringLiteral(", ") + salePrice},
        {"<<keywords>>", item(keywordField)},
        {"<<SKU>>", sku},
        {"<<name>>", name},
        {"<<attributes>>", attributes},
        {"<<Nominated>>", nominated},
        {"<<FFLShip>>", fflShip},
    };
    for (const auto& [mark, text] : placeholders) select.replace(QLatin1String(mark), text);
    return select;
}

void bkwProductCursorAdapter::addTags()
{
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("name"), QStringLiteral("name"));
}

int bkwProductCursorAdapter::query()
{
    const int rows = bkwARSCursorAdapter::query();
    // The field list is set only after a query that succeeded; a negative result is returned as it
    // is.
    if (rows >= 0) setFieldList(true);
    return rows;
}

QString bkwProductCursorAdapter::selectText()
{
    // Builds the select without running it. If a setting is wrong, the text is empty and
    // m_cErrorText says why.
    setupSelectCmd();
    if (!m_buildError.isEmpty()) m_cErrorText = m_buildError;
    const QString select = m_selectCmd;
    // Puts the command back to m_cSelectCMD, so the text built only for display does not stay
    // behind as the adapter's command.
    m_selectCmd = m_cSelectCMD;
    return select;
}

void bkwProductCursorAdapter::postQueryHook()
{
    bk::CursorPtr c = cursor();
    if (!c) return;
    const int kit = c->fieldIndex("kit");
    bool anyKit = false;
    // Stops at the first kit. Without any kit the component query is not run and the quantities of
    // the select stand.
    for (bk::RecNo r = 1; r <= c->reccount() && !anyKit; ++r) anyKit = c->value(r, kit).toBool();
    if (!anyKit) return;
    // What the components on hand allow per kit; a kit without components allows none.
    std::unordered_map<int64_t, int64_t> allowed;
    try {
        // The scarcest component sets the limit: 10 on hand at 3 per kit allow 3, 8 at 4 allow 2,
        // so the kit gets 2. A component quantity of 0 gives null, which min passes over.
        bk::CursorPtr parts = connection().select(
            "select k.id_kititm, min(cast(p.qoh / k.quantity as integer)) from ITEMKIT k "
            "join ITEM p on p.id_item = k.id_item group by k.id_kititm");
        for (bk::RecNo r = 1; r <= parts->reccount(); ++r)
            allowed[parts->value(r, 0).toInt()] = parts->value(r, 1).isNull() ? 0 : parts->value(r, 1).toInt();
    } catch (const bkRuntimeError& e) {
        // A failed select leaves the map empty, so the kits below get 0 and not the stock figure
        // of the kit item itself. The error text is kept.
        m_cErrorText = QString::fromStdString(e.message());
    }
    const int key = c->fieldIndex("posPK");
    const int quantity = c->fieldIndex("quantity");
    // Goes through adjustRows so that the new quantities count as part of the query's result and
    // not as edits to write back.
    adjustRows([&](bk::Cursor& rows) {
        for (bk::RecNo r = 1; r <= rows.reccount(); ++r) {
            if (!rows.value(r, kit).toBool()) continue;
            // posPK is the item number padded with blanks to 30 characters, so it is trimmed and
            // read as a number to match id_kititm.
            const int64_t id = QString::fromStdString(rows.value(r, key).toString()).trimmed().toLongLong();
            const auto it = allowed.find(id);
            rows.setValue(r, quantity, Value(int64_t(it == allowed.end() ? 0 : it->second)));
        }
    });
}

void bkwProductCursorAdapter::getRecordHook(const bk::RecordPtr& record)
{
    if (!record || !record->hasProperty("quantity")) return;
    // The 9999999999 that the select writes for an impossible division lies above the limit of
    // 999999999 and becomes kNoQuantity, as does a null. Ordinary quantities pass unchanged.
    const Value q = record->getProperty("quantity");
    // A quantity the catalogue's field cannot hold marks a ratio of 0.
    if (q.isNull() || std::abs(q.toDouble()) > 999999999.0) record->set("quantity", Value(int64_t(kNoQuantity)));
}

} // namespace bk::ars
