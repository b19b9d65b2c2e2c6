// The web engine's frame: what start makes and binds, the image upload's
// connection before a push, the order run's captions and drop-ship line,
// a store without some kinds of object, and the B2B Wave customer rule.

#include "WebPushTestSupport.h"

#include "QObjectAdapter.h"
#include "StoreKeys.h"
#include "bcFFLOptions.h"
#include "bcImageSyncWebDAV.h"
#include "bkwCursorAdapter.h"

using namespace webpushtest;
using bk::Value;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, so a filter
// can run them apart from the other push tests.
class WebFrame : public WebPush {};

// Looks at an engine that has been made but not run: its labels, the objects it holds, the field
// table and one signal passed on from the image upload.
TEST_F(WebFrame, StartMakesTheStoresObjectsAndBindsTheirProgress)
{
    // Before the engine: the upload still reports while the engine goes.
    QStringList statuses;
    // This store's build has no order class, whatever an earlier test in
    // this process bound to the key.
    storekeys::missing() = {"webAppInvoice"};
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->cType(), QStringLiteral("Web"));
    EXPECT_EQ(engine->property("cSyncDirection").toString(), QStringLiteral("to BigCommerce"));
    EXPECT_FALSE(engine->property("lSyncSubCategories").toBool());
    EXPECT_NE(engine->oWebProducts(), nullptr);
    EXPECT_NE(engine->oWebFamilies(), nullptr);
    EXPECT_NE(engine->oWebFamilyProducts(), nullptr);
    EXPECT_NE(engine->oTextTemplates(), nullptr);
    EXPECT_NE(engine->oHTTP(), nullptr);
    EXPECT_EQ(engine->oWebInvoices(), nullptr) << "no order class in this store's build";
    const QVariantList fields = engine->aMarketPlaceFields();
    // Asserted, not just expected, because entry 10 is read below and a shorter list would be read
    // past its end.
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields.first().toStringList(), (QStringList{"ASIN", "ASIN"}));
    EXPECT_EQ(fields[10].toStringList(), (QStringList{"isFFLShipOnly", "isFirearm"}));

    // The cast gives null for an object of another class as well as for no object, so the one
    // check covers both.
    auto* images = qobject_cast<bcImageSyncWebDAV*>(engine->oImageSync());
    ASSERT_NE(images, nullptr) << "the profile's upload class";
    QObject::connect(engine.get(), &bkwSyncEngine::progressStatus, [&](const QString& s) { statuses << s; });
    // Emitted on the upload while the test listens to the engine, so the text arrives only if
    // start has joined the two. Comparing the whole list also catches a double binding, which
    // would report the text twice.
    emit images->progressStatus(QStringLiteral("Resizing red.jpg"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Resizing red.jpg")});
}

// A push that cannot reach its image share must stop before any product work: the run returns an
// invalid value, sets the cancel flag and logs the banner.
TEST_F(WebFrame, ARefusedImageConnectionCancelsThePushWithTheBanner)
{
    // Set before the engine is made, so the wrong password is in place at whatever point the
    // upload reads it.
    webApp->setProperty("cPassword", QStringLiteral("not-the-password"));
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->sync().isValid());
    EXPECT_TRUE(engine->lCancel());
    EXPECT_GT(share.count("PROPFIND"), 0) << "the share was asked";
    EXPECT_EQ(share.count("MKCOL"), 0) << "and refused";
    // The list is joined first because the banner may be part of a longer message, while
    // contains() on a string list, as used in the next check, matches whole entries.
    EXPECT_TRUE(messages(1).join(QLatin1Char('|')).contains(QLatin1String("*****  SYNC CANCELLED PREMATURELY  *****")));
    EXPECT_FALSE(messages(1).contains(QStringLiteral("----- Begin product sync -----")));
}

// Calls beforeSync alone, without a full run: first with images forced, then with images switched
// off.
TEST_F(WebFrame, AConnectedImageUploadTakesTheForceFlagAndASyncWithoutImagesConnectsNothing)
{
    app.setProperty("lSyncForceImages", true);
    {
        // The inner scope destroys this engine before the second one is made, so none of its
        // traffic can fall into the request log read at the end.
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->beforeSync());
        EXPECT_TRUE(engine->oImageSync()->property("lSyncForce").toBool());
    }
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->setProperty("lNoImages", true);
    // The log is cleared after the engine is made, so the empty list below speaks for beforeSync
    // alone.
    share.control("reset", nlohmann::json::object());
    EXPECT_TRUE(engine->beforeSync());
    EXPECT_TRUE(share.control("requests").empty());
}

// Covers the three forms of the closing line: none for 0 orders, the singular for 1 and the plural
// for 3.
TEST_F(WebFrame, TheOrderRunReadsFromTheStoreAndCountsDropShipOrders)
{
    struct Case {
        int orders;
        const char* line; // nullptr: no line
    };
    const Case cases[] = {{0, nullptr}, {1, "1 drop ship order added."}, {3, "3 drop ship orders added."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orders);
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        share.control("reset", nlohmann::json::object());
        // The step is named with a capital here and in lower case for afterSync, so the engine has
        // to take both spellings as the order run.
        engine->beforeSync(QStringLiteral("Invoices"));
        EXPECT_EQ(engine->property("cSyncDirection").toString(), QStringLiteral("from BigCommerce"));
        EXPECT_TRUE(share.control("requests").empty()) << "orders connect no image upload";
        // The count is planted by hand, which lets the wording be checked without storing a single
        // order.
        engine->setProperty("nDropShipOrders", c.orders);
        engine->afterSync(QStringLiteral("invoices"));
        EXPECT_EQ(engine->property("cMessage").toString(), c.line ? QString::fromLatin1(c.line) : QString());
    }
}

// A kind of object the store lacks is reported in the log and its step passed over. It is not an
// error, so the run still returns a valid value with an error count of 0.
TEST_F(WebFrame, AStoreWithoutSomeKindsOfObjectNamesThemAndEndsWithoutAFault)
{
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    storekeys::missing() = {"webAppProduct", "webAppOEM", "webAppCustomer", "webAppProductAttr"};
    // The categories the store does have go to it.
    startStore();
    plantCategory(1, 21);
    plantProduct(1, "CAP");
    link("PRODUCT", 1, 1);
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->oWebProducts(), nullptr);
    // These switches turn on steps that need the absent objects; left off, those steps would have
    // no reason to name them.
    engine->setProperty("lSyncQuantities", true);
    engine->setProperty("lSyncOEM", true);
    engine->setProperty("lSyncCustomers", true);
    EXPECT_TRUE(engine->sync().isValid());
    EXPECT_EQ(engine->nErrors(), 0);
    const QStringList log = messages(1);
    // Two steps need the product object and each reports it, hence 2 lines, while the brand and
    // customer objects are each missed by a single step.
    EXPECT_EQ(log.filter(QStringLiteral("BigCommerce offers no product object")).size(), 2) << "quantities and products";
    EXPECT_EQ(log.filter(QStringLiteral("BigCommerce offers no family member object")).size(), 2)
        << "quantities and members";
    EXPECT_EQ(log.filter(QStringLiteral("BigCommerce offers no brand object")).size(), 1) << log.join('|').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("BigCommerce offers no customer object")).size(), 1);
}

// Three customers separate the two rules: 1 has an address and was never synced, 2 has no address,
// and 3 has one but was synced at the moment of its last save.
TEST_F(WebFrame, OnB2BWaveCustomersWithoutAnAddressAreNeverDue)
{
    app.setProperty("cWebApp", QStringLiteral("B2BWave"));
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"email", Value("a@example.com")}, {"lastSave", Value(clock)}});
    insertRow("customer", {{"pk", Value(int64_t(2))}, {"email", Value("")}, {"lastSave", Value(clock)}});
    // Equal stamps count as synced: a row is due again only when its save is later than its sync.
    insertRow("customer", {{"pk", Value(int64_t(3))}, {"email", Value("c@example.com")}, {"lastSave", Value(clock)},
                           {"lastSync", Value(clock)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    bkwCursorAdapter* customers = engine->oCustomers();
    ASSERT_NE(customers, nullptr);
    customers->setLUnsyncedOnly(true);
    customers->query();
    std::vector<int64_t> keys;
    for (customers->goTop(); !customers->eof(); customers->skip()) keys.push_back(customers->getPK());
    EXPECT_EQ(keys, std::vector<int64_t>{1}) << "the e-mail rule and the table's own due rule";
}

} // namespace

namespace {

// Compares the ids the engine holds after start with the records in the fake store, first with the
// feature off, where they stay 0, then with it on.
TEST_F(WebFrame, WithFFLFeaturesOnStartTakesTheIdsOfTheStoresThreeFFLOptionSets)
{
    storekeys::bind<bcFFLOptions>("webAppFFLOptions");
    startStore();
    host.setFFLTransferFee(1, 10);
    host.setFFLTransferFee(2, 25);
    // A fee of 0 does not drop the level: level 3 is still expected to have its set, option and
    // value.
    host.setFFLTransferFee(3, 0);
    // Joins name and level into a property name, so "nFFLFKOptionSet" and 2 read nFFLFKOptionSet2.
    const auto idOf = [](bkwSyncWeb* e, const char* name, int level) {
        return e->property((name + std::to_string(level)).c_str()).toLongLong();
    };
    {
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        for (int level = 1; level <= 3; ++level) EXPECT_EQ(idOf(engine.get(), "nFFLFKOptionSet", level), 0);
        for (const std::string& line : store.requestLines())
            EXPECT_EQ(line.find("option"), std::string::npos) << "features off: the store is not asked: " << line;
    }
    // Set before the second engine is made, since the ids are taken at start.
    app.setProperty("lEnableFFLFeatures", true);
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    const auto named = [&](const char* kind, const std::string& name) {
        for (const auto& r : store.control(std::string("records/v2/") + kind))
            if (r["name"] == name) return r["id"].get<int64_t>();
        // Returns 0 when no record has the name, the same value as an id never set. That is why
        // the set id is also checked to be above 0.
        return int64_t(0);
    };
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const std::string n = "FFL" + std::to_string(level);
        const qlonglong set = idOf(engine.get(), "nFFLFKOptionSet", level);
        const qlonglong option = idOf(engine.get(), "nFFLFKOption", level);
        EXPECT_GT(set, 0);
        EXPECT_EQ(set, named("option_sets", n));
        EXPECT_EQ(option, named("options", n + " Pick Up"));
        bool valueOfOption = false;
        // Both ids must agree in one record: a value that exists but belongs to another level's
        // option does not count.
        for (const auto& v : store.control("records/v2/options/values"))
            valueOfOption |= v["id"] == idOf(engine.get(), "nFFLFKValue", level) && v["option_id"] == option;
        EXPECT_TRUE(valueOfOption) << "the ship-to-dealer value of the level's pick-up option";
    }
}

} // namespace
