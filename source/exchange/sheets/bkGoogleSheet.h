#pragma once

#include "bkSpreadsheet.h"

class bkOAuth2;

// The Google Sheets client. This part of it signs in: before every request
// it trades the stored refresh token for a fresh access token, and only when
// that fails does the user sign in again in the browser (the desktop's, or
// the program's browser dialog), by the authorisation code flow with PKCE,
// the redirect coming back to a listener on 127.0.0.1. The token endpoint's
// answer is kept in the token file (googleTokenFile.h), in the user's
// application home or, with lUseGlobalCreds, in the shared global path.
//
// The client id and secret are the installation's (WEXMORA_GOOGLE_CLIENT_ID,
// WEXMORA_GOOGLE_CLIENT_SECRET, sealed with the installation key); their
// property names are among the secret names, so dumps and traces hide them.
class bkGoogleSheet : public bkSpreadsheet {
    Q_OBJECT
    Q_PROPERTY(QString cClientID MEMBER m_cClientID)
    Q_PROPERTY(QString cSecret MEMBER m_cSecret)
    Q_PROPERTY(QString cToken MEMBER m_cToken)
    Q_PROPERTY(QString cTokenFile MEMBER m_cTokenFile)
    Q_PROPERTY(bool lUseGlobalCreds READ lUseGlobalCreds WRITE setLUseGlobalCreds)
    Q_PROPERTY(bool lUseDefaultBrowser MEMBER m_lUseDefaultBrowser)
    Q_PROPERTY(int nListenPort MEMBER m_nListenPort)
    // The provider's endpoints; a deployment (or a test) may point elsewhere.
    Q_PROPERTY(QString cAuthorizationEndpoint MEMBER m_cAuthorizationEndpoint)
    Q_PROPERTY(QString cTokenEndpoint MEMBER m_cTokenEndpoint)
    // How long the browser is waited for, in ms: the desktop's, the dialog.
    Q_PROPERTY(int nBrowserWaitMs MEMBER m_nBrowserWaitMs)
    Q_PROPERTY(int nDialogWaitMs MEMBER m_nDialogWaitMs)

public:
    explicit bkGoogleSheet(QObject* parent = nullptr);
    ~bkGoogleSheet() override;

    // The base's, then the client's registration and setTokenFilePath.
    bool init(const QVariantList& values = {}) override;

    bool lUseGlobalCreds() const { return m_lUseGlobalCreds; }
    // Moves the token file at once.
    void setLUseGlobalCreds(bool on);
    QString cToken() const { return m_cToken; }
    QString cTokenFile() const { return m_cTokenFile; }

    // A new OAuth2 object set up for the sign-in; the caller owns it, null
    // when the factory makes none.
    bkOAuth2* getOAuth2Object();
    void setTokenFilePath();

    static const QString kAllowedPage;
    static const QString kDeniedPage;
    static const QString kScope;

    // The sign-in's own: public for the callers that only need a token.
    bool getToken();

protected:
    bool refreshToken();
    bool authorizeViaBrowser(const QString& authUrl, bkOAuth2& flow);

private:
    bool waitInDesktopBrowser(const QString& authUrl, bkOAuth2& flow);
    void waitInDialog(const QString& authUrl, bkOAuth2& flow);

    QString m_cClientID;
    QString m_cSecret;
    QString m_cToken;
    QString m_cTokenFile = QStringLiteral("googleSheetsToken.json");
    bool m_lUseGlobalCreds = false;
    bool m_lUseDefaultBrowser = true;
    int m_nListenPort = 56789;
    QString m_cAuthorizationEndpoint;
    QString m_cTokenEndpoint;
    int m_nBrowserWaitMs = 120000;
    int m_nDialogWaitMs = 300000;
};
