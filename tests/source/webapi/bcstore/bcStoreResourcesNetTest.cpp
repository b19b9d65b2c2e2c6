/*
 * Saves, reads and looks up the smaller store resources against a fake store, comparing both the
 * requests sent and the records that come back. The usual path is to fill a record, hand it to a
 * business object after new_(), save, and then inspect the logged JSON body. Reading goes the
 * other way: records are seeded in the store's form, queried, and checked under the cursor's own
 * field names. The store numbers new records from 1, so expected ids depend on the order of
 * creation and on the resets between cases.
 */
#include "TextCompare.h"
#include "WebApiTestSupport.h"
#include "bcStoreResources.h"

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// Gives each test its own host and running store. The storefront address set here differs from the
// API's address, and it is the one that picture addresses must be built from.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        host.setStoreFrontURL(QStringLiteral("https://shop.example.test/"));
    }
    std::vector<json> bodies(const std::string& verb, const std::string& path) { return store.bodies(verb, path); }
    std::vector<std::string> sent() { return store.requestLines(); }
    static std::string text(bkRecordInterface& o, const char* field)
    {
        return bk::rtrim(o.getValue(QString::fromLatin1(field)).toString());
    }

    const std::string v2 = "/stores/fakestore/v2/";
    const std::string v3 = "/stores/fakestore/v3/";
    TestHost host;
    FakeStore store;
};

// logoChanged steers the save and is no member of the store's brand. When it is true, the logo
// name is joined to the storefront address; when false, image_url is left out, so the store keeps
// the picture it has.
TEST_F(Resources, ABrandSendsItsLogoAddressOnlyWhenTheLogoChanged)
{
    const struct {
        bool changed;
        json logo;
    } cases[] = {{true, "https://shop.example.test/content/brand_images/acme.png"}, {false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        // Empties the store and its log, so that in both passes the first logged body is the right
        // one and the new brand has id 1.
        store.control("reset", json::object());
        Owned<bcBrand> o(makeObject<bcBrand>());
        ASSERT_TRUE(o->isField("logoChanged"));
        auto r = bk::Record::make();
        r->set("name", Value("Acme"));
        r->set("pageTitle", Value(""));
        r->set("logoName", Value("acme.png"));
        r->set("logoChanged", Value(c.changed));
        o->new_();
        o->setRecord(r);
        ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
        const json body = bodies("POST", "catalog/brands").at(0);
        // A missing member is compared as JSON null, which is how the second case states that
        // nothing is sent.
        EXPECT_EQ(body.contains("image_url") ? body["image_url"] : json(), c.logo);
        EXPECT_FALSE(body.contains("logoChanged"));
        // Empty texts go too.
        EXPECT_EQ(body["page_title"], "");
        EXPECT_EQ(o->m_nWebPK, 1);
    }
}

TEST_F(Resources, ABrandIsFoundByItsName)
{
    // Seeded without ids, the brands are numbered in order: "Other" is 1 and "Acme" is 2.
    store.control("seed/v3/catalog/brands",
                  json::array({{{"name", "Other"}}, {{"name", "Acme"}, {"custom_url", {{"url", "/acme/"}}}}}));
    Owned<bcBrand> o(makeObject<bcBrand>());
    // The lookup leaves the id it found in m_nWebPK, so a caller can go on to update that brand
    // without a further request.
    ASSERT_TRUE(o->isInStore(Value("Acme")));
    EXPECT_EQ(o->m_nWebPK, 2);
    EXPECT_EQ(sent().back(), "GET " + v3 + "catalog/brands?name=Acme");
    ASSERT_EQ(o->query(), 2);
    // Moving by store id also sets m_nWebPK to the record arrived at. The address nested in
    // custom_url is read as the flat field customURL.
    o->goto_(Value(int64_t(2)));
    EXPECT_EQ(text(*o.p, "customURL"), "/acme/");
    EXPECT_EQ(o->m_nWebPK, 2);
}

// The email goes out when a customer is added but is left out of an update, so a changed address
// in the local record cannot replace the one the store holds.
TEST_F(Resources, ACustomerUpdateKeepsTheStoresEmail)
{
    Owned<bcCustomer> o(makeObject<bcCustomer>());
    auto r = bk::Record::make();
    r->set("firstName", Value("Ann"));
    r->set("lastName", Value("Lee"));
    r->set("email", Value("ann@example.test"));
    o->new_();
    o->setRecord(r);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    EXPECT_EQ(bodies("POST", "customers").at(0)["email"], "ann@example.test");

    // The store id makes the difference: with webPK filled, the same record is saved with PUT
    // under customers/1 rather than posted again.
    r->set("webPK", Value(int64_t(o->m_nWebPK)));
    r->set("email", Value("changed@example.test"));
    r->set("company", Value("Lee & Co"));
    o->appendBlank();
    o->setRecord(r);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    const json update = bodies("PUT", "customers/1").at(0);
    EXPECT_FALSE(update.contains("email"));
    EXPECT_EQ(update["company"], "Lee & Co");
    EXPECT_EQ(store.control("records/v2/customers")[0]["email"], "ann@example.test");
}

// Addresses have no list of their own in the request: the customer's id is part of the path, so
// m_nWebFKCustomer has to be set before query().
TEST_F(Resources, ACustomersAddressesAreReadUnderTheCustomer)
{
    store.control("seed/v2/customers", json::array({{{"id", 4}, {"email", "a@example.test"}}}));
    store.control("seed/v2/customers/addresses", json::array({{{"customer_id", 4}, {"city", "Reno"}},
                                                              {{"customer_id", 5}, {"city", "Elko"}}}));
    Owned<bcCustomerAddress> o(makeObject<bcCustomerAddress>());
    o->m_nWebFKCustomer = 4;
    ASSERT_EQ(o->query(), 1);
    EXPECT_EQ(sent().back(), "GET " + v2 + "customers/4/addresses?limit=250");
    EXPECT_EQ(text(*o.p, "city"), "Reno");
    // The rows carry the customer's id, so they can be found by it in the cursor.
    EXPECT_TRUE(o->seek(Value(int64_t(4)), QStringLiteral("webFKCust")));
}

// In the cursor the shipping methods are a comma list and the two filters are JSON text; in the
// store they are an array and objects. The test reads a coupon, saves it unchanged, and then saves
// it with those fields blank.
TEST_F(Resources, CouponFiltersAndShippingMethodsTravelBothWays)
{
    store.control("seed/v2/coupons",
                  json::array({{{"id", 3}, {"name", "Spring"}, {"code", "SPRING"}, {"type", "percentage_discount"},
                                {"amount", "10.0000"}, {"expires", "Tue, 01 Jun 2027 00:00:00 +0000"},
                                {"applies_to", {{"entity", "categories"}, {"ids", {5, 9}}}},
                                {"restricted_to", {{"countries", "US"}}},
                                {"shipping_methods", {"ups", "fedex"}}}}));
    Owned<bcCoupon> o(makeObject<bcCoupon>());
    ASSERT_EQ(o->query(), 1);
    EXPECT_EQ(text(*o.p, "shippingMethods"), "ups,fedex");
    // Both sides are parsed before the comparison, so spacing and the order of members do not
    // matter.
    EXPECT_EQ(json::parse(text(*o.p, "appliesTo")), json::parse(R"({"entity":"categories","ids":[5,9]})"));
    EXPECT_EQ(json::parse(text(*o.p, "restrictedTo")), json::parse(R"({"countries":"US"})"));
    EXPECT_EQ(o->getValue("amount").toDouble(), 10.0);

    // Saved back as the catalogue holds it.
    bk::RecordPtr row = o->getRecord();
    // Inserted with the store id it was read with, the row is saved as an update of coupon 3.
    o->insert(row);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    json body = bodies("PUT", "coupons/3").at(0);
    EXPECT_EQ(body["shipping_methods"], json({"ups", "fedex"}));
    EXPECT_EQ(body["applies_to"], json::parse(R"({"entity":"categories","ids":[5,9]})"));
    EXPECT_EQ(body["restricted_to"], json::parse(R"({"countries":"US"})"));
    EXPECT_EQ(body["expires"], "Tue, 01 Jun 2027 00:00:00 +0000");

    // Empty texts send nothing, so the store keeps what it has.
    row->set("shippingMethods", Value(""));
    row->set("appliesTo", Value(""));
    // For this field the word "none" counts as empty, just like a blank text.
    row->set("restrictedTo", Value("none"));
    row->set("expires", Value(""));
    o->insert(row);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    // The second update of the coupon, hence index 1.
    body = bodies("PUT", "coupons/3").at(1);
    for (const char* member : {"shipping_methods", "applies_to", "restricted_to", "expires"})
        EXPECT_FALSE(body.contains(member)) << member;
    // The blank fields were left out of the request instead of being sent as empty values, which
    // would have cleared the coupon's restrictions.
    const json kept = store.control("records/v2/coupons").at(0);
    EXPECT_EQ(kept["applies_to"]["ids"], json({5, 9}));
    EXPECT_EQ(kept["shipping_methods"], json({"ups", "fedex"}));
}

// type and ref are flat fields in the cursor but travel inside forward. A ref made of digits is
// sent as a number, trimmed first, so " 45 " becomes 45; an address stays text.
TEST_F(Resources, ARedirectForwardsToAnIdOrAnAddress)
{
    const struct {
        const char* type;
        const char* ref;
        json sent;
    } cases[] = {{"product", "123", 123}, {"manual", "/sale/", "/sale/"}, {"category", " 45 ", 45}};
    // One object serves all three saves; new_() in the loop makes each of them an add and not an
    // update of the one before.
    Owned<bcRedirect> o(makeObject<bcRedirect>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto r = bk::Record::make();
        r->set("sourcepath", Value(std::string("/old-") + c.type + "/"));
        r->set("type", Value(c.type));
        r->set("ref", Value(c.ref));
        o->new_();
        o->setRecord(r);
        ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
        const json body = bodies("POST", "redirects").back();
        EXPECT_EQ(body["forward"], json({{"type", c.type}, {"ref", c.sent}}));
        EXPECT_FALSE(body.contains("type"));
        EXPECT_FALSE(body.contains("ref"));
    }
    EXPECT_EQ(sent().front(), "POST " + v2 + "redirects.json");

    // Read back: the target is lifted out of forward, an id as text.
    ASSERT_EQ(o->query(), 3);
    EXPECT_EQ(sent().back(), "GET " + v2 + "redirects.json?limit=250");
    // The key is in capitals while the stored path is in small letters: the search ignores case.
    ASSERT_TRUE(o->seek(Value("/OLD-CATEGORY/"), QStringLiteral("sourcepath")));
    EXPECT_EQ(text(*o.p, "type"), "category");
    EXPECT_EQ(text(*o.p, "ref"), "45");
    EXPECT_FALSE(text(*o.p, "targetURL").empty());
    ASSERT_TRUE(o->seek(Value("/OLD-MANUAL/"), QStringLiteral("sourcepath")));
    EXPECT_EQ(text(*o.p, "ref"), "/sale/");

    // An update goes to the redirect's own address.
    o->replace("ref", Value("/clearance/"));
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    // A single redirect is addressed without the ".json" that the list and the add use.
    EXPECT_EQ(sent().back(), "PUT " + v2 + "redirects/2");
}

// The certificates are seeded with the later purchase first. Ordering by pDate has to put A-1 of 5
// January before B-2 of 9 February, which works if the store's date text has become a real date.
TEST_F(Resources, GiftCertificatesAreReadThroughTheDataMap)
{
    store.control("seed/v2/gift_certificates",
                  json::array({{{"code", "B-2"}, {"from_name", "Ann"}, {"to_name", "Bo"}, {"balance", "10.0000"},
                                {"purchase_date", "Mon, 09 Feb 2026 10:00:00 +0000"}},
                               {{"code", "A-1"}, {"from_name", "Cy"}, {"to_name", "Di"}, {"balance", "0.0000"},
                                {"purchase_date", "Mon, 05 Jan 2026 10:00:00 +0000"}}}));
    Owned<bcGiftCertificate> o(makeObject<bcGiftCertificate>());
    ASSERT_EQ(o->query(), 2);
    EXPECT_EQ(sent().back(), "GET " + v2 + "gift_certificates?limit=50");
    o->setOrder(QStringLiteral("pDate"));
    o->goTop();
    EXPECT_EQ(text(*o.p, "code"), "A-1");
    EXPECT_EQ(o->getValue("pDate"), o->getValue("purchaseDate"));
    // The search ignores case and moves the cursor to B-2, whose balance is then read.
    EXPECT_TRUE(o->seek(Value("BO"), QStringLiteral("toName")));
    EXPECT_EQ(o->getValue("balance").toDouble(), 10.0);
}

// These resources have little of their own, so one test covers them: the path and version they
// read from, a field or flag, and one delete.
TEST_F(Resources, TheSmallResourcesAnswerTheContract)
{
    store.control("seed/v2/tax_classes", json::array({{{"name", "Food"}}}));
    store.control("seed/v2/tax_zones", json::array({{{"name", "Nevada"}, {"enabled", true}}}));
    store.control("seed/v3/hooks", json::array({{{"scope", "store/order/created"}, {"destination", "https://h.test/"}}}));
    Owned<bcTaxClass> classes(makeObject<bcTaxClass>());
    Owned<bcTaxZone> zones(makeObject<bcTaxZone>());
    Owned<bcWebhook> hooks(makeObject<bcWebhook>());
    EXPECT_EQ(classes->query(), 1);
    EXPECT_EQ(zones->query(), 1);
    EXPECT_EQ(hooks->query(), 1);
    // The webhooks are read from v3 while both tax resources use v2.
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET " + v2 + "tax_classes?limit=50", "GET " + v2 + "tax_zones?limit=50",
                                                "GET " + v3 + "hooks?limit=50"}));
    EXPECT_EQ(text(*classes.p, "name"), "Food");
    EXPECT_TRUE(zones->getValue("enabled").toBool());
    EXPECT_EQ(text(*hooks.p, "scope"), "store/order/created");
    ASSERT_TRUE(zones->delete_());
    // The delete takes its id from the current record; the seeded zone had none and was numbered
    // 1.
    EXPECT_EQ(sent().back(), "DELETE " + v2 + "tax_zones/1");

    // The placeholder sets nothing up and sends nothing.
    host.setWebApp(QStringLiteral("Shopify"));
    Owned<bcSubcategory> nothing(makeObject<bcSubcategory>());
    ASSERT_TRUE(nothing);
    // The object is created, but it has no open cursor and no API path, so callers have to check
    // isOpen() before using it.
    EXPECT_FALSE(nothing->isOpen());
    EXPECT_TRUE(nothing->cAPIPath().isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());
}

} // namespace
