#include "wxShopifyOrder.h"

#include "Expr.h"
#include "Record.h"
#include "WebApiHost.h"
#include "bkDate.h"
#include "webtext.h"
#include "wxShopifyOrderProduct.h"

#include <QDateTime>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString text(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    if (v.isNull()) return {};
    return QString::fromStdString(v.toString()).trimmed();
}

} // namespace

wxShopifyOrder::wxShopifyOrder(QObject* parent) : wxShopifyBizObj(parent)
{
    m_name = QStringLiteral("wxShopifyOrder");
    m_cResource = QStringLiteral("order");
    m_cEndPoint = QStringLiteral("orders");
    m_alias = QStringLiteral("shopOrder");
    m_cParseSubNodes = QStringLiteral("billingAddress,shippingAddress,customer,currentSubtotalPriceSet,"
                                      "currentTotalPriceSet,totalShippingPriceSet,totalTaxSet,shopMoney");
}

bool wxShopifyOrder::init(const QVariantList& values)
{
    if (!wxShopifyBizObj::init(values)) return false;
    m_lines = qobject_cast<wxShopifyOrderProduct*>(getObjectRef(QStringLiteral("shopOrderProduct"), QStringLiteral("oOrderProd")));
    return true;
}

QObject* wxShopifyOrder::orderProd() const { return m_lines; }

QString wxShopifyOrder::getQueryParms()
{
    clearParms();
    addParms();
    const WebApiHost& host = WebApiHost::current();
    const QDateTime since = host.webAppSetting("tLastInvoiceSyncStart").toDateTime();
    if (host.webAppSetting("cGetInvoicesBy").toString().trimmed() == QLatin1String("Modified Since Last Sync") &&
        since.isValid()) {
        bkDate d;
        d.setValue(DateTime::fromParts(since.date().year(), since.date().month(), since.date().day(), since.time().hour(),
                                       since.time().minute(), since.time().second()));
        addParm(QStringLiteral("query: \"updated_at:>='") + QString::fromStdString(d.toISO_8601()) + QStringLiteral("'\""));
    }
    return bkAPIGraphQLBizObj::getQueryParms();
}

bool wxShopifyOrder::fillHook(const Value& node)
{
    const RecordPtr rec = asRecord(node);
    if (!rec) return true;
    // An order of another channel (point of sale, draft, an app) is known
    // there by its own identifier.
    if (!text(rec->get("sourceName")).startsWith(QLatin1String("web"))) rec->set("name", rec->get("sourceIdentifier"));
    // The gateways are a list; the order keeps them as one text.
    if (auto gateways = asCollection(rec->get("paymentGatewayNames"))) {
        QStringList names;
        for (int i = 1; i <= gateways->count(); ++i) names << text(gateways->item(i));
        rec->set("paymentGatewayNames", Value(names.join(QStringLiteral(", ")).toStdString()));
    }
    return true;
}

void wxShopifyOrder::postQueryHook(const Value&)
{
    if (!m_lines) return;
    m_lines->createCursor();
    CursorPtr c = cursor();
    if (!c) return;
    for (goTop(); !eof(); skip(1)) {
        m_lines->m_nOrderNumber = getValue(m_cWebPKField).toInt();
        const QString id = text(getValue(QStringLiteral("webPKC")));
        if (m_lines->query(true, id) < 0) {
            // An order stored without some of its lines would pass as known.
            m_lRequestFailed = true;
            m_cErrorText = QStringLiteral("The lines of order ") + id + QStringLiteral(" could not be read: ") +
                           m_lines->cErrorText();
            m_lines->createCursor();
            return;
        }
    }
}

void wxShopifyOrder::filterDetails()
{
    if (!m_lines) return;
    CursorPtr c = cursor();
    const Value number = c && !c->eof() && !c->bof() && isField(m_cWebPKField) ? getValue(m_cWebPKField)
                                                                                : Value(static_cast<int64_t>(0));
    m_lines->setFilter(QStringLiteral("orderNumber = ") + QString::fromStdString(bk::quote(number)));
}
