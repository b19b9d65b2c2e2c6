#pragma once

#include "bkwSync.h"

#include "Record.h"

#include <QPointer>

class bkQuickBooksXML;

// Adds the products an import brings into the catalogue to the back office
// first, so that each new product gets its back-office key. Made by the
// factory key "SyncPOSPush" + the back office's name; unlike the engines it
// keeps no sync log and makes no catalogue tables.
class bkwSyncPOSPush : public bkwSync {
    Q_OBJECT
    Q_PROPERTY(QObject* oPOSProducts READ oPOSProducts)

public:
    explicit bkwSyncPOSPush(QObject* parent = nullptr);

    // The push's own construction in place of the engine's start.
    bool init(const QVariantList& values = {}) override;
    bool start() override { return true; }

    // The new item's key in the back office; empty when it was not added
    // (cErrorText says why).
    Q_INVOKABLE virtual QString syncProduct(const bk::RecordPtr& product) { return {}; }

    QObject* oPOSProducts() const { return m_oPOSProducts.data(); }

protected:
    // Construction for the back office, with the values of the factory.
    virtual void setUp(const QVariantList& values) {}
    QPointer<QObject> m_oPOSProducts;
};

// QuickBooks desktop: inventory or non-inventory items through the qbXML
// item objects, over the shared SDK session.
class bkwSyncPOSPushQuickBooks : public bkwSyncPOSPush {
    Q_OBJECT
    Q_PROPERTY(QString cType MEMBER m_cItemType)

public:
    explicit bkwSyncPOSPushQuickBooks(QObject* parent = nullptr);
    ~bkwSyncPOSPushQuickBooks() override;

    QString syncProduct(const bk::RecordPtr& product) override;
    // The item record the product gives, in the order its assignments are made.
    bk::RecordPtr itemRecord(const bk::RecordPtr& product) const;

protected:
    void setUp(const QVariantList& values) override;

private:
    QString m_cItemType = QStringLiteral("ItemInventory");
};

// The back offices whose items are not added from an import.
class bkwSyncPOSPushRefused : public bkwSyncPOSPush {
    Q_OBJECT

public:
    using bkwSyncPOSPush::bkwSyncPOSPush;

protected:
    void setUp(const QVariantList& values) override;
};

class bkwSyncPOSPushQuickBooksPOS : public bkwSyncPOSPushRefused {
    Q_OBJECT
public:
    using bkwSyncPOSPushRefused::bkwSyncPOSPushRefused;
};

class bkwSyncPOSPushARS : public bkwSyncPOSPushRefused {
    Q_OBJECT
public:
    using bkwSyncPOSPushRefused::bkwSyncPOSPushRefused;
};

class bkwSyncPOSPushAxis : public bkwSyncPOSPushRefused {
    Q_OBJECT
public:
    using bkwSyncPOSPushRefused::bkwSyncPOSPushRefused;
};
