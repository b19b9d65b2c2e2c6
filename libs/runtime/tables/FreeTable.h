#pragma once

#include "Cursor.h"
#include "Record.h"
#include "Schema.h"
#include "Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bk {

// A table of its own in a single SQLite file: the error log, form settings
// and the sync logs live in these.
//
// Rows carry a record number and a deletion mark; deleted rows stay until
// pack(). The file keeps the schema text, so a reopened table has the exact
// types and widths it was created with.
//
// Opening takes a lock on "<path>.lck": shared opens may be held by many
// (each may write; SQLite serialises the writers), an exclusive open by one
// alone. A refused open is error 3. The lock goes with the process, so a
// table whose holder died is free again.
class FreeTable {
public:
    // Makes the file: it is built under a name of its own in the same folder
    // and renamed into place whole, so that a kill at any moment leaves at
    // the path the old table, the new one or nothing, never a part. An
    // existing file is refused (error 1705) unless it is already a free
    // table of these very fields (another process made it first: it stays,
    // rows and all) or overwrite is set; overwriting a table that is open is
    // error 3.
    static void create(const std::string& path, const Schema& schema, bool overwrite = false);
    // A missing file is error 1, a file that is not a free table error 1115.
    static std::unique_ptr<FreeTable> open(const std::string& path, bool exclusive = false);

    // Moves a table that cannot be used, with its journal, to the new name,
    // where it stays to be looked at; false when there is nothing at the
    // path. A table open anywhere is error 3, a new name already taken
    // error 1705.
    static bool setAside(const std::string& path, const std::string& newPath);

    // The moments of create(), in order: the new file exists and is empty;
    // part of the table is written; all of it is written; the table stands
    // at its path. A hook (set by tests; none by default) sees each one with
    // the table's path, so that a test can stop the process there.
    enum class CreateStep { Started, HalfWritten, Written, InPlace };
    using CreateHook = std::function<void(CreateStep, const std::string& path)>;
    static void setCreateHook(CreateHook hook);

    ~FreeTable();
    FreeTable(const FreeTable&) = delete;
    FreeTable& operator=(const FreeTable&) = delete;

    const std::string& path() const { return m_path; }
    bool exclusive() const { return m_exclusive; }
    const Schema& schema() const { return m_schema; }

    // Values in field order, converted to the field types; missing trailing
    // values are the empty value of their field. Answers the record number.
    int64_t append(const std::vector<Value>& values);
    // Fills the fields that have a like-named property; the others are empty.
    int64_t append(const Record& record);

    // All rows in record-number order in a new cursor aliased by the file's
    // base name. With includeDeleted the deleted rows come marked deleted.
    std::shared_ptr<Cursor> read(bool includeDeleted = false) const;
    // Record numbers in the order read() gives the rows.
    std::vector<int64_t> recnos(bool includeDeleted = false) const;

    // A value for a mark of a condition, bound in the type of the field named.
    struct Bound {
        std::string field;
        Value value;
    };
    // The rows not deleted that meet the condition, in record-number order,
    // with the named fields only (all when none are named). The condition is
    // SQL over the quoted field names with ?1, ?2 ... for the values, which
    // are bound and never part of its text; empty: every row.
    std::shared_ptr<Cursor> select(const std::vector<std::string>& fields, const std::string& condition,
                                   const std::vector<Bound>& values) const;
    // Marks deleted the rows meeting such a condition; answers how many.
    int64_t deleteWhere(const std::string& condition, const std::vector<Bound>& values);
    // A field's name as conditions quote it.
    static std::string quoted(std::string_view field);

    // Marks rows deleted; answers how many were not deleted before.
    int64_t deleteRecords(const std::vector<int64_t>& recnos);
    // Marks deleted every row whose field equals the value converted to the
    // field's type (null: is null); answers how many.
    int64_t deleteWhere(std::string_view field, const Value& value);
    // Removes the deleted rows from the file. Record numbers of the others stay.
    void pack();

    // Every row, deleted ones included.
    int64_t reccount() const;

private:
    FreeTable() = default;

    std::string m_path;
    bool m_exclusive = false;
    Schema m_schema;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    int m_lockFd = -1;
};

} // namespace bk
