// The rules a product or family record passes before the store's object
// sends it: categories, brand, status, sale price and its message, FFL
// features, availability text, tax code and related products; and the
// drop-ship refresh, the redirect of a product that became a family, the
// one repair of a conflict, and the custom fields the program derives.

#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "StoredRows.h"
#include "WebPushKit.h"
#include "bcBizObj.h"
#include "bkObjectFactory.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductRelatedCursorAdapter.h"
#include "urlutils.h"
#include "wxCacheLinkCursorAdapter.h"

#include <algorithm>
#include <cmath>

using bk::AppServices;
using bk::QObjectAdapter;
using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

using namespace bk::sync::web;

namespace {

// Put in front of a product's name when its supplier drops it, and removed when the supplier
// returns. Names already stored carry this exact text, so changing it would leave them
// unrecognised.
const char* const kDeactivated = "****SUPPLIER DE-ACTIVATED****";

// Told by the record's shape: a record that has no fkFamily property is taken for a family. A
// product has the property even when it belongs to no family.
bool isFamilyRecord(const bk::RecordPtr& r) { return !r->hasProperty("fkFamily"); }
qint64 keyOf(const bk::RecordPtr& r) { return r->get("pk").toInt(); }
// Anything that is neither a date nor a date with time, null included, gives an empty date, which
// the callers read as "no limit on this side".
bk::Date dateOf(const Value& v)
{
    if (v.isDate()) return v.date();
    if (v.isDateTime()) return v.dateTime().date();
    return bk::Date();
}
bool textEmpty(const Value& v) { return v.isNull() || trimmedText(v).isEmpty(); }
// Currency and number text as the record holds it, without padding.
QString amountText(double v) { return QString::number(v, 'g', 12); }
void trace(const QString& text, const QString& origin, bool verbose = true) { webTrace(text, origin, verbose); }

} // namespace

// Fills the store object's own category list from the record's links and answers whether the
// record may be sent. A store object without such a list has no category rule, so the answer is
// true. The link table stays on this record's links, which prodGetStatus reads later.
bool bkwSyncWeb::prodPopulateCategoryArray(const bk::RecordPtr& record, bool families)
{
    QObject* web = families ? oWebFamilies() : oWebProducts();
    if (!web || !QObjectAdapter::hasProperty(web, "aCategories")) return true;
    bkwCatLinkCursorAdapter* links = qobject_cast<bkwCatLinkCursorAdapter*>(oCatLink());
    if (links) {
        links->setCParent(families ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
        links->setNParentPK(keyOf(record));
        if (links->query() > 0) links->populateCategoryArray(web);
    }
    const QVariantList categories = QObjectAdapter::readProperty(web, "aCategories").toList();
    // The first entry decides: an empty list and a list that starts with a blank or null entry
    // both count as no categories.
    const bool none = categories.isEmpty() || !categories.first().isValid() || categories.first().isNull() ||
                      categories.first().toString().trimmed().isEmpty();
    if (!none) return true;
    m_cErrorText = QStringLiteral("No categories assigned.");
    logWarning(recordWarning(record, QStringLiteral("Warning: No categories assigned.")), origin("prodPopulateCategoryArray"));
    return false;
}

// Translates the local brand key into the store's and answers whether the record may be sent. A
// record without a brand passes, as does an engine without a brand table.
bool bkwSyncWeb::prodGetOEM(const bk::RecordPtr& record)
{
    const qint64 fkOEM = record->get("fkOEM").toInt();
    if (fkOEM <= 0) return true;
    auto* brands = qobject_cast<bkwOEMCursorAdapter*>(oOEM());
    if (!brands) return true;
    const qint64 webKey = brands->getWebPK(fkOEM).toInt();
    trace(QStringLiteral("FKOEM: ") + QString::number(fkOEM) + QStringLiteral(" - lnWebFKOEM: ") + QString::number(webKey),
          origin("prodGetOEM"));
    bool answer = true;
    // A store key of 0 means the brand is not in the store yet, which holds the record back. With
    // lAutoDeleteBrandsWithNoProducts set the record goes all the same, carrying 0 as its brand.
    if (webKey == 0 && !webFlag("lAutoDeleteBrandsWithNoProducts")) {
        m_cErrorText = QStringLiteral("Assigned Brand not yet synced.");
        logWarning(recordWarning(record, QStringLiteral("Warning: assigned Brand not yet synced.")), origin("prodGetOEM"));
        answer = false;
    }
    record->set("webFKOEM", Value(int64_t(webKey)));
    if (webFlag("lPrependBrandToName")) {
        const QString brand = brands->getName(fkOEM).trimmed();
        const QString name = trimmedText(record->get("name"));
        // The comparison ignores case, so the brand is not doubled: brand "Birch" turns "Oak
        // Chair" into "Birch Oak Chair" but leaves "birch stool" alone. Only the record being sent
        // changes; the table is not written here.
        if (!brand.isEmpty() && !name.contains(brand, Qt::CaseInsensitive))
            record->set("name", Value((brand + QLatin1Char(' ') + name).toStdString()));
    }
    return answer;
}

// Finds the store's key for the record's status, falling back to the status of one of its
// categories. It relies on prodPopulateCategoryArray having just queried the links for this same
// record.
void bkwSyncWeb::prodGetStatus(const bk::RecordPtr& record)
{
    if (!webFlag("lSyncProductStatus")) return;
    qint64 status = record->get("fkStatus").toInt();
    if (status == 0) {
        // The links as prodPopulateCategoryArray left them: the record's own.
        auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(oCatLink());
        bkwCursorAdapter* categories = oCategories();
        if (links && links->isOpen() && categories) {
            // The first category with a status above 0 wins. A category that cannot be found is
            // passed over, and if none has a status the record is left with 0 and goes without
            // one.
            for (bk::RecNo r : links->visibleRows()) {
                const qint64 category = links->cursor()->value(r, "fkcategory").toInt();
                if (categories->queryByPK(category) != 1) continue;
                status = categories->getValue(QStringLiteral("fkStatus")).toInt();
                if (status > 0) break;
            }
            record->set("fkStatus", Value(int64_t(status)));
        }
    }
    if (status <= 0) return;
    auto* statuses = qobject_cast<bkwCursorAdapter*>(getObjectRef(QStringLiteral("status"), QStringLiteral("oStatus")));
    if (!statuses) return;
    const qint64 webKey = statuses->getWebPK(status).toInt();
    trace(QStringLiteral("FKStatus: ") + QString::number(status) + QStringLiteral(" - lnWebFKStatus: ") +
              QString::number(webKey),
          origin("prodGetStatus"));
    // Unlike a missing category or brand, an unsynced status does not stop the record: a warning
    // is logged, and webFKStatus is left as it was.
    if (webKey == 0) {
        const QString line = QStringLiteral("fkStatus: ") + QString::number(status);
        logWarning(recordWarning(record, QStringLiteral("Warning: assigned Status not yet synced."), &line),
                   origin("prodGetStatus"));
        return;
    }
    record->set("webFKStatus", Value(int64_t(webKey)));
}

// Brings a product's sale into line with today's date, in the record and, where given, the table.
// A running sale gets its message and price adjustments, one outside its dates is zeroed in the
// record, and an expired one is removed from the table too. Returns false only when the program or
// the store does not use sale prices.
bool bkwSyncWeb::applySalePrice(const bk::RecordPtr& record, bkwCursorAdapter* table)
{
    if (!appFlag("lShowSalePrice") || !webFlag("lSupportSalePrice")) return false;
    const QString from = origin("applySalePrice");
    trace(QStringLiteral("Applying sale price"), from, false);
    const bk::Date start = dateOf(record->get("saleStartDate"));
    const bk::Date end = dateOf(record->get("saleEndDate"));
    const double sale = record->get("salePrice").toDouble();
    if (sale == 0 && start.isEmpty() && end.isEmpty()) return true;
    // The start and end dates were read before the plug-in runs and keep those values below. The
    // prices and ignoreSaleDates are read after it, so its changes to them take effect.
    AppServices::current().runPlugin(from, this, {QVariant::fromValue(record), QVariant::fromValue<QObject*>(table)});
    const bk::Date now = today();
    const bool ignoreDates = record->get("ignoreSaleDates").toBool();
    const bool stencil = webFlag("lStencilTemplate");
    // Both dates belong to the sale and an empty one leaves that side open. A sale from the 10th
    // to the 12th is current on all three days and expired on the 13th.
    const bool current = ignoreDates || ((start.isEmpty() || start <= now) && (end.isEmpty() || end >= now));
    if (current) {
        QObject* members = oWebFamilyProducts();
        // The direct price is replaced only when the store's member class has "sku" in its class
        // name, so renaming such a class changes what is sent.
        if (record->hasProperty("price") && members &&
            QString::fromLatin1(members->metaObject()->className()).contains(QLatin1String("sku"), Qt::CaseInsensitive))
            record->set("price", record->get("salePrice"));
        applySalePriceMessage(record);
        const double base = record->get("basePrice").toDouble();
        // The two template kinds treat the retail price in opposite ways. With a stencil template,
        // a retail price equal to the base price is cleared in both record and table. Otherwise an
        // empty retail price is filled with the base price, in the record alone.
        if (stencil) {
            if (base == record->get("retailPrice").toDouble()) {
                record->set("retailPrice", Value(bk::Currency::fromDouble(0)));
                if (table) table->replace(QStringLiteral("retailPrice"), Value(bk::Currency::fromDouble(0)));
            }
        } else if (record->get("retailPrice").toDouble() == 0) {
            record->set("retailPrice", record->get("basePrice"));
        }
        if (table) {
            // Stamps the row once per sale: a missing stamp, or one older than the start date, is
            // replaced, while a stamp made during the present sale stays.
            const Value saleSync = table->getValue(QStringLiteral("saleSync"));
            const bool stale = !saleSync.isDateTime() || saleSync.dateTime().isEmpty() ||
                               (!start.isEmpty() && saleSync.dateTime() < bk::DateTime::fromDate(start));
            if (stale) table->replace(QStringLiteral("saleSync"), Value(bkwCursorAdapter::now()));
        }
    } else {
        trace(QStringLiteral("Zeroing sale price"), from);
        // Only the record is zeroed. The table keeps its price, so a sale that has not started yet
        // can still begin on its date.
        record->set("salePrice", Value(bk::Currency::fromDouble(0)));
    }
    // An end date before today ends the sale for good, unless dates are ignored. The table is
    // cleared and saved, and the record gets the same values so that what is sent agrees with what
    // is stored.
    if (!ignoreDates && !end.isEmpty() && end < now) {
        trace(QStringLiteral("Removing sale price"), from);
        // Takes back the fill made while the sale ran: a retail price equal to the base price
        // returns to 0. A different retail price was entered separately and stays.
        if (!stencil && record->get("retailPrice").toDouble() == record->get("basePrice").toDouble()) {
            record->set("retailPrice", Value(bk::Currency::fromDouble(0)));
            if (table) table->replace(QStringLiteral("retailPrice"), Value(bk::Currency::fromDouble(0)));
        }
        if (table) {
            table->replace(QStringLiteral("salePrice"), Value(bk::Currency::fromDouble(0)));
            table->replace(QStringLiteral("saleStartDate"), Value(bk::Date()));
            table->replace(QStringLiteral("saleEndDate"), Value(bk::Date()));
            table->save();
        }
        record->set("salePrice", Value(bk::Currency::fromDouble(0)));
        record->set("saleStartDate", Value(bk::Date()));
        record->set("saleEndDate", Value(bk::Date()));
        record->set("lastSave", Value(bkwCursorAdapter::now()));
    }
    return true;
}

// Puts a line about the saving in front of the description, for products and families whose sale
// price is below the base price. The text goes into the record alone, so the stored description
// does not collect a new line with every push.
void bkwSyncWeb::applySalePriceMessage(const bk::RecordPtr& record)
{
    const bool family = isFamilyRecord(record);
    // Members of a family and collections of type 1 or above 2 get no message; types 0 and 2 do.
    const bool member = !family && record->get("fkFamily").toInt() > 0;
    const qint64 collectionType = record->hasProperty("fkCollectionType") ? record->get("fkCollectionType").toInt() : 0;
    const bool collection = collectionType == 1 || collectionType > 2;
    const double sale = record->get("salePrice").toDouble();
    const double base = record->get("basePrice").toDouble();
    if (!(sale < base) || !appFlag("lSalePriceMessage") || collection || member) return;
    trace(QStringLiteral("Adding sale message to description"), origin("applySalePriceMessage"));
    QString text;
    const double low = record->get("basePriceMin").toDouble();
    const double high = record->get("basePriceMax").toDouble();
    // A family with a price range shows a percentage and the span of savings. With base 50, sale
    // 40, lowest price 50 and highest 80, the share is 0.2 and the text reads "Sale! You save
    // 20%...from 10 to 16!".
    if (family && low != high) {
        const double share = std::round((1.0 - sale / base) * 100.0) / 100.0;
        // Capped because rounding can reach 100: a sale price of 0.30 on a base of 100 would
        // otherwise be announced as 100%.
        const int percent = std::min(99, static_cast<int>(std::lround(share * 100.0)));
        text = QStringLiteral("Sale! You save ") + QString::number(percent) + QStringLiteral("%...from ") +
               amountText(std::round(low * share * 100.0) / 100.0) + QStringLiteral(" to ") +
               amountText(std::round(high * share * 100.0) / 100.0) + QStringLiteral("!");
    } else {
        // Rounding to four places removes the residue of binary subtraction: 50 less 39.9 is shown
        // as 10.1 and not as a long fraction.
        text = QStringLiteral("Regular price: ") + amountText(base) + QStringLiteral("...you save ") +
               amountText(std::round((base - sale) * 10000.0) / 10000.0) + QStringLiteral("!");
    }
    const QString paragraph =
        QStringLiteral("<p><strong><span style=\"color: #ff0000;\">") + text + QStringLiteral("</span></strong></p>");
    if (record->hasProperty("description"))
        record->set("description", Value((paragraph + QString::fromStdString(record->get("description").toString())).toStdString()));
    // The plug-in runs after the text is in place and gets the paragraph separately, so it can
    // find that text in the description.
    AppServices::current().runPlugin(origin("applySalePriceMessage"), this, {QVariant::fromValue(record), paragraph});
}

// Prepares a ship-only FFL product: shipping settings, fee level, the template markers in the
// description and the store's option set. A product that is not ship-only, or whose availability
// is "disabled", gets option set -1 and nothing else.
void bkwSyncWeb::prodSetupFFLFeatures(const bk::RecordPtr& record, bkwCursorAdapter* table)
{
    if (!appFlag("lEnableFFLFeatures")) return;
    const bool shipOnly = record->get("isFFLShipOnly").toBool() &&
                          trimmedText(record->get("availability")).compare(QLatin1String("disabled"), Qt::CaseInsensitive) != 0;
    if (!shipOnly) {
        record->set("webFKOptionSet", Value(int64_t(-1)));
        return;
    }
    // Writes the value to the record being sent and to the local row, so the two do not drift
    // apart.
    const auto both = [&](const char* field, const Value& v) {
        record->set(field, v);
        if (table) table->replace(QLatin1String(field), v);
    };
    both("excludeFromShippingEnabled", Value(true));
    both("shippingCost", Value(bk::Currency::fromDouble(0)));
    // A missing fee level becomes 1. This must precede the choice of option set below, which then
    // finds level 1 and takes the first set.
    if (record->get("fkFFLFee").toInt() == 0) both("fkFFLFee", Value(int64_t(1)));
    QString description = QString::fromStdString(record->get("description").toString());
    const QString header = QStringLiteral("@templateFFL Header@");
    const QString footer = QStringLiteral("@templateFFL Footer@");
    // Each marker is added only where it is missing, so a description that already places one
    // keeps it there. "Text" becomes the header marker, "Text", a line break and the footer
    // marker. syncProducts merges the templates after this step.
    if (!description.contains(header)) description = header + description;
    if (!description.contains(footer)) description += QStringLiteral("<br>") + footer;
    record->set("description", Value(description.toStdString()));
    qint64 set = -1;
    // With V3 product modifiers enabled, the option set stays at -1 whatever the fee level.
    if (!webFlag("lEnableV3ProductModifiers")) {
        // Levels above 3 have no set of their own: they go without one.
        switch (record->get("fkFFLFee").toInt()) {
        case 1: set = m_nFFLFKOptionSet1; break;
        case 2: set = m_nFFLFKOptionSet2; break;
        case 3: set = m_nFFLFKOptionSet3; break;
        default: set = -1; break;
        }
    }
    record->set("webFKOptionSet", Value(int64_t(set)));
}

// Blanks the availability text in the record when today lies outside its dates; the stored text is
// not touched. Records that do not use dates keep their text. With an expiry on day 200 the text
// still goes on day 201 and is blank from day 202.
void bkwSyncWeb::prodUpdateAvailabilityDesc(const bk::RecordPtr& record)
{
    if (!record->get("availabilityDescByDate").toBool()) return;
    const bk::Date now = today();
    const bk::Date start = dateOf(record->get("availabilityDescStartDate"));
    const bk::Date expire = dateOf(record->get("availabilityDescExpireDate"));
    // The text still goes on the day after its expiry date.
    const bool within = (start.isEmpty() || start <= now) && (expire.isEmpty() || now.days <= expire.days + 1);
    if (!within) record->set("availabilityDescription", Value(""));
}

// Gives a record without a tax code of its own the code of one of its categories. A code already
// present wins, and if no category has one the field is left as it was.
void bkwSyncWeb::prodTaxCode(const bk::RecordPtr& record)
{
    if (!textEmpty(record->get("taxProviderTaxCode")) || !webFlag("lUseAutoTax")) return;
    auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(oCatLink());
    auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(oCategories());
    if (!links || !categories) return;
    // The links are queried again for this record, so the result does not depend on which record
    // the shared link table was last used for.
    links->setCParent(isFamilyRecord(record) ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
    links->setNParentPK(keyOf(record));
    if (links->query() <= 0) return;
    for (bk::RecNo r : links->visibleRows()) {
        const QString code = categories->getTaxProviderTaxCode(links->cursor()->value(r, "fkcategory").toInt()).trimmed();
        // Categories without a code are passed over, and the first code found in link order is
        // used.
        if (code.isEmpty()) continue;
        record->set("taxProviderTaxCode", Value(code.toStdString()));
        return;
    }
}

// Returns the related products as the store expects them in one text. An empty list becomes "-1"
// when lAutoRelateProducts is on; otherwise it stays empty.
QString bkwSyncWeb::prodGetRelated(const bk::RecordPtr& record, bool families)
{
    auto* related = qobject_cast<bkwProductRelatedCursorAdapter*>(oProductsRelated());
    QString list;
    if (related) {
        related->setCParent(families ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
        related->setNFKParent(keyOf(record));
        related->query();
        list = related->getRelatedList();
    }
    if (list.isEmpty() && appFlag("lAutoRelateProducts")) list = QStringLiteral("-1");
    return list;
}

// Copies quantity and active state from the supplier catalogue to the local drop-ship products,
// for one product when a key is given and for all of them otherwise. Both pushes call it before
// their own query.
void bkwSyncWeb::refreshDropShipQuantities(qint64 productKey)
{
    emit progressStatus(QStringLiteral("Refreshing drop ship quantities..."));
    const QString from = origin("refreshDropShipQuantities");
    auto* links = qobject_cast<wxCacheLinkCursorAdapter*>(getObjectRef(QStringLiteral("cacheLink"), QStringLiteral("oCacheLink")));
    // The shared supplier catalogue may not be in this build.
    QObject* supplier = member("oCacheProdQty");
    // An existing member is reused, and one is made only when there is none yet. Both may yield
    // nothing, which is why the result is tested before use.
    if (!supplier) supplier = makeMember(QStringLiteral("cacheProdQty"), "oCacheProdQty");
    auto* quantities = qobject_cast<bkRecordInterface*>(supplier);
    // Without the links or the supplier table there is nothing to compare, so the refresh ends
    // with a log line and the push goes on with the quantities already stored. The status line is
    // cleared on this way out as well.
    if (!links || !quantities) {
        logInfo(QStringLiteral("The supplier quantities cannot be read: drop ship quantities were not refreshed."), from);
        emit progressStatus(QString());
        return;
    }
    // Drop-ship products come from every supplier.
    QObjectAdapter::writeProperty(supplier, "lAllFeeds", true);
    // The query method is called directly when the object is a known cursor class, and by name
    // when it is not.
    if (auto* q = qobject_cast<bkCursorAdapter*>(supplier)) q->query();
    else QMetaObject::invokeMethod(supplier, "query");
    QObject* made = nullptr;
    {
        bkObjectFactory& factory = bkObjectFactory::instance();
        // A separate product table is made for this walk in the same data session. Using the
        // shared one would replace the filter and position that the calling push sets on it.
        made = factory.makeInSession(dataSessionId(), QStringLiteral("product"));
    }
    auto* products = qobject_cast<bkwProductCursorAdapter*>(made);
    if (!products) {
        emit progressStatus(QString());
        return;
    }
    products->setParent(this);
    products->setUniqueAlias();
    products->setLAllProducts(true);
    bk::Params params;
    // The server and the local tables write a true value differently, so the literal is chosen to
    // suit. The optional key is bound as a parameter.
    QString where = QStringLiteral("isDropShip = ") + (products->isServer() ? QStringLiteral("TRUE") : QStringLiteral("1"));
    if (productKey > 0) {
        params.set("key", Value(int64_t(productKey)));
        where += QStringLiteral(" and product.pk = :key");
    }
    products->setCWhere(where, params);
    products->query();
    const bk::Date now = today();
    for (products->goTop(); !products->eof(); products->skip()) {
        const qint64 pk = products->getPK();
        // A product without a supplier link, or whose linked supplier row is not found, is left
        // untouched.
        if (links->queryByFKProduct(pk) < 1) continue;
        const Value supplierKey = links->getValue(QStringLiteral("fkCacheProduct"));
        if (!quantities->seek(supplierKey, QStringLiteral("pk"))) continue;
        const bool supplierActive = quantities->getValue(QStringLiteral("active")).toBool();
        const bool active = products->getValue(QStringLiteral("active")).toBool();
        const bool purge = products->getValue(QStringLiteral("purge")).toBool();
        const QString name = trimmedText(products->getValue(QStringLiteral("name")));
        const Value supplierQty = quantities->getValue(QStringLiteral("quantity"));
        // The supplier has dropped a product that is still active here: it is switched off, marked
        // for purging with today's date, and its name gets the marker. Testing for the marker
        // first keeps it from being added twice. No quantity is written in this case.
        if (!supplierActive && active) {
            products->replace(QStringLiteral("active"), Value(false));
            if (!name.contains(QLatin1String(kDeactivated)))
                products->replace(QStringLiteral("name"), Value((QLatin1String(kDeactivated) + name).toStdString()));
            products->replace(QStringLiteral("purge"), Value(true));
            products->replace(QStringLiteral("purgeDate"), Value(now));
            products->save();
        } else if (supplierActive && !active && purge) {
            QString restored = name;
            restored.remove(QLatin1String(kDeactivated));
            products->replace(QStringLiteral("active"), Value(true));
            products->replace(QStringLiteral("name"), Value(restored.trimmed().toStdString()));
            products->replace(QStringLiteral("purge"), Value(false));
            products->replace(QStringLiteral("purgeDate"), Value(bk::Date()));
            products->save();
            // Taken after the save, so the row passed to saveQty already holds the restored name
            // and state.
            bk::RecordPtr row = products->getRecord();
            row->set("quantity", Value(supplierQty.toInt()));
            products->saveQty(row, true);
        } else if (supplierActive && active) {
            bk::RecordPtr row = products->getRecord();
            row->set("quantity", Value(supplierQty.toInt()));
            products->saveQty(row);
        }
    }
    // The table was made for this call alone, so it is given up here.
    products->release();
    emit progressStatus(QString());
}

// Records that an old product address now leads to the new product's store number. It does nothing
// when there is no old address or when both addresses are the same, since a redirect to itself
// would lead nowhere.
void bkwSyncWeb::create301Redirect(const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord)
{
    const QString from = origin("create301Redirect");
    // A record without an address has nothing to redirect from.
    const QString oldUrl = bk::catalog::storedText(oldRecord->get("url")).trimmed();
    if (oldUrl.isEmpty()) return;
    // With lSyncRedirects the row goes into the local redirect table; otherwise it goes straight
    // to the store's object. Both are then used through the same record interface.
    QObject* target = webFlag("lSyncRedirects") ? static_cast<QObject*>(oRedirects()) : oWebRedirect();
    if (oldUrl == trimmedText(newRecord->get("url"))) {
        trace(QStringLiteral("URLs match. No redirect needed."), from, false);
        return;
    }
    trace(QStringLiteral("Building 301 redirect"), from, false);
    QString path;
    // The source is stored as a path. A full address is cut down to its path and ends in a slash,
    // so /oak-chair becomes /oak-chair/. An address without a scheme only gets a leading slash, so
    // oak-chair becomes /oak-chair.
    if (oldUrl.contains(QLatin1String("://"))) {
        bk::RecordPtr parts = bk::crackUrl(oldUrl.toStdString());
        path = parts ? QString::fromStdString(parts->get("cPath").toString()) : QString();
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    } else {
        path = oldUrl.startsWith(QLatin1Char('/')) ? oldUrl : QLatin1Char('/') + oldUrl;
    }
    auto* rows = qobject_cast<bkRecordInterface*>(target);
    if (!rows) {
        logInfo(settingText("oApp", "cWebApp").trimmed() + QStringLiteral(" offers no redirect object: no redirect for ") +
                    path,
                from);
        return;
    }
    rows->new_();
    rows->replace(QStringLiteral("sourcepath"), Value(path.toStdString()));
    rows->replace(QStringLiteral("type"), Value("product"));
    // Text in both: the local table keeps it so, and the store's object
    // holds it as text too and sends a number as the store's id.
    const int64_t ref = newRecord->get("productNumber").toInt();
    rows->replace(QStringLiteral("ref"), Value(std::to_string(ref)));
    // Saving is not done through the shared interface, so the row is saved by whichever of the two
    // classes it belongs to.
    if (auto* table = qobject_cast<bkCursorAdapter*>(rows)) table->save();
    else if (auto* web = qobject_cast<bcBizObj*>(rows)) web->save();
}

// Prepares one retry after a conflict: clearing matchByChecked lets syncProducts search the store
// by the match field again and update what it finds. It reads the error from m_cErrorText, so the
// caller must set that first, and syncProducts clears m_lFixAttempted before the next row.
bool bkwSyncWeb::fixError(bkwCursorAdapter* table)
{
    if (m_lFixAttempted) return false;
    // Only an error text containing 409, the HTTP status for a conflict, qualifies, and only for a
    // table that has the field to reset.
    if (!m_cErrorText.contains(QLatin1String("409")) || !table || !table->isField(QStringLiteral("matchByChecked")))
        return false;
    table->replace(QStringLiteral("matchByChecked"), Value(false));
    m_lFixAttempted = true;
    return true;
}

// Answers whether the program itself derives this custom field, either as a collection field or
// because its name is listed in cFacetImplicit.
bool bkwSyncWeb::isImplicitCustomField(const bk::RecordPtr& customField)
{
    const QString name = QString::fromStdString(customField->get("name").toString());
    // Over the length of the listed name: a longer name that begins with it
    // (a padded one too) is the same field.
    const auto begins = [&](const QString& listed) {
        // The test for an empty entry is needed because zero characters of any name equal an empty
        // text, so one blank entry would match every field.
        return !listed.isEmpty() && name.left(listed.size()).compare(listed, Qt::CaseInsensitive) == 0;
    };
    // These two names count as derived only while collections are enabled; otherwise they can
    // still match through the list below.
    if (remoteFlag("lCollectionEnabled") && (begins(QStringLiteral("Collection ")) || begins(QStringLiteral("_collectionType"))))
        return true;
    // Quoted names separated by commas; read as data, never evaluated.
    const QString facets = settingText("oRemoteConfig", "cFacetImplicit");
    for (QString entry : facets.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        // Quotes are removed only as a matching pair, so "Color" and 'Size' both lose theirs while
        // an entry with a single quote mark keeps it. The length test stops a lone quote mark from
        // serving as its own partner.
        if (entry.size() >= 2 && (entry.front() == QLatin1Char('"') || entry.front() == QLatin1Char('\'')) &&
            entry.back() == entry.front())
            entry = entry.mid(1, entry.size() - 2);
        if (begins(entry)) return true;
    }
    return false;
}
