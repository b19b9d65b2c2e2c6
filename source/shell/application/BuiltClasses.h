#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace bk {

// Whether this build has the class that a factory key names. Keys of
// classes still to come (the splash, the form manager, the remote
// configuration) make nothing yet.
bool isBuilt(const QString& key);

// The factory's make for a key whose class is built; null, and a trace
// line, for any other.
QObject* makeIfBuilt(const QString& key, const QVariantList& values = {});

} // namespace bk
