#pragma once

#include "Cursor.h"

#include <string>
#include <string_view>
#include <vector>

namespace bk {

struct TagSpec {
    std::string name;
    std::string keyExpr;
    std::string forExpr;
    bool descending = false;
};

// The CSV tables shipped in the program's tables folder. The header row is the
// field list: a cell is a field definition ("price N(10,2)", "active L") or a
// bare name, which becomes a C field as wide as its longest value.
//
// Loads a table into a read-only cursor aliased by the table's name, with the
// given tags built and no order set. A bare name is looked up in folder() (the
// ".csv" may be left off); a name with a slash is a path. Blank lines are
// skipped. A missing file is error 1; a cell that does not fit its field is
// error 9 naming the file, line and column; a malformed header or row is
// error 10.
CursorPtr loadReferenceTable(std::string_view nameOrPath, const std::vector<TagSpec>& tags = {});

class ReferenceTables {
public:
    // Changing the folder empties the cache.
    static void setFolder(std::string path);
    static std::string folder();

    // Loaded once and then shared: callers that move its pointer or order
    // should restore them, or load a table of their own.
    static CursorPtr get(std::string_view name, const std::vector<TagSpec>& tags = {});
    static void clearCache();
};

} // namespace bk
