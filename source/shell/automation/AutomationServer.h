#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace bk {

// The automation class published on a local socket in the user's runtime
// folder, readable and writable by that user only (no network). Each
// connection holds one automation object; a request is one JSON object per
// line, {"call": name, "args": [...]}, and so is its answer,
// {"result": ..., "cStatus": ..., "lSuccess": ..., "lStarted": ...} or
// {"error": text}. The server ends when its last client has gone.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    explicit AutomationServer(QObject* parent = nullptr);
    ~AutomationServer() override;

    // The socket of this user.
    static QString socketPath();
    // False, with the reason, when the socket cannot be made or another
    // server of this user already answers on it.
    bool listen(QString* why = nullptr);

    // One request answered by the connection's object.
    static QJsonObject answer(QObject* automation, const QJsonObject& request);

private:
    void accept();
    void serve(QLocalSocket* socket);

    QLocalServer* m_server;
    int m_clients = 0;
};

// `wexmora --automation`: the server's event loop; the exit code.
int runAutomationServer(int argc, char** argv);

} // namespace bk
