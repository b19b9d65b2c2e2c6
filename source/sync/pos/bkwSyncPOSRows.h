#pragma once

// Small row helpers the back-office engine's steps share.

#include "CatalogSettings.h"
#include "Cursor.h"
#include "Record.h"
#include "TextCompare.h"
#include "Value.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace bk::syncpos {

inline std::string trimmed(const bk::Value& v) { return v.isText() ? bk::catalog::alltrim(v.text()) : std::string(); }

inline std::string trimmedOf(const bk::RecordPtr& record, const char* field)
{
    return record && record->hasProperty(field) ? trimmed(record->get(field)) : std::string();
}

inline std::string upper(std::string s)
{
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A key as a value (qint64 and int64_t are different types here).
inline bk::Value keyValue(qint64 key) { return bk::Value(static_cast<int64_t>(key)); }

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// The visible rows of the cursor whose key in the named tag equals the key.
inline std::vector<bk::RecNo> rowsByTag(bk::Cursor& c, const char* tag, const bk::Value& key)
{
    const int i = c.tagNumber(tag);
    if (i < 0) return {};
    std::vector<bk::RecNo> rows = c.rowsWithKey(i, key);
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](bk::RecNo r) { return c.isDeleted(r); }), rows.end());
    return rows;
}

} // namespace bk::syncpos
