#pragma once

#include "bkwDataCacheCursorAdapter.h"

// The suppliers' stock of their products: a narrow view of the product
// table whose saves write the quantity alone.
class bkwProductQuantityCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)

public:
    explicit bkwProductQuantityCursorAdapter(QObject* parent = nullptr);

    qint64 nFKFeed() const { return m_nFKFeed; }
    void setNFKFeed(qint64 feed);
    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on);

    // As the cache product table's: the row count, 0 for a value that is
    // not text.
    Q_INVOKABLE int queryBySKU(const QVariant& sku);
    Q_INVOKABLE int queryByUPC(const QVariant& upc);

protected:
    void setupSelectCmd() override;
    void addTags() override;

private:
    qint64 m_nFKFeed = 0;
    bool m_lAllFeeds = false;
};
