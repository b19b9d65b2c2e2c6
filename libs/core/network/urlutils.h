#pragma once

#include "Record.h"

#include <string>
#include <string_view>

namespace bk {

// The seven parts of a URL as a plain data object: cProtocol (lower case),
// cServer (host with any port or user part, as written), cPath (with its
// leading "/"), cQueryString (with its "?"), cPort (the scheme's default,
// never read from the URL), cUserName and cPassword (always empty). Null
// when the URL holds no "://".
RecordPtr crackUrl(std::string_view url);

// Percent-encodes every byte but the unreserved characters (letters,
// digits, "-", "_", ".", "~") and those in alsoKeep ("/" for a path).
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

// The value of the header of that name (any case) in raw header lines;
// empty when there is none. The last line wins, as a proxy may add its own
// before the peer's.
std::string headerValue(std::string_view headers, std::string_view name);

// The URL without its path: scheme, "://" and host, no trailing "/".
std::string justdomainurl(std::string_view url);
// The text between the first "//" and the next "/"; empty without "//".
std::string justhost(std::string_view url);

} // namespace bk
