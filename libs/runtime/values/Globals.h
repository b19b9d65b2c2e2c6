#pragma once

#include "Record.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// The public variables of a run: the global objects (oApp, oFactory,
// oErrorMgr, ...) and values a script or the shell makes public. Expressions
// reach them by name ("oApp.cCompanyName"), isobject() tests them by name.
// Used from the thread of the event loop only.
class Globals {
public:
    static void set(std::string_view name, Value value);
    // Null when no such variable exists.
    static Value get(std::string_view name);
    static bool exists(std::string_view name);
    static bool release(std::string_view name);
    static std::vector<std::string> names();
    static void clear();
};

// Sets a global for the lifetime of the scope and restores what was there.
class GlobalScope {
public:
    GlobalScope(std::string name, Value value);
    ~GlobalScope();
    GlobalScope(const GlobalScope&) = delete;
    GlobalScope& operator=(const GlobalScope&) = delete;

private:
    std::string m_name;
    bool m_had;
    Value m_old;
};

} // namespace bk
