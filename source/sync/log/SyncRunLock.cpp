#include "SyncRunLock.h"

#include "CatalogSettings.h"
#include "LockFile.h"
#include "ServerConnection.h"
#include "bkRuntimeError.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <chrono>
#include <map>
#include <thread>
#include <unistd.h>

namespace bk::sync {

namespace {

// The server lock's key: one per catalogue database, the same on every
// workstation. PostgreSQL keeps a key below 2^31 as classid 0 and objid key.
constexpr qint64 kServerKey = 1465404755;
const char* const kServerResource = "WexmoraSyncLog";
constexpr int kAttempts = 4;
constexpr std::chrono::milliseconds kBetweenAttempts{10};

// Locks of this process by key: a second engine here must not take the
// flock through a descriptor of its own (flock would refuse it like a
// stranger), and must hear that the holder is here, not elsewhere.
std::map<QString, int>& heldHere()
{
    static std::map<QString, int> held;
    return held;
}

bool isHeldHere(const QString& key) { return heldHere().count(key) > 0; }

std::unique_ptr<ServerConnection> connect(const QString& connectionString)
{
    auto c = std::make_unique<ServerConnection>(connectionString.toStdString());
    std::string why;
    if (!c->open(why)) throw bkRuntimeError(ServerConnection::kConnectivityError, why);
    return c;
}

bool takeOnServer(ServerConnection& c)
{
    if (c.dialect().isSqlServer()) {
        QSqlQuery q = c.run(std::string("SET NOCOUNT ON; DECLARE @r INT; EXEC @r = sp_getapplock @Resource = N'") +
                            kServerResource +
                            "', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @r");
        return q.next() && q.value(0).toInt() >= 0;
    }
    QSqlQuery q = c.run("SELECT pg_try_advisory_lock(?)", {QVariant(kServerKey)});
    return q.next() && q.value(0).toBool();
}

// Asked without taking the lock, so the question never refuses a start.
bool heldOnServer(ServerConnection& c)
{
    if (c.dialect().isSqlServer()) {
        QSqlQuery q = c.run(std::string("SELECT APPLOCK_TEST('public', N'") + kServerResource +
                            "', 'Exclusive', 'Session')");
        return q.next() && q.value(0).toInt() == 0;
    }
    QSqlQuery q = c.run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 0 "
                        "AND objid::bigint = ? AND objsubid = 1 "
                        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())",
                        {QVariant(kServerKey)});
    return q.next() && q.value(0).toLongLong() > 0;
}

} // namespace

qint64 SyncRunLock::serverKey() { return kServerKey; }

QString SyncRunLock::Place::key() const
{
    if (server) return QStringLiteral("server:") + connectionString;
    return QFileInfo(logBase + QStringLiteral(".lck")).absoluteFilePath();
}

SyncRunLock::Place SyncRunLock::current(const QString& logBase)
{
    Place p;
    p.logBase = logBase;
    p.server = catalog::settingText("oApp", "cDBType").compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0;
    if (p.server) p.connectionString = catalog::settingText("oApp", "cDBConnectionString");
    return p;
}

SyncRunLock::~SyncRunLock()
{
    heldHere().erase(m_key);
    if (m_fd >= 0) ::close(m_fd);
    // Given back before the connection closes: the server notices a closed
    // connection only after a while, and a start elsewhere must not meet
    // the lock of an engine that is gone. (A holder that dies leaves that
    // to the server.)
    if (m_server && m_server->isOpen()) {
        try {
            if (m_server->dialect().isSqlServer())
                m_server->run(std::string("EXEC sp_releaseapplock @Resource = N'") + kServerResource +
                              "', @LockOwner = 'Session'");
            else
                m_server->run("SELECT pg_advisory_unlock(?)", {QVariant(kServerKey)});
        } catch (const bkRuntimeError&) {
            // The connection is lost: the server frees the lock with it.
        }
    }
    m_server.reset();
}

std::unique_ptr<SyncRunLock> SyncRunLock::take(const Place& place)
{
    const QString key = place.key();
    if (isHeldHere(key)) return nullptr;
    std::unique_ptr<SyncRunLock> lock(new SyncRunLock);
    if (place.server) {
        lock->m_server = connect(place.connectionString);
        if (!takeOnServer(*lock->m_server)) return nullptr;
    } else {
        // Another workstation's question (holder) holds a shared lock for a
        // moment: a refusal is asked again a few times before it stands, so
        // a question never refuses a start. A running engine holds the lock
        // for its whole run.
        for (int attempt = 1;; ++attempt) {
            try {
                LockFile file(place.logBase.toStdString(), true);
                lock->m_fd = file.release();
                break;
            } catch (const bkRuntimeError& e) {
                if (e.number() != err::FileInUse) throw;
                if (attempt == kAttempts) return nullptr;
            }
            std::this_thread::sleep_for(kBetweenAttempts);
        }
    }
    lock->m_key = key;
    heldHere()[key] = 1;
    return lock;
}

SyncRunLock::Holder SyncRunLock::holder(const Place& place)
{
    if (isHeldHere(place.key())) return Holder::ThisProcess;
    if (place.server) {
        auto c = connect(place.connectionString);
        return heldOnServer(*c) ? Holder::Elsewhere : Holder::Nobody;
    }
    try {
        // A shared lock for the moment of the question: other questions
        // pass beside it.
        LockFile probe(place.logBase.toStdString(), false);
        return Holder::Nobody;
    } catch (const bkRuntimeError& e) {
        if (e.number() == err::FileInUse) return Holder::Elsewhere;
        throw;
    }
}

} // namespace bk::sync
