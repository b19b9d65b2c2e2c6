// The category and brand push against the fake store and the share fake:
// what is sent and when, the category's picture and marketplace metafield,
// brands found by name, their logos, and brands removed for lack of stock.

#include "WebPushTestSupport.h"

#include "StoreKeys.h"
#include "bcCategory.h"

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// Fixture for categories and brands. Rows are planted with lastSave at the test clock and no
// lastSync, which makes them due unless a test gives them a later lastSync. Tests then compare
// three places: the requests, the store's records and the catalogue row.
class CatalogPush : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        startStore();
    }
    void category(int64_t pk, const char* name, std::vector<Field> more = {})
    {
        std::vector<Field> fields{{"pk", Value(pk)},          {"name", Value(name)},
                                  {"fullName", Value(name)},  {"fkParent", Value(int64_t(0))},
                                  {"webFKTree", Value(int64_t(1))}, {"lastSave", Value(clock)}};
        // A field in more replaces the default of the same name, since a column may stand only
        // once in the insert. Passing webFKTree 2, for instance, overwrites the 1 above, while
        // webPK, which has no default, is appended.
        for (Field& f : more) {
            // The names are C strings, so strcmp compares their text; == would compare addresses.
            auto same = std::find_if(fields.begin(), fields.end(), [&](const Field& have) { return !strcmp(have.name, f.name); });
            if (same != fields.end()) same->value = f.value;
            else fields.push_back(f);
        }
        insertRow("category2", fields);
    }
    void brand(int64_t pk, const char* name, std::vector<Field> more = {})
    {
        std::vector<Field> fields{{"pk", Value(pk)}, {"name", Value(name)}, {"lastSave", Value(clock)}};
        // Fields are appended here without a look for duplicates, so more must not name pk, name
        // or lastSave again.
        for (Field& f : more) fields.push_back(f);
        insertRow("OEM", fields);
    }
    // The store answers a seed with the list of ids, and a single record gives a single id. Tests
    // put that id into webPK or oemID to link a row to the seeded record.
    int64_t seed(const std::string& kind, json record) { return store.control("seed/" + kind, json::array({record}))[0]; }
};

TEST_F(CatalogPush, ABlankNameIsLoggedWithItsKeyNotSentAndStaysDueWhileTheOthersAreSentOnce)
{
    category(5, "");
    category(6, "Hats");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Moving the clock before the run makes its lastSync later than the rows' lastSave. That
        // is why Hats, sent in run 1, is no longer due in run 2.
        clock.secs += 60;
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        // A blank name is counted and logged but does not fail the step, so the result stays true
        // beside an error count of 1.
        EXPECT_TRUE(engine->syncCategories(qlonglong(0)));
        EXPECT_EQ(engine->nErrors(), 1);
        EXPECT_TRUE(messages(1).contains(QStringLiteral("PK 5: Category name is blank.")));
        // The counter belongs to the engine, which is new in each pass, so run 2 starts again from
        // 0 and stays there.
        EXPECT_EQ(engine->property("nCategoriesAdd").toInt(), run == 1 ? 1 : 0) << "a second run sends nothing new";
    }
    EXPECT_EQ(storeWrites(), std::vector<std::string>{"POST /v2/categories"});
    EXPECT_GT(stored("select webPK from category2 where pk = 6").toInt(), 0);
    // With no lastSync the nameless category is still due, which is why the same message is
    // expected in both runs.
    EXPECT_TRUE(stored("select lastSync from category2 where pk = 5").isEmpty());
}

TEST_F(CatalogPush, AForcedRunSendsEveryCategoryAndBrandTheOthersOnlyTheChangedOnes)
{
    const int64_t hats = seed("v2/categories", {{"name", "Hats"}});
    const int64_t acme = seed("v3/catalog/brands", {{"name", "Acme"}});
    bk::DateTime later = clock;
    // A lastSync ten seconds after lastSave makes both rows count as unchanged, so a write in this
    // test can come from the force flag alone.
    later.secs += 10;
    category(1, "Hats", {{"webPK", Value(hats)}, {"lastSync", Value(later)}});
    brand(1, "Acme", {{"oemID", Value(acme)}, {"lastSync", Value(later)}});
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        store.control("reset", json::object());
        // The reset dropped the records, so they are put back with their ids spelled out: the
        // catalogue rows still hold those ids in webPK and oemID.
        store.control("seed/v2/categories", json::array({{{"id", hats}, {"name", "Hats"}}}));
        store.control("seed/v3/catalog/brands", json::array({{{"id", acme}, {"name", "Acme"}}}));
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->setProperty("lForce", force);
        engine->syncCategories(qlonglong(0));
        engine->syncOEM(qlonglong(0));
        const std::vector<std::string> sent{"PUT /v2/categories/" + std::to_string(hats),
                                            "PUT /v3/catalog/brands/" + std::to_string(acme)};
        // The comparison includes the order, and the categories step runs before the brands step.
        // Without force the list must be empty although both records are linked.
        EXPECT_EQ(storeWrites(), force ? sent : std::vector<std::string>{});
    }
}

struct CategoryImageCase {
    const char* what;
    bool shareRefuses;
    bool imageSent;        // the save carries the uploaded file's name
    bool stillChanged;     // photoChanged after the run
};
const CategoryImageCase kCategoryImageCases[] = {
    {"uploaded", false, true, false},
    {"upload refused: the store keeps its picture", true, false, true},
};

// The upload decides what the save may say. If the picture reached the share, its name goes along
// and photoChanged is cleared; if not, the field is left out altogether, because an empty
// image_file could wipe the picture the store already shows.
TEST_F(CatalogPush, ACategorysPictureIsNamedInTheSaveOnlyWhenItReachedTheShare)
{
    // Top-level categories take a picture on a store with a Stencil theme.
    webApp->setProperty("lStencilTemplate", true);
    const QString source = picture(QStringLiteral("hats.jpg"));
    for (const CategoryImageCase& c : kCategoryImageCases) {
        SCOPED_TRACE(c.what);
        store.control("reset", json::object());
        share.control("reset", json::object());
        // The same pk 12 is planted for each case, so the row of the case before has to go first.
        catalogue->exec("delete from category2");
        const int64_t hats = seed("v2/categories", {{"name", "Hats"}, {"image_file", "wexmora/old.jpg"}});
        category(12, "Hats", {{"webPK", Value(hats)}, {"photoSource", Value(source.toStdString())},
                              {"photoChanged", Value(true)}});
        // The fault outlasts one request, so an upload tried again within the run is refused as
        // well.
        if (c.shareRefuses) share.control("faults", json::array({{{"method", "PUT"}, {"status", 507}, {"times", 9}}}));
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->syncCategories(qlonglong(0));
        const auto bodies = store.bodies("PUT", "/v2/categories/" + std::to_string(hats));
        ASSERT_EQ(bodies.size(), 1u);
        // The file name on the share is built anew and carries the row's pk: hats.jpg for category
        // 12 becomes hats-12-catphoto.jpg.
        if (c.imageSent) EXPECT_EQ(bodies[0].value("image_file", ""), "wexmora/hats-12-catphoto.jpg") << bodies[0].dump();
        else EXPECT_FALSE(bodies[0].contains("image_file")) << bodies[0].dump();
        // A flag still set after a refused upload lets a later run try the picture again; clearing
        // it would leave the old picture on the store for good.
        EXPECT_EQ(stored("select photoChanged from category2 where pk = 12").toBool(), c.stillChanged);
        const json onStore = store.control("records/v2/categories");
        ASSERT_EQ(onStore.size(), 1u);
        EXPECT_NE(onStore[0].value("image_file", ""), "") << "never cleared";
    }
}

TEST_F(CatalogPush, WithSeveralStorefrontsTheCategoriesOfEveryTreeAreSent)
{
    // Puts the category-tree class behind the key the engine asks for, so the categories go to the
    // trees resource, whose records carry a tree_id.
    storekeys::bind<bcCategoryTreeCategory>("webAppCategory");
    webApp->setProperty("lEnableMultiStorefront", true);
    category(1, "Hats", {{"webFKTree", Value(int64_t(1))}});
    category(2, "Caps", {{"webFKTree", Value(int64_t(2))}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncCategories(qlonglong(0));
    EXPECT_EQ(engine->property("nCategoriesAdd").toInt(), 2);
    std::map<std::string, int64_t> trees;
    // Collected by name, so the result does not depend on the order in which the store lists its
    // records.
    for (const json& r : store.control("records/v3/catalog/trees/categories")) trees[r["name"]] = r["tree_id"];
    EXPECT_EQ(trees, (std::map<std::string, int64_t>{{"Caps", 2}, {"Hats", 1}}));
    EXPECT_GT(stored("select webPK from category2 where pk = 2").toInt(), 0);
}

struct MetafieldCase {
    const char* what;
    const char* onStore;  // nullptr: no metafield yet
    const char* value;
    const char* write;    // the request, or "" for none
};
// The two prefix cases guard against a comparison that stops at the end of the shorter text.
// Apparel would then equal Apparel > Hats and the PUT would be missed in both directions.
const MetafieldCase kMetafieldCases[] = {
    {"cleared: deleted", "Apparel > Hats", "", "DELETE"},
    {"grown by a suffix: rewritten", "Apparel", "Apparel > Hats", "PUT"},
    {"shrunk to a prefix: rewritten", "Apparel > Hats", "Apparel", "PUT"},
    {"equal: nothing", "Apparel", "Apparel", ""},
    {"new: made", nullptr, "Apparel", "POST"},
    {"empty and absent: nothing", nullptr, "", ""},
};

// The request follows from two values, the one on the store and the one in the catalogue: both
// present and different gives PUT, only the store's gives DELETE, only the catalogue's gives POST,
// and equal or both missing gives nothing.
TEST_F(CatalogPush, TheGoogleCategoryMetafieldFollowsTheCategorysValue)
{
    app.setProperty("lShowMarketplace", true);
    webApp->setProperty("lSyncMarketplaceMetaFields", true);
    for (const MetafieldCase& c : kMetafieldCases) {
        SCOPED_TRACE(c.what);
        store.control("reset", json::object());
        catalogue->exec("delete from category2");
        const int64_t hats = seed("v2/categories", {{"name", "Hats"}});
        // A null pointer means that no metafield exists, which is a different start from one that
        // holds an empty text.
        if (c.onStore)
            seed("v3/catalog/categories/metafields",
                 {{"key", "googleCategory"}, {"value", c.onStore}, {"namespace", "Wexmora"},
                  {"permission_set", "read_and_sf_access"}, {"resource_type", "category"}, {"resource_id", hats}});
        category(3, "Hats", {{"webPK", Value(hats)}, {"googleCategory", Value(c.value)}});
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->syncCategories(qlonglong(0));
        const auto sent = storeWrites("/metafields");
        EXPECT_EQ(sent.size(), std::string(c.write).empty() ? 0u : 1u) << ::testing::PrintToString(sent);
        // Only the method at the start of the line is compared, because the rest of it holds ids
        // that the store hands out.
        if (!sent.empty()) EXPECT_EQ(sent[0].rfind(c.write, 0), 0u) << sent[0];
        const json rows = store.control("records/v3/catalog/categories/metafields");
        if (std::string(c.value).empty()) {
            EXPECT_TRUE(rows.empty()) << rows.dump();
        } else {
            ASSERT_EQ(rows.size(), 1u) << rows.dump();
            EXPECT_EQ(rows[0]["value"], c.value);
            // The description tells a made metafield from a rewritten one. The seeded record has
            // none and a PUT leaves it so, while a POST brings its own text.
            EXPECT_EQ(rows[0].value("description", ""), c.onStore ? "" : "Marketplace field: googleCategory");
        }
    }
}

// The row has no oemID, so the engine has to look the name up on the store. The match is updated
// and its key kept in the row; adding without the look-up would leave two brands called Acme
// Tools.
TEST_F(CatalogPush, ABrandOfTheSameNameOnTheStoreIsAdoptedWithItsKey)
{
    const int64_t acme = seed("v3/catalog/brands", {{"name", "Acme Tools"}});
    brand(4, "Acme Tools");
    brand(5, "Other");  // due as well, but not the one asked for
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // The brand form sends its one record by name.
    bool answer = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(engine.get(), "syncOEM", Q_RETURN_ARG(bool, answer), Q_ARG(qlonglong, 4)));
    EXPECT_EQ(storeWrites(), std::vector<std::string>{"PUT /v3/catalog/brands/" + std::to_string(acme)});
    EXPECT_EQ(stored("select oemID from OEM where pk = 4").toInt(), acme);
    EXPECT_EQ(store.control("records/v3/catalog/brands").size(), 1u) << "no duplicate";
    // An adopted brand counts as an update, although the catalogue row had never been sent before.
    EXPECT_EQ(engine->property("nOEMUpd").toInt(), 1);
    EXPECT_EQ(engine->property("nOEMAdd").toInt(), 0);
}

TEST_F(CatalogPush, ANewBrandWithALogoSourceUploadsItsLogoThoughTheFlagWasClear)
{
    // logoChanged is false on purpose: for a brand the store does not have yet, the logo source
    // alone must be enough to start the upload.
    brand(6, "Zeta", {{"logoSource", Value(picture(QStringLiteral("z.png")).toStdString())}, {"logoChanged", Value(false)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncOEM(qlonglong(0));
    // The name comes from the brand and its pk, not from the source file: Zeta with pk 6 and z.png
    // gives zeta-6-logo.jpg.
    EXPECT_GT(share.files().value("content/brand_images/zeta-6-logo.jpg", 0), 0) << share.files().dump();
    const auto added = store.bodies("POST", "/v3/catalog/brands");
    ASSERT_EQ(added.size(), 1u);
    const std::string url = added[0].value("image_url", "");
    // The address is checked for its path alone, so the test does not depend on where the share
    // fake is reached.
    EXPECT_NE(url.find("/content/brand_images/zeta-6-logo.jpg"), std::string::npos) << added[0].dump();
    EXPECT_FALSE(stored("select logoChanged from OEM where pk = 6").toBool()) << "sent";
    EXPECT_GT(stored("select oemID from OEM where pk = 6").toInt(), 0);
}

struct StocklessCase {
    const char* what;
    std::vector<int64_t> quantities;  // of the brand's active products
    bool deleteFails;
    bool removed;  // deleted on the store, its key cleared
};
// The first case has quantities 3 and -3, whose sum is 0. A check on the total would remove the
// brand although one product can still be sold, so each product's stock has to be looked at by
// itself.
const StocklessCase kStocklessCases[] = {
    {"stock beside an oversold product: kept and sent", {3, -3}, false, false},
    {"no stock: removed", {0, 0}, false, true},
    {"no stock, the store refuses the delete: the key stays", {0, 0}, true, false},
};

TEST_F(CatalogPush, ABrandWithoutStockIsRemovedFromTheStoreAndNotSent)
{
    webApp->setProperty("lAutoDeleteBrandsWithNoProducts", true);
    for (const StocklessCase& c : kStocklessCases) {
        SCOPED_TRACE(c.what);
        store.control("reset", json::object());
        catalogue->exec("delete from OEM");
        catalogue->exec("delete from product");
        const int64_t acme = seed("v3/catalog/brands", {{"name", "Acme"}});
        brand(2, "Acme", {{"oemID", Value(acme)}});
        int64_t pk = 10;
        for (int64_t q : c.quantities)
            plantProduct(pk++, ("A" + std::to_string(pk)).c_str(), {{"fkOEM", Value(int64_t(2))}, {"quantity", Value(q)}});
        if (c.deleteFails) store.control("faults", json::array({{{"method", "DELETE"}, {"status", 500}, {"times", 9}}}));
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->syncOEM(qlonglong(0));
        const std::string path = "/v3/catalog/brands/" + std::to_string(acme);
        // Reads the first quantity alone, which is enough while a stocked product stands first in
        // its case. A new case such as {0, 3} would need this line changed.
        const bool kept = c.quantities[0] > 0;
        // Exactly one write is expected: a brand without stock is not also updated, and a refused
        // delete is not followed by a PUT.
        EXPECT_EQ(storeWrites(), std::vector<std::string>{(kept ? "PUT " : "DELETE ") + path});
        EXPECT_EQ(store.control("records/v3/catalog/brands").size(), c.removed ? 0u : 1u);
        // The key is cleared only after the store has confirmed the delete. Clearing it after a
        // refusal would cut the row off from a brand that is still on the store.
        EXPECT_EQ(stored("select oemID from OEM where pk = 2").toInt(), c.removed ? 0 : acme);
        EXPECT_EQ(engine->property("nOEMUpd").toInt(), kept ? 1 : 0);
    }
}

} // namespace
