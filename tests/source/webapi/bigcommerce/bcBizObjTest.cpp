/*
 * Checks how the store objects turn a profile, a field map and local records into endpoints, query
 * text and remote records, and how they judge the answers that come back. Each Resource test gets
 * its own TestHost, and profile settings are made on it before makeObject builds the object that
 * depends on them. Answers are literal JSON passed through parse. Most expectations are exact
 * strings or lists, so a changed field order or separator shows up here. The class lookup test
 * also writes to the process-wide Globals and has to release its entry itself.
 */
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "WebApiTestSupport.h"
#include "bcBizObjV3Array.h"
#include "bkAPIGraphQLBizObj.h"
#include "bkwJSONSerializer.h"

using namespace webapitest;
using bk::Value;

namespace {

Value parse(const char* json)
{
    // Empty text skips the deserializer and gives a default Value, so the "" rows in the tables
    // below stand for an answer without content.
    bkwJSONSerializer s;
    return *json ? s.deserializeJSON(json) : Value();
}

class Resource : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after the test body, so the objects made in a body go
    // before the host they were made under.
    TestHost host;
};

TEST_F(Resource, AnotherWebStoreMakesNoObject)
{
    // Has to precede makeObject, because the refusal happens while the object is being made: the
    // caller gets null and exactly one message.
    host.setWebApp("Shopify");
    EXPECT_EQ(makeObject<bcTestProducts>(), nullptr);
    EXPECT_EQ(host.messages, QStringList{"Currently configured for Shopify!"});
}

TEST_F(Resource, PathsEndpointsAndCursorFromTheProfileAndTheMap)
{
    host.setAPIHost("https://api.example.test/");
    Owned<bcTestProducts> oauth(makeObject<bcTestProducts>());
    ASSERT_TRUE(oauth);
    EXPECT_EQ(oauth->cAPIPath(), "https://api.example.test/stores/fakestore/v2/");
    EXPECT_EQ(oauth->cEndPoint(), "products");
    EXPECT_EQ(oauth->alias(), "bcProducts");
    // The list is compared in the order of the map. A type such as N(12,2) holds a comma itself,
    // so the text can't be split into fields at commas alone.
    EXPECT_EQ(oauth->getFields(),
              "webPK I,name C(60),sku C(40),price N(12,2),qty I,hidden L,description M,lastModified T,releaseDate D,"
              "imageId I");
    EXPECT_EQ(oauth->getQueryParms(), "?limit=50");

    // Without OAuth the configured API path is used whole, with no stores/fakestore part, and the
    // endpoint gains the .json ending. A second object is made under the changed settings.
    host.setUseOAuth(false);
    host.setAPIPath("https://shop.example.test/api/v2/");
    Owned<bcTestProducts> legacy(makeObject<bcTestProducts>());
    EXPECT_EQ(legacy->cAPIPath(), "https://shop.example.test/api/v2/");
    EXPECT_EQ(legacy->cEndPoint(), "products.json");
    legacy->setCEndPoint("products/{id}/skus.json");
    // Names the property whose value replaces {id}: m_nWebFKProduct is 123, so
    // products/{id}/skus.json becomes products/123/skus.json.
    legacy->m_cParentFKProperty = "nWebFKProduct";
    legacy->m_nWebFKProduct = 123;
    EXPECT_EQ(legacy->cEndPoint(), "products/123/skus.json");
    auto remote = bk::Record::make();
    remote->set("id", Value(int64_t(9)));
    // Saving drops the .json ending and appends the remote record's id, here 9.
    EXPECT_EQ(legacy->getSaveEndpoint(remote), "products/123/skus/9");
    // With true as second argument the id 9 is left out and the address is the whole collection.
    EXPECT_EQ(legacy->getDeleteEndpoint("9", true), "products/123/skus");
    // The ampersand has to be escaped as %26; left bare it would end the sku value after the A and
    // start another parameter.
    EXPECT_EQ(legacy->getNameURL("A&B"), "products/123/skus.json?sku=A%26B");
}

// The shell, the forms and scripts reach a store object by operation name
// only; records go in and out as name objects.
TEST_F(Resource, ContractOperationsAnswerByName)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    using bk::QObjectAdapter;
    // new_ and delete_ carry an underscore because the plain words are reserved in C++, and
    // callers by name have to use that spelling too.
    for (const char* op : {"query", "isInStore", "save", "delete_", "getCount", "goTop", "skip", "eof", "getRecord",
                           "getValue", "seek", "setRecord", "new_", "insert"})
        EXPECT_TRUE(QObjectAdapter::hasMethod(p.p, op)) << op;

    for (const char* name : {"Scarf", "Hat"}) {
        auto rec = bk::Record::make();
        rec->set("name", Value(name));
        QObjectAdapter::invoke(p.p, "insert", {Value(std::static_pointer_cast<bk::Object>(rec))});
    }
    // Puts the object into add mode, so the setRecord that follows fills a third row and leaves
    // Hat as it was.
    QObjectAdapter::invoke(p.p, "new_", {});
    EXPECT_TRUE(p->lAdd());
    auto rec = bk::Record::make();
    rec->set("name", Value("Gloves"));
    QObjectAdapter::invoke(p.p, "setRecord", {Value(std::static_pointer_cast<bk::Object>(rec))});

    // The tree view's walk.
    QObjectAdapter::invoke(p.p, "goTop", {});
    QStringList names;
    // eof is asked before the first getRecord, so an empty cursor would give no names; the skip at
    // the end of the body is what lets the loop finish.
    while (!QObjectAdapter::invoke(p.p, "eof", {}).toBool()) {
        const Value row = QObjectAdapter::invoke(p.p, "getRecord", {});
        // Trimmed so that padding of the C(60) field can't affect the comparison.
        names << QString::fromStdString(row.object()->getProperty("name").text()).trimmed();
        QObjectAdapter::invoke(p.p, "skip", {});
    }
    EXPECT_EQ(names, (QStringList{"Scarf", "Hat", "Gloves"}));
    // The tag has to exist before the seek that names it. Its key is the upper-case name, which is
    // why HAT finds the row holding Hat; getValue then reads from the row the seek stopped on.
    p->addTag("name", "UPPER(name)");
    EXPECT_TRUE(QObjectAdapter::invoke(p.p, "seek", {Value("HAT"), Value("name")}).toBool());
    EXPECT_EQ(QObjectAdapter::invoke(p.p, "getValue", {Value("name"), Value(true)}), Value("Hat"));
    // Anything but a name object is no record.
    EXPECT_THROW(QObjectAdapter::invoke(p.p, "insert", {Value(int64_t(5))}), bkRuntimeError);
}

TEST_F(Resource, NextPageByPageOrByMinId)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    // The next page is the number of iterations done plus one: 1 gives page=2. With 2 done, the
    // page=2 already in the text is replaced by page=3 and min_id=7 stays.
    p->m_nIterations = 1;
    EXPECT_EQ(p->getQueryIterationParms("?limit=50", Value()), "?limit=50&page=2");
    p->m_nIterations = 2;
    EXPECT_EQ(p->getQueryIterationParms("?limit=50&min_id=7&page=2", Value()), "?limit=50&min_id=7&page=3");
    // Two rows came back for a block size of two. The last id is 9, so the next request starts at
    // 9 + 1 = 10 and row 9 isn't fetched again.
    p->m_nIterationBlockSize = 2;
    EXPECT_EQ(p->getQueryIterationParms("?min_id=1", parse("[{\"id\":4},{\"id\":9}]")), "?min_id=10");
}

TEST_F(Resource, RemapToStoreDropsReadOnlyAndUnmappedMembersAndInvertsFlags)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    auto local = bk::Record::make();
    local->set("webPK", Value(int64_t(5)));
    local->set("name", Value("Scarf   "));
    local->set("hidden", Value(true));
    // Mapped but read-only, so it must not reach the store; notMapped below is dropped for having
    // no row in the map.
    local->set("lastModified", Value(bk::DateTime::fromParts(2015, 1, 5, 9, 0, 0)));
    local->set("releaseDate", Value(bk::Date::fromYmd(2015, 1, 5)));
    local->set("notMapped", Value(int64_t(1)));
    const bk::RecordPtr remote = p->remapToBC(local);
    EXPECT_EQ(remote->propertyNames(), (std::vector<std::string>{"id", "name", "is_visible", "preorder_release_date"}));
    EXPECT_EQ(remote->get("name"), Value("Scarf"));
    // The two flags have opposite meanings, so hidden true has to leave as is_visible false. The
    // way back inverts again: is_visible true arrives as hidden false.
    EXPECT_EQ(remote->get("is_visible"), Value(false));
    // A fatal check, because the next line reads the value as text. A plain date is sent as
    // midnight of that day, and the comparison stops before the time zone.
    ASSERT_TRUE(remote->get("preorder_release_date").isText());
    EXPECT_TRUE(remote->get("preorder_release_date").text().starts_with("Mon, 5 Jan 2015 00:00:00 "));

    // The store sends the price as the text 89.5000 and the local record must hold the number
    // 89.5. The brand object isn't listed as a sub-node, so nothing of it is kept.
    const bk::RecordPtr back = p->remapToWX(std::dynamic_pointer_cast<bk::Record>(
        parse("{\"id\":5,\"name\":\"Scarf\",\"price\":\"89.5000\",\"is_visible\":true,\"warranty\":null,"
              "\"brand\":{\"url\":\"u\",\"resource\":\"/brands/1\"}}")
            .object()));
    EXPECT_EQ(back->get("webPK"), Value(int64_t(5)));
    EXPECT_EQ(back->get("price"), Value(89.5));
    EXPECT_EQ(back->get("hidden"), Value(false));
    EXPECT_FALSE(back->hasProperty("brand"));

    // A nested object listed as a sub-node is flattened without a request:
    // mapped members by their row, the others as parent_member.
    p->m_cParseSubNodes = "primary_image";
    const bk::RecordPtr flat = p->remapToWX(std::dynamic_pointer_cast<bk::Record>(
        parse("{\"id\":5,\"primary_image\":{\"id\":\"31\",\"zoom_url\":\"z.jpg\"}}").object()));
    // The mapped member goes to its own field and changes type on the way, from the text 31 to the
    // integer 31.
    EXPECT_EQ(flat->get("imageId"), Value(int64_t(31)));
    EXPECT_EQ(flat->get("primary_image_zoom_url"), Value("z.jpg"));
}

TEST_F(Resource, V2SuccessAndErrorTexts)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    struct Case { const char* answer; bool ok; const char* error; };
    // A lone error gives status, message and, where the details have one, the conflict or invalid
    // reason in brackets. The array of two passes, and so does the status "active", which is a
    // record's own field and no HTTP code.
    const Case cases[] = {
        {"", false, ""},
        {"{}", false, ""},
        {"[{\"status\":409,\"message\":\"Duplicate\",\"details\":{\"conflict_reason\":\"Name in use\"}}]", false,
         "409: Duplicate (Name in use)"},
        {"[{\"status\":400,\"message\":\"Bad\",\"details\":{\"invalid_reason\":\"Not a number\"}}]", false,
         "400: Bad (Not a number)"},
        {"{\"status\":\"404\",\"message\":\"Gone\"}", false, "404: Gone"},
        {"[{\"status\":400,\"message\":\"a\"},{\"status\":400,\"message\":\"b\"}]", true, ""},
        {"{\"id\":1,\"status\":\"active\"}", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared before each row, since several rows expect no text and would otherwise see the
        // one left by the row before.
        p->setCErrorText("");
        EXPECT_EQ(p->success(parse(c.answer)), c.ok);
        EXPECT_EQ(p->cErrorText(), c.error);
    }
}

TEST_F(Resource, V3SuccessRules)
{
    Owned<bcTestBrands> b(makeObject<bcTestBrands>());
    ASSERT_TRUE(b);
    struct Case { const char* answer; bool ok; const char* error; };
    // An error keyed _0name yields its text alone, while one keyed name is put in brackets behind
    // status and title. An empty data list with total 0 counts as no success but leaves no error
    // text.
    const Case cases[] = {
        {"", false, ""},
        {"{}", false, ""},
        {"{\"status\":422,\"title\":\"Invalid\",\"errors\":{\"_0name\":\"Name is required\"}}", false, "Name is required"},
        {"{\"status\":422,\"title\":\"Invalid\",\"errors\":{\"name\":\"Name is required\"}}", false,
         "422: Invalid (Name is required)"},
        {"{\"status\":422,\"title\":\"Invalid\",\"errors\":{}}", false, "422: Invalid"},
        {"{\"data\":[],\"meta\":{\"pagination\":{\"total\":0,\"current_page\":1,\"total_pages\":0}}}", false, ""},
        {"{\"data\":[{\"id\":1}],\"meta\":{\"pagination\":{\"total\":1,\"current_page\":1,\"total_pages\":1}}}", true, ""},
        {"{\"data\":{\"id\":1},\"meta\":{}}", true, ""},
        {"{\"status\":404,\"title\":\"Brand not found\",\"type\":\"/docs\"}", false, "404: Brand not found"},
        {"{\"id\":1}", true, ""},
        {"[{\"id\":1},{\"id\":2}]", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starting from a leftover text shows that success itself clears it, also in the rows that
        // fail without a message.
        b->setCErrorText("stale");
        EXPECT_EQ(b->success(parse(c.answer)), c.ok);
        EXPECT_EQ(b->cErrorText(), c.error);
    }
}

TEST_F(Resource, V3EndpointsAndArrayFilter)
{
    host.setAPIHost("https://api.example.test/");
    Owned<bcTestBrands> b(makeObject<bcTestBrands>());
    EXPECT_EQ(b->cAPIPath(), "https://api.example.test/stores/fakestore/v3/");
    EXPECT_EQ(b->cEndPoint(), "catalog/brands");
    EXPECT_EQ(b->getIDEndpoint("7"), "catalog/brands/7");
    EXPECT_EQ(b->getOptions(), "");

    Owned<bcBizObjV3Array> trees(makeObject<bcBizObjV3Array>());
    trees->m_cBaseAPI = "catalog";
    trees->setCEndPoint("trees/categories");
    // The placeholder takes the id, so 55 gives category_id:in=55. Deleting appends this filter as
    // a query to the collection address instead of adding the id to the path.
    trees->m_cCurrentIDParm = "category_id:in=@@id@@";
    EXPECT_EQ(trees->filterParm("55"), "category_id:in=55");
    EXPECT_EQ(trees->getDeleteEndpoint("55", false), "catalog/trees/categories?category_id:in=55");
    // No record is needed here, because the save address of this class carries no id.
    EXPECT_EQ(trees->getSaveEndpoint(nullptr), "catalog/trees/categories");
    EXPECT_TRUE(trees->m_lSerializeAsArray);
}

TEST_F(Resource, ClassLookupRowsOfTheStore)
{
    // The lookup rows have to be registered before the factory is asked for a class.
    ensureFactory();
    bkObjectFactory& f = bkObjectFactory::instance();
    struct Case { const char* key; const char* cls; };
    const Case cases[] = {{"bcOEM", "bcBrand"}, {"bcInvoice", "bcOrder"}, {"bcProductMeta", "bcProductMetafield"},
                          {"bcCustomTemplate", "bcCustomTemplateAssociation"}, {"bcCategory", "bcCategory"},
                          {"bcGiftCert", "bcGiftCertificate"}, {"bcCategoryMeta", "bcCategoryMetafield"}};
    for (const Case& c : cases) EXPECT_TRUE(f.getClass(c.key).contains(c.cls)) << c.key << " " << f.getClass(c.key).toStdString();

    QObject profile;
    // The same key now answers with another class from the same factory, so a row's condition is
    // evaluated at each lookup and not once at registration.
    profile.setProperty("lEnableMultiStorefront", true);
    bk::Globals::set("oWebApp", bk::QObjectAdapter::wrap(&profile));
    EXPECT_TRUE(f.getClass("bcCategory").contains("bcCategoryTreeCategory")) << f.getClass("bcCategory").toStdString();
    // Every class a row names is made by it.
    const Case made[] = {{"bcOEM", "bcBrand"}, {"bcGiftCert", "bcGiftCertificate"},
                         {"bcCategoryMeta", "bcCategoryMetafield"},
                         {"bcCustomTemplate", "bcCustomTemplateAssociation"}, {"bcCategory", "bcCategoryTreeCategory"}};
    for (const Case& c : made) {
        QObject* o = f.make(QString::fromLatin1(c.key));
        ASSERT_NE(o, nullptr) << c.key;
        // Compares the whole class name, where the lookups above only search for it within the
        // row's text. It has to be read before the object is released.
        EXPECT_STREQ(o->metaObject()->className(), c.cls);
        if (auto* kit = bk::MemberKit::of(o)) kit->releaseObject();
    }
    // The global wraps the local profile object, so it is dropped before that object goes out of
    // scope.
    bk::Globals::release("oWebApp");
}

TEST_F(Resource, GraphQLQueryText)
{
    Owned<bkAPIGraphQLBizObj> gql(makeObject<bkAPIGraphQLBizObj>());
    gql->m_cDataMapClassKey = "dataMapGQL";
    gql->m_cPlatform = "BigCommerce";
    gql->m_cResource = "Orders";
    gql->m_lUseDataMap = true;
    gql->setCEndPoint("orders");
    // The placeholder is filled when the parameters are read, not when they are added: the block
    // size is set two lines later and still appears as first: 50.
    gql->addParm("first: @nIterationBlockSize@");
    gql->addParm("after: null");
    gql->m_nIterationBlockSize = 50;
    EXPECT_EQ(gql->getQueryParms(), " (\r\n    first: 50,\r\n    after: null\r\n  ) ");
    const std::string golden = readFile(WEBAPI_FIXTURES_DIR "/ordersQuery.graphql");
    EXPECT_EQ(gql->buildQuery().toStdString(), golden);

    // Quotes, line breaks and the two UTF-8 bytes of the accented letter have to survive. The
    // result is parsed before comparing, so it doesn't matter which JSON escape was chosen.
    const std::string body = bkAPIGraphQLBizObj::makeJSON("query", "a \"b\"\r\nc\xc3\xa9");
    EXPECT_EQ(nlohmann::json::parse(body)["query"], "a \"b\"\r\nc\xc3\xa9");

    gql->setAlias("gqlOrders");
    // The cursor has to exist before the collection is filled in. Each element wraps its record in
    // node, and the fields are taken from there: the second row's name is B.
    gql->createCursor();
    gql->fillFromCollection(parse("[{\"cursor\":\"c1\",\"node\":{\"id\":1,\"name\":\"A\"}},"
                                  "{\"cursor\":\"c2\",\"node\":{\"id\":2,\"name\":\"B\"}}]"));
    ASSERT_EQ(gql->reccount(), 2);
    gql->goto_(Value(int64_t(2)));
    EXPECT_EQ(gql->getValue("name", Value(true)), Value("B"));
}

} // namespace
