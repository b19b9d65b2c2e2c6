// The product export cursor and the light product list on the server back end.

#include "ProductExportCases.h"

#include "../base/ServerCatalog.h"

using namespace productexporttest;

namespace {
// Runs the shared product export checks against the server catalogue, once for each driver name
// given below. The fixture adds nothing of its own: each test passes itself to a case function
// from ProductExportCases.h, so an expectation changed there changes for the native tests too.
class ProductExportPg : public catalogtest::ServerCatalog {};
} // namespace

TEST_P(ProductExportPg, RequestedFieldsInOrderWithPkFirst) { requestedFieldsInOrder(*this); }
TEST_P(ProductExportPg, FilterWithoutFieldListTakesTheExportableFields) { filterWithoutFieldList(*this); }
TEST_P(ProductExportPg, CategoriesOfMembersAndBrandsComputed) { computedColumns(*this); }
TEST_P(ProductExportPg, FilterIsAnExpressionOverTheJoinedRows) { filterOverTheJoinedRows(*this); }
TEST_P(ProductExportPg, UnknownFieldOrBadFilterMakesNoExport) { refusedRequests(*this); }
TEST_P(ProductExportPg, HostileFiltersRefusedBeforeAnythingRuns) { hostileFiltersRefused(*this); }
TEST_P(ProductExportPg, OrdinaryFiltersOverTheRow) { ordinaryFiltersWork(*this); }
TEST_P(ProductExportPg, CsvWritesTheDescriptionOnOneLine) { csvFlattensTheDescription(*this); }
TEST_P(ProductExportPg, GridColumnsAndUrlWidth) { gridColumnsAndUrlWidth(*this); }
TEST_P(ProductExportPg, GridSelectsLikeTheProductTable) { gridFilters(*this); }

// With two drivers the ten tests make twenty runs, and pgtest::driverName gives each run its
// suffix.
INSTANTIATE_TEST_SUITE_P(Drivers, ProductExportPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
