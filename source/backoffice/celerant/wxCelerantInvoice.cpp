#include "wxCelerantInvoice.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Value.h"
#include "bkDate.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "textutils.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>

using bk::catalog::settingText;

namespace bk::celerant {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

void add(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(text.toStdString().c_str());
}

// The number in a text (leading blanks, sign, decimals), 0 for none.
double numberIn(const QString& text) { return bk::val(text.toStdString()); }

QString plain(double n) { return QString::fromStdString(bk::Value(n).toString()); }

QString xmlText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "  ");
    return QString::fromStdString(out.str());
}

// Failures that happen before any byte of the request left: nothing reached
// Celerant, so the orders may simply be sent again.
bool notSent(const std::string& error)
{
    for (const char* mark : {"Failed to connect", "Couldn't connect", "Could not resolve", "Could not connect",
                             "URL using bad", "Unsupported protocol", "SSL", "certificate"})
        if (error.find(mark) != std::string::npos) return true;
    return false;
}

} // namespace

wxInvoice::wxInvoice(QObject* parent) : bkwInvoiceMulti(parent)
{
    m_name = QStringLiteral("wxInvoice");
}

wxInvoice::~wxInvoice() = default;

QString wxInvoice::value(const pugi::xml_node& invoice, const QByteArray& path)
{
    QString v = getNodeValue(invoice, QString::fromUtf8(path));
    while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
    return v;
}

void wxInvoice::addInvoice(const pugi::xml_node& invoice)
{
    bkwInvoiceMulti::addInvoice(invoice);
    pugi::xml_node report = m_report.child("OrderReport");
    if (!report) report = m_report.append_child("OrderReport");
    pugi::xml_node order = report.append_child("OrderData");
    pugi::xml_node totals = fillInvoiceHeader(order, invoice);
    pugi::xml_node items = order.append_child("OrderItems");
    for (pugi::xml_node detail : invoice.child("Details").children("InvoiceDetail")) addOrderItem(items, detail);
    addShipping(totals, invoice);
    addTax(order, totals, invoice);
    addPromotions(order, invoice);

    const QString orderId = QString::fromUtf8(order.child("OrderID").text().get());
    addProcessed(invoice);
    // The request key until Celerant answers.
    lastRow()[cnInvoiceSuccess - 1] = orderId;
    m_reported.emplace_back(m_aProcessed.size() - 1, orderId);
    m_cRequestMarkup = xmlText(order);
    setMarkup();
}

void wxInvoice::addAddress(pugi::xml_node parent, const pugi::xml_node& invoice, const char* prefix, bool names)
{
    pugi::xml_node address = parent.append_child("Address");
    const auto field = [&](const char* name) { return value(invoice, (QLatin1String(prefix) + QLatin1String(name)).toUtf8()); };
    if (names) {
        add(address, "FirstName", field("FirstName"));
        add(address, "LastName", field("LastName"));
    }
    add(address, "Address1", field("Street"));
    add(address, "Address2", field("Street2"));
    add(address, "City", field("City"));
    add(address, "StateOrRegion", field("State"));
    add(address, "PostalCode", field("PostalCode"));
    add(address, "CountryCode", QStringLiteral("US"));
}

pugi::xml_node wxInvoice::fillInvoiceHeader(pugi::xml_node order, const pugi::xml_node& invoice)
{
    bk::AppServices::current().runPlugin(QStringLiteral("wxDataCelerant.wxInvoice.fillInvoiceHeader"), this);
    const QVariant store = m_nOrderStoreID.isValid() && !m_nOrderStoreID.isNull()
                               ? m_nOrderStoreID
                               : QVariant(bk::catalog::setting("oBackOfficeApp", "nOrderStoreID", bk::Value(1.0)).toDouble());
    add(order, "OrderStore", plain(store.toDouble()));
    add(order, "OrderID", settingText("oApp", "cSalesOrderPrefix").trimmed() + value(invoice, "InvoiceNumber").trimmed());
    add(order, "OrderOpen", value(invoice, "isFFLOrder").trimmed() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                         : QStringLiteral("N"));
    bkDate date;
    date.load(bk::Value(value(invoice, "EnterDate").toStdString()));
    add(order, "OrderDate", QString::fromStdString(date.toTSimple()));

    pugi::xml_node billing = order.append_child("BillingData");
    add(billing, "EmailAddress", value(invoice, "Email"));
    add(billing, "FirstName", value(invoice, "FirstName"));
    add(billing, "LastName", value(invoice, "LastName"));
    add(billing, "Phone", value(invoice, "Phone"));
    add(billing, "TenderType", m_cPaymentMethod.isNull() ? value(invoice, "PaymentMethod") : m_cPaymentMethod);
    addAddress(billing, invoice, "BillTo", false);

    pugi::xml_node fulfillment = order.append_child("FulfillmentData");
    add(fulfillment, "ShipMethod", value(invoice, "ShipMethodDescription"));
    addAddress(fulfillment, invoice, "ShipTo", true);

    pugi::xml_node totals = order.append_child("OrderTotals");
    add(totals, "Subtotal", value(invoice, "SubTotal"));
    add(totals, "Total", value(invoice, "Total"));
    return totals;
}

void wxInvoice::addOrderItem(pugi::xml_node items, const pugi::xml_node& detail)
{
    pugi::xml_node item = items.append_child("Item");
    pugi::xml_node price = item.append_child("ItemPrice");
    add(item, "OrderItemCode", value(detail, "UPC"));
    add(item, "Quantity", value(detail, "Quantity"));
    add(price, "Amount", value(detail, "Price"));
}

void wxInvoice::addShipping(pugi::xml_node totals, const pugi::xml_node& invoice)
{
    add(totals, "Shipping", value(invoice, "Shipping"));
}

void wxInvoice::addTax(pugi::xml_node order, pugi::xml_node totals, const pugi::xml_node& invoice)
{
    const QString tax = plain(numberIn(value(invoice, "Tax")));
    add(order.append_child("TaxCollected"), "State", tax);
    add(totals, "Tax", tax);
}

void wxInvoice::addPromotions(pugi::xml_node order, const pugi::xml_node& invoice)
{
    const double credit = numberIn(value(invoice, "Credit")) + numberIn(value(invoice, "StorePromotionDiscount"));
    if (!(credit > 0)) return;
    pugi::xml_node promotions = order.append_child("Promotions");
    add(promotions, "PromotionCode", QStringLiteral("BigCommerce_Promotion"));
    add(promotions, "Type", QStringLiteral("Dollars_Off"));
    add(promotions, "Amount", plain(credit));
}

QString wxInvoice::reportText() const
{
    std::ostringstream out;
    m_report.child("OrderReport").print(out, "  ");
    return QString::fromStdString(out.str());
}

void wxInvoice::writeLog(const QString& name, const QString& text) const
{
    QFile file(QDir(settingText("oApp", "cXMLPath")).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

void wxInvoice::settleRows(bool written, const QString& message)
{
    for (const auto& [row, orderId] : m_reported) {
        Row& r = m_aProcessed[row];
        r[cnInvoiceSuccess - 1] = written;
        if (written) {
            ++m_nProcessed;
        } else {
            r[cnInvoiceErrorMsg - 1] = stamp() + QStringLiteral(": ") + message;
        }
    }
}

std::vector<std::pair<QString, QString>> wxInvoice::processResponse(const QString& response)
{
    std::vector<std::pair<QString, QString>> failed;
    const nlohmann::json reply = nlohmann::json::parse(response.toStdString(), nullptr, false);
    if (!reply.is_object()) return failed;
    const auto reason = [](const nlohmann::json& v) {
        return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
    };
    if (reply.contains("failures") && reply["failures"].is_object())
        for (const auto& [orderId, why] : reply["failures"].items())
            failed.emplace_back(QString::fromStdString(orderId), reason(why));
    return failed;
}

bool wxInvoice::sendInvoices()
{
    if (m_reported.empty()) return true;
    const QString endpoint = settingText("oBackOfficeApp", "cOrdersEndpointURL").trimmed();
    if (endpoint.isEmpty()) {
        m_cErrorText = QLatin1String(kNoEndpoint);
        return false;
    }
    const QString report = reportText();
    writeLog(QStringLiteral("CelerantOrders.xml"), report);

    std::unique_ptr<bkHTTP> http(qobject_cast<bkHTTP*>(bkObjectFactory::instance().make(QStringLiteral("http"))));
    if (!http) {
        m_cErrorText = QStringLiteral("No HTTP client.");
        return false;
    }
    http->cPostBuffer = report.toStdString();
    const std::string reply = http->httpPost(endpoint.toStdString());
    const QString code = QString::fromStdString(http->cResultCode);
    writeLog(QStringLiteral("CelerantOrdersResponseRaw.json"),
             QStringLiteral("Result code: ") + code + kCRLF + kCRLF + QString::fromStdString(reply));
    if (code.isEmpty()) {
        if (notSent(http->cErrorMsg)) {
            m_cErrorText = QString::fromStdString(http->cErrorMsg);
            return false;
        }
        settleRows(false, QLatin1String(kNoReply));
        return true;
    }
    if (code.toInt() != 200) {
        settleRows(false, QStringLiteral("Celerant refused the orders (result code ") + code + QStringLiteral("): ") +
                              QString::fromStdString(reply).left(200));
        return true;
    }
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    writeLog(QStringLiteral("CelerantOrdersResponse.json"),
             parsed.is_discarded() ? QString::fromStdString(reply) : QString::fromStdString(parsed.dump(2)));
    settleRows(true);
    for (const auto& [orderId, why] : processResponse(QString::fromStdString(reply)))
        for (const auto& [row, reported] : m_reported)
            if (reported.compare(orderId, Qt::CaseInsensitive) == 0 &&
                m_aProcessed[row][cnInvoiceSuccess - 1].toBool()) {
                m_aProcessed[row][cnInvoiceSuccess - 1] = false;
                m_aProcessed[row][cnInvoiceErrorMsg - 1] =
                    stamp() + QStringLiteral(": Celerant did not take the order: ") + why;
                --m_nProcessed;
            }
    return true;
}

} // namespace bk::celerant
