/*
 * Starts a fake Shopify shop over HTTPS for each test and points the web API host at it, so that
 * the client classes run against real requests. A test seeds orders or plants faults through
 * control, creates a client object with make, runs it, and reads back what was sent with queries.
 * The host settings depend on the port and the TLS directory, so they are made once the server is
 * up. Tests change single settings on host afterwards to reach other modes.
 */
#pragma once

#include "FakeControl.h"
#include "FakeServer.h"
#include "WebApiTestSupport.h"
#include "registerServicesClasses.h"

#include <QTemporaryDir>

namespace shopifytest {

using namespace webapitest;
using nlohmann::json;

// The fake Shopify shop over HTTPS, and the web API host pointed at it with
// the settings a Shopify profile has.
class ShopFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory and the class registration come first, since make obtains its objects
        // through makeObject.
        ensureFactory();
        bk::services::registerClasses();
        ASSERT_TRUE(m_tls.isValid());
        // The fake is given the same token as the client, so a test can provoke a refusal by
        // changing the client's setting alone.
        ASSERT_TRUE(m_fake.start(QStringLiteral("shopify_fake.py"),
                                 {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--key"), QString::fromLatin1(kToken)}))
            << m_fake.why().toStdString();
        host.setWebApp(QStringLiteral("Shopify"));
        host.setWebAppSetting(QStringLiteral("cAccessToken"), QString::fromLatin1(kToken));
        // Mixed case on purpose: the address tests expect it lower-cased to corner-shop.
        host.setWebAppSetting(QStringLiteral("cShopName"), QStringLiteral("Corner-Shop"));
        // Only %1 is filled in here, with the port; {shop} stays in the pattern for the client to
        // replace.
        host.setWebAppSetting(QStringLiteral("cShopURLPattern"), QStringLiteral("https://127.0.0.1:%1/{shop}/").arg(m_fake.port()));
        host.setWebAppSetting(QStringLiteral("cAPICAFile"), m_tls.filePath(QStringLiteral("ca.pem")));
        host.setWebAppSetting(QStringLiteral("cGetInvoicesBy"), QStringLiteral("Since Last Order"));
    }

    json control(const std::string& route, const json& body = nullptr)
    {
        return fakeControl(m_fake.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The GraphQL texts sent so far, in order; with a part, those holding it.
    std::vector<std::string> queries(const std::string& part = {})
    {
        std::vector<std::string> out;
        for (const auto& r : control("requests")) {
            // A request without a query text counts as an empty string. It is listed when no part
            // is given, because an empty part is found in any string, and drops out otherwise.
            const std::string q = r["query"].is_string() ? r["query"].get<std::string>() : std::string();
            if (q.find(part) != std::string::npos) out.push_back(q);
        }
        return out;
    }
    // Builds an order whose values follow from n and the line number k: order 7 is named #1007,
    // and its third line has id 7003, SKU-3 and quantity 3. Line ids stay distinct between orders
    // up to 999 lines each. The total is a fixed 25.00 and is not the sum of the lines.
    static json order(int n, const char* source = "web", int lines = 1)
    {
        json items = json::array();
        for (int k = 1; k <= lines; ++k)
            items.push_back({{"id", "gid://shopify/LineItem/" + std::to_string(n * 1000 + k)},
                             {"sku", "SKU-" + std::to_string(k)},
                             {"name", "Item " + std::to_string(k)},
                             {"quantity", k},
                             {"discountedUnitPriceSet", {{"shopMoney", {{"amount", "12.50"}, {"currencyCode", "USD"}}}}}});
        return {{"id", "gid://shopify/Order/" + std::to_string(n)},
                {"legacyResourceId", std::to_string(n)},
                {"name", "#" + std::to_string(1000 + n)},
                {"sourceName", source},
                {"sourceIdentifier", "till-" + std::to_string(n)},
                {"displayFinancialStatus", "PAID"},
                {"paymentGatewayNames", {"shopify_payments", "gift_card"}},
                {"createdAt", "2026-03-01T10:00:00Z"},
                {"updatedAt", "2026-03-01T10:00:00Z"},
                {"currentTotalPriceSet", {{"shopMoney", {{"amount", "25.00"}, {"currencyCode", "USD"}}}}},
                {"lineItems", items}};
    }

    template <typename T>
    Owned<T> make()
    {
        return Owned<T>(makeObject<T>());
    }

    static constexpr const char* kToken = "shpat_5ecret7oken";
    TestHost host;
    // Declared before m_fake, so the server is destroyed first and its certificate directory after
    // it.
    QTemporaryDir m_tls;
    FakeServer m_fake;
};

} // namespace shopifytest
