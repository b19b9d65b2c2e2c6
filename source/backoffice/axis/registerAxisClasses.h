#pragma once

namespace bk::backoffice {

// The Axis back office: the API objects and the database readers; their
// keys ("boaxis_Product" ...) come from the class table.
void registerAxisClasses();

} // namespace bk::backoffice
