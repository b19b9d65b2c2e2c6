#include "CatalogBackend.h"

#include "Names.h"

#include <algorithm>

namespace bk {

std::vector<Field> TableDef::rebuildFields(const std::vector<Field>& existing) const
{
    std::vector<Field> target;
    for (const Field& f : fields)
        if (!iequals(f.name, "pk")) target.push_back(f);
    for (const Field& f : existing) {
        if (iequals(f.name, "pk")) continue;
        if (std::none_of(target.begin(), target.end(), [&](const Field& t) { return iequals(t.name, f.name); }))
            target.push_back(f);
    }
    return target;
}

} // namespace bk
