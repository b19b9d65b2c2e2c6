#pragma once

#include "CatalogBackend.h"

#include <string>
#include <vector>

namespace bk {

// The catalogue's declared structure: every table once, and the version the
// structure belongs to (stored in dbMeta as "Database Version").
struct DatabaseDef {
    std::string version;
    std::vector<TableDef> tables;
};

// Creates and updates the catalogue's tables from their declarations, and
// reindexes and repairs them, on whatever back end is current. Which tables
// an operation takes is named "database!table"; "ALL!ALL" (or an empty name)
// is every declared table.
//
// An update adds missing tables, columns and tags, rebuilds a table whose
// field changed type or size (its rows kept and converted), drops tags the
// declarations no longer have, and stores the version, all in one
// transaction: a failure leaves the structure as it was.
class SchemaManager {
public:
    static constexpr const char* kVersionProperty = "Database Version";
    static constexpr const char* kAllTables = "ALL!ALL";

    explicit SchemaManager(std::string folder, DatabaseDef declaration = {});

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
    CatalogBackend& backend();

    std::string m_folder;
    DatabaseDef m_declaration;
    CatalogBackend* m_current = nullptr;
};

} // namespace bk
