#pragma once

struct sqlite3;

namespace bk {

// Every SQLite connection of the process that holds a catalogue or a free
// table, so that a process about to end at once (an exit code without the
// clean-up, a shutdown signal) can still leave each database file whole:
// closing the last connection folds the write-ahead log into the file.
namespace OpenDatabases {

void add(sqlite3* db);
void remove(sqlite3* db);
// Finishes and closes every connection still registered; their owners must
// not use them afterwards, so only the process's very end calls this.
void closeAll();

} // namespace OpenDatabases

} // namespace bk
