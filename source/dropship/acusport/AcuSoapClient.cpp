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
    std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node childNamed(pugi::xml_node parent, std::string_view local)
{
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
    m_errorText.clear();
    if (!m_valid) {
        m_errorText = QStringLiteral("The AcuSport web service client cannot be made: no web service address is set.");
        return nullptr;
    }
    const std::string op = operation.toStdString();
    pugi::xml_document request;
    auto decl = request.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = request.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = kSoapEnvelope;
    pugi::xml_node call = envelope.append_child("soap:Body").append_child(op.c_str());
    call.append_attribute("xmlns") = m_settings.nameSpace.toStdString().c_str();
    for (const auto& [name, value] : arguments)
        call.append_child(name.toStdString().c_str()).text().set(value.toStdString().c_str());
    std::ostringstream body;
    request.save(body, "", pugi::format_raw);

    QString action = m_settings.action;
    if (action.isEmpty())
        action = m_settings.nameSpace + (m_settings.nameSpace.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + operation;

    bkHTTP http;
    http.cContentType = "text/xml; charset=utf-8";
    http.addHeader("SOAPAction", "\"" + action.toStdString() + "\"");
    http.cPostBuffer = body.str();
    if (!m_settings.caFile.isEmpty()) http.cCAFile = m_settings.caFile.toStdString();
    const std::string answer = http.httpPost(address().toStdString());

    pugi::xml_document parsed;
    const bool xml = !answer.empty() && parsed.load_buffer(answer.data(), answer.size());
    const pugi::xml_node answerBody = xml ? childNamed(parsed.document_element(), "Body") : pugi::xml_node();
    // A service may quote the login back in its fault: the secret arguments
    // are hidden wherever they stand, besides the usual rules.
    const auto hidden = [&](QString text) {
        for (const auto& [name, value] : arguments)
            if (!value.isEmpty() && isSecretName(name.toStdString())) text.replace(value, QString::fromLatin1(kRedacted));
        return redactSecrets(text);
    };
    if (const pugi::xml_node fault = childNamed(answerBody, "Fault")) {
        const pugi::xml_node why = childNamed(fault, "faultstring");
        m_errorText = hidden(QStringLiteral("SOAP Fault: ") + QString::fromUtf8(why ? why.text().get() : fault.text().get()));
        return nullptr;
    }
    if (!http.cErrorMsg.empty() || http.cResultCode != "200" || !answerBody) {
        const std::string why = !http.cErrorMsg.empty() ? http.cErrorMsg
                                : http.cResultCode != "200" ? "HTTP " + http.cResultCode + " " + http.cResultCodeMessage
                                                             : std::string("The answer is no SOAP envelope.");
        m_errorText = hidden(QString::fromStdString(why));
        return nullptr;
    }
    // <OperationResponse><OperationResult>fields</OperationResult></OperationResponse>
    const pugi::xml_node response = childNamed(answerBody, op + "Response");
    const pugi::xml_node result = response ? childNamed(response, op + "Result") : pugi::xml_node();
    if (!result || !firstElement(result)) {
        m_errorText = QStringLiteral("The answer holds no ") + operation + QStringLiteral(" result.");
        return nullptr;
    }
    auto record = Record::make();
    for (pugi::xml_node c = firstElement(result); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) record->set(std::string(localName(c.name())), Value(std::string(c.text().get())));
    return record;
}

double AcuSoapClient::roundCents(const Value& price)
{
    const double v = price.isText() ? std::strtod(price.text().c_str(), nullptr) : price.toDouble();
    const double scaled = v * 100.0;
    double whole = std::trunc(scaled);
    const double rest = std::abs(scaled - whole);
    // Binary fractions make 12.345 * 100 fall just below the half.
    if (rest >= 0.5 - 1e-7) whole += v < 0 ? -1.0 : 1.0;
    return whole / 100.0;
}
