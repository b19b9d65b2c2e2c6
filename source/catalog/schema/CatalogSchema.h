#pragma once

#include "SchemaManager.h"

#include <string>

namespace bk::catalog {

// Every table of the catalogue database declared once: fields with type,
// width and decimals, and the tags whose key is a column (or the upper- or
// lower-cased column); tags with computed keys are built by the table
// classes on their cursors. The table classes take their field lists and
// widths from here.
class CatalogSchema {
public:
    // The program's version, which the declaration carries as its own.
    static std::string version();
    // The 40 catalogue tables with the rows the update writes when missing.
    static DatabaseDef declaration();
    // One table of the declaration; null when it declares no such table.
    static const TableDef* table(const std::string& name);
    // The audit log's layout: a table of the catalogue's database that is no
    // table class's, so the audit writer makes it when the catalogue has none.
    static TableDef audit();
};

} // namespace bk::catalog
