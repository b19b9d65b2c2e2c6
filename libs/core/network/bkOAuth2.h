#pragma once

#include "bkTimerChilkatOAuth2.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

// An OAuth2 client for the authorisation code flow in the user's browser:
// startAuth gives the address to open and starts a listener for the
// browser's redirect, which carries the code that is then exchanged at the
// token endpoint. Optional PKCE ("S256"), the client's credentials by Basic
// authentication or in the body, and refresh.
//
// Safe form of the listener: it binds 127.0.0.1 only and takes one redirect,
// then closes, so a later request is refused. The redirect is the request
// for "/" that brings back the random state sent with the authorisation
// request, once; anything else that reaches the port (a browser's spare
// sockets and favicon request, another local program) is answered and
// closed, a connection that sends no whole request within nClientTimeoutMs
// is closed, and the wait goes on. The code verifier comes from the
// system's random source. The listener runs on the caller's thread: the caller waits with
// sleepMs, which keeps the thread's events (windows, timers, the listener)
// going. Tokens, the client secret and the verifier are never part of an
// error text.
//
// nAuthFlowState: 0 no flow, 1 waiting for the redirect, 2 exchanging the
// code, 3 completed, 4 access denied, 5 failed.
class bkOAuth2 : public QObject, public bkTimerChilkatOAuth2::Flow {
    Q_OBJECT
    // The page registered as the redirect address, which hands the browser
    // on to the listener; empty: the browser comes straight to the listener.
    Q_PROPERTY(QString cAppCallbackUrl MEMBER cAppCallbackUrl)
    // 0: any free port (the redirect address names the one taken).
    Q_PROPERTY(int nListenPort MEMBER nListenPort)
    Q_PROPERTY(QString cAuthorizationEndpoint MEMBER cAuthorizationEndpoint)
    Q_PROPERTY(QString cTokenEndpoint MEMBER cTokenEndpoint)
    Q_PROPERTY(QString cClientId MEMBER cClientId)
    Q_PROPERTY(QString cClientSecret MEMBER cClientSecret)
    Q_PROPERTY(bool lUseBasicAuth MEMBER lUseBasicAuth)
    Q_PROPERTY(bool lCodeChallenge MEMBER lCodeChallenge)
    Q_PROPERTY(QString cCodeChallengeMethod MEMBER cCodeChallengeMethod)
    Q_PROPERTY(QString cScope MEMBER cScope)
    Q_PROPERTY(QString cAccessToken MEMBER cAccessToken)
    Q_PROPERTY(QString cRefreshToken MEMBER cRefreshToken)
    // Authorities to trust at the token endpoint instead of the system's.
    Q_PROPERTY(QString cCAFile MEMBER cCAFile)
    // How long a connection to the listener may take to send its request.
    Q_PROPERTY(int nClientTimeoutMs MEMBER nClientTimeoutMs)
    // The whole page the browser shows once access was allowed, or denied;
    // empty: a short page of the listener's own.
    Q_PROPERTY(QString cAllowedPage MEMBER cAllowedPage)
    Q_PROPERTY(QString cDeniedPage MEMBER cDeniedPage)
    Q_PROPERTY(int nAuthFlowState READ flowState)
    Q_PROPERTY(QString cFailureInfo READ failureInfo)
    Q_PROPERTY(QString cAccessTokenResponse READ accessTokenResponse)
    Q_PROPERTY(QString cLastErrorText READ lastErrorText)
    Q_PROPERTY(bool lLastMethodSuccess READ lastMethodSuccess)

public:
    explicit bkOAuth2(QObject* parent = nullptr);
    ~bkOAuth2() override;

    QString cAppCallbackUrl;
    int nListenPort = 3017;
    QString cAuthorizationEndpoint;
    QString cTokenEndpoint;
    QString cClientId;
    QString cClientSecret;
    bool lUseBasicAuth = false;
    bool lCodeChallenge = false;
    QString cCodeChallengeMethod = QStringLiteral("S256");
    QString cScope;
    QString cAccessToken;
    QString cRefreshToken;
    QString cCAFile;
    int nClientTimeoutMs = 10000;
    QString cAllowedPage;
    QString cDeniedPage;

    // The authorisation address, with the listener started; empty (and
    // lLastMethodSuccess false, cLastErrorText) when it cannot start.
    Q_INVOKABLE QString startAuth();
    // Opens the address with the desktop's opener (shellexec).
    Q_INVOKABLE bool launchBrowser(const QString& url);
    // Waits, keeping the thread's events going.
    Q_INVOKABLE void sleepMs(int ms);
    // Stops listening; a flow still waiting goes back to 0.
    Q_INVOKABLE void cancel();
    // A parameter of the redirect request, decoded; empty when it had none.
    Q_INVOKABLE QString getRedirectReqParam(const QString& name) const;
    // A new access token for cRefreshToken; the token endpoint may hand a
    // new refresh token too. On failure both stay as they were.
    Q_INVOKABLE bool refreshAccessToken();

    int flowState() const override { return m_state; }
    QString failureInfo() const { return m_failureInfo; }
    QString accessTokenResponse() const { return m_response; }
    QString lastErrorText() const { return m_lastError; }
    bool lastMethodSuccess() const { return m_success; }
    // The address the authorisation server sends the browser back to.
    QString redirectUri() const { return m_redirectUri; }

private:
    struct Client {
        QTcpSocket* socket;
        QTimer* timer; // the socket's child
        QByteArray head;
    };

    void onConnection();
    void onReadable(QTcpSocket* socket);
    // Answers a request that is not this sign-in's redirect; true when it is.
    bool isTheRedirect(QTcpSocket* socket, const QByteArray& head, QList<QPair<QString, QString>>& params);
    void handleRedirect(QTcpSocket* socket, const QList<QPair<QString, QString>>& params);
    // Takes the connection out of the list and cuts it from this object, so
    // that nothing it does later reaches the flow.
    QTcpSocket* detach(QTcpSocket* socket);
    void cut(const Client& client);
    void drop(QTcpSocket* socket);
    void closeClients();
    // Posts the form to the token endpoint; the parsed answer's access token
    // (and refresh token, when one came) on success.
    bool requestTokens(QList<QPair<QString, QString>> form, QString& why);
    void fail(int state, const QString& info);
    void answerBrowser(QTcpSocket* socket, int status, const QString& message);
    // The page as given, or the message in a page of the listener's own.
    void answerBrowserPage(QTcpSocket* socket, const QString& page, const QString& message);
    void sendPage(QTcpSocket* socket, int status, const QByteArray& body);
    void stopListening();
    bool fails(const QString& why);

    int m_state = 0;
    QString m_failureInfo;
    QString m_response;
    QString m_lastError;
    bool m_success = false;
    QString m_redirectUri;
    QString m_expectedState;
    QString m_verifier;
    QList<QPair<QString, QString>> m_redirectParams;
    std::unique_ptr<QTcpServer> m_server;
    // Oldest first.
    QList<Client> m_clients;
};
