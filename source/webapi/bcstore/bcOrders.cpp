/*
 * Reads orders with their lines, coupons and taxes, and sends status changes and shipments back.
 * An order query calls the order's fill hook for each order; the hook drops unfinished ones, looks
 * up the tax zone, sets the coupon state on the shared line object and then queries the lines,
 * whose own fill hook spends that state. The order's subtotal and coupon are then recomputed from
 * the resulting lines. Amounts are reckoned as whole units of 1/10000, so sums stay exact. Line
 * queries add to one cursor, which is why it is emptied at the start of each order query and
 * filtered per order afterwards.
 */
#include "bcOrders.h"

#include "QObjectAdapter.h"
#include "WebApiHost.h"
#include "bkDate.h"
#include "bkHTML.h"
#include "bkPhone.h"
#include "bkwCursorAdapter.h"
#include "webtext.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;
using bk::webapi::WebApiHost;

namespace {

// An object reads as empty text here, so a nested node never ends up as text in a field.
QString textOf(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text());
    return v.isNull() || v.isObject() ? QString() : QString::fromStdString(v.toString());
}

// Amounts arrive as texts ("10.0000"); held as units of 1/10000.
int64_t unitsOf(const Value& v)
{
    if (v.isCurrency()) return v.currency().units;
    // A text that is no number reads as 0, so a missing amount and a zero amount look the same to
    // the callers.
    const double d = v.isText() ? textOf(v).trimmed().toDouble() : v.toDouble();
    // Rounded, not cut: 19.99 has no exact binary form, and a product just below 199900 would
    // otherwise lose a unit.
    return std::llround(d * 10000.0);
}

// Rounds to whole cents but stays in units of 1/10000: 33333.3 units are 333.333 cents, which
// gives 333 cents, or 33300 units.
int64_t centsRounded(double units) { return std::llround(units / 100.0) * 100; }

Value money(int64_t units) { return Value(Currency::fromUnits(units)); }

// An id that reads as a number; a text id ("coupon") reads as 0.
int64_t idNumber(const Value& v)
{
    if (v.isNumeric()) return static_cast<int64_t>(v.toDouble());
    bool ok = false;
    const qlonglong n = textOf(v).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Goes through a double, so "2.0000" reads as 2, where idNumber would answer 0 for the same text.
// A fraction is cut off, and unreadable text gives 0.
int64_t wholeOf(const Value& v)
{
    if (v.isNumeric()) return static_cast<int64_t>(v.toDouble());
    return static_cast<int64_t>(textOf(v).trimmed().toDouble());
}

// The endpoint names the order only while its records are asked for.
int queryOfOrder(bcBizObj& o, qlonglong order, bool additive)
{
    // "products.json" becomes "orders/118/products.json" for one request and is then put back;
    // otherwise the next order's path would be built on top of this one. The qualified call goes
    // straight to the base query, past any override in the derived class.
    const QString plain = o.cEndPoint();
    o.setCEndPoint(QStringLiteral("orders/") + QString::number(order) + QLatin1Char('/') + plain);
    const int n = o.bcBizObj::query(additive, {});
    o.setCEndPoint(plain);
    return n;
}

} // namespace

// ---------------------------------------------------------------- lines

bcOrderProduct::bcOrderProduct(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOrderProduct");
    m_cResource = QStringLiteral("OrderProducts");
    m_cEndPoint = QStringLiteral("products.json");
    m_cParseSubNodes = QStringLiteral("product_options");
    m_nIterationBlockSize = 250;
}

int bcOrderProduct::query(bool additive) { return queryOfOrder(*this, m_nParentID, additive); }

Currency bcOrderProduct::getSubTotal()
{
    // Reads by record number, so the current row does not move. The cursor also holds the lines of
    // the orders fetched before, hence the test against m_nParentID, which must still name the
    // order wanted.
    CursorPtr c = cursor();
    if (!c) return {};
    const int order = c->fieldIndex("weborderfk");
    const int extended = c->fieldIndex("extended");
    if (order < 0 || extended < 0) return {};
    int64_t sum = 0;
    for (RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r) || c->value(r, order).toInt() != m_nParentID) continue;
        sum += unitsOf(c->value(r, extended));
    }
    return Currency::fromUnits(sum);
}

// Rewrites the line's node in place before it is stored; answering false leaves the line out.
// While a coupon is being spread, each call also lowers m_discountRemaining, so the result depends
// on the lines before it.
bool bcOrderProduct::fillHook(const Value& node)
{
    const RecordPtr line = asRecord(node);
    if (!line) return false;
    const int64_t quantity = wholeOf(line->get("quantity"));
    // Besides dropping empty lines, this keeps the divisions by quantity below from dividing by
    // zero.
    if (quantity == 0) return false;
    int64_t price = unitsOf(line->get("base_price"));
    int64_t total = unitsOf(line->get("base_total"));
    if (total == 0) total = quantity * price;

    if (m_lDistributeCouponDiscount) {
        // The share is rounded to cents per piece, not per line, so that the unit price stays a
        // whole cent amount. At factor 0.1 a line of 2 at 25.00 gives up 2.50 each: price 22.50,
        // total 45.00.
        int64_t unit = centsRounded(static_cast<double>(price) * m_nDiscountFactor);
        int64_t discount = unit * quantity;
        const int64_t remaining = m_discountRemaining.units;
        // The line that would overshoot, or would leave less than m_discRoundError (0.02 by
        // default) per piece, takes all that is left, so rounding leaves no stray cents. Example:
        // 10.00 off three lines of 33.33 takes 3.33 and 3.33; the third share would leave 0.01 of
        // the remaining 3.34, so it takes 3.34. The lines come to 30.00, 30.00 and 29.99, which is
        // 99.99 less 10.00.
        if (discount > remaining || remaining - discount < quantity * m_discRoundError.units) {
            discount = remaining;
            unit = discount / quantity;
        }
        m_discountRemaining.units -= discount;
        price -= unit;
        total = price * quantity;
    }
    if (auto discounts = asCollection(line->get("applied_discounts"))) {
        int64_t sum = 0;
        for (int i = 1; i <= discounts->count(); ++i) {
            const RecordPtr d = asRecord(discounts->item(i));
            if (!d) continue;
            // The coupon's own entry is already spread over the lines.
            if (m_lDistributeCouponDiscount && idNumber(d->get("id")) == 0) continue;
            sum += unitsOf(d->get("amount"));
        }
        // The amounts are for the whole line, so the unit price falls by the share of one piece.
        // With 3.00 off a line of 2 at 10.00 the price becomes 8.50 and the total 17.00.
        price -= sum / quantity;
        total -= sum;
    }
    line->set("quantity", Value(quantity));
    line->set("base_price", money(price));
    line->set("base_total", money(total));

    QString sku = textOf(line->get("sku")).trimmed();
    // Only a trailing "##" is cut, so "ABC##" becomes "ABC"; any other SKU keeps the text it came
    // with, blanks included.
    if (sku.endsWith(QLatin1String("##"))) line->set("sku", Value(sku.chopped(2).toStdString()));

    if (auto options = asCollection(line->get("product_options"))) {
        for (int i = 1; i <= options->count(); ++i) {
            const RecordPtr o = asRecord(options->item(i));
            if (!o) continue;
            // Both tests are case-sensitive and the first option that passes wins. Its value is
            // HTML-escaped, so the quotes have to be restored before it can be read as JSON. A
            // line without such an option gets no fflJSON at all.
            if (!textOf(o->get("display_name")).startsWith(QLatin1String("FFL")) ||
                textOf(o->get("type")) != QLatin1String("Multi-line text field"))
                continue;
            bkHTML html;
            line->set("fflJSON", Value(html.unEscape(textOf(o->get("value")).toStdString())));
            break;
        }
    }
    return true;
}

RecordPtr bcOrderProduct::getRecord(bool blank, bool trim)
{
    RecordPtr line = bcBizObj::getRecord(blank, trim);
    if (!line || blank) return line;
    // A line with a SKU of its own is left alone, even if its name mentions a gift certificate.
    if (!textOf(line->get("sku")).trimmed().isEmpty() ||
        !textOf(line->get("name")).contains(QLatin1String("gift certificate"), Qt::CaseInsensitive))
        return line;
    WebApiHost& host = WebApiHost::current();
    const QString giftSKU = host.webAppSetting("cGiftCertSKU", QStringLiteral("WebGift")).toString().trimmed();
    line->set("sku", Value(giftSKU.toStdString()));
    line->set("upc", Value(giftSKU.toStdString()));
    QString name = QStringLiteral("Gift Certificate");
    if (host.cMatchProductsBy().trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        // Falls back to the line's own name when the product object cannot be had or no row bears
        // the SKU.
        name = textOf(line->get("name"));
        // Under the name rule the line must carry the product's own name.
        if (QObject* products = getObjectRef(QStringLiteral("product"), QStringLiteral("oGiftCertProducts"))) {
            // Called by name because the object is known only as a QObject. If it has no such
            // method, found stays 0 and the lookup is skipped.
            int found = 0;
            QMetaObject::invokeMethod(products, "queryBySKU", Q_RETURN_ARG(int, found), Q_ARG(QString, giftSKU));
            if (auto* table = qobject_cast<bkRecordInterface*>(products); table && found > 0) {
                table->goTop();
                while (!table->eof()) {
                    // The rows are still checked one by one, so a result whose first row is
                    // another product does not lend its name.
                    if (textOf(table->getValue(QStringLiteral("sku"))).trimmed().compare(giftSKU, Qt::CaseInsensitive) == 0) {
                        name = textOf(table->getValue(QStringLiteral("name"))).trimmed();
                        break;
                    }
                    table->skip();
                }
            }
        }
    }
    line->set("name", Value(name.toStdString()));
    return line;
}

// ---------------------------------------------------------------- coupons, taxes, statuses

bcOrderCoupon::bcOrderCoupon(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOrderCoupon");
    m_cResource = QStringLiteral("OrderCoupons");
    m_cEndPoint = QStringLiteral("coupons.json");
}

// Not additive, unlike the lines: only the current order's coupons are needed, and
// fillDistributeDiscount reads the first row.
int bcOrderCoupon::query() { return queryOfOrder(*this, m_nParentID, false); }

bcOrderTax::bcOrderTax(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOrderTax");
    m_cResource = QStringLiteral("OrdersTaxes");
    m_cEndPoint = QStringLiteral("orders/{id}/taxes.json");
    // Taxes and shipments name their order through this property and the {id} in the endpoint,
    // while lines and coupons have their path built by queryOfOrder. The text must match the
    // Q_PROPERTY name.
    m_cParentFKProperty = QStringLiteral("nWebFKOrder");
    m_nIterationBlockSize = 250;
}

bcOrderStatus::bcOrderStatus(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOrderStatus");
    m_cResource = QStringLiteral("OrderStatuses");
}

void bcOrderStatus::addTags()
{
    // updateOrderStatus seeks on this tag with an upper-cased name; change both together.
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    bcBizObj::addTags();
}

QVariantList bcOrderStatus::getStatusList()
{
    struct Row {
        QString name;
        QString id;
    };
    std::vector<Row> rows;
    if (CursorPtr c = cursor()) {
        const int id = c->fieldIndex("webpk");
        const int name = c->fieldIndex("name");
        if (id >= 0 && name >= 0)
            for (RecNo r = 1; r <= c->reccount(); ++r) {
                if (c->isDeleted(r) || c->value(r, id).toInt() <= 0) continue;
                rows.push_back({textOf(c->value(r, name)).trimmed(), QString::number(c->value(r, id).toInt())});
            }
    }
    // Stable, so names that differ only in case keep their order in the cursor.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QVariantList out;
    for (const Row& r : rows) out << QVariant(QVariantList{r.name, r.id});
    return out;
}

// ---------------------------------------------------------------- shipments

bcShipment::bcShipment(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcShipment");
    m_cResource = QStringLiteral("Shipments");
    m_cEndPoint = QStringLiteral("orders/{id}/shipments.json");
    m_cParentFKProperty = QStringLiteral("nWebFKOrder");
}

// Looks for the codes anywhere in the text, whatever its case: "UPS Ground" gives "ups" and "FedEx
// 2Day" gives "fedex". "usps" does not contain "ups", so the order of the tests matters only for a
// text that names two carriers, where the first test wins.
QString bcShipment::carrierOf(const QString& text)
{
    const QString t = text.toLower();
    if (t.contains(QLatin1String("ups"))) return QStringLiteral("ups");
    if (t.contains(QLatin1String("usps"))) return QStringLiteral("usps");
    if (t.contains(QLatin1String("fedex"))) return QStringLiteral("fedex");
    return {};
}

void bcShipment::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    remote->set("shipping_provider", Value(carrierOf(textOf(remote->get("shipping_provider"))).toStdString()));
    // Built anew from m_oItems at each save, so the caller must fill that list first. An empty
    // list sends an empty collection, and an item without one of the keys sends 0 for it.
    auto items = Collection::make();
    for (const QVariant& item : m_oItems) {
        const QVariantMap m = item.toMap();
        auto rec = Record::make();
        rec->set("order_product_id", Value(int64_t(m.value(QStringLiteral("order_product_id")).toLongLong())));
        rec->set("quantity", Value(int64_t(m.value(QStringLiteral("quantity")).toLongLong())));
        items->add(Value(std::shared_ptr<Object>(rec)));
    }
    remote->set("items", Value(std::shared_ptr<Object>(items)));
}

// ---------------------------------------------------------------- orders

bcOrder::bcOrder(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOrder");
    m_cResource = QStringLiteral("Orders");
    m_cWebPK = QStringLiteral("invoiceNumber");
    m_cParseSubNodes = QStringLiteral("billing_address,shipping_addresses");
}

bool bcOrder::init(const QVariantList& values)
{
    if (!bcBizObj::init(values)) return false;
    m_lines = qobject_cast<bcOrderProduct*>(getObjectRef(QStringLiteral("bcOrderProduct"), QStringLiteral("oOrderProd")));
    m_coupons = qobject_cast<bcOrderCoupon*>(getObjectRef(QStringLiteral("bcOrderCoupon"), QStringLiteral("oOrderCoupon")));
    m_taxes = qobject_cast<bcOrderTax*>(getObjectRef(QStringLiteral("bcOrderTax"), QStringLiteral("oTax")));
    // True only when all three detail objects exist; the other methods still test their pointers,
    // because they can be called after a failed init.
    return m_lines && m_coupons && m_taxes;
}

QString bcOrder::toBCOrderDate(const Date& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString bcOrder::getQueryParms()
{
    WebApiHost& host = WebApiHost::current();
    QString parms = bcBizObj::getQueryParms();
    const QString by = host.webAppSetting("cGetInvoicesBy").toString().trimmed();
    // A single order wins over the selection setting. Equal limits work because both ends are
    // inclusive, which is also why "Since Last Order" below starts at last + 1.
    if (m_nOrderID > 0) {
        parms += QStringLiteral("&min_id=") + QString::number(m_nOrderID) + QStringLiteral("&max_id=") +
                 QString::number(m_nOrderID);
    } else if (by == QLatin1String("Shipped") || by == QLatin1String("Status")) {
        const int days = host.webAppSetting("nGetInvoicesDays", 7).toInt();
        const Date today = bkwCursorAdapter::now().date();
        // Counts back in whole days, 7 unless set: on the 15th the search starts at the 8th.
        parms += QStringLiteral("&status_id=") + m_cStatusID + QStringLiteral("&min_date_modified=") +
                 toBCOrderDate(Date{today.days - days});
    } else if (by == QLatin1String("Since Last Order")) {
        const qlonglong last = static_cast<qlonglong>(host.webAppSetting("nLastOrder", 0).toDouble());
        parms += QStringLiteral("&min_id=") + QString::number(last + 1);
    } else if (by == QLatin1String("Modified Since Last Sync")) {
        const QDateTime since = host.webAppSetting("tLastInvoiceSyncStart").toDateTime();
        // Without a valid start time no date limit is added, so a first sync asks for orders of
        // any age.
        if (since.isValid()) {
            bkDate stamp;
            stamp.fromT(DateTime::fromParts(since.date().year(), since.date().month(), since.date().day(),
                                            since.time().hour(), since.time().minute(), since.time().second()));
            // The offset's "+" must travel as itself, not as a blank.
            parms += QStringLiteral("&min_date_modified=") +
                     QString::fromStdString(stamp.toISO_8601()).replace(QLatin1Char('+'), QStringLiteral("%2B"));
        }
    }
    parms += (parms.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("is_deleted=false");
    return parms;
}

int bcOrder::query()
{
    m_nFirstPendingOrder = 0;
    if (m_lines) {
        // The lines of each order are added to this cursor, so it must start empty, or lines of
        // the previous fetch would stay and an order fetched twice would count its lines double.
        m_lines->createCursor();
    }
    return bcBizObj::query(false, {});
}

void bcOrder::filterDetails()
{
    if (!m_lines) return;
    CursorPtr c = cursor();
    // Off either end of the orders the filter falls back to 0, instead of leaving the previous
    // order's lines in view.
    const Value number = c && !c->eof() && !c->bof() ? getValue(QStringLiteral("invoiceNumber"))
                                                      : Value(static_cast<int64_t>(0));
    m_lines->setFilter(QStringLiteral("webOrderFK = ") + QString::number(number.toInt()));
    m_lines->goTop();
}

QString bcOrder::getFields(const QString& delimiter)
{
    const QString mapped = bcBizObj::getFields(delimiter);
    if (mapped.isEmpty()) return mapped;
    // remapToWX fills this column, which the mapped fields do not supply. An empty mapping is
    // passed on as it is, so that this column never stands alone.
    return mapped + delimiter + QStringLiteral(" creditCardHolderName c(40)");
}

bool bcOrder::fillHook(const Value& node)
{
    const RecordPtr order = asRecord(node);
    if (!order) return false;
    const int64_t status = wholeOf(order->get("status_id"));
    // An absent or unreadable status also reads as 0 and is dropped. Leaving here, before the
    // detail lookups, saves the requests for coupons, taxes and lines.
    if (status == 0 || status == 1) {
        // Pending orders come back once they complete; note the first one.
        const qlonglong id = wholeOf(order->get("id"));
        // Keeps the lowest id whatever the order of arrival: 120 and then 118 leaves 118. Status 0
        // is dropped without being noted.
        if (status == 1 && id > 0 && (m_nFirstPendingOrder == 0 || id < m_nFirstPendingOrder))
            m_nFirstPendingOrder = id;
        return false;
    }
    fillTaxZone(order);
    fillDistributeDiscount(order);
    QString source = textOf(order->get("external_source")).trimmed();
    if (source.isEmpty()) {
        source = QStringLiteral("BigCommerce");
        order->set("external_source", Value(source.toStdString()));
    }
    // Orders from another source carry their reference in external_order_id; it takes the place of
    // the payment id, overwriting what was there.
    if (!source.startsWith(QLatin1String("BigCommerce"))) order->set("payment_provider_id", order->get("external_order_id"));
    return true;
}

void bcOrder::fillTaxZone(const RecordPtr& order)
{
    // The property is set first so that it exists on every path, also when no tax row is found.
    if (!order->hasProperty("taxZone")) order->set("taxZone", Value(std::string()));
    // With auto-tax the zone is told from the order alone, with no tax request. An order without
    // tax gets an empty zone, replacing any value it had.
    if (WebApiHost::current().lUseAutoTax()) {
        const int64_t tax = unitsOf(order->get("total_tax"));
        QString zone;
        if (tax > 0)
            zone = textOf(order->get("tax_provider_id")) == QLatin1String("FixedTaxProvider")
                       ? QStringLiteral("BigCommerce Fallback Auto-Tax")
                       : QStringLiteral("BigCommerce Auto-Tax");
        order->set("taxZone", Value(zone.toStdString()));
        return;
    }
    if (!m_taxes) return;
    m_taxes->m_nWebFKOrder = wholeOf(order->get("id"));
    // Only the first tax row is used; without rows taxRate is not set and taxZone keeps its value.
    if (m_taxes->query() < 1) return;
    m_taxes->goTop();
    order->set("taxRate", m_taxes->getValue(QStringLiteral("rate")));
    order->set("taxZone", Value(textOf(m_taxes->getValue(QStringLiteral("name"))).trimmed().toStdString()));
}

void bcOrder::fillDistributeDiscount(const RecordPtr& order)
{
    if (!m_lines) return;
    // The line object is shared by all orders, so the state is cleared first; otherwise the coupon
    // of one order would be taken off the lines of the next.
    m_lines->m_lDistributeCouponDiscount = false;
    m_lines->m_nDiscountFactor = 0;
    m_lines->m_discountRemaining = {};
    const qlonglong id = wholeOf(order->get("id"));
    const int64_t coupon = unitsOf(order->get("coupon_discount"));
    const int64_t subtotal = unitsOf(order->get("subtotal_ex_tax"));
    if (coupon > 0 && m_coupons) {
        m_coupons->m_nParentID = id;
        if (m_coupons->query() > 0) {
            m_coupons->goTop();
            const int64_t type = wholeOf(m_coupons->getValue(QStringLiteral("type")));
            const int64_t discount = unitsOf(m_coupons->getValue(QStringLiteral("discount")));
            // Only the first coupon is looked at, and only type 2 is spread over the lines; for
            // other types the discount stays on the order. The subtotal test guards the division.
            if (type == 2 && subtotal != 0) {
                m_lines->m_lDistributeCouponDiscount = true;
                m_lines->m_nDiscountFactor = static_cast<double>(discount) / static_cast<double>(subtotal);
                m_lines->m_discountRemaining = Currency::fromUnits(discount);
            }
        }
    }
    // The parent id and the coupon state must be in place before this query, since the line hook
    // uses them as the rows arrive. getSubTotal then relies on the same id.
    m_lines->m_nParentID = id;
    m_lines->query(true);
    const int64_t actual = m_lines->getSubTotal().units;
    order->set("subtotal_ex_tax", money(actual));
    // What the lines absorbed is taken off the order's coupon so that it is not counted twice.
    // With 10.00 off 99.99 spread to lines of 89.99, the coupon becomes 0; if nothing was spread,
    // the subtotal stays 99.99 and the coupon 10.00.
    order->set("coupon_discount", money(coupon - (subtotal - actual)));
}

RecordPtr bcOrder::remapToWX(const RecordPtr& remote)
{
    RecordPtr local = bcBizObj::remapToWX(remote);
    if (!local) return local;
    if (local->hasProperty("shipping_addresses_first_name")) {
        const QString first = textOf(local->get("shipping_addresses_first_name")).trimmed();
        // The first name goes in front of the mapped recipient and its helper property is then
        // removed, so it does not reach the local record as a field.
        local->set("recipient", Value((first + QLatin1Char(' ') + textOf(local->get("recipient"))).toStdString()));
        local->remove("shipping_addresses_first_name");
    }
    local->set("creditCardHolderName",
               Value((textOf(local->get("firstName")).trimmed() + QLatin1Char(' ') + textOf(local->get("lastName")))
                         .toStdString()));
    // Copied before the loop, so that the copy is formatted as well. The loop replaces values in
    // place and adds or removes no property, which keeps the indexes valid.
    local->set("phone", local->get("billToPhone"));
    for (std::size_t i = 0; i < local->size(); ++i) {
        if (!QString::fromStdString(local->nameAt(i)).contains(QLatin1String("phone"), Qt::CaseInsensitive)) continue;
        bkPhone phone;
        phone.setCPhone(textOf(local->valueAt(i)));
        local->valueAt(i) = Value(phone.withDashes().toStdString());
    }
    return local;
}

bool bcOrder::updateOrderStatus(qlonglong orderID, const QVariant& status)
{
    m_cErrorText.clear();
    QString id;
    bool numeric = false;
    const QString given = status.toString().trimmed();
    const qlonglong asNumber = given.toLongLong(&numeric);
    // The number 11 and the text "11" are used as an id without asking the store; a text such as
    // "Shipped" is looked up among the statuses. Numeric text is written anew from its number, so
    // "007" goes out as 7, since JSON allows no leading zeros.
    if (status.typeId() != QMetaType::QString && status.canConvert<qlonglong>()) {
        id = QString::number(status.toLongLong());
    } else if (numeric) {
        id = QString::number(asNumber);
    } else if (!given.isEmpty()) {
        if (QObject* made = getObjectRef(QStringLiteral("bcOrderStatus"), QStringLiteral("oOrderStatuses"))) {
            auto* statuses = qobject_cast<bcOrderStatus*>(made);
            if (statuses && statuses->query() > 0 && statuses->seek(Value(given.toUpper().toStdString()), QStringLiteral("name")))
                id = QString::number(statuses->getValue(QStringLiteral("webPK")).toInt());
        }
    }
    if (id.isEmpty()) {
        m_cErrorText = QStringLiteral("Status not found.");
        return false;
    }
    if (!isOpen()) createCursor();
    // The save needs a current record bearing the order's key, and invoiceNumber is the key column
    // named in the constructor. The order itself need not have been fetched.
    appendBlank();
    replace(QStringLiteral("invoiceNumber"), Value(int64_t(orderID)));
    // The body is written by hand, for example {"status_id":11}, so that only the status is sent
    // and not the blank fields of the appended row.
    m_cRequestPreload = QStringLiteral("{\"status_id\":") + id + QLatin1Char('}');
    // Cleared after appendBlank, so that the save updates the existing order instead of creating
    // one.
    m_lAdd = false;
    const bool ok = save();
    // Cleared on failure too, or the next save of this object would send the old status again.
    m_cRequestPreload.clear();
    return ok;
}
