/*
 * Runs a bkDataMgr against a real SQLite file in a temporary folder and checks what it leaves
 * there: open state, versions, archives, columns, keys and log lines. The fixture builds a small
 * catalogue and fills a settings object whose callbacks collect messages and supply a fixed time.
 * A test adjusts those settings first, then calls make(), which constructs the manager, points it
 * at the catalogue and normally opens it. The last test damages the file at chosen pages, so it
 * measures the page layout beforehand to know how many rows a repair must bring back.
 */
#include "bkDataMgr.h"

#include "DataSession.h"
#include "SqliteBackend.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace bk;
namespace fs = std::filesystem;

namespace {

// The definition must describe at least one field, because the first parsed field is taken without
// a check.
Field fld(const char* def) { return Schema::parse(def)[0]; }

// The note field is the one structural difference between two results, so a structure update shows
// up as that column appearing. The key column pk is not declared here, yet the backend reports it
// beside these fields.
DatabaseDef catalogue(const char* version, bool withNote)
{
    TableDef products{"products", {fld("sku C(12)"), fld("qty N(8,2)")}, {{"sku", "sku"}}};
    if (withNote) products.fields.push_back(fld("note M"));
    return {version, {products}};
}

// SQLite can keep a write-ahead log and its index beside the database. Left behind, they would
// belong to a file that is gone while a new one takes the same name. Removing a file that does not
// exist is no error for fs::remove.
void removeFileAndLog(const std::string& file)
{
    for (const char* part : {"", "-wal", "-shm"}) fs::remove(file + part);
}

// Gives the entry names in archive order. An archive that cannot be opened gives an empty list, so
// a comparison with the expected names fails instead of the test crashing.
std::vector<std::string> zipEntries(const fs::path& file)
{
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    std::vector<std::string> out;
    if (!z) return out;
    // The name pointers belong to the open archive, so they are copied into strings before
    // zip_close.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.emplace_back(zip_get_name(z, i, 0));
    zip_close(z);
    return out;
}

// Each test gets its own folder with three product rows and one settings file. The text file and
// the database in the subfolder are there to be left out of backups.
class DataMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/wexmora-dm-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "data" / "sub");
        db = (root / "data" / "riRadUdira.wxdb").string();
        {
            // The block ends before the test opens the same file, so this session and backend are
            // gone by then.
            DataSession s;
            SessionScope scope(s);
            SqliteBackend b(db, {}, true);
            SchemaManager m((root / "data").string(), catalogue("1.0", false));
            m.setCurrent(&b);
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
            // half-built catalogue.
            ASSERT_TRUE(m.update(SchemaManager::kAllTables));
            b.exec("INSERT INTO products (sku, qty) VALUES ('a', 1), ('b', 2), ('c', 3)");
        }
        // Each temporary stream is closed at the end of its statement, so the content is on file
        // before anything reads it.
        std::ofstream(root / "Wexmora.xml") << "<options/>";
        std::ofstream(root / "notes.txt") << "not a setting";
        std::ofstream(root / "data" / "sub" / "old.wxdb") << "in a subfolder";
        settings.cGlobalPath = root.string();
        settings.cProgramVersion = "1.0";
        settings.declaration = catalogue("1.0", false);
        // A fixed clock makes file names predictable: 20 December 2026, 9:17:40 becomes
        // 12202026091740AM in the name of a backup.
        settings.now = [] { return DateTime::fromParts(2026, 12, 20, 9, 17, 40); };
        settings.sysLogMessage = [this](const std::string& m) { sysLog.push_back(m); };
        settings.postMessage = [this](const std::string& m, bool) { messages.push_back(m); };
    }
    void TearDown() override { fs::remove_all(root); }

    // A member, so that it outlives the managers the test bodies create under it.
    DataSession mainSession;

    // Made in the application's main session, whose settings it works with.
    std::unique_ptr<bkDataMgr> make(bool open = true)
    {
        // The scope ends when make() returns. Tests that work with a backend directly afterwards
        // open a scope of their own where they need one.
        SessionScope scope(mainSession);
        auto m = std::make_unique<bkDataMgr>(settings);
        // The path is passed without its extension; cDatabase() is expected to answer the full
        // name ending in .wxdb.
        m->init({QString::fromStdString((root / "data" / "riRadUdira").string())});
        if (open) m->openDatabase(true);
        return m;
    }

    fs::path root;
    std::string db;
    bkDataMgrSettings settings;
    // Filled in call order by the callbacks, so back() is the latest entry.
    std::vector<std::string> sysLog, messages;
};

} // namespace

TEST_F(DataMgrTest, OpensTheContainerAndComparesVersions)
{
    auto m = make();
    EXPECT_TRUE(m->lDatabaseOpened());
    EXPECT_EQ(m->cDatabase().toStdString(), db);
    EXPECT_TRUE(m->checkDatabaseVersion());
    // The stored version is still 1.0, so changing the program's side alone must make the
    // comparison fail.
    m->settings().cProgramVersion = "1.01";
    EXPECT_FALSE(m->checkDatabaseVersion());
    // Trailing blanks of the stored version do not count.
    m->backend()->setMetaValue("Database Version", "1.01   ");
    EXPECT_TRUE(m->checkDatabaseVersion());
    EXPECT_TRUE(m->closeDatabase());
    EXPECT_FALSE(m->lDatabaseOpened());

    // With no file at the path the name stays empty and openDatabase returns quietly. A file that
    // exists but cannot be read makes it throw instead, as the salvage test expects.
    bkDataMgr none(settings);
    none.init({QString::fromStdString((root / "missing.wxdb").string())});
    EXPECT_TRUE(none.cDatabase().isEmpty());
    none.openDatabase(true);
    EXPECT_FALSE(none.lDatabaseOpened());
}

TEST_F(DataMgrTest, BackupNameAndEntries)
{
    struct Case {
        const char* id;
        const char* name;
    } const cases[] = {{"", ".wxDataBackup12202026091740AM.zip"},
                       {"beforeUVFix", ".wxDataBackup12202026091740AM_beforeUVFix.zip"}};
    auto m = make();
    int progress = 0;
    QObject::connect(m.get(), &bkDataMgr::progressUpdate, [&] { ++progress; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four signals are expected for each backup, so the count starts again for each case.
        progress = 0;
        // Both backups carry the same time stamp, so only the identifier appended after an
        // underscore keeps the second archive apart from the first.
        ASSERT_TRUE(m->backup(true, QString::fromLatin1(c.id))) << m->cErrorText().toStdString();
        const fs::path zip = root / "data" / ".backup" / c.name;
        ASSERT_TRUE(fs::exists(zip));
        // The list is compared whole and in order. It therefore also shows that notes.txt, the
        // database in the subfolder and the archive of the previous case stay out.
        EXPECT_EQ(zipEntries(zip), (std::vector<std::string>{"data/riRadUdira.wxdb", "settings/Wexmora.xml"}));
        EXPECT_EQ(progress, 4);
    }
    // The database stayed usable and the copy holds its rows.
    EXPECT_TRUE(m->lDatabaseOpened());
    int err = 0;
    zip_t* z = zip_open((root / "data" / ".backup" / cases[0].name).c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    // The size reported is the uncompressed one, which is what the buffer for zip_fread has to
    // hold.
    zip_stat(z, "data/riRadUdira.wxdb", 0, &st);
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen(z, "data/riRadUdira.wxdb", 0);
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    zip_close(z);
    const fs::path restored = root / "restored.wxdb";
    std::ofstream(restored, std::ios::binary) << bytes;
    DataSession s;
    SessionScope scope(s);
    SqliteBackend copy(restored.string());
    // Rows of a cursor count from 1 and columns from 0, so this is the first column of the first
    // row.
    EXPECT_EQ(copy.select("SELECT count(*) FROM products")->value(1, 0), Value(int64_t{3}));
}

// The declaration is ahead of the file by a version and a column, so opening has to update the
// structure. Without a backup the update must not happen, and the database still opens in its old
// form.
TEST_F(DataMgrTest, StructureUpdateRunsOnlyAfterABackup)
{
    settings.declaration = catalogue("1.1", true);
    settings.cProgramVersion = "1.1";
    {
        // The backup folder cannot be made: a file stands in its place.
        std::ofstream(root / "data" / ".backup") << "in the way";
        auto m = make();
        EXPECT_TRUE(m->lDatabaseOpened());
        EXPECT_FALSE(m->checkDatabaseVersion());
        EXPECT_NE(m->cErrorText().toStdString().find("backup failed"), std::string::npos);
        SessionScope scope(m->dataSession());
        // The three are pk, sku and qty.
        EXPECT_EQ(m->backend()->columns("products")->size(), 3u); // no note column
        EXPECT_TRUE(m->closeDatabase());
    }
    // With the obstacle gone the folder can be created, and the same opening now goes through to
    // the update.
    fs::remove(root / "data" / ".backup");
    auto m = make();
    EXPECT_TRUE(m->checkDatabaseVersion());
    EXPECT_TRUE(fs::exists(root / "data" / ".backup" / ".wxDataBackup12202026091740AM_structureUpdate.zip"));
    SessionScope scope(m->dataSession());
    // Naming the note column in the statement proves it exists, and the count proves that the
    // update kept the rows.
    auto c = m->backend()->select("SELECT sku, note FROM products ORDER BY pk");
    EXPECT_EQ(c->reccount(), 3);
}

TEST_F(DataMgrTest, CloseRefusesWhileACursorHoldsUnsavedChanges)
{
    auto m = make();
    // The cursor lives in a session other than the manager's, and closing must still find it.
    DataSession work;
    {
        SessionScope scope(work);
        auto c = m->backend()->select("SELECT * FROM products", {}, nullptr, "products");
        // Table buffering holds the replaced value in the cursor instead of writing it at once,
        // which gives closeDatabase a reason to refuse.
        c->setBuffering(Buffering::Table);
        work.open(c);
        c->goTop();
        c->replace("qty", Value(9.0));
    }
    EXPECT_FALSE(m->closeDatabase());
    EXPECT_NE(m->cErrorText().toStdString().find("PRODUCTS"), std::string::npos);
    EXPECT_TRUE(m->lDatabaseOpened());
    // Once the change is discarded the close succeeds, and it also closes the cursor in the other
    // session.
    work.cursor("products")->revertAll();
    EXPECT_TRUE(m->closeDatabase());
    EXPECT_FALSE(work.used("products"));
}

TEST_F(DataMgrTest, UniquenessFixResetsEveryKeySequence)
{
    {
        // In quiet mode the question counts as answered no, so the procedure stops before it makes
        // a backup.
        settings.lQuietMode = true;
        auto quiet = make();
        EXPECT_FALSE(quiet->fixUniquenessViolations()); // the question answers no
        EXPECT_FALSE(fs::exists(root / "data" / ".backup"));
    }
    settings.lQuietMode = false;
    settings.yesNo = [](const std::string&) { return true; };
    auto m = make();
    {
        SessionScope scope(m->dataSession());
        // SQLite takes the next automatic key from this table, so without a reset the next product
        // would get 1001.
        m->backend()->exec("UPDATE sqlite_sequence SET seq = 1000 WHERE name = 'products'");
    }
    int advance = 0;
    QObject::connect(m.get(), &bkDataMgr::progressAdvance, [&] { ++advance; });
    EXPECT_TRUE(m->fixUniquenessViolations());
    EXPECT_EQ(advance, 2); // dbMeta and products
    EXPECT_TRUE(fs::exists(root / "data" / ".backup" / ".wxDataBackup12202026091740AM_beforeUVFix.zip"));
    SessionScope scope(m->dataSession());
    m->backend()->exec("INSERT INTO products (sku) VALUES ('d')");
    // The three rows hold keys 1 to 3, so a sequence reset to the highest key gives the new row 4.
    EXPECT_EQ(m->backend()->maxKey("products"), 4);
    EXPECT_EQ(messages.back(), "Procedure complete.");
}

TEST_F(DataMgrTest, LargeLegacyFilesWarnAboveTheThreshold)
{
    // A file exactly at the threshold stays silent and one byte more warns, which pins the
    // comparison as strictly greater.
    struct Case {
        const char* file;
        int64_t size;
        bool warned;
    } const cases[] = {{"big.dbf", bkDataMgr::k2gbWarning, false}, {"big.dbf", bkDataMgr::k2gbWarning + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        sysLog.clear();
        const fs::path p = root / "data" / c.file;
        { std::ofstream(p) << ""; }
        fs::resize_file(p, static_cast<std::uintmax_t>(c.size)); // sparse
        // The manager is built without make() and never opened: the size check needs only the
        // database path from init().
        bkDataMgr m(settings);
        m.init({QString::fromStdString(db)});
        m.checkFor2gb();
        EXPECT_EQ(!sysLog.empty(), c.warned);
        if (c.warned) {
            EXPECT_EQ(sysLog.front(), "Approaching 2gb limit on big.dbf");
        }
        fs::remove(p);
    }
}

TEST_F(DataMgrTest, ReindexReportsItsOutcome)
{
    auto m = make();
    m->reindex(true, true);
    ASSERT_FALSE(sysLog.empty());
    EXPECT_EQ(sysLog.back(), "Reindex completed successfully.");
    // A repair of a sound, open database also has to report success.
    EXPECT_TRUE(m->repair("products").ok);
}

namespace {

// A catalogue big enough that its tables lie on many pages and their schema
// on more than the first page, as the program's own catalogue does.
DatabaseDef salvageCatalogue()
{
    DatabaseDef d = catalogue("1.0", true);
    d.tables.push_back({"orders", {fld("ref C(20)"), fld("descr C(200)")}, {{"ref", "ref"}}});
    // Forty tables of twenty fields put 800 column definitions into the schema. The second damage
    // case measures that this takes more than one page.
    for (int t = 0; t < 40; ++t) {
        TableDef filler{"filler" + std::to_string(t), {}, {}};
        for (int f = 0; f < 20; ++f) filler.fields.push_back(fld(("field" + std::to_string(f) + " C(40)").c_str()));
        d.tables.push_back(filler);
    }
    return d;
}

// One number the statement answers.
int64_t number(const std::string& file, const std::string& sql)
{
    // Closing a null handle does nothing, and a failed open may still leave a handle behind, so
    // the close below runs in either case.
    sqlite3* db = nullptr;
    // Stays -1 when the file does not open, the statement does not compile or no row comes back.
    int64_t n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // The statement has to be finalized before the connection can close; a null one from a
        // failed prepare is accepted.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// Answers -1 for a table the result does not list, which differs from a listed table with no rows
// recovered.
int64_t rowsOf(const RepairResult& r, const std::string& table)
{
    for (const auto& [name, rows] : r.tableRows)
        if (name == table) return rows;
    return -1;
}

} // namespace

// A catalogue SQLite no longer opens (cut short, or its first page damaged)
// is salvaged: every row still on its pages comes back into a new catalogue
// in its place, the counts per table are told, the damaged file is kept
// beside it under a time-stamped name, and backups go on working.
TEST_F(DataMgrTest, RepairSalvagesACatalogueThatNoLongerOpens)
{
    settings.declaration = salvageCatalogue();
    // These have to match the limits written into the two recursive statements below.
    const int64_t products = 1500, orders = 1000;
    const auto build = [&] {
        removeFileAndLog(db);
        DataSession s;
        SessionScope scope(s);
        SqliteBackend b(db, {}, true);
        SchemaManager meta((root / "data").string(), settings.declaration);
        meta.setCurrent(&b);
        ASSERT_TRUE(meta.update(SchemaManager::kAllTables));
        // Row i gets sku 'SKU' followed by i and qty i, and its key is i as well, so one row found
        // by sku can be checked in full. The printf precision repeats the letter 300 times to
        // spread the rows over many pages.
        b.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
               "INSERT INTO products (sku, qty, note) SELECT 'SKU' || i, i, printf('%.300c', 'n') FROM n");
        b.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
               "INSERT INTO orders (ref, descr) SELECT 'R' || i, printf('%.150c', 'd') FROM n");
    };
    const auto pageSize = [&] { return number(db, "PRAGMA page_size"); };

    struct Case {
        const char* name;
        // Damages the file; answers the orders rows still readable.
        std::function<int64_t()> damage;
    } const cases[] = {
        {"cut short in the middle of a page of orders",
         [&]() -> int64_t {
             // The pages of orders after the cut are gone; its top pages
             // and every page of products lie before it.
             const int64_t cut = number(db, "SELECT pageno FROM dbstat WHERE name = 'orders' AND pagetype = 'leaf' "
                                            "ORDER BY pageno LIMIT 1 OFFSET 20");
             // These two checks secure the layout the case depends on: the cut may cost only leaf
             // pages of orders. If products or the upper pages of orders lay behind it, the
             // expected counts would be wrong.
             EXPECT_LT(number(db, "SELECT max(pageno) FROM dbstat WHERE name = 'products'"), cut);
             EXPECT_LT(number(db, "SELECT max(pageno) FROM dbstat WHERE name = 'orders' AND pagetype = 'internal'"), cut);
             // A leaf page of a table holds one cell per row, so the cells on leaves before the
             // cut are the rows that must come back. This has to be counted while SQLite can still
             // read the file.
             const int64_t readable = number(db, "SELECT sum(ncell) FROM dbstat WHERE name = 'orders' AND "
                                                 "pagetype = 'leaf' AND pageno < " + std::to_string(cut));
             // Pages count from 1, so page p starts at (p - 1) times the page size. With cut 50
             // and pages of 4096 bytes the file ends at 202752, halfway through page 50, whose
             // rows are not expected back.
             fs::resize_file(db, static_cast<std::uintmax_t>((cut - 1) * pageSize() + pageSize() / 2));
             return readable;
         }},
        {"its first page overwritten",
         [&]() -> int64_t {
             EXPECT_GT(number(db, "SELECT count(*) FROM dbstat WHERE name IN ('sqlite_master', 'sqlite_schema')"), 1);
             // The page size is stored in the first page, so it is read before that page is
             // overwritten.
             const std::string garbage(static_cast<size_t>(pageSize()), '\x5a');
             // Opening for both input and output keeps the rest of the file; output alone would
             // truncate it.
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.write(garbage.data(), std::streamsize(garbage.size()));
             return orders;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is fixed, so archives and kept files of the previous case would have the same
        // names as the new ones.
        fs::remove_all(root / "data" / ".backup");
        for (const auto& e : fs::directory_iterator(root / "data"))
            if (e.path().filename().string().find(".damaged") != std::string::npos) fs::remove(e.path());
        build();
        const int64_t readable = c.damage();
        // Guards the later comparison: -1 from a failed query or no readable row would make it
        // meaningless.
        ASSERT_GT(readable, 0);

        auto m = make(false);
        // make() has already left its own scope, and opening and repairing happen out here.
        SessionScope scope(mainSession);
        EXPECT_ANY_THROW(m->openDatabase(true)); // SQLite cannot read it
        ASSERT_FALSE(m->lDatabaseOpened());
        messages.clear();
        // Only products is named, yet the salvage has to bring back the other tables too.
        const RepairResult r = m->repair(QStringLiteral("products"));
        EXPECT_TRUE(r.ok) << r.report;
        EXPECT_TRUE(r.rebuilt);
        EXPECT_EQ(rowsOf(r, "products"), products) << r.report;
        EXPECT_EQ(rowsOf(r, "orders"), readable) << r.report;
        EXPECT_EQ(rowsOf(r, "dbMeta"), 1) << r.report;
        EXPECT_NE(r.report.find("Table orders: " + std::to_string(readable) + " rows recovered."), std::string::npos)
            << r.report;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), r.report);

        // The new catalogue is the database now, sound and of its version.
        ASSERT_TRUE(m->lDatabaseOpened());
        EXPECT_TRUE(m->checkDatabaseVersion());
        EXPECT_EQ(m->backend()->select("SELECT count(*) FROM orders")->value(1, 0), Value(readable));
        const auto row = m->backend()->select("SELECT pk, sku, qty FROM products WHERE sku = 'SKU1234'");
        ASSERT_EQ(row->reccount(), 1);
        EXPECT_EQ(row->value(1, 0), Value(int64_t{1234}));
        EXPECT_EQ(row->value(1, 2), Value(1234.0));
        m->backend()->exec("INSERT INTO products (sku) VALUES ('new')");
        // The key sequence has to continue after the highest salvaged key, so the new row gets
        // 1501.
        EXPECT_EQ(m->backend()->maxKey("products"), products + 1);

        // The name depends on the time and the century setting, so the same values are passed in
        // to predict it.
        const std::string kept = bkDataMgr::damagedFileName(db, settings.now(), mainSession.settings().century);
        EXPECT_TRUE(fs::is_regular_file(kept)) << kept;
        EXPECT_NE(r.report.find(fs::path(kept).filename().string()), std::string::npos) << r.report;
        // The damaged file goes into a backup as it was found.
        EXPECT_TRUE(m->backup(true, QStringLiteral("afterRepair"))) << m->cErrorText().toStdString();
        EXPECT_TRUE(m->closeDatabase());
    }
}
