#pragma once

#include <QObject>
#include <QVariant>

class bkwSyncEngine;

// The two fixed sync sequences of unattended runs. They drive the main
// window's sync operations by name, make the web engine themselves with
// fixed step flags and run the daily chain just before its push. Each
// answers false when a step refused (the main window's operation would not
// start, or no web engine could be made), so the run ends as refused; a
// sync that ran with errors still counts as done.
class bkwSyncRecipe : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE virtual QVariant run() = 0;

protected:
    // The main window's operation; false when it refused to start.
    static bool mainWindow(const char* operation, const QVariantList& args = {});
    // The web push with the flags set: the chain first, then the sync; a
    // valid completion time becomes the web sync stamp. False when no
    // engine could be made.
    static bool push(void (*flags)(bkwSyncEngine&), const QString& completed);
};

class batchSyncNoQty : public bkwSyncRecipe {
    Q_OBJECT
public:
    Q_INVOKABLE QVariant run() override;
};

class batchSyncQtyOnly : public bkwSyncRecipe {
    Q_OBJECT
public:
    Q_INVOKABLE QVariant run() override;
};
