#include "FacebookFeedWorld.h"
#include "Globals.h"
#include "NativeCatalog.h"
#include "batchMaintMerchCenterFeeds.h"

namespace {

using feedtest::kFacebookHeader;

// The application's progress window as the job drives it: every call, in
// order.
class RecordingWindow : public QObject {
    Q_OBJECT
public:
    static inline QStringList calls;
    Q_INVOKABLE void setCaption(const QString& text) { calls << "caption " + text; }
    Q_INVOKABLE void show(int style) { calls << "show " + QString::number(style); }
    Q_INVOKABLE void reset(bool = false) { calls << "reset"; }
    Q_INVOKABLE void setStatus(const QString& text) { calls << text; }
    Q_INVOKABLE void setTotal(qint64 count, bool = false) { calls << "total " + QString::number(count); }
    Q_INVOKABLE void update(const QVariant& = {}) { calls << "update"; }
    Q_INVOKABLE void hide() { calls << "hide"; }
};

class FacebookFeed : public feedtest::FacebookFeedWorld<catalogtest::CatalogBase> {
protected:
    QStringList writes() { return {QStringLiteral("values.update"), QStringLiteral("batchUpdate")}; }
    int writeRequests()
    {
        int n = 0;
        for (const QString& op : writes()) n += int(google.requests(op).size());
        return n;
    }
};

// The whole sheet of a catalogue with every kind of row: what the feed
// keeps, in row-set order, over an older and larger content of which
// nothing is left; row 1 frozen; the count in the message and the log.
TEST_F(FacebookFeed, RewritesSheet1WithTheHeaderAndOneRowPerEligibleProduct)
{
    facebookCatalogue();
    const QDateTime at(QDate(2026, 3, 2), QTime(6, 30));
    bkwMaint::setClock([at] { return at; });
    const QDateTime done = runFacebook();
    bkwMaint::setClock(nullptr);

    EXPECT_EQ(done, at);
    EXPECT_EQ(completion, "Facebook Feed: Successfully uploaded 3 products to Google Sheet.");
    EXPECT_EQ(services.sysLog, QStringList{completion});
    EXPECT_TRUE(services.messages.isEmpty());
    expectFacebookSheet();
    const QJsonObject sheet = google.sheetOf(QString::fromLatin1(kBook));
    EXPECT_EQ(sheet[QStringLiteral("title")].toString(), "Sheet1");
    EXPECT_EQ(sheet[QStringLiteral("frozenRowCount")].toInt(), 1);
    // Cells of one type each: amounts and counts as numbers, texts as texts.
    const QJsonArray tent = sheet[QStringLiteral("values")].toArray()[1].toArray();
    for (const char* column : {"PK", "PRICE", "SALE_PRICE", "SHIPPING", "SHIPPING_WEIGHT", "QUANTITY_TO_SELL_ON_FACEBOOK"})
        EXPECT_TRUE(tent[kFacebookHeader.indexOf(QString::fromLatin1(column))].isDouble()) << column;
    EXPECT_TRUE(tent[kFacebookHeader.indexOf("ID")].isString());
}

// The category step, each case on a catalogue of its own: a restricted
// category leaves the product out, the last link found decides the value,
// an ancestor is asked only when the linked category has none.
TEST_F(FacebookFeed, CategoryLinksDecideTheGoogleCategoryOrLeaveTheRowOut)
{
    struct Case {
        const char* label;
        // Links in order, by the names of the tree below; a product's own
        // Google category when given.
        std::vector<const char*> links;
        const char* own;
        bool listed;
        const char* category;
    };
    const Case cases[] = {
        {"restricted category", {"Weapons"}, "", false, ""},
        {"restricted after a good one", {"Gear", "Weapons"}, "", false, ""},
        {"restricted with its own category given", {"Weapons"}, "Camping", false, ""},
        {"no Google category anywhere", {"Misc"}, "", true, ""},
        {"first with, second without", {"Gear", "Misc"}, "", true, ""},
        {"first without, second with", {"Misc", "Gear"}, "", true, "Sporting Goods"},
        {"from the nearest ancestor", {"Shirts"}, "", true, "Apparel & Accessories"},
        {"a restricted ancestor of a category without one", {"Knives"}, "", false, ""},
        {"a restricted ancestor of a category with one", {"Holsters"}, "", true, "Holsters"},
        {"its own category stays", {"Gear"}, "Camping", true, "Camping"},
        {"a link to a vanished category", {"(gone)"}, "", true, ""},
    };
    const qint64 apparel = category("Apparel", 0, "Apparel & Accessories", "Apparel");
    const qint64 weapons = category("Weapons", 0, "Weapons", "Restricted", true);
    const std::map<std::string, qint64> tree{
        {"Apparel", apparel},
        {"Shirts", category("Shirts", apparel, "", "Shirts")},
        {"Weapons", weapons},
        {"Knives", category("Knives", weapons, "", "Knives")},
        {"Holsters", category("Holsters", weapons, "Holsters", "Holsters")},
        {"Misc", category("Misc", 0, "", "Misc")},
        {"Gear", category("Gear", 0, "Sporting Goods", "Gear")},
        {"(gone)", 9999}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string sku = "CASE-" + std::to_string(++n);
        const qint64 pk = product(sku, {"googleCategory"}, {bk::Value(std::string(c.own))});
        for (const char* name : c.links) link("PRODUCT", pk, tree.at(name));
    }
    ASSERT_TRUE(runFacebook().isValid());
    int listed = 0;
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString sku = QStringLiteral("CASE-") + QString::number(++n);
        EXPECT_EQ(!rowOf(sku).isEmpty(), c.listed);
        if (c.listed) EXPECT_EQ(cell(sku, "GOOGLE_PRODUCT_CATEGORY"), c.category);
        listed += c.listed ? 1 : 0;
    }
    EXPECT_EQ(completion, QStringLiteral("Facebook Feed: Successfully uploaded %1 products to Google Sheet.").arg(listed));
}

// Nothing reaches the sheet service that the run cannot stand behind: an
// empty id writes nothing, an unknown one fails on opening; a catalogue
// with nothing eligible still rewrites the sheet with its header.
TEST_F(FacebookFeed, FailuresWriteNothingAndAnEmptyFeedWritesTheHeader)
{
    struct Case {
        const char* label;
        const char* sheetId;
        bool catalogue;
        bool done;
        const char* message;
    };
    const Case cases[] = {
        {"no eligible row", kBook, false, true, "Facebook Feed: Successfully uploaded 0 products to Google Sheet."},
        {"empty sheet id", "", true, false, "Facebook Feed: Google Sheet build failed."},
        {"unknown sheet id", "no-such-book", true, false, "Facebook Feed: Google Sheet build failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.catalogue && !stored("select count(*) from product").toInt()) facebookCatalogue();
        services.sysLog.clear();
        const std::vector<QStringList> before = sheetRows();
        const int writesBefore = writeRequests();
        EXPECT_EQ(runFacebook(QString::fromLatin1(c.sheetId)).isValid(), c.done);
        EXPECT_EQ(completion, c.message);
        EXPECT_EQ(services.sysLog, QStringList{c.message});
        if (!c.done) {
            EXPECT_EQ(writeRequests(), writesBefore);
            EXPECT_EQ(sheetRows(), before);
        } else {
            const std::vector<QStringList> rows = sheetRows();
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0], kFacebookHeader);
        }
    }
}

// The job shows its own window whatever the mode, and leaves it hidden.
TEST_F(FacebookFeed, DrivesItsOwnProgressWindow)
{
    RecordingWindow::calls.clear();
    bkObjectFactory::registerClass(QStringLiteral("bkwProgress"),
                                   [](const QVariantList&) -> QObject* { return new RecordingWindow; });
    facebookCatalogue();
    ASSERT_TRUE(runFacebook().isValid());
    QStringList expected{"caption Refresh Facebook Shopping Feed", "show 2", "Querying products & families...",
                         "reset", "total 7", "Clean up cursor..."};
    // One update a row the select gave (the restricted one too), then one a
    // clean-up step.
    expected << QStringList(4, "update") << QStringList(3, "update");
    expected << "reset" << "total 4" << "Resolving Google categories...";
    expected << QStringList(4, "update");
    expected << "reset" << "Saving Google Sheet..." << "total 2" << "update" << "update" << "hide";
    EXPECT_EQ(RecordingWindow::calls, expected) << RecordingWindow::calls.join('|').toStdString();
}

// The feed program of the daily chain runs the real job: the job's time
// becomes the feed stamp when the sheet was written, and a failed run
// leaves the stamp as it was.
TEST_F(FacebookFeed, FeedProgramStoresTheJobsTimeAsTheFeedStamp)
{
    struct Case {
        const char* label;
        const char* sheetId;
        bool written;
        const char* line;
    };
    const Case cases[] = {
        {"sheet written", kBook, true, "Daily Facebook Feed Maintenance completed."},
        {"no sheet id", "", false, "Daily Facebook Feed Maintenance failed"},
    };
    facebookCatalogue();
    const QDateTime before(QDate(2026, 3, 1), QTime(5, 0));
    const QDateTime at(QDate(2026, 3, 2), QTime(6, 30));
    bkwMaint::setClock([at] { return at; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The application object as the program reads it: the catalogue's
        // settings and the stamp.
        QObject app;
        for (std::size_t i = 0; i < oApp->size(); ++i)
            app.setProperty(oApp->nameAt(i).c_str(), bk::QObjectAdapter::toVariant(oApp->valueAt(i)));
        app.setProperty("tLastMaintFeeds", before);
        bk::GlobalScope appScope("oApp", bk::QObjectAdapter::wrap(&app));
        settings({{"cFacebookSheetID", c.sheetId}, {"lFacebookFeedEnabled", true}});
        services.sysLog.clear();

        EXPECT_EQ(batchMaintMerchCenterFeeds().run(QVariant(), true), QVariant(true));

        EXPECT_EQ(app.property("tLastMaintFeeds").toDateTime(), c.written ? at : before);
        EXPECT_TRUE(services.sysLog.contains(c.line)) << services.sysLog.join('|').toStdString();
    }
    bkwMaint::setClock(nullptr);
    EXPECT_EQ(sheetRows().size(), 4u);
}

} // namespace

#include "bkwMaintFacebookFeedNetTest.moc"
