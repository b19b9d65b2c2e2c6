#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// What the shell knows of a sync engine ("bkwSync", "bkwSyncPOS" for the
// back office, "bkwSyncWeb" for the web store). The engines are classes of
// the sync subsystem, registered by class name; the shell makes them by that
// name, never through the class table, so a key remapped in the table can
// never put something else in an engine's place.
//
// Making an engine starts it (it rotates and opens the sync log); an engine
// that cannot start is not made. With the no-auto-start flag it opens and
// loads nothing: the shell keeps one such engine only to ask isRunning.
//
// While an engine exists the main window cannot be closed: making one
// switches the window's close box off, releasing it switches it on again.
class bkwSyncEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lNoAutoStart READ lNoAutoStart)
    Q_PROPERTY(bool lCancel READ lCancel)
    Q_PROPERTY(bool lForce MEMBER m_lForce)
    Q_PROPERTY(bool lSyncImages MEMBER m_lSyncImages)
    Q_PROPERTY(bool lSyncCategories MEMBER m_lSyncCategories)
    Q_PROPERTY(bool lSyncCustomers MEMBER m_lSyncCustomers)
    Q_PROPERTY(bool lSyncOEM MEMBER m_lSyncOEM)
    Q_PROPERTY(bool lSyncSalesReps MEMBER m_lSyncSalesReps)
    Q_PROPERTY(bool lSyncQuantities MEMBER m_lSyncQuantities)
    Q_PROPERTY(bool lSyncProdStatuses MEMBER m_lSyncProdStatuses)
    Q_PROPERTY(bool lSyncProducts MEMBER m_lSyncProducts)
    Q_PROPERTY(bool lSyncFamilies MEMBER m_lSyncFamilies)
    Q_PROPERTY(int nProductsAdd MEMBER m_nProductsAdd)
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
    virtual bool init(const QVariantList& values = {});

    // The engine of that class, started (or not, with the flag); null when
    // the class is not in this build or refused to start.
    static bkwSyncEngine* make(const QString& className, bool noAutoStart = false);

    // type: empty for a full run, "invoices" for orders. Answers the
    // completion time, or an invalid QDateTime when the run was cancelled or
    // stopped early.
    Q_INVOKABLE virtual QDateTime sync(const QString& type = {}) = 0;
    // Every loop of the engine tests the flag between records.
    Q_INVOKABLE virtual void cancelSync() { m_lCancel = true; }
    // Whether the newest sync log is held, here or on another workstation.
    Q_INVOKABLE virtual bool isRunning() { return false; }
    // How many engines of this process have refused to start because
    // another sync held the newest sync log: a run that finds the count
    // grown over a step knows that it met a running sync, which a check
    // made before the step cannot rule out.
    static int refusalsForRunningSync();

    bool lNoAutoStart() const { return m_lNoAutoStart; }
    bool lCancel() const { return m_lCancel; }
    int nProductsAdd() const { return m_nProductsAdd; }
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
    // The engine's own start; false refuses the object (after the engine
    // has said why through the application object). A start refused
    // because another sync holds the sync log calls refusedForRunningSync
    // first.
    virtual bool start() { return true; }
    static void refusedForRunningSync();

    bool m_lForce = false;
    bool m_lSyncImages = false;
    bool m_lSyncCategories = false;
    bool m_lSyncCustomers = false;
    bool m_lSyncOEM = false;
    bool m_lSyncSalesReps = false;
    bool m_lSyncQuantities = false;
    bool m_lSyncProdStatuses = false;
    bool m_lSyncProducts = false;
    bool m_lSyncFamilies = false;
    int m_nProductsAdd = 0;
    bool m_lCancel = false;
    QString m_cErrorText;

private:
    static void setMainWindowClosable(bool on);
    // Lets the window close again when no other engine keeps it open.
    void stopBlockingClose();
    bool m_lNoAutoStart = false;
    bool m_blocksClose = true;
};

namespace bk::shell {

// Registers an engine class under its name, made and started as the shell
// makes engines.
template <typename T>
void registerSyncEngine(const QString& className);

} // namespace bk::shell

#include "bkObjectFactory.h"

template <typename T>
void bk::shell::registerSyncEngine(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList& values) -> QObject* {
        auto* e = new T();
        if (!e->init(values)) {
            delete e;
            return nullptr;
        }
        return e;
    });
}
