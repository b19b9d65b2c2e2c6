/*
 * Checks what the product, customer and order objects exchange with a fake B2B Wave store. Each
 * test seeds the fake through `control()`, fills or queries an object made by `make`, and compares
 * the logged requests with the expected method, path and body. Settings on `host` steer the
 * objects and are written before the object that depends on them is made. Rows must be positioned
 * with `new_()` or `query()` before values are set, because saving works on the current row.
 */
#include "B2BWaveTestSupport.h"
#include "wxB2BWaveCustomer.h"
#include "wxB2BWaveOrder.h"
#include "wxB2BWaveProduct.h"

#include <QDateTime>

using namespace wavetest;
using bk::Value;

namespace {

// The log keeps each body as text, so it is parsed again here. It reads the newest entry and needs
// a log that is not empty.
nlohmann::json lastBody(const nlohmann::json& log) { return nlohmann::json::parse(log.back()["body"].get<std::string>()); }

TEST_F(WaveFake, ProductBodiesFollowTheQuantityStatusAndCategoryRules)
{
    struct Case {
        const char* name;
        bool isNew, quantityOnly, omitQuantity, syncStatus;
        int status;
        QVariantList categories;
        nlohmann::json expected;             // members that must be there, with their values
        std::vector<const char*> absent;     // members that must not
    };
    // The flags have an order of precedence: quantity only reduces the record to one member, and
    // omitting the quantity holds for updates but not for a new product. Status 0 is left out even
    // when statuses are synced. Of several categories the first becomes `category_id` and the rest
    // become rows, so 11, 12, 13 gives 11 plus rows for 12 and 13.
    const Case cases[] = {
        {"quantity only", false, true, false, true, 3, {QVariant(11)}, {{"quantity", 7}}, {}},
        {"an update while quantities go alone", false, false, true, true, 3, {}, {{"vat_class_id", 1}},
         {"quantity"}},
        {"a new product always carries its quantity", true, false, true, true, 3, {}, {{"quantity", 7}}, {}},
        {"status 0", false, false, false, true, 0, {}, {{"quantity", 7}}, {"status_id"}},
        {"statuses not synced", false, false, false, false, 3, {}, {{"code", "A1"}}, {"status_id"}},
        {"status kept", false, false, false, true, 3, {}, {{"status_id", 3}}, {}},
        {"three categories", false, false, false, true, 3, {11, 12, 13},
         {{"category_id", 11}, {"product_categories", {{{"category_id", 12}}, {{"category_id", 13}}}}}, {}},
        {"one category", false, false, false, true, 3, {11}, {{"category_id", 11}}, {"product_categories"}},
        {"the member map goes as MAP", false, false, false, true, 3, {}, {{"MAP", 9.5}}, {"map"}},
    };
    control("seed/products", {{{"id", 5}, {"code", "A1"}, {"name", "Anvil"}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.setWebAppSetting(QStringLiteral("lSyncProductStatus"), c.syncStatus);
        auto p = make<wxB2BWaveProduct>();
        if (c.isNew) {
            p->new_();
            p->replace(QStringLiteral("sku"), Value("N1"));
        } else {
            // Loading store product 5 is what makes the later save an update, sent as PATCH to
            // `/products/5`; the branch with `new_()` leads to a POST.
            ASSERT_EQ(p->query(false, Value(5)), 1);
        }
        p->replace(QStringLiteral("quantity"), Value(7));
        p->replace(QStringLiteral("statusID"), Value(c.status));
        p->replace(QStringLiteral("map"), Value(9.5));
        p->m_lSyncQuantityOnly = c.quantityOnly;
        p->m_lOmitQuantity = c.omitQuantity;
        // Set only after the row is in place, since moving the record pointer resets this list.
        if (!c.categories.isEmpty()) p->m_aCategories = c.categories;
        ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
        const auto log = requests();
        EXPECT_EQ(log.back()["method"], c.isNew ? "POST" : "PATCH");
        EXPECT_EQ(log.back()["path"], c.isNew ? "/shop-1/api/products" : "/shop-1/api/products/5");
        const auto body = lastBody(log);
        ASSERT_EQ(body.size(), 1u);
        const auto product = body["product"];
        // Only here must the product match completely: `quantity` 7 and nothing else. The other
        // cases carry further members, so they are checked just for those listed as expected or
        // absent.
        if (c.quantityOnly) EXPECT_EQ(product, c.expected);
        for (const auto& [member, value] : c.expected.items()) EXPECT_EQ(product[member], value) << member;
        for (const char* member : c.absent) EXPECT_FALSE(product.contains(member)) << member;
        // The id belongs in the request path, so it must not turn up in the body.
        EXPECT_FALSE(product.contains("id"));
        if (!c.isNew) EXPECT_EQ(p->m_cURL, "/products/view/5");
    }
}

TEST_F(WaveFake, GalleryImagesTravelWhileTheRequestTextMasksThem)
{
    control("seed/products", {{{"id", 5}, {"code", "A1"}}});
    auto p = make<wxB2BWaveProduct>();
    ASSERT_EQ(p->query(false, Value(5)), 1);
    // Each entry is a pair of file name and base64 text. The content type is not supplied here,
    // but the body must carry `image/jpeg` for both.
    p->m_aGalleryImages = {QVariant(QVariantList{QStringLiteral("a1.jpg"), QStringLiteral("QUFBQQ==")}),
                           QVariant(QVariantList{QStringLiteral("a1-2.jpg"), QStringLiteral("QkJCQg==")})};
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    const auto gallery = lastBody(requests())["product"]["gallery_images"];
    EXPECT_EQ(gallery, nlohmann::json({{{"image_file_name", "a1.jpg"}, {"image_content_type", "image/jpeg"}, {"image_data", "QUFBQQ=="}},
                                       {{"image_file_name", "a1-2.jpg"}, {"image_content_type", "image/jpeg"}, {"image_data", "QkJCQg=="}}}));
    // Two images give two masks in the request text kept on the object, while the request file
    // read below must hold the full data.
    EXPECT_EQ(p->m_cRequest.count(QStringLiteral("\"image_data\": \"<base64>\"")), 2);
    EXPECT_FALSE(p->m_cRequest.contains(QLatin1String("QUFBQQ==")));
    // `at()` throws when no such file was written, which fails the test instead of comparing an
    // empty text.
    const std::string file = xmlFiles().at("B2BWaveProductUpdateRequest.json");
    EXPECT_NE(file.find("QUFBQQ=="), std::string::npos);
    EXPECT_NE(file.find("QkJCQg=="), std::string::npos);

    // Every pointer move empties what the engine fills for one row.
    control("seed/products", {{{"id", 6}, {"code", "B2"}}});
    // Seeding adds to what the fake already holds, so products 5 and 6 both come back and there is
    // a second row to skip to.
    ASSERT_EQ(p->query(false), 2);
    p->m_aCategories = {11, 12};
    p->skip();
    // The reset state is a list with one empty value, not an empty list; the gallery list likewise
    // keeps one entry, whose file name reads as empty.
    EXPECT_EQ(p->m_aCategories, QVariantList{QVariant()});
    EXPECT_EQ(p->m_aGalleryImages.size(), 1);
    EXPECT_EQ(p->m_aGalleryImages.first().toList().value(0).toString(), QString());
}

TEST_F(WaveFake, CustomersGoWithAKnownPriceListACompanyAndOnlyAnEmailThatIsThere)
{
    control("seed/pricelists", {{{"id", 4}, {"name", "Wholesale"}}});
    struct Case { const char* name; const char* company; const char* email; const char* priceList;
                  nlohmann::json expected; std::vector<const char*> absent; };
    const Case cases[] = {
        {"no company, no e-mail, unknown list", "", "", "Retail", {{"company_name", "<none>"}},
         {"email", "pricelist", "pricelist_id", "sales_rep_id", "customer_id"}},
        {"a known list by any case", "Acme", "a@b.co", "wholesale",
         {{"company_name", "Acme"}, {"email", "a@b.co"}, {"pricelist_id", 4}}, {"pricelist"}},
    };
    // One object serves both cases on purpose: the count at the end holds only if its second save
    // reuses the price lists already read.
    auto cust = make<wxB2BWaveCustomer>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cust->new_();
        cust->replace(QStringLiteral("fullname"), Value("Ann"));
        cust->replace(QStringLiteral("company"), Value(c.company));
        cust->replace(QStringLiteral("email"), Value(c.email));
        cust->replace(QStringLiteral("priceList"), Value(c.priceList));
        ASSERT_TRUE(cust->save()) << cust->cErrorText().toStdString();
        const auto customer = lastBody(requests())["customer"];
        for (const auto& [member, value] : c.expected.items()) EXPECT_EQ(customer[member], value) << member;
        for (const char* member : c.absent) EXPECT_FALSE(customer.contains(member)) << member;
        // The store answers wrapped; the row takes the lifted record.
        EXPECT_GT(cust->m_nWebPK, 0);
        EXPECT_EQ(cust->getValue(QStringLiteral("fullname"), Value(true)), Value("Ann"));
    }
    // The price lists are read once per customer object.
    const auto lines = requestLines();
    // Two customers were saved, and both named a price list, yet a single read may appear in the
    // log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET pricelists"), 1);
}

TEST_F(WaveFake, CustomerSearchByEmailAsksWithABodyOnlyForAnAddress)
{
    control("seed/customers", {{{"id", 8}, {"email", "ann@shop.example"}, {"name", "Ann"}}});
    // `webPK` is the key expected after the search, which starts from 55. A hit sets it to 8, a
    // search without a match sets it to 0, and text that is no address leaves 55 alone because
    // nothing is asked.
    struct Case { const char* search; bool asks; bool found; qlonglong webPK; };
    const Case cases[] = {
        {"ann@shop.example", true, true, 8},
        {"bob@shop.example", true, false, 0},
        {"ann@shop", false, false, 55},  // an at sign without a full stop is no address
        {"ann.shop", false, false, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        auto cust = make<wxB2BWaveCustomer>();
        cust->m_nWebPK = 55;
        // Counted before the search, so that the size check shows whether exactly one request or
        // none was added.
        const size_t before = requests().size();
        EXPECT_EQ(cust->isInStore(Value(c.search)), c.found);
        EXPECT_EQ(cust->m_nWebPK, c.webPK);
        const auto log = requests();
        EXPECT_EQ(log.size(), before + (c.asks ? 1 : 0));
        if (c.asks) {
            EXPECT_EQ(log.back()["method"], "GET");
            EXPECT_EQ(log.back()["path"], "/shop-1/api/customers");
            // The address travels as JSON in the body of a GET, and the path stays without a
            // query.
            EXPECT_EQ(lastBody(log), nlohmann::json({{"email_eq", c.search}}));
        }
    }
    // Queried customers arrive wrapped and are read lifted.
    auto all = make<wxB2BWaveCustomer>();
    ASSERT_EQ(all->query(false), 1);
    EXPECT_EQ(all->getValue(QStringLiteral("email"), Value(true)), Value("ann@shop.example"));
    EXPECT_EQ(all->m_nWebPK, 8);
}

TEST_F(WaveFake, OrdersFromTheDayOfTheLastDownloadWithTheirLinesUnwrapped)
{
    // Order 1 lies on the evening before the download day and must stay out. Order 2 came in at
    // 09:00, earlier than the 14:00 set below, but on the same day, so it must be included.
    control("seed/orders",
            {{{"id", 1}, {"submitted_at", "2024-03-04T22:00:00Z"}, {"order_products", {{{"id", 11}, {"order_id", 1}}}}},
             {{"id", 2}, {"submitted_at", "2024-03-05T09:00:00Z"}, {"channel", "web"},
              {"order_products", {{{"id", 21}, {"order_id", 2}, {"product_code", "A1"}, {"quantity", 2}},
                                  {{"id", 22}, {"order_id", 2}, {"product_code", "B2"}, {"quantity", 1}}}}},
             {{"id", 3}, {"submitted_at", "2024-03-06T09:00:00Z"}, {"order_products", {{{"id", 31}, {"order_id", 3}}}}}});
    host.setWebAppSetting(QStringLiteral("tLastInvoiceSyncStart"), QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    auto orders = make<wxB2BWaveOrder>();
    ASSERT_EQ(orders->query(false), 2);
    // Only the date of the setting is sent, which widens the range to the start of that day: 14:00
    // on 5 March becomes `2024-03-05`.
    EXPECT_EQ(requestLines().back(), "GET orders?submitted_at_gteq=2024-03-05");
    ASSERT_NE(orders->oOrderProd(), nullptr);
    // The lines of all downloaded orders sit together in one detail object: two for order 2 and
    // one for order 3.
    EXPECT_EQ(orders->oOrderProd()->reccount(), 3);
    struct Line { qlonglong order; int lines; };
    for (const Line l : {Line{2, 2}, Line{3, 1}}) {
        SCOPED_TRACE(l.order);
        // The search starts from the top for each order, as the previous pass left the pointer on
        // another row.
        orders->goTop();
        while (!orders->eof() && orders->getValue(QStringLiteral("invoiceNumber")).toInt() != l.order) orders->skip();
        // The loop also stops at the end of the rows, so this tells a found order from a missing
        // one before the filter relies on the current row.
        ASSERT_FALSE(orders->eof());
        // Narrows the shared lines to those of the current order; the number left is read from
        // `nFilterCount`, 2 for order 2 and 1 for order 3.
        orders->filterDetails();
        EXPECT_EQ(orders->oOrderProd()->property("nFilterCount").toInt(), l.lines);
    }
}

} // namespace
