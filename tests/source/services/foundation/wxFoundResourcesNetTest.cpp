// The Foundation resources against the fake site: their endpoints, names
// and keys, the category tree read flat, the item and variant states and
// the variants of one item.

#include "FoundationTestSupport.h"
#include "wxFoundBrand.h"
#include "wxFoundBuyer.h"
#include "wxFoundCategory.h"
#include "wxFoundFamily.h"
#include "wxFoundItem.h"
#include "wxFoundItemVariant.h"
#include "wxFoundOrder.h"
#include "wxFoundSubcategory.h"
#include "wxFoundVendor.h"

using namespace foundationtest;
using bk::Value;
using nlohmann::json;

namespace {

json bodyOf(const json& request) { return json::parse(request["body"].get<std::string>()); }

template <typename T>
Owned<T> madeBy(const char* className)
{
    // As the factory makes them: by class name, then initialised.
    return Owned<T>(qobject_cast<T*>(bkObjectFactory::instance().make(QString::fromLatin1(className))));
}

} // namespace

TEST_F(FoundationFake, EachResourceNamesItsEndpointAliasAndKey)
{
    struct Case {
        const char* cls;
        const char* endpoint;
        const char* resource;
        const char* alias;
        const char* webKey;
        bool addresses;
    };
    const Case cases[] = {
        {"wxFoundBrand", "brands", "Brand", "foundBrand", "webPKC", true},
        {"wxFoundBuyer", "buyers", "Buyer", "foundBuyer", "webPKC", true},
        {"wxFoundCategory", "categories", "Category", "foundCategory", "webPKC", true},
        {"wxFoundItem", "items", "Item", "foundItem", "webPKC", true},
        {"wxFoundFamily", "items", "Item", "foundItem", "webPKC", true},
        {"wxFoundItemVariant", "items/I-1/variants", "ItemVariant", "foundItemVariant", "webVariantPKC", true},
        {"wxFoundVendor", "vendors", "Vendor", "foundVendor", "webPKC", true},
        {"wxFoundOrder", "", "", "", "webPKC", false},
        {"wxFoundSubcategory", "", "", "", "webPKC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        auto o = madeBy<wxFoundBizObj>(c.cls);
        ASSERT_TRUE(o);
        // The variants' endpoint names the item they belong to.
        if (auto* variant = qobject_cast<wxFoundItemVariant*>(o.p)) variant->m_cItemID = QStringLiteral("I-1");
        EXPECT_EQ(o->property("cEndPoint").toString().toStdString(), c.endpoint);
        EXPECT_EQ(o->m_cResource.toStdString(), c.resource);
        EXPECT_EQ(o->m_cWebPKField.toStdString(), c.webKey);
        if (*c.alias) EXPECT_EQ(o->alias().toStdString(), c.alias);
        if (c.addresses) {
            EXPECT_TRUE(o->isField(QString::fromLatin1(c.webKey)));
            continue;
        }
        // The placeholders ask nothing of the platform.
        const auto before = requests().size();
        EXPECT_EQ(o->query(), 0);
        EXPECT_TRUE(o->m_lRequestFailed);
        EXPECT_FALSE(o->save());
        EXPECT_FALSE(o->isIDInStore(Value(fid(1))));
        EXPECT_EQ(requests().size(), before);
    }
    auto sub = make<wxFoundSubcategory>();
    EXPECT_TRUE(sub->cAPIPath().isEmpty());
}

TEST_F(FoundationFake, TheCategoryTreeIsReadFlatEachCategoryAfterItsDescendants)
{
    seed("categories",
         json::array({{{"id", fid(1)},
                       {"title", "Outdoor"},
                       {"children", json::array({{{"id", fid(2)},
                                                  {"title", "Tents"},
                                                  {"children", json::array({{{"id", fid(3)}, {"title", "Dome tents"}}})}},
                                                 {{"id", fid(4)}, {"title", "Stoves"}, {"children", json::array()}}})}},
                      {{"id", fid(5)}, {"title", "Indoor"}}}));
    auto cats = make<wxFoundCategory>();
    EXPECT_EQ(cats->query(), 5);
    std::vector<std::string> names;
    for (cats->goTop(); !cats->eof(); cats->skip(1)) names.push_back(field(cats.p, "name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Dome tents", "Tents", "Stoves", "Outdoor", "Indoor"}));
    cats->goTop();
    EXPECT_EQ(field(cats.p, "webPKC"), fid(3));
}

TEST_F(FoundationFake, AnItemIsActiveOnlyWhilePublishedAndSavesItsStateAsTheStatus)
{
    seed("items", json::array({{{"id", fid(1)}, {"title", "Lamp"}, {"status", "published"}},
                               {{"id", fid(2)}, {"title", "Chair"}, {"status", "archived"}},
                               {{"id", fid(3)}, {"title", "Desk"}, {"status", "draft"}}}));
    auto items = make<wxFoundItem>();
    ASSERT_EQ(items->query(), 3);
    std::vector<bool> active;
    for (items->goTop(); !items->eof(); items->skip(1)) active.push_back(items->getValue(QStringLiteral("active")).toBool());
    EXPECT_EQ(active, (std::vector<bool>{true, false, false}));

    struct Case {
        bool active;
        const char* status;
    };
    for (const Case& c : {Case{true, "published"}, Case{false, "draft"}}) {
        SCOPED_TRACE(c.status);
        auto item = make<wxFoundFamily>();
        item->new_();
        EXPECT_EQ(item->getValue(QStringLiteral("quantity_multiplier")).toInt(), 1);
        item->replace(QStringLiteral("name"), Value("Tent"));
        item->replace(QStringLiteral("active"), Value(c.active));
        ASSERT_TRUE(item->save()) << item->cErrorText().toStdString();
        const json body = bodyOf(requests().back());
        EXPECT_EQ(body["item"]["status"], c.status);
        EXPECT_EQ(body["item"]["active"], c.active) << "active stays in the record";
        EXPECT_EQ(body["item"]["quantity_multiplier"], 1);
        // Items take no handle from their title.
        EXPECT_FALSE(body["item"]["handle"].get<std::string>() == "tent");
    }
}

TEST(FoundationVariantStatus, TheOutgoingSkuStatusDecidesTheStatus)
{
    struct Case {
        const char* skuStatus;
        const char* status;
    };
    const Case cases[] = {{"T", "active"}, {"t", "active"}, {".T.", "active"}, {"F", "inactive"},
                          {".F.", "inactive"}, {"yes", "inactive"}};
    wxFoundItemVariant variant;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skuStatus);
        auto record = rec({{"sku_status", Value(c.skuStatus)}, {"title", Value("Red")}, {"handle", Value("x")}});
        variant.preSaveHook(record);
        EXPECT_EQ(record->get("status").text(), c.status);
        EXPECT_EQ(record->get("handle").text(), "x") << "variants take no handle from their title";
    }
    auto none = rec({{"title", Value("Red")}});
    variant.preSaveHook(none);
    EXPECT_FALSE(none->hasProperty("status"));
}

TEST_F(FoundationFake, VariantsBelongToTheItemOfcItemIDAndGoNowhereWithoutIt)
{
    seed("items", json::array({{{"id", fid(1)}, {"title", "Shirt"}}}));
    seed("variants", json::array({{{"id", fid(11)}, {"item_id", fid(1)}, {"status", "active"}, {"sku_status", "x"}},
                                  {{"id", fid(12)}, {"item_id", fid(1)}, {"status", "inactive"}, {"sku_status", "x"}},
                                  {{"id", fid(13)}, {"item_id", fid(9)}, {"status", "active"}, {"sku_status", "x"}}}));
    auto variants = make<wxFoundItemVariant>();
    // Without the item's id nothing is asked or sent.
    EXPECT_EQ(variants->query(), 0);
    EXPECT_EQ(variants->cErrorText(), QStringLiteral("No item id set for the variant."));
    variants->new_();
    EXPECT_FALSE(variants->save());
    EXPECT_EQ(variants->cErrorText(), QStringLiteral("No item id set for the variant."));
    EXPECT_TRUE(variants->m_lRequestFailed);
    EXPECT_TRUE(requests().empty());

    variants->m_cItemID = QString::fromStdString(fid(1));
    ASSERT_EQ(variants->query(), 2);
    EXPECT_EQ(requestLines().back(), "GET items/" + fid(1) + "/variants?page=1&limit=100");
    std::vector<bool> active;
    for (variants->goTop(); !variants->eof(); variants->skip(1))
        active.push_back(variants->getValue(QStringLiteral("active")).toBool());
    EXPECT_EQ(active, (std::vector<bool>{true, false}));
    variants->goTop();
    EXPECT_EQ(variants->m_cWebPK.toStdString(), fid(11)) << "the key field is webVariantPKC";

    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        variants->new_();
        variants->replace(QStringLiteral("active"), Value(on));
        ASSERT_TRUE(variants->save()) << variants->cErrorText().toStdString();
        const json sent = requests().back();
        EXPECT_EQ(sent["path"], "/api/external/v1/items/" + fid(1) + "/variants");
        const json body = bodyOf(sent);
        EXPECT_EQ(body["itemvariant"]["sku_status"], on ? ".T." : ".F.");
        EXPECT_EQ(body["itemvariant"]["status"], on ? "active" : "inactive");
    }
}
