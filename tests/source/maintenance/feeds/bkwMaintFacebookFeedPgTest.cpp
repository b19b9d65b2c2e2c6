#include "FacebookFeedWorld.h"
#include "ServerCatalog.h"

namespace {

class FacebookFeedPg : public feedtest::FacebookFeedWorld<catalogtest::ServerCatalog> {};

// The feed's one select on the server gives the sheet it gives on the native
// back end, row for row.
TEST_P(FacebookFeedPg, ServerCatalogueGivesTheSameSheet)
{
    facebookCatalogue();
    ASSERT_TRUE(runFacebook().isValid());
    EXPECT_EQ(completion, "Facebook Feed: Successfully uploaded 3 products to Google Sheet.");
    expectFacebookSheet();
}

INSTANTIATE_TEST_SUITE_P(Drivers, FacebookFeedPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
