#pragma once

#include "bkSession.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// What the rest of the program knows of a sync engine ("bkwSync", "bkwSyncPOS"
// for the back office, "bkwSyncWeb" for the web store). The engines are
// classes of the sync subsystem, registered by class name; their callers
// (the shell's runner, the forms, the import dialog, the daily chain) make
// them by that name, never through the class table, so a key remapped in the
// table can never put something else in an engine's place.
//
// An engine works in a private data session of its own and releases its "o"
// members when it goes. Making one starts it (it takes the run lock and
// rotates and opens the sync log); an engine that cannot start is not made.
// With the no-auto-start flag it opens and loads nothing: the shell keeps one
// such engine only to ask isRunning, and a form sets lNoLog and calls start
// itself.
//
// While a started engine exists the main window cannot be closed: the close
// box follows the count of started engines of the process, so the engine
// that is only asked isRunning never takes it, and releasing one of two
// running engines leaves it off.
class bkwSyncEngine : public bkSession {
    Q_OBJECT
    Q_PROPERTY(bool lNoAutoStart READ lNoAutoStart)
    Q_PROPERTY(bool lCancel READ lCancel)
    Q_PROPERTY(bool lCancelSync READ lCancel)
    Q_PROPERTY(bool lForce MEMBER m_lForce)
    Q_PROPERTY(bool lNoLog MEMBER m_lNoLog)
    Q_PROPERTY(bool lNoImages MEMBER m_lNoImages)
    Q_PROPERTY(bool lForceQty MEMBER m_lForceQty)
    Q_PROPERTY(bool lSyncImages MEMBER m_lSyncImages)
    Q_PROPERTY(bool lSyncCategories MEMBER m_lSyncCategories)
    Q_PROPERTY(bool lSyncSubCategories MEMBER m_lSyncSubCategories)
    Q_PROPERTY(bool lSyncCustomers MEMBER m_lSyncCustomers)
    Q_PROPERTY(bool lSyncOEM MEMBER m_lSyncOEM)
    Q_PROPERTY(bool lSyncSalesReps MEMBER m_lSyncSalesReps)
    Q_PROPERTY(bool lSyncQuantities MEMBER m_lSyncQuantities)
    Q_PROPERTY(bool lSyncProdStatuses MEMBER m_lSyncProdStatuses)
    Q_PROPERTY(bool lSyncProducts MEMBER m_lSyncProducts)
    Q_PROPERTY(bool lSyncFamilies MEMBER m_lSyncFamilies)
    Q_PROPERTY(int nQtyUpd MEMBER m_nQtyUpd)
    Q_PROPERTY(int nProductsAdd MEMBER m_nProductsAdd)
    Q_PROPERTY(int nProductsUpd MEMBER m_nProductsUpd)
    Q_PROPERTY(int nCategoriesAdd MEMBER m_nCategoriesAdd)
    Q_PROPERTY(int nCategoriesUpd MEMBER m_nCategoriesUpd)
    Q_PROPERTY(int nOEMAdd MEMBER m_nOEMAdd)
    Q_PROPERTY(int nOEMUpd MEMBER m_nOEMUpd)
    Q_PROPERTY(int nInvoiceAdd MEMBER m_nInvoiceAdd)
    Q_PROPERTY(int nInvoiceUpd MEMBER m_nInvoiceUpd)
    Q_PROPERTY(int nInvoiceErrors MEMBER m_nInvoiceErrors)
    Q_PROPERTY(int nInvoiceWarnings MEMBER m_nInvoiceWarnings)
    Q_PROPERTY(int nWarnings MEMBER m_nWarnings)
    Q_PROPERTY(int nErrors MEMBER m_nErrors)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)
    Q_PROPERTY(QObject* oWebInvoices READ oWebInvoices)

public:
    static constexpr const char* kSync = "bkwSync";
    static constexpr const char* kSyncPOS = "bkwSyncPOS";
    static constexpr const char* kSyncWeb = "bkwSyncWeb";

    explicit bkwSyncEngine(QObject* parent = nullptr);
    ~bkwSyncEngine() override;

    // values[0]: the no-auto-start flag. Without it the engine starts, and
    // a refused start refuses the object.
    bool init(const QVariantList& values = {}) override;

    // The engine of that class, started (or not, with the flag); null when
    // the class is not in this build or refused to start.
    static bkwSyncEngine* make(const QString& className, bool noAutoStart = false);

    // The engine's own start; false refuses the object (after the engine
    // has said why through the application object). A start refused
    // because another sync holds the run lock calls refusedForRunningSync
    // first. Callers that made the engine without auto-start call it
    // themselves, after setting lNoLog when they want no log.
    Q_INVOKABLE virtual bool start() { return true; }
    // Before a run or a single step; its answer is not consulted by sync.
    Q_INVOKABLE virtual bool beforeSync(const QString& type = {}) { return true; }
    // type: empty for a full run, "invoices" for orders. Answers the
    // completion time, or an invalid QDateTime when the run was cancelled or
    // stopped early.
    Q_INVOKABLE virtual QDateTime sync(const QString& type = {}) = 0;
    // Every loop of the engine tests the flag between records.
    Q_INVOKABLE virtual void cancelSync() { m_lCancel = true; }
    // Whether a sync runs, here or on another workstation.
    Q_INVOKABLE virtual bool isRunning() { return false; }
    // The run's log for the user, when the run had errors.
    Q_INVOKABLE virtual void showLog() {}
    // How many engines of this process have refused to start because
    // another sync held the run lock: a run that finds the count grown
    // over a step knows that it met a running sync, which a check made
    // before the step cannot rule out.
    static int refusalsForRunningSync();
    // Started engines of this process that still exist.
    static int startedEngines();

    bool lNoAutoStart() const { return m_lNoAutoStart; }
    bool lCancel() const { return m_lCancel; }
    bool lNoLog() const { return m_lNoLog; }
    int nProductsAdd() const { return m_nProductsAdd; }
    int nErrors() const { return m_nErrors; }
    int nWarnings() const { return m_nWarnings; }
    QString cErrorText() const { return m_cErrorText; }
    // The web engine's order object, whose cStatusID picks the orders
    // fetched by status; null on the other engines.
    virtual QObject* oWebInvoices() const { return nullptr; }

signals:
    void postMessage(const QString& text, bool waitNotice, int type, int timeoutMs, bool onTop);
    void progressReset();
    void progressCaption(const QString& text);
    void progressTotal(qint64 count, bool additive);
    void progressUpdate(qint64 count);
    void progressHide();
    void progressStatus(const QString& text);

protected:
    static void refusedForRunningSync();
    // The engine counts as started from here until it goes (once only).
    void markStarted();

    bool m_lForce = false;
    bool m_lNoLog = false;
    bool m_lNoImages = false;
    bool m_lForceQty = false;
    bool m_lSyncImages = false;
    bool m_lSyncCategories = false;
    bool m_lSyncSubCategories = false;
    bool m_lSyncCustomers = false;
    bool m_lSyncOEM = false;
    bool m_lSyncSalesReps = false;
    bool m_lSyncQuantities = false;
    bool m_lSyncProdStatuses = false;
    bool m_lSyncProducts = false;
    bool m_lSyncFamilies = false;
    int m_nQtyUpd = 0;
    int m_nProductsAdd = 0;
    int m_nProductsUpd = 0;
    int m_nCategoriesAdd = 0;
    int m_nCategoriesUpd = 0;
    int m_nOEMAdd = 0;
    int m_nOEMUpd = 0;
    int m_nInvoiceAdd = 0;
    int m_nInvoiceUpd = 0;
    int m_nInvoiceErrors = 0;
    int m_nInvoiceWarnings = 0;
    int m_nWarnings = 0;
    int m_nErrors = 0;
    bool m_lCancel = false;
    QString m_cErrorText;

private:
    static void setMainWindowClosable(bool on);
    bool m_lNoAutoStart = false;
    bool m_started = false;
};

namespace bk::shell {

// Registers an engine class under its name, made and started as the
// callers make engines. A refused engine is released, so its clean-up runs;
// so is one whose start faults, before the fault goes on to the caller, so
// that what the start took (the sync log) is given back.
template <typename T>
void registerSyncEngine(const QString& className);

} // namespace bk::shell

#include "bkObjectFactory.h"

template <typename T>
void bk::shell::registerSyncEngine(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList& values) -> QObject* {
        auto* e = new T();
        bool started = false;
        try {
            started = e->init(values);
        } catch (...) {
            bk::MemberKit::release(e);
            throw;
        }
        if (!started) {
            bk::MemberKit::release(e);
            return nullptr;
        }
        return e;
    });
}
