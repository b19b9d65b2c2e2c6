#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QString>
#include <QVariantList>

namespace bk {

// Drives the automation server of this user: one request and its answer per
// call, on one connection held for the client's life.
class AutomationClient {
public:
    // False when no server answers on the socket within the time.
    bool connect(const QString& socketPath, int timeoutMs = 5000);
    // The server's answer; {"error": ...} when the connection failed.
    QJsonObject call(const QString& name, const QVariantList& args = {}, int timeoutMs = 10000);

private:
    QLocalSocket m_socket;
    QByteArray m_pending;
};

} // namespace bk
