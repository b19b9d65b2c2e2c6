/*
 * Saves and looks up bcProduct objects against a fake store and checks the requests that reach it.
 * The fixture starts the store, points the host at it and seeds product 5. A test then hands a
 * catalogue record to the object with setRecord(), calls save() or isInStore(), and reads the
 * logged request back along with the object's own fields. The closing test sends no requests: it
 * holds the shipped field-map tables against a JSON list of member names.
 */
#include "WebApiTestSupport.h"

#include "TextCompare.h"
#include "bcProduct.h"

#include <QFile>

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// Google Test builds a new fixture for each test, so a switch such as setUseAutoTax() is set on
// that test's own host.
class ProductStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() also skips the test body, so no test runs against a store
        // that did not start. The base address is read after the start has succeeded.
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        // The updates below go to products/5, so a product with that id is there beforehand.
        store.control("seed/v2/products", json::array({{{"id", 5}, {"name", "Scarf"}, {"sku", "SC1"}}}));
    }

    // A catalogue product as the product push hands it over.
    static bk::RecordPtr catalogueProduct(int64_t number)
    {
        auto r = bk::Record::make();
        r->set("productNumber", Value(number));
        // Number 0 stands for a product still to be added. It gets another name than the seeded
        // Scarf; the SKU is the same either way.
        r->set("name", Value(number ? "Scarf" : "Hat"));
        // The trailing blanks are deliberate test data: the body is expected to carry "SC1"
        // without them.
        r->set("sku", Value("SC1  "));
        r->set("basePrice", Value(12.5));
        r->set("quantity", Value(int64_t(7)));
        r->set("taxable", Value(true));
        r->set("webFKOptionSet", Value(int64_t(0)));
        r->set("shqDimensionalRules", Value(""));
        r->set("shqOriginLocations", Value(""));
        r->set("shqShippingGroups", Value(""));
        // An empty date has to leave preorder_release_date out of the body altogether, which the
        // option set 0 case checks.
        r->set("preorder_release_date", Value(bk::Date()));
        r->set("doNotHideZeroQty", Value(false));
        r->set("alwaysSyncAsProduct", Value(false));
        return r;
    }

    // The last request to the API and its body.
    std::pair<std::string, json> last()
    {
        // At least one request must have been logged, because back() on an empty list is
        // undefined.
        const json r = store.requests().back();
        // A request without a body yields a null json; json::parse() would throw on the empty
        // string.
        const std::string body = r["body"].get<std::string>();
        return {r["method"].get<std::string>() + " " + r["path"].get<std::string>(),
                body.empty() ? json() : json::parse(body)};
    }

    TestHost host;
    FakeStore store;
};

// The body of a product save, case by case: what the catalogue record and
// the object's switches make of it, and that the store takes it.
struct BodyCase {
    const char* what;
    // True adds a product with number 0 and expects a POST; false updates product 5 and expects a
    // PUT.
    bool add;
    // Runs before setRecord(), so it can still change both the object's switches and the record.
    std::function<void(bcProduct&, bk::RecordPtr&)> prepare;
    // Gets the parsed body as a const json, whose operator[] requires the key to exist. The
    // contains() assertion in the null option set case guards the read that follows it.
    std::function<void(const json&)> check;
};

TEST_F(ProductStore, SaveBodiesFollowTheRecordAndTheSwitches)
{
    const std::string v2 = "/stores/fakestore/v2/";
    // The first two cases compare the whole body, so one extra member fails them. The later ones
    // look at just the members they concern.
    const BodyCase cases[] = {
        {"quantity only", false, [](bcProduct& p, bk::RecordPtr&) { p.m_lSyncQuantityOnly = true; },
         [](const json& b) { EXPECT_EQ(b, json({{"inventory_level", 7}})); }},
        {"price only", false, [](bcProduct& p, bk::RecordPtr&) { p.m_lSyncPriceOnly = true; },
         [](const json& b) { EXPECT_EQ(b, json({{"price", 12.5}})); }},
        {"option set -1 goes as null", false, [](bcProduct&, bk::RecordPtr& r) { r->set("webFKOptionSet", Value(int64_t(-1))); },
         [](const json& b) { ASSERT_TRUE(b.contains("option_set_id")); EXPECT_TRUE(b["option_set_id"].is_null()); }},
        {"option set 0 stays out, no categories without links", false, [](bcProduct&, bk::RecordPtr&) {},
         [](const json& b) {
             EXPECT_FALSE(b.contains("option_set_id"));
             EXPECT_FALSE(b.contains("categories"));
             EXPECT_FALSE(b.contains("preorder_release_date"));
             // The quantity is 7 here and doNotHideZeroQty is false, which gives "simple"; the
             // same record with that flag true gives "none".
             EXPECT_EQ(b["inventory_tracking"], "simple");
             EXPECT_EQ(b["sku"], "SC1");
         }},
        {"linked categories", false, [](bcProduct& p, bk::RecordPtr&) { p.m_aCategories = QVariantList{3, 14}; },
         [](const json& b) { EXPECT_EQ(b["categories"], json::array({3, 14})); }},
        {"always a product: ## on the SKU", false, [](bcProduct&, bk::RecordPtr& r) { r->set("alwaysSyncAsProduct", Value(true)); },
         [](const json& b) { EXPECT_EQ(b["sku"], "SC1##"); }},
        {"zero quantity shown: no tracking", false, [](bcProduct&, bk::RecordPtr& r) { r->set("doNotHideZeroQty", Value(true)); },
         [](const json& b) { EXPECT_EQ(b["inventory_tracking"], "none"); }},
        {"no shipping data: empty metadata", false, [](bcProduct&, bk::RecordPtr&) {},
         [](const json& b) { EXPECT_EQ(b["metadata"], json::array()); }},
        {"shipping data in its namespaces", false,
         [](bcProduct&, bk::RecordPtr& r) {
             // The groups are set before the rules, yet the rules come first in the expected
             // array. JSON arrays compare in order, so the sequence comes from the object and not
             // from the order of these calls.
             r->set("shqShippingGroups", Value("Heavy"));
             r->set("shqDimensionalRules", Value("Box"));
         },
         [](const json& b) {
             // Each key is the value in lower case: "Box" goes out with the key "box".
             EXPECT_EQ(b["metadata"], json::parse(R"([{"namespace":"shipping.dimensional-rules","key":"box","value":"Box"},
                                                      {"namespace":"shipping.shipping-groups","key":"heavy","value":"Heavy"}])"));
             // The field map's flat member must be gone once its value has been folded into
             // metadata.
             EXPECT_FALSE(b.contains("shippingShippingGroups"));
         }},
        {"quantity left out of an update", false, [](bcProduct& p, bk::RecordPtr&) { p.m_lOmitQuantity = true; },
         [](const json& b) { EXPECT_FALSE(b.contains("inventory_level")); EXPECT_TRUE(b.contains("price")); }},
        {"unless the single quantity is asked for", false,
         [](bcProduct& p, bk::RecordPtr&) { p.m_lOmitQuantity = p.m_lIncludeSingleQty = true; },
         [](const json& b) { EXPECT_EQ(b["inventory_level"], 7); }},
        {"quantity kept in an add", true, [](bcProduct& p, bk::RecordPtr&) { p.m_lOmitQuantity = true; },
         [](const json& b) { EXPECT_EQ(b["inventory_level"], 7); }},
        {"tax class by the taxable flag", false, [](bcProduct&, bk::RecordPtr& r) { r->set("taxable", Value(false)); },
         [](const json& b) { EXPECT_EQ(b["tax_class_id"], 1); EXPECT_EQ(b["avalara_product_tax_code"], ""); }},
    };
    // The store is not reseeded between cases, so the updates pile up on product 5. A failed
    // ASSERT in the loop body ends the whole test, while a failed EXPECT lets the next case run.
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Owned<bcProduct> p(makeObject<bcProduct>());
        bk::RecordPtr record = catalogueProduct(c.add ? 0 : 5);
        // new_() leads to a POST without an id, appendBlank() to a PUT at the record's
        // productNumber.
        if (c.add) p->new_();
        else p->appendBlank();
        c.prepare(*p.p, record);
        // Copied after prepare() and before setRecord(): {3, 14} in the linked categories case,
        // empty in the others.
        const QVariantList categories = p->m_aCategories;
        p->setRecord(record);
        EXPECT_EQ(p->m_aCategories, categories) << "setRecord keeps the categories filled before it";
        ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
        const auto [line, body] = last();
        EXPECT_EQ(line, c.add ? "POST " + v2 + "products" : "PUT " + v2 + "products/5");
        c.check(body);
        // The switch holds for one save. The case that sets it finds it cleared afterwards, so a
        // caller has to set it again for the next save.
        EXPECT_FALSE(p->m_lIncludeSingleQty);
    }
}

TEST_F(ProductStore, TheStoresOwnTaxWantsCodesNotClasses)
{
    host.setUseAutoTax(true);
    Owned<bcProduct> p(makeObject<bcProduct>());
    bk::RecordPtr record = catalogueProduct(5);
    record->set("taxable", Value(false));
    record->set("tax_class_id", Value(int64_t(3)));
    p->appendBlank();
    p->setRecord(record);
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    // The record names class 3, but with automatic tax on no class may be sent.
    EXPECT_FALSE(last().second.contains("tax_class_id"));
    // A product that is not taxable and has no code of its own goes as "NT". With automatic tax
    // off, the same flag gives class 1 and an empty code.
    EXPECT_EQ(last().second["avalara_product_tax_code"], "NT");
    // A code of its own stays.
    record->set("taxProviderTaxCode", Value("PC040100"));
    p->setRecord(record);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(last().second["avalara_product_tax_code"], "PC040100");
}

TEST_F(ProductStore, FoundBySkuGivesItsIdAndStorefrontPath)
{
    store.control("seed/v2/products", json::array({{{"id", 9}, {"name", "Gloves"}, {"sku", "GL1"},
                                                    {"custom_url", "/gloves/"}}}));
    Owned<bcProduct> p(makeObject<bcProduct>());
    EXPECT_TRUE(p->isInStore(Value("GL1")));
    // A hit fills in the id and the path, so no further request is needed to learn them.
    EXPECT_EQ(p->m_nWebPK, 9);
    EXPECT_EQ(p->m_cURL, "/gloves/");
    EXPECT_EQ(store.requestLines().back(), "GET /stores/fakestore/v2/products?sku=GL1");

    host.setMatchProductsBy("Name");
    // GL1 is now looked up as a name and finds nothing. The path of the earlier hit has to go, or
    // it would pass for the result of this search.
    EXPECT_FALSE(p->isInStore(Value("GL1")));
    EXPECT_EQ(p->m_cURL, "");
    EXPECT_TRUE(p->isInStore(Value("Gloves")));
    EXPECT_EQ(store.requestLines().back(), "GET /stores/fakestore/v2/products?name=Gloves");

    // A save answers the path too; the next save starts without it.
    p->appendBlank();
    p->setRecord(catalogueProduct(9));
    // catalogueProduct(9) is named Scarf, so the name is set back to that of the stored product 9.
    p->replace("name", Value("Gloves"));
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    EXPECT_EQ(p->m_cURL, "/gloves/");
    EXPECT_EQ(p->m_nWebPK, 9);
    // Three PUTs are answered with status 500, so even a save that tried twice more would fail.
    store.control("faults", json::array({{{"method", "PUT"}, {"kind", "status"}, {"status", 500}, {"body", "[]"}, {"times", 3}}}));
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->m_cURL, "");
}

TEST_F(ProductStore, TheStoreRefusesAMemberItsDocumentsDoNotName)
{
    Owned<bcProduct> p(makeObject<bcProduct>());
    p->appendBlank();
    p->setRecord(catalogueProduct(5));
    // The record has no colour_code, so the member named in the store's error text can only come
    // from this preload.
    p->m_cRequestPreload = R"({"name":"Scarf","colour_code":"red"})";
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->cErrorText(), "400: The field 'colour_code' is not supported by this resource. (unknown field)");
    EXPECT_TRUE(p->m_lRequestFailed);
}

// Every member the shipped field maps send is one the store's documents
// name for that resource, hook-made members aside: so the map and the fake
// cannot drift apart.
TEST(ProductMaps, EverySentMemberIsOneTheStoreNames)
{
    QFile f(QStringLiteral(WEXMORA_FAKES_DIR "/tables/bigcommerce_members.json"));
    // Stops here if the list cannot be opened, since parsing the empty text would throw.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const json members = json::parse(f.readAll().toStdString());
    // The resource is the name used in the map tables; the kind is the key in the JSON list, and
    // its prefix picks the table. Members in madeByHooks appear in the map although the store does
    // not name them for that resource.
    struct Kind { const char* resource; const char* kind; std::vector<std::string> madeByHooks; };
    const Kind kinds[] = {
        {"Products", "v2/products", {"shippingDimensionalRules", "shippingOriginLocations", "shippingShippingGroups"}},
        {"ProductsSKUs", "v2/products/skus", {"optionValue1", "optionValue2", "optionValue3"}},
        {"ProductsOptions", "v2/products/options", {}},
        {"ProductsRules", "v2/products/rules",
         {"price", "weight", "adjusterType", "product_option_id", "option_value_id", "sku_id"}},
        {"ProductsImages", "v2/products/images", {}},
        {"ProductsCustomFields", "v2/products/custom_fields", {}},
        {"ProductsConfigurableFields", "v2/products/configurable_fields", {}},
        {"ProductsReviews", "v2/products/reviews", {}},
        {"ProductsVideos", "v2/products/videos", {}},
        {"ProductVariant", "v3/catalog/products/variants", {"optionValue1", "optionValue2", "optionValue3"}},
        {"ProductMetafield", "v3/catalog/products/metafields", {}},
        {"ProductVariantMetafield", "v3/catalog/products/variants/metafields", {}},
        {"ProductModifier", "v3/catalog/products/modifiers", {}},
    };
    ensureTables();
    const bk::CursorPtr v2 = bk::loadReferenceTable("bcMap");
    const bk::CursorPtr v3 = bk::loadReferenceTable("dataMap");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.resource);
        ASSERT_TRUE(members.contains(k.kind));
        const json& known = members[k.kind]["members"];
        // rfind() with position 0 tests the prefix alone: "v2/products" reads bcMap with bcField
        // and bcRO, "v3/catalog/products/variants" reads dataMap with outField and outRO.
        const bool version2 = std::string(k.kind).rfind("v2/", 0) == 0;
        const bk::CursorPtr& t = version2 ? v2 : v3;
        int rows = 0;
        // Record numbers start at 1, so the last row is reccount() itself.
        for (bk::RecNo r = 1; r <= t->reccount(); ++r) {
            if (bk::rtrim(t->value(r, "resource").text()) != k.resource) continue;
            if (!version2 && bk::rtrim(t->value(r, "platform").text()) != "BigCommerce") continue;
            // Counted before empty and read-only rows are skipped, so the check after the loop
            // shows that the resource name was found in the table, not that a member was compared.
            ++rows;
            const std::string member = bk::rtrim(t->value(r, version2 ? "bcField" : "outField").text());
            const bool readOnly = t->value(r, version2 ? "bcRO" : "outRO").toBool();
            if (member.empty() || readOnly) continue;
            const bool named = std::find(known.begin(), known.end(), member) != known.end();
            const bool hookMade = std::find(k.madeByHooks.begin(), k.madeByHooks.end(), member) != k.madeByHooks.end();
            // Exactly one of the two must hold. A member in neither list fails, and so does a
            // hook-made one that the store names as well, so a madeByHooks entry has to go once
            // the JSON list gains that name.
            EXPECT_TRUE(named != hookMade) << member;
        }
        EXPECT_GT(rows, 0);
    }
}

} // namespace
