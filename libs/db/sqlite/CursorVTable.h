#pragma once

#include "Cursor.h"
#include "Names.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace bk {

class DataSession;

// Makes the open cursors of a data session readable in SQL under their
// aliases, as eponymous read-only virtual tables of one connection. A table
// of the database with the same name wins, so a query of a table never reads
// the cursor it fills. Rows marked deleted are left out while the session
// hides them. Columns are declared with the field types (see SqliteTypes),
// so a selected column keeps its type and width. An equality on a text or
// number column is looked up through a tag on the field; without one, the
// first few look-ups of a statement compare the rows directly and a
// statement that goes on looking up (a join) builds keys once, so neither a
// point select nor a join reads one side row by row through SQLite.
class CursorVTable {
public:
    // Registers the session's cursors that are not yet, or no longer the same,
    // and removes the modules of aliases that were closed. Answers the
    // aliases whose modules were removed (replaced ones among them), so that
    // statements prepared over them are not run again.
    std::vector<std::string> sync(sqlite3* db, DataSession* session);
    void clear(sqlite3* db);

private:
    struct Entry {
        std::weak_ptr<Cursor> cursor;
    };
    std::map<std::string, Entry, INameLess> m_registered;
    // The connection and session state of the last sync that left nothing
    // to do again: while the session's areas stay as they were, a sync
    // answers at once.
    sqlite3* m_syncedDb = nullptr;
    const DataSession* m_syncedSession = nullptr;
    uint64_t m_syncedGeneration = 0;
};

} // namespace bk
