#include "AutomationClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace bk {

bool AutomationClient::connect(const QString& socketPath, int timeoutMs)
{
    m_socket.connectToServer(socketPath);
    return m_socket.waitForConnected(timeoutMs);
}

QJsonObject AutomationClient::call(const QString& name, const QVariantList& args, int timeoutMs)
{
    const QJsonObject request{{QStringLiteral("call"), name}, {QStringLiteral("args"), QJsonArray::fromVariantList(args)}};
    m_socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!m_socket.waitForBytesWritten(timeoutMs)) return {{QStringLiteral("error"), m_socket.errorString()}};
    QElapsedTimer clock;
    clock.start();
    while (!m_pending.contains('\n')) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !m_socket.waitForReadyRead(left)) return {{QStringLiteral("error"), QStringLiteral("No answer.")}};
        m_pending += m_socket.readAll();
    }
    const qsizetype end = m_pending.indexOf('\n');
    const QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    return QJsonDocument::fromJson(line).object();
}

} // namespace bk
