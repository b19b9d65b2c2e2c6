/*
 * Holds the member products of one family, or of all families, and works out what the family takes
 * from them: price ranges, keywords, sale state and sellable quantity. m_nFamilyPK and
 * m_lAllFamilies decide what the next query loads; the price, sale and swap image methods work on
 * the rows already loaded, so a query has to come first. On a save, preSaveHook can fill missing
 * shipping metrics from the family's categories, and cascadeSave can save the family as well. The
 * swap image methods, saveQty and updateWebKey change the cursor without calling save themselves.
 */
#include "bkwFamilyProductCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "QObjectAdapter.h"
#include "FamilyTools.h"
#include "TextCompare.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"

#include <cmath>
#include <set>

using bk::Currency;
using bk::Value;
using bk::catalog::money;
using bk::catalog::rtrimmed;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

// The select, the schema and the updatable list are all derived from this one list, so a column
// that a method here reads or writes by name has to be kept in it.
const QStringList kColumns{
    QStringLiteral("posPK"), QStringLiteral("fkFamily"), QStringLiteral("fkCacheProduct"),
    QStringLiteral("familyProductNumber"), QStringLiteral("attributeID"), QStringLiteral("webPKC"),
    QStringLiteral("productNumber"), QStringLiteral("active"), QStringLiteral("purge"), QStringLiteral("purgeDate"),
    QStringLiteral("firstSave"), QStringLiteral("firstSync"), QStringLiteral("lastSave"), QStringLiteral("lastSync"),
    QStringLiteral("lastSyncXML"), QStringLiteral("lastQtySave"), QStringLiteral("lastQtySync"),
    QStringLiteral("lastQtySyncXML"), QStringLiteral("dropShip"), QStringLiteral("alwaysSyncAsProduct"),
    QStringLiteral("attributeText1"), QStringLiteral("attributeText2"), QStringLiteral("attributeText3"),
    QStringLiteral("backOfficeName"), QStringLiteral("brief"), QStringLiteral("condition"),
    QStringLiteral("containerCode"), QStringLiteral("cost"), QStringLiteral("doNotHideZeroQty"),
    QStringLiteral("height"), QStringLiteral("isbn"), QStringLiteral("basePrice"),
    QStringLiteral("excludeFromShippingEnabled"), QStringLiteral("ignoreBOQty"), QStringLiteral("ignoreSaleDates"),
    QStringLiteral("inventoryThreshold"), QStringLiteral("inventoryThresholdPercentage"),
    QStringLiteral("inventoryThresholdType"), QStringLiteral("isDropShip"), QStringLiteral("isQBGroup"),
    QStringLiteral("keywords"), QStringLiteral("length"), QStringLiteral("name"), QStringLiteral("photoChanged"),
    QStringLiteral("photoImageName"), QStringLiteral("photoImageSource"), QStringLiteral("price"),
    QStringLiteral("quantity"), QStringLiteral("retailPrice"), QStringLiteral("saleAllowBOChange"),
    QStringLiteral("saleEndDate"), QStringLiteral("salePrice"), QStringLiteral("saleStartDate"),
    QStringLiteral("shippingCost"), QStringLiteral("sku"), QStringLiteral("upc"), QStringLiteral("useFamilyPrice"),
    QStringLiteral("useFamilyShippingMetrics"), QStringLiteral("weight"), QStringLiteral("width"),
    // A member's marketplace values travel as metafields of its variant.
    QStringLiteral("ASIN"), QStringLiteral("isMarketplaceEnabled"), QStringLiteral("marketplace"),
    QStringLiteral("marketplacePrice"), QStringLiteral("productHeight"), QStringLiteral("productLength"),
    QStringLiteral("productWeight"), QStringLiteral("productWidth"), QStringLiteral("googleCategory"),
    QStringLiteral("googleGender"), QStringLiteral("isFFLShipOnly")};

// A null date and a blank one both mean that no limit is set on that side of a sale.
bool emptyDate(const Value& v) { return v.isNull() || v.isEmpty(); }

// Drops the time of day, so sale limits compare by whole days. A value that is neither kind of
// date gives a default date, which is why callers test emptyDate first.
bk::Date dateOf(const Value& v)
{
    if (v.isDate()) return v.date();
    if (v.isDateTime()) return v.dateTime().date();
    return bk::Date{};
}

// Ignores case and surrounding blanks, as the SQL in qtyAvailableToSellExpression does. Any other
// type, null included, means a fixed reserve.
bool isPercentage(const Value& type)
{
    return rtrimmed(type).trimmed().compare(QLatin1String("Percentage"), Qt::CaseInsensitive) == 0;
}

// Quantity less the reserve: a percentage reserve rounds up to a whole
// number; computed in hundredths of a percent so 1.05 is not taken for 1.
qint64 availableToSell(bool doNotTrack, qint64 quantity, const Value& type, const Value& percentage, qint64 fixed)
{
    // A row that is not tracked counts as 9999 in stock whatever its quantity, and the reserve is
    // still taken off that number.
    const qint64 q = doNotTrack ? 9999 : quantity;
    qint64 reserve = fixed;
    if (isPercentage(type)) {
        // For 21 in stock and 5 percent: 500 hundredths, scaled 10500, which is 1 with a remainder
        // of 500, so the reserve is 2 and 19 can be sold.
        const qint64 hundredths = std::llround(percentage.toDouble() * 100.0);
        const qint64 scaled = q * hundredths;
        reserve = scaled / 10000 + ((scaled % 10000) > 0 ? 1 : 0);
    }
    // A reserve larger than the stock, or a negative quantity with no reserve, gives 0 and not a
    // negative number.
    return std::max<qint64>(q - reserve, 0);
}

} // namespace

bkwFamilyProductCursorAdapter::bkwFamilyProductCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFamilyProductCursorAdapter");
    m_alias = QStringLiteral("bkfamilyproduct");
    m_tables = QStringLiteral("product");
    const bk::catalog::ColumnView view = bk::catalog::columnsOf(m_tables, kColumns);
    m_selectCmd = view.select;
    m_cursorSchema = view.schema;
    m_updatableFieldList = view.updatable;
    m_cWebKeyField = QStringLiteral("attributeID");
    m_lCascadeSave = true;
}

void bkwFamilyProductCursorAdapter::setupSelectCmd()
{
    m_selectCmd = m_cSelectCMD;
    // The wide view also takes rows that have an attributeID but no family. The coalesce makes a
    // null key count as 0, so a product with fkFamily null and attributeID 12 is included and one
    // with both null is not.
    if (m_lAllFamilies)
        m_selectCmd += QStringLiteral(" where (coalesce(fkFamily, 0) <> 0 or coalesce(attributeID, 0) <> 0)");
    else
    {
        // Bound, so one prepared statement serves every family.
        m_selectCmd += QStringLiteral(" where fkFamily > 0 and fkFamily = :memberFamily");
        // With a family key of 0 the condition fkFamily > 0 leaves the result empty; without it,
        // every product whose fkFamily is 0 would be loaded as a member.
        m_whereParams.set("memberFamily", Value(int64_t(m_nFamilyPK)));
    }
}

void bkwFamilyProductCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("sku"), QStringLiteral("sku"));
    addTag(QStringLiteral("attrID"), QStringLiteral("attributeID"));
    addTag(QStringLiteral("fkFamily"), QStringLiteral("fkFamily"));
}

void bkwFamilyProductCursorAdapter::addGridColumns()
{
    const QString check = QStringLiteral("CheckBox"), text = QStringLiteral("TextBox");
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 32, check);
    // Present only when drop shipping is switched on, so the position of the columns after it is
    // not fixed.
    if (settingFlag("oRemoteConfig", "lDropShipEnabled"))
        addGridColumn(QStringLiteral("isDropShip"), QStringLiteral("DS"), 20, check);
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 100, text);
    addGridColumn(QStringLiteral("upc"), QStringLiteral("UPC"), 100, text);
    addGridColumn(QStringLiteral("attributeText1"), QStringLiteral("Option 1"), 100, text);
    addGridColumn(QStringLiteral("attributeText2"), QStringLiteral("Option 2"), 100, text);
    addGridColumn(QStringLiteral("attributeText3"), QStringLiteral("Option 3"), 100, text);
    addGridColumn(QStringLiteral("quantity"), QStringLiteral("Qty"), 40, text);
    addGridColumn(QStringLiteral("price"), QStringLiteral("Price"), 100, text);
}

void bkwFamilyProductCursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    // Set after the base's defaults, so the application setting has the last word for new rows.
    setFieldDefault(QStringLiteral("useFamilyPrice"), Value(settingFlag("oApp", "lUseFamilyPrice")));
}

// Fills empty metrics before the row is written. The record passed on is a copy that only tells
// which metrics are missing; the values themselves go into the cursor's current row.
void bkwFamilyProductCursorAdapter::preSaveHook()
{
    bkwCursorAdapter::preSaveHook();
    if (settingFlag("oApp", "lAssignShippingMetricsFromCategoryDefaults")) {
        bk::Cursor& c = requireCursor();
        if (!c.eof()) setShippingMetricsFromCategory(c.toRecord());
    }
}

// Saves the family after a member when the family's last save is older than its last sync, so that
// its lastSave can move past the sync. A family saved at 10:00 and synced at 10:05 is saved again;
// one saved at 10:10 is left alone. The key passed in is not used: the family comes from the
// current row.
void bkwFamilyProductCursorAdapter::cascadeSave(int64_t)
{
    bk::Cursor& c = requireCursor();
    if (c.eof()) return;
    const qint64 family = c.get("fkFamily").toInt();
    if (family <= 0) return;
    auto* families = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("family")));
    // Anything but exactly one row, a failed read included, ends the cascade without touching a
    // family.
    if (!families || families->queryByPK(family) != 1) return;
    const Value saved = families->getValue(QStringLiteral("lastSave"));
    const Value synced = families->getValue(QStringLiteral("lastSync"));
    // A family that lacks either stamp, such as one never synced, is not saved from here.
    if (!saved.isDateTime() || !synced.isDateTime() || saved.isEmpty() || synced.isEmpty()) return;
    if (saved.dateTime() < synced.dateTime()) families->save();
}

// ====================================================================== price aggregates

bool bkwFamilyProductCursorAdapter::onSale(const Value& ignoreDates, const Value& salePrice, const Value& start,
                                           const Value& end) const
{
    const bk::Date today = now().date();
    if (ignoreDates.toBool()) return true;
    // Both limits include the day itself: a sale that starts or ends today is running. An empty
    // date leaves its side open.
    const bool started = emptyDate(start) || !(dateOf(start) > today);
    const bool notEnded = emptyDate(end) || !(dateOf(end) < today);
    if (money(salePrice).units != 0 && started && notEnded) return true;
    return !emptyDate(start) && !(dateOf(start) > today);
}

// Finds the lowest and highest value of a field over the members that count, and returns the one
// the price rule asks for. An empty field name means "price", for which a running sale price takes
// the place of the regular one. Any other name is used as a column name and must exist in the
// cursor.
Currency bkwFamilyProductCursorAdapter::aggregate(const QString& field, Currency& low, Currency& high)
{
    low = high = Currency{};
    bk::Cursor& c = requireCursor();
    // With all families loaded the rows do not belong to one family, so no range is worked out.
    // Both limits were zeroed above and stay so, leaving no values from an earlier call.
    if (m_lAllFamilies || c.reccount() == 0) return Currency{};
    const QString name = field.trimmed().toLower();
    const bool current = name.isEmpty() || name == QLatin1String("price");
    bool any = false;
    const bk::Date today = now().date();
    for (bk::RecNo r : visibleRows()) {
        // Inactive members and those marked for purging do not influence the family's price.
        if (!c.value(r, "active").toBool() || c.value(r, "purge").toBool()) continue;
        Currency v;
        if (current) {
            const Currency sale = money(c.value(r, "salePrice"));
            const Value start = c.value(r, "saleStartDate"), end = c.value(r, "saleEndDate");
            // A sale price of zero means no sale. With a price of 20, a sale price of 15 and an
            // end date of today, the member counts as 15; from tomorrow on it counts as 20.
            const bool running = sale.units != 0 && (emptyDate(start) || !(dateOf(start) > today)) &&
                                 (emptyDate(end) || !(dateOf(end) < today));
            v = running ? sale : money(c.value(r, "price"));
        } else {
            v = money(c.value(r, name.toStdString()));
        }
        // The first member sets both limits. Without the flag the initial zero would remain the
        // lowest value for any positive prices.
        if (!any || v < low) low = v;
        if (!any || v > high) high = v;
        any = true;
    }
    // Members at 15 and 18 give 15 under LOWEST, which is also the default, and 18 under HIGHEST.
    // Any other rule returns zero, though low and high are still filled for the caller.
    const QString rule = settingText("oApp", "cFamilyPriceType", QStringLiteral("LOWEST")).trimmed().toUpper();
    if (rule == QLatin1String("LOWEST")) return low;
    if (rule == QLatin1String("HIGHEST")) return high;
    return Currency{};
}

// Leaves the limits in m_priceMin and m_priceMax as a side effect, so they describe the field of
// the latest call and not necessarily the price.
Currency bkwFamilyProductCursorAdapter::getFamilyPrice(const QString& field)
{
    return guard("getFamilyPrice", [&] { return aggregate(field, m_priceMin, m_priceMax); });
}

// Uses its own pair of limits, so it can be called beside getFamilyPrice without overwriting that
// range.
Currency bkwFamilyProductCursorAdapter::getFamilyRetailPrice()
{
    return guard("getFamilyRetailPrice",
                 [&] { return aggregate(QStringLiteral("retailPrice"), m_retailMin, m_retailMax); });
}

// ====================================================================== member values

QString bkwFamilyProductCursorAdapter::getKeywords(qint64 familyKey, const QString& start)
{
    // Points this object at the given family and queries it, so afterwards the cursor holds that
    // family's members and no longer the previous rows. A failed query returns the start text
    // unchanged.
    return guard("getKeywords", [&]() -> QString {
        m_nFamilyPK = familyKey;
        m_lAllFamilies = false;
        if (query() < 0) return start;
        QString result = start;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            const QString words = rtrimmed(c.value(r, "keywords"));
            if (words.trimmed().isEmpty()) continue;
            // With nothing collected so far, the first member's keywords are taken over whole, in
            // upper case; the word by word check begins with the next member.
            if (result.isEmpty()) {
                result = words.trimmed().toUpper();
                continue;
            }
            // Starting from "SHIRT", a member with "blue shirt" adds only BLUE and gives "SHIRT
            // BLUE". Repeated blanks between words produce no empty words.
            for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString w = word.toUpper();
                if (!result.contains(w)) result += QLatin1Char(' ') + w;
            }
        }
        return result;
    });
}

qint64 bkwFamilyProductCursorAdapter::getQtyAvailableToSell()
{
    // Works on the current row and returns 0 when there is none. The arithmetic is in
    // availableToSell.
    return guard("getQtyAvailableToSell", [&]() -> qint64 {
        bk::Cursor& c = requireCursor();
        if (c.eof()) return 0;
        return availableToSell(c.get("doNotHideZeroQty").toBool(), c.get("quantity").toInt(),
                               c.get("inventoryThresholdType"), c.get("inventoryThresholdPercentage"),
                               c.get("inventoryThreshold").toInt());
    });
}

// The rule of availableToSell as SQL, for use inside a query; a change to one has to be made in
// the other too. The columns are qualified, so the query must know the table as "product". The
// outer max with two arguments is SQLite's scalar form.
QString bkwFamilyProductCursorAdapter::qtyAvailableToSellExpression()
{
    const QString q = QStringLiteral("(CASE WHEN coalesce(product.doNotHideZeroQty, 0) <> 0 THEN 9999 "
                                     "ELSE coalesce(product.quantity, 0) END)");
    const QString share = QStringLiteral("(%1 * coalesce(product.inventoryThresholdPercentage, 0) / 100.0)").arg(q);
    // Rounds up without a ceiling function: the comparison yields 1 when a fraction was cut off. A
    // share of 1.05 becomes 1 + 1 = 2, and a share of exactly 2 stays 2 + 0.
    const QString roundedUp = QStringLiteral("(CAST(%1 AS INTEGER) + (%1 > CAST(%1 AS INTEGER)))").arg(share);
    return QStringLiteral("max(%1 - (CASE WHEN upper(trim(coalesce(product.inventoryThresholdType, ''))) = "
                          "'PERCENTAGE' THEN %2 ELSE coalesce(product.inventoryThreshold, 0) END), 0)")
        .arg(q, roundedUp);
}

bool bkwFamilyProductCursorAdapter::isOnSale(const bk::RecordPtr& record)
{
    return guard("isOnSale", [&] {
        // Without a record the question is about the cursor's current row, which key 0 stands for.
        if (!record) return isOnSale(qint64(0));
        return onSale(record->get("ignoreSaleDates"), record->get("salePrice"), record->get("saleStartDate"),
                      record->get("saleEndDate"));
    });
}

bool bkwFamilyProductCursorAdapter::isOnSale(qint64 key)
{
    return guard("isOnSale", [&] {
        bk::Cursor& c = requireCursor();
        bk::RecNo row = c.current();
        // Searches by record number without moving the cursor's pointer, and stops at the first
        // match. A key that is not among the loaded rows gives false; no query is made for it.
        if (key) {
            row = 0;
            for (bk::RecNo r = 1; r <= c.reccount() && !row; ++r)
                if (c.value(r, "pk").toInt() == key) row = r;
        }
        if (!row) return false;
        return onSale(c.value(row, "ignoreSaleDates"), c.value(row, "salePrice"), c.value(row, "saleStartDate"),
                      c.value(row, "saleEndDate"));
    });
}

void bkwFamilyProductCursorAdapter::saveQty()
{
    guard("saveQty", [&] {
        bk::Cursor& c = requireCursor();
        // Stamps the quantity change in the current row alone; lastSave is not touched here.
        if (!c.eof()) c.replace("lastQtySave", qtySaveStamp());
    });
}

void bkwFamilyProductCursorAdapter::setShippingMetricsFromCategory(const bk::RecordPtr& member)
{
    // Fills empty weight, height, width and length from the defaults of the categories linked to
    // the member's family. The member tells which metrics are missing, while the values are
    // written to the cursor's current row, so that row has to be the same product.
    guard("setShippingMetricsFromCategory", [&] {
        if (!member) return;
        static const char* const kMetrics[] = {"weight", "height", "width", "length"};
        bool complete = true;
        for (const char* m : kMetrics)
            if (member->get(m).isEmpty()) complete = false;
        // Leaves before any query when nothing is missing, which spares most of the work for
        // complete products.
        if (complete) return;
        auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(getObjectRef(QStringLiteral("catLink")));
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(getObjectRef(QStringLiteral("category2")));
        if (!links || !tree) return;
        // The links are read for the family and not for the product, since the categories hang on
        // the family.
        links->setCParent(QStringLiteral("FAMILY"));
        links->setNParentPK(member->get("fkFamily").toInt());
        if (links->query() < 0) return;
        // The walk below climbs from a category to its ancestors, so the tree must not be narrowed
        // to one tree or to part of the categories. An already open tree is used as it stands.
        tree->setLAllTrees(true);
        tree->setLAllCategories(true);
        if (!tree->isOpen() && tree->query() < 0) return;
        bk::CursorPtr cats = tree->cursor();
        bk::CursorPtr linked = links->cursor();
        if (!cats || !linked) return;
        bk::Cursor& c = requireCursor();
        const auto rowOf = [&](qint64 key) -> bk::RecNo {
            // Deleted categories are passed over, so a chain that reaches one ends there.
            for (bk::RecNo r = 1; r <= cats->reccount(); ++r)
                if (!cats->isDeleted(r) && cats->value(r, "pk").toInt() == key) return r;
            return 0;
        };
        // Each metric is looked up separately, so the weight may come from one category and the
        // height from another.
        for (const char* m : kMetrics) {
            if (!member->get(m).isEmpty()) continue;
            const std::string field = std::string("default") + m;
            // The test on the cursor's own field ends the loop once a link has supplied a value,
            // so the first link with a default wins, and a value already in the row is never
            // overwritten.
            for (bk::RecNo l = 1; l <= linked->reccount() && !c.eof() && c.get(m).isEmpty(); ++l) {
                std::set<qint64> met;
                // Climbs from the linked category to its parents until one has a default. If
                // category 12 has none and its parent 4 has 2.5, the product gets 2.5. The set of
                // keys already met stops the climb when the parents form a circle, which would
                // otherwise never end.
                for (qint64 key = linked->value(l, "fkCategory").toInt(); key && met.insert(key).second;) {
                    const bk::RecNo r = rowOf(key);
                    if (!r) break;
                    const Value found = cats->value(r, field);
                    if (!found.isEmpty()) {
                        c.replace(m, found);
                        break;
                    }
                    key = cats->value(r, "fkParent").toInt();
                }
            }
        }
    });
}

// ====================================================================== swap images

template <typename F>
void bkwFamilyProductCursorAdapter::eachRow(F&& change)
{
    // Written in place: the pointer stays on the row it was on.
    bk::Cursor& c = requireCursor();
    // Going by record number lets the callers use setValue on each row without a skip or a later
    // return to the old position.
    for (bk::RecNo r : visibleRows()) change(c, r);
}

void bkwFamilyProductCursorAdapter::updateAllSwapImageName(const QString& source, const QString& name)
{
    guard("updateAllSwapImageName", [&] {
        // Trailing blanks are cut on both sides, because a value from the cursor may be padded.
        // Case still matters.
        const QString wanted = QString::fromStdString(bk::rtrim(source.toStdString()));
        eachRow([&](bk::Cursor& c, bk::RecNo r) {
            if (rtrimmed(c.value(r, "photoImageSource")) != wanted) return;
            c.setValue(r, c.fieldIndex("photoImageName"), Value(name.toStdString()));
            // The name now belongs to the source, so the row no longer counts as having a changed
            // photo.
            c.setValue(r, c.fieldIndex("photoChanged"), Value(false));
        });
    });
}

void bkwFamilyProductCursorAdapter::updateAllSwapImageSource(int option, const QString& value, const QString& source)
{
    guard("updateAllSwapImageSource", [&] {
        // The number becomes part of the column name, and there are just three option columns;
        // anything else is ignored without an error.
        if (option < 1 || option > 3) return;
        const std::string field = "attributeText" + std::to_string(option);
        const QString wanted = QString::fromStdString(bk::rtrim(value.toStdString()));
        eachRow([&](bk::Cursor& c, bk::RecNo r) {
            // Option 2 with the value "Red" touches each visible row whose attributeText2 is
            // "Red", whatever its other options are. An empty value matches the rows where that
            // option is blank.
            if (rtrimmed(c.value(r, field)) != wanted) return;
            c.setValue(r, c.fieldIndex("photoImageSource"), Value(source.toStdString()));
            // The old name belonged to the previous source, so it is emptied;
            // updateAllSwapImageName can fill it once the new source has a name.
            c.setValue(r, c.fieldIndex("photoImageName"), Value(std::string()));
        });
    });
}

void bkwFamilyProductCursorAdapter::updateWebKey(QObject* web, bool qtyOnly)
{
    // The base runs in either case; the product number and image address below are left alone when
    // only quantities were sent.
    bkwCursorAdapter::updateWebKey(web, qtyOnly);
    if (qtyOnly) return;
    guard("updateWebKey", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof() || !web) return;
        // A web object without this property leaves the stored number as it is, where reading it
        // regardless would put 0 there.
        if (bk::QObjectAdapter::hasProperty(web, "nWebFKProduct"))
            c.replace("familyProductNumber",
                      Value(int64_t(bk::QObjectAdapter::readProperty(web, "nWebFKProduct").toLongLong())));
        if (!bk::QObjectAdapter::hasProperty(web, "cSwapImageURL")) return;
        const QString url = bk::QObjectAdapter::readProperty(web, "cSwapImageURL").toString();
        // Compared without trailing blanks, so padding alone does not cause a write. An empty
        // address does clear a stored name.
        if (url != rtrimmed(c.get("photoImageName"))) c.replace("photoImageName", Value(url.toStdString()));
    });
}
