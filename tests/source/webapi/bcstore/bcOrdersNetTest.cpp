// The store's orders against the fake store: which orders a fetch asks for,
// what it leaves out, how a coupon and the line discounts come off the
// lines, the tax zone, the address and phone columns, status updates,
// statuses and shipments.

#include "WebApiTestSupport.h"
#include "bcOrders.h"
#include "TextCompare.h"
#include "bkwCursorAdapter.h"

#include <QTimeZone>

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// Only the names and the phone vary. City, street and the rest are fixed, so a test can expect
// "Austin" of whichever address a record carries.
json address(const char* first, const char* last, const char* phone)
{
    return {{"first_name", first}, {"last_name", last}, {"street_1", "1 Main St"}, {"city", "Austin"},
            {"state", "Texas"}, {"zip", "78751"}, {"country", "United States"}, {"phone", phone},
            {"email", "ann@example.test"}, {"company", ""}};
}

json line(int id, const char* sku, int quantity, const char* price, json more = json::object())
{
    json l = {{"id", id}, {"product_id", 100 + id}, {"sku", sku}, {"name", std::string("Item ") + sku},
              {"quantity", quantity}, {"base_price", price}, {"base_total", "0.0000"}, {"upc", ""},
              {"order_address_id", 1}, {"applied_discounts", json::array()}, {"product_options", json::array()}};
    // A member in more replaces the default whole. A product_options passed here takes the place
    // of the empty array; nothing is merged into it.
    l.update(more);
    return l;
}

// The status text follows from the number: 11 gives "Awaiting Fulfillment" and any other number
// gives "Shipped". Orders seeded with status 0 or 1 therefore also read "Shipped", and a fetch can
// tell them apart by status_id alone.
json order(int id, int status, json lines = json::array(), json more = json::object())
{
    json o = {{"id", id},
              {"status_id", status},
              {"status", status == 11 ? "Awaiting Fulfillment" : "Shipped"},
              {"customer_id", 7},
              {"subtotal_ex_tax", "10.0000"},
              {"coupon_discount", "0.0000"},
              {"total_tax", "0.0000"},
              {"total_inc_tax", "10.0000"},
              {"shipping_cost_ex_tax", "0.0000"},
              {"payment_method", "Credit Card"},
              {"external_source", nullptr},
              {"external_order_id", ""},
              {"tax_provider_id", "BasicTaxProvider"},
              {"billing_address", address("Ann", "Lee", "5125550100")},
              {"products", lines},
              {"shipping_addresses", json::array({address(" Bo ", "Ray", "5125550199"), address("Cy", "Dee", "")})}};
    // The first shipping address is the one an order's record carries.
    o["shipping_addresses"][0]["id"] = 1;
    o["shipping_addresses"][0]["shipping_method"] = "Ground";
    o["shipping_addresses"][1]["id"] = 2;
    // Merged last, so a test can override any default set above, but a nested member such as
    // billing_address has to be given complete.
    o.update(more);
    return o;
}

// Starts a fake store of its own for each test and points the host settings at it. Tests change
// settings on host, fill the store through seed(), run a business object and then compare the
// requests the store logged with the values in the cursor.
class Orders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a store that did not start
        // is reported once with its reason instead of as a string of failed requests.
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        host.setWebAppSetting("cGetInvoicesBy", "Since Last Order");
        // With last order 0 a fetch begins at min_id=1, the value the paging test expects in its
        // query strings.
        host.setWebAppSetting("nLastOrder", 0);
        // The fixed day makes date bounds predictable: seven days before 27 December 2026 is
        // 2026-12-20. The clock is set on the class and not on an object, so it would outlast the
        // test if TearDown did not clear it.
        bkwCursorAdapter::setClock([] { return bk::DateTime::fromParts(2026, 12, 27, 9, 0, 0); });
    }
    void TearDown() override { bkwCursorAdapter::setClock(nullptr); }
    void seed(const json& orders) { store.control("seed/v2/orders", orders); }
    // Picks the logged requests that contain part, in the order they were sent. It is a plain
    // substring match, so the text passed has to be specific enough: "v2/orders?" finds the list
    // requests but not those under a single order such as orders/1/taxes.
    std::vector<std::string> sent(const std::string& part)
    {
        std::vector<std::string> out;
        for (const std::string& l : store.requestLines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    static std::string text(bkRecordInterface& o, const char* field)
    {
        // Trailing blanks are cut, so a padded column compares equal to the plain text.
        return bk::rtrim(o.getValue(QString::fromLatin1(field)).toString());
    }
    static double amount(bkRecordInterface& o, const char* field) { return o.getValue(QString::fromLatin1(field)).toDouble(); }

    // Includes the verb, because the logged lines have the form "METHOD path".
    const std::string v2 = "GET /stores/fakestore/v2/";
    TestHost host;
    FakeStore store;
};

// The orders wanted are chosen in the query string, so the test compares the whole request line.
// is_deleted=false has to be there in every mode, also when one order is asked for by its id.
TEST_F(Orders, EachSelectionModeAsksForItsOrdersAndNeverForDeletedOnes)
{
    seed(json::array({order(5, 11)}));
    host.setWebAppSetting("nGetInvoicesDays", 7);
    host.setWebAppSetting("nLastOrder", 4);
    // A null time means no sync has run yet. The "Modified Since Last Sync" case then sends no
    // lower date bound at all.
    host.setWebAppSetting("tLastInvoiceSyncStart", QDateTime());
    const struct {
        const char* mode;
        qlonglong orderID;
        const char* query;
    } cases[] = {
        {"Since Last Order", 0, "orders?limit=50&min_id=5&is_deleted=false"},
        {"Status", 0, "orders?limit=50&status_id=3&min_date_modified=2026-12-20&is_deleted=false"},
        {"Shipped", 0, "orders?limit=50&status_id=3&min_date_modified=2026-12-20&is_deleted=false"},
        {"Modified Since Last Sync", 0, "orders?limit=50&is_deleted=false"},
        {"Since Last Order", 5, "orders?limit=50&min_id=5&max_id=5&is_deleted=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The reset empties the request log as well as the records. Without it the count of list
        // requests below would grow with each case, and for the same reason the order has to be
        // seeded again.
        store.control("reset", json::object());
        seed(json::array({order(5, 11)}));
        host.setWebAppSetting("cGetInvoicesBy", c.mode);
        Owned<bcOrder> o(makeObject<bcOrder>());
        ASSERT_TRUE(o);
        o->m_cStatusID = "3";
        o->m_nOrderID = c.orderID;
        o->query();
        const auto asked = sent("v2/orders?");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], v2 + c.query);
    }

    // A stamp is sent with its offset, which the store reads as such.
    store.control("reset", json::object());
    // Order 5 was modified 23 hours before the sync start set below and order 6 one hour after it,
    // so just order 6 may come back.
    seed(json::array({order(5, 11, json::array(), {{"date_modified", "Sat, 26 Dec 2026 10:00:00 +0000"}}),
                      order(6, 11, json::array(), {{"date_modified", "Sun, 27 Dec 2026 10:00:00 +0000"}})}));
    host.setWebAppSetting("cGetInvoicesBy", "Modified Since Last Sync");
    // The setting is held in local time. Two hours ahead of UTC it reads 11:00, and if that were
    // sent without its offset and taken as UTC, order 6 of 10:00 would be missed.
    host.setWebAppSetting("tLastInvoiceSyncStart", QDateTime(QDate(2026, 12, 27), QTime(9, 0, 0), QTimeZone::utc()).toLocalTime());
    Owned<bcOrder> o(makeObject<bcOrder>());
    EXPECT_EQ(o->query(), 1);
    EXPECT_EQ(text(*o.p, "invoiceNumber"), "6");
    EXPECT_NE(sent("v2/orders?").at(0).find("min_date_modified=2026-12-27T"), std::string::npos);
}

// A full page of 50 calls for another one: 120 orders make pages of 50, 50 and 20, and the short
// third page ends the fetch. The min_id bound must stay the same on the later pages, since the
// page number already does the moving on.
TEST_F(Orders, PagesKeepTheBoundAndAFailedPageEndsTheFetchWithTheEarlierOrders)
{
    json many = json::array();
    for (int id = 1; id <= 120; ++id) many.push_back(order(id, 11));
    seed(many);
    // Each order costs its lines and its shipping address besides.
    store.control("rate", {{"quota", 1000}});
    {
        Owned<bcOrder> o(makeObject<bcOrder>());
        EXPECT_EQ(o->query(), 120) << o->cErrorText().toStdString();
        EXPECT_FALSE(o->m_lRequestFailed);
        const auto pages = sent("v2/orders?");
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[1], v2 + "orders?limit=50&min_id=1&is_deleted=false&page=2");
        EXPECT_EQ(pages[2], v2 + "orders?limit=50&min_id=1&is_deleted=false&page=3");
    }
    // The path text matches the second page alone, so the first one still succeeds.
    store.control("faults", json::array({{{"method", "GET"}, {"path", "is_deleted=false&page=2"}, {"status", 500}}}));
    Owned<bcOrder> o(makeObject<bcOrder>());
    EXPECT_EQ(o->query(), 50);
    // The 50 orders already read are kept, and the count looks like that of a normal fetch. This
    // flag is what tells a caller that the result is incomplete.
    EXPECT_TRUE(o->m_lRequestFailed);
}

// Status 0 is the incomplete order and status 1 the pending one. Of the five orders, 1 and 5
// remain; 3 and 4 are both pending, and the first of them is noted.
TEST_F(Orders, IncompleteAndPendingOrdersAreLeftOutAndTheFirstPendingOneIsNoted)
{
    seed(json::array({order(1, 11), order(2, 0), order(3, 1), order(4, 1), order(5, 2)}));
    Owned<bcOrder> o(makeObject<bcOrder>());
    EXPECT_EQ(o->query(), 2);
    EXPECT_EQ(o->m_nFirstPendingOrder, 3);
    // Neither their lines nor anything else of theirs is asked for.
    EXPECT_TRUE(sent("orders/3/").empty());
}

// The first order has a coupon of type 2: 10.00 off lines worth 30.00 leaves 6.67, 6.67 and 6.66,
// the last line taking the odd cent so that the sum is exactly 20.00. The second has type 1, where
// the discounts applied to the line itself count instead.
TEST_F(Orders, ACouponOfTheWholeOrderIsSpreadOverTheLinesAndOtherDiscountsComeOff)
{
    // The option's value is JSON text with HTML entities in it. It has to be decoded before it can
    // be parsed, while display_value is delivered as it stands.
    const json ffl = {{"display_name", "FFL Dealer"}, {"type", "Multi-line text field"},
                      {"display_value", "dealer"}, {"value", "{&quot;name&quot;:&quot;Guns &amp; Co&quot;}"}};
    seed(json::array(
        {order(1, 11,
               json::array({line(1, "A", 1, "10.0000"), line(2, "B", 1, "10.0000"), line(3, "ABC-1##", 1, "10.0000"),
                            line(4, "Z", 0, "5.0000"),
                            line(5, "F", 1, "0.0000", {{"product_options", json::array({ffl})}})}),
               {{"subtotal_ex_tax", "30.0000"}, {"coupon_discount", "10.0000"},
                {"coupons", json::array({{{"id", 1}, {"code", "TEN"}, {"type", 2}, {"discount", 10}}})}}),
         order(2, 11,
               json::array({line(6, "C", 2, "10.0000",
                                 {{"applied_discounts", json::array({{{"id", "coupon"}, {"amount", "2.0000"}},
                                                                     {{"id", 5}, {"amount", "1.0000"}}})}})}),
               {{"subtotal_ex_tax", "20.0000"}, {"coupon_discount", "2.0000"},
                {"coupons", json::array({{{"id", 2}, {"code", "PCT"}, {"type", 1}, {"discount", 2}}})}})}));
    Owned<bcOrder> o(makeObject<bcOrder>());
    ASSERT_EQ(o->query(), 2);
    // The one lines object serves both orders: the pointer is fetched once and stays in use after
    // the move to the second order.
    bcOrderProduct* lines = o->oOrderProd();
    ASSERT_NE(lines, nullptr);

    o->goTop();
    EXPECT_DOUBLE_EQ(amount(*o.p, "subTotal"), 20.0);
    EXPECT_DOUBLE_EQ(amount(*o.p, "couponDiscount"), 0.0);
    // Moving in the orders does not by itself settle which lines are seen. filterDetails() narrows
    // them to the current order and leaves them on its first line, so it is called after each
    // move.
    o->filterDetails();
    const struct {
        const char* sku;
        double price;
    } spread[] = {{"A", 6.67}, {"B", 6.67}, {"ABC-1", 6.66}, {"F", 0}};
    for (const auto& s : spread) {
        SCOPED_TRACE(s.sku);
        ASSERT_FALSE(lines->eof());
        EXPECT_EQ(text(*lines, "sku"), s.sku);
        EXPECT_NEAR(amount(*lines, "price"), s.price, 1e-9);
        // With a quantity of 1 the extended amount equals the price.
        EXPECT_NEAR(amount(*lines, "extended"), s.price, 1e-9);
        lines->skip();
    }
    EXPECT_TRUE(lines->eof()) << "the line of quantity 0 is not delivered";
    lines->goTop();
    // Three on from the top is the fourth line delivered, the one with the product option; the
    // line of quantity 0 does not count.
    lines->skip(3);
    EXPECT_EQ(text(*lines, "fflJSON"), "{\"name\":\"Guns & Co\"}");
    EXPECT_EQ(text(*lines, "optionDisplayValue"), "dealer");

    // Another coupon type: nothing spread, every applied discount off.
    o->skip();
    o->filterDetails();
    // The applied discounts are 2.00 and 1.00, together 3.00 over a quantity of 2, so each piece
    // costs 10.00 - 1.50 = 8.50.
    EXPECT_NEAR(amount(*lines, "price"), 8.5, 1e-9);
    EXPECT_NEAR(amount(*lines, "extended"), 17.0, 1e-9);
    EXPECT_DOUBLE_EQ(amount(*o.p, "subTotal"), 17.0);
    // The order's coupon discount is reduced by everything taken off the lines: 2.00 - 3.00 =
    // -1.00. In the first order the same sum gave 10.00 - 10.00 = 0.
    EXPECT_DOUBLE_EQ(amount(*o.p, "couponDiscount"), -1.0);
}

// A gift certificate is sold as a line without a SKU, known by its name. Such a line takes the
// configured SKU for both sku and upc and a fixed name, so the recipient's name drops out of it.
TEST_F(Orders, AGiftCertificatePurchaseReadsAsTheGiftCertificateProduct)
{
    host.setWebAppSetting("cGiftCertSKU", "WebGift");
    seed(json::array({order(1, 11, json::array({line(1, "", 1, "25.0000", {{"name", "Gift certificate for Bo"}}),
                                                line(2, "CAP", 1, "5.0000", {{"name", "Gift Certificate box"}})}))}));
    Owned<bcOrder> o(makeObject<bcOrder>());
    ASSERT_EQ(o->query(), 1);
    o->filterDetails();
    // Read from the record handed out by getRecord(), not through getValue() as in the other
    // tests.
    bk::RecordPtr gift = o->oOrderProd()->getRecord();
    EXPECT_EQ(bk::rtrim(gift->get("sku").toString()), "WebGift");
    EXPECT_EQ(bk::rtrim(gift->get("upc").toString()), "WebGift");
    EXPECT_EQ(bk::rtrim(gift->get("name").toString()), "Gift Certificate");
    o->oOrderProd()->skip();
    EXPECT_EQ(bk::rtrim(o->oOrderProd()->getRecord()->get("sku").toString()), "CAP") << "a line with a SKU stays";
}

// With automatic tax on, the zone follows from the provider and the amount of tax: no tax gives no
// zone. With it off, the zone and rate are those of the order's taxes, which cost one more
// request.
TEST_F(Orders, TheTaxZoneComesFromTheStoresTaxOrItsOwnAutomaticTax)
{
    const struct {
        bool autoTax;
        const char* provider;
        const char* tax;
        const char* zone;
        bool taxesAsked;
    } cases[] = {
        {true, "BasicTaxProvider", "0.0000", "", false},
        {true, "FixedTaxProvider", "1.5000", "BigCommerce Fallback Auto-Tax", false},
        {true, "AvaTaxProvider", "1.5000", "BigCommerce Auto-Tax", false},
        {false, "BasicTaxProvider", "1.5000", "Texas", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        store.control("reset", json::object());
        host.setUseAutoTax(c.autoTax);
        // The taxes are seeded in every case, so an empty or automatic zone is not simply the
        // result of the store having none to offer.
        seed(json::array({order(1, 11, json::array(),
                                {{"tax_provider_id", c.provider}, {"total_tax", c.tax},
                                 {"taxes", json::array({{{"id", 1}, {"name", "Texas"}, {"rate", "8.2500"},
                                                         {"class", "Default"}}})}})}));
        Owned<bcOrder> o(makeObject<bcOrder>());
        ASSERT_EQ(o->query(), 1);
        EXPECT_EQ(text(*o.p, "taxZone"), c.zone);
        EXPECT_EQ(sent("orders/1/taxes").size(), c.taxesAsked ? 1u : 0u);
        if (c.taxesAsked) EXPECT_DOUBLE_EQ(amount(*o.p, "taxRate"), 8.25);
    }
}

// Parentheses become dashes, and bare digits are grouped: 1234567 gives 123-4567. A number already
// spaced or with a country code is kept as it is.
TEST_F(Orders, TheOrderRecordCarriesNamesAddressesChannelAndPhonesWithDashes)
{
    const struct {
        const char* phone;
        const char* stored;
    } phones[] = {{"(555)123-4567", "555-123-4567"}, {"555 123 4567", "555 123 4567"},
                  {"+1 555 123 4567", "+1 555 123 4567"}, {"1234567", "123-4567"}};
    for (const auto& p : phones) {
        SCOPED_TRACE(p.phone);
        store.control("reset", json::object());
        json one = order(1, 11);
        // Only the billing phone varies. The shipping phone keeps its ten bare digits and has to
        // read 512-555-0199 in each pass.
        one["billing_address"]["phone"] = p.phone;
        json other = order(2, 11, json::array(), {{"external_source", "Amazon"}, {"external_order_id", "AMZ-9"}});
        seed(json::array({one, other}));
        Owned<bcOrder> o(makeObject<bcOrder>());
        ASSERT_EQ(o->query(), 2);
        EXPECT_EQ(text(*o.p, "billToPhone"), p.stored);
        EXPECT_EQ(text(*o.p, "phone"), p.stored);
        EXPECT_EQ(text(*o.p, "shipToPhone"), "512-555-0199");
        // The seeded first name is " Bo ", so this also checks that the parts of a name are
        // trimmed before they are joined.
        EXPECT_EQ(text(*o.p, "recipient"), "Bo Ray");
        EXPECT_EQ(text(*o.p, "creditCardHolderName"), "Ann Lee");
        // An order without an external source belongs to the store's own channel and carries no
        // outside id.
        EXPECT_EQ(text(*o.p, "channelName"), "BigCommerce");
        EXPECT_EQ(text(*o.p, "shipToCity"), "Austin");
        EXPECT_EQ(text(*o.p, "webPKC"), "");
        o->skip();
        EXPECT_EQ(text(*o.p, "channelName"), "Amazon");
        EXPECT_EQ(text(*o.p, "webPKC"), "AMZ-9") << "another channel's order id";
    }
}

// A name is looked up among the store's statuses without regard to case; a number is sent as
// given. An unknown name has to fail before anything is sent, or the order would end up with a
// wrong status.
TEST_F(Orders, AStatusIsSetByIdOrByTheStoresNameForIt)
{
    seed(json::array({order(5, 11)}));
    Owned<bcOrder> o(makeObject<bcOrder>());
    EXPECT_FALSE(o->updateOrderStatus(5, QStringLiteral("No such status")));
    EXPECT_EQ(o->cErrorText(), "Status not found.");
    EXPECT_TRUE(store.bodies("PUT", "v2/orders").empty());

    ASSERT_TRUE(o->updateOrderStatus(5, QStringLiteral("completed"))) << o->cErrorText().toStdString();
    ASSERT_TRUE(o->updateOrderStatus(5, 2)) << o->cErrorText().toStdString();
    const auto puts = store.bodies("PUT", "v2/orders/5");
    ASSERT_EQ(puts.size(), 2u);
    // The update carries the status and nothing else, so no other member of the order is
    // overwritten.
    EXPECT_EQ(puts[0], json({{"status_id", 10}}));
    EXPECT_EQ(puts[1], json({{"status_id", 2}}));
    EXPECT_EQ(store.control("records/v2/orders")[0]["status"], "Shipped");
}

// Each row is a pair of name and id, both as text. The statuses are not seeded here: the fake
// store has them by itself.
TEST_F(Orders, TheStatusListIsOrderedByNameWithoutTheIncompleteStatus)
{
    Owned<bcOrderStatus> s(makeObject<bcOrderStatus>());
    ASSERT_GT(s->query(), 0);
    const QVariantList rows = s->getStatusList();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().toList(), QVariantList({QStringLiteral("Awaiting Fulfillment"), QStringLiteral("11")}));
    QStringList names;
    for (const QVariant& r : rows) {
        names << r.toList().at(0).toString();
        EXPECT_NE(r.toList().at(1).toString(), "0");
    }
    QStringList sorted = names;
    // Sorted without regard to case, as the list under test must be; a case-sensitive sort could
    // give another order.
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
}

// The carrier is taken from the text of the shipping method. "UPS" and "USPS" must not be
// confused, and a method that names no known carrier gives an empty text.
TEST_F(Orders, AShipmentNamesTheCarrierTheStoreKnowsAndItsItems)
{
    const struct {
        const char* text;
        const char* carrier;
    } cases[] = {{"UPS Ground", "ups"}, {"USPS Priority", "usps"}, {"FedEx 2Day", "fedex"}, {"Truck", ""}};
    for (const auto& c : cases) EXPECT_EQ(bcShipment::carrierOf(QString::fromLatin1(c.text)), c.carrier) << c.text;

    seed(json::array({order(5, 11, json::array({line(1, "A", 2, "10.0000")}))}));
    Owned<bcShipment> s(makeObject<bcShipment>());
    // Set before the save, because the order's id is part of the address the shipment is posted
    // to.
    s->m_nWebFKOrder = 5;
    s->new_();
    auto r = bk::Record::make();
    r->set("shippingMethod", Value("FedEx Ground"));
    r->set("trackingNumber", Value("1Z999"));
    r->set("webFKShipToAddress", Value(int64_t(1)));
    s->setRecord(r);
    // The items are not fields of the record. They are handed over separately and have to reach
    // the request as an array of objects, with their numbers still numbers.
    s->m_oItems = {QVariantMap{{"order_product_id", 1}, {"quantity", 2}}};
    ASSERT_TRUE(s->save()) << s->cErrorText().toStdString();
    const auto posted = store.bodies("POST", "v2/orders/5/shipments");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["shipping_provider"], "fedex");
    EXPECT_EQ(posted[0]["tracking_number"], "1Z999");
    EXPECT_EQ(posted[0]["order_address_id"], 1);
    EXPECT_EQ(posted[0]["items"], json::array({{{"order_product_id", 1}, {"quantity", 2}}}));
}

} // namespace
