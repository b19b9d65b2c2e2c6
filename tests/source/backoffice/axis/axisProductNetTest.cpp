/*
 * Checks what the product reader asks the fake for and how an answer becomes local rows. A raw
 * product is first prepared by fillHook(), which works out options, price, quantity and names as
 * further members, and is then mapped by member name to local fields. Some tests go the whole way
 * through query(); others feed JSON text to deserialize() and call a single step, which shows that
 * step's result alone. The last test sets both ways side by side and expects equal rows.
 */
#include "AxisTestSupport.h"
#include "axisProduct.h"
#include "webtext.h"

#include <cstdlib>
#include <map>

using namespace axistest;
using bk::Value;

namespace {

// The local zone for one test: the filter's offset is the zone's.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz)
    {
        // The old value is copied before setenv(), because the pointer from getenv() may no longer
        // hold once the variable changes.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", tz, 1);
        // Changing the variable is not enough: tzset() makes the C library take up the new zone.
        tzset();
    }
    ~ZoneScope()
    {
        // An empty m_old stands for a variable that was not set, so it is removed again and not
        // set to an empty text.
        if (m_old.empty()) unsetenv("TZ");
        else setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

std::string trimmed(const Value& v)
{
    // Takes blanks off both ends, since keys are padded in front and texts behind. A text of
    // blanks alone becomes empty: the first erase removes it all, and the second starts at 0
    // because npos + 1 wraps to 0. Tabs stay.
    std::string s = v.toString();
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST_F(AxisFake, TheFirstPullAsksForEveryNominatedProduct)
{
    struct Case { const char* nominate; const char* upc; nlohmann::json filter; };
    // "Is Web" can be asked of the server as a field. A name=value setting is looked up in the
    // product's attributes, so the request asks for the active products only. A UPC takes the
    // place of the nomination filter.
    const Case cases[] = {
        {"Is Web", "", {{"field", "isWeb"}, {"operator", "eq"}, {"value", true}}},
        {"Wexmora=Yes", "", {{"field", "active"}, {"operator", "eq"}, {"value", true}}},
        {"Is Web", "UPC2", {{"field", "productUPC"}, {"operator", "eq"}, {"value", "UPC2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nominate + std::string(c.upc));
        control("reset");
        control("seed/products", products(3));
        profile->set("cNominateField", text(c.nominate));
        auto p = make<axisProduct>("boaxis_Product");
        ASSERT_TRUE(p);
        p->m_cUPC = QString::fromLatin1(c.upc);
        // The fake applies the filter it is sent, so the UPC brings one of the three products and
        // the other filters all three.
        EXPECT_EQ(p->query(), *c.upc ? 1 : 3) << p->cErrorText().toStdString();
        const auto asked = productQueries();
        ASSERT_EQ(asked.size(), 1u);
        // The parameters are compared whole, so a date filter would fail the test; none is
        // expected because the profile has no tLastSyncProduct. Three products fit into one block
        // of 250, hence the single request.
        const nlohmann::json expected = {{"take", 250}, {"skip", 0},
                                         {"filter", {{"logic", "and"}, {"filters", nlohmann::json::array({c.filter})}}}};
        EXPECT_EQ(asked[0]["parms"], expected);
    }
}

TEST_F(AxisFake, ALaterPullAsksForTheChangesSinceTheLastStartLessTheLookBack)
{
    // The zone must be set before the local times below are used and the filter is written, or its
    // offset would be that of the machine.
    ZoneScope zone("Asia/Kolkata");
    // Half an hour before the last sync on purpose: a limit worked out from the clock would read
    // 09:30 and not 10:00.
    const QDateTime started(QDate(2026, 12, 28), QTime(9, 30, 0));
    axisBizObj::setClock([&] { return started; });
    profile->set("tLastSyncProduct", Value(bk::DateTime::fromParts(2026, 12, 28, 10, 0, 0)));
    nlohmann::json list = products(3);
    // The limit is December 28, 10:00 less 24 hours. The first product is one second too old, the
    // second lies exactly on the limit and counts because the operator is "gte", and the third is
    // newer: two rows.
    list[0]["lastUpdateDate"] = "2026-12-27T09:59:59+05:30";
    list[1]["lastUpdateDate"] = "2026-12-27T10:00:00+05:30";
    list[2]["lastUpdateDate"] = "2026-12-28T08:00:00+05:30";
    control("seed/products", list);
    auto p = make<axisProduct>("boaxis_Product");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->query(), 2) << p->cErrorText().toStdString();
    const auto asked = productQueries();
    ASSERT_EQ(asked.size(), 1u);
    // The offset's "+" arrives as a "+", not as the blank of a form.
    EXPECT_EQ(asked[0]["parms"]["filter"]["filters"][0],
              (nlohmann::json{{"field", "lastUpdateDate"}, {"operator", "gte"}, {"value", "2026-12-27T10:00:00+05:30"}}));
    // The start of the query is taken from the clock and is kept apart from the limit used in the
    // filter.
    EXPECT_EQ(p->m_tQueryStart, started);
    EXPECT_FALSE(p->m_tChangedSince.isValid());
    EXPECT_TRUE(host.traces.contains(QStringLiteral("Date filter value is 2026-12-27T10:00:00+05:30")));
}

TEST_F(AxisFake, ProductsArePreparedForThePullCursor)
{
    struct Case {
        const char* name;
        // Laid over the standard product member by member: a list given here replaces the whole
        // list and is not merged with it.
        nlohmann::json changes;
        std::map<std::string, std::string> profileSettings;
        std::map<std::string, std::string> expected;
    };
    // Color takes the first place and size the second. Cotton from WEBOPTION2 stands in the third
    // with the label "Option 3", so Navy, the second part of the color, does not appear. The value
    // UNDEFINED counts as no option.
    const nlohmann::json workedExample = {{"productAttributes",
                                           {{{"attributeName", "COLOR"}, {"descriptorValue", "Red,Navy"}},
                                            {{"attributeName", "size"}, {"descriptorValue", "XL"}},
                                            {{"attributeName", "WEBOPTION2"}, {"descriptorValue", "Cotton"}},
                                            {{"attributeName", "WEBOPTION1"}, {"descriptorValue", "UNDEFINED"}}}}};
    // Without a matching attribute the price field falls back to the store's retail price of 12;
    // with one it gives 19.95, whatever the case of the name. Stock of store 2 does not count for
    // store 1, so the quantity is 0. An item number that is null or holds only blanks and tabs
    // gives way to the UPC. "yes please" satisfies a nomination by Yes, and an inactive product
    // stays inactive even if it is a web product.
    const Case cases[] = {
        {"worked example",
         workedExample,
         {},
         {{"attributeText1", "Red"}, {"attributeText2", "XL"}, {"attributeText3", "Cotton"},
          {"attribute1Label", "Color"}, {"attribute2Label", "Size"}, {"attribute3Label", "Option 3"}}},
        {"key", {{"productId", 47}}, {}, {{"posPK", std::string(28, ' ') + "47"}}},
        {"names",
         {},
         {{"cLinkFamiliesBy", "productDescription"}},
         {{"name", "Product 1"}, {"backOfficeName", "Product 1"}, {"keywords", "MPN-1"}, {"mpn", "MPN-1"}}},
        {"inactive web product", {{"active", false}}, {}, {{"active", "false"}}},
        {"nominated by attribute",
         {{"productAttributes", {{{"attributeName", "Wexmora"}, {"descriptorValue", "yes please"}}}}},
         {{"cNominateField", "Wexmora=Yes"}},
         {{"active", "true"}}},
        {"store price", {}, {{"cPriceField", "WXPrice"}}, {{"basePrice", "12"}, {"quantity", "5"}}},
        {"attribute price",
         {{"productAttributes", {{{"attributeName", "WXPRICE"}, {"descriptorValue", "19.95"}}}}},
         {{"cPriceField", "WXPrice"}},
         {{"basePrice", "19.95"}}},
        {"other store", {{"storeInventory", {{{"storeId", 2}, {"qoh", 9}, {"qtyCommitted", 0}}}}}, {}, {{"quantity", "0"}}},
        {"no item number", {{"itemNmbr", nullptr}}, {}, {{"sku", "UPC1"}}},
        {"blank item number", {{"itemNmbr", " \t "}}, {}, {{"sku", "UPC1"}}},
        {"name padded, value beyond ASCII",
         {{"productAttributes", {{{"attributeName", "\tcolor "}, {"descriptorValue", "Gr\u00fcn,Blau"}}}}},
         {},
         {{"attributeText1", "Gr\u00fcn"}, {"attributeText3", "Blau"}, {"attribute1Label", "Color"}}},
        // A dotless i in capitals is an I: the name is an option's.
        {"name beyond ASCII",
         {{"productAttributes", {{{"attributeName", "s\u0131ze"}, {"descriptorValue", "XL"}}}}},
         {},
         {{"attributeText1", "XL"}, {"attribute1Label", "Size"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("reset");
        nlohmann::json list = products(1);
        // A case written with {} holds a JSON null, and update() throws on a null.
        if (!c.changes.is_null()) list[0].update(c.changes);
        control("seed/products", list);
        // The profile lives as long as the whole test, so the settings of the case before are put
        // back first and those of this case laid over them.
        profile->set("cNominateField", text("Is Web"));
        profile->set("cPriceField", text("Web Price"));
        profile->set("cLinkFamiliesBy", text("shortDescription"));
        for (const auto& [k, v] : c.profileSettings) profile->set(k, text(v));
        auto p = make<axisProduct>("boaxis_Product");
        ASSERT_EQ(p->query(), 1) << p->cErrorText().toStdString();
        for (const auto& [field, value] : c.expected) {
            SCOPED_TRACE(field);
            const Value v = p->getValue(QString::fromStdString(field));
            // The key is compared with its padding, as the blanks are part of it: 28 of them and
            // "47" make 30 characters. The other values are compared by their type, so that "12"
            // matches the number 12.0.
            if (field == "posPK") EXPECT_EQ(v.toString().substr(0, 30), value);
            else if (v.isLogical()) EXPECT_EQ(v.logical() ? "true" : "false", value);
            else if (v.isNumeric()) EXPECT_DOUBLE_EQ(v.toDouble(), std::stod(value));
            else EXPECT_EQ(trimmed(v), value);
        }
        // The row must also be found by its UPC and not only hold it. The second condition excuses
        // a case that changes the UPC.
        EXPECT_TRUE(p->seek(Value(std::string("UPC1")), QStringLiteral("upc")) ||
                    c.changes.contains("productUPC"));
    }
}

// The members the preparation writes are replaced where the product already
// has them, in whatever case, and added once at the end where it has not.
TEST_F(AxisFake, ThePreparationWritesEachOfItsMembersOnceInPlaceOrAtTheEnd)
{
    profile->set("cNominateField", text("Is Web"));
    profile->set("cPriceField", text("Web Price"));
    profile->set("cLinkFamiliesBy", text("shortDescription"));
    auto p = make<axisProduct>("boaxis_Product");
    // The raw strings join into one JSON text. KEYWORDS, webLabel1, Quantity and WEBOPTION2 are
    // already there with values to be replaced, partly in another case.
    const bk::RecordPtr product = bk::webapi::asRecord(p->deserialize(
        R"({"productId":1,"shortDescription":"Item","manufacturerReference":"M1","active":true,"isWeb":true,)"
        R"("webPrice":2,"itemNmbr":"S","productUPC":"U","storeInventory":[{"storeId":1,"qoh":4,"qtyCommitted":1}],)"
        R"("KEYWORDS":"old","webLabel1":"old","Quantity":99,"WEBOPTION2":"old","productAttributes":)"
        R"([{"attributeName":"COLOR","descriptorValue":"Red,Navy"},{"attributeName":"SIZE","descriptorValue":"L"}]})"));
    ASSERT_TRUE(product);
    // The record is changed in place through the shared pointer, so the result is read from
    // product itself.
    ASSERT_TRUE(p->fillHook(Value(std::shared_ptr<bk::Object>(product))));
    // Names, values and order go into one text, so a member that was doubled, moved or renamed
    // changes it. Nested objects are shown as {} only.
    std::string members;
    for (std::size_t i = 0; i < product->size(); ++i) {
        const Value& v = product->valueAt(i);
        members += product->nameAt(i) + "=" + (v.isObject() ? std::string("{}") : trimmed(v)) + ";";
    }
    // Quantity becomes 4 - 1 = 3 and keeps its capital and its place, and WEBOPTION2 takes the
    // size L. The six members after productAttributes were not in the product and are added behind
    // it.
    EXPECT_EQ(members,
              "productId=1;shortDescription=Item;manufacturerReference=M1;active=.T.;isWeb=.T.;webPrice=2;itemNmbr=S;"
              "productUPC=U;storeInventory={};KEYWORDS=M1;webLabel1=Color;Quantity=3;WEBOPTION2=L;productAttributes={};"
              "productDescription=Item;backOfficeName=Item;webOption1=Red;webOption3=Navy;webLabel2=Size;");
}

// The members of a list's records are looked up by name once for each
// place; a record whose names differ from the one before, in place, case
// or number, is mapped by its own names.
TEST_F(AxisFake, RecordsOfDifferentShapesMapOneAfterAnother)
{
    auto p = make<axisProduct>("boaxis_Product");
    // No query runs here, so the reader is set up by hand before it maps.
    ASSERT_TRUE(p->init({}));
    struct Case {
        const char* remote;
        std::vector<std::string> names;
        std::vector<std::string> texts; // the values as text, in the order of names
    };
    // The order of the cases is part of the test, since one reader maps them in turn. The second
    // swaps two members, the third writes them in capitals with an unmapped one between, the
    // fourth has a null first, and the last two have more and fewer members. Null and unmapped
    // members give no local field.
    const Case cases[] = {
        {R"({"productId":"5","webPrice":2.5,"isWeb":true})", {"posPK", "basePrice", "active"}, {"5", "2.5", ".T."}},
        {R"({"webPrice":3,"productId":"7"})", {"basePrice", "posPK"}, {"3", "7"}},
        {R"({"PRODUCTID":"8","shortDescription":"x","WEBPRICE":1})", {"posPK", "basePrice"}, {"8", "1"}},
        {R"({"productId":null,"webPrice":4,"isWeb":false})", {"basePrice", "active"}, {"4", ".F."}},
        {R"({"productId":"5","webPrice":2.5,"isWeb":true,"productUPC":"U1"})",
         {"posPK", "basePrice", "active", "upc"},
         {"5", "2.5", ".T.", "U1"}},
        {R"({"isWeb":true})", {"active"}, {".T."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        const bk::RecordPtr remote = bk::webapi::asRecord(p->deserialize(c.remote));
        ASSERT_TRUE(remote);
        const std::size_t members = remote->size();
        const bk::RecordPtr local = p->remapToWX(remote);
        EXPECT_EQ(local->propertyNames(), c.names);
        // A wrong set of names does not stop the case, so both lengths bound the loop to keep it
        // from reading past the shorter list.
        for (std::size_t i = 0; i < c.names.size() && i < local->size(); ++i)
            EXPECT_EQ(trimmed(local->valueAt(i)), c.texts[i]) << c.names[i];
        EXPECT_EQ(remote->size(), members) << "the record read in is left as it was";
    }
}

// The rows of one answer are written by the field numbers of their members'
// places: a record whose members sit elsewhere than in the one before (one
// missing, one more in front, a name in capitals) still fills its own fields.
TEST_F(AxisFake, AnAnswerOfRecordsOfDifferentShapesFillsEachRowByItsNames)
{
    nlohmann::json list = products(5);
    // JSON objects here keep their members sorted by name, so a missing member moves those behind
    // it one place forward.
    list[1].erase("manufacturerReference");
    // "aaNote" sorts to the front and pushes the other members back by one.
    list[2]["aaNote"] = "not mapped";
    // Renamed by a copy and an erase. Capitals sort before small letters, so the member also
    // changes its place.
    list[3]["PRODUCTUPC"] = list[3]["productUPC"];
    list[3].erase("productUPC");
    // A price sent as text must still arrive as the number 7.25.
    list[4]["webPrice"] = "7.25";
    list[4].erase("shortDescription");
    control("seed/products", list);
    profile->set("cNominateField", text("Is Web"));
    profile->set("cPriceField", text("Web Price"));
    profile->set("cLinkFamiliesBy", text("shortDescription"));
    auto p = make<axisProduct>("boaxis_Product");
    ASSERT_EQ(p->query(), 5) << p->cErrorText().toStdString();
    struct Row { const char* key; const char* upc; const char* sku; const char* mpn; const char* name; double price; };
    // A missing member leaves its field empty, as the mpn of row 2 and the name of row 5; it must
    // not keep the value of the row before.
    const Row rows[] = {
        {"1", "UPC1", "SKU-1", "MPN-1", "Product 1", 10.5},
        {"2", "UPC2", "SKU-2", "", "Product 2", 10.5},
        {"3", "UPC3", "SKU-3", "MPN-3", "Product 3", 10.5},
        {"4", "UPC4", "SKU-4", "MPN-4", "Product 4", 10.5},
        {"5", "UPC5", "SKU-5", "MPN-5", "", 7.25},
    };
    p->goTop();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(trimmed(p->getValue(QStringLiteral("posPK"))), r.key);
        EXPECT_EQ(trimmed(p->getValue(QStringLiteral("upc"))), r.upc);
        EXPECT_EQ(trimmed(p->getValue(QStringLiteral("sku"))), r.sku);
        EXPECT_EQ(trimmed(p->getValue(QStringLiteral("mpn"))), r.mpn);
        EXPECT_EQ(trimmed(p->getValue(QStringLiteral("name"))), r.name);
        EXPECT_DOUBLE_EQ(p->getValue(QStringLiteral("basePrice")).toDouble(), r.price);
        p->skip();
    }
}

// A query writes each row of an answer in one pass; what it writes is what
// the same records give when mapped to local records and inserted one by
// one: texts cast for other fields, numbers for text fields, members that
// are null, unmapped or named in capitals.
TEST_F(AxisFake, AQueryFillsTheRowsThatMappingAndInsertingTheRecordsGive)
{
    nlohmann::json list = products(8);
    // Each product from the second on differs in one way: a text for a number, a number for a
    // text, a null, a name in capitals, an unmapped member with options to split, a blank item
    // number, and a text under a name the preparation also writes.
    list[1]["webPrice"] = "7.25";
    list[2]["productUPC"] = 12345;
    list[3]["manufacturerReference"] = nullptr;
    list[4]["WEBPRICE"] = 3;
    list[4].erase("webPrice");
    list[5]["aaNote"] = "not mapped";
    list[5]["productAttributes"] = {{{"attributeName", "COLOR"}, {"descriptorValue", "Red,Blue"}},
                                    {{"attributeName", "size"}, {"descriptorValue", "L"}}};
    list[6]["itemNmbr"] = "   ";
    list[7]["quantity"] = "3.5";
    control("seed/products", list);
    auto queried = make<axisProduct>("boaxis_Product");
    ASSERT_EQ(queried->query(), 8) << queried->cErrorText().toStdString();

    auto inserted = make<axisProduct>("boaxis_Product");
    ASSERT_TRUE(inserted->init({}));
    // The same list goes in as JSON text, so this reader makes its rows without asking the fake
    // for products.
    inserted->fillFromCollection(inserted->deserialize(list.dump()));
    ASSERT_EQ(inserted->reccount(), 8);

    const bk::CursorPtr a = queried->cursor(), b = inserted->cursor();
    ASSERT_TRUE(a && b);
    // With equally many fields on both sides, going through the names of one schema leaves none of
    // the other's out.
    ASSERT_EQ(a->schema().fields().size(), b->schema().fields().size());
    std::map<std::string, std::pair<std::string, double>> byKey; // posPK: upc, basePrice
    queried->goTop();
    inserted->goTop();
    // Both readers move on together, so equal rows also mean the same order.
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        for (const bk::Field& f : a->schema().fields()) {
            const QString name = QString::fromStdString(f.name);
            EXPECT_EQ(queried->getValue(name), inserted->getValue(name)) << f.name;
        }
        byKey[trimmed(queried->getValue(QStringLiteral("posPK")))] = {
            trimmed(queried->getValue(QStringLiteral("upc"))),
            queried->getValue(QStringLiteral("basePrice")).toDouble()};
        queried->skip();
        inserted->skip();
    }
    // The comparison above proves only that the two ways agree. These values make sure that they
    // are not wrong in the same way: a text read as a price, a number read as a UPC, and a price
    // under a name in capitals.
    EXPECT_EQ(byKey["2"].second, 7.25);
    EXPECT_EQ(byKey["3"].first, "12345");
    EXPECT_EQ(byKey["5"].second, 3.0);
}

} // namespace
