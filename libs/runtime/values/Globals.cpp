#include "Globals.h"

#include "Names.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>

namespace bk {

namespace {
std::map<std::string, Value, INameLess>& table()
{
    static std::map<std::string, Value, INameLess> t;
    return t;
}

// Counts the changes of the table: a found entry is good while it stays.
std::atomic<uint64_t> g_changes{0};
void changed() { g_changes.fetch_add(1, std::memory_order_relaxed); }

// The entries last found under the names asked for, spelled exactly as
// asked: settings are read by the same few names thousands of times a run,
// and the table compares names without case.
struct Found {
    uint64_t changes = 0;
    std::string name;
    const Value* value = nullptr; // null: no such variable
    bool used = false;
};

const Value* find(std::string_view name)
{
    thread_local std::array<Found, 8> found;
    thread_local std::size_t next = 0;
    const uint64_t now = g_changes.load(std::memory_order_relaxed);
    for (const Found& f : found)
        if (f.used && f.changes == now && f.name == name) return f.value;
    auto& t = table();
    auto it = t.find(name);
    Found& f = found[next];
    next = (next + 1) % found.size();
    f = Found{now, std::string(name), it == t.end() ? nullptr : &it->second, true};
    return f.value;
}
} // namespace

void Globals::set(std::string_view name, Value value)
{
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end())
        t.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
    changed();
}

Value Globals::get(std::string_view name)
{
    const Value* v = find(name);
    return v ? *v : Value();
}

bool Globals::exists(std::string_view name) { return table().count(name) > 0; }

bool Globals::release(std::string_view name)
{
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return false;
    t.erase(it);
    changed();
    return true;
}

std::vector<std::string> Globals::names()
{
    std::vector<std::string> r;
    for (const auto& [k, v] : table()) r.push_back(k);
    return r;
}

void Globals::clear()
{
    table().clear();
    changed();
}

GlobalScope::GlobalScope(std::string name, Value value)
    : m_name(std::move(name)), m_had(Globals::exists(m_name)), m_old(Globals::get(m_name))
{
    Globals::set(m_name, std::move(value));
}

GlobalScope::~GlobalScope()
{
    if (m_had)
        Globals::set(m_name, m_old);
    else
        Globals::release(m_name);
}

} // namespace bk
