#pragma once

#include <string_view>

namespace bk {

// True when the cursor open under the alias has a tag whose name begins with
// the given name, in any case. With a session id, that session becomes the
// current one of the thread for the caller (and stays so). An alias that is
// not open is error 13.
bool istag(std::string_view tagName, std::string_view alias, int sessionId = 0);

} // namespace bk
