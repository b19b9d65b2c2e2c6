/*
 * Makes catalogue resource objects through the object factory and checks what each one is built
 * from. Two tables drive the first tests, and each of their rows runs with the OAuth setting on
 * and off, because the endpoint can depend on it. Later tests stay in memory: they clean image
 * addresses, take the local snapshot from a catalogue row, add metadata entries and turn a store's
 * JSON answer into cursor rows. The last one checks that operations can be reached by name through
 * the object adapter. Objects come from the fixture's make(), which configures the shared host
 * first and then asks the factory.
 */
#include "WebApiTestSupport.h"

#include "Names.h"
#include "TextCompare.h"
#include "QObjectAdapter.h"
#include "bcProduct.h"
#include "bcProductImage.h"
#include "bcProductVariantMetafield.h"

using namespace webapitest;
using bk::Value;

namespace {

// A new fixture object, and with it a new TestHost, is built for each test, so the settings one
// test makes on its host member are not handed on to the next.
class CatalogResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is prepared before anything else, since make() goes straight to its
        // singleton instance.
        ensureFactory();
        host.setAPIHost("https://api.example.test/");
        host.setAPIPath("https://store.example.test/api/v2/");
    }
    // The OAuth setting is written before the object exists and stays on the host until the next
    // call. As legacy defaults to false, a plain make() after a legacy one switches OAuth on
    // again. The result is an untyped QObject: callers narrow it with qobject_cast, which turns a
    // wrong class into null, and hand it to Owned.
    QObject* make(const char* key, bool legacy = false)
    {
        host.setUseOAuth(!legacy);
        bkObjectFactory& f = bkObjectFactory::instance();
        return f.make(QString::fromLatin1(key));
    }

    TestHost host;
};

// The class and resource the factory made, and its name.
void expectMadeAs(bcBizObj* o, const char* cls, const char* resource)
{
    // className() returns a C string, so the std::string on the other side makes this a comparison
    // of text and not of pointers.
    EXPECT_EQ(o->metaObject()->className(), std::string(cls));
    EXPECT_EQ(o->property("name").toString(), cls);
    EXPECT_EQ(o->m_cResource, resource);
}

// Exactly the tags named (comma-separated, "" for none) on an open cursor.
void expectTags(bcBizObj* o, const char* names)
{
    // A fatal assertion in a helper leaves the helper only, so the calling test goes on after a
    // closed cursor. The stop is still needed here, because the lines below go through cursor().
    ASSERT_TRUE(o->isOpen());
    // Without SkipEmptyParts an empty string would split into one empty name, and a class without
    // tags, such as bcProductReview, would be expected to have one tag.
    const QStringList tags = QString::fromLatin1(names).split(',', Qt::SkipEmptyParts);
    for (const QString& tag : tags) EXPECT_TRUE(o->cursor()->isTag(tag.toStdString())) << tag.toStdString();
    // The loop shows that the named tags exist; the count shows that there are no others. For
    // "attrID,sku" both must be found and tagCount() must be 2.
    EXPECT_EQ(o->cursor()->tagCount(), tags.size());
}

// What each resource class is made of: factory key, class, resource name
// (also the log files'), endpoint on both paths, web key field, page size
// and the tags the engines seek on.
struct ResourceCase {
    const char* key;
    const char* cls;
    const char* resource;
    const char* endpoint;
    const char* legacyEndpoint;
    const char* webKey;
    int pageSize;
    const char* tags; // tag names, comma-separated, "" for none
};
// Key and class differ where the factory maps one to the other: bcProductAttr makes a
// bcProductVariant. Only the bcProduct row has two different endpoints, "products" with OAuth and
// "products.json" without; the other rows repeat one path. The 12 and 77 inside the paths are the
// parent ids the test sets. Tag names are written as each class spells them, so webPK and WebPK
// both occur.
const ResourceCase kResources[] = {
    {"bcProduct", "bcProduct", "Products", "products", "products.json", "productNumber", 100, "name,productNo"},
    {"bcProductSKU", "bcProductSKU", "ProductsSKUs", "products/12/skus.json", "products/12/skus.json", "attributeID", 50,
     "attrID,sku"},
    {"bcProductAttr", "bcProductVariant", "ProductVariant", "catalog/products/12/variants",
     "catalog/products/12/variants", "attributeID", 50, "attrID,sku"},
    {"bcProductOption", "bcProductOption", "ProductsOptions", "products/12/options.json", "products/12/options.json",
     "webPK", 50, "webPK,webFKOpt"},
    {"bcProductRule", "bcProductRule", "ProductsRules", "products/12/rules.json", "products/12/rules.json", "webPK", 250,
     "webFKSKU"},
    {"bcProductImage", "bcProductImage", "ProductsImages", "products/12/images.json", "products/12/images.json",
     "webPK", 50, "WebPK"},
    {"bcProductCustomField", "bcProductCustomField", "ProductsCustomFields", "products/12/custom_fields.json",
     "products/12/custom_fields.json", "webPK", 50, "WebPK,name"},
    {"bcProductConfigurableField", "bcProductConfigurableField", "ProductsConfigurableFields",
     "products/12/configurable_fields.json", "products/12/configurable_fields.json", "webPK", 50, "WebPK"},
    {"bcProductReview", "bcProductReview", "ProductsReviews", "products/12/reviews.json", "products/12/reviews.json",
     "webPK", 50, ""},
    {"bcProductVideo", "bcProductVideo", "ProductsVideos", "products/12/videos.json", "products/12/videos.json", "webPK",
     50, "WebPK"},
    {"bcProductMeta", "bcProductMetafield", "ProductMetafield", "catalog/products/12/metafields",
     "catalog/products/12/metafields", "webPK", 50, "webPK,key"},
    {"bcProductVariantMeta", "bcProductVariantMetafield", "ProductVariantMetafield",
     "catalog/products/12/variants/77/metafields", "catalog/products/12/variants/77/metafields", "webPK", 50,
     "webPK,key"},
    {"bcProductModifier", "bcProductModifier", "ProductModifier", "catalog/products/12/modifiers",
     "catalog/products/12/modifiers", "webPK", 50, "dispName"},
};

TEST_F(CatalogResource, EachClassItsResourceEndpointKeyPagesAndTags)
{
    for (const ResourceCase& c : kResources) {
        for (bool legacy : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (legacy ? " legacy" : ""));
            Owned<bcBizObj> o(qobject_cast<bcBizObj*>(make(c.key, legacy)));
            // Null means that the factory made nothing or made something that is no bcBizObj. The
            // assertion ends the whole test, so the rows after it are not tried.
            ASSERT_TRUE(o);
            expectMadeAs(o.p, c.cls, c.resource);
            // Both parent ids go in before cEndPoint() is read, because the path is built from
            // them. The variant metafields need the two together:
            // catalog/products/12/variants/77/metafields.
            o->m_nWebFKProduct = 12;
            // Set by name because bcBizObj is the static type here. On a class that does not
            // declare the property, Qt stores a dynamic one and returns false, so the result is
            // not checked and one line serves all rows.
            o->setProperty("nWebFKVariant", 77);
            EXPECT_EQ(o->cEndPoint(), legacy ? c.legacyEndpoint : c.endpoint);
            EXPECT_EQ(o->m_cWebPK, c.webKey);
            EXPECT_EQ(o->m_nIterationBlockSize, c.pageSize);
            EXPECT_EQ(o->m_nMaxQueryIterations, 1000);
            // With nothing else asked of the object, the page size is the whole query:
            // bcProductRule gives "?limit=250".
            EXPECT_EQ(o->getQueryParms(), "?limit=" + QString::number(c.pageSize));
            expectTags(o.p, c.tags);
        }
    }
}

// The store's shared options and the family: what each is made of, with
// the property that fills its endpoint's parent id and its cap on pages.
struct SharedCase {
    const char* key;
    const char* cls;
    const char* resource;
    const char* parentKey; // "" for none
    const char* endpoint;  // with the parent id 12
    const char* legacyEndpoint;
    int pageSize;
    int maxPages;
    const char* tags;
};
// bcOptionset and bcOptionSet are two keys for one class, hence the twin rows. bcFamily reports
// the resource "Products" and shares endpoint, page size and tags with bcProduct. bcOptionValue is
// the one row with another cap: 20 pages of 250 make at most 5000 values.
const SharedCase kShared[] = {
    {"bcOption", "bcOption", "Options", "", "options", "options.json", 50, 1000, "webPK,name"},
    {"bcOptionset", "bcOptionset", "Optionsets", "", "optionsets", "optionsets.json", 50, 1000, "webPK,name"},
    {"bcOptionSet", "bcOptionset", "Optionsets", "", "optionsets", "optionsets.json", 50, 1000, "webPK,name"},
    {"bcOptionsetOption", "bcOptionsetOption", "OptionsetsOptions", "nWebFKOptionset", "optionsets/12/options.json",
     "optionsets/12/options.json", 50, 1000, "webPK,wFKOption,name,ordinal"},
    {"bcOptionValue", "bcOptionValue", "OptionsValues", "nWebFKOption", "options/12/values.json",
     "options/12/values.json", 250, 20, "WebPK,Value,sortOrder"},
    {"bcFamily", "bcFamily", "Products", "", "products", "products.json", 100, 1000, "name,productNo"},
};

TEST_F(CatalogResource, SharedOptionsAndFamiliesTheirResourcesPathsAndTags)
{
    for (const SharedCase& c : kShared) {
        for (bool legacy : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (legacy ? " legacy" : ""));
            Owned<bcBizObj> o(qobject_cast<bcBizObj*>(make(c.key, legacy)));
            ASSERT_TRUE(o);
            expectMadeAs(o.p, c.cls, c.resource);
            EXPECT_EQ(o->m_cParentFKProperty, c.parentKey);
            // setProperty() returns true only for a property the class declares. A misspelt name
            // would otherwise become a dynamic property and show up merely as a wrong endpoint. An
            // empty parentKey skips the step.
            if (*c.parentKey) EXPECT_TRUE(o->setProperty(c.parentKey, 12)) << "a declared property";
            EXPECT_EQ(o->cEndPoint(), legacy ? c.legacyEndpoint : c.endpoint);
            EXPECT_EQ(o->m_nIterationBlockSize, c.pageSize);
            EXPECT_EQ(o->m_nMaxQueryIterations, c.maxPages);
            expectTags(o.p, c.tags);
        }
    }
    // A new family starts without stock tracking; its members track it.
    Owned<bcBizObj> family(qobject_cast<bcBizObj*>(make("bcFamily")));
    family->new_();
    EXPECT_EQ(family->getValue("inventory_tracking", Value(true)), Value("none"));
}

TEST_F(CatalogResource, TheShippedLookupRowsNameTheStoreClasses)
{
    bk::CursorPtr t = bk::loadReferenceTable(std::string(WEXMORA_TABLES_DIR) + "/classFactory.csv");
    struct Row { const char* key; const char* cls; };
    // In the first three rows the key differs from the class, so these are the ones where the
    // table really translates a name.
    const Row rows[] = {{"bcProductAttr", "bcProductVariant"},
                        {"bcProductMeta", "bcProductMetafield"},
                        {"bcProductVariantMeta", "bcProductVariantMetafield"},
                        // The web engine's objects, by the keys the profile's prefix makes.
                        {"bcProduct", "bcProduct"}, {"bcProductSKU", "bcProductSKU"}, {"bcFamily", "bcFamily"},
                        {"bcCustomer", "bcCustomer"}, {"bcFFLOptions", "bcFFLOptions"}, {"bcCoupon", "bcCoupon"},
                        {"bcProductCustomField", "bcProductCustomField"}, {"bcProductReview", "bcProductReview"},
                        {"bcRedirect", "bcRedirect"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        bool found = false;
        // Records count from 1 up to and including reccount(). The scan ends at the first row
        // where both columns fit, so a row with the right key and another class does not end it.
        // Trailing blanks are cut from both columns; the key may differ in case, the class may
        // not.
        for (bk::RecNo i = 1; i <= t->reccount() && !found; ++i)
            found = bk::iequals(bk::rtrim(t->value(i, "searchKey").text()), r.key) &&
                    bk::rtrim(t->value(i, "class").text()) == r.cls;
        EXPECT_TRUE(found);
        // A row in the table is not enough: the class must also be registered under its name, and
        // the factory must answer the key with it.
        EXPECT_TRUE(bkObjectFactory::isRegistered(QString::fromLatin1(r.cls)));
        EXPECT_TRUE(bkObjectFactory::instance().getClass(QString::fromLatin1(r.key)).contains(QString::fromLatin1(r.cls)));
    }
}

TEST_F(CatalogResource, ImageAddressesLoseTheirQueryOnly)
{
    struct Case { const char* in; const char* out; };
    // The second row has two question marks and loses everything from the first one on; a cut at
    // the last would leave "?c=1" behind.
    const Case cases[] = {
        {"https://cdn.example.test/p/1/a.jpg?c=1", "https://cdn.example.test/p/1/a.jpg"},
        {"https://cdn.example.test/p/1/a.jpg?c=1?d=2", "https://cdn.example.test/p/1/a.jpg"},
        // A photo row keeps an address that has no query at all.
        {"https://cdn.example.test/p/1/a.jpg", "https://cdn.example.test/p/1/a.jpg"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bcProductImage::fixURL(c.in), c.out) << c.in;

    Owned<bcProductImage> images(qobject_cast<bcProductImage*>(make("bcProductImage")));
    // Store and catalogue name the same four addresses differently. Each record holds one set of
    // names only, so fixURLs() has to cope with the other four being absent. It changes the record
    // in place.
    auto store = bk::Record::make();
    auto catalogue = bk::Record::make();
    for (const char* n : {"standard_url", "thumbnail_url", "tiny_url", "zoom_url"}) store->set(n, Value("http://x/a.jpg?c=1"));
    for (const char* n : {"urlStandard", "urlThumbnail", "urlTiny", "urlZoom"}) catalogue->set(n, Value("http://x/b.jpg?c=1"));
    images->fixURLs(store);
    images->fixURLs(catalogue);
    for (const char* n : {"standard_url", "thumbnail_url", "tiny_url", "zoom_url"}) EXPECT_EQ(store->get(n), Value("http://x/a.jpg")) << n;
    for (const char* n : {"urlStandard", "urlThumbnail", "urlTiny", "urlZoom"})
        EXPECT_EQ(catalogue->get(n), Value("http://x/b.jpg")) << n;
}

TEST_F(CatalogResource, LocalSnapshotHoldsWhatOutlivesTheSave)
{
    Owned<bcProduct> product(qobject_cast<bcProduct*>(make("bcProduct")));
    ASSERT_TRUE(product);

    // This record and the member below share alwaysSyncAsProduct, doNotHideZeroQty and
    // webFKOptionSet, yet their snapshots keep different fields: the family's drops the first, the
    // member's drops the option set. A field added to one list therefore does not appear in the
    // other by itself.
    auto family = bk::Record::make();
    // The value 1 is a mere filler, as only the presence of these fields is checked.
    for (const char* f : {"webFKOptionSet", "webFKOption1", "webFKOption2", "webFKOption3", "attribute1Label",
                          "attribute2Required", "attribute3DisplayType", "attribute1Values"})
        family->set(f, Value(int64_t(1)));
    family->set("doNotHideZeroQty", Value(true));
    family->set("active", Value(false));
    family->set("alwaysSyncAsProduct", Value(true));
    family->set("name", Value("Boots"));
    const bk::RecordPtr snap = product->makeLocalRecord(family);
    EXPECT_TRUE(snap->hasProperty("webFKOption3"));
    EXPECT_TRUE(snap->hasProperty("attribute2Required"));
    EXPECT_FALSE(snap->hasProperty("alwaysSyncAsProduct"));
    EXPECT_FALSE(snap->hasProperty("name"));
    EXPECT_EQ(snap->get("active"), Value(false));

    auto member = bk::Record::make();
    member->set("alwaysSyncAsProduct", Value(true));
    member->set("doNotHideZeroQty", Value(false));
    member->set("webFKOptionSet", Value(int64_t(4)));
    const bk::RecordPtr other = product->makeLocalRecord(member);
    EXPECT_EQ(other->get("alwaysSyncAsProduct"), Value(true));
    EXPECT_FALSE(other->hasProperty("webFKOptionSet"));

    // Only a catalogue row replaces the snapshot; a store record does not.
    product->new_();
    product->setRecord(member);
    // Stops the test before the next line would dereference an empty snapshot.
    ASSERT_TRUE(product->m_oLocalRecord);
    EXPECT_EQ(product->m_oLocalRecord->get("alwaysSyncAsProduct"), Value(true));
    auto answer = bk::Record::make();
    answer->set("name", Value("From the store"));
    product->setRecord(answer);
    // The answer holds just a name, so a snapshot rebuilt from it could not give this value;
    // reading true shows that the member's snapshot is still in place.
    EXPECT_EQ(product->m_oLocalRecord->get("alwaysSyncAsProduct"), Value(true));
    // The snapshot is also reachable by property name, without the m_ prefix, and must arrive
    // there as an object and not as an empty value.
    EXPECT_EQ(bk::QObjectAdapter::toValue(bk::QObjectAdapter::readProperty(product.p, "oLocalRecord")).isObject(), true);
}

TEST_F(CatalogResource, MetadataEntriesOnlyForValues)
{
    Owned<bcProduct> p(qobject_cast<bcProduct*>(make("bcProduct")));
    // The Value refers to a shared collection, which is why addMetaData() can append to it
    // although the variable is const.
    const Value list(std::static_pointer_cast<bk::Object>(bk::Collection::make()));
    // A value of blanks alone is refused with false and leaves no entry; the comparison below
    // finds only the one added after it.
    EXPECT_FALSE(p->addMetaData(list, "shipping.origin-locations", "  "));
    EXPECT_TRUE(p->addMetaData(list, "shipping.origin-locations", "Warehouse A"));
    // Both sides are parsed, so spacing and member order do not count. The key is the value in
    // lower case: "Warehouse A" is filed under "warehouse a".
    EXPECT_EQ(nlohmann::json::parse(p->serialize(list)),
              nlohmann::json::parse(R"([{"namespace":"shipping.origin-locations","key":"warehouse a","value":"Warehouse A"}])"));
}

TEST_F(CatalogResource, StoreRecordsBecomeRows)
{
    Owned<bcProduct> p(qobject_cast<bcProduct*>(make("bcProduct")));
    // One object instead of an array, which must still give exactly one row. The id arrives as
    // productNumber, custom_url as url, the list [3,14] as the text "3,14", and the origin
    // location is lifted out of the nested metadata.
    const Value answer = p->deserialize(R"({"id":5,"name":"Scarf","categories":[3,14],
        "metadata":{"shippingOriginLocations":[{"key":"a","value":"Dock 2"}]},"custom_url":"/scarf/"})");
    p->fillFromCollection(answer);
    ASSERT_EQ(p->reccount(), 1);
    p->goTop();
    EXPECT_EQ(p->getValue("categories", Value(true)), Value("3,14"));
    EXPECT_EQ(p->getValue("shqOriginLocations", Value(true)), Value("Dock 2"));
    EXPECT_EQ(p->getValue("productNumber"), Value(int64_t(5)));
    EXPECT_EQ(p->getValue("url", Value(true)), Value("/scarf/"));
    // A new row starts with simple tracking and no categories.
    p->m_aCategories = QVariantList{7};
    // The 7 set just before is a leftover that new_() has to clear. The cleared state is a list
    // with one null element, not an empty list.
    p->new_();
    EXPECT_EQ(p->getValue("inventory_tracking", Value(true)), Value("simple"));
    EXPECT_EQ(p->m_aCategories, QVariantList{QVariant()});
    EXPECT_TRUE(p->lAdd());
}

TEST_F(CatalogResource, ContractOperationsAnswerByName)
{
    Owned<bcProduct> p(qobject_cast<bcProduct*>(make("bcProduct")));
    for (const char* op : {"query", "isInStore", "save", "delete_", "getCount", "setRecord", "getURL",
                           "makeLocalRecord", "addMetaData"})
        EXPECT_TRUE(bk::QObjectAdapter::hasMethod(p.p, op)) << op;
    Owned<bcBizObj> image(qobject_cast<bcBizObj*>(make("bcProductImage")));
    // fixURL is a static function in C++, but here it is found by name on an instance, as a caller
    // without the class's header would do it.
    EXPECT_EQ(bk::QObjectAdapter::invoke(image.p, "fixURL", {Value("a.jpg?x")}), Value("a.jpg"));
    Owned<bcBizObj> modifier(qobject_cast<bcBizObj*>(make("bcProductModifier")));
    EXPECT_TRUE(bk::QObjectAdapter::hasMethod(modifier.p, "raiseOptionValueIDs"));
}

} // namespace
