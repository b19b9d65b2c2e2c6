#include "Globals.h"

#include "Names.h"

#include <map>

namespace bk {

namespace {
std::map<std::string, Value, INameLess>& table()
{
    static std::map<std::string, Value, INameLess> t;
    return t;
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
}

Value Globals::get(std::string_view name)
{
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? Value() : it->second;
}

bool Globals::exists(std::string_view name) { return table().count(name) > 0; }

bool Globals::release(std::string_view name)
{
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return false;
    t.erase(it);
    return true;
}

std::vector<std::string> Globals::names()
{
    std::vector<std::string> r;
    for (const auto& [k, v] : table()) r.push_back(k);
    return r;
}

void Globals::clear() { table().clear(); }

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
