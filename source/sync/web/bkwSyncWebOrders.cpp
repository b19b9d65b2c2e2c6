// The order step of the web engine: the store's new orders into the
// catalogue's order tables, the known ones brought up to date.

#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "CatalogTransactions.h"
#include "QObjectAdapter.h"
#include "WebPushKit.h"
#include "bkState.h"
#include "bkwCursorAdapter.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <QDateTime>
#include <QMetaObject>

using bk::AppServices;
using bk::QObjectAdapter;
using bk::RecordPtr;
using bk::Value;
using bk::catalog::settingText;

using namespace bk::sync::web;

namespace {

void trace(const QString& text, const QString& origin) { webTrace(text, origin, false); }

// Goes through trimmedText, as do the stored values compared with it in syncInvoices, so both
// sides of such a comparison lose their padding.
QString text(const RecordPtr& r, const char* name) { return trimmedText(r->get(name)); }

// Does nothing when there is no global oWebApp object. The matching read then gives an invalid
// QVariant, which the callers see as an empty string or as 0.
void setWebSetting(const char* name, const QVariant& value)
{
    if (QObject* web = QObjectAdapter::globalObject("oWebApp")) web->setProperty(name, value);
}

QVariant webSetting(const char* name)
{
    QObject* web = QObjectAdapter::globalObject("oWebApp");
    return web ? web->property(name) : QVariant();
}

// Money of a record as exact units, whatever number kind holds it.
bk::Currency money(const Value& v)
{
    // A value that is already currency is returned untouched, so it never passes through a double.
    // Text is trimmed and parsed, and text that is no number counts as 0, which the special lines
    // treat as nothing to add.
    if (v.isCurrency()) return v.currency();
    return bk::Currency::fromDouble(v.isText() ? QString::fromStdString(v.text()).trimmed().toDouble() : v.toDouble());
}

// Flips the sign on the integer units, so no rounding can creep in.
bk::Currency negated(bk::Currency c) { return bk::Currency::fromUnits(-c.units); }

int invokeQuery(QObject* table, const char* method, const QString& value)
{
    int found = 0;
    QMetaObject::invokeMethod(table, method, Q_RETURN_ARG(int, found), Q_ARG(QString, value));
    return found;
}

// The product lookup of a match rule: "SKU", "UPC" or "Name".
int queryByRule(bkwProductCursorAdapter* products, const QString& rule, const QString& value)
{
    if (rule.compare(QLatin1String("UPC"), Qt::CaseInsensitive) == 0) return products->queryByUPC(value);
    if (rule.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return products->queryByName(value);
    return products->queryBySKU(value);
}

// Names the order line field whose value is handed to queryByRule. The two must choose alike: if
// one learns a new rule and the other does not, a SKU would be looked up as some other kind of
// code.
const char* ruleField(const QString& rule)
{
    if (rule.compare(QLatin1String("UPC"), Qt::CaseInsensitive) == 0) return "upc";
    if (rule.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return "name";
    return "sku";
}

// While it lives the order table reads every stored order, however old: an
// order the store sends again a year on (refunded, say) is known, not new.
struct EveryOrder {
    QObject* app = QObjectAdapter::globalObject("oApp");
    QVariant was;
    EveryOrder()
    {
        if (!app) return;
        was = app->property("nOrderYears");
        app->setProperty("nOrderYears", 0);
    }
    ~EveryOrder()
    {
        if (app) app->setProperty("nOrderYears", was);
    }
};

} // namespace

// Remembers the drop-ship key for the line being built and counts distinct keys. The set rejects
// repeats, so keys 7, 7 and 9 raise the counter by 2. A key of 0 or less is still remembered but
// not counted.
void bkwSyncWeb::setNFKInvoiceDropShip(qlonglong key)
{
    m_nFKInvoiceDropShip = key;
    if (key > 0 && m_dropShipKeys.insert(key).second) ++m_nDropShipOrders;
}

// Fills an empty shipping address from the billing address when the setting asks for it. It must
// run before the order is inserted, as it changes the record and not the table.
void bkwSyncWeb::checkOrderShipTo(const RecordPtr& order)
{
    if (!bk::catalog::settingFlag("oBackOfficeApp", "lRequireShipToAddress")) return;
    static const char* const parts[][2] = {{"shipToStreet", "billToStreet"},
                                           {"shipToStreet2", "billToStreet2"},
                                           {"shipToCity", "billToCity"},
                                           {"shipToState", "billToState"},
                                           {"shipToPostalCode", "billToPostalCode"}};
    // One filled part is enough to leave the whole address alone. An order with only shipToCity
    // set keeps its other parts empty, so a shipping address is never mixed with pieces of the
    // billing one.
    for (const auto& p : parts)
        if (!text(order, p[0]).isEmpty()) return;
    for (const auto& p : parts) order->set(p[0], order->get(p[1]));
    // The phone is not among the parts tested above, so it is replaced together with the address
    // even if the order carried one.
    order->set("shipToPhone", order->get("billToPhone"));
}

// Turns gift certificates, store credit and tax, which the order holds as totals, into detail
// lines of the current invoice. The invoice must already be saved and still be the current row,
// because its key and shipping state are read from there. A failed save throws, and the handler in
// syncInvoices then rolls back the whole order.
void bkwSyncWeb::addSpecialSKUs(const RecordPtr& order)
{
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    auto* invoices = qobject_cast<bkwInvoiceCursorAdapter*>(oInvoices());
    if (!products || !invoices || !invoices->oDetails()) return;
    bkwInvoiceDetailCursorAdapter* details = invoices->oDetails();
    const QString giftSKU = settingText("oWebApp", "cGiftCertSKU", QStringLiteral("WebGift")).trimmed();
    const QString creditSKU = settingText("oBackOfficeApp", "cStoreCreditSKU").trimmed();
    // The product keys and names are looked up once per sync object and reused for later orders.
    // The lookup reads all products for its duration and then restores the flag. Without exactly
    // one match the line gets a fixed name and the key member is left as it was.
    if (!m_lSpecialSKUsSetup) {
        const bool all = products->lAllProducts();
        products->setLAllProducts(true);
        if (products->queryBySKU(giftSKU) == 1) {
            products->goTop();
            m_nFKGiftCertSKU = products->getPK();
            m_cGiftCertName = trimmedText(products->getValue(QStringLiteral("name")));
        } else {
            m_cGiftCertName = QStringLiteral("Gift Certificate");
        }
        if (!creditSKU.isEmpty()) {
            const QString rule = settingText("oApp", "cMatchProductsBy").trimmed();
            if (queryByRule(products, rule, creditSKU) == 1) {
                products->goTop();
                m_nFKStoreCreditSKU = products->getPK();
                m_cStoreCreditName = trimmedText(products->getValue(QStringLiteral("name")));
            } else {
                m_cStoreCreditName = QStringLiteral("Store Credit");
            }
        }
        products->setLAllProducts(all);
        m_lSpecialSKUsSetup = true;
    }

    const Value invoiceKey(int64_t(invoices->getPK()));
    const Value number = order->get("invoiceNumber");
    // Price and extended both take the full amount, whatever the quantity, so a line with quantity
    // 0 still carries its money.
    const auto add = [&](const QString& sku, const QString& name, qlonglong product, int64_t quantity, bk::Currency amount) {
        auto line = bk::Record::make();
        line->set("fkInvoice", invoiceKey);
        line->set("webOrderFK", Value(number.toInt()));
        line->set("sku", Value(sku.toStdString()));
        line->set("name", Value(name.toStdString()));
        line->set("fkProduct", Value(int64_t(product)));
        line->set("quantity", Value(quantity));
        line->set("price", Value(amount));
        line->set("extended", Value(amount));
        details->insert(line);
        if (!details->save()) throw std::runtime_error(details->cErrorText().toStdString());
    };
    // What was tendered reduces the order, so it is stored negated: a certificate of 25.00 becomes
    // a line of quantity 1 at -25.00. A missing field or a zero amount adds no line. Store credit
    // works the same way.
    if (order->hasProperty("giftCertTendered") && money(order->get("giftCertTendered")).units != 0)
        add(giftSKU, m_cGiftCertName, m_nFKGiftCertSKU, 1, negated(money(order->get("giftCertTendered"))));
    if (order->hasProperty("credit") && money(order->get("credit")).units != 0)
        add(creditSKU, m_cStoreCreditName, m_nFKStoreCreditSKU, 1, negated(money(order->get("credit"))));
    if (bk::catalog::settingFlag("oApp", "lSyncTaxAsLineItem") && money(order->get("tax")).units != 0) {
        QString sku = settingText("oApp", "cSalesTaxSKU", QStringLiteral("WebTax")).trimmed();
        // The state's code is appended to the tax SKU, so WebTax with a returned code of NY gives
        // WebTaxNY. The state comes from the invoice row, which already includes an address filled
        // in by checkOrderShipTo.
        if (bk::catalog::settingFlag("oApp", "lUseStateSpecificSalesTaxSKU")) {
            auto* states = qobject_cast<bkState*>(getObjectRef(QStringLiteral("state"), QStringLiteral("oState")));
            const QString state = trimmedText(invoices->getValue(QStringLiteral("shipToState")));
            if (states) sku += states->getStateCode(state).trimmed();
        }
        // For a point of sale whose name starts with QuickBooks the tax line has quantity 0,
        // otherwise 1. The amount is the same in both cases, and the tax is added as a positive
        // line.
        const bool quickBooks = settingText("oApp", "cPOSSystem").trimmed().startsWith(QLatin1String("QuickBooks"));
        add(sku, QString(), 0, quickBooks ? 0 : 1, money(order->get("tax")));
    }
}

// Fetches the store's orders, then walks them one by one: a known order only has its status and
// channel refreshed, a new one is stored with its lines inside its own transaction level. Two
// marks steer the next fetch, nLastOrder by number and tLastInvoiceSyncStart by time, and both
// move only as far as the outcome allows. The result is false only when a needed table object is
// absent; true means the step ran, not that each order was stored.
bool bkwSyncWeb::syncInvoices()
{
    AppServices& app = AppServices::current();
    const char* method = "syncInvoices";
    const QString from = origin(method);
    const QString store = webApp();
    trace(QStringLiteral("*** Begin invoice sync from ") + store + QStringLiteral(" ***"), from);
    const QString mark = app.benchmarkStart();
    bkwSync::syncInvoices();
    if (QObject* forms = QObjectAdapter::globalObject("oForms"))
        QMetaObject::invokeMethod(forms, "closeFormByName", Q_ARG(QString, QStringLiteral("bkwInvoiceForm")));

    QObject* web = oWebInvoices();
    auto* orders = qobject_cast<bkRecordInterface*>(web);
    auto* invoices = qobject_cast<bkwInvoiceCursorAdapter*>(oInvoices());
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    if (!orders) {
        required("owebAppInvoice", "order", method);
        return false;
    }
    if (!invoices || !invoices->oDetails() || !products) return false;
    bkwInvoiceDetailCursorAdapter* details = invoices->oDetails();
    // May be null when the order table offers no detail table; the line loop is skipped then.
    auto* lines = qobject_cast<bkRecordInterface*>(QObjectAdapter::objectOf(web->property("oOrderProd")));
    const bool filters = QObjectAdapter::hasMethod(web, "filterDetails");

    trace(QStringLiteral("Querying local invoices"), from);
    EveryOrder everyOrder;
    invoices->query();
    const bool allProducts = products->lAllProducts();
    // Order lines are matched against all products while the loop runs. The former flag is put
    // back at the end.
    products->setLAllProducts(true);
    const QString rule = settingText("oApp", "cMatchProductsBy").trimmed();
    const char* lookupField = ruleField(rule);
    const bool sinceLastOrder = webSetting("cGetInvoicesBy").toString().trimmed() == QLatin1String("Since Last Order");
    // Taken before the fetch starts, so an order placed while the pages are being read falls after
    // the mark and is not lost to the next time window.
    const bk::DateTime startedAt = bkwCursorAdapter::now();

    emit progressStatus(QStringLiteral("Querying ") + store + QStringLiteral("..."));
    trace(QStringLiteral("Querying orders from ") + store, from);
    int fetched = 0;
    QMetaObject::invokeMethod(web, "query", Q_RETURN_ARG(int, fetched));
    // Every page read: a fetch that stopped early leaves the window open.
    bool complete = !web->property("lRequestFailed").toBool();
    const qlonglong firstPending = web->property("nFirstPendingOrder").toLongLong();
    emit progressStatus(QString());
    emit progressReset();
    emit progressTotal(fetched, false);

    bk::CatalogTransactions& transactions = bk::CatalogTransactions::of(invoices->workSession());
    // nLastOrder stops below the first order that must come again: a
    // pending one the fetch left out, or one that could not be stored.
    qlonglong comeAgain = sinceLastOrder ? firstPending : 0;
    qint64 done = 0;
    bool first = true;
    orders->goto_(Value("top"));
    while (!orders->eof() && !m_lCancel) {
        // The local invoices are read again just before the first order is compared, and not at
        // all if the store sent none.
        if (first) {
            emit progressStatus(QStringLiteral("Querying Orders..."));
            invoices->query();
            emit progressStatus(QString());
            first = false;
        }
        const RecordPtr order = orders->getRecord();
        // The plugin gets the record before any of its fields are read here, so it runs for known
        // and skipped orders too.
        app.runPlugin(from, this, {QVariant::fromValue(order)});

        bool skip = false;
        qlonglong number = 0;
        QString label;
        // The invoice number identifies an order where the field exists; the receipt number is
        // used only in its absence. A number of 0 identifies nothing, so such an order is passed
        // over.
        if (order->hasProperty("invoiceNumber")) {
            number = order->get("invoiceNumber").toInt();
            label = QString::number(number);
            if (number == 0) {
                skip = true;
            } else if (invoices->seek(Value(int64_t(number)), QStringLiteral("invoiceNo"))) {
                bool changed = false;
                if (trimmedText(invoices->getValue(QStringLiteral("status"))) != text(order, "status")) {
                    trace(QStringLiteral("Updating invoice status: ") + label, from);
                    invoices->replace(QStringLiteral("status"), Value(text(order, "status").toStdString()));
                    changed = true;
                }
                if (trimmedText(invoices->getValue(QStringLiteral("channelName"))) != text(order, "channelName")) {
                    trace(QStringLiteral("Updating invoice channel: ") + label, from);
                    invoices->replace(QStringLiteral("channelName"), Value(text(order, "channelName").toStdString()));
                    changed = true;
                }
                // Saved only if one of the two fields differs, so an unchanged order costs no
                // write and is not counted as updated.
                if (changed) {
                    ++m_nInvoiceUpd;
                    invoices->save();
                }
                skip = true;
            }
        } else if (order->hasProperty("receiptNumber")) {
            label = text(order, "receiptNumber");
            if (label.isEmpty() || invoices->seek(Value(label.toStdString()), QStringLiteral("receiptNo"))) skip = true;
            else order->set("invoiceNumber", Value(int64_t(0)));
        } else {
            app.postMessage(QStringLiteral("Web data does not include order ID field."));
            // Without either field no order can be told from another, so the loop ends and the
            // time mark stays where it was.
            complete = false;
            break;
        }
        if (skip) {
            emit progressUpdate(++done);
            orders->skip();
            continue;
        }

        // The order, its lines and its special lines are stored together or
        // not at all: an order left without lines would pass as known.
        if (text(order, "paymentMethod").isEmpty()) order->set("paymentMethod", Value("Cash"));
        checkOrderShipTo(order);
        trace(QStringLiteral("Adding invoice ") + label, from);
        bool stored = false;
        {
            // The level opens before the first insert, so the invoice row, its lines and the
            // special lines all fall inside it.
            bk::CatalogLevel level(transactions);
            try {
                invoices->insert(order);
                if (!invoices->save()) throw std::runtime_error(invoices->cErrorText().toStdString());
                // Read once the invoice is saved and before any line is built, since each line
                // carries it as fkInvoice.
                const Value invoiceKey(int64_t(invoices->getPK()));
                if (lines) {
                    if (filters) QMetaObject::invokeMethod(web, "filterDetails");
                    trace(QStringLiteral("Adding line items: ") + label, from);
                    lines->goTop();
                    while (!lines->eof()) {
                        const RecordPtr line = lines->getRecord();
                        const QString value = text(line, lookupField);
                        trace(QStringLiteral("Querying local product: ") + QString::fromLatin1(lookupField) +
                                  QStringLiteral(" = ") + value,
                              from);
                        // A line without exactly one matching product is still stored, just
                        // without the fields copied from the product.
                        if (queryByRule(products, rule, value) == 1) {
                            products->goTop();
                            line->set("fkProduct", Value(products->getPK()));
                            line->set("isFFLShipOnly", products->getValue(QStringLiteral("isFFLShipOnly")));
                            line->set("upc", products->getValue(QStringLiteral("upc")));
                            if (trimmedText(products->getValue(QStringLiteral("availability")))
                                    .compare(QLatin1String("preorder"), Qt::CaseInsensitive) == 0) {
                                // This marks the invoice row, not the line, and it is still
                                // unsaved here; the second invoice save after the loop writes it.
                                invoices->replace(QStringLiteral("hasPreorder"), Value(true));
                                line->set("preorderReleaseDate", products->getValue(QStringLiteral("preorderReleaseDate")));
                            }
                            if (remoteFlag("lDropShipEnabled") && products->getValue(QStringLiteral("isDropShip")).toBool()) {
                                // The invoice table supplies the drop-ship key for the product's
                                // feed, and the setter remembers and counts it. The line then
                                // takes the key from the member, so the two statements must stay
                                // in this order.
                                setNFKInvoiceDropShip(invoices->getInvoiceDropShipPK(
                                    products->getValue(QStringLiteral("fkFeed")).toInt()));
                                line->set("fkInvoiceDropShip", Value(int64_t(m_nFKInvoiceDropShip)));
                            }
                        }
                        line->set("fkInvoice", invoiceKey);
                        details->insert(line);
                        if (!details->save()) throw std::runtime_error(details->cErrorText().toStdString());
                        lines->skip();
                    }
                    addSpecialSKUs(order);
                }
                // The marks the lines put on the order row.
                if (!invoices->save()) throw std::runtime_error(invoices->cErrorText().toStdString());
                // The order counts as stored only if finishing the level succeeds; a false result
                // takes the same path as an exception.
                stored = level.finish(true);
            } catch (const std::exception& e) {
                level.finish(false);
                logError(QStringLiteral("Order ") + label + QStringLiteral(" was not stored: ") + QString::fromUtf8(e.what()),
                         from);
            }
        }
        if (!stored) {
            // The rows the rollback put back as pending go too: the order
            // comes again with the next fetch.
            if (bk::CursorPtr c = invoices->cursor()) c->revertAll();
            if (bk::CursorPtr c = details->cursor()) c->revertAll();
            complete = false;
            // Keeps the lowest number that must come again. With 120 pending and 118 failing it
            // becomes 118, and a later failure of 125 leaves it there. The number is tracked even
            // when orders are not fetched since the last one.
            if (number > 0 && (comeAgain == 0 || number < comeAgain)) comeAgain = number;
        } else {
            ++m_nInvoiceAdd;
            if (number > 0) {
                const qlonglong last = static_cast<qlonglong>(webSetting("nLastOrder").toDouble());
                // The mark may not reach an order that must come again. With comeAgain at 120,
                // storing 125 gives 119, while storing 117 gives 117. It is written only if it is
                // higher than the present mark, so it never moves back.
                const qlonglong raised = comeAgain > 0 ? std::min(number, comeAgain - 1) : number;
                if (raised > last) setWebSetting("nLastOrder", double(raised));
            }
        }
        emit progressUpdate(++done);
        orders->skip();
    }

    // The time mark advances only after a full, uncancelled run in which every new order was
    // stored. Otherwise the next fetch covers the same window again, and the orders already stored
    // are recognised as known.
    if (complete && !m_lCancel) {
        const bk::Date d = startedAt.date();
        setWebSetting("tLastInvoiceSyncStart",
                      QDateTime(QDate(d.year(), d.month(), d.day()),
                                QTime(startedAt.hour(), startedAt.minute(), startedAt.second())));
    }
    products->setLAllProducts(allProducts);
    app.benchmarkStop(mark, QStringLiteral("Sync orders from web"), from, 1);
    trace(QStringLiteral("*** Completed invoice sync from ") + store + QStringLiteral(" ***"), from);
    return true;
}
