// Customers and coupons on the server back end (cDBType "sql").

#include "CustomerCases.h"

#include "../base/ServerCatalog.h"

using namespace catalogtest;
using namespace customertest;

// Runs the shared customer cases on the server back end, once for each of the Qt drivers QPSQL and
// QODBC; the fixture passes itself to the case as its world.
class CustomersPg : public ServerCatalog {};

TEST_P(CustomersPg, UnsyncedNeedAWebKeyOrAnEmail) { unsyncedNeedAWebKeyOrAnEmail(*this); }
TEST_P(CustomersPg, PosKeyByCustomerNumber) { posKeyByCustomerNumber(*this); }
TEST_P(CustomersPg, NewRowsAndCoupons) { newRowsAndCoupons(*this); }
TEST_P(CustomersPg, CardNumbersNeverStoredInFull) { cardNumbersNeverStoredInFull(*this); }

INSTANTIATE_TEST_SUITE_P(Drivers, CustomersPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
