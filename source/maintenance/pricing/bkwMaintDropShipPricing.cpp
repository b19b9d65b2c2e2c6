/*
 * Goes through the links between products and supplier products and brings cost and price up to
 * date. For each link, doMaintenance makes its product current and calls price, which first asks
 * isLive whether the offer still stands and then gets the cost from supplierCost. The methods
 * share the positions of m_links, m_products and m_supplierProducts rather than passing rows
 * along, so no step may move one of these tables before the later steps have written to it. A dead
 * offer ends in markPurged, a changed cost or MAP price in a save of the link and, where needed,
 * of the product.
 */
#include "bkwMaintDropShipPricing.h"

#include "CatalogSettings.h"
#include "MaintKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "bkPrice.h"
#include "bkwCacheCost.h"

#include <cmath>
#include <vector>

using bk::QObjectAdapter;
using bk::Value;
using bk::maintenance::flag;
using bk::maintenance::keyOf;

namespace {

// A missing field and a null both read as 0, so callers can't tell "not set" from zero; price
// treats a cost of 0 as unknown for that reason.
double number(const bk::RecordPtr& r, const char* field)
{
    if (!r->hasProperty(field)) return 0;
    const Value v = r->get(field);
    return v.isNull() ? 0 : v.toDouble();
}

// Currency compares in its own units, never as binary fractions.
bool differs(double a, double b) { return std::llround(a * 10000.0) != std::llround(b * 10000.0); }

QString linkName(const bk::RecordPtr& link)
{
    return QStringLiteral("link ") + QString::number(keyOf(link, "pk")) + QStringLiteral(" (product ") +
           QString::number(keyOf(link, "fkProduct")) + QStringLiteral(", supplier product ") +
           QString::number(keyOf(link, "fkCacheProduct")) + QStringLiteral(")");
}

} // namespace

bkwMaintDropShipPricing::bkwMaintDropShipPricing(QObject* parent) : bkwMaint(parent) {}

bool bkwMaintDropShipPricing::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_links = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("cacheLink"), QStringLiteral("oCacheLink")));
    m_products = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("Product"), QStringLiteral("oProduct")));
    m_price = qobject_cast<bkPrice*>(getObjectRef(QStringLiteral("Price"), QStringLiteral("oPrice")));
    m_feeds = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("cacheFeed"), QStringLiteral("oCacheFeed")));
    m_supplierProducts =
        qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("cacheProduct"), QStringLiteral("oCacheProduct")));
    if (m_supplierProducts) {
        // Both settings have to be in place before isLive looks up its first supplier product, as
        // that row may belong to any of the feeds.
        m_supplierProducts->setProperty("lAutoQuery", false);
        m_supplierProducts->setProperty("lAllFeeds", true);
    }
    // All five objects are used without further null checks, so init fails if even one is missing
    // or of another type.
    return m_links && m_products && m_price && m_feeds && m_supplierProducts;
}

QDateTime bkwMaintDropShipPricing::doMaintenance(bool)
{
    m_nPurged = 0;
    // Links or feeds that cannot be read leave the step due again.
    if (m_links->query() < 0 || m_feeds->query() < 0) {
        logMessage(QStringLiteral("The drop-ship links or the supplier feeds could not be read: nothing done."));
        return {};
    }
    emit progressCaption(QStringLiteral("Drop Ship Pricing Maintenance"));
    // The keys are collected before any work starts: the loop below deletes and saves rows of the
    // same table, which must not disturb the walk. Each link is then found again by its key, and
    // one that has gone in the meantime is passed over.
    std::vector<int64_t> links;
    for (m_links->goTop(); !m_links->eof(); m_links->skip()) links.push_back(m_links->getPK());
    emit progressTotal(qint64(links.size()));
    for (int64_t pk : links) {
        if (m_links->seek(Value(pk), QStringLiteral("pk"))) {
            const bk::RecordPtr link = m_links->getRecord();
            // A link whose product is gone goes with it.
            if (m_products->queryByPK(keyOf(link, "fkProduct")) != 1) m_links->delete_();
            else price(link);
        }
        emit progressUpdate();
    }
    return now();
}

bool bkwMaintDropShipPricing::isLive(const bk::RecordPtr& link, qint64& feed)
{
    // The product must be current in m_products. One already marked for purge is not priced again;
    // markPurged then finds the mark and leaves it unchanged and uncounted.
    if (flag(m_products->getRecord(), "purge")) return false;
    if (m_supplierProducts->queryByPK(keyOf(link, "fkCacheProduct")) != 1) return false;
    const bk::RecordPtr supplierProduct = m_supplierProducts->getRecord();
    feed = keyOf(supplierProduct, "fkFeed");
    // The feed has to be among those queried at the start of the run and be active. The seek also
    // leaves m_feeds on that feed.
    if (!m_feeds->seek(Value(int64_t(feed)), QStringLiteral("pk")) || !flag(m_feeds->getRecord(), "Active")) return false;
    return flag(supplierProduct, "active");
}

double bkwMaintDropShipPricing::supplierCost(qint64 feed, const bk::RecordPtr& supplierProduct)
{
    const QString shortName = QString::fromStdString(
        QObjectAdapter::invoke(m_feeds, "getShortName", {Value(int64_t(feed))}).toString());
    // The class that knows a supplier's costs is found by name: a short name of "ABC" asks the
    // factory for "cacheCostABC". If none can be made, or it is not a bkwCacheCost, the cost is 0,
    // which price takes as unknown.
    QObject* made = bkObjectFactory::instance().make(QStringLiteral("cacheCost") + shortName.trimmed());
    auto* lookup = qobject_cast<bkwCacheCost*>(made);
    const double cost = lookup ? lookup->getCost(supplierProduct) : 0.0;
    // Released by the pointer the factory gave, not by the cast one, so an object of the wrong
    // type is freed too.
    if (made) bk::MemberKit::release(made);
    return cost;
}

void bkwMaintDropShipPricing::price(const bk::RecordPtr& link)
{
    qint64 feed = 0;
    // A margin of exactly 100 is handled like an offer that has ended and takes the product off
    // sale. A margin above 100 gets past this test and is refused further down, with a message and
    // no change to the product.
    if (!isLive(link, feed) || number(link, "margin") == 100) {
        markPurged();
        return;
    }
    const bk::RecordPtr product = m_products->getRecord();
    const bk::RecordPtr supplierProduct = m_supplierProducts->getRecord();
    double cost = supplierCost(feed, supplierProduct);
    // An unknown cost: the product's own stands in for it.
    if (cost == 0) cost = number(product, "cost");
    const double map = number(supplierProduct, "mapPrice");
    // The comparison is made in ten-thousandths: 12.5 and 12.50004 both round to 125000 and count
    // as equal, while 12.5001 gives 125001 and counts as moved.
    const bool costMoved = differs(number(link, "cost"), cost);
    const bool mapMoved = differs(number(link, "mapPrice"), map);
    // Only a moved cost or MAP price leads to a new price. A changed margin, rounding or cents
    // rule on the link does not do so by itself.
    if (!costMoved && !mapMoved) return;

    // A price with no basis would put the product on sale for nothing.
    const double margin = number(link, "margin");
    if (margin > 100 || (cost == 0 && map == 0)) {
        logMessage(QStringLiteral("Price left as it was for ") + linkName(link) +
                   (margin > 100 ? QStringLiteral(": the margin is above 100%.")
                                 : QStringLiteral(": no cost is known and there is no MAP price.")));
        return;
    }
    // One calculator serves all links, so each of its six inputs is set every time and before
    // nPrice is read; one left out would carry over from the link before.
    m_price->setNCost(cost);
    m_price->setNMargin(margin);
    m_price->setNMAPPrice(map);
    m_price->setLRoundUp(flag(link, "roundUp"));
    m_price->setNCents(int(std::llround(number(link, "cents"))));
    m_price->setLUseMAPIfLower(flag(link, "useMAPIfLower"));
    const double price = m_price->nPrice();

    // The link keeps the cost and MAP price this price was worked out from, and the next run
    // compares against them. Without this save the same change would be found again each time.
    m_links->replace(QStringLiteral("cost"), Value(bk::Currency::fromDouble(cost)));
    m_links->replace(QStringLiteral("price"), Value(bk::Currency::fromDouble(price)));
    if (mapMoved) m_links->replace(QStringLiteral("mapPrice"), Value(bk::Currency::fromDouble(map)));
    m_links->save();
    // The product may already carry these figures, for instance when only the MAP price moved and
    // the result came out the same; it is then not saved. m_products is still on the row that
    // doMaintenance looked up.
    if (differs(number(product, "cost"), cost) || differs(number(product, "basePrice"), price)) {
        m_products->replace(QStringLiteral("cost"), Value(bk::Currency::fromDouble(cost)));
        m_products->replace(QStringLiteral("basePrice"), Value(bk::Currency::fromDouble(price)));
        m_products->save();
    }
}

void bkwMaintDropShipPricing::markPurged()
{
    const bk::RecordPtr product = m_products->getRecord();
    // Returning on a product that is already marked keeps its first purge date and keeps nPurged
    // to the products marked in this run.
    if (flag(product, "doNotPurge") || flag(product, "purge")) return;
    m_products->replace(QStringLiteral("active"), Value(false));
    m_products->replace(QStringLiteral("purge"), Value(true));
    m_products->replace(QStringLiteral("purgeDate"), Value(bk::maintenance::jobToday()));
    m_products->save();
    ++m_nPurged;
}
