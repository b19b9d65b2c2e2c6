// The catalogue on the server back end (cDBType "sql"), through the data
// manager's open, version check and update as the entry program calls them
// at start-up: PostgreSQL through QPSQL and through QODBC with psqlODBC.

#include "CatalogChecks.h"
#include "PgTestSupport.h"

#include "registerCatalogClasses.h"

#include <zip.h>

#include <filesystem>
#include <fstream>

using namespace bk;
using bk::catalog::CatalogSchema;
using pgtest::PgFixture;
namespace fs = std::filesystem;

namespace {

// Gathers the entry names of the archives in a folder into one list, so a single expected list
// checks both the number of archives and their content. A folder that does not exist gives an
// empty list, which the refusal test reads as no backup made.
std::vector<std::string> zipEntries(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // The error code overloads keep a missing folder from throwing; an error ends the loop.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        int err = 0;
        zip_t* z = zip_open(it->path().c_str(), ZIP_RDONLY, &err);
        // A file that libzip cannot open as an archive is passed over.
        if (!z) continue;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.emplace_back(zip_get_name(z, i, 0));
        zip_close(z);
    }
    return out;
}

} // namespace

// Gives each test a server database from PgFixture and a temporary folder for settings and
// backups. Tests that need other settings change them before calling make, and an existing
// catalogue is planted before the data manager opens it.
class CatalogPg : public PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // The base may skip or fail the test, and a return there does not end this function.
        // Without the check, the rest would go on without a database.
        if (IsSkipped() || HasFatalFailure()) return;
        bk::catalog::registerClasses();
        // A writable array, because mkdtemp puts the final name in place of the X characters.
        char tmpl[] = "/tmp/wexmora-catalog-pg-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // The settings file that the backup before an update is expected to contain.
        std::ofstream(root / "Wexmora.xml") << "<options/>";
        settings.cGlobalPath = root.string();
        settings.cProgramVersion = CatalogSchema::version();
        settings.lQuietMode = true;
        settings.cDBType = "SQL";
        settings.cDBConnectionString = pgtest::connectionString(GetParam(), m_database);
    }
    void TearDown() override
    {
        // The path is still empty when SetUp stopped early, and then there is no folder to remove.
        if (!root.empty()) fs::remove_all(root);
        PgFixture::TearDown();
    }

    std::unique_ptr<bkDataMgr> make()
    {
        auto m = std::make_unique<bkDataMgr>(settings);
        // On the server the native path only places the backups.
        m->init({QString::fromStdString((root / "data" / "riRadUdira").string())});
        return m;
    }

    // The catalogue as an earlier or later program made it, with two products.
    void makeCatalogue(const DatabaseDef& made)
    {
        // The path goes unused because the fixture's backend is set as the current one by hand.
        // The two products get keys 1 and 2 from the new table's sequence, and
        // expectFixtureProductsKept relies on that.
        SchemaManager m("unused", made);
        m.setCurrent(&backend());
        ASSERT_TRUE(m.update(SchemaManager::kAllTables)) << m.cErrorText;
        backend().insertRow("product", {"sku", "name"}, {Value("A-1"), Value("First")});
        backend().insertRow("product", {"sku", "name"}, {Value("B-2"), Value("Second")});
    }

    // Reads the stored version past the data manager. Any count but one comes back as text such as
    // rows: 0, so a comparison with a version fails and shows the reason.
    std::string versionRow()
    {
        auto c = backend().select("select dbVersion from dbMeta");
        if (c->reccount() != 1) return "rows: " + std::to_string(c->reccount());
        c->goTop();
        return rtrim(c->get(0).toString());
    }

    fs::path root;
    bkDataMgrSettings settings;
};

TEST_P(CatalogPg, FreshDatabaseGetsEveryTableTheSeedsAndTheVersion)
{
    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    ASSERT_TRUE(dm->lDatabaseOpened()) << dm->cErrorText().toStdString();
    // An empty database has no version to match, so the start-up must go on to the update.
    EXPECT_FALSE(s.versionMatched);
    EXPECT_TRUE(s.neededUpdate);
    ASSERT_TRUE(s.updated) << dm->cErrorText().toStdString();

    EXPECT_EQ(versionRow(), CatalogSchema::version());
    // The same manager must see the new state without being opened again.
    EXPECT_TRUE(dm->checkDatabaseVersion());
    EXPECT_FALSE(dm->getMeta({})->needsUpdate(SchemaManager::kAllTables));
    catalogtest::expectMatchesDeclaration(*dm->backend(), CatalogSchema::declaration());

    catalogtest::expectCollectionTypeSeeds(*dm->backend());
    // The server's key sequence goes on after the seeds.
    EXPECT_EQ(dm->backend()->insertRow("collectionType", {"name"}, {Value("Preferred")}), 3);

    // The server database's own backup is its administrator's: the backup
    // before the update holds the settings only.
    const auto entries = zipEntries(root / "data" / ".backup");
    // Comparing the whole list also shows that there was one archive with one entry, not several
    // backups.
    EXPECT_EQ(entries, std::vector<std::string>{"settings/Wexmora.xml"});
}

TEST_P(CatalogPg, EveryFieldTypeComesBackAsWritten)
{
    auto dm = make();
    ASSERT_TRUE(catalogtest::startUp(*dm).updated) << dm->cErrorText().toStdString();
    // Columns and values are parallel lists, matched by position; the check afterwards reads by
    // name.
    dm->backend()->insertRow("product", catalogtest::roundTripColumns(), catalogtest::roundTripValues());
    std::string cols;
    for (const std::string& c : catalogtest::roundTripColumns()) cols += (cols.empty() ? "" : ", ") + c;
    catalogtest::expectRoundTrip(*dm->backend()->select("select " + cols + " from product"));
}

TEST_P(CatalogPg, VersionCheckReadsDbMeta)
{
    auto dm = make();
    ASSERT_TRUE(catalogtest::startUp(*dm).updated) << dm->cErrorText().toStdString();
    EXPECT_TRUE(dm->checkDatabaseVersion()) << "matching";
    // The row is changed through the fixture's backend, not through the manager, so the check must
    // read the table again on each call.
    backend().exec("update dbMeta set dbVersion = '0.0.0001'");
    EXPECT_FALSE(dm->checkDatabaseVersion()) << "mismatch";
    backend().exec("delete from dbMeta");
    EXPECT_FALSE(dm->checkDatabaseVersion()) << "no row";
}

TEST_P(CatalogPg, RefusedConnectionIsReportedAsNotOpen)
{
    // Nothing is expected to listen on port 1, so the connection is refused at once. The password
    // is a distinctive text that can be searched for in the error messages.
    settings.cDBConnectionString = GetParam() == "QPSQL"
                                       ? "host=127.0.0.1 port=1 dbname=none user=nobody password=Secret-9x"
                                       : "DRIVER={" + pgtest::env("WEXMORA_PG_ODBC_DRIVER") +
                                             "};SERVER=127.0.0.1;PORT=1;DATABASE=none;UID=nobody;PWD=Secret-9x;";
    auto dm = make();
    dm->openDatabase(true);
    EXPECT_FALSE(dm->lDatabaseOpened());
    EXPECT_FALSE(dm->checkDatabaseVersion());
    EXPECT_NE(dm->cErrorText().toStdString().find("not open"), std::string::npos) << dm->cErrorText().toStdString();
    // The version check ran last, so the connection is tried once more to examine the text after a
    // failed open itself.
    dm->openDatabase(true);
    EXPECT_EQ(dm->cErrorText().toStdString().find("Secret-9x"), std::string::npos) << dm->cErrorText().toStdString();
}

TEST_P(CatalogPg, OlderCatalogueIsUpdatedWithEveryRowKept)
{
    // The old catalogue must exist before the manager opens the database. It lacks price and two
    // tags and has a sku of width 40, so the update has a column to add, a width to change and
    // tags to make.
    makeCatalogue(catalogtest::olderDeclaration());
    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    EXPECT_FALSE(s.versionMatched);
    ASSERT_TRUE(s.updated) << dm->cErrorText().toStdString();
    EXPECT_EQ(versionRow(), CatalogSchema::version());
    EXPECT_FALSE(dm->getMeta({})->needsUpdate(SchemaManager::kAllTables));
    catalogtest::expectMatchesDeclaration(*dm->backend(), CatalogSchema::declaration());
    // Besides the old values, this reads price as 0 in the second row, which had no such column
    // before.
    catalogtest::expectFixtureProductsKept(*dm->backend());
}

TEST_P(CatalogPg, NewerCatalogueIsRefusedAndLeftAsItWas)
{
    const DatabaseDef newer = catalogtest::newerDeclaration();
    makeCatalogue(newer);
    // Serves only to read the stored version for the first snapshot.
    SchemaManager asMade("unused", newer);
    asMade.setCurrent(&backend());
    // Taken before the data manager opens anything, so a change made by the open itself would show
    // too.
    const std::string before = catalogtest::structureSnapshot(backend(), asMade);

    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    EXPECT_FALSE(s.versionMatched);
    EXPECT_FALSE(s.updated);
    // The message must name the version found in the database.
    EXPECT_NE(dm->cErrorText().toStdString().find("99.1.0001"), std::string::npos) << dm->cErrorText().toStdString();
    // Asks the schema manager directly as well, so the refusal does not rest on the data manager's
    // update alone.
    EXPECT_FALSE(dm->getMeta({})->update(SchemaManager::kAllTables));
    EXPECT_EQ(catalogtest::structureSnapshot(*dm->backend(), *dm->getMeta({})), before);
    // The refusal comes before the backup, so the folder holds no archive.
    EXPECT_TRUE(zipEntries(root / "data" / ".backup").empty());
}

// Other programs that read the server database know dbMeta as one column,
// dbVersion: a catalogue that has only that opens and is brought up to date.
TEST_P(CatalogPg, DbMetaWithOnlyTheVersionOpensAndUpdates)
{
    backend().exec("create table dbMeta (dbVersion varchar(20))");
    backend().exec("insert into dbMeta (dbVersion) values ('0.0.0001')");
    auto dm = make();
    // The start-up steps are written out here because the stored version is read between the open
    // and the update.
    dm->setProperty("lUpdateDBStructuresAtStartup", false);
    SchemaManager* meta = dm->openDatabase(true);
    ASSERT_TRUE(dm->lDatabaseOpened()) << dm->cErrorText().toStdString();
    EXPECT_EQ(meta->storedVersion(), "0.0.0001");
    EXPECT_FALSE(dm->checkDatabaseVersion());
    ASSERT_TRUE(dm->updateStructure(QStringLiteral("preStructureUpdate"))) << dm->cErrorText().toStdString();
    EXPECT_EQ(versionRow(), CatalogSchema::version());
    EXPECT_TRUE(dm->checkDatabaseVersion());
    // The manager obtained at the open is used again after the update, so it must still be valid
    // and see the new structure.
    EXPECT_FALSE(meta->needsUpdate(SchemaManager::kAllTables));
}

TEST_P(CatalogPg, ReindexAndKeyFixRunOnTheServer)
{
    // With quiet mode off the manager may ask before it works; the callback answers yes in place
    // of a user.
    settings.lQuietMode = false;
    settings.yesNo = [](const std::string&) { return true; };
    std::vector<std::string> log;
    settings.sysLogMessage = [&](const std::string& m) { log.push_back(m); };
    auto dm = make();
    ASSERT_TRUE(catalogtest::startUp(*dm).updated) << dm->cErrorText().toStdString();
    dm->reindex(true, false);
    // Only the last message counts, so progress messages before it do not matter.
    EXPECT_EQ(log.back(), "Reindex completed successfully.") << dm->cErrorText().toStdString();
    // A key sequence set back below the rows is moved past them again.
    backend().exec(backend().schema().setNextKey("collectiontype", 1));
    // The seeds hold keys 1 and 2, so a sequence at 1 would hand out a used key. After the repair
    // the next insert must get 3.
    EXPECT_TRUE(dm->fixUniquenessViolations()) << dm->cErrorText().toStdString();
    EXPECT_EQ(dm->backend()->insertRow("collectionType", {"name"}, {Value("Preferred")}), 3);
}

// The audit rows of several workstations live in the server database, in a
// table of the audit layout beside the catalogue.
TEST_P(CatalogPg, AuditTableIsMadeBesideTheCatalogue)
{
    // A declaration of one table and an empty version, so the catalogue's own tables are not
    // needed for the audit table.
    SchemaManager m("unused", DatabaseDef{"", {CatalogSchema::audit()}});
    m.setCurrent(&backend());
    ASSERT_TRUE(m.update(SchemaManager::kAllTables)) << m.cErrorText;
    catalogtest::expectMatchesDeclaration(backend(), DatabaseDef{"", {CatalogSchema::audit()}});
    backend().insertRow("audit", {"table", "fktable", "user", "action"},
                        {Value("PRODUCT"), Value(7), Value("ann @ ws1"), Value("SAVE")});
    // The names table and user are reserved words in PostgreSQL and must be quoted. Quoted names
    // keep their case, so this also shows that the columns were made in lower case.
    auto c = backend().select("select \"table\", \"user\" from audit where upper(\"table\") = 'PRODUCT'");
    EXPECT_EQ(c->reccount(), 1);
}

// Runs every test once per driver; GetParam hands the driver name to the connection string.
INSTANTIATE_TEST_SUITE_P(Drivers, CatalogPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
