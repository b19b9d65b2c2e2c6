/*
 * Builds a small SQLite database whose newest rows exist only in its write-ahead log, then
 * salvages copies of it and counts what came back. One copy is left whole and the other has its
 * last log frame damaged, so the two expected row counts differ by exactly the last commit.
 */
#include "CatalogueSalvage.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

using bk::CatalogueSalvage;
namespace fs = std::filesystem;

namespace {

void exec(sqlite3* db, const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// Answers -1 when the file cannot be opened or the query fails, which no expected count can match,
// so a failure is not mistaken for zero rows.
int64_t count(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

} // namespace

// The files as a crash leaves them: the newest rows only in the log. What
// the log's last commit holds comes back; a commit whose frame was torn
// does not, and neither does anything after it.
TEST(CatalogueSalvage, ReadsTheLogUpToItsLastWholeCommit)
{
    char tmpl[] = "/tmp/wexmora-salvage-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    const std::string live = (root / "live.wxdb").string();
    const std::string image = (root / "image.wxdb").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
    // The truncating checkpoint moves the A rows into the main file and empties the log. With
    // automatic checkpoints off, the B rows and then 'last' stay in the log as two separate
    // commits.
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
             "CREATE TABLE product (pk INTEGER PRIMARY KEY AUTOINCREMENT, sku TEXT, note TEXT);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
             "INSERT INTO product (sku, note) SELECT 'A' || i, printf('%.900c', 'a') FROM n;"
             "PRAGMA wal_checkpoint(TRUNCATE);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
             "INSERT INTO product (sku, note) SELECT 'B' || i, printf('%.5000c', 'b') FROM n;"
             "INSERT INTO product (sku) VALUES ('last');");
    // Copied while the connection is still open, because closing the last connection checkpoints
    // the log and deletes it.
    for (const char* part : {"", "-wal"}) fs::copy_file(live + part, image + part);
    sqlite3_close(db);

    // 100 A rows, 100 B rows and 'last' make 201; losing the final commit leaves 200.
    struct Case {
        const char* name;
        bool tearLastFrame;
        int64_t rows;
    } const cases[] = {{"whole", false, 201}, {"last commit torn", true, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = root / c.name;
        fs::create_directories(work);
        const std::string damaged = (work / "image.wxdb").string();
        for (const char* part : {"", "-wal"}) fs::copy_file(image + part, damaged + part);
        if (c.tearLastFrame) {
            std::fstream wal(damaged + "-wal", std::ios::in | std::ios::out | std::ios::binary);
            // The byte lies inside the page image of the last frame, so the frame no longer fits
            // its checksum.
            wal.seekp(-100, std::ios::end);
            wal.put('\x01');
        }
        const std::string target = (work / "salvaged.wxdb").string();
        const CatalogueSalvage::Result r = CatalogueSalvage::salvage(damaged, target);
        ASSERT_TRUE(r.ok) << r.errorText;
        // AUTOINCREMENT also creates sqlite_sequence, which must not be listed as a salvaged
        // table.
        ASSERT_EQ(r.tables.size(), 1u);
        EXPECT_EQ(r.tables[0].name, "product");
        EXPECT_EQ(r.tables[0].rows, c.rows);
        EXPECT_EQ(count(target, "SELECT count(*) FROM product"), c.rows);
        // Long rows come back whole, across their overflow pages.
        EXPECT_EQ(count(target, "SELECT count(*) FROM product WHERE sku LIKE 'B%' AND length(note) = 5000"), 100);
        EXPECT_EQ(count(target, "SELECT count(*) FROM product WHERE sku = 'last'"), c.rows == 201 ? 1 : 0);
        // The key sequence carries on after the last row.
        EXPECT_EQ(count(target, "SELECT seq FROM sqlite_sequence WHERE name = 'product'"), c.rows);
    }
    // A failed ASSERT leaves the test before this point, so the folder then stays on disk.
    fs::remove_all(root);
}
