#pragma once

#include "wxBackOfficeAppJSON.h"

class bkOAuth2;

// The QuickBooks Online back office, in "Options/QBO.json" of the shared
// folder: the connection to one company (its OAuth2 tokens, stored
// enciphered, with their lifetimes and expiry times, the company id and
// name) and whether the sandbox is used.
//
// The application's registration with QuickBooks Online is the
// deployment's: its client ids and secrets (production and sandbox) are
// kept enciphered in the store's value cipher and come from the environment
// (WEXMORA_QBO_CLIENT_ID, WEXMORA_QBO_CLIENT_SECRET,
// WEXMORA_QBO_SANDBOX_CLIENT_ID, WEXMORA_QBO_SANDBOX_CLIENT_SECRET), like the
// site of the callback page that hands the browser on to the listener
// (WEXMORA_QBO_CALLBACK_SITE). None of them is built in or stored here. The
// accounting API's production and sandbox addresses are the service's
// public ones unless the environment names others (WEXMORA_QBO_API_URL,
// WEXMORA_QBO_SANDBOX_API_URL, with WEXMORA_QBO_CA_FILE for its
// certificate), as the sign-in endpoints are.
class wxBackOfficeQBO : public wxBackOfficeAppJSON {
    Q_OBJECT
    // The reason of the last failed refreshAccessToken; never stored.
    Q_PROPERTY(QString cErrorText MEMBER m_reason)

public:
    explicit wxBackOfficeQBO(QObject* parent = nullptr);

    void registerOptions() override;

    // The authorisation object set up for this company's sign-in, owned by
    // the caller; null, with the reason in why, when it cannot be made.
    bkOAuth2* getOAuthObject(QString* why = nullptr);
    // The sign-in in the browser; every failure is shown to the user, and
    // the stored connection stays as it was.
    Q_INVOKABLE bool getAccessToken();
    // True when cAccessToken can be used for at least 900 seconds more,
    // refreshing it when fewer remain; false with the reason in cErrorText,
    // the old tokens kept.
    Q_INVOKABLE bool refreshAccessToken();

private:
    void post(const QString& text);
    // The deployment's enciphered value, deciphered; empty when unset.
    QString deployed(const char* property);

    QString m_reason;
};
