#pragma once

#include "bkSession.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The base of every maintenance job: made by factory key, run once by
// doMaintenance, released by the step that made it. A job works in its own
// data session, which gets the framework's standard session settings, so no
// job sees deleted rows. Each job object keeps one log, named after the job,
// in the application's log folder; the file holds the last run only.
class bkwMaint : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cLogFile MEMBER m_cLogFile)
    Q_PROPERTY(bool lLogCreated MEMBER m_lLogCreated)
    Q_PROPERTY(bool lSaveTable MEMBER m_lSaveTable)
    Q_PROPERTY(QString cCompletionMessage MEMBER m_cCompletionMessage)

public:
    explicit bkwMaint(QObject* parent = nullptr);

    // The job's name (its class name) and its log's path.
    bool init(const QVariantList& values = {}) override;

    // Runs the job; answers when it completed. The base does nothing.
    Q_INVOKABLE virtual QDateTime doMaintenance(bool tlFromBatch = false);
    // One line of the job log; the object's first rewrites the file.
    Q_INVOKABLE void logMessage(const QString& message);

    QString cLogFile() const { return m_cLogFile; }
    bool lSaveTable() const { return m_lSaveTable; }
    void setSaveTable(bool on) { m_lSaveTable = on; }

    // The clock of the jobs and the steps' due tests; tests set their own
    // (null puts the system clock back).
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();

signals:
    void progressReset();
    void progressCaption(const QString& text);
    void progressTotal(qint64 count);
    // A negative count: one step further.
    void progressUpdate(qint64 count = -1);
    void progressHide();
    void progressStatus(const QString& text);

protected:
    // "Process complete." in the log, as the object goes.
    void cleanup() override;

    QString m_cCompletionMessage;

private:
    QString m_cLogFile;
    bool m_lLogCreated = false;
    bool m_lSaveTable = false;
};
