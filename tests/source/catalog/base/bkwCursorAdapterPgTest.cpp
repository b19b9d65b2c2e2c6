// The catalogue table base on the server back end (cDBType "sql").

#include "CatalogBaseCases.h"
#include "PgTestSupport.h"

#include "CatalogTransactions.h"
#include "wxStatusCursorAdapter.h"

using namespace catalogtest;
using pgtest::PgFixture;

class CatalogBasePg : public PgFixture, public CatalogWorld {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        oApp->set("cDBType", bk::Value("SQL"));
        oApp->set("cDBConnectionString", bk::Value(pgtest::connectionString(GetParam(), m_database)));
        prepare();
    }
    void TearDown() override
    {
        finish();
        if (m_session) m_session->closeAll();
        bk::CatalogTransactions::closeAll();
        PgFixture::TearDown();
    }
    bk::CatalogBackend& store() override { return backend(); }
    bool server() const override { return true; }
};

TEST_P(CatalogBasePg, SaveSyncRecordsEachKindOfRequest) { saveSyncTable(*this); }
TEST_P(CatalogBasePg, SaveSyncWritesOnlyTheFieldsATableHas) { saveSyncOnSmallTable<wxStatusCursorAdapter>(*this); }
TEST_P(CatalogBasePg, UnsyncedOnlyIsAConditionOfItsOwn) { unsyncedOnly(*this); }
TEST_P(CatalogBasePg, KeyOfTheLastSyncSurvivesTheEndOfThePush) { pushKeepsLastKey(*this); }
TEST_P(CatalogBasePg, SaveInTheSecondOfTheSyncIsStillDue) { saveInSyncSecond(*this); }
TEST_P(CatalogBasePg, TextKeysFollowTheWebStoreProfile) { textKeysFromProfile(*this); }
TEST_P(CatalogBasePg, WebKeyOfARowAndAFailedRead) { webKeyReads(*this); }
TEST_P(CatalogBasePg, SecondSessionRefusedOnAChangedPriceList) { twoSessionsPriceList(*this); }
TEST_P(CatalogBasePg, FieldDefaultConflictsOnlyOnTheSameField) { twoSessionsFieldDefault(*this); }
TEST_P(CatalogBasePg, InvalidFieldDefaultIsReportedAndTheOthersApply) { invalidFieldDefault<wxStatusCursorAdapter>(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, CatalogBasePg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
