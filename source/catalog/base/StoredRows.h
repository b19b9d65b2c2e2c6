#pragma once

#include "Cursor.h"
#include "TextCompare.h"

#include <QString>

#include <string>
#include <vector>

class bkCursorAdapter;

namespace bk::catalog {

// One read of stored rows apart from the adapter's cursor, in its data
// session and on its back end (the server connection when it works on the
// server). Values travel as bound parameters ("?1", "?2", ...).
bk::CursorPtr readStored(bkCursorAdapter& adapter, const std::string& sql, const std::vector<bk::Value>& args = {});

// A stored text without its trailing blanks; empty for null.
inline QString storedText(const bk::Value& v)
{
    return QString::fromStdString(bk::rtrim(v.isNull() ? std::string() : v.toString()));
}

} // namespace bk::catalog
