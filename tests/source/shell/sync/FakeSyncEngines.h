#pragma once

// Sync engines of our own for the shell's tests and the test program: they
// start and refuse as the real ones do (the newest sync log held by another
// process refuses them), send progress, and answer the time a script gives.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace synctest {

struct Script {
    // Class names whose start refuses, as when the sync log is held.
    QStringList refuse;
    // "class:type" ("bkwSyncWeb:invoices", "bkwSyncPOS:") -> the answer of
    // sync; missing: `done`; an invalid time: the run stopped early.
    QMap<QString, QDateTime> answers;
    QDateTime done{QDate(2026, 5, 4), QTime(12, 0)};
    int productsAdded = 0;

    // What the engines saw.
    QStringList runs;          // "class:type" of each sync
    int connections = 0;       // receivers bound to any engine signal, ever
    QVariantMap webFlags;      // run flags of the last full web run
    QString statusID;          // cStatusID of the last order run's order object
    int alive = 0;             // engines that exist now
};

// The script of the current test; reset() gives a fresh one.
Script& script();
void reset();

// "bkwSync", "bkwSyncPOS" and "bkwSyncWeb" in the class registry.
void registerFakeEngines();
// The sync log the engines hold while they run: "SyncLog1" in the folder
// above the database folder.
QString syncLogPath();

} // namespace synctest
