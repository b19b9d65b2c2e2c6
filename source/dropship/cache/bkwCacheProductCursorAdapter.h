#pragma once

#include "bkwDataCacheCursorAdapter.h"

#include <QSize>

#include <future>
#include <memory>

class bkHTTP;
class bkwImageCursorAdapter;
class bkwProductCursorAdapter;
class bkwOEMCursorAdapter;
class bkwCategoryCacheMapCursorAdapter;
class bkwFeedCursorAdapter;

// The suppliers' products of the shared catalogue, with the browse grid's
// selection mark Slctd (0 from every query, never written).
class bkwCacheProductCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)
    Q_PROPERTY(qint64 nFKCategory READ nFKCategory WRITE setNFKCategory)
    Q_PROPERTY(QString cImageFile MEMBER m_cImageFile)
    Q_PROPERTY(QSize imageSize READ imageSize)

public:
    explicit bkwCacheProductCursorAdapter(QObject* parent = nullptr);
    ~bkwCacheProductCursorAdapter() override;

    qint64 nFKFeed() const { return m_nFKFeed; }
    // Also the supplier of new rows; takes effect at the next query.
    void setNFKFeed(qint64 feed);
    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on);
    qint64 nFKCategory() const { return m_nFKCategory; }
    // 0: every category; a key of no category (-1) lists nothing.
    void setNFKCategory(qint64 category);
    QString cImageFile() const { return m_cImageFile; }
    // The size of the picture in cImageFile, as getImage read it.
    QSize imageSize() const { return m_imageSize; }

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
    // The same for a picture the caller goes on to keep (a second name for
    // it, forced to the disk first): the file starts going to the disk at
    // once, so that keeping it finds little left to wait for.
    bool getImageToKeep();
    // getImageToKeep with the picture checked on a worker while the caller
    // goes on: cImageFile names the fetched file at once, and pictureChecked
    // then waits for the check and answers as getImageToKeep would have
    // (cImageFile empty and nothing left behind when it is no picture;
    // imageSize known). A later fetch, and the adapter's end, wait for it.
    // It takes the picture fetchImageAhead fetched for the current row
    // when there is one (pictureChecked then also waits for the fetch).
    bool getImageToKeepCheckedLater();
    bool pictureChecked();
    // Starts fetching the picture of the supplier product with this key on
    // the worker, for a getImageToKeepCheckedLater made on its row later: a
    // run of products fetches the next one's picture while it writes the
    // one before. One picture is fetched ahead at a time; any other fetch,
    // dropImageAhead and the adapter's end wait for it and remove its file.
    void fetchImageAhead(qint64 product);
    void dropImageAhead();

    // ---- supplier products as catalogue products (bkwCacheProductPrep.cpp) ----
    // The current row's supplier product ready to be written into a new
    // catalogue product (create mode; the record is the row's getRecord()),
    // or its name, description and specs put into a record the
    // caller has (enhance-only). Nothing is saved but a brand linkOEM adds.
    // Null, with cErrorText, when no unique SKU is left.
    Q_INVOKABLE bk::RecordPtr prepRecord(const bk::RecordPtr& record, const QString& textTemplateLink = {},
                                         bool enhanceOnly = false);
    // The current row's attributes as an HTML table or list, also put into
    // the record's description or warranty; empty when there are none.
    Q_INVOKABLE QString buildSpecs(const bk::RecordPtr& record);
    // fkOEM of the brand named oemName, added (proper case, impFlag) when
    // the catalogue has none of that name in any letter case.
    Q_INVOKABLE void linkOEM(const bk::RecordPtr& record);

    // The SKU candidates tried, the cache SKU first.
    static constexpr int kMaxSKUCandidates = 1000;
    // Candidate n (from 1): the SKU, then the trimmed SKU + "-DS", "-DS2",
    // "-DS3" and so on.
    static QString skuCandidate(const QString& sku, int n);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void addGridColumns() override;

private:
    bool fetchImage(bool toKeep, bool checkLater = false);
    bkwImageCursorAdapter* images();
    // The catalogue's tables and the supplier table, made on first use.
    bkwProductCursorAdapter* catalogProducts();
    bkwOEMCursorAdapter* brands();
    bkwCategoryCacheMapCursorAdapter* categoryMap();
    bkwFeedCursorAdapter* feeds();
    // The first candidate no catalogue product of any kind has; empty, with
    // cErrorText, when every one is taken or the look-up failed.
    QString uniqueSKU(const QString& sku);
    // Puts the supplier's cost lookup's answer and the pricing link in.
    double supplierCost(const bk::RecordPtr& record);

    qint64 m_nFKFeed = 0;
    bool m_lAllFeeds = false;
    qint64 m_nFKCategory = 0;
    QString m_cImageFile;
    QSize m_imageSize;
    // What the worker found: whether the picture came, and its size (not
    // valid when it reads as no picture).
    struct Picture {
        bool fetched = false;
        QSize size;
    };
    // Fetches url into file on the worker (starting its sync), then checks it.
    std::future<Picture> fetchOnWorker(const QString& url, const QString& file);
    // The check under way, and the address the picture came from.
    std::future<Picture> m_check;
    QString m_checkedUrl;
    // The picture fetched ahead, for the product of that key.
    struct Ahead {
        qint64 product = 0;
        QString url, file;
        std::future<Picture> done;
    } m_ahead;
    std::unique_ptr<bkHTTP> m_workerClient;
};
