#pragma once

#include "Cursor.h"

#include <string>
#include <vector>

class bkCursorAdapter;

namespace bk::catalog {

// One read of stored rows apart from the adapter's cursor, in its data
// session and on its back end (the server connection when it works on the
// server). Values travel as bound parameters ("?1", "?2", ...).
bk::CursorPtr readStored(bkCursorAdapter& adapter, const std::string& sql, const std::vector<bk::Value>& args = {});

} // namespace bk::catalog
