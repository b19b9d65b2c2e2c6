#pragma once

#include "Cursor.h"
#include "Schema.h"
#include "Value.h"
#include "bkRuntimeError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bk {

class Params;

// An index tag of a declared table: its name and the column expression it
// orders by ("sku", "upper(name)", "parent, ordinal").
struct TagDef {
    std::string name;
    std::string expr;
};

// A table as the program declares it, once: every field but pk, which every
// table has as its integer key, and its tags.
struct TableDef {
    std::string name;
    std::vector<Field> fields;
    std::vector<TagDef> tags;

    // The columns of a rebuilt table: the declared fields first, then every
    // other column the table has, so that nothing a later version still knows
    // is lost; pk is the back end's own.
    std::vector<Field> rebuildFields(const std::vector<Field>& existing) const;
};

struct RepairResult {
    bool ok = false;            // the database passes its integrity check afterwards
    bool wasDamaged = false;
    bool rebuilt = false;       // a rebuilt copy replaced the damaged file
    int64_t rowsRecovered = 0;  // rows copied into the rebuilt file
    std::string report;         // what the checks found
    std::vector<std::pair<std::string, int64_t>> tableRows = {}; // table -> rows copied, when rebuilt
};

// What the schema manager and the data manager need of a catalogue back end.
// The native one is SqliteBackend; a server back end implements the same
// operations in its own dialect. Every operation works through the
// connection of the current data session.
class CatalogBackend {
public:
    virtual ~CatalogBackend() = default;

    virtual std::string databaseName() const = 0; // without folder and extension
    virtual std::vector<std::string> tables() = 0;
    // The table's columns with their field types, pk included; nullopt when
    // the table does not exist. Columns the back end cannot map are M.
    virtual std::optional<std::vector<Field>> columns(const std::string& table) = 0;
    // Tag name -> the expression it was made with.
    virtual std::vector<TagDef> tags(const std::string& table) = 0;

    virtual void createTable(const TableDef& def) = 0;
    virtual void addColumn(const std::string& table, const Field& f) = 0;
    // Makes the table anew with the declared fields (and any other columns it
    // has kept), copying every row with its values converted.
    virtual void rebuildTable(const TableDef& def, const std::vector<Field>& existing) = 0;
    virtual void createTag(const std::string& table, const TagDef& tag) = 0;
    virtual void dropTag(const std::string& table, const std::string& tag) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // A table or column name as this back end's statements name it.
    virtual std::string quotedIdentifier(std::string_view name) const;
    // A row with the key given, for rows other rows rely on by key; new rows
    // get keys after it.
    virtual void insertWithKey(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                               const std::vector<Value>& values);

    virtual Value metaValue(const std::string& key) = 0;
    virtual void setMetaValue(const std::string& key, const std::string& value) = 0;

    virtual bool reindex(const std::vector<std::string>& tables, bool pack, std::string& errorText) = 0;
    virtual RepairResult repair(const std::string& table) = 0;

    virtual int64_t maxKey(const std::string& table) = 0; // 0 when empty
    virtual void setNextKey(const std::string& table, int64_t next) = 0;

    virtual CursorPtr select(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr,
                             const std::string& alias = {}) = 0;
    virtual int64_t exec(const std::string& sql, const std::vector<Value>& args = {}, const Params* named = nullptr) = 0;

    // Row writes by pk, parameterised, in the current session's transaction.
    // insertRow answers the new row's key as the server gave it. A back end
    // whose rows are written through its own connection (the native one)
    // does not answer them.
    virtual int64_t insertRow(const std::string& table, const std::vector<std::string>& columns,
                              const std::vector<Value>& values)
    {
        throw bkRuntimeError(err::InvalidOperation, "This back end does not write rows by key.");
    }
    virtual int64_t updateRow(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                              const std::vector<Value>& values)
    {
        throw bkRuntimeError(err::InvalidOperation, "This back end does not write rows by key.");
    }
    virtual int64_t deleteRow(const std::string& table, int64_t pk)
    {
        throw bkRuntimeError(err::InvalidOperation, "This back end does not write rows by key.");
    }
};

} // namespace bk
