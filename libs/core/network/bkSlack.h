#pragma once

#include "bkHTTP.h"
#include "bkSession.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <optional>
#include <string>
#include <string_view>

// Posts a notice to a chat incoming webhook: a coloured message with an
// optional channel and one optional attachment of title and value fields.
// The webhook address holds a secret and is never written anywhere.
class bkSlack : public bkSession {
    Q_OBJECT
    Q_PROPERTY(std::string cWebhookURL MEMBER cWebhookURL)
    Q_PROPERTY(std::string cText MEMBER cText)
    Q_PROPERTY(std::string cPreText MEMBER cPreText)
    Q_PROPERTY(std::string cColor MEMBER cColor)
    Q_PROPERTY(std::string cUsername MEMBER cUsername)
    Q_PROPERTY(std::string cIconURL MEMBER cIconURL)
    Q_PROPERTY(std::string cChannel MEMBER cChannel)
public:
    explicit bkSlack(QObject* parent = nullptr);
    ~bkSlack() override;

    // cSlackWebhookWexmora of the remote configuration when one exists.
    std::string cWebhookURL;
    std::string cText;
    std::string cPreText;
    std::string cColor = "#FF9866";
    std::string cUsername = "Wexmora";
    std::string cIconURL = "https://www.wexmora.com/imagehost/WexmoraHead_256x256.png";
    std::string cChannel;

    // Appends the text and CR LF to cText.
    Q_INVOKABLE void addText(std::string_view text);
    // One field of the single attachment; pretext and colour count on the
    // first call only (left out of the message when not given).
    Q_INVOKABLE void addAttachment(std::string_view title, std::string_view value, bool isShort,
                       std::optional<std::string> pretext = std::nullopt,
                       std::optional<std::string> color = std::nullopt);
    Q_INVOKABLE bool hasAttachments() const { return m_attachment.has_value(); }

    // Posts the message (a message given replaces cText first) and returns
    // the webhook's response body. Afterwards the text and the attachment are
    // cleared whether or not the post succeeded.
    Q_INVOKABLE std::string sendMessage(std::string_view message = {});
    // The JSON text sendMessage would post now.
    Q_INVOKABLE std::string buildMessage() const;

    Q_INVOKABLE bkHTTP* getHTTP();

private:
    std::string send(std::string_view message);
    std::optional<nlohmann::ordered_json> m_attachment;
    bkHTTP* oHTTP = nullptr;
};
