/*
 * Runs a stored round function on a timer; both constructors differ only in that function, and
 * ping() calls it, whether from the timer or directly, and emits the count.
 */
#include "ServerKeepAlive.h"

#include "ServerBackend.h"
#include "ServerConnection.h"

namespace bk {

// The pointer is captured, not owned: the back end must outlive this object or its timer be
// stopped first.
ServerKeepAlive::ServerKeepAlive(ServerBackend* backend, int intervalMs, QObject* parent)
    : QObject(parent), m_round([backend] { return backend ? backend->keepAlive() : 0; })
{
    m_timer.setInterval(intervalMs > 0 ? intervalMs : kDefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &ServerKeepAlive::ping);
    m_timer.start();
}

ServerKeepAlive::ServerKeepAlive(ServerConnection* connection, int intervalMs, QObject* parent)
    : QObject(parent), m_round([connection] {
          // The depth is tested first, so no ping enters an open transaction.
          if (!connection || connection->transactionDepth() > 0 || connection->ping()) return 0;
          std::string why;
          return connection->reconnect(why) ? 1 : 0;
      })
{
    m_timer.setInterval(intervalMs > 0 ? intervalMs : kDefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &ServerKeepAlive::ping);
    m_timer.start();
}

void ServerKeepAlive::setInterval(int ms)
{
    m_timer.setInterval(ms > 0 ? ms : kDefaultInterval);
}

int ServerKeepAlive::ping()
{
    int n = 0;
    // Nothing may leave a timer's slot; a failed ping waits for the next round.
    try {
        n = m_round();
    } catch (...) {
    }
    // Emitted after a failed round too, with 0.
    emit pinged(n);
    return n;
}

} // namespace bk
