/*
 * Calls a SOAP web service and turns its answers into records, collections and texts. Each
 * operation packs its arguments and hands them to callTree, which writes the envelope with
 * writeValue, posts it, sorts out failures and reads the result element with readValue. Writing
 * and reading share the table kArrays, which says which elements are lists. callTree clears
 * m_errorText at its start, so the reason for a failure must be read before the next call on the
 * same client.
 */
#include "AcuSoapClient.h"

#include "CatalogSettings.h"
#include "SecretNames.h"
#include "bkHTTP.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace bk;

namespace {

const char* kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";

// The local part of an element name.
std::string_view localName(const char* name)
{
    // The view points into the given name, so for a node's name it holds only as long as the
    // document does.
    std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node childNamed(pugi::xml_node parent, std::string_view local)
{
    // Prefixes are ignored because each service chooses its own: "soap:Body" and "SOAP-ENV:Body"
    // are both found as "Body". Only direct children count. A null parent has no children and
    // gives a null node, so lookups can be chained without a check between them.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == local) return c;
    return {};
}

pugi::xml_node firstElement(pugi::xml_node parent)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

} // namespace

AcuSoapClient::AcuSoapClient(Settings settings) : m_settings(std::move(settings))
{
    m_settings.rootURL = m_settings.rootURL.trimmed();
    // An address of blanks alone counts as none. The object still exists then, and each call on it
    // fails with the same text.
    m_valid = !m_settings.rootURL.isEmpty();
    if (!m_valid) m_errorText = QStringLiteral("The AcuSport web service client cannot be made: no web service address is set.");
}

AcuSoapClient::Settings AcuSoapClient::fromSettings()
{
    Settings s;
    s.rootURL = catalog::settingText("oConfigDropShip", "cAcuSportWebServiceRootURL");
    s.nameSpace = catalog::settingText("oConfigDropShip", "cAcuSportSoapNamespace", QStringLiteral("urn:AcuWebService"));
    s.action = catalog::settingText("oConfigDropShip", "cAcuSportSoapAction");
    s.caFile = catalog::settingText("oConfigDropShip", "cAcuSportCAFile");
    return s;
}

QString AcuSoapClient::address() const { return m_settings.rootURL + QStringLiteral("?AcuWebService"); }

RecordPtr AcuSoapClient::getItemAvailQty(const QString& itemNo, const QString& upcCode, const QString& userName,
                                         const QString& password)
{
    return call(QStringLiteral("GetItemAvailQty"),
                {{QStringLiteral("itemNo"), itemNo},
                 {QStringLiteral("upcCode"), upcCode},
                 {QStringLiteral("userName"), userName},
                 {QStringLiteral("password"), password}});
}

RecordPtr AcuSoapClient::call(const QString& operation, const std::vector<std::pair<QString, QString>>& arguments)
{
    Arguments values;
    for (const auto& [name, text] : arguments) values.emplace_back(name, Value(text.toStdString()));
    const Value result = callTree(address(), operation, values);
    // Null stands for a failed call. callTree passes on only results with child elements, and this
    // operation's result is not listed in kArrays, so a good answer reads as a record.
    return result.isObject() ? std::dynamic_pointer_cast<Record>(result.object()) : nullptr;
}

Value AcuSoapClient::placeOrders(const QString& customerId, const QString& password, const CollectionPtr& orders)
{
    // Without orders an empty collection is sent, so the "orders" element is still written. The
    // argument names become element names, and "orders" must match kArrays for its items to be
    // called "Order".
    return callTree(orderAddress(), QStringLiteral("PlaceOrders"),
                    {{QStringLiteral("customerId"), Value(customerId.toStdString())},
                     {QStringLiteral("password"), Value(password.toStdString())},
                     {QStringLiteral("orders"), Value(std::shared_ptr<Object>(orders ? orders : Collection::make()))}});
}

Value AcuSoapClient::getOrderAck(const QString& customerId, const QString& password, const QString& poNumber)
{
    return callTree(orderAddress(), QStringLiteral("GetOrderAck"),
                    {{QStringLiteral("customerId"), Value(customerId.toStdString())},
                     {QStringLiteral("password"), Value(password.toStdString())},
                     {QStringLiteral("poNumber"), Value(poNumber.toStdString())}});
}

Value AcuSoapClient::getOrderAsn(const QString& customerId, const QString& password, const QString& poNumber)
{
    return callTree(orderAddress(), QStringLiteral("GetOrderAsn"),
                    {{QStringLiteral("customerId"), Value(customerId.toStdString())},
                     {QStringLiteral("password"), Value(password.toStdString())},
                     {QStringLiteral("poNumber"), Value(poNumber.toStdString())}});
}

QString AcuSoapClient::orderAddress() const { return m_settings.rootURL + QStringLiteral("?AcuOrderWebService"); }

namespace {

// The arrays of the order service and the element name of their items.
const std::pair<std::string_view, const char*> kArrays[] = {
    {"orders", "Order"},
    {"OrderDetails", "OrderDetail"},
    {"PlaceOrdersResult", "OrderResponse"},
    {"GetOrderAckResult", "OrderAck"},
    {"GetOrderAsnResult", "OrderAsn"},
    {"ackOrderDetail", "AckOrderDetail"},
    {"asnCartons", "AsnCarton"},
};

const char* arrayItem(std::string_view name)
{
    // The comparison regards case, and "ackOrderDetail" depends on it: that is the list, while
    // "AckOrderDetail" is one item in it and must read as a record.
    for (const auto& [array, item] : kArrays)
        if (array == name) return item;
    return nullptr;
}

void writeValue(pugi::xml_node parent, const std::string& name, const Value& value)
{
    pugi::xml_node node = parent.append_child(name.c_str());
    if (!value.isObject() || !value.object()) {
        // A null value leaves an empty element instead of none. Special characters in the text are
        // escaped by pugixml when the document is saved.
        if (!value.isNull()) node.text().set(value.toString().c_str());
        return;
    }
    if (auto list = std::dynamic_pointer_cast<Collection>(value.object())) {
        const char* item = arrayItem(name);
        // Collections count from 1. A collection under "orders" is written as orders/Order, and
        // its details as OrderDetails/OrderDetail below that; a list not in kArrays gets items
        // named "item".
        for (int i = 1; i <= list->count(); ++i) writeValue(node, item ? item : "item", list->item(i));
        return;
    }
    if (auto record = std::dynamic_pointer_cast<Record>(value.object()))
        for (std::size_t i = 0; i < record->size(); ++i) writeValue(node, record->nameAt(i), record->valueAt(i));
}

Value readValue(pugi::xml_node node)
{
    const std::string_view name = localName(node.name());
    // Tested before the check for child elements, so a nested list without items reads as an empty
    // collection and not as empty text.
    if (arrayItem(name)) {
        auto list = Collection::make();
        for (pugi::xml_node c = firstElement(node); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) list->add(readValue(c));
        return Value(std::shared_ptr<Object>(list));
    }
    // No types are guessed: numbers and dates stay text, and an empty element gives empty text,
    // not null.
    if (!firstElement(node)) return Value(std::string(node.text().get()));
    auto record = Record::make();
    for (pugi::xml_node c = firstElement(node); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) record->set(std::string(localName(c.name())), readValue(c));
    return Value(std::shared_ptr<Object>(record));
}

} // namespace

Value AcuSoapClient::callTree(const QString& url, const QString& operation, const Arguments& arguments)
{
    m_errorText.clear();
    // The constructor's message was cleared just above, so it is set again here.
    if (!m_valid) {
        m_errorText = QStringLiteral("The AcuSport web service client cannot be made: no web service address is set.");
        return {};
    }
    const std::string op = operation.toStdString();
    pugi::xml_document request;
    auto decl = request.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = request.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = kSoapEnvelope;
    pugi::xml_node call = envelope.append_child("soap:Body").append_child(op.c_str());
    // Declared as the default namespace, so the argument elements, written without a prefix,
    // belong to it too.
    call.append_attribute("xmlns") = m_settings.nameSpace.toStdString().c_str();
    for (const auto& [name, value] : arguments) writeValue(call, name.toStdString(), value);
    std::ostringstream body;
    // Raw format adds no indentation or line breaks between the elements.
    request.save(body, "", pugi::format_raw);

    QString action = m_settings.action;
    // With the namespace "urn:AcuWebService" and the operation PlaceOrders the action becomes
    // "urn:AcuWebService/PlaceOrders"; a namespace that already ends in "/" gets no second one.
    if (action.isEmpty())
        action = m_settings.nameSpace + (m_settings.nameSpace.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + operation;

    bkHTTP http;
    http.cContentType = "text/xml; charset=utf-8";
    // SOAP 1.1 wants the action in double quotes.
    http.addHeader("SOAPAction", "\"" + action.toStdString() + "\"");
    http.cPostBuffer = body.str();
    if (!m_settings.caFile.isEmpty()) http.cCAFile = m_settings.caFile.toStdString();
    const std::string answer = http.httpPost(url.toStdString());

    pugi::xml_document parsed;
    const bool xml = !answer.empty() && parsed.load_buffer(answer.data(), answer.size());
    const pugi::xml_node answerBody = xml ? childNamed(parsed.document_element(), "Body") : pugi::xml_node();
    // A service may quote the login back in its fault: the secret arguments
    // are hidden wherever they stand, besides the usual rules.
    const auto hidden = [&](QString text) {
        // Empty values are passed over because QString::replace with an empty search text would
        // insert the replacement throughout the message.
        for (const auto& [name, value] : arguments)
            if (value.isText() && !value.text().empty() && isSecretName(name.toStdString()))
                text.replace(QString::fromStdString(value.text()), QString::fromLatin1(kRedacted));
        return redactSecrets(text);
    };
    // Looked at before the status, since SOAP 1.1 sends a fault with HTTP 500 and the service's
    // own reason says more than that code.
    if (const pugi::xml_node fault = childNamed(answerBody, "Fault")) {
        const pugi::xml_node why = childNamed(fault, "faultstring");
        m_errorText = hidden(QStringLiteral("SOAP Fault: ") + QString::fromUtf8(why ? why.text().get() : fault.text().get()));
        return {};
    }
    if (!http.cErrorMsg.empty() || http.cResultCode != "200" || !answerBody) {
        // The first reason that applies is given: the transport error, then the status, then an
        // answer without a SOAP body.
        const std::string why = !http.cErrorMsg.empty() ? http.cErrorMsg
                                : http.cResultCode != "200" ? "HTTP " + http.cResultCode + " " + http.cResultCodeMessage
                                                             : std::string("The answer is no SOAP envelope.");
        m_errorText = hidden(QString::fromStdString(why));
        return {};
    }
    // <OperationResponse><OperationResult>fields</OperationResult></OperationResponse>
    const pugi::xml_node response = childNamed(answerBody, op + "Response");
    const pugi::xml_node result = response ? childNamed(response, op + "Result") : pugi::xml_node();
    // A result without child elements counts as a failure, so an order list that comes back empty
    // gives null with an error text, not an empty collection.
    if (!result || !firstElement(result)) {
        m_errorText = QStringLiteral("The answer holds no ") + operation + QStringLiteral(" result.");
        return {};
    }
    return readValue(result);
}

double AcuSoapClient::roundCents(const Value& price)
{
    // Prices from readValue are texts. One that does not begin with a number reads as 0.
    const double v = price.isText() ? std::strtod(price.text().c_str(), nullptr) : price.toDouble();
    const double scaled = v * 100.0;
    double whole = std::trunc(scaled);
    // trunc cuts towards zero, so the rest is measured alike for both signs. For -12.345 whole is
    // -1234, one more step away from zero makes it -1235, and the answer is -12.35.
    const double rest = std::abs(scaled - whole);
    // Binary fractions make 12.345 * 100 fall just below the half.
    if (rest >= 0.5 - 1e-7) whole += v < 0 ? -1.0 : 1.0;
    return whole / 100.0;
}
