// The catalogue table base on the server back end (cDBType "sql").

#include "CatalogBaseCases.h"
#include "ServerCatalog.h"

#include "wxStatusCursorAdapter.h"

using namespace catalogtest;

// Runs the shared catalogue cases against a server database, once for each driver in the
// instantiation at the end. A test hands its own fixture to a case function as the CatalogWorld,
// so the expectations live in the shared header and only the store differs. The inherited set-up
// names the server type and connection on oApp before a case makes its first table object.
class CatalogBasePg : public ServerCatalog {};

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
