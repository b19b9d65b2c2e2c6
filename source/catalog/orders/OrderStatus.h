#pragma once

#include <string_view>

namespace bk::catalog {

// An order that is cancelled or refunded is marked without being sent and
// its lines travel with zero amounts: its status, trimmed, is "cancelled" or
// "refunded" in any letter case. An empty status, or one like "Partially
// Refunded", is neither.
bool isCancelledOrRefunded(std::string_view status);

} // namespace bk::catalog
