#pragma once

#include "bkwCursorAdapter.h"

class bkCursorAdapter;

// The map from every category of every drop-ship supplier feed to one
// category of the store's tree, with the firearm flag of the supplier
// category. Kept complete: every query adds a row for each supplier category
// of the selected feed that has none and removes the rows of supplier
// categories that left the feed.
//
// The supplier categories come from the member oCacheCategory (factory key
// "cacheCategory"), kept on the same feed selection as this object. The
// supplier catalogue is another database: the supplier category's full name
// (cCFullname) is filled from the member by key after each query; the own
// category's (cFullname, 239 characters) comes from a join with category2.
class bkwCategoryCacheMapCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKCacheFeed READ nFKCacheFeed WRITE setNFKCacheFeed)
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)
    Q_PROPERTY(bool lRefreshMap MEMBER m_lRefreshMap)

public:
    explicit bkwCategoryCacheMapCursorAdapter(QObject* parent = nullptr);

    static constexpr int kOwnNameLength = 239;
    static constexpr int kCacheNameLength = 160;

    // The base initialisation, then the member, read on feed 0.
    bool init(const QVariantList& values = {}) override;

    qint64 nFKCacheFeed() const { return m_nFKCacheFeed; }
    void setNFKCacheFeed(qint64 feed);
    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on);

    // The base query, then refreshMap while lRefreshMap.
    int query() override;
    // Adds the missing rows and removes the rows of supplier categories that
    // are gone, only after the selection's supplier categories were read: a
    // failed read of the supplier database, one that raised included,
    // changes nothing.
    Q_INVOKABLE void refreshMap();
    // The own category of the current row, or of the first row for that
    // supplier category (the cursor does not move); 0 when there is none.
    Q_INVOKABLE qint64 getFKCategory(qint64 cacheCategory = 0);

    bkCursorAdapter* cacheCategories();

protected:
    void addGridColumns() override;
    void addTags() override;
    void setupSelectCmd() override;
    void postQueryHook() override;

private:
    // Queries the member on the current selection; remembers whether it read.
    void readCache();
    struct CacheRow {
        qint64 feed = 0;
        QString fullName;
    };
    std::map<qint64, CacheRow> cacheRows();

    qint64 m_nFKCacheFeed = 0;
    bool m_lAllFeeds = false;
    bool m_lRefreshMap = true;
    bool m_cacheRead = false;
};
