#pragma once

#include <string_view>

namespace bk {

// Names of properties and variables whose values never appear in a dump or
// a log: passwords, secrets, tokens, keys, authorizations, connection strings.
// It sits below every library so that the database layer redacts the same
// names as the object kit.
bool isSecretName(std::string_view name);
inline constexpr const char* kRedacted = "********";

} // namespace bk
