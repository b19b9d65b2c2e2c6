#include "AutomationServer.h"

#include "automation.h"
#include "procutils.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerShellClasses.h"
#include "registerUiClasses.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cstdio>

namespace bk {

namespace {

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

AutomationServer::~AutomationServer() = default;

QString AutomationServer::socketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/wexmora-automation");
}

bool AutomationServer::listen(QString* why)
{
    const QString path = socketPath();
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        if (why) *why = QStringLiteral("Another automation server answers on ") + path;
        return false;
    }
    // Only a socket that nobody answers on is left over from a run that ended.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        if (why) *why = m_server->errorString();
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
    ++m_clients;
    auto* object = new automation(socket);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, object, buffer] {
        *buffer += socket->readAll();
        qsizetype end;
        while ((end = buffer->indexOf('\n')) >= 0) {
            const QByteArray line = buffer->left(end);
            buffer->remove(0, end + 1);
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
            const QJsonObject reply = doc.isObject() ? answer(object, doc.object())
                                                     : QJsonObject{{QStringLiteral("error"), error.errorString()}};
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        socket->deleteLater();
        if (--m_clients == 0) QCoreApplication::quit();
    });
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
    std::fprintf(stdout, "%s\n", AutomationServer::socketPath().toUtf8().constData());
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace bk
