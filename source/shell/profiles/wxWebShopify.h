#pragma once

#include "wxWebAppJSON.h"

// The Shopify store, in "Options/Shopify.json" of the shared folder: the
// shop's name (the first label of its address on Shopify) and the Admin API
// access token, which is stored enciphered, even while it is empty.
class wxWebShopify : public wxWebAppJSON {
    Q_OBJECT
    // The reason of the last failed getAccessToken; never stored.
    Q_PROPERTY(QString cErrorText MEMBER m_reason)

public:
    explicit wxWebShopify(QObject* parent = nullptr);

    void registerOptions() override;

private:
    QString m_reason;
};
