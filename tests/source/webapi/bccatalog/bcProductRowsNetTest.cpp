#include "WebApiTestSupport.h"

#include "bcProductSKU.h"
#include "bcProductVariant.h"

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
        host.setAPIPath(store.base() + "api/v2/");
        seed();
    }
    // An empty store with the family product and its options.
    void seed()
    {
        store.control("reset", json::object());
        store.control("seed/v2/products", json::array({{{"id", 12}, {"name", "Boots"}, {"sku", "BT"}}}));
        store.control("seed/v2/products/options",
                      json::array({{{"id", 140}, {"product_id", 12}, {"option_id", 40}, {"display_name", "Size"}},
                                   {{"id", 141}, {"product_id", 12}, {"option_id", 41}, {"display_name", "Colour"}},
                                   {{"id", 142}, {"product_id", 12}, {"option_id", 42}, {"display_name", "Fit"}}}));
        bcTestOptionValues::rows() = {{40, 400, "Small"}, {40, 401, "Large"}, {41, 410, "Red"},
                                      {41, 411, "Blue"},  {42, 420, "Wide"}};
        bcTestOptionValues::queries() = 0;
    }

    static bk::RecordPtr family(bool secondRequired)
    {
        auto f = bk::Record::make();
        f->set("productNumber", Value(int64_t(12)));
        for (int n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            f->set("webFKOption" + d, Value(int64_t(39 + n)));
            f->set("attribute" + d + "Required", Value(n != 2 || secondRequired));
        }
        f->set("attribute1Label", Value("Size"));
        f->set("attribute2Label", Value("Colour"));
        f->set("attribute3Label", Value("Fit"));
        return f;
    }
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
    json lastBody()
    {
        const std::string body = store.requests().back()["body"].get<std::string>();
        return body.empty() ? json() : json::parse(body);
    }
    std::vector<std::string> apiLines()
    {
        std::vector<std::string> out;
        for (const std::string& l : store.requestLines())
            if (l.find("/content/") == std::string::npos) out.push_back(l);
        return out;
    }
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
    for (bool secondRequired : {true, false}) {
        SCOPED_TRACE(secondRequired);
        Owned<bcProductSKU> sku(makeObject<bcProductSKU>());
        sku->m_nWebFKProduct = 12;
        sku->new_();
        sku->setRecord(member());
        sku->m_oParentProduct = family(secondRequired);
        ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
        const json body = lastBody();
        json options = json::array({{{"product_option_id", 140}, {"option_value_id", 400}}});
        if (secondRequired) options.push_back({{"product_option_id", 141}, {"option_value_id", 410}});
        options.push_back({{"product_option_id", 142}, {"option_value_id", 420}});
        EXPECT_EQ(body["options"], options);
        for (const char* gone : {"optionValue1", "optionValue2", "optionValue3", "adjusted_price"})
            EXPECT_FALSE(body.contains(gone)) << gone;
        EXPECT_EQ(body["price"], 40);
        EXPECT_EQ(store.requestLines().back(), "POST /stores/fakestore/v2/products/12/skus.json");
    }
    const json held = store.control("records/v2/products/skus");
    ASSERT_EQ(held.size(), 2u);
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
    r->set("attributeID", Value(int64_t(77)));
    v->insert(r);
    ASSERT_TRUE(v->save()) << v->cErrorText().toStdString();
    EXPECT_EQ(lastBody(), json({{"inventory_level", 3}}));
    EXPECT_EQ(apiLines(), std::vector<std::string>{"PUT /stores/fakestore/v3/catalog/products/12/variants/77"});
    EXPECT_EQ(bcTestOptionValues::queries(), 0);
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
    EXPECT_EQ(body["option_values"],
              json::parse(R"([{"option_id":140,"id":400,"label":"small","option_display_name":"Size"},
                              {"option_id":142,"id":420,"label":"wide","option_display_name":"Fit"}])"));
    // An address already on the web is sent as it is, and nobody asks for it.
    EXPECT_EQ(body["image_url"], "http://images.example.test/red.jpg");
    EXPECT_TRUE(contentLines().empty());
    EXPECT_EQ(v->m_cSwapImageURL, "http://images.example.test/red.jpg");
    EXPECT_EQ(v->m_nWebPK, 1);
}

TEST_F(FamilyStore, ASwapImageGoesOnlyWhenTheStorefrontServesIt)
{
    store.control("files", {{"sku_images/red.jpg", "jpeg"}});
    struct Case { const char* file; const char* sent; std::vector<int> pauses; const char* outcome; };
    const std::string origin = store.base().toStdString();
    const std::string served = origin + "content/sku_images/red.jpg";
    const Case cases[] = {
        {" red.jpg", served.c_str(), {}, "Swap image successfully staged for sync."},
        {"blue.jpg", "", {1, 1, 1}, "Swap image failed to stage."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        seed();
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
        EXPECT_EQ(contentLines(), std::vector<std::string>(c.pauses.empty() ? 1 : 3, want));
        for (const json& r : store.requests())
            if (r["path"].get<std::string>().rfind("/content/", 0) == 0) EXPECT_FALSE(r["headers"].contains("X-Auth-Token"));
        const QString inbound = "Inbound image URL: " + QString::fromLatin1(c.file).trimmed();
        const QString adjusted = "Adjusted image URL: " + QString::fromStdString(origin) + "content/sku_images/" +
                                 QString::fromLatin1(c.file).trimmed();
        const int at = int(host.traces.indexOf(inbound));
        ASSERT_GE(at, 0) << host.traces.join("\n").toStdString();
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
    EXPECT_EQ(lastBody()["image_file"], served);

    // Without the store's own address there is no host to ask.
    host.setAPIPath("");
    sku->new_();
    sku->setRecord(member("red.jpg"));
    sku->replace("sku", Value("BT-2"));
    ASSERT_TRUE(sku->save()) << sku->cErrorText().toStdString();
    EXPECT_EQ(lastBody()["image_file"], "");
    EXPECT_EQ(host.pauses, (std::vector<int>{1, 1, 1}));
}

TEST_F(FamilyStore, VariantQueriesReadLabelsAndSeeTheBaseVariant)
{
    store.control("seed/v3/catalog/products/variants",
                  json::array({{{"id", 70}, {"product_id", 12}, {"sku", "BT"}, {"option_values", json::array()}}}));
    Owned<bcProductVariant> v(makeObject<bcProductVariant>());
    v->m_nWebFKProduct = 12;
    EXPECT_EQ(v->query(), 1);
    EXPECT_TRUE(v->m_lNoSKUsExist);

    store.control("seed/v3/catalog/products/variants",
                  json::array({{{"id", 71}, {"product_id", 12}, {"sku", "BT-L"},
                                {"option_values", json::parse(R"([{"id":401,"label":"Large","option_id":140,
                                                                 "option_display_name":"Size"}])")}}}));
    EXPECT_EQ(v->query(), 2);
    EXPECT_FALSE(v->m_lNoSKUsExist);
    ASSERT_TRUE(v->seek(Value(int64_t(71)), "attrID"));
    EXPECT_EQ(v->getValue("attributeText1", Value(true)), Value("Large"));
    EXPECT_EQ(v->getValue("sku", Value(true)), Value("BT-L"));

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
    EXPECT_EQ(sku->getValue("attributeText1", Value(true)), Value(""));
    sku->m_lParseOptionLabelsOnQuery = true;
    EXPECT_EQ(sku->query(), 2);
    ASSERT_TRUE(sku->seek(Value("BT-L-B"), "sku"));
    EXPECT_EQ(sku->getValue("attributeText1", Value(true)), Value("Large"));
    EXPECT_EQ(sku->getValue("attributeText2", Value(true)), Value("Blue"));
    // An option that is none of the family's ends the reading of that row.
    ASSERT_TRUE(sku->seek(Value("BT-X"), "sku"));
    EXPECT_EQ(sku->getValue("attributeText2", Value(true)), Value(""));
}





} // namespace
