#include "FeedWorld.h"
#include "NativeCatalog.h"

#include <pugixml.hpp>

#include <QFile>

namespace {

using feedtest::Setting;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GoogleFeed : public feedtest::FeedWorld<catalogtest::CatalogBase> {
protected:
    // The texts of the elements of that name in the item of that id.
    std::vector<std::string> elements(const char* id, const char* name)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(scripts(QStringLiteral("GoogleFeed.xml")).toLocal8Bit().constData()));
        std::vector<std::string> out;
        for (pugi::xml_node item : doc.child("rss").child("channel").children("item")) {
            if (std::string(item.child_value("g:id")) != id) continue;
            for (pugi::xml_node n : item.children(name)) out.emplace_back(n.child_value());
            return out;
        }
        ADD_FAILURE() << "no item " << id;
        return out;
    }
};

// The whole document of the edge-case catalogue as the merchant centre gets
// it: every rule of the selection, the category tree and the elements shows
// in one of its items or in an item that is missing.
TEST_F(GoogleFeed, EdgeCaseCatalogueGivesTheGoldenDocument)
{
    settings({});
    edgeCaseCatalogue();
    EXPECT_FALSE(run().isValid()); // the upload server refuses
    EXPECT_EQ(completion, "Google Feed: Upload failed.");
    const QByteArray golden = readAll(QStringLiteral(WEXMORA_FIXTURES_DIR "/feeds/GoogleFeed.xml"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readAll(scripts(QStringLiteral("GoogleFeed.xml"))).toStdString(), golden.toStdString());

    const QStringList log = jobLog();
    EXPECT_TRUE(log.contains("REST-1 |  is restricted; deleting from feed")) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("has no Google Category assigned; deleting from feed").size(), 1);
    EXPECT_TRUE(log.filter(QRegularExpression("^PRODUCT \\d+ \\| NOCAT-1 \\| 036000291452 has no Google Category")).size() == 1)
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Saving XML to " + scripts(QStringLiteral("GoogleFeed.xml"))));
    EXPECT_EQ(services.sysLog, QStringList({"Google Feed: records processed: 5", "Google Feed: XML products: 5",
                                            "Google Feed: Upload failed."}));
}

// The settings and the application's match field change single elements of
// the same catalogue.
TEST_F(GoogleFeed, SettingsChangeIdsGroupIdsAndFamilyImages)
{
    struct Case {
        const char* label;
        std::vector<Setting> settings;
        const char* matchBy;
        const char* id;
        const char* element;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"group ids for all", {}, "SKU", "TENT-1", "g:item_group_id", {"P100"}},
        {"group ids for members only", {{"lGoogleItemGroupIDAllProducts", false}}, "SKU", "TENT-1", "g:item_group_id", {}},
        {"members keep theirs", {{"lGoogleItemGroupIDAllProducts", false}}, "SKU", "SHIRT-L-RED", "g:item_group_id", {"P909"}},
        {"family images off", {}, "SKU", "SHIRT-M-BLUE", "g:additional_image_link", {}},
        {"family images on, own image aside",
         {{"lGoogleIncFamImagesWithMember", true}},
         "SKU",
         "SHIRT-L-RED",
         "g:additional_image_link",
         {"https://img.example/shirt-back.jpg"}},
        {"family images on, SKU image",
         {{"lGoogleIncFamImagesWithMember", true}},
         "SKU",
         "SHIRT-M-BLUE",
         "g:additional_image_link",
         {"https://img.example/shirt.jpg", "https://img.example/shirt-back.jpg"}},
        {"back-office key as id", {}, "Sku", "BO-TENT-1", "title", {"Tent Deluxe"}},
    };
    edgeCaseCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings(c.settings);
        oApp->set("cMatchProductsBy", bk::Value(c.matchBy));
        run();
        EXPECT_EQ(elements(c.id, c.element), c.values);
    }
}

TEST_F(GoogleFeed, MissingScriptsFolderFailsEveryTry)
{
    settings({});
    edgeCaseCatalogue();
    ASSERT_TRUE(QDir(root(QStringLiteral("global/scripts"))).removeRecursively());
    EXPECT_FALSE(run().isValid());
    EXPECT_EQ(completion, "Google Feed: XML build failed.");
    EXPECT_EQ(jobLog().filter("Retrying XML save").size(), 3);
    EXPECT_EQ(services.appLog.filter("Retrying XML save").size(), 3);
    EXPECT_FALSE(QFile::exists(scripts(QStringLiteral("GoogleFeed.xml"))));
}

// A file that could not be written fails its try even when the earlier file
// beside it holds as many items: that one would pass the proof and go up
// in its place. (A name this long leaves no room for the temporary name the
// new document is first written under.)
TEST_F(GoogleFeed, UnwrittenFileFailsEvenWhenTheEarlierOneWouldPass)
{
    const QString name = QString(248, QLatin1Char('f')) + QStringLiteral(".xml");
    settings({{"cGoogleFeedFileName", name}});
    QFile earlier(scripts(name));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("<rss><channel><title/><link/><description/></channel></rss>");
    earlier.close();
    EXPECT_FALSE(run().isValid());
    EXPECT_EQ(completion, "Google Feed: XML build failed.");
    EXPECT_EQ(jobLog().filter("Retrying XML save").size(), 3);
}

// The proof reads the file back: a document without its channel, or with
// another number of items than were built, fails the try and says why.
TEST_F(GoogleFeed, ProofComparesTheFileWithWhatWasBuilt)
{
    struct Case {
        const char* label;
        const char* xml;
        const char* line;
    };
    const Case cases[] = {
        {"no channel", "<rss version=\"2.0\"/>", "Load XML failed."},
        {"one item more", "<rss><channel><title/><link/><description/><item/></channel></rss>",
         "Record count mismatch: Processed 0, Wrote 1"},
        {"header only", "<rss><channel><title/><link/><description/></channel></rss>", nullptr},
    };
    settings({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* job = new bkwMaintGoogleFeed();
        ASSERT_TRUE(job->init());
        job->setProperty("cPath", scripts(QString()));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        EXPECT_EQ(job->saveXMLFile(doc, job->feedOptions()), c.line == nullptr);
        logFile = job->cLogFile();
        bk::MemberKit::release(job);
        const QStringList log = jobLog();
        EXPECT_TRUE(log.contains("Saving XML to " + scripts(QStringLiteral("GoogleFeed.xml"))));
        if (c.line) EXPECT_TRUE(log.contains(QString::fromLatin1(c.line))) << log.join('\n').toStdString();
    }
}

} // namespace
