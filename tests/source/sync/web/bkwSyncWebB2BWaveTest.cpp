// The web engine's product and quantity push with a B2B Wave profile against
// the fake B2B Wave store: the store's classes are reached by their keys and
// their sends by name, so the engine knows no B2B Wave type.

#include "WaveStoreSupport.h"

using namespace wavepushtest;
using bk::Value;

namespace {

// Fixture for product pushes. It plants one category that already has a store id, links each
// planted product to it, and runs pushes with a new engine per call, so what carries over from run
// to run is the catalogue, the fake store and the clock.
class WaveProductPush : public WavePush {
protected:
    void SetUp() override
    {
        WavePush::SetUp();
        plantCategory(1, 21);
    }
    void product(int64_t pk, const char* sku, std::vector<webpushtest::Field> more = {})
    {
        plantProduct(pk, sku, std::move(more));
        link("PRODUCT", pk, 1);
    }
    // The next run's change of a row, a second later than the last.
    void edit(int64_t pk, const char* name)
    {
        // The new lastSave must fall after the lastSync stamped by the run before, or the row
        // would not be due again. Moving the shared clock also dates the next run's own stamp.
        clock.secs += 60;
        catalogue->exec("update product set name = ?1, lastSave = ?2 where pk = ?3",
                        {Value(name), Value(clock), Value(pk)});
    }
    bool push()
    {
        webpushtest::WebEnginePtr engine(make());
        if (!engine) return false;
        errors = 0;
        const bool ok = engine->syncProducts(false, qlonglong(0));
        // The engine ends with this call, so its error count is copied out for the test to read
        // afterwards.
        errors = engine->nErrors();
        return ok;
    }
    int errors = 0;
};

TEST_F(WaveProductPush, ANewProductIsAddedAndTheNextChangeUpdatesItByItsStoreKey)
{
    product(1, "CAP1");
    ASSERT_TRUE(push());
    const json added = records("products");
    ASSERT_EQ(added.size(), 1u) << added.dump();
    const int64_t id = added[0]["id"].get<int64_t>();
    EXPECT_EQ(added[0]["code"], "CAP1");
    EXPECT_EQ(added[0]["category_id"], 21) << "the main category goes as the store's id";
    // The store's id has to come back into productNumber, because the second push builds its path
    // from it: without it the product would be added a second time.
    EXPECT_EQ(stored("select productNumber from product where pk = 1").toInt(), id);
    EXPECT_TRUE(stamped("select lastSync from product where pk = 1"));
    EXPECT_FALSE(stored("select lastSyncError from product where pk = 1").toBool());
    EXPECT_NE(stored("select lastSyncXML from product where pk = 1").toString().find("CAP1"), std::string::npos);
    EXPECT_EQ(stored("select url from product where pk = 1").toString(), "/products/view/" + std::to_string(id));
    // One kept connection carried the run's requests.
    EXPECT_EQ(control("connections").value(kKey, 0), 1) << control("connections").dump();

    edit(1, "Cap renamed");
    ASSERT_TRUE(push());
    // The list covers both runs, so it shows one POST from the first and one PATCH from the
    // second, with no second POST after the rename.
    EXPECT_EQ(waveLines("products"), (std::vector<std::string>{"POST products", "PATCH products/" + std::to_string(id)}));
    const json now = records("products");
    ASSERT_EQ(now.size(), 1u) << "updated, not added again: " << now.dump();
    EXPECT_EQ(now[0]["name"], "Cap renamed");
    EXPECT_EQ(stored("select productNumber from product where pk = 1").toInt(), id);
    // A third run finds nothing due.
    push();
    EXPECT_EQ(waveLines("products").size(), 2u);
    EXPECT_FALSE(anyFileHolds(QString::fromLatin1(kKey))) << "the key travels in the header only";
}

TEST_F(WaveProductPush, ARefusedSaveIsLoggedWithTheStoresWordsAndTheRowStaysDue)
{
    // The store's record and the row's productNumber share id 5, so the push goes out as PATCH
    // products/5, which is the request the fault below is set for.
    control("seed/products", json::array({{{"id", 5}, {"code", "CAP1"}, {"name", "Cap"}}}));
    product(1, "CAP1", {{"productNumber", Value(int64_t(5))}});
    control("faults", json::array({{{"method", "PATCH"}, {"path", "products/5"}, {"status", 422},
                                    {"body", {{"error", "Invalid"}, {"messages", {"Price is too low"}}}}}}));
    EXPECT_FALSE(push());
    EXPECT_EQ(errors, 1);
    // An empty lastSync is what keeps the row due; a stamp written in spite of the refusal would
    // lose the change.
    EXPECT_FALSE(stamped("select lastSync from product where pk = 1"));
    EXPECT_TRUE(stored("select lastSyncError from product where pk = 1").toBool());
    EXPECT_EQ(stored("select productNumber from product where pk = 1").toInt(), 5) << "the store's key stays";
    const QStringList log = messages(1);
    // Both texts must stand in the same log entry: the store's reason alone would not tell which
    // product was refused.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const QString& m) { return m.contains(QLatin1String("Price is too low")) && m.contains("CAP1"); }))
        << log.join(QLatin1Char('\n')).toStdString();

    // Left due: the next run sends it again and stamps it.
    ASSERT_TRUE(push());
    // One PATCH per run: the refused save was not repeated within its own run, nor turned into a
    // POST that would duplicate the product.
    EXPECT_EQ(waveLines("products"), (std::vector<std::string>{"PATCH products/5", "PATCH products/5"}));
    EXPECT_TRUE(stamped("select lastSync from product where pk = 1"));
    EXPECT_FALSE(stored("select lastSyncError from product where pk = 1").toBool());
}

TEST_F(WaveProductPush, AQuantityRunSendsOnlyTheQuantityOfProductsTheStoreHolds)
{
    control("seed/products", json::array({{{"id", 5}, {"code", "CAP1"}, {"name", "Cap"}, {"quantity", 1}}}));
    // A lastQtySave with no lastQtySync beside it leaves the quantity due, while productNumber 5
    // gives the run a record to send it to.
    product(1, "CAP1", {{"productNumber", Value(int64_t(5))}, {"quantity", Value(int64_t(7))},
                        {"lastSync", Value(clock)}, {"lastQtySave", Value(clock)}});
    // Never sent: no store key to send a quantity to.
    product(2, "HAT1", {{"quantity", Value(int64_t(3))}, {"lastQtySave", Value(clock)}});
    webpushtest::WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncQuantities(false));
    EXPECT_EQ(waveLines(), (std::vector<std::string>{"PATCH products/5"}));
    const auto bodies = waveBodies("PATCH", "products/5");
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(bodies[0].contains("product")) << bodies[0].dump();
    const json sent = bodies[0]["product"];
    EXPECT_EQ(sent.size(), 1u) << "the quantity alone: " << sent.dump();
    // Read as a double, so the test passes whether the quantity travels as 7 or as 7.0.
    EXPECT_EQ(sent.value("quantity", json()).get<double>(), 7.0) << sent.dump();
    EXPECT_EQ(records("products")[0]["name"], "Cap") << "nothing else on the store changed";
    EXPECT_TRUE(stamped("select lastQtySync from product where pk = 1"));
    EXPECT_FALSE(stamped("select lastQtySync from product where pk = 2"));
    // The product without a store key is passed over without being counted, so two due rows give a
    // count of 1.
    EXPECT_EQ(engine->property("nQtyUpd").toInt(), 1);
}

} // namespace
