// The push of categories and brands with a B2B Wave profile through the
// store's own classes against the fake B2B Wave store: added without a store
// key, updated by it, a subcategory under its parent's store key.

#include "WaveStoreSupport.h"

using namespace wavepushtest;
using bk::Value;

namespace {

class WaveCatalogPush : public WavePush {
protected:
    webpushtest::WebEnginePtr engine()
    {
        webpushtest::WebEnginePtr e(make());
        EXPECT_NE(e, nullptr);
        if (e) e->setProperty("lNoImages", true);
        return e;
    }
    void category(int64_t pk, const char* name, int64_t parent, int64_t webKey)
    {
        insertRow("category2", {{"pk", Value(pk)}, {"webPK", Value(webKey)}, {"name", Value(name)},
                                {"fullName", Value(name)}, {"fkParent", Value(parent)},
                                {"webFKTree", Value(int64_t(1))}, {"lastSave", Value(clock)}});
    }
};

TEST_F(WaveCatalogPush, ASubcategoryGoesUnderItsParentsStoreKeyAndAKnownCategoryIsUpdatedByItsOwn)
{
    control("seed/categories", json::array({{{"id", 21}, {"name", "Caps"}, {"parent_id", nullptr}}}));
    category(1, "Caps renamed", 0, 21);
    category(2, "Winter caps", 1, 0);
    category(3, "Staff only", 0, 0);
    catalogue->exec("update category2 set hideOnStoreFront = 1 where pk = 3");
    ASSERT_TRUE(engine()->syncCategories(qlonglong(0)));
    const auto writes = waveLines("categories");
    EXPECT_NE(std::find(writes.begin(), writes.end(), "PATCH categories/21"), writes.end()) << writes.size();
    EXPECT_NE(std::find(writes.begin(), writes.end(), "POST categories"), writes.end());
    const json held = records("categories");
    ASSERT_EQ(held.size(), 3u) << held.dump();
    EXPECT_EQ(held[0]["name"], "Caps renamed");
    EXPECT_TRUE(held[0].value("parent_id", json(0)).is_null()) << "a top-level category has no parent: " << held[0].dump();
    EXPECT_EQ(held[1]["name"], "Winter caps");
    EXPECT_EQ(held[1].value("parent_id", json()), 21) << held[1].dump();
    // Active on the store while the catalogue shows it on the store front.
    for (const json& c : held) EXPECT_EQ(c.value("is_active", json()), c["name"] != "Staff only") << c.dump();
    EXPECT_EQ(stored("select webPK from category2 where pk = 2").toInt(), held[1]["id"].get<int64_t>());
    EXPECT_TRUE(stamped("select lastSync from category2 where pk = 2"));
}

TEST_F(WaveCatalogPush, ABrandIsAddedWithoutAStoreKeyAndUpdatedByItAfterTheStoreSaysItHasIt)
{
    control("seed/brands", json::array({{{"id", 31}, {"name", "Acme"}}}));
    insertRow("OEM", {{"pk", Value(int64_t(1))}, {"oemID", Value(int64_t(31))}, {"name", Value("Acme Arms")},
                      {"lastSave", Value(clock)}});
    insertRow("OEM", {{"pk", Value(int64_t(2))}, {"name", Value("Bolt")}, {"lastSave", Value(clock)}});
    ASSERT_TRUE(engine()->syncOEM(qlonglong(0)));
    const auto writes = waveLines("brands");
    // Brands are not read by id: the store is asked by an id-only update.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "PATCH brands/31"), 2) << "asked, then sent";
    EXPECT_NE(std::find(writes.begin(), writes.end(), "POST brands"), writes.end());
    const json held = records("brands");
    ASSERT_EQ(held.size(), 2u) << held.dump();
    EXPECT_EQ(held[0]["name"], "Acme Arms");
    EXPECT_EQ(held[1]["name"], "Bolt");
    EXPECT_EQ(stored("select oemID from OEM where pk = 2").toInt(), held[1]["id"].get<int64_t>());
    EXPECT_EQ(stored("select oemID from OEM where pk = 1").toInt(), 31);
}

} // namespace
