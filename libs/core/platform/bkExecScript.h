#pragma once

#include "bkSession.h"

#include <QDateTime>
#include <QJSValue>
#include <QPointer>
#include <QString>

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

#include "Value.h"

class QJSEngine;

// Runs one user script with the global objects in scope and keeps the
// script's own log in scripts/logs of the global path.
class bkExecScript : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cScriptName MEMBER cScriptName)
    Q_PROPERTY(QString cLogFile MEMBER cLogFile)
    Q_PROPERTY(bool lLogCreated MEMBER lLogCreated)
    Q_PROPERTY(int nTimeLimit MEMBER nTimeLimit)
public:
    // A fault of a run, the innermost one when faults were wrapped.
    struct Fault {
        int number = 0;
        int line = 0;
        QString procedure;
        QString message;
    };

    explicit bkExecScript(QObject* parent = nullptr);
    ~bkExecScript() override;

    // Registers the runner as the application's oExecScript when none is.
    // The session settings of the other objects are not applied: the script
    // runs with the runtime's defaults (deleted rows visible, two-digit years).
    bool init(const QVariantList& values = {}) override;

    // The runner the application passes logScript on to; null when none.
    static bkExecScript* registered();

    Q_INVOKABLE void loadScript(const QString& text) { m_scriptCode = text; }
    // A file that cannot be read is a fault, handed to the error hook.
    Q_INVOKABLE void loadScriptFromFile(const QString& path);
    Q_INVOKABLE QString getScriptCode() const { return m_scriptCode; }
    // Does nothing for pasted text. The first message of a runner starts the
    // log anew.
    Q_INVOKABLE void logScript(const QString& message);
    // True when the script ran without a fault, also when it cancelled itself.
    Q_INVOKABLE bool runScript();

    // The script of a command-line run: the named file in the scripts folder
    // of the global path. Names that hold a folder or ".." are refused (empty).
    static QString commandLineScriptPath(const QString& globalPath, const QString& fileName);
    // The run of the command-line switch, with its lines in the auto-run log.
    // Answers the documented code: 0 done, 1 the script failed (its fault
    // in the error log, the auto-run log and failure), 9003 the script file
    // is missing (or its name was refused).
    static int runFromCommandLine(const QString& fileName, QString* failure = nullptr);

    // One script text run as the body of a function of the named parameters
    // with the values in order, on the same engine set-up as runScript
    // (global objects, makeobject). A list value is passed as an array by
    // reference: its contents after the run come back in values. A fault is
    // answered, never raised; so is a run stopped after timeLimitMs
    // (0: no limit), as error kTimeLimitError.
    struct Call {
        bool ok = true;
        QVariant value;
        Fault fault;
    };
    static Call callFunction(const QString& body, const QString& fileName, const QStringList& parameters,
                             QVariantList& values, int timeLimitMs = 0);

    const Fault& lastFault() const { return m_fault; }
    // Clock and machine names of the log's line prefix; set by tests.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setMachine(const QString& computer, const QString& user) { m_computer = computer; m_user = user; }

    QString cScriptName;
    QString cLogFile;
    bool lLogCreated = false;
    // Milliseconds a run may take before it is stopped; 0: no limit.
    int nTimeLimit = 0;

    static constexpr int kTimeLimitError = bk::err::UserError;

signals:
    // The fault the user asked to have logged (the error manager's
    // addLogRecord takes it).
    void logFault(const bkExecScript::Fault& fault);

protected:
    void cleanup() override;

private:
    QString linePrefix() const;
    void unregister();
    Fault faultOf(QJSValue error) const;
    static Fault timeLimitFault(int ms, const QString& procedure);
    static Fault faultOfError(QJSValue error, const QString& evalFile, const QString& scriptName);

    QString m_scriptCode;
    QString m_evalFile;
    Fault m_fault;
    std::function<QDateTime()> m_clock;
    QString m_computer;
    QString m_user;
};
