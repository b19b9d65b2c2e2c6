#include "OpenDatabases.h"

#include <sqlite3.h>

#include <mutex>
#include <vector>

namespace bk::OpenDatabases {

namespace {

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

// Leaked on purpose: a static destructor must not run before the last close.
std::vector<sqlite3*>& open()
{
    static auto* list = new std::vector<sqlite3*>;
    return *list;
}

} // namespace

void add(sqlite3* db)
{
    if (!db) return;
    std::lock_guard lock(guard());
    open().push_back(db);
}

void remove(sqlite3* db)
{
    std::lock_guard lock(guard());
    std::erase(open(), db);
}

void closeAll()
{
    std::vector<sqlite3*> all;
    {
        std::lock_guard lock(guard());
        all.swap(open());
    }
    // Newest first: the catalogue's later connections go before its first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        sqlite3* db = *it;
        // A transaction left open is rolled back by the close; statements
        // still prepared would keep the connection (and its log) open.
        while (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

} // namespace bk::OpenDatabases
