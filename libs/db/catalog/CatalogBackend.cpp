/*
 * Supplies what back ends can share: the column list for a rebuilt table, checked and quoted
 * names, and an insert under a given key. Values travel as parameters, while names become part of
 * the SQL text and therefore pass through quotedIdentifier.
 */
#include "CatalogBackend.h"

#include "Names.h"

#include <algorithm>
#include <cctype>

namespace bk {

std::vector<Field> TableDef::rebuildFields(const std::vector<Field>& existing) const
{
    std::vector<Field> target;
    for (const Field& f : fields)
        if (!iequals(f.name, "pk")) target.push_back(f);
    for (const Field& f : existing) {
        if (iequals(f.name, "pk")) continue;
        // Names match without regard to case and the declared field wins, so a changed column
        // appears once, with its new definition.
        if (std::none_of(target.begin(), target.end(), [&](const Field& t) { return iequals(t.name, f.name); }))
            target.push_back(f);
    }
    return target;
}

std::string CatalogBackend::quotedIdentifier(std::string_view name) const
{
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw bkRuntimeError(err::InvalidArgument, "Invalid table or field name \"" + std::string(name) + "\".");
    // An empty name passes the loop above, so it needs its own test.
    if (name.empty()) throw bkRuntimeError(err::InvalidArgument, "A table or field name is empty.");
    return "\"" + std::string(name) + "\"";
}

// Columns sku and name give three marks and three arguments, pk first; values must stand in the
// order of columns.
void CatalogBackend::insertWithKey(const std::string& table, int64_t pk, const std::vector<std::string>& columns,
                                   const std::vector<Value>& values)
{
    if (columns.size() != values.size()) throw bkRuntimeError(err::InvalidArgument, "Every field needs one value.");
    std::string cols = quotedIdentifier("pk"), marks = "?";
    std::vector<Value> args{Value(pk)};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        cols += ", " + quotedIdentifier(columns[i]);
        marks += ", ?";
        args.push_back(values[i]);
    }
    // An explicit key moves an auto-increment sequence past itself.
    exec("INSERT INTO " + quotedIdentifier(table) + " (" + cols + ") VALUES (" + marks + ")", args);
}

} // namespace bk
