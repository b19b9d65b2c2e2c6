#include "FeedWorld.h"
#include "ServerCatalog.h"

#include <QFile>

namespace {

class GoogleFeedPg : public feedtest::FeedWorld<catalogtest::ServerCatalog> {};

// The one select of the feed on the server gives the rows it gives on the
// native back end: the same document, byte for byte.
TEST_P(GoogleFeedPg, ServerCatalogueGivesTheGoldenDocument)
{
    settings({});
    edgeCaseCatalogue();
    EXPECT_FALSE(run().isValid()); // the upload server refuses
    EXPECT_EQ(completion, "Google Feed: Upload failed.");
    QFile golden(QStringLiteral(WEXMORA_FIXTURES_DIR "/feeds/GoogleFeed.xml"));
    QFile built(scripts(QStringLiteral("GoogleFeed.xml")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll().toStdString(), golden.readAll().toStdString());
    EXPECT_EQ(jobLog().filter("deleting from feed").size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Drivers, GoogleFeedPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
