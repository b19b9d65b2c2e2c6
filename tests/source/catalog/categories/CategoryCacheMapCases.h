#pragma once

// The supplier category map's cases, run on each back end over the real
// supplier category object on the supplier catalogue's tables, and once over
// a scripted one whose read can also break off part way, which a real
// server cannot be made to do on demand.

#include "../base/CatalogWorld.h"
#include "AppServices.h"
#include "Cursor.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkwCategoryCacheMapCursorAdapter.h"

#include <string>
#include <vector>

namespace cachemaptest {

using namespace catalogtest;

// The supplier catalogue's categories, as its category object reads them;
// a scripted read can fail as an unreachable supplier database does. The
// map sets nFKFeed and lAllFeeds by name (dynamic properties here).
class CacheCategoryStandIn : public bkCursorAdapter {
public:
    struct Row {
        int64_t pk, feed;
        std::string fullName;
    };
    static inline std::vector<Row> rows;
    static inline bool unreachable = false;
    // The read lets the old categories go, then fails with an error.
    static inline bool failsPartWay = false;

    CacheCategoryStandIn() { m_alias = QStringLiteral("wxcachecategory"); }

    int query() override
    {
        if (unreachable) {
            if (cursor()) cursorClose();
            return -1;
        }
        if (failsPartWay) {
            if (cursor()) cursorClose();
            throw bkRuntimeError(1526, "Connection to the supplier database lost.");
        }
        const bool all = property("lAllFeeds").toBool();
        const qint64 feed = property("nFKFeed").toLongLong();
        auto c = bk::Cursor::create(bk::Schema::parse("pk I, fkFeed I, fullName C(160)"), alias().toStdString());
        for (const Row& r : rows)
            if (all || r.feed == feed) c->append({bk::Value(r.pk), bk::Value(r.feed), bk::Value(r.fullName)});
        openCursor(c);
        return int(c->reccount());
    }
};

// What the cases do to the supplier catalogue's categories.
class CacheCategories {
public:
    using Row = CacheCategoryStandIn::Row;
    virtual ~CacheCategories() = default;
    virtual void setRows(const std::vector<Row>& rows) = 0;
    virtual void setUnreachable(bool on) = 0;
    // Whether a read can end in an error part way (the stand-in's script).
    virtual bool canFailPartWay() const { return false; }
    virtual void setFailsPartWay(bool) {}
};

// The stand-in under the keys and class name the map makes its member by.
class StandInCategories : public CacheCategories {
public:
    StandInCategories()
    {
        bkObjectFactory::registerClass<CacheCategoryStandIn>(QStringLiteral("cacheCategory"));
        bkObjectFactory::registerClass<CacheCategoryStandIn>(QStringLiteral("bkwCacheCategoryCursorAdapter"));
        CacheCategoryStandIn::unreachable = false;
        CacheCategoryStandIn::failsPartWay = false;
    }
    void setRows(const std::vector<Row>& rows) override { CacheCategoryStandIn::rows = rows; }
    void setUnreachable(bool on) override { CacheCategoryStandIn::unreachable = on; }
    bool canFailPartWay() const override { return true; }
    void setFailsPartWay(bool on) override { CacheCategoryStandIn::failsPartWay = on; }
};

inline int64_t mapRows(CatalogWorld& w, const std::string& where = "1 = 1")
{
    return w.stored("select count(*) from CATEGORYCACHEMAP where " + where).toInt();
}

inline void supplierCategoryMap(CatalogWorld& w, CacheCategories& cache)
{
    std::vector<CacheCategories::Row> rows = {
        {101, 5, "Guns:Rifles"}, {102, 5, "Guns:Scopes"}, {103, 5, "Knives"}, {201, 6, "Tents"}};
    cache.setRows(rows);
    const std::string long240 = std::string(230, 'x') + ":Rifles12";
    w.insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
                {bk::Value(int64_t(30)), bk::Value("Rifles"), bk::Value(int64_t(0)), bk::Value(int64_t(1)),
                 bk::Value(long240)});

    bk::AppServices company;
    company.setCompanyName(QStringLiteral("Northwind"));
    bk::AppServices::install(&company);
    auto map = w.make<bkwCategoryCacheMapCursorAdapter>();
    bk::AppServices::install(nullptr);
    EXPECT_EQ(map->aGridColumns(),
              (QVariantList{QVariantList{QStringLiteral("cCFullname"), QStringLiteral("Cache Category"), 350,
                                         QStringLiteral("TextBox"), QString()},
                            QVariantList{QStringLiteral("cFullname"), QStringLiteral("Northwind Category"), 350,
                                         QStringLiteral("TextBox"), QString()},
                            QVariantList{QStringLiteral("isFFLShipOnly"), QStringLiteral("Firearm"), 100,
                                         QStringLiteral("CheckBox"), QString()}}));
    EXPECT_EQ(map->query(), 0) << "feed 0 holds nothing";
    EXPECT_EQ(mapRows(w), 0);

    map->setNFKCacheFeed(5);
    EXPECT_EQ(map->reccount(), 3);
    EXPECT_EQ(mapRows(w, "fkCacheFeed = 5 and fkCategory = 0"), 3) << "one row per supplier category, unmapped";
    for (int64_t cat : {int64_t(101), int64_t(102)}) {
        ASSERT_TRUE(map->seek(bk::Value(cat), QStringLiteral("fkCacheCat")));
        map->replace(QStringLiteral("fkCategory"), bk::Value(int64_t(30)));
        ASSERT_TRUE(map->save());
    }

    rows.erase(rows.begin() + 2);
    cache.setRows(rows);
    map->setNFKCacheFeed(5);
    EXPECT_EQ(map->query(), 3) << "the count read, before the refresh";
    EXPECT_EQ(mapRows(w), 2) << "the supplier category that left goes";
    EXPECT_EQ(mapRows(w, "fkCategory = 30"), 2) << "the others keep their mappings";
    EXPECT_EQ(map->getFKCategory(101), 30);
    EXPECT_EQ(map->getFKCategory(103), 0);
    EXPECT_EQ(map->getFKCategory(999), 0);
    ASSERT_TRUE(map->seek(bk::Value(int64_t(102)), QStringLiteral("fkCacheCat")));
    EXPECT_EQ(map->getFKCategory(), 30);
    EXPECT_EQ(bk::rtrim(map->getValue(QStringLiteral("cCFullname")).toString()), "Guns:Scopes");
    EXPECT_EQ(bk::rtrim(map->getValue(QStringLiteral("cFullname")).toString()), long240.substr(0, 239));

    // Without the refresh a query neither adds nor deletes.
    rows = {{101, 5, "Guns:Rifles"}, {104, 5, "Ammo"}};
    cache.setRows(rows);
    map->setProperty("lRefreshMap", false);
    map->setNFKCacheFeed(5);
    EXPECT_EQ(map->query(), 2);
    EXPECT_EQ(mapRows(w), 2);
    EXPECT_EQ(mapRows(w, "fkCacheCategory = 104"), 0);

    // An unreachable supplier database deletes nothing; the next good read does.
    map->setProperty("lRefreshMap", true);
    cache.setUnreachable(true);
    map->setNFKCacheFeed(5);
    EXPECT_EQ(map->query(), 2);
    EXPECT_EQ(mapRows(w), 2);
    cache.setUnreachable(false);
    map->setNFKCacheFeed(5);
    map->query();
    EXPECT_EQ(mapRows(w), 2) << "102 goes, 104 comes";
    EXPECT_EQ(mapRows(w, "fkCacheCategory = 104"), 1);
    // A read that fails with an error deletes nothing at the next query
    // either, though an earlier read of the feed went well.
    if (cache.canFailPartWay()) {
        cache.setFailsPartWay(true);
        EXPECT_ANY_THROW(map->setNFKCacheFeed(5));
        map->query();
        EXPECT_EQ(mapRows(w), 2);
        EXPECT_EQ(mapRows(w, "fkCategory = 30"), 1);
        cache.setFailsPartWay(false);
    }

    // Every feed on both sides.
    rows.push_back({201, 6, "Tents"});
    cache.setRows(rows);
    map->setLAllFeeds(true);
    EXPECT_EQ(map->reccount(), 3);
    EXPECT_EQ(mapRows(w, "fkCacheFeed = 6"), 1);
}

inline void supplierCategoryMap(CatalogWorld& w)
{
    StandInCategories standIn;
    supplierCategoryMap(w, standIn);
}

} // namespace cachemaptest
