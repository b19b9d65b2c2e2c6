#pragma once

// Stand-ins for the shared supplier catalogue's two table classes that the
// catalogue reads ("cacheFeed", the supplier feeds, and "cacheCategory", the
// supplier category tree), over a second SQLite file of their own. A test
// registers them, fills the file and can make every read fail.

#include "SqliteBackend.h"
#include "Value.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace suppliertest {

struct SupplierFile {
    // The supplier database (without ".wxdb") the stand-ins read.
    static std::string& path()
    {
        static std::string p;
        return p;
    }
    // While set, every query of a stand-in fails as an unreadable file would.
    static bool& failReads()
    {
        static bool fail = false;
        return fail;
    }
};

class SupplierTable : public bkCursorAdapter {
public:
    bool init(const QVariantList& values = {}) override
    {
        m_cDBType = QStringLiteral("native");
        m_cDatabase = QString::fromStdString(SupplierFile::path());
        return bkCursorAdapter::init(values);
    }

protected:
    bool preQueryHook() override
    {
        if (SupplierFile::failReads()) {
            m_cErrorText = QStringLiteral("The supplier database cannot be read.");
            return false;
        }
        return bkCursorAdapter::preQueryHook();
    }
    void addTags() override { addTag(QStringLiteral("pk"), QStringLiteral("pk")); }
};

// The supplier feeds: pk, name, shortName, onDemandOrderScript, active.
class FeedStandIn : public SupplierTable {
public:
    FeedStandIn()
    {
        m_name = QStringLiteral("bkwFeedCursorAdapter");
        m_alias = QStringLiteral("wxcachefeed");
        m_tables = QStringLiteral("feed");
        m_selectCmd = QStringLiteral("select * from feed");
        m_cursorSchema = QStringLiteral("pk I, name C(100), shortName C(3), onDemandOrderScript M, active L");
        m_updatableFieldList = QStringLiteral("name,shortname,ondemandorderscript,active");
    }
};

// The supplier category tree: pk, fkFeed, fullName; scoped to one feed by
// nFKFeed unless lAllFeeds is set.
class CategoryStandIn : public SupplierTable {
public:
    CategoryStandIn()
    {
        m_name = QStringLiteral("bkwCategoryCursorAdapter");
        m_alias = QStringLiteral("wxcachecategory");
        m_tables = QStringLiteral("category");
        m_cursorSchema = QStringLiteral("pk I, fkFeed I, fullName C(160)");
        m_updatableFieldList = QStringLiteral("fkfeed,fullname");
    }
    // The feed to select, and the default fkFeed of new rows.
    void setNFKFeed(int64_t feed)
    {
        if (cursor()) cursorClose();
        m_nFKFeed = feed;
        setFieldDefault(QStringLiteral("fkFeed"), bk::Value(feed));
    }
    void setLAllFeeds(bool on)
    {
        if (cursor()) cursorClose();
        m_lAllFeeds = on;
    }

protected:
    void setupSelectCmd() override
    {
        m_selectCmd = QStringLiteral("select * from category");
        if (!m_lAllFeeds) m_selectCmd += QStringLiteral(" where fkFeed = %1").arg(m_nFKFeed);
    }

private:
    int64_t m_nFKFeed = 0;
    bool m_lAllFeeds = false;
};

// Creates the supplier file beside the catalogue and registers the stand-ins
// under their factory keys.
inline std::unique_ptr<bk::SqliteBackend> openSupplierFile(const std::string& path)
{
    SupplierFile::path() = path;
    SupplierFile::failReads() = false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto db = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
    db->exec("create table if not exists feed (pk integer primary key, name text, shortName text, "
             "onDemandOrderScript text, active integer)");
    db->exec("create table if not exists category (pk integer primary key, fkFeed integer, fullName text)");
    bkObjectFactory::registerClass<FeedStandIn>(QStringLiteral("cacheFeed"));
    bkObjectFactory::registerClass<CategoryStandIn>(QStringLiteral("cacheCategory"));
    // The class names the shipped lookup rows give those keys.
    bkObjectFactory::registerClass<FeedStandIn>(QStringLiteral("bkwFeedCursorAdapter"));
    bkObjectFactory::registerClass<CategoryStandIn>(QStringLiteral("bkwCacheCategoryCursorAdapter"));
    return db;
}

inline void addFeed(bk::SqliteBackend& db, int64_t pk, const std::string& name, const std::string& shortName,
                    bool active = true)
{
    db.exec("insert into feed (pk, name, shortName, active) values (?1, ?2, ?3, ?4)",
            {bk::Value(pk), bk::Value(name), bk::Value(shortName), bk::Value(int64_t(active ? 1 : 0))});
}

} // namespace suppliertest
