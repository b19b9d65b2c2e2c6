#pragma once

#include "bkwSyncEngine.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class bkwCursorAdapter;
class bkXMLBuilder;

namespace bk::sync {
class SyncLog;
class SyncRunLock;
} // namespace bk::sync

// The common base of the sync engines: the run order of sync with one flag
// per step, the steps' opening lines and progress captions, the counters and
// the end-of-run summary, the sync log with its twenty generations and the
// run lock, and the friendly texts of a web store's errors.
//
// One engine serves one run: counters and flags are never reset.
class bkwSync : public bkwSyncEngine {
    Q_OBJECT
    Q_PROPERTY(bool lFamProdLogStarted MEMBER m_lFamProdLogStarted)
    Q_PROPERTY(QString cType MEMBER m_cType)
    Q_PROPERTY(QString cSyncDirection MEMBER m_cSyncDirection)
    Q_PROPERTY(QString cLogFile READ cLogFile)
    Q_PROPERTY(QString cMessage MEMBER m_cMessage)

public:
    explicit bkwSync(QObject* parent = nullptr);
    ~bkwSync() override;

    QString cLogFile() const { return m_cLogFile; }
    QString cType() const { return m_cType; }

    bool start() override;
    QDateTime sync(const QString& type = {}) override;
    bool beforeSync(const QString& type = {}) override { return true; }
    Q_INVOKABLE virtual void afterSync(const QString& type);
    Q_INVOKABLE virtual void setSyncSettings() {}
    void cancelSync() override;
    bool isRunning() override;
    void showLog() override;

    // One row of the sync log; false only when a new log cannot be started
    // (cErrorText says why). origin: the calling operation, whose second
    // blank-separated word is its qualified name.
    bool logMessage(const QString& message, const QString& origin, bool newLog = false, const QString& type = {});
    bool logInfo(const QString& message, const QString& origin, bool newLog = false);
    bool logWarning(const QString& message, const QString& origin);
    bool logError(const QString& message, const QString& origin);

    // The friendly text of a web store's error, or the text itself.
    Q_INVOKABLE QString translateError(const QString& errorText);

    // The steps' base forms: the opening line and the progress display.
    virtual bool syncQuantities(bool families);
    virtual bool syncCategories();
    virtual bool syncSubCategories();
    virtual bool syncSalesReps();
    virtual bool syncCustomers();
    virtual bool syncOEM();
    virtual bool syncProdStatuses();
    Q_INVOKABLE virtual bool syncProducts(bool families = false, bool import = false);
    virtual bool syncFamilies();
    virtual bool syncFamilyProducts();
    virtual bool syncCoupons();
    virtual bool syncRedirects();
    virtual bool syncInvoices();

    // The catalogue tables start made by factory key; null before start or
    // where the class is not in the build.
    bkwCursorAdapter* oCategories() const { return table("oCategories"); }
    bkwCursorAdapter* oSubCategories() const { return table("oSubCategories"); }
    bkwCursorAdapter* oCatLink() const { return table("oCatLink"); }
    bkwCursorAdapter* oSubCatLink() const { return table("oSubCatLink"); }
    bkwCursorAdapter* oCoupons() const { return table("oCoupons"); }
    bkwCursorAdapter* oCustomers() const { return table("oCustomers"); }
    bkwCursorAdapter* oCustomFields() const { return table("oCustomFields"); }
    bkwCursorAdapter* oFamilies() const { return table("oFamilies"); }
    bkwCursorAdapter* oFamilyProducts() const { return table("oFamilyProducts"); }
    bkwCursorAdapter* oInvoices() const { return table("oInvoices"); }
    bkwCursorAdapter* oInvoiceDetails() const { return table("oInvoiceDetails"); }
    bkwCursorAdapter* oOEM() const { return table("oOEM"); }
    bkwCursorAdapter* oProducts() const { return table("oProducts"); }
    bkwCursorAdapter* oProductsRelated() const { return table("oProductsRelated"); }
    bkwCursorAdapter* oRedirects() const { return table("oRedirects"); }

    // The factory key of each table member, as start makes them.
    struct TableMember {
        const char* property;
        QString key;
    };
    static std::vector<TableMember> tableMembers();

    // The summary of the run as sync logs and posts it.
    QString summary(const QString& type) const;

protected:
    // "PROCEDURE <class>.<method> bkwSync": the origin of the engine's own rows.
    QString origin(const char* method) const;
    // The base form of a step: opening line first, then reset and caption.
    void openStep(const QString& line, const QString& words, const char* method);
    QString caption(const QString& words) const;

    bool m_lFamProdLogStarted = false;
    QString m_cType;
    QString m_cSyncDirection;
    QString m_cLogFile;
    QString m_cMessage;

private:
    bkwCursorAdapter* table(const char* property) const;
    void makeTables();
    bool startLog();
    bkXMLBuilder* xmlBuilder();

    std::unique_ptr<bk::sync::SyncRunLock> m_runLock;
    std::unique_ptr<bk::sync::SyncLog> m_log;
    bool m_refusedRunning = false;
};
