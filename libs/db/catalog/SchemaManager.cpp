/*
 * Compares the declared tables, tags and seed rows with what the current back end reports, and
 * brings the database into line. pendingChanges only lists the differences, while update makes
 * them between begin and commit; both walk the tables that selected picks from a spec. The
 * declaration comes from the constructor or from the registry shared by the process. Work on the
 * database goes through backend(), which throws when no database is current; databaseProperty
 * answers empty instead.
 */
#include "SchemaManager.h"

#include "Names.h"
#include "TextCompare.h"
#include "VersionCompare.h"
#include "bkRuntimeError.h"

#include <algorithm>

namespace bk {

namespace {

const Field* findField(const std::vector<Field>& fields, std::string_view name)
{
    for (const Field& f : fields)
        if (iequals(f.name, name)) return &f;
    return nullptr;
}

// Width counts only for character and numeric fields, decimals only for numeric ones. Numeric
// (10,2) against (10,4) is a change; two fields of another type are equal whatever widths they
// carry.
bool sameStructure(const Field& a, const Field& b)
{
    if (a.type != b.type) return false;
    if (a.type == FieldType::Character) return a.width == b.width;
    if (a.type == FieldType::Numeric) return a.width == b.width && a.decimals == b.decimals;
    return true;
}

const TagDef* findTag(const std::vector<TagDef>& tags, std::string_view name)
{
    for (const TagDef& t : tags)
        if (iequals(t.name, name)) return &t;
    return nullptr;
}

DatabaseDef& registry()
{
    // A local static is built on first use, so a declaration can be registered even while other
    // static objects are still being initialised.
    static DatabaseDef d;
    return d;
}

} // namespace

void SchemaManager::registerDeclaration(DatabaseDef d) { registry() = std::move(d); }

const DatabaseDef& SchemaManager::registeredDeclaration() { return registry(); }

SchemaManager::SchemaManager(std::string folder, DatabaseDef declaration)
    : m_folder(std::move(folder)),
      m_declaration(declaration.tables.empty() && declaration.version.empty() ? registry() : std::move(declaration))
{
}

std::string SchemaManager::storedVersion()
{
    const Value v = backend().metaValue(kVersionProperty);
    // A missing or non-text value counts as no version; trailing blanks are cut so that they do
    // not make equal versions differ.
    return v.isText() ? rtrim(v.text()) : std::string();
}

bool SchemaManager::storedVersionIsNewer()
{
    const std::string stored = storedVersion();
    // With either version empty there is nothing to compare, and update may go ahead.
    return !stored.empty() && !m_declaration.version.empty() && compareVersions(stored, m_declaration.version) > 0;
}

CatalogBackend& SchemaManager::backend()
{
    if (!m_current) throw bkRuntimeError(err::InvalidOperation, "No database is current.");
    return *m_current;
}

bool SchemaManager::selectedTable(const std::string& spec, const std::string& table) const
{
    for (const TableDef* t : selected(spec))
        if (iequals(t->name, table)) return true;
    return false;
}

// Looks at the key alone, so a seed row whose other values were edited counts as present and is
// not written again.
bool SchemaManager::hasRow(CatalogBackend& b, const SeedRow& seed)
{
    const auto rows = b.select("SELECT " + b.quotedIdentifier("pk") + " FROM " + b.quotedIdentifier(seed.table) +
                                   " WHERE " + b.quotedIdentifier("pk") + " = ?",
                               {Value(seed.pk)});
    return rows && rows->reccount() > 0;
}

// Everything up to the first "!" is dropped: "main!items" selects items. An empty name or "ALL"
// selects every declared table, and an unknown name gives an empty list. The pointers lead into
// m_declaration and are valid only while its tables stay unchanged.
std::vector<const TableDef*> SchemaManager::selected(const std::string& spec) const
{
    std::vector<const TableDef*> out;
    const auto bang = spec.find('!');
    const std::string table = bang == std::string::npos ? spec : spec.substr(bang + 1);
    for (const TableDef& t : m_declaration.tables)
        if (table.empty() || iequals(table, "ALL") || iequals(table, t.name)) out.push_back(&t);
    return out;
}

std::string SchemaManager::databaseProperty(const std::string& database, const std::string& objectType,
                                            const std::string& property)
{
    if (!m_current || !iequals(objectType, "Database") || !iequals(database, m_current->databaseName())) return {};
    const Value v = m_current->metaValue(property);
    return v.isText() ? v.text() : std::string();
}

// Reports what update would do, so a change to the rules of one belongs in the other. Columns that
// are not declared are not reported, because update keeps them; undeclared tags are, because
// update drops them.
std::vector<std::string> SchemaManager::pendingChanges(const std::string& spec)
{
    CatalogBackend& b = backend();
    std::vector<std::string> out;
    for (const TableDef* t : selected(spec)) {
        const auto cols = b.columns(t->name);
        if (!cols) {
            out.push_back("new table " + t->name);
            // A new table is one entry; its fields and tags are not listed separately.
            continue;
        }
        for (const Field& f : t->fields) {
            if (iequals(f.name, "pk")) continue;
            const Field* have = findField(*cols, f.name);
            if (!have) out.push_back("new field " + t->name + "." + f.name);
            else if (!sameStructure(*have, f))
                out.push_back("changed field " + t->name + "." + have->definition() + " -> " + f.definition());
        }
        const auto tags = b.tags(t->name);
        for (const TagDef& tag : t->tags) {
            const TagDef* have = findTag(tags, tag.name);
            if (!have) out.push_back("new tag " + t->name + "." + tag.name);
            else if (have->expr != tag.expr) out.push_back("changed tag " + t->name + "." + tag.name);
        }
        for (const TagDef& have : tags)
            if (!findTag(t->tags, have.name)) out.push_back("dropped tag " + t->name + "." + have.name);
    }
    // The columns test keeps hasRow from querying a table that does not exist yet.
    for (const SeedRow& seed : m_declaration.seeds)
        if (selectedTable(spec, seed.table) && b.columns(seed.table) && !hasRow(b, seed))
            out.push_back("seed row " + seed.table + "." + std::to_string(seed.pk));
    // Any difference counts here, even a newer stored version, which update refuses to touch.
    if (!m_declaration.version.empty() && storedVersion() != m_declaration.version)
        out.push_back("version " + m_declaration.version);
    return out;
}

bool SchemaManager::update(const std::string& spec)
{
    cErrorText.clear();
    CatalogBackend& b = backend();
    // Tested before begin, so a refusal leaves no transaction open.
    if (storedVersionIsNewer()) {
        cErrorText = "The database has version " + storedVersion() + ", newer than this program's " +
                     m_declaration.version + ": its structure is left as it is. Update the program.";
        return false;
    }
    try {
        b.begin();
        for (const TableDef* t : selected(spec)) {
            const auto cols = b.columns(t->name);
            // Set when the table was just created or rebuilt: its tags then count as absent, and
            // all declared ones are made below.
            bool tagsGone = false;
            if (!cols) {
                b.createTable(*t);
                tagsGone = true;
            } else {
                bool rebuild = false;
                for (const Field& f : t->fields) {
                    if (iequals(f.name, "pk")) continue;
                    const Field* have = findField(*cols, f.name);
                    // One changed field is enough: a character field going from width 20 to 30
                    // rebuilds the whole table. A field that is merely missing does not, since
                    // addColumn can supply it.
                    if (have && !sameStructure(*have, f)) rebuild = true;
                }
                if (rebuild) {
                    // The rebuild makes the new columns too.
                    b.rebuildTable(*t, *cols);
                    tagsGone = true;
                } else {
                    for (const Field& f : t->fields)
                        if (!iequals(f.name, "pk") && !findField(*cols, f.name)) b.addColumn(t->name, f);
                }
            }
            // This list is read once, before any drop. A tag with a changed expression is dropped
            // in the first loop and, still found here with its old expression, made again in the
            // second.
            const std::vector<TagDef> tags = tagsGone ? std::vector<TagDef>{} : b.tags(t->name);
            for (const TagDef& have : tags) {
                const TagDef* want = findTag(t->tags, have.name);
                if (!want || want->expr != have.expr) b.dropTag(t->name, have.name);
            }
            for (const TagDef& tag : t->tags) {
                const TagDef* have = findTag(tags, tag.name);
                if (!have || have->expr != tag.expr) b.createTag(t->name, tag);
            }
        }
        // Seeds follow the table loop because by then every selected table exists, so hasRow needs
        // no columns test here.
        for (const SeedRow& seed : m_declaration.seeds)
            if (selectedTable(spec, seed.table) && !hasRow(b, seed))
                b.insertWithKey(seed.table, seed.pk, seed.columns, seed.values);
        // Written last, before the commit, so that a failure in the steps above leaves the version
        // unset.
        if (!m_declaration.version.empty()) b.setMetaValue(kVersionProperty, m_declaration.version);
        b.commit();
        return true;
    } catch (const bkRuntimeError& e) {
        b.rollback();
        cErrorText = e.message();
        return false;
    }
}

// Hands the back end an empty name list for a run over all tables, otherwise the selected names.
// With rebuildTags it first makes declared tags that are missing; a tag whose expression differs
// is left to update.
bool SchemaManager::reindex(const std::string& spec, bool rebuildTags, bool pack)
{
    cErrorText.clear();
    CatalogBackend& b = backend();
    std::vector<std::string> names;
    const bool all = spec.empty() || iequals(spec, kAllTables);
    try {
        for (const TableDef* t : selected(spec)) {
            if (!all) names.push_back(t->name);
            if (!rebuildTags || !b.columns(t->name)) continue;
            const auto tags = b.tags(t->name);
            for (const TagDef& tag : t->tags)
                if (!findTag(tags, tag.name)) b.createTag(t->name, tag);
        }
    } catch (const bkRuntimeError& e) {
        cErrorText = e.message();
        return false;
    }
    // A table that is not declared is still passed on by name, because an empty list would mean
    // all tables. Without a "!" find gives npos, and npos + 1 wraps to 0, so the whole spec is
    // taken.
    if (!all && names.empty()) names.push_back(spec.substr(spec.find('!') + 1));
    return b.reindex(names, pack, cErrorText);
}

RepairResult SchemaManager::repair(const std::string& table)
{
    // The name is not looked up in the declaration, so undeclared tables reach the back end too.
    const auto bang = table.find('!');
    return backend().repair(bang == std::string::npos ? table : table.substr(bang + 1));
}

std::vector<std::string> SchemaManager::listTables() { return backend().tables(); }

} // namespace bk
