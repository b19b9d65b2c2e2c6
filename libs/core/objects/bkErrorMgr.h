#pragma once

#include "FreeTable.h"
#include "bkException.h"
#include "bkSession.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The global error manager oErrorMgr: logs every fault that an object's
// error hook hands it in the free table bkErrorLog, shows it, rolls back
// open transactions and answers the action the failing object performs.
class bkErrorMgr : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cDataPath MEMBER m_cDataPath)
    Q_PROPERTY(QString cLogName MEMBER m_cLogName)
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)
    Q_PROPERTY(bool lVerbose MEMBER m_lVerbose)
    Q_PROPERTY(bool lProcessingError MEMBER m_lProcessingError)

public:
    static constexpr const char* kReturnToMaster = "return to master";
    // The fields of the error log, as it is created.
    static constexpr const char* kLogSchema = "datetime T, errorno I, lineno I, procedure C(30), message C(100), "
                                              "longdesc M, memory M, objects M, status M, stack M";

    explicit bkErrorMgr(QObject* parent = nullptr);
    ~bkErrorMgr() override;

    // cDataPath: the folder of the catalogue database when the application
    // object exists; the current folder otherwise. Then the base init.
    bool init(const QVariantList& values = {}) override;
    // Creates the log when its file is missing and opens it shared.
    void load() override;
    Q_INVOKABLE void createLog();
    Q_INVOKABLE void closeTables();

    // Logs, shows, tells notifyError and answers the action; "return to
    // master" rolls back every open transaction first. In an unattended run
    // that action ends the process with exit code 1 once the number has been
    // logged and notifyError has run.
    Q_INVOKABLE virtual QString handleError(bkException* ex);
    // handleError, then performs a non-empty action itself.
    QString handleGlobalError(bkException* ex);
    // Logs and traces without showing. Failures end it silently.
    Q_INVOKABLE void addLogRecord(bkException* ex);
    // A fault caught as a plain exception: memory, stack and status are
    // listed here, objects stays empty.
    void addLogRecord(const std::exception& e);
    // False without showing anything in quiet mode.
    Q_INVOKABLE bool displayError(bkException* ex);
    virtual QString getAction(bkException* ex);
    Q_INVOKABLE QString getMessageString(const bkException* ex) const;
    Q_INVOKABLE QString dumpToStr(const QString& type) const;
    Q_INVOKABLE void rollbackTransactions();

    QString logPath() const { return m_cDataPath + m_cLogName; }
    // Record number of the row written last; 0 when none.
    int64_t lastLogRecno() const { return m_lastRecno; }

    bool lProcessingError() const { return m_lProcessingError; }
    void setProcessingError(bool on) { m_lProcessingError = on; }
    bool lQuiet() const { return m_lQuiet; }
    void setQuiet(bool on) { m_lQuiet = on; }
    void setVerbose(bool on) { m_lVerbose = on; }
    void setDataPath(const QString& p) { m_cDataPath = p; }

    // The global oErrorMgr; null when none is set.
    static bkErrorMgr* global();

protected:
    // After the error has been logged and shown, before an unattended run
    // ends: where an application sends its own notice of the error.
    virtual void notifyError(bkException* ex) {}
    // Faults inside the error manager's own methods are ignored.
    QString error(int errorNo, const QString& method, int lineNo, const QString& message) override { return {}; }

private:
    struct Handling;
    void writeLogRow(bkException* ex, const QString& report);
    bool show(const QString& text);
    void exitUnattended(const bkException* ex);

    QString m_cDataPath;
    QString m_cLogName = QStringLiteral("bkErrorLog.db");
    bool m_lQuiet = false;
    bool m_lVerbose = false;
    bool m_lProcessingError = false;
    int m_handlingDepth = 0;
    int64_t m_lastRecno = 0;
    std::unique_ptr<bk::FreeTable> m_log;
};

namespace bk {

// The edge of the event loop: every slot, timer tick and event handler runs
// its work through this. "return to master" ends the work here; a fault that
// no object's hook took goes to the error manager as a global error (logged
// and shown, the action not performed). Nothing leaves it. Answers false
// when the work did not run to its end.
bool atBoundary(const std::function<void()>& work, const char* origin = "") noexcept;

// A slot for connect() that runs the callable at the boundary.
template <typename F>
auto boundarySlot(F fn, const char* origin = "")
{
    return [fn = std::move(fn), origin](auto&&... args) mutable {
        atBoundary(
            [&] {
                // A slot may ignore the signal's arguments (QTimer's private tag among them).
                if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                    fn(std::forward<decltype(args)>(args)...);
                else
                    fn();
            },
            origin);
    };
}

// The global error handler: a fault outside any object.
void handleGlobalFault(int errorNo, const QString& message, const QString& origin);

} // namespace bk
