// The quantity push against the fake store: which rows are due, the
// quantity each sends, a vanished object, the stamps of a member that also
// goes as a product, and a store whose quantity sync is off.

#include "QuantitySelectionCases.h"
#include "WebPushTestSupport.h"

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// Adds rows that already have an object in the store. None of them is linked to a category, which
// the quantity push does not ask for.
class QuantityPush : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        startStore();
    }
    // A store product and the catalogue row that points at it, with its
    // quantity saved after its last quantity sync.
    int64_t onStore(int64_t pk, const char* sku, std::vector<Field> more = {})
    {
        // The store chooses the key, and the catalogue row must carry the same one or the PUT
        // would not find its object.
        const int64_t id =
            store.control("seed/v2/products", json::array({{{"name", std::string("Cap ") + sku}, {"sku", sku}}}))[0].get<int64_t>();
        // The last sync lies an hour before the last save, and lastQtySync earlier than
        // lastQtySave is what makes a row due.
        bk::DateTime before = clock;
        before.secs -= 3600;
        std::vector<Field> fields{{"productNumber", Value(id)}, {"lastQtySync", Value(before)}, {"lastQtySave", Value(clock)}};
        for (Field& f : more) fields.push_back(f);
        plantProduct(pk, sku, fields);
        return id;
    }
    // The inventory level each PUT to that product sent.
    std::vector<int> sentLevels(int64_t id)
    {
        // A PUT without an inventory level is listed as -1, so it cannot be mistaken for a real 0.
        // No PUT at all gives an empty list.
        std::vector<int> out;
        for (const json& b : store.bodies("PUT", "/v2/products/" + std::to_string(id)))
            out.push_back(b.value("inventory_level", -1));
        return out;
    }
};

struct LevelCase {
    const char* what;
    std::vector<Field> fields;
    std::vector<int> sent;
};

// Stock 3 less a reserve of 5 would be -2 and goes as 0. A product never shown out of stock goes
// as 9999, but a preorder wins over that and goes as 0. A stock of -2 goes as 0, and 6 goes as it
// is.
TEST_F(QuantityPush, EachProductSendsItsQuantityToSell)
{
    const LevelCase cases[] = {
        {"stock less the reserve, never below 0",
         {{"quantity", Value(int64_t(3))}, {"inventoryThreshold", Value(int64_t(5))}}, {0}},
        {"a preorder that is never shown out of stock",
         {{"availability", Value("preorder")}, {"doNotHideZeroQty", Value(true)}}, {0}},
        {"never shown out of stock", {{"doNotHideZeroQty", Value(true)}}, {9999}},
        {"a negative stock", {{"quantity", Value(int64_t(-2))}}, {0}},
        {"plain stock", {{"quantity", Value(int64_t(6))}}, {6}},
    };
    int64_t pk = 1;
    // Holds the store's key with a pointer into the array above, which stays in place until the
    // end of the test.
    std::vector<std::pair<int64_t, const LevelCase*>> planted;
    for (const LevelCase& c : cases) {
        planted.emplace_back(onStore(pk, ("Q" + std::to_string(pk)).c_str(), c.fields), &c);
        ++pk;
    }
    // Without a web key a row never goes.
    plantProduct(pk, "LOCAL", {{"lastQtySave", Value(clock)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncQuantities(false));
    for (const auto& [id, c] : planted) {
        SCOPED_TRACE(c->what);
        // Comparing whole lists also proves that each product got exactly one PUT.
        EXPECT_EQ(sentLevels(id), c->sent);
    }
    EXPECT_EQ(store.bodies("POST", "/v2/products").size(), 0u);
    // Five cases, five updates: the row without a web key is not counted.
    EXPECT_EQ(engine->property("nQtyUpd").toInt(), 5);
    EXPECT_EQ(stored("select count(*) from product where lastQtySync >= lastQtySave").toInt(), 5)
        << "each sent row is stamped";
}

TEST_F(QuantityPush, AVanishedObjectIsNotRecreatedAndTheProductStepMayAddAgain)
{
    onStore(1, "GONE");
    // Points the row at a key the store does not have, so its PUT is answered with not found.
    catalogue->exec("update product set productNumber = 4444 where pk = 1");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->syncQuantities(false));
    EXPECT_EQ(store.bodies("POST", "/v2/products").size(), 0u) << "a quantity row made no product";
    EXPECT_EQ(engine->nErrors(), 1);
    // The quantity push works through this shared object and switches its flags for the time of
    // the run. Left switched, they would change how a later product push behaves.
    auto* web = engine->oWebProducts();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->property("lTryAddIfPut404s").toBool()) << "restored for the product step";
    EXPECT_FALSE(web->property("lSyncQuantityOnly").toBool());
    EXPECT_TRUE(stored("select lastQtySync < lastQtySave from product where pk = 1").toBool()) << "due again";
}

TEST_F(QuantityPush, ACancelStillRestoresTheNotFoundSwitch)
{
    onStore(1, "A");
    onStore(2, "B");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // Both ends are in one thread, so the slot runs inside the signal and the cancel takes effect
    // while the first row is being handled.
    QObject::connect(engine.get(), &bkwSyncEngine::progressUpdate, engine.get(), [&] { engine->cancelSync(); });
    engine->syncQuantities(false);
    EXPECT_EQ(engine->property("nQtyUpd").toInt(), 1) << "the loop ends after the current row";
    // The switch must come back on this early way out too, not only after a complete run.
    EXPECT_TRUE(engine->oWebProducts()->property("lTryAddIfPut404s").toBool());
}

TEST_F(QuantityPush, AMemberThatAlsoGoesAsAProductIsStampedByTheFamiliesPassOnly)
{
    insertRow("family", {{"pk", Value(int64_t(7))}, {"sku", Value("FAM")}, {"name", Value("Family")},
                         {"active", Value(true)}, {"productNumber", Value(int64_t(300))}});
    const int64_t id = store.control("seed/v2/products", json::array({{{"name", "Family"}, {"sku", "FAM"}}}))[0].get<int64_t>();
    // The key 300 from the insert is only a filler until the store has given the family its real
    // one.
    catalogue->exec("update family set productNumber = ?1 where pk = 7", {Value(id)});
    const int64_t variant =
        store.control("seed/v3/catalog/products/variants", json::array({{{"product_id", id}, {"sku", "FAM-S"}}}))[0].get<int64_t>();
    // The row can go two ways: productNumber leads to a product of its own and attributeID to the
    // variant under the family.
    onStore(8, "FAM-S", {{"fkFamily", Value(int64_t(7))}, {"alwaysSyncAsProduct", Value(true)},
                         {"attributeID", Value(variant)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncQuantities(false);
    EXPECT_TRUE(stored("select lastQtySync < lastQtySave from product where pk = 8").toBool())
        << "the products pass sent it but left the stamp";
    EXPECT_EQ(engine->property("nQtyUpd").toInt(), 1);
    // The families pass still finds the member due because the products pass left its stamp alone.
    // Had that pass stamped it, the variant would keep its old quantity.
    engine->syncQuantities(true);
    // The counter runs on over both calls of the same engine: one from the products pass and one
    // from this.
    EXPECT_EQ(engine->property("nQtyUpd").toInt(), 2) << engine->cErrorText().toStdString();
    EXPECT_FALSE(stored("select lastQtySync < lastQtySave from product where pk = 8").toBool());
}

TEST_F(QuantityPush, AMemberNeverShownOutOfStockIsSentAgainAfterThirtyDays)
{
    insertRow("family", {{"pk", Value(int64_t(7))}, {"sku", Value("FAM")}, {"name", Value("Family")},
                         {"active", Value(true)}});
    const int64_t id = store.control("seed/v2/products", json::array({{{"name", "Family"}, {"sku", "FAM"}}}))[0].get<int64_t>();
    catalogue->exec("update family set productNumber = ?1 where pk = 7", {Value(id)});
    int64_t pk = 10;
    struct Age {
        const char* what;
        int hoursAgo;
        bool sent;
    };
    // One age on each side of the 30-day limit: 744 hours is past it, 696 hours is not.
    const Age ages[] = {{"31 days", 31 * 24, true}, {"29 days", 29 * 24, false}};
    std::vector<std::pair<int64_t, const Age*>> members;
    for (const Age& a : ages) {
        const std::string sku = "M" + std::to_string(pk);
        const int64_t variant =
            store.control("seed/v3/catalog/products/variants", json::array({{{"product_id", id}, {"sku", sku}}}))[0].get<int64_t>();
        bk::DateTime synced = clock;
        synced.secs -= int64_t(a.hoursAgo) * 3600;
        // The save lies a minute before the sync, so the stock stamps alone never make these rows
        // due. Only the age of the sync can.
        bk::DateTime saved = synced;
        saved.secs -= 60; // no stock change since
        plantProduct(pk, sku.c_str(), {{"fkFamily", Value(int64_t(7))}, {"attributeID", Value(variant)},
                                       {"doNotHideZeroQty", Value(true)}, {"lastQtySync", Value(synced)},
                                       {"lastQtySave", Value(saved)}});
        members.emplace_back(variant, &a);
        ++pk;
    }
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncQuantities(true);
    for (const auto& [variant, a] : members) {
        SCOPED_TRACE(a->what);
        const auto bodies = store.bodies("PUT", "/variants/" + std::to_string(variant));
        // Stops the test on a wrong count, since the next line reads the first body.
        ASSERT_EQ(bodies.size(), a->sent ? 1u : 0u);
        if (a->sent) EXPECT_EQ(bodies[0]["inventory_level"], 9999);
    }
}

TEST_F(QuantityPush, AStoreWithoutQuantitySyncAnswersTrueAfterItsPause)
{
    webApp->setProperty("lSyncQuantityDisabled", true);
    onStore(1, "A");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncQuantities(false));
    EXPECT_TRUE(engine->syncQuantities(true));
    // Each of the two calls pauses once, so the list shows that neither skipped the pause.
    EXPECT_EQ(pauses, (std::vector<int>{2, 2}));
    EXPECT_TRUE(sentLevels(1).empty());
    EXPECT_EQ(store.bodies("PUT", "/v2/products").size(), 0u);
}

} // namespace

namespace {

// Kept apart from the fixture above because it does not start the fake store: the shared cases
// bring a recording one.
class QuantitySelection : public WebPush {};

TEST_F(QuantitySelection, TheNativeBackEndSelectsByStampsAndElapsedTime)
{
    quantityselection::bindRecordingStore();
    // Set before planting, so that the stamps of the rows and the engine's idea of now start from
    // the same moment.
    clock = quantityselection::now();
    // False stands for the native selection, which goes by elapsed time. The server test runs the
    // same cases with true.
    quantityselection::plant(*catalogue, false);
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    quantityselection::pushAndCompare(*engine, false);
}

} // namespace
