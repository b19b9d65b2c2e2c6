#include "TransactionLevels.h"

#include <algorithm>

namespace bk {

namespace {
// Holders may themselves have static storage (the catalogue keeps its
// per-session managers in a static map) and deregister while the program's
// statics are destroyed, in an order no translation unit controls. So the
// registry is never destroyed: it only points at its holders and is still
// there for the last of them.
std::vector<TransactionLevels*>& registry()
{
    static auto& r = *new std::vector<TransactionLevels*>;
    return r;
}
} // namespace

TransactionLevels::TransactionLevels() { registry().push_back(this); }

TransactionLevels::~TransactionLevels()
{
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<TransactionLevels*> TransactionLevels::all() { return registry(); }

} // namespace bk
