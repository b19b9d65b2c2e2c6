/*
 * Keeps the cursors that are open under an alias, one set per session, and tracks which session is
 * current on each thread. Opening a cursor stores it under its alias, points it back at the
 * session and selects it; closing undoes those links. Sessions register themselves by id in a
 * process-wide map guarded by a mutex, while the current session is a plain thread-local pointer.
 * Whenever that pointer changes, the text settings are applied again so that both agree.
 */
#include "DataSession.h"

#include "bkRuntimeError.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace bk {

namespace {
std::atomic<int> g_nextId{1};
std::atomic<uint64_t> g_nextGeneration{1};
thread_local DataSession* t_current = nullptr;

std::mutex g_registryMutex;
// Moves on whenever a session ends: a session a thread found before is
// still alive while the epoch it was found in lasts.
std::atomic<uint64_t> g_registryEpoch{0};
struct LastFound {
    uint64_t epoch = 0;
    int id = 0;
    DataSession* session = nullptr;
};
thread_local LastFound t_lastFound;
// Built on first use, so a session made during static initialisation finds it ready. Callers hold
// g_registryMutex.
std::unordered_map<int, DataSession*>& registry()
{
    static std::unordered_map<int, DataSession*> r;
    return r;
}

void applyTextSettings(const DataSession* s)
{
    TextSettings t;
    t.century = s ? s->settings().century : SessionSettings::runtimeDefaults().century;
    setTextSettings(t);
}
} // namespace

SessionSettings SessionSettings::runtimeDefaults()
{
    SessionSettings s;
    s.century = false;
    s.deleted = false;
    s.talk = true;
    s.safety = true;
    s.bell = true;
    s.notify = true;
    s.exclusive = true;
    s.multiLocks = false;
    s.reprocess = 0;
    s.escape = true;
    s.confirm = false;
    s.nullDisplay = ".NULL.";
    return s;
}

// Ids come from one process-wide counter, so a later session does not take over the id of one that
// has ended.
DataSession::DataSession(SessionSettings settings)
    : m_id(g_nextId++), m_settings(std::move(settings)), m_generation(g_nextGeneration++)
{
    std::lock_guard lock(g_registryMutex);
    registry()[m_id] = this;
}

DataSession::~DataSession()
{
    {
        std::lock_guard lock(g_registryMutex);
        registry().erase(m_id);
        g_registryEpoch.fetch_add(1, std::memory_order_acq_rel);
    }
    closeAll();
    if (t_current == this) {
        t_current = nullptr;
        applyTextSettings(nullptr);
    }
}

// Every check comes before the first change, so a refused cursor leaves the areas and the
// selection as they were.
void DataSession::open(const CursorPtr& cursor)
{
    if (!cursor) throw bkRuntimeError(err::InvalidArgument, "No cursor to open.");
    if (cursor->alias().empty()) throw bkRuntimeError(err::InvalidArgument, "A cursor needs an alias to be opened.");
    if (used(cursor->alias()))
        throw bkRuntimeError(err::FileInUse, "Alias name " + upper(cursor->alias()) + " is already in use.");
    m_areas.emplace(cursor->alias(), cursor);
    areasChanged();
    cursor->setSession(this);
    m_selected = cursor->alias();
}

void DataSession::openReplacing(const CursorPtr& cursor)
{
    if (cursor && used(cursor->alias())) close(cursor->alias());
    open(cursor);
}

bool DataSession::close(std::string_view alias)
{
    auto it = m_areas.find(alias);
    if (it == m_areas.end()) return false;
    // A cursor opened in another session since then belongs to that one and keeps its link.
    if (it->second->session() == this) it->second->setSession(nullptr);
    // Compared before the erase, because alias may be a view of the very key that goes away.
    const bool wasSelected = iequals(m_selected, alias);
    m_areas.erase(it);
    areasChanged();
    if (wasSelected) m_selected.clear();
    return true;
}

// Numbers are drawn from a counter shared by all sessions: if two sessions start with 1 and 2, the
// first change in either gets 3. Equal numbers therefore mean the same session with the same set
// of areas.
void DataSession::areasChanged() { m_generation = g_nextGeneration++; }

void DataSession::closeAll()
{
    for (auto& [alias, c] : m_areas)
        if (c->session() == this) c->setSession(nullptr);
    m_areas.clear();
    areasChanged();
    m_selected.clear();
}

bool DataSession::used(std::string_view alias) const { return m_areas.count(alias) > 0; }

CursorPtr DataSession::find(std::string_view alias) const
{
    auto it = m_areas.find(alias);
    return it == m_areas.end() ? nullptr : it->second;
}

CursorPtr DataSession::cursor(std::string_view alias) const
{
    auto c = find(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "Alias '" + upper(alias) + "' is not found.");
    return c;
}

std::vector<std::string> DataSession::aliases() const
{
    std::vector<std::string> r;
    for (const auto& [alias, c] : m_areas) r.push_back(alias);
    return r;
}

void DataSession::select(std::string_view alias)
{
    if (alias.empty()) {
        m_selected.clear();
        return;
    }
    auto it = m_areas.find(alias);
    if (it == m_areas.end()) throw bkRuntimeError(err::AliasNotFound, "Alias '" + upper(alias) + "' is not found.");
    // Takes the spelling the area was opened with, not the caller's.
    m_selected = it->first;
}

CursorPtr DataSession::selectedCursor() const { return m_selected.empty() ? nullptr : find(m_selected); }

// The default session is not stored in t_current, so currentOrNull() still answers null after this
// call.
DataSession& DataSession::current()
{
    if (t_current) return *t_current;
    // Code running outside any object's session works in the thread's default
    // session, which has the runtime's settings.
    thread_local DataSession defaultSession(SessionSettings::runtimeDefaults());
    return defaultSession;
}

DataSession* DataSession::currentOrNull() { return t_current; }

void DataSession::setCurrent(DataSession* s)
{
    t_current = s;
    applyTextSettings(s);
}

DataSession* DataSession::byId(int id)
{
    // The epoch is read before the look-up: a session that ends meanwhile
    // moves it on, so what is kept here is asked for again next time.
    const uint64_t epoch = g_registryEpoch.load(std::memory_order_acquire);
    LastFound& last = t_lastFound;
    if (last.session && last.id == id && last.epoch == epoch) return last.session;
    std::lock_guard lock(g_registryMutex);
    auto it = registry().find(id);
    DataSession* found = it == registry().end() ? nullptr : it->second;
    // Only hits are kept: a new session does not move the epoch on, so a remembered miss could
    // hide one.
    if (found) last = LastFound{epoch, id, found};
    return found;
}

SessionScope::SessionScope(DataSession& s) : m_previous(t_current)
{
    t_current = &s;
    applyTextSettings(&s);
}

// Scopes must end in reverse order of their making: with B inside A, B's end brings back A, and
// A's end brings back what was current before, possibly null.
SessionScope::~SessionScope()
{
    t_current = m_previous;
    applyTextSettings(m_previous);
}

} // namespace bk
