#include "Record.h"

#include "Names.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <cstring>

namespace bk {

Value Object::callMethod(std::string_view name, const std::vector<Value>&)
{
    throw bkRuntimeError(err::PropertyNotFound,
                         "Property " + upper(name) + " is not found.");
}

namespace {

// Whether a member's name is the name asked for, in any case of the ASCII
// letters. Records of a download hold dozens of members and are read by name
// for each: the lengths are compared before the letters, and the letters as
// bytes first, as most names are asked for as they are spelled. Names of one
// length mostly differ in their first letter, which is looked at before the
// rest.
inline bool sameName(const std::string& n, std::string_view name)
{
    const std::size_t len = name.size();
    if (n.size() != len) return false;
    if (len == 0) return true;
    if (n[0] != name[0] && asciiUpper(n[0]) != asciiUpper(name[0])) return false;
    if (std::memcmp(n.data(), name.data(), len) == 0) return true;
    std::size_t k = 0;
    while (k < len && (n[k] == name[k] || asciiUpper(n[k]) == asciiUpper(name[k]))) ++k;
    return k == len;
}

} // namespace

int Record::indexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (sameName(m_props[i].first, name)) return static_cast<int>(i);
    return -1;
}

Value Record::getProperty(std::string_view name) const
{
    const int i = indexOf(name);
    return i < 0 ? Value() : m_props[i].second;
}

void Record::setProperty(std::string_view name, Value value)
{
    const int i = indexOf(name);
    if (i < 0)
        m_props.emplace_back(std::string(name), std::move(value));
    else
        m_props[i].second = std::move(value);
}

std::vector<std::string> Record::propertyNames() const
{
    std::vector<std::string> r;
    r.reserve(m_props.size());
    for (const auto& p : m_props) r.push_back(p.first);
    return r;
}

bool Record::remove(std::string_view name)
{
    const int i = indexOf(name);
    if (i < 0) return false;
    m_props.erase(m_props.begin() + i);
    return true;
}

std::size_t Record::removeAll(const std::vector<std::string_view>& names)
{
    if (names.empty()) return 0;
    const auto before = m_props.size();
    std::erase_if(m_props, [&](const std::pair<std::string, Value>& p) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return sameName(p.first, n); });
    });
    return before - m_props.size();
}

bool Collection::hasProperty(std::string_view name) const { return iequals(name, "Count"); }

Value Collection::getProperty(std::string_view name) const
{
    if (iequals(name, "Count")) return Value(count());
    return Value();
}

void Collection::setProperty(std::string_view name, Value)
{
    throw bkRuntimeError(err::PropertyNotFound,
                         "Property " + upper(name) + " is read-only or not found.");
}

std::vector<std::string> Collection::propertyNames() const { return {"Count"}; }

const Value& Collection::item(int index) const
{
    if (index < 1 || index > count())
        throw bkRuntimeError(err::InvalidArgument, "Index " + std::to_string(index) + " is out of range.");
    return m_items[index - 1];
}

Value& Collection::item(int index)
{
    if (index < 1 || index > count())
        throw bkRuntimeError(err::InvalidArgument, "Index " + std::to_string(index) + " is out of range.");
    return m_items[index - 1];
}

void Collection::remove(int index)
{
    item(index);
    m_items.erase(m_items.begin() + (index - 1));
}

Value Collection::callMethod(std::string_view name, const std::vector<Value>& args)
{
    if (iequals(name, "item") && args.size() == 1) return item(static_cast<int>(args[0].toInt()));
    if (iequals(name, "add") && !args.empty()) {
        add(args[0]);
        return Value(true);
    }
    if (iequals(name, "remove") && args.size() == 1) {
        remove(static_cast<int>(args[0].toInt()));
        return Value(true);
    }
    return Object::callMethod(name, args);
}

} // namespace bk
