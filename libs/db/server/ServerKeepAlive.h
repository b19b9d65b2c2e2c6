#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace bk {

class ServerBackend;
class ServerConnection;

// Keeps server connections usable between queries: every interval it pings
// them ("select 1") and reconnects the ones that do not answer. A connection
// inside a transaction is left alone, since reconnecting would lose its
// work unseen. Runs on the event loop, so a ping never falls inside a query
// of the same thread.
class ServerKeepAlive : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultInterval = 300000; // nSQLKeepAliveInterval

    // Every connection of the back end.
    explicit ServerKeepAlive(ServerBackend* backend, int intervalMs = kDefaultInterval, QObject* parent = nullptr);
    // One connection of its own (an adapter's).
    explicit ServerKeepAlive(ServerConnection* connection, int intervalMs = kDefaultInterval, QObject* parent = nullptr);

    int interval() const { return m_timer.interval(); }
    // Takes effect on the running timer at once.
    void setInterval(int ms);
    bool isActive() const { return m_timer.isActive(); }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

public slots:
    // One round; answers how many connections were reconnected.
    int ping();

signals:
    void pinged(int reconnected);

private:
    QTimer m_timer;
    std::function<int()> m_round;
};

} // namespace bk
