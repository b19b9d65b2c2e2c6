/*
 * Keeps the nested transactions of a data session over its SQLite files and server connections
 * together. begin() pushes a level that covers every connection known so far, and a connection
 * opened later joins all open levels, so each level can commit or roll back as a whole. Undo
 * actions registered on a level run when it rolls back and pass to the enclosing level when it
 * commits. CatalogLevel ties one level to a scope: finish() settles it, and the destructor rolls
 * it back if it is still open.
 */
#include "CatalogTransactions.h"

#include "DataSession.h"
#include "bkRuntimeError.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bk {

namespace {
std::map<int, std::unique_ptr<CatalogTransactions>>& registry()
{
    static std::map<int, std::unique_ptr<CatalogTransactions>> r;
    return r;
}
} // namespace

// Erasing the manager of an ended session runs its destructor, which rolls back the levels left
// open. The returned reference holds until that manager is erased here or by closeAll().
CatalogTransactions& CatalogTransactions::of(DataSession& session)
{
    auto& r = registry();
    // Session ids are never reused, so a manager of an ended session can go.
    for (auto it = r.begin(); it != r.end();)
        it = (it->first == session.id() || DataSession::byId(it->first)) ? std::next(it) : r.erase(it);
    auto& m = r[session.id()];
    if (!m) m.reset(new CatalogTransactions(session.id()));
    return *m;
}

CatalogTransactions* CatalogTransactions::find(int sessionId)
{
    auto& r = registry();
    auto it = r.find(sessionId);
    return it == r.end() ? nullptr : it->second.get();
}

void CatalogTransactions::closeAll() { registry().clear(); }

CatalogTransactions::~CatalogTransactions()
{
    // Open levels of a session that ends are rolled back, innermost first.
    while (!m_levels.empty()) {
        rollbackServers(m_levels.back());
        m_levels.pop_back();
    }
}

// Different spellings of one path share a key and so one connection. The file need not exist yet;
// if the path cannot be resolved, it serves as its own key.
std::string CatalogTransactions::key(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

bool CatalogTransactions::hasConnection(const std::string& path) const
{
    return m_connections.count(key(path)) > 0;
}

SqliteDatabase& CatalogTransactions::connection(const std::string& path)
{
    // Looks up the spelling as given first, which spares the file system calls in key(). m_byPath
    // only points to databases that m_connections owns.
    if (auto known = m_byPath.find(path); known != m_byPath.end()) return *known->second;
    const std::string k = key(path);
    auto it = m_connections.find(k);
    if (it != m_connections.end()) {
        m_byPath.emplace(path, it->second.get());
        return *it->second;
    }
    auto db = SqliteDatabase::open(k, m_sessionId, SqliteOptions{}, false);
    SqliteDatabase& ref = *db;
    m_connections.emplace(k, std::move(db));
    m_byPath.emplace(path, &ref);
    // One transaction per open level, outermost first, so that each level finds its own to end.
    for (Level& l : m_levels) l.tx.push_back(std::make_unique<SqliteDatabase::Transaction>(ref));
    return ref;
}

std::shared_ptr<ServerBackend> CatalogTransactions::server(const std::string& connectionString, std::string& errorText)
{
    auto it = m_servers.find(connectionString);
    if (it != m_servers.end()) return it->second;
    DataSession* s = session();
    if (!s) {
        errorText = "The data session has ended.";
        return nullptr;
    }
    auto b = std::make_shared<ServerBackend>(connectionString);
    ServerConnection* c = nullptr;
    try {
        c = &b->connection(*s);
        // A connection made while levels are open joins every one of them.
        for (Level& l : m_levels) {
            c->begin();
            l.server.push_back(c);
        }
    } catch (const bkRuntimeError& e) {
        // No level may keep a connection that did not join them all. It is not entered in
        // m_servers either, so the next call tries afresh.
        for (Level& l : m_levels) std::erase(l.server, c);
        errorText = ServerConnection::redact(e.message());
        return nullptr;
    }
    m_servers.emplace(connectionString, b);
    return b;
}

void CatalogTransactions::begin()
{
    // The level is built aside and pushed only when everything has begun. On failure the servers
    // are rolled back, the SQLite transactions go with the local object, and m_levels is
    // unchanged.
    Level l;
    for (auto& [path, db] : m_connections) l.tx.push_back(std::make_unique<SqliteDatabase::Transaction>(*db));
    DataSession* s = session();
    try {
        for (auto& [cs, b] : m_servers) {
            if (!s) break;
            ServerConnection& c = b->connection(*s);
            c.begin();
            l.server.push_back(&c);
        }
    } catch (...) {
        rollbackServers(l);
        throw;
    }
    m_levels.push_back(std::move(l));
}

void CatalogTransactions::rollbackServers(Level& l)
{
    for (auto it = l.server.rbegin(); it != l.server.rend(); ++it) {
        try {
            (*it)->rollback();
        } catch (const bkRuntimeError&) {
            // A connection that failed has lost its transaction anyway.
        }
    }
    l.server.clear();
}

void CatalogTransactions::commit()
{
    if (m_levels.empty()) throw bkRuntimeError(err::InvalidOperation, "No transaction to commit.");
    Level& l = m_levels.back();
    // The servers first: one that refuses takes the whole level back with it.
    for (std::size_t i = 0; i < l.server.size(); ++i) {
        try {
            l.server[i]->commit();
        } catch (...) {
            // Those before it have committed; it and the rest go back.
            l.server.erase(l.server.begin(), l.server.begin() + std::ptrdiff_t(i));
            rollbackLevel();
            throw;
        }
    }
    l.server.clear();
    for (auto& t : l.tx) t->commit();
    // Taken out before pop_back(), which destroys the level l refers to.
    std::vector<std::function<void()>> undo = std::move(l.undo);
    const bool failed = l.failed;
    m_levels.pop_back();
    // An enclosing level that rolls back must still undo what this one wrote.
    if (!m_levels.empty()) {
        for (auto& u : undo) m_levels.back().undo.push_back(std::move(u));
        if (failed) m_levels.back().failed = true;
    }
}

void CatalogTransactions::rollbackLevel()
{
    if (m_levels.empty()) return;
    // The level leaves the stack before its undo actions run, so they see the enclosing level as
    // the current one. They run after the databases have gone back, the last registered first.
    Level l = std::move(m_levels.back());
    m_levels.pop_back();
    // Innermost savepoints first, as they were opened.
    rollbackServers(l);
    while (!l.tx.empty()) l.tx.pop_back();
    for (auto it = l.undo.rbegin(); it != l.undo.rend(); ++it) (*it)();
}

// Without an open level the action is dropped.
void CatalogTransactions::onRollback(std::function<void()> undo)
{
    if (!m_levels.empty()) m_levels.back().undo.push_back(std::move(undo));
}

void CatalogTransactions::markFailed()
{
    if (!m_levels.empty()) m_levels.back().failed = true;
}

DataSession* CatalogTransactions::session() const { return DataSession::byId(m_sessionId); }

// The depth is taken before begin() and is the number this level will have, 1 for an outermost
// one.
CatalogLevel::CatalogLevel(CatalogTransactions& transactions)
    : m_transactions(transactions), m_depth(transactions.transactionLevel() + 1)
{
    m_transactions.begin();
}

CatalogLevel::~CatalogLevel()
{
    if (open()) m_transactions.rollbackLevel();
}

bool CatalogLevel::finish(bool ok)
{
    if (!open()) return false;
    m_done = true;
    if (ok && !m_transactions.levelFailed()) {
        // With m_depth 2, a refused server commit has already brought the count down to 1; the
        // depth test then prevents a second rollback, which would hit the enclosing level.
        try {
            m_transactions.commit();
            return true;
        } catch (const bkRuntimeError&) {
            // A refused commit of the servers has taken the level back already.
            if (m_transactions.transactionLevel() >= m_depth) m_transactions.rollbackLevel();
            return false;
        }
    }
    // Read before the rollback, which discards the flag with its level. A marked failure is then
    // passed to the enclosing level, whereas a plain ok = false ends with this one.
    const bool failed = m_transactions.levelFailed();
    m_transactions.rollbackLevel();
    if (failed) m_transactions.markFailed();
    return false;
}

} // namespace bk
