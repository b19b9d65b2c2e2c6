// The product push against the fake store: add or update by web key and
// match value, the conflict repaired once, the rules that keep a record
// back, the quantity in adds and updates, and what a second push sends.

#include "WebPushTestSupport.h"

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// Each test starts with a running store and category 1 known to it under web key 21, because
// syncProducts holds back a product that has no category. The tests then plant rows, make an
// engine and judge the push by the store's request log and by the stamps and keys left in the
// catalogue.
class ProductPush : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        startStore();
        plantCategory(1, 21);
    }
    // A product in the category the store has.
    void product(int64_t pk, const char* sku, std::vector<Field> more = {})
    {
        // plantProduct alone leaves the row without a category, and the push would refuse it. The
        // link below is what makes it sendable.
        plantProduct(pk, sku, std::move(more));
        link("PRODUCT", pk, 1);
    }
    // Keeps the POST and PUT lines whose path holds /v2/products, so look-ups by GET do not count.
    // The match is on part of the line, so a write to one product, such as products/77, is
    // included as well as an add.
    std::vector<std::string> productWrites()
    {
        std::vector<std::string> out;
        for (const std::string& line : store.requestLines())
            if ((line.rfind("POST", 0) == 0 || line.rfind("PUT", 0) == 0) && line.find("/v2/products") != std::string::npos)
                out.push_back(line);
        return out;
    }
    // Gives the path as it stands in a request line, so that whole lines can be compared:
    // "products/77" becomes "/stores/fakestore/v2/products/77".
    static std::string v2(const std::string& rest) { return "/stores/fakestore/v2/" + rest; }
};

TEST_F(ProductPush, MatchBySkuUpdatesTheStoresObjectUnlessTheStoreWasSearchedBefore)
{
    store.control("seed/v2/products", json::array({{{"id", 77}, {"name", "Old cap"}, {"sku", "CAP1"}},
                                                   {{"id", 78}, {"name", "Old hat"}, {"sku", "HAT1"}}}));
    // No matchByChecked here, so the push looks for the SKU first, finds 77 and turns the add into
    // an update.
    product(1, "CAP1");
    // matchByChecked says the store was already searched for this row. It is therefore added,
    // although the store holds HAT1 under 78.
    product(2, "HAT1", {{"matchByChecked", Value(true)}, {"name", Value("New hat")}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // The first argument picks products (false) or families (true). A key of 0 pushes the rows
    // that are due, any other key just that record.
    EXPECT_TRUE(engine->syncProducts(false, qlonglong(0)));
    EXPECT_EQ(stored("select productNumber from product where pk = 1").toInt(), 77) << "found by SKU: updated";
    // Taking over the seeded object would store exactly 78, so only a larger number proves that a
    // new object was made.
    EXPECT_GT(stored("select productNumber from product where pk = 2").toInt(), 78) << "searched before: added";
    const auto writes = productWrites();
    EXPECT_NE(std::find(writes.begin(), writes.end(), "PUT " + v2("products/77")), writes.end());
    EXPECT_NE(std::find(writes.begin(), writes.end(), "POST " + v2("products")), writes.end());
    EXPECT_EQ(engine->property("nProductsAdd").toInt(), 1);
    EXPECT_EQ(engine->property("nProductsUpd").toInt(), 1);
    // The cursor's padding of text fields stays at home.
    const auto update = store.bodies("PUT", "/v2/products/77");
    // This has to stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(update.size(), 1u);
    // The default "absent" tells a field that was not sent from one sent empty. The field must be
    // in the body, and without the blanks that pad it in the cursor.
    EXPECT_EQ(update[0].value("meta_description", json("absent")), json("")) << update[0].dump();
}

TEST_F(ProductPush, AConflictOnAnAddIsLookedUpOnceAndASecondConflictIsLogged)
{
    // The store refuses a second product of the same name: the first row's
    // object is there under its SKU, the second row's name is taken by
    // another SKU, so the look-up finds nothing and the add fails again.
    store.control("seed/v2/products", json::array({{{"id", 90}, {"name", "Cap CAP1"}, {"sku", "CAP1"}},
                                                   {{"id", 91}, {"name", "Cap HAT1"}, {"sku", "OTHER"}}}));
    // Both rows are marked as searched, so each begins with an add. Without the mark CAP1 would be
    // matched by its SKU beforehand and no conflict would come up.
    product(1, "CAP1", {{"matchByChecked", Value(true)}});
    product(2, "HAT1", {{"matchByChecked", Value(true)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncProducts(false, qlonglong(0));
    EXPECT_EQ(stored("select productNumber from product where pk = 1").toInt(), 90);
    EXPECT_EQ(stored("select productNumber from product where pk = 2").toInt(), 0) << "the stored key stays";
    // The failed row carries its own error mark, so the failure can be seen in the catalogue after
    // the engine is gone.
    EXPECT_TRUE(stored("select lastSyncError from product where pk = 2").toBool());
    // Errors count records that failed in the end, not refused requests: row 1's repaired conflict
    // adds nothing and row 2's two refusals add one.
    EXPECT_EQ(engine->nErrors(), 1);
    // Attempts are counted: row 1 added then updated, row 2 added twice.
    EXPECT_EQ(engine->property("nProductsAdd").toInt(), 3);
    EXPECT_EQ(engine->property("nProductsUpd").toInt(), 1);
    const QStringList log = messages(1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& m) {
        return m.contains(QLatin1String("SKU: HAT1")) && m.contains(QLatin1String("Error: "));
    }));
}

TEST_F(ProductPush, ASingleRecordWithoutCategoriesIsRefusedWithItsReason)
{
    // Planted without the helper of this fixture, so that no category link exists.
    plantProduct(5, "BARE");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // For a single record the refusal is the answer itself, with the reason in cErrorText for the
    // caller to show.
    EXPECT_FALSE(engine->syncProducts(false, qlonglong(5)));
    EXPECT_EQ(engine->cErrorText(), QStringLiteral("No categories assigned."));
    EXPECT_TRUE(productWrites().empty());
    EXPECT_EQ(engine->nWarnings(), 1);
    // The name shows what plantProduct fills in when a test gives none: "Cap " and the SKU. Other
    // tests here rely on that for name conflicts and alternative texts.
    EXPECT_TRUE(messages(1).join(QLatin1Char('|')).contains(QLatin1String("SKU: BARE\r\nName: Cap BARE")));
}

TEST_F(ProductPush, ASingleRecordIsSentWhateverItsStampsByName)
{
    // lastSync equals the current time of the test clock, so by its stamps the row is not due.
    // Asking for its key must send it all the same.
    product(3, "SYNCED", {{"productNumber", Value(int64_t(0))}, {"lastSync", Value(clock)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // Starts as false so that a call which does not write its result fails below. What
    // invokeMethod returns only says whether a method with this name and these argument types was
    // called. The key must go as qlonglong, since the lookup compares type names.
    bool answer = false;
    // The forms call the step by the name their setting gives.
    ASSERT_TRUE(QMetaObject::invokeMethod(engine.get(), "syncProducts", Q_RETURN_ARG(bool, answer), Q_ARG(bool, false),
                                          Q_ARG(qlonglong, 3)));
    EXPECT_TRUE(answer);
    EXPECT_EQ(productWrites().size(), 1u);
}

struct QuantityCase {
    const char* what;
    // Serves only as yes or no: for an update the test uses the key that the store gives its
    // seeded product, not this 1.
    int64_t webKey;     // 0: an add
    bool separately;    // the profile sends quantities apart
    bool forceQty;      // a single-record sync with quantity
    bool carriesQuantity;
};
// Only the first row leaves the quantity out: an update, quantities sent apart, nothing forced. An
// add carries it even with the same setting, and lForceQty brings it back into a single update.
const QuantityCase kQuantityCases[] = {
    {"update, quantities apart", 1, true, false, false},
    {"add, quantities apart", 0, true, false, true},
    {"single update with quantity", 1, true, true, true},
    {"update, quantities with the product", 1, false, false, true},
};

TEST_F(ProductPush, TheQuantityGoesInAddsAndUpdatesAsTheProfileSays)
{
    for (const QuantityCase& c : kQuantityCases) {
        SCOPED_TRACE(c.what);
        // The cases share pk 1 and SKU Q, so the store and both tables are emptied each time. A
        // request left from the case before would break the check for exactly one body.
        store.control("reset", json::object());
        catalogue->exec("delete from product");
        catalogue->exec("delete from catlink");
        // Stays 0 for an add, which is how a row without an object in the store is planted.
        int64_t key = 0;
        if (c.webKey) key = store.control("seed/v2/products", json::array({{{"name", "Cap Q"}, {"sku", "Q"}}}))[0].get<int64_t>();
        product(1, "Q", {{"productNumber", Value(key)}, {"matchByChecked", Value(true)}});
        webApp->setProperty("lSyncQuantitySeparately", c.separately);
        // A new engine for each case, so that neither lForceQty nor the counters carry over.
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->setProperty("lForceQty", c.forceQty);
        // The forced case names record 1, the others push what is due.
        engine->syncProducts(false, qlonglong(c.forceQty ? 1 : 0));
        // The path is matched in part: an update goes to /v2/products/ plus the key and is still
        // found by this.
        const auto bodies = store.bodies(c.webKey ? "PUT" : "POST", "/v2/products");
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].contains("inventory_level"), c.carriesQuantity) << bodies[0].dump();
        // The test sets no quantity, so 4 is the stock of the row as plantProduct makes it.
        if (c.carriesQuantity) EXPECT_EQ(bodies[0]["inventory_level"], 4);
    }
}

TEST_F(ProductPush, ASaleThatEndedYesterdayLeavesTheRowBeforeTheSend)
{
    app.setProperty("lShowSalePrice", true);
    webApp->setProperty("lSupportSalePrice", true);
    // All dates are counted from the test clock, so the sale ran from seven days ago to one day
    // ago whatever the real date is.
    const bk::Date today = clock.date();
    bk::Date yesterday = today;
    yesterday.days -= 1;
    bk::Date lastWeek = today;
    lastWeek.days -= 7;
    product(1, "SALE",
            {{"salePrice", Value(bk::Currency::fromDouble(8))}, {"saleStartDate", Value(lastWeek)},
             {"saleEndDate", Value(yesterday)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->syncProducts(false, qlonglong(0)));
    // The ended sale is cleared in the catalogue row too, not just left out of the body that is
    // sent.
    EXPECT_EQ(stored("select salePrice from product where pk = 1").toDouble(), 0.0);
    EXPECT_TRUE(stored("select saleEndDate from product where pk = 1").isEmpty());
    const auto bodies = store.bodies("POST", "/v2/products");
    ASSERT_EQ(bodies.size(), 1u);
    // The default of 0 lets the body either omit sale_price or send it as 0. The old price of 8
    // would fail.
    EXPECT_EQ(bodies[0].value("sale_price", json(0)), json(0)) << bodies[0].dump();
}

TEST_F(ProductPush, AFamilyWithoutActiveMembersIsStoredInactive)
{
    insertRow("family", {{"pk", Value(int64_t(7))}, {"sku", Value("FAM")}, {"name", Value("Family cap")},
                         {"active", Value(true)}, {"categoryCount", Value(int64_t(1))},
                         {"basePrice", Value(bk::Currency::fromDouble(10))}, {"lastSave", Value(clock)}});
    link("FAMILY", 7, 1);
    // The family's one member is inactive, so the family has no active member although its own
    // flag is set.
    plantProduct(8, "FAM-S", {{"fkFamily", Value(int64_t(7))}, {"active", Value(false)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // The key belongs to the family table here, since the first argument is true. Only the stored
    // flag is checked, not the answer.
    engine->syncProducts(true, qlonglong(7));
    EXPECT_FALSE(stored("select active from family where pk = 7").toBool());
}

TEST_F(ProductPush, ASecondPushSendsNothing)
{
    product(1, "ONCE");
    product(2, "TWICE");
    {
        // This engine ends with the block. What keeps the second push quiet must therefore be
        // stored in the catalogue and not remembered by the engine.
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(engine->syncProducts(false, qlonglong(0)));
    }
    ASSERT_EQ(productWrites().size(), 2u);
    // Moves time on by a minute, so the second push does not run at the very moment of the stamps.
    clock.secs += 60;
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // False also means that no row was sent, so a caller cannot take it for a failure by itself.
    EXPECT_FALSE(engine->syncProducts(false, qlonglong(0))) << "nothing was due";
    // The store was not reset, so this is the total of both pushes: still the two adds of the
    // first.
    EXPECT_EQ(productWrites().size(), 2u);
}

} // namespace

namespace {

struct ImageCase {
    const char* what;
    bool withObject;
    bool uploads;
    bool answer;  // the step's answer for the record
};
// A refused picture changes the answer only when pictures go after the object. The product itself
// is sent in all four cases.
const ImageCase kImageCases[] = {
    {"with the object, uploaded", true, true, true},
    {"with the object, refused: still sent", true, false, true},
    {"after the object, uploaded", false, true, true},
    {"after the object, refused: the answer is false", false, false, false},
};

TEST_F(ProductPush, ImagesGoWithOrAfterTheObjectAndAFailureIsLoggedWithTheRecord)
{
    webApp->setProperty("lUseMultiImage", true);
    const QString source = picture(QStringLiteral("cap.jpg"));
    for (const ImageCase& c : kImageCases) {
        SCOPED_TRACE(c.what);
        store.control("reset", json::object());
        // Pictures are uploaded to the share and then linked in the store, so both servers are
        // reset. Otherwise refusals planted for one case could reach the next.
        share.control("reset", json::object());
        catalogue->exec("delete from product");
        catalogue->exec("delete from catlink");
        catalogue->exec("delete from photo");
        const int64_t key = store.control("seed/v2/products", json::array({{{"name", "Cap IMG"}, {"sku", "IMG"}}}))[0];
        // The upc is needed for the alternative text checked below, which joins name and upc: "Cap
        // IMG" and "0123" give "Cap IMG - 0123".
        product(1, "IMG", {{"upc", Value("0123")}, {"productNumber", Value(key)}});
        // parent and fk tie the photo to product 1, and changed marks it as still to be uploaded.
        insertRow("photo", {{"pk", Value(int64_t(41))}, {"parent", Value("PRODUCT")}, {"fk", Value(int64_t(1))},
                            {"ordinal", Value(int64_t(1))}, {"imageSource", Value(source.toStdString())},
                            {"changed", Value(true)}});
        webApp->setProperty("lSyncImagesWithObject", c.withObject);
        // The refusal holds for up to nine PUTs, so an upload that is tried again is refused too.
        if (!c.uploads) share.control("faults", json::array({{{"method", "PUT"}, {"status", 507}, {"times", 9}}}));
        // Cleared for each case, or the entries of an earlier one would satisfy the plug-in checks
        // at the end.
        services.plugins.clear();
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->syncProducts(false, qlonglong(0)), c.answer);
        EXPECT_EQ(store.bodies("PUT", "/v2/products/" + std::to_string(key)).size(), 1u) << "the product went";
        EXPECT_EQ(engine->oImageSync()->property("cAltText").toString(), QStringLiteral("Cap IMG - 0123"));
        const auto linked = store.bodies("POST", "/images");
        EXPECT_EQ(linked.size(), c.uploads ? 1u : 0u);
        // The size check above does not stop the test, and without an upload there is no first
        // element to read.
        if (c.uploads) EXPECT_EQ(linked[0]["description"], "Cap IMG - 0123");
        EXPECT_EQ(stored("select changed from photo where pk = 41").toBool(), !c.uploads) << "sent again next time";
        // In the second case the answer is true and yet one error is counted, so the answer alone
        // does not tell whether the pictures arrived.
        EXPECT_EQ(engine->nErrors(), c.uploads ? 0 : 1);
        if (!c.uploads)
            EXPECT_TRUE(messages(1).join(QLatin1Char('|')).contains(
                QLatin1String("Image sync failed for ProductNumber: ")));
        // The plug-in points around the send ran, each with the engine.
        EXPECT_TRUE(services.plugins.contains(QStringLiteral("PROCEDURE bkwSyncWeb.prodPreSaveHook bkwSync")));
        EXPECT_TRUE(services.plugins.contains(QStringLiteral("PROCEDURE bkwSyncWeb.afterSyncProduct bkwSync")));
    }
}

} // namespace
