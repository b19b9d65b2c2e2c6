#pragma once

#include "bkwDataCacheCursorAdapter.h"

class bkwImageCursorAdapter;

// The suppliers' products of the shared catalogue, with the browse grid's
// selection mark Slctd (0 from every query, never written).
class bkwCacheProductCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)
    Q_PROPERTY(qint64 nFKCategory READ nFKCategory WRITE setNFKCategory)
    Q_PROPERTY(QString cImageFile MEMBER m_cImageFile)

public:
    explicit bkwCacheProductCursorAdapter(QObject* parent = nullptr);

    qint64 nFKFeed() const { return m_nFKFeed; }
    // Also the supplier of new rows; takes effect at the next query.
    void setNFKFeed(qint64 feed);
    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on);
    qint64 nFKCategory() const { return m_nFKCategory; }
    // 0: every category; a key of no category (-1) lists nothing.
    void setNFKCategory(qint64 category);
    QString cImageFile() const { return m_cImageFile; }

    // The row count of the query for the SKU (cut or filled to 20) or the
    // UPC (an 11-digit code with its check digit); 0 without a query for a
    // value that is not text. The condition stays for later queries.
    Q_INVOKABLE int queryBySKU(const QVariant& sku);
    Q_INVOKABLE int queryByUPC(const QVariant& upc);

    // Fetches the current product's image into a new file of the temporary
    // folder named in cImageFile; empty when the product has no image, its
    // address is not http or https, the server answers an error, or what
    // came does not read as an image (nothing is left behind then).
    Q_INVOKABLE bool getImage();

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void addGridColumns() override;

private:
    bkwImageCursorAdapter* images();

    qint64 m_nFKFeed = 0;
    bool m_lAllFeeds = false;
    qint64 m_nFKCategory = 0;
    QString m_cImageFile;
};
