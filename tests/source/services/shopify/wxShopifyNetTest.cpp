// The Shopify GraphQL client against the fake shop: the query text, the
// cursor pages, the order filter, the line pages of every order, failures
// that fail the whole download, and the token kept out of every text.

#include "ShopifyTestSupport.h"

#include "wxShopifyOrder.h"
#include "wxShopifyOrderProduct.h"
#include "wxShopifyProductList.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

using namespace shopifytest;
using bk::Value;

namespace {

// Character values are trimmed, so that a padded field compares equal to the plain text; other
// types go through toString unchanged.
QString text(bkRecordInterface& o, const char* field)
{
    const Value v = o.getValue(QString::fromLatin1(field));
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString::fromStdString(v.toString());
}

// Cuts out the cursor argument of a query: 7 is the length of "after: ", and the value runs to the
// end of the line. A later page gives "c100" with its quotes, the first page gives null, and a
// query without the argument gives an empty string.
std::string afterOf(const std::string& query)
{
    const std::size_t at = query.find("after: ");
    return at == std::string::npos ? std::string() : query.substr(at + 7, query.find("\r\n", at) - at - 7);
}

TEST_F(ShopFake, OrdersArePagedByCursorWithNoFilterInTheDefaultMode)
{
    struct Case {
        int orders, pageSize;
        std::vector<std::string> afters;
    };
    // 250 orders in pages of 100 take three requests, the second and third starting after c100 and
    // c200. Two orders in pages of 1 take two, with no extra request to find the end, and an empty
    // shop still takes one.
    const Case cases[] = {
        {250, 100, {"null", "\"c100\"", "\"c200\""}},
        {2, 1, {"null", "\"c1\""}},
        {0, 100, {"null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orders) + " orders, pages of " + std::to_string(c.pageSize));
        // Clears the fake's orders and request log between cases, so the counts below belong to
        // this case alone. The settings on host are not touched by it.
        control("reset", json::object());
        if (c.orders) control("bulk/orders", {{"orders", c.orders}, {"lines", 1}});
        // Stamped, but this mode reads every order.
        host.setWebAppSetting(QStringLiteral("tLastInvoiceSyncStart"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        auto orders = make<wxShopifyOrder>();
        orders->m_nIterationBlockSize = c.pageSize;
        EXPECT_EQ(orders->query(), c.orders) << orders->cErrorText().toStdString();
        EXPECT_FALSE(orders->m_lRequestFailed);
        // The plural "orders (" picks the order pages and "order (id: " the line queries; neither
        // text occurs in the other.
        const auto pages = queries("orders (");
        std::vector<std::string> afters;
        for (const auto& q : pages) {
            afters.push_back(afterOf(q));
            EXPECT_NE(q.find("first: " + std::to_string(c.pageSize) + ",\r\n"), std::string::npos) << q;
            EXPECT_EQ(q.find("query:"), std::string::npos) << q;
        }
        EXPECT_EQ(afters, c.afters);
        // One line query per order.
        EXPECT_EQ(int(queries("order (id: ").size()), c.orders);
    }
}

TEST_F(ShopFake, ModifiedSinceLastSyncAsksForOrdersUpdatedSinceTheStartWithItsLocalOffset)
{
    // The two times lie far enough apart to work in any time zone. The local start of 2 March
    // 09:30:15 is 1 March 19:30:15 UTC at +14:00 and 2 March 21:30:15 UTC at -12:00, and early and
    // late fall on either side of both.
    json early = order(1), late = order(2);
    early["updatedAt"] = "2026-03-01T06:00:00Z";
    late["updatedAt"] = "2026-03-02T23:00:00Z";
    control("seed/orders", {early, late});
    host.setWebAppSetting(QStringLiteral("cGetInvoicesBy"), QStringLiteral("Modified Since Last Sync"));
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 30, 15));
    host.setWebAppSetting(QStringLiteral("tLastInvoiceSyncStart"), start);
    auto orders = make<wxShopifyOrder>();
    ASSERT_EQ(orders->query(), 1) << orders->cErrorText().toStdString();
    EXPECT_EQ(text(*orders.p, "webPKC"), "gid://shopify/Order/2");
    // Minutes east of UTC. The absolute value is taken before dividing, so the sign appears once:
    // -210 minutes becomes -03:30, and 330 becomes +05:30.
    const int offset = start.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    const std::string filter = "    query: \"updated_at:>='2026-03-02T09:30:15" + zone.toStdString() + "'\"";
    EXPECT_NE(queries("orders (").at(0).find(filter), std::string::npos) << queries("orders (").at(0);

    // Without a stamp there is nothing to filter by.
    host.setWebAppSetting(QStringLiteral("tLastInvoiceSyncStart"), QVariant());
    // Empties the shop and the log. The same object is queried again, so this also shows that the
    // stamp is read at each query and not kept from the first.
    control("reset", json::object());
    EXPECT_EQ(orders->query(), 0);
    EXPECT_EQ(queries("orders (").at(0).find("query:"), std::string::npos);
}

TEST_F(ShopFake, OrdersAndLinesAreMappedAndAnOrderOfAnotherChannelTakesItsSourceIdentifier)
{
    struct Case {
        int n;
        const char* source;
        const char* receipt;
    };
    // Channels web and webhook_app, which both begin with "web", keep the order's name as receipt
    // number; pos and shopify_draft_order take the source identifier.
    const Case cases[] = {{1, "web", "#1001"}, {2, "pos", "till-2"}, {3, "shopify_draft_order", "till-3"}, {4, "webhook_app", "#1004"}};
    json seeds = json::array();
    for (const Case& c : cases) seeds.push_back(order(c.n, c.source, 2));
    control("seed/orders", seeds);
    auto orders = make<wxShopifyOrder>();
    ASSERT_EQ(orders->query(), 4) << orders->cErrorText().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Looks the order up by number, so the test does not depend on the sequence in which
        // orders arrive.
        orders->goTop();
        while (!orders->eof() && orders->getValue(QStringLiteral("invoiceNumber")).toInt() != c.n) orders->skip(1);
        ASSERT_FALSE(orders->eof());
        EXPECT_EQ(text(*orders.p, "receiptNumber"), QString::fromLatin1(c.receipt));
        EXPECT_EQ(text(*orders.p, "status"), "PAID");
        EXPECT_EQ(text(*orders.p, "channelName"), QString::fromLatin1(c.source));
        // Several gateway names are joined into one text with a comma and a blank.
        EXPECT_EQ(text(*orders.p, "paymentMethod"), "shopify_payments, gift_card");
        EXPECT_EQ(orders->getValue(QStringLiteral("total")).toDouble(), 25.0);
        // Narrows the shared line cursor to the current order and so must follow each move in
        // orders. Without it the eight lines of the four orders would be seen together.
        orders->filterDetails();
        wxShopifyOrderProduct* lines = orders->oOrderProd();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->nFilterCount(), 2);
        int k = 0;
        for (lines->goTop(); !lines->eof(); lines->skip(1)) {
            ++k;
            EXPECT_EQ(lines->getValue(QStringLiteral("orderNumber")).toInt(), c.n);
            // Lines must come in the order sent: the fixture gives line k the SKU-k and the
            // quantity k.
            EXPECT_EQ(text(*lines, "sku"), QStringLiteral("SKU-%1").arg(k));
            EXPECT_EQ(lines->getValue(QStringLiteral("quantity")).toInt(), k);
            EXPECT_EQ(lines->getValue(QStringLiteral("price")).toDouble(), 12.5);
        }
        // Confirms that the loop really visited both lines; with an empty cursor the checks inside
        // it would pass unseen.
        EXPECT_EQ(k, 2);
    }
}

TEST_F(ShopFake, AnOrderOfManyLinesArrivesWithEveryLineInPages)
{
    control("seed/orders", {order(7, "web", 120), order(8, "web", 3)});
    auto orders = make<wxShopifyOrder>();
    ASSERT_EQ(orders->query(), 2) << orders->cErrorText().toStdString();
    // reccount covers the lines of both orders, 120 + 3, while nFilterCount below covers those of
    // the current order only.
    EXPECT_EQ(orders->oOrderProd()->reccount(), 123);
    orders->goTop();
    orders->filterDetails();
    EXPECT_EQ(orders->oOrderProd()->nFilterCount(), 120);
    const auto linePages = queries("gid://shopify/Order/7");
    // Lines are read 100 to a page, so the 120 lines of order 7 need a second request starting
    // after c100.
    ASSERT_EQ(linePages.size(), 2u);
    EXPECT_EQ(afterOf(linePages[0]), "null");
    EXPECT_EQ(afterOf(linePages[1]), "\"c100\"");
}

TEST_F(ShopFake, AFailedRequestFailsTheWholeQueryWithTheStatusAndTheMessages)
{
    struct Case {
        const char* name;
        json fault;
        const char* expected;
    };
    // The fault's path is matched against the query text, which is how one page or one order can
    // be singled out although all requests go to the same address. Errors in the body fail the
    // query even with status 200, and where the answer has no readable message the status number
    // must appear in the text.
    const Case cases[] = {
        {"a 500 on the second order page", {{"path", "after: \"c1\""}, {"status", 500}, {"body", {{"errors", {{{"message", "Internal error"}}}}}}},
         "Internal error"},
        {"throttled with 200", {{"path", "orders ("}, {"status", 200}, {"body", {{"errors", {{{"message", "Throttled"}}}}}}}, "Throttled"},
        {"a failed line page", {{"path", "Order/2\")"}, {"status", 502}, {"kind", "html"}}, "502"},
        {"an empty 503", {{"path", "orders ("}, {"status", 503}, {"kind", "empty"}}, "503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control("reset", json::object());
        control("seed/orders", {order(1), order(2), order(3)});
        // json::array spells the list out, because braces around a single JSON value may be taken
        // as a copy of that value instead of a list of one.
        control("faults", json::array({c.fault}));
        auto orders = make<wxShopifyOrder>();
        // One order per page, so that the three orders need a second page, the one starting after
        // c1, for the first fault to hit.
        orders->m_nIterationBlockSize = 1;
        // -1 marks a failure; 0 would mean that the shop has no matching orders.
        EXPECT_EQ(orders->query(), -1);
        EXPECT_TRUE(orders->m_lRequestFailed);
        EXPECT_NE(orders->cErrorText().indexOf(QLatin1String(c.expected)), -1) << orders->cErrorText().toStdString();
        EXPECT_EQ(orders->cErrorText().indexOf(QLatin1String(kToken)), -1);
        // Nothing of the pages before stays behind to pass for the answer.
        EXPECT_EQ(orders->reccount(), 0);
        EXPECT_EQ(orders->oOrderProd()->reccount(), 0);
    }
}

// Three orders in pages of 1 need three requests, but the cap allows two. Reaching it with more to
// read counts as a failure, and the two orders already fetched are dropped so that a partial list
// is not taken for a full one.
TEST_F(ShopFake, ThePageCapStopsTheQueryAndEmptiesTheCursor)
{
    control("seed/orders", json::array({order(1), order(2), order(3)}));
    auto orders = make<wxShopifyOrder>();
    orders->m_nIterationBlockSize = 1;
    orders->m_nMaxQueryIterations = 2;
    EXPECT_EQ(orders->query(), -1);
    EXPECT_TRUE(orders->m_lRequestFailed);
    EXPECT_EQ(orders->reccount(), 0);
    EXPECT_EQ(queries("orders (").size(), 2u);
    EXPECT_TRUE(queries("order (id: ").empty()) << "no lines are read for a query that failed";
}

TEST_F(ShopFake, AShopNameThatIsNoHostLabelSendsNothing)
{
    struct Case {
        const char* shop;
        const char* error;
    };
    // The name becomes part of the address, so dots, slashes and @ are refused. A hyphen is
    // allowed inside, as in Corner-Shop, but not at the start. An empty name has its own message.
    const Case cases[] = {
        {"evil.example.com/x", "The shop name may hold only letters, digits and hyphens."},
        {"shop@other", "The shop name may hold only letters, digits and hyphens."},
        {"-shop", "The shop name may hold only letters, digits and hyphens."},
        {"", "The shop name is not set."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        host.setWebAppSetting(QStringLiteral("cShopName"), QString::fromLatin1(c.shop));
        auto orders = make<wxShopifyOrder>();
        EXPECT_EQ(orders->query(), -1);
        EXPECT_EQ(orders->cErrorText(), QString::fromLatin1(c.error));
    }
    // The log is not reset between cases, so one check at the end covers them all.
    EXPECT_TRUE(control("requests").empty());
}

TEST_F(ShopFake, TheEndpointIsThePatternWithTheShopNameLowerCased)
{
    auto orders = make<wxShopifyOrder>();
    EXPECT_EQ(orders->cAPIPath(), QStringLiteral("https://127.0.0.1:%1/corner-shop/admin/api/2025-07/graphql.json").arg(m_fake.port()));
    // With no pattern set, the address falls back to the shop's own host at myshopify.com, with
    // the name lower-cased there as well.
    host.setWebAppSetting(QStringLiteral("cShopURLPattern"), QVariant());
    auto shipped = make<wxShopifyOrder>();
    EXPECT_EQ(shipped->cAPIPath(), "https://corner-shop.myshopify.com/admin/api/2025-07/graphql.json");
}

// The comparison is exact, line ends included. It uses the default page size and order 1, so a
// change to either, or to the layout of the query text, needs new golden files.
TEST_F(ShopFake, TheQueryTextsEqualTheGoldenFilesAndTheTokenGoesInItsHeaderOnly)
{
    control("seed/orders", json::array({order(1)}));
    auto orders = make<wxShopifyOrder>();
    ASSERT_EQ(orders->query(), 1) << orders->cErrorText().toStdString();
    const auto golden = [](const char* name) { return readFile(QStringLiteral(WEXMORA_FIXTURES_DIR "/shopify/") + QString::fromLatin1(name)); };
    EXPECT_EQ(queries("orders (").at(0), golden("orderQuery.graphql"));
    EXPECT_EQ(queries("order (id: ").at(0), golden("orderLinesQuery.graphql"));
    for (const auto& r : control("requests")) {
        // value returns an empty string when the header is missing, so its absence shows as a
        // failed comparison and not as an exception.
        EXPECT_EQ(r["headers"].value("X-Shopify-Access-Token", ""), kToken);
        EXPECT_EQ(r["method"], "POST");
        EXPECT_EQ(r["path"], "/corner-shop/admin/api/2025-07/graphql.json");
    }
    // The copies: the request's address and text, the answer.
    const auto files = filesByName(host.xmlFolder.path());
    ASSERT_TRUE(files.count("ShopifyOrderQueryRequest.json"));
    // The saved request is the address line, an empty line and then the query text exactly as
    // sent.
    EXPECT_EQ(files.at("ShopifyOrderQueryRequest.json"),
              "URL: " + orders->cAPIPath().toStdString() + "\r\n\r\n" + golden("orderQuery.graphql"));
    EXPECT_TRUE(files.count("ShopifyOrderQueryResponse.json"));
    EXPECT_TRUE(files.count("ShopifyOrderproductQueryRequest.json"));
    // A refused token too: the answer's text is kept, never the token.
    host.setWebAppSetting(QStringLiteral("cAccessToken"), QStringLiteral("shpat_wrongWrong"));
    // Only the client's token has changed, so the fake answers 401 and the query fails.
    auto refused = make<wxShopifyOrder>();
    EXPECT_EQ(refused->query(), -1);
    EXPECT_NE(refused->cErrorText().indexOf(QLatin1String("401")), -1) << refused->cErrorText().toStdString();
    // The folder now holds copies from the accepted and the refused query, so both tokens are
    // searched for in each file.
    for (const auto& [name, content] : filesByName(host.xmlFolder.path())) {
        EXPECT_EQ(content.find(kToken), std::string::npos) << name;
        EXPECT_EQ(content.find("shpat_wrongWrong"), std::string::npos) << name;
    }
    // Both tokens share this prefix, so one search of the trace lines covers them.
    for (const QString& line : host.traces) EXPECT_FALSE(line.contains(QLatin1String("shpat_"))) << line.toStdString();
}

// Sends no request: the answer is handed straight to deserialize and storeGraphQLData, which tests
// the storing on its own.
TEST_F(ShopFake, TheProductListKeepsEveryObjectNodeOfItsAnswer)
{
    auto list = make<wxShopifyProductList>();
    EXPECT_NE(list->m_cQueryText.indexOf(QLatin1String("products(first: 10)")), -1);
    const std::string answer = R"({"data": {"products": {"edges": [
        {"node": {"id": "gid://shopify/Product/1", "title": "Cap", "handle": "cap", "status": "ACTIVE", "totalInventory": 7}},
        {"node": "not an object"},
        {"node": {"id": "gid://shopify/Product/2", "title": "Hat", "handle": "hat", "status": "DRAFT", "totalInventory": null}}]}}})";
    ASSERT_TRUE(list->storeGraphQLData(list->deserialize(answer)));
    // Three edges give two rows: the node that is a plain string is passed over without failing
    // the rest.
    ASSERT_EQ(list->reccount(), 2);
    list->goTop();
    EXPECT_EQ(text(*list.p, "product_id"), "gid://shopify/Product/1");
    EXPECT_EQ(list->getValue(QStringLiteral("total_inventory")).toInt(), 7);
    list->skip(1);
    EXPECT_EQ(text(*list.p, "handle"), "hat");
    EXPECT_EQ(text(*list.p, "status"), "DRAFT");
    // A null inventory is read back as 0.
    EXPECT_EQ(list->getValue(QStringLiteral("total_inventory")).toInt(), 0);
}

} // namespace
