#pragma once

namespace bk::sync {

// The sync engines in the class registry, by class name: "bkwSync" here;
// "bkwSyncPOS" and "bkwSyncWeb" as their engines come.
void registerClasses();

} // namespace bk::sync
