#include "AutomationServer.h"

#include "LockFile.h"
#include "automation.h"
#include "bkOptionsJSON.h"
#include "bkRuntimeError.h"
#include "procutils.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerShellClasses.h"
#include "registerUiClasses.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bk {

namespace {

// What is read from a socket at a time, and all Qt keeps of it unread: a
// line is gathered by the server, up to its limit, never by the socket.
constexpr qint64 kChunk = 64 * 1024;

QByteArray lineOf(const QJsonObject& reply) { return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n'; }

QJsonValue toJson(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QJsonValue::Null;
    return QJsonValue::fromVariant(v);
}

} // namespace

AutomationServer::AutomationServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Other users of the machine can neither connect nor see the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &AutomationServer::accept);
}

AutomationServer::~AutomationServer()
{
    // The socket goes while the lock is still held: a server started next
    // must not find its own socket removed by this one.
    m_server->close();
}

QString AutomationServer::socketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/wexmora-automation");
}

QString AutomationServer::settingsPath()
{
    QString home = specialfolders(Value(std::string("APPDATA")));
    if (!home.endsWith(QLatin1Char('/'))) home += QLatin1Char('/');
    return home + QStringLiteral("Wexmora/Automation.json");
}

int AutomationServer::executeTimeLimitMs()
{
    bkOptionsJSON settings;
    settings.setProperty("cFileUser", settingsPath());
    settings.registerOption(QStringLiteral("nExecuteTimeLimit"), double(kDefaultTimeLimitSeconds), true);
    settings.updateCounts();
    settings.load(QStringLiteral("user"));
    const double seconds = settings.property("nExecuteTimeLimit").toDouble();
    if (!(seconds > 0)) return 0;
    return int(std::min(seconds * 1000.0, double(std::numeric_limits<int>::max())));
}

bool AutomationServer::listen(QString* why)
{
    const QString path = socketPath();
    try {
        m_lock = std::make_unique<LockFile>(QFile::encodeName(path).toStdString(), true);
    } catch (const bkRuntimeError& e) {
        if (why)
            *why = e.number() == err::FileInUse ? QStringLiteral("Another automation server of this user runs on ") + path
                                                : QString::fromStdString(e.message());
        return false;
    }
    // The lock's holder is the one server: a socket found there is left over
    // from a run that ended.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        if (why) *why = m_server->errorString();
        m_lock.reset();
        return false;
    }
    return true;
}

QJsonObject AutomationServer::answer(QObject* object, const QJsonObject& request)
{
    auto* a = qobject_cast<automation*>(object);
    const QString call = request.value(QStringLiteral("call")).toString();
    QVariantList args = request.value(QStringLiteral("args")).toArray().toVariantList();
    QJsonObject out;
    if (call.compare(QLatin1String("execute"), Qt::CaseInsensitive) == 0) {
        out.insert(QStringLiteral("result"), toJson(a->execute(args)));
        // Arrays are passed by reference: the client gets them back.
        out.insert(QStringLiteral("args"), QJsonArray::fromVariantList(args));
    }
    else if (call.compare(QLatin1String("start"), Qt::CaseInsensitive) == 0)
        a->start(args.value(0).toString());
    else if (call.compare(QLatin1String("howToCall"), Qt::CaseInsensitive) == 0)
        out.insert(QStringLiteral("result"), a->howToCall());
    else if (call.compare(QLatin1String("helloWorldText"), Qt::CaseInsensitive) == 0)
        out.insert(QStringLiteral("result"), a->helloWorldText());
    else if (call.compare(QLatin1String("helloWorldBox"), Qt::CaseInsensitive) == 0)
        a->helloWorldBox();
    else if (!QStringList{"cStatus", "lSuccess", "lStarted"}.contains(call, Qt::CaseInsensitive))
        return {{QStringLiteral("error"), QStringLiteral("Unknown call \"") + call + QStringLiteral("\".")}};
    out.insert(QStringLiteral("cStatus"), a->cStatus());
    out.insert(QStringLiteral("lSuccess"), a->lSuccess());
    out.insert(QStringLiteral("lStarted"), a->lStarted());
    return out;
}

void AutomationServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) serve(socket);
}

void AutomationServer::serve(QLocalSocket* socket)
{
    auto* object = new automation(socket);
    object->setTimeLimit(m_timeLimitMs);
    socket->setReadBufferSize(kChunk);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { take(socket, *buffer); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        socket->deleteLater();
        if (socket->property("client").toBool() && --m_clients == 0) QCoreApplication::quit();
    });
}

void AutomationServer::take(QLocalSocket* socket, QByteArray& buffer)
{
    if (socket->property("refused").toBool()) return;
    while (socket->bytesAvailable() > 0) {
        buffer += socket->read(kChunk);
        qsizetype end;
        while ((end = buffer.indexOf('\n')) >= 0 && end <= kMaxLine) {
            if (!socket->property("client").toBool()) {
                socket->setProperty("client", true);
                ++m_clients;
            }
            m_queue.push_back({socket, buffer.left(end)});
            buffer.remove(0, end + 1);
        }
        if (end > kMaxLine || buffer.size() > kMaxLine) {
            // What follows is not read: the connection ends once the answer is out.
            buffer.clear();
            buffer.squeeze();
            socket->setProperty("refused", true);
            socket->write(lineOf({{QStringLiteral("error"),
                                   QStringLiteral("The request is longer than %1 bytes; the connection is closed.")
                                       .arg(kMaxLine)}}));
            socket->disconnectFromServer();
            break;
        }
    }
    answerQueued();
}

void AutomationServer::answerQueued()
{
    // A script that lets events run (a wait, a download) must not have
    // another request answered inside it: that one waits for its turn.
    if (m_answering) return;
    m_answering = true;
    while (!m_queue.empty()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        if (!request.socket) continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(request.line, &error);
        QObject* object = request.socket->findChild<automation*>(QString(), Qt::FindDirectChildrenOnly);
        const QJsonObject reply = doc.isObject() ? answer(object, doc.object())
                                                 : QJsonObject{{QStringLiteral("error"), error.errorString()}};
        if (request.socket) request.socket->write(lineOf(reply));
    }
    m_answering = false;
}

int runAutomationServer(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const QString root = qEnvironmentVariable("WEXMORA_COMMON_ROOT"); !root.isEmpty()) setCommonFoldersRoot(root);
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    core::registerClasses();
    data::registerClasses();
    ui::registerClasses();
    shell::registerClasses();
    AutomationServer server;
    QString why;
    if (!server.listen(&why)) {
        std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        return 1;
    }
    server.setExecuteTimeLimit(AutomationServer::executeTimeLimitMs());
    std::fprintf(stdout, "%s\n", AutomationServer::socketPath().toUtf8().constData());
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace bk
