#pragma once

#include "Cursor.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace bk::dropship {

// The trimmed text of a cursor value.
QString trimmedText(const bk::Value& v);
// Any value as trimmed text: a number or date as it reads, null as empty.
QString valueText(const bk::Value& v);

// Rows {text filled or cut to the widest trimmed text, pk} ordered by the
// upper-case trimmed text; one row {"", 0} when there are none.
// With keepIndent the texts keep their leading blanks (an indented path).
QVariantList listArray(const bk::Cursor& c, const std::vector<bk::RecNo>& rows, const char* textField,
                       bool keepIndent = false);

// The one visible row with the key, or 0 when none or several have it.
bk::RecNo rowWithKey(const bk::Cursor& c, const std::vector<bk::RecNo>& rows, qint64 key);

} // namespace bk::dropship
