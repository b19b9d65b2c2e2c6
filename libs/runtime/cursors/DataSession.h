#pragma once

#include "Cursor.h"
#include "Names.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Settings of a data session.
struct SessionSettings {
    bool century = true;       // four-digit years in date texts
    bool deleted = true;       // rows marked deleted are hidden from every command
    bool talk = false;         // echo of command results
    bool safety = false;       // confirmation before overwriting a file
    bool bell = false;
    bool notify = false;       // status notices
    bool exclusive = false;    // tables open shared
    bool multiLocks = true;    // several record locks at once (buffered editing)
    int reprocess = -1;        // retries of a lock: -1 automatic until obtained
    bool escape = false;       // Escape interrupts running code
    bool confirm = false;      // leaving a full text field only by an explicit key
    std::string nullDisplay;   // how null values display
    bool exact = false;        // "=" of texts and seek: prefix match while off
    std::string dateFormat = "AMERICAN"; // order of date texts: AMERICAN, BRITISH, YMD, SHORT, ...

    // What the runtime gives a new data session before the framework applies
    // its own settings: two-digit years, deleted rows shown, exclusive opens.
    static SessionSettings runtimeDefaults();
    // The framework's fixed settings of every object's private session.
    static SessionSettings framework() { return SessionSettings{}; }
};

// A data session: settings, work areas by alias and the current work area.
// The current session is a per-thread pointer switched by SessionScope.
class DataSession {
public:
    explicit DataSession(SessionSettings settings = SessionSettings::framework());
    ~DataSession();
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    int id() const { return m_id; }
    SessionSettings& settings() { return m_settings; }
    const SessionSettings& settings() const { return m_settings; }

    // Opens a cursor in a work area under its alias (case-insensitive) and
    // selects it. An alias in use is error 3 ("Alias name is already in use").
    void open(const CursorPtr& cursor);
    // Opens under the alias, replacing a cursor of that alias.
    void openReplacing(const CursorPtr& cursor);
    bool close(std::string_view alias);
    void closeAll();
    bool used(std::string_view alias) const;
    // Null when the alias is not open.
    CursorPtr find(std::string_view alias) const;
    // Error 13 when the alias is not open.
    CursorPtr cursor(std::string_view alias) const;
    std::vector<std::string> aliases() const;
    // Changes whenever a work area is opened, replaced or closed; no two
    // sessions share a value.
    uint64_t generation() const { return m_generation; }

    // The selected work area (empty when none).
    void select(std::string_view alias);
    const std::string& selected() const { return m_selected; }
    CursorPtr selectedCursor() const;

    // A live session by its id; null when none has it.
    static DataSession* byId(int id);

    // The current session of this thread; a default session when none was set.
    static DataSession& current();
    static DataSession* currentOrNull();
    // Switches the thread's current session without a scope, as a command
    // that changes the session for its caller does. Prefer SessionScope.
    static void setCurrent(DataSession* s);

private:
    friend class SessionScope;
    int m_id;
    SessionSettings m_settings;
    std::map<std::string, CursorPtr, INameLess> m_areas;
    std::string m_selected;
    uint64_t m_generation;
    void areasChanged();
};

// Makes a session current for the lifetime of the scope.
class SessionScope {
public:
    explicit SessionScope(DataSession& s);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    DataSession* m_previous;
};

} // namespace bk
