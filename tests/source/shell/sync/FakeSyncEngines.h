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
    // Class names whose start refuses for a reason of its own.
    QStringList refuse;
    // Class names whose start faults once it holds the sync log.
    QStringList faultInStart;
    // "start" or "sync": the first engine start (before it takes the sync
    // log) or the first sync (holding it) of the process writes that word
    // on a line of standard output and goes on at a line on standard input,
    // so a test can hold a run there while it starts another.
    QString holdAt;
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
    // The progress window on screen during each run: "none", or whether it
    // offered Cancel ("cancellable" / "plain").
    QStringList progress;
    // The shown window's steps against its total once the run reported its rows.
    QStringList progressSteps;
    // Cancel pressed in the progress window during the run; whether the
    // engine's cancel flag was set by it.
    bool pressCancel = false;
    QList<bool> cancelled;

    // The dialogs and jobs of other subsystems.
    bool cancelOptions = false;  // the web-sync options dialog is cancelled
    bool cancelPicker = false;   // the order-status picker is cancelled
    bool forceOnShow = false;    // "Everything" chosen in the options dialog
    QStringList missing;         // keys or classes that make nothing
    int optionsShown = 0;
    int pickerShown = 0;
    QStringList jobs;            // each recording job's key as it ran
};

// The script of the current test; reset() gives a fresh one.
Script& script();
void reset();

// "bkwSync", "bkwSyncPOS" and "bkwSyncWeb" in the class registry, and
// stand-ins for "bkwWebSyncOptions" and "orderStatusPicker".
void registerFakeEngines();
// A maintenance job under a factory key that makes nothing in this build:
// it records its key in jobs and shows its caption on the bound window.
void registerRecordingJob(const QString& key);
// The sync log the engines hold while they run: "SyncLog1" in the folder
// above the database folder.
QString syncLogPath();

} // namespace synctest
