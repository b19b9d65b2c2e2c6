#include "bkSlack.h"

#include "Globals.h"
#include "Win1252.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Texts may still be Windows-1252 bytes; JSON needs UTF-8.
std::string utf8(std::string_view text)
{
    return bk::isValidUtf8(text) ? std::string(text) : bk::win1252ToUtf8(text);
}

std::string globalProperty(const char* object, const char* property)
{
    const bk::Value v = bk::Globals::get(object);
    if (!v.isObject() || !v.object()) return {};
    const bk::Value p = v.object()->getProperty(property);
    return p.isText() ? p.text() : std::string();
}

} // namespace

bkSlack::bkSlack(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkSlack");
    cWebhookURL = globalProperty("oRemoteConfig", "cSlackWebhookWexmora");
}

bkSlack::~bkSlack() = default;

bkHTTP* bkSlack::getHTTP()
{
    if (!oHTTP) oHTTP = new bkHTTP(this);
    return oHTTP;
}

void bkSlack::addText(std::string_view text)
{
    cText += std::string(text) + "\r\n";
}

void bkSlack::addAttachment(std::string_view title, std::string_view value, bool isShort,
                            std::optional<std::string> pretext, std::optional<std::string> color)
{
    nlohmann::ordered_json field;
    field["title"] = utf8(title);
    field["value"] = utf8(value);
    field["short"] = isShort;
    if (!m_attachment) {
        nlohmann::ordered_json attachment = nlohmann::ordered_json::object();
        if (pretext) attachment["pretext"] = utf8(*pretext);
        if (color) attachment["color"] = utf8(*color);
        attachment["fields"] = nlohmann::ordered_json::array();
        m_attachment = std::move(attachment);
    }
    (*m_attachment)["fields"].push_back(std::move(field));
}

std::string bkSlack::buildMessage() const
{
    nlohmann::ordered_json message;
    message["color"] = utf8(cColor);
    message["text"] = utf8(cText);
    if (!cPreText.empty()) message["pretext"] = utf8(cPreText);
    message["username"] = utf8(cUsername);
    message["icon_url"] = utf8(cIconURL);
    if (!cChannel.empty()) message["channel"] = utf8(cChannel.front() == '#' ? cChannel : "#" + cChannel);
    if (m_attachment) message["attachments"] = nlohmann::ordered_json::array({*m_attachment});
    return message.dump();
}

std::string bkSlack::sendMessage(std::string_view message)
{
    return guard("sendMessage", [&] { return send(message); });
}

std::string bkSlack::send(std::string_view message)
{
    bkHTTP* http = getHTTP();
    if (!message.empty()) cText = std::string(message);
    const std::string json = buildMessage();

    // A copy of the last notice, for support, while the application runs.
    const std::string logFolder = globalProperty("oApp", "cXMLPath");
    if (bk::Globals::exists("oApp") && !logFolder.empty()) {
        QSaveFile copy(QDir(QString::fromStdString(logFolder)).filePath(QStringLiteral("Slack.json")));
        if (copy.open(QIODevice::WriteOnly)) {
            copy.write(json.data(), static_cast<qint64>(json.size()));
            copy.commit();
        }
    }

    http->cPostBuffer = json;
    const std::string result = http->httpPost(cWebhookURL);
    m_attachment.reset();
    cText.clear();
    return result;
}
