#include "DataSession.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "SqliteStatement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using namespace bk;
namespace fs = std::filesystem;

namespace {

Field fld(const char* def) { return Schema::parse(def)[0]; }

DatabaseDef version1()
{
    return {"1.0",
            {{"products", {fld("sku C(12)"), fld("qty C(6)"), fld("price Y")}, {{"sku", "sku"}}},
             {"brands", {fld("name C(20)")}, {}}}};
}

// The next version: a new column, qty becomes a number, a second tag.
DatabaseDef version2()
{
    return {"1.1",
            {{"products",
              {fld("sku C(12)"), fld("qty N(8,2)"), fld("price Y"), fld("added D")},
              {{"sku", "sku"}, {"qty", "qty, sku"}}},
             {"brands", {fld("name C(20)")}, {}}}};
}

class SchemaManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wexmora-schema-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = (dir / "riRadUdira.wxdb").string();
        backend = std::make_unique<SqliteBackend>(path, SqliteOptions{}, true);
        meta = std::make_unique<SchemaManager>(dir.string(), version1());
        meta->setCurrent(backend.get());
    }
    void TearDown() override
    {
        meta.reset();
        backend.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::string path;
    DataSession session;
    SessionScope scope{session};
    std::unique_ptr<SqliteBackend> backend;
    std::unique_ptr<SchemaManager> meta;
};

} // namespace

TEST_F(SchemaManagerTest, CreatesDeclaredTablesAndStoresTheVersion)
{
    EXPECT_TRUE(meta->needsUpdate(SchemaManager::kAllTables));
    ASSERT_TRUE(meta->update(SchemaManager::kAllTables)) << meta->cErrorText;
    EXPECT_FALSE(meta->needsUpdate(SchemaManager::kAllTables));
    EXPECT_EQ(meta->listTables(), (std::vector<std::string>{"brands", "dbMeta", "products"}));
    EXPECT_EQ(meta->databaseProperty("riRadUdira", "Database", "Database Version"), "1.0");

    backend->exec("INSERT INTO products (sku) VALUES (?)", {Value("a")});
    backend->exec("INSERT INTO products (sku) VALUES (?)", {Value("b")});
    auto c = backend->select("SELECT * FROM products ORDER BY pk");
    EXPECT_EQ(c->schema().fieldList(), "PK I,SKU C(12),QTY C(6),PRICE Y");
    EXPECT_EQ(c->value(2, 0), Value(int64_t{2}));
    // A new row gets the empty values, not nulls.
    EXPECT_EQ(c->value(1, 2), Value("      "));
    EXPECT_EQ(c->value(1, 3), Value(Currency{}));
}

TEST_F(SchemaManagerTest, UpdateAddsAColumnAndChangesATypeKeepingEveryRow)
{
    ASSERT_TRUE(meta->update(SchemaManager::kAllTables));
    const struct {
        const char* sku;
        const char* qty;
        int64_t units;
    } rows[] = {{"a", "12.5", 15000}, {"b", "", 0}, {"c", "x", -7}};
    for (const auto& r : rows)
        backend->exec("INSERT INTO products (sku, qty, price) VALUES (?, ?, ?)",
                      {Value(r.sku), Value(r.qty), Value(Currency::fromUnits(r.units))});
    backend->exec("DELETE FROM products WHERE sku = 'c'");
    backend->exec("INSERT INTO products (sku, qty, price) VALUES ('d', '3', 1)");

    meta->setDeclaration(version2());
    const auto pending = meta->pendingChanges(SchemaManager::kAllTables);
    EXPECT_EQ(pending, (std::vector<std::string>{"changed field products.QTY C(6) -> QTY N(8,2)",
                                                 "new field products.ADDED", "new tag products.qty", "version 1.1"}));
    ASSERT_TRUE(meta->update(SchemaManager::kAllTables)) << meta->cErrorText;
    EXPECT_FALSE(meta->needsUpdate(SchemaManager::kAllTables));

    auto c = backend->select("SELECT pk, sku, qty, price, added FROM products ORDER BY pk");
    EXPECT_EQ(c->schema().fieldList(), "PK I,SKU C(12),QTY N(8,2),PRICE Y,ADDED D");
    ASSERT_EQ(c->reccount(), 3);
    EXPECT_EQ(c->value(1, 2), Value(12.5));
    EXPECT_EQ(c->value(2, 2), Value(0.0));
    EXPECT_EQ(c->value(3, 0), Value(int64_t{4}));
    EXPECT_EQ(c->value(1, 3), Value(Currency::fromUnits(15000)));
    EXPECT_EQ(c->value(1, 4), Value(Date{}));
    // The key sequence survives the rebuild: the deleted key 3 is not given again.
    backend->exec("INSERT INTO products (sku) VALUES ('e')");
    EXPECT_EQ(backend->maxKey("products"), 5);
    EXPECT_EQ(backend->tags("products").size(), 2u);
}

TEST_F(SchemaManagerTest, FailedUpdateLeavesTheStructureAsItWas)
{
    ASSERT_TRUE(meta->update(SchemaManager::kAllTables));
    DatabaseDef bad = version2();
    bad.tables[0].tags.push_back({"broken", "no_such_column"});
    meta->setDeclaration(bad);
    EXPECT_FALSE(meta->update(SchemaManager::kAllTables));
    EXPECT_FALSE(meta->cErrorText.empty());
    auto cols = backend->columns("products");
    ASSERT_TRUE(cols.has_value());
    EXPECT_EQ(cols->size(), 4u); // pk, sku, qty, price: no ADDED
    EXPECT_EQ(meta->databaseProperty("riRadUdira", "Database", "Database Version"), "1.0");
}

namespace {

// Overwrites bytes of one leaf page of the table or index (found through
// dbstat): the page header, or the first page holding a text.
void damagePage(const std::string& file, const char* object, const std::string& find = {},
                const std::string& replace = {})
{
    constexpr int kPageSize = 4096;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT pageno FROM dbstat WHERE name = '") + object +
                            "' AND pagetype = 'leaf' ORDER BY pageno";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::vector<int64_t> pages;
    while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_GT(pages.size(), 2u);

    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    for (std::size_t k = find.empty() ? 1 : 0; k < pages.size(); ++k) {
        std::string bytes(kPageSize, '\0');
        f.seekg((pages[k] - 1) * kPageSize);
        f.read(bytes.data(), kPageSize);
        if (find.empty()) {
            for (int i = 0; i < 12; ++i) bytes[static_cast<std::size_t>(i)] = '\x7f';
        } else {
            const auto at = bytes.find(find);
            if (at == std::string::npos) continue;
            bytes.replace(at, replace.size(), replace);
        }
        f.seekp((pages[k] - 1) * kPageSize);
        f.write(bytes.data(), kPageSize);
        return;
    }
    FAIL() << "no page of " << object << " holds " << find;
}

} // namespace

TEST_F(SchemaManagerTest, ReindexAndRepairMendADamagedCopy)
{
    ASSERT_TRUE(meta->update(SchemaManager::kAllTables));
    {
        SqliteDatabase::Transaction tx(backend->connection());
        for (int i = 0; i < 3000; ++i)
            backend->exec("INSERT INTO products (sku, qty) VALUES (?, ?)",
                          {Value("S" + std::to_string(100000 + i)), Value(std::string(5, 'q'))});
        tx.commit();
    }
    backend.reset();
    meta->setCurrent(nullptr);

    // Work on a copy, as a person would with a damaged file.
    const std::string copy = (dir / "copy.wxdb").string();
    fs::copy_file(path, copy);
    {
        sqlite3* db = nullptr;
        sqlite3_open(copy.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // An index entry that no longer matches its row: a reindex mends it.
    damagePage(copy, "ix_products_sku", "S101500", "S101501");
    {
        SqliteBackend damaged(copy);
        meta->setCurrent(&damaged);
        const RepairResult check = damaged.repair("products");
        EXPECT_TRUE(check.ok) << check.report;
        EXPECT_TRUE(check.wasDamaged) << check.report;
        EXPECT_FALSE(check.rebuilt);
        EXPECT_TRUE(meta->reindex(SchemaManager::kAllTables, true, true)) << meta->cErrorText;
        EXPECT_EQ(damaged.select("SELECT count(*) FROM products")->value(1, 0), Value(int64_t{3000}));
        meta->setCurrent(nullptr);
    }

    // A table page whose header is garbage: the repair rebuilds the file
    // from every row it can still read.
    damagePage(copy, "products");
    {
        SqliteBackend damaged(copy);
        meta->setCurrent(&damaged);
        EXPECT_FALSE(meta->reindex(SchemaManager::kAllTables, false, false));
        const RepairResult r = meta->repair("riRadUdira!products");
        EXPECT_TRUE(r.wasDamaged);
        EXPECT_TRUE(r.rebuilt);
        EXPECT_TRUE(r.ok) << r.report;
        const int64_t left = damaged.select("SELECT count(*) FROM products")->value(1, 0).integer();
        EXPECT_GT(left, 2500);
        EXPECT_LT(left, 3000);
        EXPECT_EQ(r.rowsRecovered, left + 1); // and the version row of dbMeta
        EXPECT_TRUE(fs::exists(dir / ".backup" / "copy.damaged.wxdb"));
        meta->setCurrent(nullptr);
    }
}
