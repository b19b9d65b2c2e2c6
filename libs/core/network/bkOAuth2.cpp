/*
 * Runs the authorization code flow on the caller's thread, driven by the signals of a local
 * QTcpServer and its sockets. startAuth resets the flow, listens and builds the address;
 * onConnection and onReadable then collect request heads, isTheRedirect filters them, and
 * handleRedirect passes the code to requestTokens, which refreshAccessToken shares. m_state
 * carries the flow's progress to the caller, while m_success and m_lastError hold the outcome of
 * direct calls. A socket is detached from m_clients before it is answered, so its later signals
 * cannot re-enter the flow.
 */
#include "bkOAuth2.h"

#include "bkHTTP.h"
#include "procutils.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <exception>
#include <utility>

namespace {

// A request line and headers longer than this are no browser's redirect.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
// The token endpoint may hold the thread that the windows share this long.
constexpr int kTokenRequestSeconds = 60;
// Connections held at once; a newer one pushes the oldest out, since the
// browser's redirect comes on the newest.
constexpr qsizetype kMaxClients = 64;
// Where the browser, or the callback page, sends the redirect.
constexpr QLatin1String kRedirectPath("/");

using Form = QList<QPair<QString, QString>>;

// Base64url without padding needs no escaping in a URL: 24 bytes give 32 characters, 48 give 64.
// The array may start uninitialized because the loop fills each byte.
QString randomText(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& c : raw) c = char(random->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// SHA-256 gives 32 bytes, so the challenge has 43 characters once the padding is dropped.
QString challengeOf(const QString& verifier)
{
    const QByteArray hash = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Serves both the query of the authorization address and the body of the token request. An '&' or
// '=' inside a name or value is percent-encoded, so it cannot split a pair.
QByteArray encodeForm(const Form& form)
{
    QByteArray out;
    for (const auto& [name, value] : form) {
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

bool isWebAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"));
}

QString paramsAsJson(const Form& params)
{
    QJsonObject o;
    // insert replaces an earlier value of the same name, so the last duplicate ends up in the
    // JSON, whereas getRedirectReqParam returns the first.
    for (const auto& [name, value] : params) o.insert(name, value);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

bkOAuth2::bkOAuth2(QObject* parent) : QObject(parent) {}

bkOAuth2::~bkOAuth2()
{
    // The connections are the server's children: cut from this object
    // first, they may go with it at any moment.
    closeClients();
    if (m_server) m_server->disconnect(this);
}

// Returns false so that a caller can record the error and leave in one statement. It does not
// touch m_state; fail is the counterpart for a flow already running.
bool bkOAuth2::fails(const QString& why)
{
    m_lastError = why;
    m_success = false;
    return false;
}

QString bkOAuth2::startAuth()
{
    stopListening();
    m_server.reset();
    m_state = 0;
    m_failureInfo.clear();
    m_response.clear();
    m_redirectParams.clear();
    m_lastError.clear();
    m_success = false;
    const auto refuse = [this](const QString& why) {
        fails(why);
        return QString();
    };
    if (!isWebAddress(cAuthorizationEndpoint)) return refuse(QStringLiteral("The authorization endpoint is not a web address."));
    if (!isWebAddress(cTokenEndpoint)) return refuse(QStringLiteral("The token endpoint is not a web address."));
    if (cClientId.trimmed().isEmpty()) return refuse(QStringLiteral("No client id is set."));
    if (!cAppCallbackUrl.isEmpty() && !isWebAddress(cAppCallbackUrl))
        return refuse(QStringLiteral("The callback address is not a web address."));
    // The comparison ignores case, but the query below names the method as S256 whatever spelling
    // was set.
    if (lCodeChallenge && cCodeChallengeMethod.compare(QLatin1String("S256"), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("Only the S256 code challenge method is supported."));
    if (nListenPort < 0 || nListenPort > 65535) return refuse(QStringLiteral("The listen port is out of range."));

    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &bkOAuth2::onConnection);
    // A burst of connections must not keep the redirect's out of the queue.
    m_server->setListenBacklogSize(256);
    if (!m_server->listen(QHostAddress(QHostAddress::LocalHost), quint16(nListenPort))) {
        const QString why = QStringLiteral("The listener cannot take port ") + QString::number(nListenPort) +
                            QStringLiteral(" on 127.0.0.1: ") + m_server->errorString();
        m_server.reset();
        return refuse(why);
    }
    // Built only after listen, because with nListenPort 0 the system picks the port and serverPort
    // knows it only then. The closing slash gives the path that isTheRedirect accepts, and the
    // token request repeats this same text.
    m_redirectUri = cAppCallbackUrl.isEmpty()
                        ? QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort()) + QLatin1Char('/')
                        : cAppCallbackUrl;
    // State and verifier are new for each flow, so a redirect left over from an earlier startAuth
    // fails the state check. handleRedirect reads lCodeChallenge again when it sends the verifier,
    // so the flag must stay unchanged until the flow ends.
    m_expectedState = randomText(24);
    m_verifier = lCodeChallenge ? randomText(48) : QString();

    Form query = {{QStringLiteral("response_type"), QStringLiteral("code")},
                  {QStringLiteral("client_id"), cClientId},
                  {QStringLiteral("redirect_uri"), m_redirectUri}};
    if (!cScope.isEmpty()) query.append({QStringLiteral("scope"), cScope});
    query.append({QStringLiteral("state"), m_expectedState});
    if (lCodeChallenge) {
        query.append({QStringLiteral("code_challenge"), challengeOf(m_verifier)});
        query.append({QStringLiteral("code_challenge_method"), QStringLiteral("S256")});
    }
    m_state = 1;
    m_success = true;
    // An endpoint that already has a query is continued with '&': /auth?p=1 becomes
    // /auth?p=1&response_type=code and so on.
    return cAuthorizationEndpoint + (cAuthorizationEndpoint.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QString::fromLatin1(encodeForm(query));
}

bool bkOAuth2::launchBrowser(const QString& url)
{
    m_lastError.clear();
    if (!isWebAddress(url)) return fails(QStringLiteral("Only a web address is opened in the browser."));
    if (bk::shellOpener().isEmpty()) return fails(QStringLiteral("No program to open web addresses is set."));
    bk::shellexec(url);
    // Success means that the address was handed to the opener; the flow's state is not changed.
    m_success = true;
    return true;
}

// The nested event loop delivers the listener's signals during the wait, so m_state can change
// inside this call and other slots may run too. A negative time counts as 0.
void bkOAuth2::sleepMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
}

void bkOAuth2::cancel()
{
    stopListening();
    // States 3 to 5 are results and stay readable after a cancel.
    if (m_state < 3) m_state = 0;
}

QString bkOAuth2::getRedirectReqParam(const QString& name) const
{
    for (const auto& [n, v] : m_redirectParams)
        if (n == name) return v;
    return {};
}

void bkOAuth2::stopListening()
{
    // The server is closed but not deleted. Accepted sockets are its children, and the one that
    // brought the redirect still has to be answered after this call.
    if (m_server) m_server->close();
    closeClients();
}

// The timer is silenced along with the socket: a timeout left connected would call drop on a
// connection that is already being answered.
void bkOAuth2::cut(const Client& c)
{
    c.timer->stop();
    c.timer->disconnect(this);
    c.socket->disconnect(this);
}

// Hands the socket back even when it is not in the list, so callers can chain on it. The caller
// must still close it and schedule its deletion.
QTcpSocket* bkOAuth2::detach(QTcpSocket* socket)
{
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        if (m_clients[i].socket == socket) {
            cut(m_clients.takeAt(i));
            break;
        }
    }
    return socket;
}

void bkOAuth2::drop(QTcpSocket* socket)
{
    detach(socket)->abort();
    // drop also runs from the timeout of a timer that is the socket's child; deleting at once
    // would destroy that timer while it is emitting.
    socket->deleteLater();
}

void bkOAuth2::closeClients()
{
    // Aborting a connection emits its signals: the list is taken whole and
    // each one cut from this object before it is aborted.
    const QList<Client> clients = std::exchange(m_clients, {});
    for (const Client& c : clients) {
        cut(c);
        c.socket->abort();
        c.socket->deleteLater();
    }
}

void bkOAuth2::onConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket) break;
        if (m_state != 1) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // With 64 connections held, the one at the front goes before the new one is appended, so
        // the list never exceeds the limit.
        if (m_clients.size() >= kMaxClients) drop(m_clients.first().socket);
        auto* timer = new QTimer(socket);
        m_clients.append({socket, timer, {}});
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
        // Started once and not restarted by incoming data, so it bounds the whole request and a
        // slow trickle of bytes does not extend it. Zero or a negative nClientTimeoutMs becomes 1
        // ms.
        timer->start(qMax(1, nClientTimeoutMs));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { detach(socket)->deleteLater(); });
        // Bytes that came with the connection signal nothing more.
        if (socket->bytesAvailable() > 0) onReadable(socket);
    }
}

void bkOAuth2::onReadable(QTcpSocket* socket)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_clients.size() && at < 0; ++i)
        if (m_clients[i].socket == socket) at = i;
    if (at < 0) return;
    QByteArray& buffer = m_clients[at].head;
    // Reads at most 16388 bytes in total: a head of 16384 plus the four that end it. A connection
    // stays listed only while its buffer holds 16384 bytes or fewer, so at least 4 are asked for.
    buffer += socket->read(kMaxRequestHead + 4 - buffer.size());
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // An incomplete head waits for the next readyRead. The whole buffer is searched, so a
    // terminator split between two reads is still found.
    if (end < 0 && buffer.size() <= kMaxRequestHead) return;
    // Copied because buffer refers to the list entry that detach removes.
    const QByteArray head = buffer.left(end);
    // One request per connection: whatever this one sends later is not read.
    detach(socket);
    try {
        if (end < 0 || end > kMaxRequestHead) {
            answerBrowser(socket, 431, QStringLiteral("The request is too large."));
            return;
        }
        Form params;
        if (!isTheRedirect(socket, head, params)) return;
        // Nothing after the redirect reaches the flow.
        stopListening();
        handleRedirect(socket, params);
    } catch (const std::exception& e) {
        // The exception becomes state 5 here, since Qt does not support exceptions passing from a
        // slot through its event loop.
        fail(5, QString::fromUtf8(e.what()));
        answerBrowser(socket, 500, QStringLiteral("The sign-in failed."));
    }
}

bool bkOAuth2::isTheRedirect(QTcpSocket* socket, const QByteArray& head, Form& params)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    // Expects method, target and version, as in GET /?code=a&state=b HTTP/1.1. A head without
    // header lines has no line break and is used whole.
    const QList<QByteArray> words = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    if (words.size() != 3 || words[0] != "GET" || !words[1].startsWith('/')) {
        answerBrowser(socket, 400, QStringLiteral("This is not a sign-in redirect."));
        return false;
    }
    const QUrl target(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(words[1]));
    if (!target.isValid() || target.path() != kRedirectPath) {
        // The browser asks for its favicon, say: that is no end of the wait.
        answerBrowser(socket, 404, QStringLiteral("There is nothing here."));
        return false;
    }
    const QUrlQuery query(target);
    // Percent escapes are decoded, but QUrlQuery leaves '+' as it is, so a+b stays a+b.
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) params.append(item);
    QStringList states;
    for (const auto& [n, v] : params)
        if (n == QLatin1String("state")) states << v;
    // A second state would leave open which of them was checked.
    if (states.size() != 1 || states[0].isEmpty() || states[0] != m_expectedState) {
        // Another page's redirect, or a forged one: its code is not used.
        answerBrowser(socket, 400, QStringLiteral("This redirect is not for this sign-in."));
        return false;
    }
    return true;
}

void bkOAuth2::handleRedirect(QTcpSocket* socket, const Form& params)
{
    // Stored first, because getRedirectReqParam below reads m_redirectParams and not the argument.
    m_redirectParams = params;
    const QString error = getRedirectReqParam(QStringLiteral("error"));
    if (!error.isEmpty()) {
        // An error wins over a code when a redirect carries both. No token request follows, so the
        // redirect's own parameters become the response text.
        m_response = paramsAsJson(params);
        const QString description = getRedirectReqParam(QStringLiteral("error_description"));
        fail(error == QLatin1String("access_denied") ? 4 : 5,
             QStringLiteral("The authorization server answered ") + error +
                 (description.isEmpty() ? QString() : QStringLiteral(": ") + description));
        // fail has just set the state, so the custom page is used for 4 only.
        answerBrowserPage(socket, m_state == 4 ? cDeniedPage : QString(),
                          QStringLiteral("The sign-in was not completed. You may close this window."));
        return;
    }
    const QString code = getRedirectReqParam(QStringLiteral("code"));
    if (code.isEmpty()) {
        fail(5, QStringLiteral("The redirect carries no authorization code."));
        answerBrowser(socket, 400, QStringLiteral("The sign-in was not completed."));
        return;
    }
    m_state = 2;
    Form form = {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                 {QStringLiteral("code"), code},
                 {QStringLiteral("redirect_uri"), m_redirectUri}};
    if (lCodeChallenge) form.append({QStringLiteral("code_verifier"), m_verifier});
    QString why;
    if (!requestTokens(form, why)) {
        fail(5, why);
        answerBrowser(socket, 200, QStringLiteral("The sign-in failed. You may close this window."));
        return;
    }
    // Set only after requestTokens has stored the access token, so a caller that sees 3 can read
    // cAccessToken at once.
    m_state = 3;
    answerBrowserPage(socket, cAllowedPage, QStringLiteral("The sign-in is complete. You may close this window."));
}

bool bkOAuth2::requestTokens(Form form, QString& why)
{
    bkHTTP http;
    http.cCAFile = cCAFile.toStdString();
    http.nTotalTimeout = kTokenRequestSeconds;
    http.cContentType = "application/x-www-form-urlencoded";
    http.addHeader("Accept", "application/json");
    if (!lUseBasicAuth) {
        form.append({QStringLiteral("client_id"), cClientId});
        if (!cClientSecret.isEmpty()) form.append({QStringLiteral("client_secret"), cClientSecret});
    }
    http.cPostBuffer = encodeForm(form).toStdString();
    const std::string body = lUseBasicAuth ? http.httpPost(cTokenEndpoint.toStdString(), cClientId.toStdString(),
                                                           cClientSecret.toStdString())
                                           : http.httpPost(cTokenEndpoint.toStdString());
    // Kept before any check, so the server's error body can be read after a failure too.
    m_response = QString::fromStdString(body);
    if (http.cResultCode.empty()) {
        why = QStringLiteral("The token endpoint did not answer: ") + QString::fromStdString(http.cErrorMsg);
        return false;
    }
    // A body that is not a JSON object gives an empty one here, so it ends in the branch for a
    // missing access token.
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    const QString access = answer.value(QStringLiteral("access_token")).toString();
    if (http.cResultCode != "200" || access.isEmpty()) {
        // Status 400 with the JSON error invalid_grant gives "The token endpoint answered 400:
        // invalid_grant".
        why = QStringLiteral("The token endpoint answered ") + QString::fromStdString(http.cResultCode);
        if (const QString error = answer.value(QStringLiteral("error")).toString(); !error.isEmpty())
            why += QStringLiteral(": ") + error;
        else if (http.cResultCode == "200")
            why += QStringLiteral(" without an access token");
        return false;
    }
    cAccessToken = access;
    // An answer without refresh_token leaves the present one in place for the next refresh.
    if (const QString refresh = answer.value(QStringLiteral("refresh_token")).toString(); !refresh.isEmpty())
        cRefreshToken = refresh;
    return true;
}

// m_state and m_failureInfo are left alone, so a refresh does not disturb the result of a finished
// flow; requestTokens does replace m_response once the endpoint call returns.
bool bkOAuth2::refreshAccessToken()
{
    m_lastError.clear();
    if (cRefreshToken.isEmpty()) return fails(QStringLiteral("No refresh token is set."));
    if (!isWebAddress(cTokenEndpoint)) return fails(QStringLiteral("The token endpoint is not a web address."));
    QString why;
    try {
        if (!requestTokens({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                            {QStringLiteral("refresh_token"), cRefreshToken}},
                           why))
            return fails(QStringLiteral("The access token was not refreshed. ") + why + QLatin1Char('.'));
    } catch (const std::exception& e) {
        return fails(QStringLiteral("The access token was not refreshed. ") + QString::fromUtf8(e.what()));
    }
    m_success = true;
    return true;
}

// Runs from socket signals after startAuth has returned, so m_success and m_lastError keep the
// values of the last direct call.
void bkOAuth2::fail(int state, const QString& info)
{
    m_state = state;
    m_failureInfo = info;
}

// A custom page is sent as it stands, without escaping, so it must be complete HTML; the message
// is escaped by answerBrowser.
void bkOAuth2::answerBrowserPage(QTcpSocket* socket, const QString& page, const QString& message)
{
    if (page.isEmpty()) answerBrowser(socket, 200, message);
    else sendPage(socket, 200, page.toUtf8());
}

void bkOAuth2::answerBrowser(QTcpSocket* socket, int status, const QString& message)
{
    sendPage(socket, status,
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign-in</title></head><body><p>" +
                 message.toHtmlEscaped().toUtf8() + "</p></body></html>");
}

void bkOAuth2::sendPage(QTcpSocket* socket, int status, const QByteArray& body)
{
    const QByteArray reason = status == 200   ? "OK"
                              : status == 404 ? "Not Found"
                              : status == 431 ? "Request Header Fields Too Large"
                              : status == 500 ? "Internal Server Error"
                                              : "Bad Request";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
                  "Content-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The caller may end the flow, and the listener with it, as soon as the
    // state says so: the page goes out now.
    socket->flush();
    // Each wait lasts at most 2 seconds and a failed one ends the loop, so a browser that stops
    // reading does not hold the thread for good.
    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
    }
    socket->disconnectFromHost();
    // The socket's own readyRead may still be on the call stack, so its deletion has to wait for
    // the event loop.
    socket->deleteLater();
}
