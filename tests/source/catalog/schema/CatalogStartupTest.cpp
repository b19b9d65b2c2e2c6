// The catalogue on the native back end, through the data manager's open,
// version check and update as the entry program calls them at start-up.

#include "CatalogChecks.h"

#include "DataSession.h"
#include "SqliteBackend.h"
#include "registerCatalogClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace bk;
using bk::catalog::CatalogSchema;
namespace fs = std::filesystem;

namespace {

class CatalogStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        bk::catalog::registerClasses();
        char tmpl[] = "/tmp/wexmora-catalog-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "data");
        db = (root / "data" / "riRadUdira.wxdb").string();
        std::ofstream(root / "Wexmora.xml") << "<options/>";
        settings.cGlobalPath = root.string();
        settings.cProgramVersion = CatalogSchema::version();
        settings.lQuietMode = true;
    }
    void TearDown() override { fs::remove_all(root); }

    // A catalogue file made by an earlier (or later) program with its own
    // declaration, and two products in it.
    void makeDatabase(const DatabaseDef* made)
    {
        DataSession s;
        SessionScope scope(s);
        SqliteBackend b(db, {}, true);
        if (!made) return;
        SchemaManager m((root / "data").string(), *made);
        m.setCurrent(&b);
        ASSERT_TRUE(m.update(SchemaManager::kAllTables)) << m.cErrorText;
        b.exec("INSERT INTO product (sku, name) VALUES ('A-1', 'First'), ('B-2', 'Second')");
    }

    std::unique_ptr<bkDataMgr> make()
    {
        auto m = std::make_unique<bkDataMgr>(settings);
        m->init({QString::fromStdString((root / "data" / "riRadUdira").string())});
        return m;
    }

    int backups() const
    {
        int n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(root / "data" / ".backup", ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    }

    fs::path root;
    std::string db;
    bkDataMgrSettings settings;
};

} // namespace

TEST_F(CatalogStartup, FreshFileGetsEveryTableTheSeedsAndTheVersion)
{
    makeDatabase(nullptr);
    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    EXPECT_FALSE(s.versionMatched);
    EXPECT_TRUE(s.neededUpdate);
    ASSERT_TRUE(s.updated) << dm->cErrorText().toStdString();
    EXPECT_EQ(backups(), 1);

    EXPECT_TRUE(dm->checkDatabaseVersion());
    EXPECT_FALSE(dm->getMeta({})->needsUpdate(SchemaManager::kAllTables));
    catalogtest::expectMatchesDeclaration(*dm->backend(), CatalogSchema::declaration());

    catalogtest::expectCollectionTypeSeeds(*dm->backend());
    for (const char* legacy : {"category", "SUBCATEGORY", "SubcatLink"})
        EXPECT_EQ(dm->backend()->select(std::string("select pk from ") + legacy)->reccount(), 0) << legacy;
    // New rows of the seeded table come after the seeds.
    dm->backend()->exec("INSERT INTO collectionType (name) VALUES ('Preferred')");
    EXPECT_EQ(dm->backend()->maxKey("collectionType"), 3);
}

TEST_F(CatalogStartup, EveryFieldTypeComesBackAsWritten)
{
    makeDatabase(nullptr);
    auto dm = make();
    ASSERT_TRUE(catalogtest::startUp(*dm).updated);
    std::string cols, marks;
    for (const std::string& c : catalogtest::roundTripColumns()) {
        cols += (cols.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    // Native rows reach the file from cursors, whose fields have the declared
    // widths: the values take the form of their fields first.
    const TableDef* product = CatalogSchema::table("product");
    const Schema declared(product->fields);
    std::vector<Value> values = catalogtest::roundTripValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = Schema::coerce(declared[declared.indexOf(catalogtest::roundTripColumns()[i])], values[i]);
    dm->backend()->exec("INSERT INTO product (" + cols + ") VALUES (" + marks + ")", values);
    catalogtest::expectRoundTrip(*dm->backend()->select("select " + cols + " from product"));
}

TEST_F(CatalogStartup, OlderDatabaseIsUpdatedWithEveryRowKept)
{
    const DatabaseDef older = catalogtest::olderDeclaration();
    makeDatabase(&older);
    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    EXPECT_FALSE(s.versionMatched);
    ASSERT_TRUE(s.updated) << dm->cErrorText().toStdString();
    EXPECT_TRUE(dm->checkDatabaseVersion());
    EXPECT_FALSE(dm->getMeta({})->needsUpdate(SchemaManager::kAllTables));
    catalogtest::expectMatchesDeclaration(*dm->backend(), CatalogSchema::declaration());
    catalogtest::expectFixtureProductsKept(*dm->backend());
}

// A workstation whose program is older than the database it is pointed at
// must leave that database alone: its update would cut the newer widths and
// drop the newer tag.
TEST_F(CatalogStartup, NewerDatabaseIsRefusedAndLeftAsItWas)
{
    const DatabaseDef newer = catalogtest::newerDeclaration();
    makeDatabase(&newer);
    std::string before;
    {
        DataSession s;
        SessionScope scope(s);
        SqliteBackend b(db);
        SchemaManager m((root / "data").string(), newer);
        m.setCurrent(&b);
        before = catalogtest::structureSnapshot(b, m);
    }
    auto dm = make();
    const catalogtest::StartUp s = catalogtest::startUp(*dm);
    EXPECT_FALSE(s.versionMatched);
    EXPECT_TRUE(s.neededUpdate);
    EXPECT_FALSE(s.updated);
    EXPECT_NE(dm->cErrorText().toStdString().find("99.1.0001"), std::string::npos) << dm->cErrorText().toStdString();
    EXPECT_NE(dm->cErrorText().toStdString().find("newer"), std::string::npos);
    EXPECT_EQ(backups(), 0) << "nothing to back up for an update that does not run";

    // The schema manager refuses on its own too, for callers that reach it directly.
    SchemaManager* meta = dm->getMeta({});
    EXPECT_FALSE(meta->update(SchemaManager::kAllTables));
    EXPECT_NE(meta->cErrorText.find("newer"), std::string::npos);
    EXPECT_EQ(catalogtest::structureSnapshot(*dm->backend(), *meta), before);
}

TEST_F(CatalogStartup, OpeningWithTheUpdateAtStartupRefusesANewerDatabaseToo)
{
    const DatabaseDef newer = catalogtest::newerDeclaration();
    makeDatabase(&newer);
    auto dm = make();
    dm->openDatabase(false);
    ASSERT_TRUE(dm->lDatabaseOpened());
    EXPECT_NE(dm->cErrorText().toStdString().find("newer"), std::string::npos);
    EXPECT_EQ(dm->getMeta({})->storedVersion(), "99.1.0001");
    EXPECT_EQ(dm->backend()->columns("product")->size(), newer.tables[11].fields.size() + 1);
}
