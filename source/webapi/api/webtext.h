#pragma once

#include <string>
#include <string_view>

namespace bk::webapi {

// The text percent-encoded for a query string: letters, digits and "-_.~"
// stay, every other byte of its UTF-8 form becomes "%XX" (a blank too).
std::string urlencode(std::string_view text);

// Every character from code 127 on becomes "\u" and four lower-case hex
// digits of each of its UTF-16 units; a no-break space becomes a blank
// instead when translateNbsp is set. Text that is not UTF-8 is read as
// Windows-1252.
std::string escapeNonAscii(std::string_view text, bool translateNbsp);

} // namespace bk::webapi

#include "Record.h"

#include <QString>

namespace bk::webapi {

// The record or list a value of a deserialised answer holds; null for any
// other value.
RecordPtr asRecord(const Value& v);
CollectionPtr asCollection(const Value& v);
// A store id as plain decimal text; empty for a value that holds none.
QString idText(const Value& v);

} // namespace bk::webapi
