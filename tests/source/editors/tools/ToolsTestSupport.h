#pragma once

// What the catalogue tools' tests share: a progress window that records what
// it was told, registered under the key the tools ask for.

#include <QString>
#include <QStringList>

namespace toolstest {

// The progress window's calls as "name(argument)", in order.
QStringList& progressLog();
// The recording window under "progress" (and the class its lookup row
// names); the log cleared.
void registerProgress();

inline int count(const QStringList& log, const QString& entry) { return int(log.count(entry)); }

} // namespace toolstest
