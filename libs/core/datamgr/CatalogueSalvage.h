#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bk {

// What can still be read of a damaged catalogue file, read page by page
// without SQLite's pager: a file cut short, or one whose first page is
// damaged, cannot be opened by SQLite at all, yet most of its pages still
// hold their rows.
//
// The tables are found through the rows of the file's schema table wherever
// their pages lie (when the first page is gone, so is only the top of that
// table), and each table's rows through its b-tree from its root page,
// passing over the pages that are missing or are not what they should be.
// Pages that a committed transaction left in the write-ahead log beside the
// file are read in their newest committed version. Rows on pages that no
// known table reaches go to a table "lost_and_found" (page, field count,
// row id, then the fields c0, c1, ...), much as SQLite's own recovery keeps
// them.
class CatalogueSalvage {
public:
    struct Table {
        std::string name;
        int64_t rows = 0; // rows that came back
    };
    struct Result {
        bool ok = false;                // the new file was written
        std::vector<Table> tables;      // in the order of the schema
        std::vector<std::string> notes; // schema items that could not be made again, and why
        std::string errorText;
    };

    // Writes every row that can be read from `damaged` (and its "-wal") into
    // the new SQLite file `target`, which must not exist.
    static Result salvage(const std::string& damaged, const std::string& target);
};

} // namespace bk
