#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace bk {

class LockFile;

// The automation class published on a local socket in the user's runtime
// folder, readable and writable by that user only (no network). Each
// connection holds one automation object; a request is one JSON object per
// line, {"call": name, "args": [...]}, and so is its answer,
// {"result": ..., "cStatus": ..., "lSuccess": ..., "lStarted": ...} or
// {"error": text}. A line longer than kMaxLine is answered with an error and
// the connection dropped. A connection is a client from its first request
// on: one that leaves without asking (a check whether the socket answers)
// is not, and the server ends when its last client has gone.
//
// Requests are answered one at a time, in the order they came, as the
// program's objects belong to this one thread; so that a script that never
// ends cannot hold the others, each execute is stopped after the time limit
// of the settings, and its client told in cStatus.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLine = 8 * 1024 * 1024;
    static constexpr int kDefaultTimeLimitSeconds = 300;

    explicit AutomationServer(QObject* parent = nullptr);
    ~AutomationServer() override;

    // The socket of this user.
    static QString socketPath();
    // The service's settings, in the per-user home folder: nExecuteTimeLimit,
    // the seconds one execute may run (0: no limit). A missing file is
    // written with the defaults.
    static QString settingsPath();
    // The limit of the settings file, in milliseconds.
    static int executeTimeLimitMs();

    // False, with the reason, when another server of this user runs or the
    // socket cannot be made. The one server is the holder of the lock beside
    // the socket, held for the server's life.
    bool listen(QString* why = nullptr);
    void setExecuteTimeLimit(int ms) { m_timeLimitMs = ms; }

    // One request answered by the connection's object.
    static QJsonObject answer(QObject* automation, const QJsonObject& request);

private:
    struct Request {
        QPointer<QLocalSocket> socket;
        QByteArray line;
    };

    void accept();
    void serve(QLocalSocket* socket);
    void take(QLocalSocket* socket, QByteArray& buffer);
    void answerQueued();

    QLocalServer* m_server;
    std::unique_ptr<LockFile> m_lock;
    std::deque<Request> m_queue;
    bool m_answering = false;
    int m_clients = 0;
    int m_timeLimitMs = 0;
};

// `wexmora --automation`: the server's event loop; the exit code.
int runAutomationServer(int argc, char** argv);

} // namespace bk
