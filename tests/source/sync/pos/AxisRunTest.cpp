// Whole runs of the back-office engine with the Axis back office: the pull
// reads the products through the Axis API of our fake and stores when it
// started, and the orders step posts one sales order per web order, once.

#include "ProductPullTestSupport.h"

#include "BigCommerceFake.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "axisBizObj.h"
#include "axisProduct.h"
#include "bkwAxisInvoice.h"
#include "bkwAxisReaders.h"
#include "registerAxisClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

using namespace pulltest;

namespace {

// Drives the engine against a local fake server over TLS and checks both ends: the rows in the
// local store and the requests and orders the fake recorded. SetUp binds the Axis classes to the
// engine's keys, seeds the fake with products and points the settings at its port. The tests then
// run pull() and sendOrders() and read the results back through field(), synced() and control().
// The member started serves as the clock, so a test moves time by assigning to it. Clock and class
// registrations outlive a fixture object, so TearDown has to undo them.
const char* const kAxisKeys[] = {"boappCategory", "boappSubCategory", "boappOEM", "boappCustomer", "boappProduct",
                                 "boappInvoice"};

class AxisRun : public ProductPull {
protected:
    void SetUp() override
    {
        ProductPull::SetUp();
        bk::data::registerClasses();
        bk::webapi::registerClasses();
        bk::backoffice::registerAxisClasses();
        bkObjectFactory::registerClass<axisProduct>(QStringLiteral("boappProduct"));
        bkObjectFactory::registerClass<bkwDataAxis::bkwInvoice>(QStringLiteral("boappInvoice"));
        bkObjectFactory::registerClass<bkwDataAxis::bkwCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwDataAxis::bkwSubCategoryCursorAdapter>(QStringLiteral("boappSubCategory"));
        bkObjectFactory::registerClass<bkwDataAxis::bkwCustomerCursorAdapter>(QStringLiteral("boappCustomer"));
        // The lambda reads started at the moment of the call, so a later assignment in a test
        // takes effect at once. It holds this, so it must not outlive the fixture.
        axisBizObj::setClock([this] { return started; });
        // A failed ASSERT leaves SetUp here. GoogleTest then skips the test body but still runs
        // TearDown, which therefore has to cope with a half-built fixture.
        ASSERT_TRUE(tls.isValid());
        // The user, password, client id and client secret must equal the cAPI values set further
        // down. The server has to be up before control() or fake.port() is used.
        ASSERT_TRUE(fake.start(QStringLiteral("axis_fake.py"),
                               {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--user"), QStringLiteral("web"),
                                QStringLiteral("--password"), QStringLiteral("pw"), QStringLiteral("--client-id"),
                                QStringLiteral("id"), QStringLiteral("--client-secret"), QStringLiteral("secret")}))
            << fake.why().toStdString();
        nlohmann::json list = nlohmann::json::array();
        // The expectations are derived from i: product 2 is CAP-2 with id 502 and price 10.0 + 2 =
        // 12.0. Its stock of 5 with 1 committed gives the 4 available that the pull test expects.
        for (int i = 1; i <= 3; ++i)
            list.push_back({{"productId", 500 + i},
                            {"shortDescription", "Cap " + std::to_string(i)},
                            {"manufacturerReference", "M-" + std::to_string(i)},
                            {"active", true},
                            {"isWeb", true},
                            {"webPrice", 10.0 + i},
                            {"itemNmbr", "CAP-" + std::to_string(i)},
                            {"productUPC", "0" + std::to_string(i)},
                            {"storeInventory", {{{"storeId", 1}, {"qoh", 5}, {"qtyCommitted", 1}}}},
                            {"productAttributes", nlohmann::json::array()}});
        control("seed/products", list);

        app.setProperty("cPOSSystem", QStringLiteral("AXiS"));
        app.setProperty("lSyncCategoriesFromPOS", false);
        app.setProperty("lSyncOEMsFromPOS", false);
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        app.setProperty("cMatchProductsBy", QStringLiteral("SKU"));
        app.cXMLPath = host.xmlFolder.path() + QLatin1Char('/');
        // Several values steer the pull test: nStoreID matches the seeded storeId 1, a block size
        // of 2 splits three products over two requests, and the null tLastSyncProduct marks a
        // catalogue that was never pulled.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"lDeactivateByProductActive", true},
                 {"lLinkBrandsByName", true},
                 {"cAPIPath", QStringLiteral("https://127.0.0.1:%1").arg(fake.port())},
                 {"cAPICAFile", tls.filePath(QStringLiteral("ca.pem"))},
                 {"cAPIUsername", QStringLiteral("web")},
                 {"cAPIPassword", QStringLiteral("pw")},
                 {"cAPIClientID", QStringLiteral("id")},
                 {"cAPIClientSecret", QStringLiteral("secret")},
                 {"cBackOfficeName", QStringLiteral("shortDescription")},
                 {"cLinkFamiliesBy", QStringLiteral("shortDescription")},
                 {"cNominateField", QStringLiteral("Is Web")},
                 {"cPriceField", QStringLiteral("Web Price")},
                 {"nStoreID", 1.0},
                 {"nInitialProductBlockSize", 2.0},
                 {"nLookBackHours", 24.0},
                 {"tLastSyncProduct", QDateTime()}})
            backOffice.setProperty(name, value);
    }
    void TearDown() override
    {
        // The engine goes first, while the clock and the class registrations are still in place.
        engine.reset();
        // Drops the lambda that points at this fixture; left in place, it would dangle once the
        // fixture is destroyed.
        axisBizObj::setClock({});
        // Overwrites the keys with a factory that answers nullptr, so an Axis class cannot leak
        // into a later test that expects another back office.
        for (const char* key : kAxisKeys)
            bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList&) -> QObject* { return nullptr; });
        ProductPull::TearDown();
    }
    // Calls with a body seed the fake; calls without one read back what it recorded.
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(fake.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The fake's log runs on over the whole test, so the result is cumulative: after a second pull
    // the first pull's queries still stand at the front.
    std::vector<nlohmann::json> productQueries()
    {
        std::vector<nlohmann::json> out;
        for (const auto& r : control("requests"))
            if (r["path"] == "/api/Ecomm/GetProducts") out.push_back(r["parms"]);
        return out;
    }
    void order(int64_t pk, int64_t number, const std::string& sku, double price)
    {
        insert("invoice", {{"pk", bk::Value(pk)}, {"invoiceNumber", bk::Value(number)}, {"enterDate", bk::Value(at(1))},
                           {"status", bk::Value(std::string("Awaiting Fulfillment"))}, {"synced", bk::Value(false)},
                           {"syncError", bk::Value(false)}, {"merchantNotes", bk::Value(std::string())},
                           {"email", bk::Value(std::string("pat@example.com"))},
                           {"firstName", bk::Value(std::string("Pat"))}, {"lastName", bk::Value(std::string("Doe"))},
                           {"billToPhone", bk::Value(std::string("(555) 123-4567"))}, {"shipping", bk::Value(0.0)}});
        insert("invoiceDetail", {{"pk", bk::Value(pk * 10)}, {"fkInvoice", bk::Value(pk)}, {"quantity", bk::Value(int64_t(1))},
                                 {"price", bk::Value(price)}, {"name", bk::Value(sku)}, {"sku", bk::Value(sku)},
                                 {"fkInvoiceDropShip", bk::Value(int64_t(0))}, {"isFFLShipOnly", bk::Value(false)}});
    }
    // A null engine from make() gives false just like a failed orders step, so one assertion
    // covers both.
    bool sendOrders()
    {
        bkwSyncPOS* pos = make();
        return pos && pos->syncInvoices();
    }
    bool synced(int64_t pk) { return value("select synced from invoice where pk = ?1", {bk::Value(pk)}).toBool(); }
    std::string notes(int64_t pk)
    {
        return value("select merchantNotes from invoice where pk = ?1", {bk::Value(pk)}).toString();
    }

    QDateTime started{QDate(2026, 12, 28), QTime(9, 0, 0)};
    bigcommercetest::TestHost host;
    // Declared before fake and so destroyed after it: the folder outlives the server object that
    // was started with its path.
    QTemporaryDir tls;
    FakeServer fake;
};

TEST_F(AxisRun, APullFillsTheCatalogueAndTheNextAsksForTheChangesSinceItsStart)
{
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(), 3) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(field("CAP-2", "basePrice").toDouble(), 12.0);
    EXPECT_EQ(field("CAP-2", "name").toString(), "Cap 2");
    EXPECT_EQ(field("CAP-2", "posPK").toString(), "502");
    EXPECT_DOUBLE_EQ(field("CAP-2", "quantity").toDouble(), 4.0);
    // Blocks of two: the first pull reads every web product.
    auto asked = productQueries();
    // Three products in blocks of two make a full block and a block of one, hence two requests.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0]["filter"]["filters"][0]["field"], "isWeb");
    EXPECT_EQ(backOffice.property("tLastSyncProduct").toDateTime(), started);

    // An hour passes for the engine, which lets the last check tell the second pull's start from
    // the first's.
    started = started.addSecs(3600);
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    asked = productQueries();
    // Two queries from the first pull plus one from this pull; index 2 is the new one. With
    // tLastSyncProduct now set, the filter changes from isWeb to the update date.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2]["filter"]["filters"][0]["field"], "lastUpdateDate");
    EXPECT_EQ(asked[2]["filter"]["filters"][0]["operator"], "gte");
    EXPECT_EQ(counter("nErrors"), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    // Still three rows: a repeated pull must not add a product a second time.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(backOffice.property("tLastSyncProduct").toDateTime(), started);
}

TEST_F(AxisRun, EachWebOrderIsPostedOnceAsASalesOrder)
{
    // The pull comes first so that the SKUs of the orders below exist in the catalogue.
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    order(1, 3001, "CAP-1", 11.0);
    order(2, 3002, "CAP-2", 12.0);
    ASSERT_TRUE(sendOrders()) << messages(1).join(QLatin1Char('\n')).toStdString();
    for (int64_t pk : {1, 2}) {
        SCOPED_TRACE(pk);
        EXPECT_TRUE(synced(pk)) << notes(pk);
    }
    nlohmann::json orders = control("records/orders");
    ASSERT_EQ(orders.size(), 2u);
    // The prefix W from cSalesOrderPrefix and the invoice number 3001 form the sales order number.
    EXPECT_EQ(orders[0]["salesordernumber"], "W3001");
    EXPECT_EQ(orders[1]["salesordernumber"], "W3002");
    EXPECT_EQ(orders[1]["salesorderdetails"].size(), 1u);
    // The stored (555) 123-4567 is sent as bare digits.
    EXPECT_EQ(orders[0]["billtoperson"]["phonenumber"], "5551234567");

    // Both orders are marked by now, so this run succeeds with nothing to send and the fake still
    // holds two orders.
    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(control("records/orders").size(), 2u);
}

} // namespace
