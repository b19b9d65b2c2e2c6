#pragma once

// Binds a "webApp" key to a store class, as the class lookup does for the
// active profile; a key the test lists as missing then yields no object.

#include "bkObjectFactory.h"

#include <set>
#include <string>

namespace storekeys {

// The keys that yield no object, as for a store without that resource.
inline std::set<std::string>& missing()
{
    static std::set<std::string> keys;
    return keys;
}

template <typename T>
void bind(const char* key)
{
    bkObjectFactory::registerClass(QLatin1String(key), [key](const QVariantList& values) -> QObject* {
        if (missing().count(key)) return nullptr;
        auto* o = new T();
        if (!o->init(values)) {
            delete o;
            return nullptr;
        }
        return o;
    });
}

} // namespace storekeys
