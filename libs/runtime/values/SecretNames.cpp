#include "SecretNames.h"

#include "Names.h"

namespace bk {

bool isSecretName(std::string_view name)
{
    static const char* const kWords[] = {"password", "secret", "token", "key", "authorization", "connection"};
    const std::string l = lower(name);
    for (const char* w : kWords)
        if (l.find(w) != std::string::npos) return true;
    return false;
}

} // namespace bk
