#pragma once

#include <string_view>

namespace bk {

// Orders two dotted version texts number by number, so that 3.5.0012 comes
// before 3.10.0001 and 3.5 equals 3.5.0.0. A part that is not a number is
// compared as text after the numbers of its position. Answers -1, 0 or 1.
int compareVersions(std::string_view a, std::string_view b);

} // namespace bk
