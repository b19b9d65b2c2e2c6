// The catalogue table base on the native back end.

#include "CatalogBaseCases.h"

#include "CatalogTransactions.h"
#include "DataTestSupport.h"
#include "SqliteBackend.h"
#include "wxStatusCursorAdapter.h"

using namespace catalogtest;

class CatalogBase : public ::testing::Test, public CatalogWorld {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<bk::SessionScope>(m_session);
        path = dir.file("data/riRadUdira");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        m_store = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        oApp->set("cDatabase", bk::Value(path));
        prepare();
    }
    void TearDown() override
    {
        finish();
        m_session.closeAll();
        bk::CatalogTransactions::closeAll();
        m_scope.reset();
    }
    bk::CatalogBackend& store() override { return *m_store; }
    bool server() const override { return false; }

    datatest::TempDir dir;
    std::string path;
    bk::DataSession m_session;
    std::unique_ptr<bk::SessionScope> m_scope;
    std::unique_ptr<bk::SqliteBackend> m_store;
};

TEST_F(CatalogBase, SaveSyncRecordsEachKindOfRequest) { saveSyncTable(*this); }
TEST_F(CatalogBase, SaveSyncWritesOnlyTheFieldsATableHas) { saveSyncOnSmallTable<wxStatusCursorAdapter>(*this); }
TEST_F(CatalogBase, UnsyncedOnlyIsAConditionOfItsOwn) { unsyncedOnly(*this); }
TEST_F(CatalogBase, KeyOfTheLastSyncSurvivesTheEndOfThePush) { pushKeepsLastKey(*this); }
TEST_F(CatalogBase, SaveInTheSecondOfTheSyncIsStillDue) { saveInSyncSecond(*this); }
TEST_F(CatalogBase, TextKeysFollowTheWebStoreProfile) { textKeysFromProfile(*this); }
TEST_F(CatalogBase, WebKeyOfARowAndAFailedRead) { webKeyReads(*this); }
TEST_F(CatalogBase, SecondSessionRefusedOnAChangedPriceList) { twoSessionsPriceList(*this); }
TEST_F(CatalogBase, FieldDefaultConflictsOnlyOnTheSameField) { twoSessionsFieldDefault(*this); }

TEST_F(CatalogBase, BackEndAndDatabaseComeFromTheApplication)
{
    oApp->set("cDBType", bk::Value("NATIVE"));
    auto p = make<Products>();
    EXPECT_EQ(p->cDBType(), QStringLiteral("native"));
    EXPECT_EQ(p->property("cDatabase").toString().toStdString(), path);
    EXPECT_EQ(p->property("lAutoQuery").toBool(), true);
    EXPECT_EQ(p->aFieldExportExclude(),
              (QStringList{"FIRSTSAVE", "LASTSAVE", "LASTSYNC", "LASTSYNCXML", "POSPK", "WEBPK"}));
}

