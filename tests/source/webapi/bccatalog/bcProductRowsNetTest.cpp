/*
 * Saves, queries and deletes the row objects that belong to a product, using a fake store, and
 * checks both the requests sent and the fields read back. The fixture seeds family product 12 with
 * its options and their values. family() supplies the parent record that ties attributes to option
 * ids, and member() a row whose attribute texts are matched to the option values. Each object is
 * given its product in m_nWebFKProduct before its first request. Shared options, product options
 * and values have separate number ranges (40, 140, 400), so an id taken from the wrong level shows
 * up in a body.
 */
#include "WebApiTestSupport.h"

#include "bcProductConfigurableField.h"
#include "bcProductCustomField.h"
#include "bcProductImage.h"
#include "bcProductModifier.h"
#include "bcProductReview.h"
#include "bcProductRule.h"
#include "bcProductSKU.h"
#include "bcProductVariant.h"
#include "bcProductVariantMetafield.h"
#include "bcProductVideo.h"

#include <tuple>

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// A family product 12 with three options: Size (shared option 40, product
// option 140), Colour (41, 141) and Fit (42, 142).
class FamilyStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        // Image addresses are built from this path: the swap image test expects them under base()
        // + "content/", and blanks the path to see that none results.
        host.setAPIPath(store.base() + "api/v2/");
        seed();
    }
    // An empty store with the family product and its options.
    void seed()
    {
        // The reset clears the request log too; the swap image test relies on that when it
        // compares the exact lines of each case.
        store.control("reset", json::object());
        store.control("seed/v2/products", json::array({{{"id", 12}, {"name", "Boots"}, {"sku", "BT"}}}));
        store.control("seed/v2/products/options",
                      json::array({{{"id", 140}, {"product_id", 12}, {"option_id", 40}, {"display_name", "Size"}},
                                   {{"id", 141}, {"product_id", 12}, {"option_id", 41}, {"display_name", "Colour"}},
                                   {{"id", 142}, {"product_id", 12}, {"option_id", 42}, {"display_name", "Fit"}}}));
        store.control("seed/v2/options", json::array({{{"id", 40}, {"name", "12Size"}, {"display_name", "Size"}},
                                                      {{"id", 41}, {"name", "12Colour"}, {"display_name", "Colour"}},
                                                      {{"id", 42}, {"name", "12Fit"}, {"display_name", "Fit"}}}));
        json values = json::array();
        // Spelling out std::tuple in the first element fixes the type for the plain braces after
        // it. Size and Colour have two values each, Fit has one.
        for (const auto& [option, id, label] : {std::tuple{40, 400, "Small"}, {40, 401, "Large"}, {41, 410, "Red"},
                                                {41, 411, "Blue"}, {42, 420, "Wide"}})
            values.push_back({{"id", id}, {"option_id", option}, {"label", label}, {"value", label}});
        store.control("seed/v2/options/values", values);
    }

    // Builds the parent record. The parameter decides whether Colour, the second attribute, is
    // required; Size and Fit are required in either case.
    static bk::RecordPtr family(bool secondRequired)
    {
        auto f = bk::Record::make();
        f->set("productNumber", Value(int64_t(12)));
        for (int n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            // Gives the shared option ids 40, 41 and 42, not the product's own 140 to 142. A body
            // has to name the latter, so the object must translate them.
            f->set("webFKOption" + d, Value(int64_t(39 + n)));
            f->set("attribute" + d + "Required", Value(n != 2 || secondRequired));
        }
        f->set("attribute1Label", Value("Size"));
        f->set("attribute2Label", Value("Colour"));
        f->set("attribute3Label", Value("Fit"));
        return f;
    }
    // The texts differ from the store's labels on purpose: "small" and "wide " have to find
    // "Small" and "Wide" despite the case and the trailing blank.
    static bk::RecordPtr member(const char* image = "")
    {
        auto m = bk::Record::make();
        m->set("sku", Value("BT-S-R"));
        m->set("basePrice", Value(40.0));
        m->set("quantity", Value(int64_t(3)));
        m->set("attributeText1", Value("small"));
        m->set("attributeText2", Value("Red"));
        m->set("attributeText3", Value("wide "));
        m->set("photoImageName", Value(image));
        return m;
    }
    // Needs a logged request. An empty body becomes a null json, because parsing an empty string
    // throws.
    json lastBody()
    {
        const std::string body = store.requests().back()["body"].get<std::string>();
        return body.empty() ? json() : json::parse(body);
    }
    // Leaves out the requests for image files, so that a test can compare its API calls exactly.
    std::vector<std::string> apiLines()
    {
        std::vector<std::string> out;
        for (const std::string& l : store.requestLines())
            if (l.find("/content/") == std::string::npos) out.push_back(l);
        return out;
    }
    // The counterpart of apiLines(): just the requests for image files.
    std::vector<std::string> contentLines()
    {
        std::vector<std::string> out;
        for (const std::string& l : store.requestLines())
            if (l.find("/content/") != std::string::npos) out.push_back(l);
        return out;
    }

    TestHost host;
    FakeStore store;
};

TEST_F(FamilyStore, ASkuNamesTheRequiredOptionsOnly)
{
    // The member says "Red" in both passes, but in the second Colour is not required and its pair
    // must be missing from the body.
    for (bool secondRequired : {true, false}) {
        SCOPED_TRACE(secondRequired);
        Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
        sku->m_nWebFKProduct = 12;
        sku->new_();
        sku->setRecord(member());
        // The parent has to be set before save(), which needs its option ids to resolve the
        // attribute texts.
        sku->m_oParentProduct = family(secondRequired);
        ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
        const json body = lastBody();
        // For the first attribute, webFKOption1 is 40, which the product holds as option 140, and
        // "small" matches value 400 among that option's values.
        json options = json::array({{{"product_option_id", 140}, {"option_value_id", 400}}});
        if (secondRequired) options.push_back({{"product_option_id", 141}, {"option_value_id", 410}});
        options.push_back({{"product_option_id", 142}, {"option_value_id", 420}});
        EXPECT_EQ(body["options"], options);
        // The optionValue members come from the field map and must be gone once they are folded
        // into "options".
        for (const char* gone : {"optionValue1", "optionValue2", "optionValue3", "adjusted_price"})
            EXPECT_FALSE(body.contains(gone)) << gone;
        EXPECT_EQ(body["price"], 40);
        EXPECT_EQ(store.requestLines().back(), "POST /stores/fakestore/v2/products/12/skus.json");
    }
    const json held = store.control("records/v2/products/skus");
    ASSERT_EQ(held.size(), 2u);

    // A member value that only begins like the store's value names none.
    {
        Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
        sku->m_nWebFKProduct = 12;
        sku->new_();
        auto r = member();
        r->set("sku", Value("BT-SMA"));
        // "Sma" is no value of Size, so the pair for option 140 is left out, though Size is
        // required. The save still goes through with the other two.
        r->set("attributeText1", Value("Sma"));
        sku->setRecord(r);
        sku->m_oParentProduct = family(true);
        ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
        const json options = json::array({{{"product_option_id", 141}, {"option_value_id", 410}},
                                          {{"product_option_id", 142}, {"option_value_id", 420}}});
        EXPECT_EQ(lastBody()["options"], options);
    }
    // Looks at the list read before the BT-SMA save: entry 1 is the SKU from the second pass of
    // the first loop.
    EXPECT_EQ(held[1]["product_id"], 12);

    // A member that takes the family's price sends none, on a Stencil store only.
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil);
        host.setStencilTemplate(stencil);
        Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
        sku->m_nWebFKProduct = 12;
        sku->new_();
        auto r = member();
        r->set("useFamilyPrice", Value(true));
        r->set("sku", Value(stencil ? "BT-F2" : "BT-F1"));
        sku->setRecord(r);
        sku->m_oParentProduct = family(true);
        ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
        // Null covers both a null price and an absent one, because [] on the non-const json from
        // lastBody() creates a missing member as null. Writing json() and json(40) gives both
        // branches the same type.
        EXPECT_EQ(lastBody()["price"], stencil ? json() : json(40));
        EXPECT_FALSE(lastBody().contains("useFamilyPrice"));
    }
}

TEST_F(FamilyStore, AQuantityOnlySaveAsksForNoOptions)
{
    Owned<bcProductVariant> v(makeObject<bcProductVariant>());
    store.control("seed/v3/catalog/products/variants", json::array({{{"id", 77}, {"product_id", 12}, {"sku", "BT-S-R"}}}));
    v->m_nWebFKProduct = 12;
    v->m_lSyncQuantityOnly = true;
    auto r = member();
    // The id of the seeded variant, which ends up in the PUT path as variants/77.
    r->set("attributeID", Value(int64_t(77)));
    v->insert(r);
    ASSERT_TRUE(v->save()) << v->cErrorText().toStdString();
    // The whole body is compared, so even the price of the member record must stay out.
    EXPECT_EQ(lastBody(), json({{"inventory_level", 3}}));
    // One line in total: no lookup goes before the PUT, and the calls to store.control() are not
    // logged. No parent product is set either, so a quantity save has to work without one.
    EXPECT_EQ(apiLines(), std::vector<std::string>{"PUT /stores/fakestore/v3/catalog/products/12/variants/77"});
    for (const std::string& line : store.requestLines())
        EXPECT_EQ(line.find("/values"), std::string::npos) << "a quantity needs no option values: " << line;
}

TEST_F(FamilyStore, AVariantSendsItsValuesWithLabelsAndOptionNames)
{
    Owned<bcProductVariant> v(makeObject<bcProductVariant>());
    v->m_nWebFKProduct = 12;
    v->new_();
    v->setRecord(member("http://images.example.test/red.jpg"));
    v->m_oParentProduct = family(false);
    ASSERT_TRUE(v->save()) << v->cErrorText().toStdString();
    const json body = lastBody();
    // The label is the member's own text without the trailing blank, so "small" and not the
    // store's "Small". The id comes from the matched value. Colour is missing because
    // family(false) does not require it.
    EXPECT_EQ(body["option_values"],
              json::parse(R"([{"option_id":140,"id":400,"label":"small","option_display_name":"Size"},
                              {"option_id":142,"id":420,"label":"wide","option_display_name":"Fit"}])"));
    // An address already on the web is sent as it is, and nobody asks for it.
    EXPECT_EQ(body["image_url"], "http://images.example.test/red.jpg");
    EXPECT_TRUE(contentLines().empty());
    // The address that was sent stays on the object after the save.
    EXPECT_EQ(v->m_cSwapImageURL, "http://images.example.test/red.jpg");
    // The id the store gave to the new variant is taken over from its answer.
    EXPECT_EQ(v->m_nWebPK, 1);
}

TEST_F(FamilyStore, ASwapImageGoesOnlyWhenTheStorefrontServesIt)
{
    store.control("files", {{"sku_images/red.jpg", "jpeg"}});
    // The expected pauses also decide how many requests are expected: none means that the first
    // try found the file.
    struct Case { const char* file; const char* sent; std::vector<int> pauses; const char* outcome; };
    const std::string origin = store.base().toStdString();
    // Has to outlive the cases, because the first one keeps a pointer to this string's characters.
    const std::string served = origin + "content/sku_images/red.jpg";
    const Case cases[] = {
        {" red.jpg", served.c_str(), {}, "Swap image successfully staged for sync."},
        {"blue.jpg", "", {1, 1, 1}, "Swap image failed to stage."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        seed();
        // Put up again after seed(), since that begins with a reset.
        store.control("files", {{"sku_images/red.jpg", "jpeg"}});
        host.pauses.clear();
        host.traces.clear();
        Owned<bcProductVariant> v(makeObject<bcProductVariant>());
        v->m_nWebFKProduct = 12;
        v->new_();
        v->setRecord(member(c.file));
        v->m_oParentProduct = family(true);
        ASSERT_TRUE(v->save()) << v->cErrorText().toStdString();
        EXPECT_EQ(lastBody()["image_url"], c.sent);
        EXPECT_EQ(host.pauses, c.pauses) << "waits go through the host, never a real sleep";
        const std::string want = "GET /content/sku_images/" + QString::fromLatin1(c.file).trimmed().toStdString();
        // red.jpg is found at once and gives one request without a pause. blue.jpg is asked for
        // three times with a pause for each try, and is then sent as an empty address. The blank
        // in front of " red.jpg" must be gone from the path.
        EXPECT_EQ(contentLines(), std::vector<std::string>(c.pauses.empty() ? 1 : 3, want));
        // The API token must not go along with a request for an image file.
        for (const json& r : store.requests())
            if (r["path"].get<std::string>().rfind("/content/", 0) == 0) EXPECT_FALSE(r["headers"].contains("X-Auth-Token"));
        const QString inbound = "Inbound image URL: " + QString::fromLatin1(c.file).trimmed();
        const QString adjusted = "Adjusted image URL: " + QString::fromStdString(origin) + "content/sku_images/" +
                                 QString::fromLatin1(c.file).trimmed();
        const int at = int(host.traces.indexOf(inbound));
        ASSERT_GE(at, 0) << host.traces.join("\n").toStdString();
        // The three traces have to follow each other directly and in this order; other traces may
        // stand before or after them.
        EXPECT_EQ(host.traces.mid(at, 3), (QStringList{inbound, adjusted, c.outcome}));
    }

    // A v2 SKU stages its image file alike, silently.
    host.pauses.clear();
    Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
    sku->m_nWebFKProduct = 12;
    sku->new_();
    sku->setRecord(member("red.jpg"));
    sku->m_oParentProduct = family(true);
    ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
    // The red.jpg file put up for the last case is still served, so the SKU gets the full address.
    EXPECT_EQ(lastBody()["image_file"], served);

    // Without the store's own address there is no host to ask.
    host.setAPIPath("");
    sku->new_();
    sku->setRecord(member("red.jpg"));
    sku->replace("sku", Value("BT-2"));
    ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
    // An empty text is sent, not a missing member: an absent one would read as null and differ
    // from "".
    EXPECT_EQ(lastBody()["image_file"], "");
    // The list was cleared before both SKU saves. The served image adds no pause, so all three
    // come from the save without an address, which uses up its tries as well.
    EXPECT_EQ(host.pauses, (std::vector<int>{1, 1, 1}));
}

TEST_F(FamilyStore, VariantQueriesReadLabelsAndSeeTheBaseVariant)
{
    store.control("seed/v3/catalog/products/variants",
                  json::array({{{"id", 70}, {"product_id", 12}, {"sku", "BT"}, {"option_values", json::array()}}}));
    Owned<bcProductVariant> v(makeObject<bcProductVariant>());
    v->m_nWebFKProduct = 12;
    EXPECT_EQ(v->query(), 1);
    // The one variant found has no option values, so it is the product itself and not a member.
    EXPECT_TRUE(v->m_lNoSKUsExist);

    store.control("seed/v3/catalog/products/variants",
                  json::array({{{"id", 71}, {"product_id", 12}, {"sku", "BT-L"},
                                {"option_values", json::parse(R"([{"id":401,"label":"Large","option_id":140,
                                                                 "option_display_name":"Size"}])")}}}));
    // Seeding adds to the rows already there, so the base variant 70 is counted along with 71.
    EXPECT_EQ(v->query(), 2);
    EXPECT_FALSE(v->m_lNoSKUsExist);
    ASSERT_TRUE(v->seek(Value(int64_t(71)), "attrID"));
    // No parent product is set in this test, so the label is read from the option_values in the
    // store's answer.
    EXPECT_EQ(v->getValue("attributeText1", Value(true)), Value("Large"));
    EXPECT_EQ(v->getValue("sku", Value(true)), Value("BT-L"));

    // Starts afresh to drop the base variant. The count is 1 again, as in the first query, so it
    // takes the option values to tell the two situations apart.
    seed();
    store.control("seed/v3/catalog/products/variants",
                  json::array({{{"id", 72}, {"product_id", 12}, {"sku", "BT-L"},
                                {"option_values", json::parse(R"([{"id":401,"label":"Large","option_id":140}])")}}}));
    EXPECT_EQ(v->query(), 1);
    EXPECT_FALSE(v->m_lNoSKUsExist) << "one variant with option values is a member";
}

TEST_F(FamilyStore, SkuQueriesTurnOptionIdsIntoLabels)
{
    store.control("seed/v2/products/skus",
                  json::array({{{"id", 5}, {"product_id", 12}, {"sku", "BT-L-B"},
                                {"options", json::parse(R"([{"product_option_id":140,"option_value_id":401},
                                                            {"product_option_id":141,"option_value_id":411}])")}},
                               {{"id", 6}, {"product_id", 12}, {"sku", "BT-X"},
                                {"options", json::parse(R"([{"product_option_id":999,"option_value_id":1},
                                                            {"product_option_id":141,"option_value_id":410}])")}}}));
    Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
    sku->m_nWebFKProduct = 12;
    sku->m_oParentProduct = family(true);
    EXPECT_EQ(sku->query(), 2);
    sku->goTop();
    // Without the switch the rows carry no labels, as the store's answer holds nothing but ids.
    EXPECT_EQ(sku->getValue("attributeText1", Value(true)), Value(""));
    sku->m_lParseOptionLabelsOnQuery = true;
    EXPECT_EQ(sku->query(), 2);
    ASSERT_TRUE(sku->seek(Value("BT-L-B"), "sku"));
    EXPECT_EQ(sku->getValue("attributeText1", Value(true)), Value("Large"));
    EXPECT_EQ(sku->getValue("attributeText2", Value(true)), Value("Blue"));
    // An option that is none of the family's ends the reading of that row.
    ASSERT_TRUE(sku->seek(Value("BT-X"), "sku"));
    // BT-X names option 999 first. Its second pair, 141 with 410, would give "Red", but the
    // reading has stopped by then and the text stays empty.
    EXPECT_EQ(sku->getValue("attributeText2", Value(true)), Value(""));
    // The product's options are read once a query, not once a row.
    const auto optionReads = [&] {
        const auto lines = store.requestLines();
        return std::count(lines.begin(), lines.end(), "GET /stores/fakestore/v2/products/12/options.json?limit=50");
    };
    // Two queries have run, but the first had the switch off and read no options. The second read
    // them once for its two rows.
    EXPECT_EQ(optionReads(), 1);
    sku->query();
    // The options are not kept from one query to the next, so a change in the store is seen by the
    // next query.
    EXPECT_EQ(optionReads(), 2);
}

TEST_F(FamilyStore, ARuleFoldsItsAdjustersAndCondition)
{
    Owned<bcProductRule> rule(makeObject<bcProductRule>());
    rule->m_nWebFKProduct = 12;
    rule->new_();
    auto r = bk::Record::make();
    r->set("price", Value(25.0));
    r->set("weight", Value(1.5));
    r->set("adjusterType", Value("relative"));
    r->set("isEnabled", Value(true));
    r->set("webFKOption", Value(int64_t(140)));
    r->set("webFKOptionValue", Value(int64_t(401)));
    rule->setRecord(r);
    ASSERT_TRUE(rule->save()) << rule->cErrorText().toStdString();
    const json body = lastBody();
    // The flat price and adjusterType become one structure; the weight takes the same adjuster
    // type.
    EXPECT_EQ(body["price_adjuster"], json({{"adjuster", "relative"}, {"adjuster_value", 25}}));
    EXPECT_EQ(body["weight_adjuster"], json({{"adjuster", "relative"}, {"adjuster_value", 1.5}}));
    // The record sets no SKU id, so the condition carries sku_id as null.
    EXPECT_EQ(body["conditions"], json::parse(R"([{"product_option_id":140,"option_value_id":401,"sku_id":null}])"));
    for (const char* flat : {"price", "weight", "adjusterType", "product_option_id", "option_value_id", "sku_id"})
        EXPECT_FALSE(body.contains(flat)) << flat;

    // Read back, the store's structures are flat again.
    EXPECT_EQ(rule->query(), 1);
    // Moves to the first row before its fields are read.
    rule->goTop();
    EXPECT_EQ(rule->getValue("price").toDouble(), 25.0);
    EXPECT_EQ(rule->getValue("weight").toDouble(), 1.5);
    EXPECT_EQ(rule->getValue("adjusterType", Value(true)), Value("relative"));
    EXPECT_EQ(rule->getValue("webFKOptionValue"), Value(int64_t(401)));
    // The null sku_id comes back as 0.
    EXPECT_EQ(rule->getValue("webFKProductSKU"), Value(int64_t(0)));

    // An update sends no conditions and only the adjusters it has.
    rule->replace("weight", Value(0.0));
    ASSERT_TRUE(rule->save()) << rule->cErrorText().toStdString();
    const json update = lastBody();
    EXPECT_FALSE(update.contains("conditions"));
    EXPECT_FALSE(update.contains("weight_adjuster"));
    EXPECT_EQ(update["price_adjuster"]["adjuster_value"], 25);
    EXPECT_EQ(store.requestLines().back(), "PUT /stores/fakestore/v2/products/12/rules/1");
}

TEST_F(FamilyStore, AnImageCountsFromNoughtAndKeepsPlainAddresses)
{
    Owned<bcProductImage> image(makeObject<bcProductImage>());
    image->m_nWebFKProduct = 12;
    image->new_();
    auto r = bk::Record::make();
    r->set("imageFile", Value("wexmora/bkp1.jpg"));
    r->set("ordinal", Value(int64_t(1)));
    image->setRecord(r);
    ASSERT_TRUE(image->save()) << image->cErrorText().toStdString();
    // The ordinal counts from 1 and the store from 0, so ordinal 1 is sent as sort_order 0.
    EXPECT_EQ(lastBody()["sort_order"], 0);
    EXPECT_FALSE(lastBody().contains("standard_url"));
    // Ends in a dot on purpose: the size name and ".jpg" are added to it, giving
    // "bkp1.jpg.standard.jpg" and the like.
    const std::string base = "https://cdn.example.test/products/12/images/1/bkp1.jpg.";
    // The addresses are there right after the save, taken from the store's answer without a query.
    EXPECT_EQ(image->getValue("urlStandard", Value(true)), Value(base + "standard.jpg"));
    EXPECT_EQ(image->getValue("urlZoom", Value(true)), Value(base + "zoom.jpg"));
    EXPECT_EQ(image->m_nWebPK, 1);
    EXPECT_EQ(image->query(), 1);
    image->goTop();
    EXPECT_EQ(image->getValue("urlTiny", Value(true)), Value(base + "tiny.jpg"));
}

TEST_F(FamilyStore, AVariantMetafieldNamesItsVariant)
{
    Owned<bcProductVariantMetafield> meta(makeObject<bcProductVariantMetafield>());
    meta->m_nWebFKProduct = 12;
    meta->m_nWebFKVariant = 77;
    meta->new_();
    meta->replace("key", Value("marketplace"));
    meta->replace("value", Value("{\"amazon\":true}"));
    ASSERT_TRUE(meta->save()) << meta->cErrorText().toStdString();
    EXPECT_EQ(store.requestLines().back(), "POST /stores/fakestore/v3/catalog/products/12/variants/77/metafields");
    const json body = lastBody();
    EXPECT_EQ(body["resource_type"], "variant");
    EXPECT_EQ(body["resource_id"], 77);
    // Neither the namespace nor the permission set is given by the test; the object fills in both.
    EXPECT_EQ(body["namespace"], "Wexmora");
    EXPECT_EQ(body["permission_set"], "read_and_sf_access");
    // The store files the record under the variant from the request path.
    EXPECT_EQ(store.control("records/v3/catalog/products/variants/metafields")[0]["variant_id"], 77);

    // The id is taken at append time: a record appended for another variant keeps it.
    meta->m_nWebFKVariant = 78;
    // Set m_nWebFKVariant before this call: resource_id is fixed here, and the change to 77 on the
    // next line leaves 78 in the body.
    meta->new_();
    meta->m_nWebFKVariant = 77;
    meta->replace("key", Value("other"));
    meta->replace("value", Value("x"));
    EXPECT_FALSE(meta->save()) << "the store refuses a metafield that names another variant";
    EXPECT_EQ(lastBody()["resource_id"], 78);
    EXPECT_TRUE(meta->m_lRequestFailed);
}

TEST_F(FamilyStore, ACheckboxModifierKnowsItsYesAndNo)
{
    Owned<bcProductModifier> m(makeObject<bcProductModifier>());
    store.control("seed/v3/catalog/products/modifiers",
                  json::parse(R"([{"id":3,"product_id":12,"type":"checkbox","display_name":"Gift wrap",
                                   "option_values":[{"id":31,"label":"Yes"},{"id":32,"label":"No"}]},
                                  {"id":4,"product_id":12,"type":"text","display_name":"Engraving"}])"));
    m->m_nWebFKProduct = 12;
    EXPECT_EQ(m->query(), 2);
    // The query stops on its first row, the checkbox, and has already picked the ids of its "Yes"
    // and "No" values.
    EXPECT_EQ(m->m_nWebFKYes, 31);
    EXPECT_EQ(m->m_nWebFKNo, 32);
    m->skip(1);
    // The two ids follow the current row. A text modifier has no such values, so they go back to 0
    // and do not keep those of the checkbox.
    EXPECT_EQ(m->m_nWebFKYes, 0);
    // Finds "Gift wrap" although the key is in capitals; moving by seek() sets the ids again just
    // as skip() does.
    ASSERT_TRUE(m->seek(Value("GIFT WRAP"), "dispName"));
    EXPECT_EQ(m->m_nWebFKNo, 32);
    ASSERT_TRUE(m->save()) << m->cErrorText().toStdString();
    EXPECT_EQ(m->m_nWebFKYes, 31) << "from the store's answer";
}

// The resources that add nothing but their endpoint: a record goes to the
// product's own path, the store takes what the map sends, and a query reads
// it back by the same map.
TEST_F(FamilyStore, PlainResourcesOfAProductRoundTrip)
{
    struct Case {
        const char* what;
        // Creates a new object for its case; the Owned in the loop takes the result.
        std::function<bcBizObj*()> make;
        const char* path;
        // The same pairs fill the record before the save and are compared with the row that the
        // query reads back.
        std::vector<std::pair<const char*, Value>> fields;
    };
    const Case cases[] = {
        {"custom field", [] { return makeObject<bcProductCustomField>(); }, "products/12/custom_fields.json",
         {{"name", Value("Material")}, {"text", Value("Leather")}}},
        {"configurable field", [] { return makeObject<bcProductConfigurableField>(); },
         "products/12/configurable_fields.json", {{"name", Value("Engraving")}, {"value", Value("J.S.")}}},
        {"review", [] { return makeObject<bcProductReview>(); }, "products/12/reviews.json",
         {{"author", Value("Ann")}, {"title", Value("Warm")}, {"rating", Value(int64_t(5))}, {"status", Value(int64_t(1))}}},
        {"video", [] { return makeObject<bcProductVideo>(); }, "products/12/videos.json",
         {{"name", Value("Fitting")}, {"sortOrder", Value(int64_t(2))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held through the base class, so the steps below are the same for every resource.
        Owned<bcBizObj> o(c.make());
        ASSERT_TRUE(o);
        o->m_nWebFKProduct = 12;
        o->new_();
        auto r = bk::Record::make();
        for (const auto& [field, value] : c.fields) r->set(field, value);
        o->setRecord(r);
        ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
        EXPECT_EQ(store.requestLines().back(), std::string("POST /stores/fakestore/v2/") + c.path);
        EXPECT_EQ(o->query(), 1);
        o->goTop();
        for (const auto& [field, value] : c.fields) {
            const Value got = o->getValue(field, Value(true));
            // Text has to come back unchanged. The other values are compared through toInt(), so
            // the number type they return in does not matter.
            if (value.isText()) EXPECT_EQ(got, value) << field;
            else EXPECT_EQ(got.toInt(), value.toInt()) << field;
        }
        EXPECT_EQ(o->getCount(), 1);
        // Counting is a request of its own. The ".json" moves to the end of the path:
        // "products/12/reviews.json" becomes "products/12/reviews/count.json".
        EXPECT_EQ(store.requestLines().back(), std::string("GET /stores/fakestore/v2/") +
                                                   QString::fromLatin1(c.path).replace(".json", "").toStdString() +
                                                   "/count.json");
        EXPECT_TRUE(o->delete_());
        // Each case saves one record of its own kind, which gets id 1; the DELETE path ends in
        // that id, without ".json".
        EXPECT_EQ(store.requestLines().back(), std::string("DELETE /stores/fakestore/v2/") +
                                                   QString::fromLatin1(c.path).replace(".json", "").toStdString() + "/1");
    }
}

} // namespace
