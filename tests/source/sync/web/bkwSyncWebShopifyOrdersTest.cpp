// The web engine's order download with a Shopify profile against the fake
// shop: the orders come in with every line into the catalogue, a failed
// download stores nothing and keeps the window where it was, and a push
// finds no store objects and says so.

#include "FakeControl.h"
#include "FakeServer.h"
#include "StoreKeys.h"
#include "WebPushTestSupport.h"
#include "registerServicesClasses.h"
#include "wxShopifyOrder.h"
#include "wxShopifyOrderProduct.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

using bk::Value;
using nlohmann::json;

namespace {

// Gives each test its own fake shop and a web profile pointed at it. SetUp() leaves the window at
// 24 December 2026, 08:30, with no last order; tests then seed the shop through control() and
// start the engine with run() or make().
class ShopifyOrdersIn : public webpushtest::WebPush, protected webpushtest::OrderSettings {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        bk::services::registerClasses();
        storekeys::bind<wxShopifyOrder>("webAppInvoice");
        // The Shopify family serves the order download alone.
        storekeys::missing() = {"webAppCategory", "webAppFamily", "webAppProductAttr", "webAppOEM", "webAppCustomer",
                                "webAppProduct"};
        app.setProperty("cWebApp", QStringLiteral("Shopify"));
        webApp->setProperty("cClassImageSync", QStringLiteral("shopImageSync"));
        ASSERT_TRUE(m_tls.isValid());
        // The fake has to be running before the profile is filled in, because shop.port() goes
        // into the URL pattern below. A failed assertion leaves SetUp() at once, and the test body
        // is then skipped.
        ASSERT_TRUE(shop.start(QStringLiteral("shopify_fake.py"),
                               {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--key"), QString::fromLatin1(kToken)}))
            << shop.why().toStdString();
        webApp->setProperty("cAccessToken", QString::fromLatin1(kToken));
        webApp->setProperty("cShopName", QStringLiteral("corner-shop"));
        webApp->setProperty("cShopURLPattern", QStringLiteral("https://127.0.0.1:%1/{shop}").arg(shop.port()));
        // The authority file lies in the folder handed to the fake as --tls-dir; control() uses
        // the same one.
        webApp->setProperty("cAPICAFile", m_tls.filePath(QStringLiteral("ca.pem")));
        webApp->setProperty("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
        webApp->setProperty("tLastInvoiceSyncStart", QDateTime(QDate(2026, 12, 24), QTime(8, 30)));
        webApp->setProperty("nLastOrder", 0.0);
        installOrderSettings();
    }
    void TearDown() override
    {
        releaseOrderSettings();
        // missing() hands out a shared list, so it is emptied here to keep these names from
        // reaching the next test.
        storekeys::missing().clear();
        WebPush::TearDown();
    }
    json control(const std::string& route, const json& body = nullptr)
    {
        return fakeControl(shop.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // Uses EXPECT_NE because ASSERT macros need a function returning void. Callers therefore have
    // to assert on the returned pointer themselves before they use the engine.
    webpushtest::WebEnginePtr run()
    {
        webpushtest::WebEnginePtr engine(make());
        EXPECT_NE(engine, nullptr);
        if (engine) engine->sync(QStringLiteral("invoices"));
        return engine;
    }
    int64_t count(const std::string& sql) { return stored(sql).toInt(); }
    static json order(int n, int lines)
    {
        json items = json::array();
        for (int k = 1; k <= lines; ++k)
            items.push_back({{"id", "gid://shopify/LineItem/" + std::to_string(n * 1000 + k)},
                             {"sku", k == 1 ? "CAP1" : "SKU-" + std::to_string(k)},
                             {"name", "Item " + std::to_string(k)},
                             {"quantity", 2},
                             {"discountedUnitPriceSet", {{"shopMoney", {{"amount", "12.50"}}}}}});
        // The name comes from 1000 + n, so order 41 is "#1041", which is later expected as the
        // receipt number. Both dates lie after the window's start on 24 December.
        return {{"id", "gid://shopify/Order/" + std::to_string(n)}, {"legacyResourceId", std::to_string(n)},
                {"name", "#" + std::to_string(1000 + n)}, {"sourceName", "web"}, {"displayFinancialStatus", "PAID"},
                {"paymentGatewayNames", {"shopify_payments"}}, {"createdAt", "2026-12-25T10:00:00Z"},
                {"updatedAt", "2026-12-25T10:00:00Z"}, {"lineItems", items}};
    }

    static constexpr const char* kToken = "shpat_engine_7f21";
    // Declared before shop, so the folder is removed only after the server object has been
    // destroyed.
    QTemporaryDir m_tls;
    FakeServer shop;
};

TEST_F(ShopifyOrdersIn, OrdersComeInWithEveryLineAndTheWindowMovesToTheRunsStart)
{
    // The product has to exist before the run, since the CAP1 line of order 41 is expected to
    // point at it with fkProduct 1.
    plantProduct(1, "CAP1");
    // Order 42 has 120 lines, so a download that stops after a first batch of lines shows up in
    // the count below.
    control("seed/orders", json::array({order(41, 2), order(42, 120)}));
    webpushtest::WebEnginePtr engine = run();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->nErrors(), 0);
    EXPECT_EQ(engine->property("nInvoiceAdd").toInt(), 2);
    const int64_t o41 = count("select pk from invoice where invoiceNumber = 41");
    const int64_t o42 = count("select pk from invoice where invoiceNumber = 42");
    ASSERT_GT(o41, 0);
    ASSERT_GT(o42, 0);
    EXPECT_EQ(stored("select status from invoice where pk = " + std::to_string(o41)).toString(), "PAID");
    EXPECT_EQ(stored("select channelName from invoice where pk = " + std::to_string(o41)).toString(), "web");
    EXPECT_EQ(stored("select paymentMethod from invoice where pk = " + std::to_string(o41)).toString(), "shopify_payments");
    EXPECT_EQ(stored("select receiptNumber from invoice where pk = " + std::to_string(o41)).toString(), "#1041");
    EXPECT_EQ(count("select count(*) from invoiceDetail where fkInvoice = " + std::to_string(o41)), 2);
    EXPECT_EQ(count("select count(*) from invoiceDetail where fkInvoice = " + std::to_string(o42)), 120);
    EXPECT_EQ(count("select fkProduct from invoiceDetail where sku = 'CAP1' and fkInvoice = " + std::to_string(o41)), 1);
    EXPECT_EQ(webApp->property("tLastInvoiceSyncStart").toDateTime().date(), QDate(2026, 12, 26));
}

TEST_F(ShopifyOrdersIn, AFailedDownloadStoresNothingAndKeepsTheWindow)
{
    // Each case breaks the download at another point. In the last one a first page of orders has
    // already arrived, and still no invoice may be stored.
    struct Case {
        const char* name;
        json fault;
    };
    const Case cases[] = {
        {"the order page", {{"path", "orders ("}, {"status", 500}, {"body", {{"errors", {{{"message", "Internal error"}}}}}}}},
        {"a line page", {{"path", "Order/42\")"}, {"status", 500}, {"body", {{"errors", {{{"message", "Internal error"}}}}}}}},
        {"the second order page", {{"path", "after: \"c100\""}, {"status", 503}, {"kind", "empty"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One server serves all the cases, so each round starts with a reset before it seeds
        // orders and plants its own fault.
        control("reset", json::object());
        control("seed/orders", json::array({order(41, 1), order(42, 1)}));
        // Enough for a second page of orders, all of them asked for.
        control("bulk/orders", {{"orders", 120}, {"lines", 1}});
        // Replaces the choice by date made in SetUp(). With nLastOrder at 0 the download starts
        // from the first order.
        webApp->setProperty("cGetInvoicesBy", QStringLiteral("Since Last Order"));
        control("faults", json::array({c.fault}));
        webpushtest::WebEnginePtr engine = run();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(count("select count(*) from invoice"), 0);
        // Compares the time as well as the date, so even a small move of the window fails the
        // test.
        EXPECT_EQ(webApp->property("tLastInvoiceSyncStart").toDateTime(), QDateTime(QDate(2026, 12, 24), QTime(8, 30)));
    }
}

TEST_F(ShopifyOrdersIn, APushFindsNoStoreObjectsAndEndsWithoutAFault)
{
    plantCategory(1, 21);
    plantProduct(1, "CAP1");
    link("PRODUCT", 1, 1);
    // Uses make() instead of run(), because run() syncs invoices and this test needs the plain
    // sync().
    webpushtest::WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->oImageSync(), nullptr) << "shopImageSync names no class";
    EXPECT_TRUE(engine->sync().isValid());
    EXPECT_EQ(engine->nErrors(), 0);
    EXPECT_FALSE(messages(1).filter(QStringLiteral("Shopify offers no product object")).isEmpty())
        << messages(1).join('|').toStdString();
    // Asks the fake for the requests it has seen; an empty list means the push ended without
    // calling the shop.
    EXPECT_TRUE(control("requests").empty());
}

} // namespace
