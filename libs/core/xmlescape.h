#pragma once

#include <string>
#include <string_view>

namespace bk {

// Element text with "&", "<" and ">" replaced, in that order. Quotes stay, and
// an entity already in the text is escaped again.
std::string xmlescape(std::string_view text);

} // namespace bk
