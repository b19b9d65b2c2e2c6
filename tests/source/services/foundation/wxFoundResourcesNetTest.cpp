// The Foundation resources against the fake site: their endpoints, names
// and keys, the category tree read flat, the item and variant states, the
// variants of one item, and the item image sent as a three-part form.

#include "FoundationTestSupport.h"
#include "wxFoundBrand.h"
#include "wxFoundBuyer.h"
#include "wxFoundCategory.h"
#include "wxFoundFamily.h"
#include "wxFoundItem.h"
#include "wxFoundItemImage.h"
#include "wxFoundItemVariant.h"
#include "wxFoundOrder.h"
#include "wxFoundSubcategory.h"
#include "wxFoundVendor.h"

#include <QFile>
#include <QImage>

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
        {"wxFoundItemImage", "item_images", "ItemImage", "foundItemImage", "webPKC", true},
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

TEST_F(FoundationFake, AnItemImageGoesAsThreeFormFieldsWithItsFile)
{
    const QString file = m_shared.filePath(QStringLiteral("red-lamp-image1.jpg"));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    const qint64 size = QFileInfo(file).size();
    seed("item_images", json::array({{{"id", fid(21)}, {"item_id", fid(1)}, {"sort_order", 1}, {"image_file", "old.jpg"}}}));

    struct Case {
        const char* name;
        bool adding;
        const char* verb;
        std::string path;
        const char* responseFile;
    };
    const Case cases[] = {
        {"a new image", true, "POST", "/api/external/v1/item_images", "BigCommerceItemimageAddResponse.json"},
        {"a replaced file", false, "PUT", "/api/external/v1/item_images/" + fid(21),
         "BigCommerceItemimageUpdateResponse.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto images = make<wxFoundItemImage>();
        images->m_cWebFKProduct = QString::fromStdString(fid(1));
        if (c.adding) {
            images->new_();
            EXPECT_EQ(field(images.p, "webFKProduct"), fid(1)) << "a new row belongs to the item of cWebFKProduct";
        } else {
            ASSERT_EQ(images->query(false, Value(fid(21))), 1);
        }
        images->replace(QStringLiteral("ordinal"), Value(int64_t(2)));
        images->replace(QStringLiteral("imageName"), Value(file.toStdString()));
        ASSERT_TRUE(images->save()) << images->cErrorText().toStdString();
        const json sent = requests().back();
        EXPECT_EQ(sent["method"], c.verb);
        EXPECT_EQ(sent["path"], c.path);
        EXPECT_EQ(sent["headers"].value("Content-Type", "").rfind("multipart/form-data; boundary=", 0), 0u);
        const json& form = sent["form"];
        ASSERT_EQ(form.size(), 3u) << form.dump();
        EXPECT_EQ(form["item_image[item_id]"]["value"], fid(1));
        EXPECT_EQ(form["item_image[sort_order]"]["value"], "2");
        EXPECT_EQ(form["item_image[file]"]["filename"], "red-lamp-image1.jpg");
        EXPECT_EQ(form["item_image[file]"]["content_type"], "image/jpg");
        EXPECT_EQ(form["item_image[file]"]["size"], size);
        EXPECT_FALSE(images->m_cWebPK.isEmpty());
        const auto files = xmlFiles();
        ASSERT_TRUE(files.count(c.responseFile));
        EXPECT_EQ(files.at(c.responseFile).rfind(c.adding ? "HTTP result is 201" : "HTTP result is 200", 0), 0u);
        EXPECT_FALSE(files.count("FoundationItemimageAddRequest.json")) << "no request copy holds the picture";
        // The object's next request is JSON again.
        images->query();
        EXPECT_EQ(requests().back()["headers"].value("Content-Type", ""), "application/json");
    }
    EXPECT_EQ(records("item_images").size(), 2u);

    // A file that cannot be read sends nothing and says why.
    auto images = make<wxFoundItemImage>();
    images->new_();
    images->replace(QStringLiteral("imageName"), Value(m_shared.filePath(QStringLiteral("gone.jpg")).toStdString()));
    const auto before = requests().size();
    EXPECT_FALSE(images->save());
    EXPECT_TRUE(images->m_lRequestFailed);
    EXPECT_FALSE(images->cErrorText().isEmpty());
    EXPECT_EQ(requests().size(), before);
}
