// What the product push sends after the product itself, against the fake
// store: custom fields with their removal, the implicit collection fields,
// collection and marketplace metafields, the FFL rule and the template.

#include "WebPushTestSupport.h"

#include "Globals.h"
#include "QObjectAdapter.h"
#include "StoreKeys.h"
#include "bcCategoryTree.h"
#include "bcProductCustomField.h"
#include "bcProductMetafield.h"
#include "bcProductOption.h"
#include "bcProductRule.h"
#include "bcProductVariantMetafield.h"

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// Runs pushes of single products against the fake store and checks what the store holds
// afterwards, or which requests reached it. A test plants catalogue rows, sets switches on app,
// webApp or remote, runs an engine and reads the outcome through records(), names() or writes().
// product() joins the two sides: it seeds a store product first and gives its number to the
// catalogue row, so the push meets a product the store already has. The request log runs on
// through a test, so repeated pushes are judged by how far a count has moved.
class Extras : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        storekeys::bind<bcProductCustomField>("webAppProductCustomField");
        storekeys::bind<bcProductMetafield>("bcProductMeta");
        storekeys::bind<bcProductVariantMetafield>("bcProductVariantMeta");
        storekeys::bind<bcCustomTemplateAssociation>("bcCustomTemplate");
        storekeys::bind<bcProductOption>("bcProductOption");
        storekeys::bind<bcProductRule>("bcProductRule");
        startStore();
        plantCategory(1, 21);
        // The scope wraps remote itself, so a property that a test sets on remote after this point
        // is still found under the global name.
        remoteScope = std::make_unique<bk::GlobalScope>("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    void TearDown() override
    {
        // Reset by hand, because members are destroyed only after TearDown() has run: the global
        // would otherwise outlive what the base takes down.
        remoteScope.reset();
        WebPush::TearDown();
    }
    // A product the store has under its number, linked to the category.
    int64_t product(int64_t pk, const char* sku, std::vector<Field> more = {})
    {
        // The store answers a seed with a list of the numbers it gave. One row goes in, so element
        // 0 is the new product's number.
        const int64_t id = store.control("seed/v2/products", json::array({{{"name", std::string("Cap ") + sku}, {"sku", sku}}}))[0]
                               .get<int64_t>();
        // Appended to the caller's fields, so a test passes only the fields its case is about.
        // This number is what ties the row to the seeded store product.
        more.push_back({"productNumber", Value(id)});
        more.push_back({"matchByChecked", Value(true)});
        plantProduct(pk, sku, std::move(more));
        link("PRODUCT", pk, 1);
        return id;
    }
    void push(int64_t pk)
    {
        // A new engine for each push: what a second push leaves out has to follow from the
        // catalogue and the store, not from members of an engine that already ran.
        WebEnginePtr engine(make());
        // A failed ASSERT leaves only this helper. The test goes on to its own checks with the
        // failure recorded.
        ASSERT_NE(engine, nullptr);
        engine->syncProducts(false, qlonglong(pk));
    }
    // The writes (not reads) to a path that holds the text, as "METHOD path".
    std::vector<std::string> writes(const std::string& part)
    {
        // Nothing clears the log here, so the result covers the pushes made so far in the test,
        // not just the last one.
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, so it tests a prefix: a line starting
        // with PUT is kept, one starting with GET is dropped.
        for (const std::string& line : store.requestLines())
            if (line.rfind("GET", 0) != 0 && line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    json records(const std::string& kind) { return store.control("records/" + kind); }
    // Being a set, the result hides duplicates: two records named Color give one entry, so
    // doubling has to be checked by counting records. The member must be present in each record
    // and hold a string, or get() fails.
    std::set<std::string> names(const std::string& kind, const char* member)
    {
        std::set<std::string> out;
        for (const auto& r : records(kind)) out.insert(r[member].get<std::string>());
        return out;
    }
    // Plants one custom field of a product. The product argument is the catalogue key, not the
    // store number that product() returns.
    void customField(int64_t pk, int64_t product, const char* name, const char* text, bool noSync = false)
    {
        std::vector<Field> fields{{"pk", Value(pk)},     {"parent", Value("PRODUCT")}, {"fkParent", Value(product)},
                                  {"name", Value(name)}, {"text", Value(text)},        {"lastSave", Value(clock)}};
        // Only where the table has the column.
        if (noSync) fields.push_back({"noSync", Value(true)});
        insertRow("CustomField", fields);
    }

    // Declared before the scope that wraps it, so it is also destroyed after it.
    QObject remote;
    std::unique_ptr<bk::GlobalScope> remoteScope;
};

// Three pushes bring the store from two foreign fields to the catalogue's own plus the implicit
// pair, and then down to the implicit pair alone.
TEST_F(Extras, CustomFieldsGoUnlessKeptBackAndTheStoresOthersLeaveButTheImplicitOnes)
{
    app.setProperty("lShowCustomFields", true);
    remote.setProperty("lCollectionEnabled", true);
    // Rows planted without the flag hold null in the new column and still go, as Color and Size
    // show.
    catalogue->exec("alter table CustomField add column noSync integer");
    // Product 9 is the head of the collection. The pushed product points at it through
    // fkCollectionProduct, and its name, Hats, is what the Collection field must carry.
    insertRow("product", {{"pk", Value(int64_t(9))}, {"name", Value("Hats")}, {"fkCollectionType", Value(int64_t(1))}});
    const int64_t id = product(1, "CF", {{"fkCollectionType", Value(int64_t(2))}, {"fkCollectionProduct", Value(int64_t(9))}});
    // Two leftovers rather than one, so that the count of deletes below can tell a request for
    // each field from a single request for both.
    store.control("seed/v2/products/custom_fields",
                  json::array({{{"product_id", id}, {"name", "Old"}, {"text", "gone"}},
                               {{"product_id", id}, {"name", "Older"}, {"text", "gone too"}}}));
    customField(1, 1, "Color", "Red");
    customField(2, 1, "Size", "L");
    customField(3, 1, "Secret", "x", true);
    push(1);
    EXPECT_EQ(names("v2/products/custom_fields", "name"),
              (std::set<std::string>{"Color", "Size", "Collection", "_collectionType"}));
    // The push writes the store's keys back to the row: webPK for the field, webFKParent for its
    // product. The field kept back has none, and its empty key reads as 0.
    EXPECT_GT(stored("select webPK from CustomField where pk = 1").toInt(), 0);
    EXPECT_EQ(stored("select webFKParent from CustomField where pk = 2").toInt(), id);
    EXPECT_EQ(stored("select webPK from CustomField where pk = 3").toInt(), 0) << "kept back";
    std::size_t deletes = 0;
    for (const std::string& line : writes("/custom_fields")) deletes += line.rfind("DELETE", 0) == 0;
    EXPECT_EQ(deletes, 2u) << "one request for each field the catalogue lacks";
    // The set compared above already shows that both implicit fields exist, so these conditions do
    // not pass by finding nothing.
    for (const auto& r : records("v2/products/custom_fields")) {
        if (r["name"] == "Collection") EXPECT_EQ(r["text"], "Hats");
        if (r["name"] == "_collectionType") EXPECT_EQ(r["text"], "member product");
    }

    // Deleted in the catalogue: gone from the store at the next send.
    catalogue->exec("delete from CustomField where pk = 2");
    // The clock stands still unless moved, so without this the next push would carry the same time
    // as the last.
    clock.secs += 60;
    push(1);
    EXPECT_EQ(names("v2/products/custom_fields", "name"),
              (std::set<std::string>{"Color", "Collection", "_collectionType"}));

    // Without any catalogue field every field but the implicit ones goes.
    catalogue->exec("delete from CustomField");
    clock.secs += 60;
    push(1);
    EXPECT_EQ(names("v2/products/custom_fields", "name"), (std::set<std::string>{"Collection", "_collectionType"}));
}

// Product 1 is the global collection itself and 101 to 103 are members pointing at it. Only
// product 1 is pushed, so the push has to gather the members' numbers by their link.
TEST_F(Extras, AGlobalCollectionsMemberListFollowsItsMembersAndAnUnchangedOneSendsNothing)
{
    remote.setProperty("lCollectionEnabled", true);
    const int64_t id = product(1, "COLL", {{"fkCollectionType", Value(int64_t(1))}});
    // The order is held as group keys and sent as names: 2,1 must become Hats,Caps, where plain
    // key order would give Caps,Hats.
    catalogue->exec("update collectionType set groupOrder = '2,1' where pk = 1");
    insertRow("\"GROUP\"", {{"pk", Value(int64_t(1))}, {"name", Value("Caps")}});
    insertRow("\"GROUP\"", {{"pk", Value(int64_t(2))}, {"name", Value("Hats")}});
    for (int64_t member : {101, 102, 103})
        insertRow("product", {{"pk", Value(member)}, {"sku", Value("M" + std::to_string(member))},
                              {"productNumber", Value(member)}, {"fkCollectionType", Value(int64_t(2))},
                              {"fkCollectionProduct", Value(int64_t(1))}});
    // Answers none when the metafield does not exist, which keeps a missing list apart from an
    // empty one.
    const auto idList = [&] {
        for (const auto& r : records("v3/catalog/products/metafields"))
            if (r["key"] == "collectionIdList") return r["value"].get<std::string>();
        return std::string("none");
    };
    push(1);
    EXPECT_EQ(idList(), "101,102,103");
    // globalCollection holds the store number as text, not the catalogue key 1. The branches check
    // only what is there; the count of writes below is what shows that all three metafields were
    // made.
    for (const auto& r : records("v3/catalog/products/metafields"))
        if (r["key"] == "globalCollection") EXPECT_EQ(r["value"], std::to_string(id));
        else if (r["key"] == "groupOrder") EXPECT_EQ(r["value"], "Hats,Caps");

    // Only the link is cleared. Product 103 keeps its type and number, so the list has to be
    // chosen by the link.
    catalogue->exec("update product set fkCollectionProduct = 0 where pk = 103");
    push(1);
    EXPECT_EQ(idList(), "101,102");
    // The count spans both pushes: globalCollection, groupOrder and collectionIdList the first
    // time, then collectionIdList alone.
    EXPECT_EQ(writes("/metafields").size(), 4u) << "three made, one rewritten";

    push(1);
    EXPECT_EQ(writes("/metafields").size(), 4u);
}

TEST_F(Extras, MarketplaceMetafieldsFollowTheRulesOfTheirValues)
{
    app.setProperty("lShowMarketplace", true);
    const int64_t id = product(1, "MKT",
                               {{"ASIN", Value("B00X")}, {"isMarketplaceEnabled", Value(true)},
                                {"googleGender", Value("female")}});
    push(1);
    const auto keys = [&] { return names("v3/catalog/products/metafields", "key"); };
    EXPECT_EQ(keys(), (std::set<std::string>{"ASIN", "googleGender"})) << "enabled without a marketplace says nothing";
    for (const auto& r : records("v3/catalog/products/metafields")) {
        EXPECT_EQ(r["product_id"], id);
        if (r["key"] == "ASIN") EXPECT_EQ(r["description"], "Marketplace field: ASIN");
    }

    // One update tests both directions: the emptied ASIN must remove its metafield, while the
    // marketplace name lets isMarketplaceEnabled go, though that flag was set from the start.
    catalogue->exec("update product set ASIN = '', marketplace = 'Amazon' where pk = 1");
    push(1);
    EXPECT_EQ(keys(), (std::set<std::string>{"googleGender", "isMarketplaceEnabled", "marketplace"}));
    for (const auto& r : records("v3/catalog/products/metafields"))
        if (r["key"] == "isMarketplaceEnabled") EXPECT_EQ(r["value"], "true");
    const std::size_t sent = writes("/metafields").size();
    push(1);
    EXPECT_EQ(writes("/metafields").size(), sent) << "equal values send nothing";
}

// Calls the metafield step directly with a record built by hand, without a catalogue row or a
// product push.
TEST_F(Extras, AMembersMarketplaceMetafieldGoesToItsVariant)
{
    app.setProperty("lShowMarketplace", true);
    store.control("seed/v2/products", json::array({{{"id", 500}, {"name", "Family cap"}, {"sku", "FAM"}}}));
    store.control("seed/v3/catalog/products/variants", json::array({{{"id", 77}, {"product_id", 500}, {"sku", "FAM-S"}}}));
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto member = bk::Record::make();
    // The record carries both store numbers itself, 500 for the product and 77 for the variant; no
    // family row is planted to look them up in.
    member->set("fkFamily", Value(int64_t(0)));
    member->set("familyProductNumber", Value(int64_t(500)));
    member->set("attributeID", Value(int64_t(77)));
    member->set("ASIN", Value("B0VAR"));
    engine->syncMarketplaceMetaFields(member, true);
    const json made = records("v3/catalog/products/variants/metafields");
    ASSERT_EQ(made.size(), 1u) << made.dump();
    EXPECT_EQ(made[0]["key"], "ASIN");
    EXPECT_EQ(made[0]["product_id"], 500);
    EXPECT_EQ(made[0]["variant_id"], 77);
    EXPECT_EQ(made[0]["resource_type"], "variant");
}

// The case uses fee 2 throughout: fkFFLFee 2 selects nFFLTransferFee2 on webApp and nFFLFKOption2
// and nFFLFKValue2 on the engine.
TEST_F(Extras, TheFFLFeeIsOneRelativeRuleDeletedAtZeroAndNotResentUnchanged)
{
    app.setProperty("lEnableFFLFeatures", true);
    webApp->setProperty("nFFLTransferFee2", 25);
    const int64_t id = product(1, "GUN", {{"isFFLShipOnly", Value(true)}, {"fkFFLFee", Value(int64_t(2))}});
    // Row 61 is this product's use of the shared option 900. The engine is told only 900, while
    // the rule's condition must name 61, so the push has to translate one into the other through
    // this row.
    store.control("seed/v2/products/options",
                  json::array({{{"id", 61}, {"product_id", id}, {"option_id", 900}, {"display_name", "Ship"}}}));
    // Stands in for push(), because the option and value numbers are properties of the engine and
    // must be set on each new one before it runs.
    const auto run = [&] {
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        engine->setProperty("nFFLFKOption2", 900);
        engine->setProperty("nFFLFKValue2", 3);
        engine->syncProducts(false, qlonglong(1));
    };
    run();
    json rules = records("v2/products/rules");
    ASSERT_EQ(rules.size(), 1u) << rules.dump();
    EXPECT_EQ(rules[0]["price_adjuster"]["adjuster"], "relative");
    EXPECT_EQ(rules[0]["price_adjuster"]["adjuster_value"].get<double>(), 25.0);
    EXPECT_EQ(rules[0]["conditions"][0]["product_option_id"], 61);
    EXPECT_EQ(rules[0]["conditions"][0]["option_value_id"], 3);

    const std::size_t sent = writes("/rules").size();
    run();
    EXPECT_EQ(writes("/rules").size(), sent) << "an equal fee sends nothing";

    // Only the setting changes; the product still points at fee 2. The rule has to disappear, not
    // stay with an adjustment of 0.
    webApp->setProperty("nFFLTransferFee2", 0);
    run();
    EXPECT_TRUE(records("v2/products/rules").empty());
}

TEST_F(Extras, AClearedTemplateNameDeletesTheAssociation)
{
    webApp->setProperty("lStencilTemplate", true);
    product(1, "TPL", {{"templateName", Value("product-wide.html")}});
    push(1);
    json made = records("v3/storefront/custom-template-associations");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["file_name"], "product-wide.html");
    // An empty name means removal: the record itself must go, not remain with an empty file name.
    catalogue->exec("update product set templateName = '' where pk = 1");
    push(1);
    EXPECT_TRUE(records("v3/storefront/custom-template-associations").empty());
}

TEST_F(Extras, ASecondSendOfTheProductSendsNoExtraAgain)
{
    app.setProperty("lShowCustomFields", true);
    app.setProperty("lShowMarketplace", true);
    webApp->setProperty("lStencilTemplate", true);
    remote.setProperty("lCollectionEnabled", true);
    product(1, "ALL",
            {{"fkCollectionType", Value(int64_t(1))}, {"templateName", Value("wide.html")}, {"ASIN", Value("B01")},
             {"isFFLShipOnly", Value(true)}});
    // A member of the collection, so that product 1 has a list of members to send.
    insertRow("product", {{"pk", Value(int64_t(101))}, {"sku", Value("M101")}, {"productNumber", Value(int64_t(101))},
                          {"fkCollectionType", Value(int64_t(2))}, {"fkCollectionProduct", Value(int64_t(1))}});
    customField(1, 1, "Color", "Red");
    push(1);
    // Marks where the second push begins in the log. Erasing this many lines from the front later
    // leaves just the requests of that push.
    const std::size_t before = store.requestLines().size();
    // These three guard the main check: if the extras had never been sent, a second push without
    // them would prove nothing.
    ASSERT_GT(writes("/custom_fields").size(), 0u);
    ASSERT_GT(writes("/metafields").size(), 0u);
    ASSERT_GT(writes("/custom-template-associations").size(), 0u);
    clock.secs += 60;
    push(1);
    std::vector<std::string> after = store.requestLines();
    after.erase(after.begin(), after.begin() + before);
    std::vector<std::string> written;
    for (const std::string& line : after)
        if (line.rfind("GET", 0) != 0) written.push_back(line);
    // The template association is written with every send of its product;
    // the store takes it as an update of the one it has.
    ASSERT_EQ(written.size(), 2u) << testing::PrintToString(written);
    // Compared as a prefix, since the number that product() returned is not kept in this test.
    EXPECT_EQ(written[0].rfind("PUT /stores/fakestore/v2/products/", 0), 0u) << written[0];
    EXPECT_EQ(written[1], "PUT /stores/fakestore/v3/storefront/custom-template-associations");
    EXPECT_EQ(records("v3/storefront/custom-template-associations").size(), 1u);
}

// One list whose reading fails. readPath is matched against GET requests and written against the
// other methods, so the two stay separate even where their text is equal.
struct FailedReadCase {
    const char* what;
    const char* readPath; // the store's list that fails to answer
    const char* written;  // what would be doubled
};
// A new row is of use only if the product planted in the test would send that extra; otherwise the
// check for no writes passes without testing anything.
const FailedReadCase kFailedReads[] = {
    {"collection and marketplace metafields", "/metafields", "/metafields"},
    {"implicit custom fields", "/custom_fields", "/custom_fields"},
};

// A push that took a failed answer for an empty list would create its extras again beside those
// the store may hold. The expected answer is to write none of them.
TEST_F(Extras, AStoreListThatFailsToAnswerIsNotTakenForAnEmptyOne)
{
    // lShowCustomFields stays unset, so the custom fields at stake are the implicit ones that the
    // collection switch brings.
    app.setProperty("lShowMarketplace", true);
    remote.setProperty("lCollectionEnabled", true);
    for (const FailedReadCase& c : kFailedReads) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the store is reset and the rows of the case before are
        // removed before product 1 and its link are planted again.
        store.control("reset", json::object());
        catalogue->exec("delete from product");
        catalogue->exec("delete from catlink");
        product(1, "FAIL", {{"fkCollectionType", Value(int64_t(1))}, {"ASIN", Value("B02")}});
        // The fault lasts for ten requests, so a read that is tried again still meets the error
        // 500.
        store.control("faults", json::array({{{"method", "GET"}, {"path", c.readPath}, {"kind", "status"},
                                              {"status", 500}, {"times", 10}}}));
        push(1);
        EXPECT_TRUE(writes(c.written).empty()) << testing::PrintToString(writes(c.written));
    }
}

} // namespace

namespace {

TEST_F(Extras, APlugInSeesEachDueCustomFieldBeforeItGoesAndMayChangeOrKeepItBack)
{
    app.setProperty("lShowCustomFields", true);
    product(1, "CF");
    customField(1, 1, "Color", "Red");
    customField(2, 1, "Size", "L");
    QObject* caller = nullptr;
    QStringList seen;
    // The callback filters by identity, so that calls for other hooks neither reach the list of
    // names nor change a record.
    services.onPlugin = [&](const QString& identity, const QVariantList& values) {
        if (!identity.contains(QLatin1String("prodCustFieldPreSaveHook"))) return;
        caller = services.pluginCallers.back();
        const bk::RecordPtr field = values.value(0).value<bk::RecordPtr>();
        ASSERT_TRUE(field);
        const QString name = QString::fromStdString(field->get("name").toString()).trimmed();
        seen << name;
        // The hook returns nothing; it changes the record it was given. The push therefore has to
        // take both text and noSync from that record after the call. The table has no noSync
        // column in this test, so the flag exists on the record alone.
        if (name == QLatin1String("Color")) field->set("text", Value("Blue"));
        if (name == QLatin1String("Size")) field->set("noSync", Value(true));
    };
    // Built here instead of through push(), so that its address can be compared with the caller
    // the hook noted.
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncProducts(false, qlonglong(1));
    // The callback holds caller and seen by reference, so it is removed before they go out of
    // scope.
    services.onPlugin = nullptr;
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Color"), QStringLiteral("Size")}));
    EXPECT_EQ(caller, engine.get());
    const json held = records("v2/products/custom_fields");
    ASSERT_EQ(held.size(), 1u) << held.dump();
    EXPECT_EQ(held[0]["name"], "Color");
    EXPECT_EQ(held[0]["text"], "Blue") << "the plug-in's change went";
    EXPECT_EQ(stored("select webPK from CustomField where pk = 2").toInt(), 0) << "kept back by the plug-in";
}

} // namespace
