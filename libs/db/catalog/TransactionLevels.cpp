#include "TransactionLevels.h"

#include <algorithm>

namespace bk {

namespace {
std::vector<TransactionLevels*>& registry()
{
    static std::vector<TransactionLevels*> r;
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
