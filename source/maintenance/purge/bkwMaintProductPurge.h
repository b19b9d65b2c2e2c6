#pragma once

#include "Record.h"
#include "bkwMaint.h"

class bkRecordInterface;
class bkwCursorAdapter;

// Deletes inactive products and family members marked for purge: first on
// the web store, then, once the store no longer holds them, in the
// catalogue. Nothing is deleted without a backup taken first, and a row
// stays marked whenever the store did not confirm it is gone, so the
// catalogue never loses a product that is still on sale.
class bkwMaintProductPurge : public bkwMaint {
    Q_OBJECT
    Q_PROPERTY(int nPurged MEMBER m_nPurged)

public:
    explicit bkwMaintProductPurge(QObject* parent = nullptr);
    // The product table (default rows) and the members of every family.
    bool init(const QVariantList& values = {}) override;
    // tlFromBatch: inside the daily chain, where only rows marked longer
    // ago than the age limit go and no message is shown. Answers no time
    // when the backup failed and nothing was purged.
    QDateTime doMaintenance(bool tlFromBatch = false) override;

    int nPurged() const { return m_nPurged; }

private:
    // Why the backup could not be taken; empty when it was.
    QString backup();
    // False when the table could not be read.
    bool pass(bkwCursorAdapter* table, bool members, bool fromBatch);
    // The store's delete confirmed, or the row never was on the store.
    bool goneFromStore(QObject* web, const bk::RecordPtr& record, bool members);
    void stopped(const QString& why, bool fromBatch);

    bkwCursorAdapter* m_products = nullptr;
    bkwCursorAdapter* m_members = nullptr;
    int m_nPurged = 0;
};
