#pragma once

#include <QObject>
#include <QVariantList>

namespace bk::dropship {

// The rows {name, key} of the feed table's list whose supplier the remote
// configuration switches on: the logical "lFeed" + short name + "Enabled",
// in any letter case. A feed without such a switch is off.
QVariantList enabledFeeds(QObject* feeds);

} // namespace bk::dropship
