#include "WebApiTestSupport.h"
#include "bcCategory.h"
#include "bcCategoryTree.h"
#include "TextCompare.h"

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// The catalogue's redirect table as the category save uses it: new,
// setRecord, save. Every saved row is kept.
class RedirectRows : public bkBizObj {
    Q_OBJECT
public:
    static std::vector<json>& saved()
    {
        static std::vector<json> rows;
        return rows;
    }
    explicit RedirectRows(QObject* parent = nullptr) : bkBizObj(parent) { m_name = QStringLiteral("RedirectRows"); }
    bool init(const QVariantList& values = {}) override
    {
        if (!bkBizObj::init(values)) return false;
        setAlias(QStringLiteral("redirectrows"));
        createCursor(QStringLiteral("sourcepath C(240),type C(20),ref C(240)"));
        return true;
    }
    Q_INVOKABLE bool save()
    {
        const auto text = [&](const char* f) { return bk::rtrim(getValue(QString::fromLatin1(f)).toString()); };
        saved().push_back({{"sourcepath", text("sourcepath")}, {"type", text("type")}, {"ref", text("ref")}});
        return true;
    }
};

class Categories : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        host.setStoreFrontURL(QStringLiteral("https://shop.example.test"));
        ensureFactory();
        // The catalogue's table under the class its lookup row names.
        bkObjectFactory::registerClass<RedirectRows>(QStringLiteral("bkwRedirectCursorAdapter"));
        RedirectRows::saved().clear();
    }

    std::vector<json> bodies(const std::string& verb, const std::string& path) { return store.bodies(verb, path); }
    std::vector<std::string> sent() { return store.requestLines(); }

    static bk::RecordPtr category(int64_t id, const char* name, const char* fullName, int64_t parent = 0)
    {
        auto r = bk::Record::make();
        r->set("webPK", Value(id));
        r->set("webFKParent", Value(parent));
        r->set("name", Value(name));
        r->set("fullName", Value(fullName));
        return r;
    }

    // A new category through new and setRecord, saved.
    template <typename T>
    bool add(T& o, const bk::RecordPtr& record)
    {
        o.new_();
        o.setRecord(record);
        return o.save();
    }

    const std::string v2 = "/stores/fakestore/v2/";
    const std::string v3 = "/stores/fakestore/v3/";
    TestHost host;
    FakeStore store;
};

TEST_F(Categories, APathIsSentOnlyWhileASwitchAsksForIt)
{
    const struct {
        bool sync, autoUpdate;
        json url;
    } cases[] = {
        {false, false, nullptr},
        {true, false, "/my-boots/"},
        {false, true, "/boots/"},
        // A made path wins over the catalogue's.
        {true, true, "/boots/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sync) + std::to_string(c.autoUpdate));
        store.control("reset", json::object());
        host.setSyncCategoryURLs(c.sync);
        host.setCategoryURLAutoUpdate(c.autoUpdate);
        Owned<bcCategory> o(makeObject<bcCategory>());
        auto r = category(0, "Boots", "Shoes:Boots", 3);
        r->set("url", Value("/my-boots/"));
        r->set("description", Value("Warm"));
        ASSERT_TRUE(add(*o.p, r)) << o->cErrorText().toStdString();
        const auto sentBodies = bodies("POST", "categories");
        ASSERT_EQ(sentBodies.size(), 1u);
        EXPECT_EQ(sentBodies[0].contains("url") ? sentBodies[0]["url"] : json(), c.url);
        EXPECT_EQ(sentBodies[0]["description"], "Warm");
        // A new category has no old path: no redirect.
        EXPECT_TRUE(bodies("POST", "redirects").empty());
    }
}

TEST_F(Categories, TheDescriptionAndTemplateSwitchesKeepTheirMembersHome)
{
    host.setDisableCategoryDescSync(true);
    host.setDisableCategoryTemplateSync(true);
    Owned<bcCategory> o(makeObject<bcCategory>());
    auto r = category(0, "Boots", "Boots");
    r->set("description", Value("Warm"));
    r->set("layoutFile", Value("category.html"));
    ASSERT_TRUE(add(*o.p, r)) << o->cErrorText().toStdString();
    const json body = bodies("POST", "categories").at(0);
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("layout_file"));
    EXPECT_EQ(body["name"], "Boots");
}

TEST_F(Categories, ARefusedPathGetsTheNextEndingAndTheNextCategoryStartsAfresh)
{
    host.setCategoryURLAutoUpdate(true);
    store.control("seed/v2/categories", json::array({{{"name", "Old boots"}, {"url", "/boots/"}},
                                                     {{"name", "Older boots"}, {"url", "/boots-1/"}}}));
    Owned<bcCategory> o(makeObject<bcCategory>());
    ASSERT_TRUE(add(*o.p, category(0, "Boots", "Shoes:Boots", 1))) << o->cErrorText().toStdString();
    std::vector<std::string> paths;
    for (const json& b : bodies("POST", "categories")) paths.push_back(b["url"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"/boots/", "/boots-1/", "/boots-2/"}));
    EXPECT_EQ(o->m_cURL, "/boots-2/");
    EXPECT_EQ(o->m_nError400Retries, 2);
    EXPECT_FALSE(o->m_lFixing400);

    // Every ending taken: the save gives up after 99 retries with the
    // store's reason, and the next category's path is made from its names.
    json taken = json::array();
    for (int i = 3; i <= 99; ++i)
        taken.push_back({{"name", "Boots " + std::to_string(i)}, {"url", "/boots-" + std::to_string(i) + "/"}});
    store.control("seed/v2/categories", taken);
    const std::size_t before = bodies("POST", "categories").size();
    EXPECT_FALSE(add(*o.p, category(0, "Boots", "Shoes:Boots", 1)));
    EXPECT_EQ(bodies("POST", "categories").size() - before, 100u);
    EXPECT_TRUE(o->cErrorText().contains("custom_url")) << o->cErrorText().toStdString();
    EXPECT_EQ(o->m_nWebPK, 0);

    auto sandals = category(0, "Sandals", "Shoes:Sandals", 1);
    sandals->set("url", Value("/stale/"));
    ASSERT_TRUE(add(*o.p, sandals)) << o->cErrorText().toStdString();
    EXPECT_EQ(bodies("POST", "categories").back()["url"], "/sandals/");
}

TEST_F(Categories, AChangedPathLeavesARedirectInTheCatalogueOrTheStore)
{
    host.setCategoryURLAutoUpdate(true);
    host.setURLStructureCategory(QStringLiteral("/%parent%/%categoryname%/"));
    for (bool viaCatalogue : {true, false}) {
        SCOPED_TRACE(viaCatalogue);
        store.control("reset", json::object());
        RedirectRows::saved().clear();
        host.setSyncRedirects(viaCatalogue);
        store.control("seed/v2/categories", json::array({{{"id", 7}, {"name", "Boots"}, {"url", "/boots/"}}}));
        Owned<bcCategory> o(makeObject<bcCategory>());
        o->insert(category(7, "Boots", "Footwear:Boots", 2));
        ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
        EXPECT_EQ(o->m_cOldURL, "/boots/");
        EXPECT_EQ(o->m_cURL, "/footwear/boots/");
        const json expected = {{"sourcepath", "/boots/"}, {"type", "category"}, {"ref", "7"}};
        const json onStore = store.control("records/v2/redirects");
        if (viaCatalogue) {
            EXPECT_EQ(RedirectRows::saved(), std::vector<json>{expected});
            EXPECT_TRUE(onStore.empty());
        } else {
            EXPECT_TRUE(RedirectRows::saved().empty());
            ASSERT_EQ(onStore.size(), 1u);
            EXPECT_EQ(onStore[0]["path"], "/boots/");
            EXPECT_EQ(onStore[0]["forward"], json({{"type", "category"}, {"ref", 7}}));
        }

        // Saved again with the same path: nothing to redirect.
        o->insert(category(7, "Boots", "Footwear:Boots", 2));
        ASSERT_TRUE(o->save());
        EXPECT_EQ(RedirectRows::saved().size() + store.control("records/v2/redirects").size(), 1u);
    }
}

TEST_F(Categories, ARedirectTheStoreRefusesDoesNotFailTheSave)
{
    host.setCategoryURLAutoUpdate(true);
    store.control("seed/v2/categories", json::array({{{"id", 7}, {"name", "Boots"}, {"url", "/boots/"}}}));
    store.control("faults", json::array({{{"method", "POST"}, {"path", "redirects"}, {"kind", "status"},
                                          {"status", 409}, {"body", R"([{"status":409,"message":"taken"}])"}}}));
    Owned<bcCategory> o(makeObject<bcCategory>());
    o->insert(category(7, "Boots", "Winter boots"));
    EXPECT_TRUE(o->save()) << o->cErrorText().toStdString();
    EXPECT_EQ(o->m_cURL, "/winter-boots/");
    EXPECT_FALSE(o->m_lRequestFailed);
    EXPECT_EQ(o->m_nWebPK, 7);
}

TEST_F(Categories, TheImageGoesOnlyWhenItChangedAndNeverForATopLevelCategoryWithoutStencil)
{
    const struct {
        int64_t parent;
        bool stencil, changed;
        const char* file;
        json sent;
    } cases[] = {
        {0, false, true, "boots.jpg", nullptr},
        {0, true, true, " boots.jpg ", "wexmora/boots.jpg"},
        {4, false, true, "boots.jpg", "wexmora/boots.jpg"},
        {4, false, true, "", ""},
        {4, true, false, "boots.jpg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.parent) + std::to_string(c.stencil) + std::to_string(c.changed));
        store.control("reset", json::object());
        host.setStencilTemplate(c.stencil);
        Owned<bcCategory> o(makeObject<bcCategory>());
        auto r = category(0, "Boots", "Boots", c.parent);
        r->set("photo", Value(c.file));
        o->new_();
        o->setRecord(r);
        o->m_lPhotoChanged = c.changed;
        ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
        const json body = bodies("POST", "categories").at(0);
        EXPECT_EQ(body.contains("image_file") ? body["image_file"] : json(), c.sent);
        EXPECT_FALSE(o->m_lPhotoChanged);
    }
}

TEST_F(Categories, AQueryGivesEveryRowItsIndentedNamePath)
{
    store.control("seed/v2/categories", json::array({{{"id", 1}, {"name", "Shoes "}, {"parent_id", 0}},
                                                     {{"id", 2}, {"name", "Boots"}, {"parent_id", 1}, {"url", "/boots/"}},
                                                     {{"id", 3}, {"name", "Winter"}, {"parent_id", 2}},
                                                     {{"id", 4}, {"name", "Lost"}, {"parent_id", 99}}}));
    Owned<bcCategory> o(makeObject<bcCategory>());
    ASSERT_EQ(o->query(), 4);
    std::vector<std::string> names;
    for (o->goTop(); !o->eof(); o->skip()) names.push_back(bk::rtrim(o->getValue("fullName").toString()));
    EXPECT_EQ(names, (std::vector<std::string>{"Shoes", "     Shoes:Boots", "          Shoes:Boots:Winter", "Lost"}));
    // By id, and the current row stays where it was.
    o->goTop();
    EXPECT_EQ(o->getFullName(Value(int64_t(3))), "          Shoes:Boots:Winter");
    EXPECT_EQ(o->getValue("webPK").toInt(), 1);

    EXPECT_EQ(o->getURL(Value(int64_t(2)), true), "https://shop.example.test/boots/");
    EXPECT_EQ(o->getURL(Value(int64_t(0)), true), "");
}

TEST_F(Categories, ATreeCategoryTravelsAsAOneElementListFoundByItsId)
{
    host.setCategoryURLAutoUpdate(true);
    store.control("seed/v3/catalog/trees/categories",
                  json::array({{{"category_id", 55}, {"tree_id", 1}, {"parent_id", 0}, {"name", "Boots"},
                                {"url", {{"path", "/boots/"}, {"is_customized", false}}}}}));
    Owned<bcCategoryTreeCategory> o(makeObject<bcCategoryTreeCategory>());
    ASSERT_TRUE(o->isInStore(Value(int64_t(55))));
    EXPECT_EQ(o->m_nWebPK, 55);
    EXPECT_EQ(sent().back(), "GET " + v3 + "catalog/trees/categories?category_id:in=55");

    auto r = category(55, "Boots", "Footwear:Boots");
    r->set("webFKTree", Value(int64_t(1)));
    r->set("photo", Value("boots.jpg"));
    o->insert(r);
    o->m_lPhotoChanged = true;
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    const json put = bodies("PUT", "catalog/trees/categories").at(0);
    ASSERT_TRUE(put.is_array());
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0]["category_id"], 55);
    EXPECT_EQ(put[0]["url"]["path"], "/boots/");
    EXPECT_EQ(put[0]["image_url"], "https://shop.example.test/content/category_images/boots.jpg");
    EXPECT_EQ(o->m_cOldURL, "/boots/");

    // An add goes without an id, and the image only when it changed.
    auto fresh = category(0, "Sandals", "Sandals");
    fresh->set("webFKTree", Value(int64_t(1)));
    fresh->set("photo", Value("sandals.jpg"));
    ASSERT_TRUE(add(*o.p, fresh)) << o->cErrorText().toStdString();
    const json post = bodies("POST", "catalog/trees/categories").at(0);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_FALSE(post[0].contains("category_id"));
    EXPECT_FALSE(post[0].contains("image_url"));
    EXPECT_EQ(post[0]["url"]["path"], "/sandals/");
    EXPECT_EQ(o->m_cOldURL, "");
    EXPECT_EQ(o->m_cURL, "/sandals/");

    o->goTop();
    ASSERT_TRUE(o->delete_()) << o->cErrorText().toStdString();
    EXPECT_EQ(sent().back(), "DELETE " + v3 + "catalog/trees/categories?category_id:in=55");
    EXPECT_EQ(store.control("records/v3/catalog/trees/categories").size(), 1u);
}

TEST_F(Categories, TreesAndChannelsListTheirNamesOrOneEmptyRow)
{
    Owned<bcCategoryTree> trees(makeObject<bcCategoryTree>());
    bcNamedRows rows{{QStringLiteral("stale"), 9}};
    trees->query();
    EXPECT_EQ(trees->getCategoryTreeArray(rows), 0);
    EXPECT_EQ(rows, (bcNamedRows{{QStringLiteral("<empty>"), 0}}));
    QVariantList named{QStringLiteral("stale")};
    ASSERT_TRUE(QMetaObject::invokeMethod(trees.p, "getCategoryTreeArray", Q_RETURN_ARG(QVariantList, named)));
    EXPECT_TRUE(named.isEmpty());

    store.control("seed/v3/catalog/trees", json::array({{{"id", 1}, {"name", "Main store "}, {"channels", {1}}},
                                                        {{"id", 2}, {"name", "Outlet"}, {"channels", {2}}}}));
    ASSERT_EQ(trees->query(), 2);
    EXPECT_EQ(trees->getCategoryTreeArray(rows), 2);
    EXPECT_EQ(rows, (bcNamedRows{{QStringLiteral("Main store"), 1}, {QStringLiteral("Outlet"), 2}}));
    // By name, as the category form reads them.
    ASSERT_TRUE(QMetaObject::invokeMethod(trees.p, "getCategoryTreeArray", Q_RETURN_ARG(QVariantList, named)));
    EXPECT_EQ(named, (QVariantList{QVariantList{QStringLiteral("Main store"), qlonglong(1)},
                                   QVariantList{QStringLiteral("Outlet"), qlonglong(2)}}));
    EXPECT_EQ(trees->getValue("channels").toInt(), 1);

    store.control("seed/v3/channels",
                  json::array({{{"name", "Shop"}, {"type", "storefront"}, {"platform", "bigcommerce"}},
                               {{"name", "Market"}, {"type", "marketplace"}, {"platform", "amazon"}}}));
    Owned<bcChannel> channels(makeObject<bcChannel>());
    ASSERT_EQ(channels->query(), 2);
    EXPECT_EQ(channels->getChannelArray(rows, QStringLiteral("amazon")), 1);
    EXPECT_EQ(rows, (bcNamedRows{{QStringLiteral("Market"), 2}}));
    EXPECT_EQ(channels->getChannelArray(rows, QStringLiteral("ebay")), 0);
    EXPECT_EQ(rows, (bcNamedRows{{QStringLiteral("<empty>"), 0}}));
}

TEST_F(Categories, AChannelUpdateSendsNeitherTypeNorPlatform)
{
    Owned<bcChannel> o(makeObject<bcChannel>());
    auto r = bk::Record::make();
    r->set("name", Value("Shop"));
    r->set("type", Value("storefront"));
    r->set("platform", Value("bigcommerce"));
    ASSERT_TRUE(add(*o.p, r)) << o->cErrorText().toStdString();
    const json added = bodies("POST", "channels").at(0);
    EXPECT_EQ(added["type"], "storefront");
    EXPECT_EQ(added["platform"], "bigcommerce");

    r->set("webPK", Value(int64_t(o->m_nWebPK)));
    r->set("name", Value("Shop two"));
    o->insert(r);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    const json updated = bodies("PUT", "channels/1").at(0);
    EXPECT_FALSE(updated.contains("type"));
    EXPECT_FALSE(updated.contains("platform"));
    EXPECT_EQ(store.control("records/v3/channels")[0]["name"], "Shop two");
}

TEST_F(Categories, AChannelAssignmentIsAlwaysAnUpdateAnswered204)
{
    Owned<bcChannelAssignment> o(makeObject<bcChannelAssignment>());
    auto r = bk::Record::make();
    r->set("webFKProduct", Value(int64_t(12)));
    r->set("channelID", Value(int64_t(1)));
    o->new_();
    o->setRecord(r);
    EXPECT_FALSE(o->lAdd());
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    EXPECT_EQ(sent().back(), "PUT " + v3 + "catalog/products/channel-assignments");
    EXPECT_EQ(bodies("PUT", "channel-assignments").at(0), json::parse(R"([{"product_id":12,"channel_id":1}])"));

    // Any other answer fails.
    store.control("faults", json::array({{{"method", "PUT"}, {"path", "channel-assignments"}, {"kind", "status"},
                                          {"status", 200}, {"body", R"({"data":[],"meta":{}})"}}}));
    EXPECT_FALSE(o->save());
    EXPECT_TRUE(o->m_lRequestFailed);
}

TEST_F(Categories, ACategoryMetafieldNamesItsCategory)
{
    store.control("seed/v2/categories", json::array({{{"id", 7}, {"name", "Boots"}}}));
    Owned<bcCategoryMetafield> o(makeObject<bcCategoryMetafield>());
    o->m_nWebFKCategory = 7;
    EXPECT_EQ(o->query(), 0);
    o->new_();
    o->replace("key", Value("googleCategory"));
    o->replace("value", Value("Apparel > Shoes"));
    EXPECT_EQ(bk::rtrim(o->getValue("namespace").toString()), "Wexmora");
    EXPECT_EQ(bk::rtrim(o->getValue("permission_set").toString()), "read_and_sf_access");
    EXPECT_EQ(bk::rtrim(o->getValue("resource_type").toString()), "category");
    EXPECT_EQ(o->getValue("resource_id").toInt(), 7);
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    EXPECT_EQ(sent().back(), "POST " + v3 + "catalog/categories/7/metafields");
    ASSERT_EQ(o->query(), 1);
    EXPECT_TRUE(o->seek(Value("googleCategory"), QStringLiteral("key")));
}

TEST_F(Categories, AProductWithoutTemplateLosesItsOneAssociation)
{
    store.control("seed/v3/storefront/custom-template-associations",
                  json::array({{{"entity_type", "product"}, {"entity_id", 12}, {"channel_id", 1},
                                {"file_name", "custom/product.html"}},
                               {{"entity_type", "category"}, {"entity_id", 12}, {"channel_id", 1},
                                {"file_name", "custom/category.html"}}}));
    // As the extras push does it for a product with no template name.
    const auto dropTemplate = [&](int64_t product) {
        Owned<bcCustomTemplateAssociation> o(makeObject<bcCustomTemplateAssociation>());
        o->m_cParent = QStringLiteral("product");
        o->m_nWebFKParent = product;
        if (o->query() == 1) {
            o->goTop();
            EXPECT_TRUE(o->delete_()) << o->cErrorText().toStdString();
        }
    };
    dropTemplate(12);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "GET " + v3 + "storefront/custom-template-associations?limit=50&type=product&entity_id:in=12",
                          "DELETE " + v3 + "storefront/custom-template-associations?id:in=1"}));
    const json left = store.control("records/v3/storefront/custom-template-associations");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["entity_type"], "category");

    const std::size_t before = sent().size();
    dropTemplate(13);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().rfind("GET ", 0), 0u);
}

TEST_F(Categories, ATemplateIsSetWithPutAndSucceedsOn200)
{
    Owned<bcCustomTemplateAssociation> o(makeObject<bcCustomTemplateAssociation>());
    o->m_cParent = QStringLiteral("product");
    o->m_nWebFKParent = 12;
    EXPECT_EQ(o->query(), 0);
    o->new_();
    EXPECT_EQ(o->getValue("channel_id").toInt(), 1);
    o->replace("parent", Value("product"));
    o->replace("webFKParent", Value(int64_t(12)));
    o->replace("templateName", Value("custom/boots.html"));
    ASSERT_TRUE(o->save()) << o->cErrorText().toStdString();
    EXPECT_EQ(sent().back(), "PUT " + v3 + "storefront/custom-template-associations");
    const json onStore = store.control("records/v3/storefront/custom-template-associations");
    ASSERT_EQ(onStore.size(), 1u);
    EXPECT_EQ(onStore[0]["file_name"], "custom/boots.html");
    EXPECT_EQ(onStore[0]["entity_id"], 12);
}

} // namespace

#include "bcCategoryNetTest.moc"
