// The push of sales reps, product statuses, price lists with their prices
// and customers with a B2B Wave profile, through the store's own classes
// against the fake B2B Wave store.

#include "WaveStoreSupport.h"

#include "wxB2BWavePriceList.h"
#include "wxB2BWaveProductPrice.h"
#include "wxB2BWaveProductStatus.h"
#include "wxB2BWaveSalesRep.h"

using namespace wavepushtest;
using bk::Value;

namespace {

// Adds the four smaller record kinds to the Wave profile. Their keys are spelled "webapp" in lower
// case, unlike the "webApp" keys bound by the base fixture.
class WaveSmallKinds : public WavePush {
protected:
    void SetUp() override
    {
        WavePush::SetUp();
        storekeys::bind<wxB2BWaveSalesRep>("webappSalesRep");
        storekeys::bind<wxB2BWaveProductStatus>("webappProductStatus");
        storekeys::bind<wxB2BWavePriceList>("webappPriceList");
        storekeys::bind<wxB2BWaveProductPrice>("webappPriceListPrice");
        webApp->setProperty("lUsePriceList", true);
    }
    // Each call makes a new engine, which lives as long as the returned pointer; used as a
    // temporary, it is released at the end of the statement.
    webpushtest::WebEnginePtr engine()
    {
        webpushtest::WebEnginePtr e(make());
        EXPECT_NE(e, nullptr);
        return e;
    }
    // The messages are joined with a bar, so a text without one is found only when it lies within
    // a single message.
    bool logged(const QString& text) { return messages(1).join(QLatin1Char('|')).contains(text); }
    // Tells the fake to answer this verb and path with status 422. The inner braces around "Name
    // is taken" make a JSON list of one text, not a plain string.
    void refuse(const char* verb, const std::string& path)
    {
        control("faults", json::array({{{"method", verb}, {"path", path}, {"status", 422},
                                        {"body", {{"error", "Invalid"}, {"messages", {"Name is taken"}}}}}}));
    }
};

// One record kind for the tests that loop over kinds. The step is called by its name through Qt's
// meta-object system, so it must match an invokable method of the engine exactly.
struct NamedCase {
    const char* step;
    const char* table;
    const char* endpoint;
    const char* nameField; // what names the record in its error line
};
const NamedCase kNamedCases[] = {
    {"syncSalesReps", "salesrep", "sales_reps", "name"},
    {"syncProdStatuses", "status", "status_products", "fullName"},
};

TEST_F(WaveSmallKinds, ARepOrStatusIsUpdatedByItsStoreKeyAndAddedWithoutOneEvenWhenTheNameIsThere)
{
    for (const NamedCase& c : kNamedCases) {
        SCOPED_TRACE(c.step);
        const std::string table = c.table;
        const std::string ep = c.endpoint;
        // Both kinds run within one fixture, without a SetUp between them, so the fake and the
        // table are cleared by hand for each round.
        control("reset", json::object());
        catalogue->exec("delete from " + table);
        const json seeded = control("seed/" + ep, json::array({{{"id", 42}, {"name", "Rita Rep"}},
                                                                 {{"id", 43}, {"name", "Sam Same"}}}));
        insertRow(table, {{"pk", Value(int64_t(1))}, {"name", Value("Rita Renamed")}, {"webPK", Value(int64_t(42))},
                          {"lastSave", Value(clock)}});
        // The store's look-up by name answers nothing: matched by key only.
        insertRow(table, {{"pk", Value(int64_t(2))}, {"name", Value("Sam Same")}, {"lastSave", Value(clock)}});
        {
            // The block releases this engine before the second run below makes its own.
            auto e = engine();
            bool answer = false;
            // The call itself tells whether the method was found and run; the step's own result
            // arrives in the answer variable, hence two checks.
            ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), c.step, Q_RETURN_ARG(bool, answer)));
            EXPECT_TRUE(answer);
            EXPECT_EQ(e->nErrors(), 0);
        }
        const auto writes = waveLines(ep);
        EXPECT_NE(std::find(writes.begin(), writes.end(), "PATCH " + ep + "/42"), writes.end()) << writes.size();
        EXPECT_NE(std::find(writes.begin(), writes.end(), "POST " + ep), writes.end());
        const json held = records(ep);
        // Two seeded records and one added: Rita keeps key 42, while the local Sam has no key and
        // becomes a second "Sam Same" beside 43. The new record is expected last, at index 2.
        ASSERT_EQ(held.size(), 3u) << held.dump();
        EXPECT_EQ(held[0]["name"], "Rita Renamed");
        EXPECT_EQ(stored("select webPK from " + table + " where pk = 1").toInt(), 42);
        EXPECT_EQ(stored("select webPK from " + table + " where pk = 2").toInt(), held[2]["id"].get<int64_t>());
        EXPECT_TRUE(stamped("select lastSync from " + table + " where pk = 2"));

        // Both sent: the next run has nothing due.
        const std::size_t before = waveLines().size();
        clock.secs += 60;
        auto e = engine();
        QMetaObject::invokeMethod(e.get(), c.step);
        EXPECT_EQ(waveLines().size(), before);
    }
}

TEST_F(WaveSmallKinds, ARefusedRepOrStatusIsLoggedByItsNameWithTheStoresWordsAndStaysDue)
{
    for (const NamedCase& c : kNamedCases) {
        SCOPED_TRACE(c.step);
        const std::string table = c.table;
        catalogue->exec("delete from " + table);
        refuse("POST", c.endpoint);
        insertRow(table, {{"pk", Value(int64_t(2))}, {"name", Value("Ned")}, {"lastSave", Value(clock)}});
        // For a rep this overwrites the name "Ned"; for a status it fills fullName and leaves the
        // name alone. Finding "Ned New" in the log therefore shows which column the error line was
        // built from.
        catalogue->exec("update " + table + " set " + c.nameField + " = 'Ned New'");
        auto e = engine();
        QMetaObject::invokeMethod(e.get(), c.step);
        EXPECT_EQ(e->nErrors(), 1);
        EXPECT_TRUE(logged(QStringLiteral("Name: Ned New: ")) && logged(QStringLiteral("Name is taken")))
            << messages(1).join(QLatin1Char('|')).toStdString();
        // With neither a stamp nor a store key, the row is still one to be added.
        EXPECT_FALSE(stamped("select lastSync from " + table + " where pk = 2"));
        EXPECT_EQ(stored("select webPK from " + table + " where pk = 2").toInt(), 0);
    }
}

TEST_F(WaveSmallKinds, ANewPriceListIsMadeOnTheStoreBeforeThePriceThatUsesIt)
{
    insertRow("PRICELIST", {{"pk", Value(int64_t(3))}, {"name", Value("Dealers")}, {"shortName", Value("DLR")},
                            {"lastSave", Value(clock)}});
    insertRow("PRICELISTPRICE", {{"pk", Value(int64_t(8))}, {"fkProduct", Value(int64_t(1))},
                                 {"fkPriceList", Value(int64_t(3))}, {"price", Value(bk::Currency::fromDouble(7))},
                                 {"lastSave", Value(clock)}});
    // Stands in for the product row, as none is planted in the catalogue. Its pk 1 selects the
    // price through fkProduct, and its productNumber 77 is the product key the store is sent.
    auto record = bk::Record::make();
    record->set("pk", Value(int64_t(1)));
    record->set("productNumber", Value(int64_t(77)));
    record->set("fkFamily", Value(int64_t(0)));
    engine()->syncProductPriceLists(record);
    // Comparing the whole list checks the order and also rules out further requests.
    EXPECT_EQ(waveLines(), (std::vector<std::string>{"POST pricelists", "POST product_prices"}));
    const json lists = records("pricelists");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]["name"], "Dealers");
    // The local list key is 3, but the price must carry the key the store gave. That key is
    // followed into the list's webPK and the price's pricelist_id.
    const int64_t list = lists[0]["id"].get<int64_t>();
    EXPECT_EQ(stored("select webPK from PRICELIST where pk = 3").toInt(), list);
    const json prices = records("product_prices");
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].value("product_id", json()), 77) << prices[0].dump();
    EXPECT_EQ(prices[0].value("pricelist_id", json()), list) << prices[0].dump();
    EXPECT_EQ(prices[0].value("price", json()).get<double>(), 7.0);
    EXPECT_EQ(stored("select webPK from PRICELISTPRICE where pk = 8").toInt(), prices[0]["id"].get<int64_t>());
}

TEST_F(WaveSmallKinds, APriceWaitsWhileItsListCannotBeMadeOnTheStore)
{
    refuse("POST", "pricelists");
    insertRow("PRICELIST", {{"pk", Value(int64_t(3))}, {"name", Value("Dealers")}, {"lastSave", Value(clock)}});
    insertRow("PRICELISTPRICE", {{"pk", Value(int64_t(8))}, {"fkProduct", Value(int64_t(1))},
                                 {"fkPriceList", Value(int64_t(3))}, {"lastSave", Value(clock)}});
    auto record = bk::Record::make();
    record->set("pk", Value(int64_t(1)));
    record->set("productNumber", Value(int64_t(77)));
    engine()->syncProductPriceLists(record);
    // The refused list is the only request: a price sent now would have no store key to name its
    // list by.
    EXPECT_EQ(waveLines(), std::vector<std::string>{"POST pricelists"});
    EXPECT_FALSE(stamped("select lastSync from PRICELISTPRICE where pk = 8"));
    EXPECT_FALSE(stamped("select lastSync from PRICELIST where pk = 3"));
}

TEST_F(WaveSmallKinds, ACustomerGoesWithItsPriceListAndSalesRepByTheirStoreKeys)
{
    // The catalogue holds no price list row here, so key 9 can only come from the store's list
    // named "Dealers". The rep's key takes another path: fkSalesRep 4 leads to the local row whose
    // webPK is 42.
    control("seed/pricelists", json::array({{{"id", 9}, {"name", "Dealers"}}}));
    insertRow("salesrep", {{"pk", Value(int64_t(4))}, {"name", Value("Rita Rep")}, {"webPK", Value(int64_t(42))}});
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"company", Value("")}, {"email", Value("ann@b.example")},
                           {"fullName", Value("Ann Bee")}, {"priceList", Value("Dealers")},
                           {"fkSalesRep", Value(int64_t(4))}, {"street", Value("1 Main St")},
                           {"postalCode", Value("95814")}, {"lastSave", Value(clock)}});
    insertRow("customer", {{"pk", Value(int64_t(2))}, {"company", Value("Nomail Ltd")}, {"email", Value("")},
                           {"lastSave", Value(clock)}});
    {
        auto e = engine();
        // A key other than 0 limits the run to that customer. Customer 1 is due as well, yet no
        // customer request may appear until the run with 0 below.
        e->syncCustomers(qlonglong(2));
        EXPECT_TRUE(logged(QStringLiteral("Nomail Ltd: Email is blank, sync aborted.")));
    }
    EXPECT_TRUE(waveLines("customers").empty());
    engine()->syncCustomers(qlonglong(0));
    const auto bodies = waveBodies("POST", "customers");
    // The run over all due customers meets the blank email again, so just one body is sent.
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(bodies[0].contains("customer")) << bodies[0].dump();
    const json sent = bodies[0]["customer"];
    EXPECT_EQ(sent.value("email", json()), "ann@b.example");
    // The blank company is sent as this placeholder, not as an empty text.
    EXPECT_EQ(sent.value("company_name", json()), "<none>");
    EXPECT_EQ(sent.value("pricelist_id", json()), 9) << sent.dump();
    EXPECT_EQ(sent.value("sales_rep_id", json()), 42) << sent.dump();
    EXPECT_FALSE(sent.contains("pricelist")) << "the list goes by its key alone";
    // The catalogue's own address goes, never blanks in its place.
    EXPECT_EQ(sent.value("address", json()), "1 Main St");
    EXPECT_EQ(sent.value("zip", json()), "95814");
    const json held = records("customers");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(stored("select webPK from customer where pk = 1").toInt(), held[0]["id"].get<int64_t>());
    EXPECT_EQ(stored("select webPK from customer where pk = 2").toInt(), 0);
}

} // namespace
