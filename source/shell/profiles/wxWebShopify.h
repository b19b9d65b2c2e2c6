#pragma once

#include "wxWebAppJSON.h"

// The Shopify store, in "Options/Shopify.json" of the shared folder: the
// shop's name (the first label of its address on Shopify) and the Admin API
// access token, which is stored enciphered, even while it is empty.
//
// The token comes from a sign-in in the browser with PKCE and no client
// secret. The client id of the application's registration is the
// deployment's (WEXMORA_SHOPIFY_CLIENT_ID), as is the pattern of a shop's
// address (WEXMORA_SHOPIFY_SHOP_URL, "{shop}" standing for the shop's name;
// "https://{shop}.myshopify.com" unless set).
class wxWebShopify : public wxWebAppJSON {
    Q_OBJECT
    // The reason of the last failed getAccessToken; never stored.
    Q_PROPERTY(QString cErrorText MEMBER m_reason)

public:
    explicit wxWebShopify(QObject* parent = nullptr);

    void registerOptions() override;

    // True when a new access token is stored; false with the reason in
    // cErrorText, the stored token kept. Shows no message itself.
    Q_INVOKABLE bool getAccessToken();

private:
    bool refuse(const QString& why);

    QString m_reason;
};
