#pragma once

#include "CatalogBackend.h"

#include <string>
#include <vector>

namespace bk {

// A row the update writes when the table has no row of that key: rows whose
// key other rows and the program rely on.
struct SeedRow {
    std::string table;
    int64_t pk = 0;
    std::vector<std::string> columns;
    std::vector<Value> values;
};

// The catalogue's declared structure: every table once, the version the
// structure belongs to (kept in dbMeta), and its seed rows.
struct DatabaseDef {
    std::string version;
    std::vector<TableDef> tables;
    std::vector<SeedRow> seeds = {};
};

// Creates and updates the catalogue's tables from their declarations, and
// reindexes and repairs them, on whatever back end is current. Which tables
// an operation takes is named "database!table"; "ALL!ALL" (or an empty name)
// is every declared table.
//
// An update adds missing tables, columns and tags, rebuilds a table whose
// field changed type or size (its rows kept and converted), drops tags the
// declarations no longer have, writes missing seed rows and stores the
// version, all in one transaction: a failure leaves the structure as it was.
// A database whose stored version is newer than the declaration's is never
// updated: the older declaration would cut its newer columns to older widths
// and drop its newer tags.
class SchemaManager {
public:
    static constexpr const char* kVersionProperty = "Database Version";
    static constexpr const char* kAllTables = "ALL!ALL";

    // Without a declaration of its own, a manager takes the registered one.
    explicit SchemaManager(std::string folder, DatabaseDef declaration = {});

    // The declaration of the catalogue, registered once by the library that
    // declares its tables; empty until then.
    static void registerDeclaration(DatabaseDef d);
    static const DatabaseDef& registeredDeclaration();

    const std::string& folder() const { return m_folder; }
    const DatabaseDef& declaration() const { return m_declaration; }
    void setDeclaration(DatabaseDef d) { m_declaration = std::move(d); }

    // The database the operations work on; null releases it.
    void setCurrent(CatalogBackend* backend) { m_current = backend; }
    CatalogBackend* current() const { return m_current; }

    // "Database Version" of the object type "Database" named like the
    // current database; empty when there is no such property.
    std::string databaseProperty(const std::string& database, const std::string& objectType,
                                 const std::string& property);

    // The version the current database holds, trailing blanks removed;
    // empty when it holds none.
    std::string storedVersion();
    // The stored version is later than the declaration's (the database was
    // made or updated by a newer program).
    bool storedVersionIsNewer();

    // Keeps the tool from asking or showing anything of its own.
    bool lQuiet = true;
    std::string cErrorText;

    // What an update of the named tables would change, one line each.
    std::vector<std::string> pendingChanges(const std::string& spec);
    bool needsUpdate(const std::string& spec) { return !pendingChanges(spec).empty(); }
    bool update(const std::string& spec);
    // Rebuilds the indexes (missing declared tags are made first when
    // rebuildTags is set) and refreshes the planner's statistics; pack also
    // compacts the file.
    bool reindex(const std::string& spec, bool rebuildTags, bool pack);
    RepairResult repair(const std::string& table);
    std::vector<std::string> listTables();

private:
    std::vector<const TableDef*> selected(const std::string& spec) const;
    bool selectedTable(const std::string& spec, const std::string& table) const;
    static bool hasRow(CatalogBackend& b, const SeedRow& seed);
    CatalogBackend& backend();

    std::string m_folder;
    DatabaseDef m_declaration;
    CatalogBackend* m_current = nullptr;
};

} // namespace bk
