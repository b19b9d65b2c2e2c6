#pragma once

#include "Record.h"
#include "bkwMaint.h"

class bkCursorAdapter;
class bkPrice;

// The drop-ship pricing step's job: asks each supplier for the current cost
// of every linked product and, when the cost or the supplier's minimum
// advertised price moved, prices the product again by its link's rule and
// writes cost and price to the link and the product. Products whose
// supplier product is no longer on offer are taken off sale and marked for
// purge. A price that has no basis (no known cost and no MAP price, or a
// margin of more than 100) is never written.
class bkwMaintDropShipPricing : public bkwMaint {
    Q_OBJECT
    Q_PROPERTY(int nPurged MEMBER m_nPurged)

public:
    explicit bkwMaintDropShipPricing(QObject* parent = nullptr);
    // The links, the products, the price calculator, the supplier feeds and
    // the supplier products of every feed.
    bool init(const QVariantList& values = {}) override;
    QDateTime doMaintenance(bool tlFromBatch = false) override;

    // The product table positioned on the product: inactive and marked for
    // purge today, unless it is do-not-purge or marked already.
    Q_INVOKABLE void markPurged();

    int nPurged() const { return m_nPurged; }

private:
    void price(const bk::RecordPtr& link);
    // Whether the link's supplier product is still offered; leaves the
    // supplier product current.
    bool isLive(const bk::RecordPtr& link, qint64& feed);
    double supplierCost(qint64 feed, const bk::RecordPtr& supplierProduct);

    bkCursorAdapter* m_links = nullptr;
    bkCursorAdapter* m_products = nullptr;
    bkPrice* m_price = nullptr;
    bkCursorAdapter* m_feeds = nullptr;
    bkCursorAdapter* m_supplierProducts = nullptr;
    int m_nPurged = 0;
};
