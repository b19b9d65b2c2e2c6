#pragma once

#include "Cursor.h"
#include "Value.h"

#include <string>
#include <vector>

class bkCursorAdapter;

namespace bk::catalog {

// The rows of one select over the stored tables, read apart from the
// table object's cursor but in its data session and, on the server, on its
// connection. The values travel bound. A read that fails raises: callers
// answer from the table, and an empty answer would be a wrong one.
CursorPtr storedRows(bkCursorAdapter& table, const std::string& sql, const std::vector<Value>& params = {});

} // namespace bk::catalog
