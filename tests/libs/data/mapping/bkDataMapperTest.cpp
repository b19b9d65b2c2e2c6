/*
 * Checks the field mapper in both directions, plus the GraphQL selection text built from the same
 * mapping rows. Each test first opens the mapping tables, then picks a platform and a resource,
 * which together filter the rows that later calls use. Incoming JSON is parsed to a record and
 * mapped to local names; local records are mapped out to nested records or to JSON. The expected
 * values depend on the fixture tables, so a change to their rows changes counts, field lists and
 * selection blocks here.
 */
#include "DataTestSupport.h"
#include "bkDataMapper.h"
#include "bkDataMapperGraphQL.h"
#include "bkDate.h"
#include "bkwJSONSerializer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bk;

namespace {

// Returns a mapper with its filter set, as a base or a derived type. It uses EXPECT_TRUE because
// the fatal ASSERT_ macros need a function that returns void, so a failed init() is recorded and
// the test goes on.
template <typename M = bkDataMapper>
std::unique_ptr<M> mapper(const char* platform, const char* resource)
{
    auto m = std::make_unique<M>();
    EXPECT_TRUE(m->init());
    m->setCPlatform(QString::fromLatin1(platform));
    m->setCResource(QString::fromLatin1(resource));
    return m;
}

// Gives null when the text holds no object or the object is not a Record; callers that may hit
// this must test the result before they use it.
RecordPtr parse(const char* json)
{
    bkwJSONSerializer s;
    Value v = s.deserializeJSON(json);
    return v.isObject() ? std::dynamic_pointer_cast<Record>(v.object()) : nullptr;
}

TEST(bkDataMapper, FilterByPlatformThenResource)
{
    // Declared before the mapper, so the tables are still there when the mapper is destroyed at
    // the end of the test.
    datatest::MapTables tables;
    bkDataMapper m;
    ASSERT_TRUE(m.init());
    m.setCPlatform(QStringLiteral("BigCommerce"));
    // With no resource set, the platform alone filters: the 6 product rows and 9 customer rows
    // below make up these 15.
    EXPECT_EQ(m.nFilterCount(), 15); // every resource, the lower-case platform row too
    m.setCResource(QStringLiteral("Products"));
    EXPECT_EQ(m.nFilterCount(), 6);
    m.setCResource(QStringLiteral("customers"));
    EXPECT_EQ(m.nFilterCount(), 9);
    m.setCPlatform(QStringLiteral("Shopify"));
    // The resource is still "customers" here, as changing the platform keeps it. Both conditions
    // must hold, so no row is left.
    EXPECT_EQ(m.nFilterCount(), 0); // Shopify has no customers
}

TEST(bkDataMapper, FieldList)
{
    datatest::MapTables tables;
    auto m = mapper("BigCommerce", "Products");
    EXPECT_EQ(m->getFields(), QStringLiteral("bcid I,sku C(40),price Y,created T,hidden L,weight N(10,2)"));
    // Six fields need five separators. Counting bars works where counting commas would not,
    // because N(10,2) has a comma of its own.
    EXPECT_EQ(m->getFields(QStringLiteral("|")).count(QLatin1Char('|')), 5);
    auto c = mapper("BigCommerce", "Customers");
    EXPECT_TRUE(c->getFields().startsWith(QStringLiteral("addresscity C(30),statecode C(2),leaf C(10),")));
    auto k = mapper("Keystroke", "Items");
    k->setLReplaceSpaceWithUnderscore(true);
    EXPECT_EQ(k->getFields(), QStringLiteral("ItemName C(20),Qty N(8,2)"));
    auto blanks = mapper("Keystroke", "Labels");
    blanks->setLReplaceSpaceWithUnderscore(true);
    EXPECT_EQ(blanks->getFields(), QStringLiteral("Item_Name C(20)"));
}

TEST(bkDataMapper, LookUpWholeNamesOnly)
{
    datatest::MapTables tables;
    auto m = mapper("BigCommerce", "Products");
    // The name matches without regard to case, but in full: "sk" finds nothing although "sku"
    // exists.
    ASSERT_TRUE(m->getFieldMap(QStringLiteral("SKU"), QStringLiteral("OUT")));
    EXPECT_FALSE(m->getFieldMap(QStringLiteral("sk")));
    // The row for bcid exists, as the call without a direction shows, but it does not take part in
    // output. That is why mapOut() below sends no id.
    EXPECT_FALSE(m->getFieldMap(QStringLiteral("bcid"), QStringLiteral("OUT")));
    RecordPtr row = m->getFieldMap(QStringLiteral("bcid"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get("outField").text(), "id"); // trailing blanks gone
    // Goes from the outside name to the local one.
    EXPECT_EQ(m->getInField(QStringLiteral("is_visible")), QStringLiteral("hidden"));
    EXPECT_FALSE(m->getFieldMap(QStringLiteral("address:city"))); // another resource
}

// One row of the table below: the JSON that comes in, the nested members the mapper may enter, and
// the local property that should result. Since a null value means "must be missing", a row cannot
// expect a property that is present and null.
struct MapInCase {
    const char* what;
    const char* resource;
    const char* json;
    // Comma list of member names, blanks allowed; an empty list keeps the mapper out of nested
    // objects.
    const char* subNodes;
    const char* field; // local field expected
    Value value;       // null: the field must be missing
};

const MapInCase kMapInCases[] = {
    {"sub-object", "Customers", R"({"address":{"city":"Boston"}})", "address", "addresscity", Value("Boston")},
    {"two levels by inField", "Customers", R"({"address":{"state":{"code":"MA"}}})", "address, state", "statecode", Value("MA")},
    {"three levels", "Customers", R"({"a":{"b":{"c":{"leaf":"x"}}}})", "a,b,c", "leaf", Value("x")},
    {"not listed", "Customers", R"({"address":{"city":"Boston"}})", "", "addresscity", Value()},
    {"whole names, not substrings", "Customers", R"({"address":{"city":"Boston"}})", "mailingaddress", "addresscity", Value()},
    {"list of values: last stays", "Customers", R"({"line":[1,2,3]})", "line", "lineqty", Value(int64_t(3))},
    {"list of objects mapped", "Customers", R"({"address":[{"city":"Boston"},{"city":"Salem"}]})", "address", "addresscity", Value("Salem")},
    {"cents to currency", "Customers", R"({"cents":250})", "", "amount", Value(Currency::fromUnits(25000))},
    {"unix 0 is empty", "Customers", R"({"seen":0})", "", "seenat", Value(DateTime{})},
    {"integer text to integer", "Customers", R"({"line":"7"})", "", "lineqty", Value(int64_t(7))},
    {"booleanNot", "Products", R"({"is_visible":true})", "", "hidden", Value(false)},
    {"integer", "Products", R"({"id":5})", "", "bcid", Value(int64_t(5))},
    {"number to currency", "Products", R"({"price":12.5})", "", "price", Value(Currency::fromUnits(125000))},
    {"unmapped member", "Products", R"({"color":"red"})", "", "color", Value()},
};

TEST(bkDataMapper, MapIn)
{
    datatest::MapTables tables;
    for (const auto& c : kMapInCases) {
        SCOPED_TRACE(c.what);
        // A new mapper for each case keeps one case's sub-node list from reaching the next.
        auto m = mapper("BigCommerce", c.resource);
        m->setCParseSubNodes(QString::fromLatin1(c.subNodes));
        RecordPtr in = parse(c.json);
        ASSERT_TRUE(in);
        RecordPtr local = m->mapIn(in);
        ASSERT_TRUE(local);
        if (c.value.isNull()) {
            EXPECT_FALSE(local->hasProperty(c.field));
        } else {
            ASSERT_TRUE(local->hasProperty(c.field));
            EXPECT_EQ(local->get(c.field), c.value) << local->get(c.field).toString();
        }
    }
}

TEST(bkDataMapper, MapInUnixSecondsAndNulls)
{
    datatest::MapTables tables;
    auto m = mapper("BigCommerce", "Customers");
    RecordPtr local = m->mapIn(parse(R"({"seen":86400,"email":null})"));
    bkDate d;
    // 86400 seconds is one day after the start of 1970. Taking the expected value from bkDate, not
    // from a written date, keeps the check valid whatever conversion fromUnix() applies.
    d.fromUnix(Value(int64_t(86400)));
    EXPECT_EQ(local->get("seenat"), Value(d.toT()));
    // By default a JSON null arrives as empty text; with setLMapNullValues(false), set below, the
    // property is left out.
    EXPECT_EQ(local->get("email"), Value(""));
    // A later plain date is not shifted from GMT by the earlier one.
    m->setCResource(QStringLiteral("Products"));
    // The same mapper is used again on purpose, because a new one could not show whether the Unix
    // date had left any state behind.
    m->setLMapNullValues(false);
    RecordPtr second = m->mapIn(parse(R"({"date_created":"Tue, 02 Jan 2024 10:00:00 +0000","sku":null})"));
    EXPECT_FALSE(second->hasProperty("sku"));
    bkDate rfc;
    rfc.load(Value("Tue, 02 Jan 2024 10:00:00 +0000"), "RFC1123");
    EXPECT_EQ(second->get("created"), Value(rfc.toT()));
}

TEST(bkDataMapper, MapOutNative)
{
    datatest::MapTables tables;
    auto m = mapper("BigCommerce", "Customers");
    RecordPtr local = Record::make();
    local->set("statecode", Value("MA"));
    local->set("leaf", Value("deep"));
    local->set("addresscity", Value("Boston")); // nested row without inField: not sent
    // An outside name is a path with colons, so a value for address:state:code creates the address
    // and state records on the way down.
    bkDataMapper::OutObject out = m->mapOut(local);
    ASSERT_TRUE(out.native);
    Value address = out.native->get("address");
    ASSERT_TRUE(address.isObject());
    auto addr = std::dynamic_pointer_cast<Record>(address.object());
    // The address record exists only because of the state code; the city set above must not appear
    // in it.
    EXPECT_FALSE(addr->hasProperty("city"));
    auto state = std::dynamic_pointer_cast<Record>(addr->get("state").object());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->get("code"), Value("MA"));
    auto a = std::dynamic_pointer_cast<Record>(out.native->get("a").object());
    ASSERT_TRUE(a);
    auto b = std::dynamic_pointer_cast<Record>(a->get("b").object());
    ASSERT_TRUE(b);
    auto cc = std::dynamic_pointer_cast<Record>(b->get("c").object());
    ASSERT_TRUE(cc);
    EXPECT_EQ(cc->get("leaf"), Value("deep"));
}

TEST(bkDataMapper, MapOutRulesOfProducts)
{
    datatest::MapTables tables;
    auto m = mapper("BigCommerce", "Products");
    RecordPtr local = Record::make();
    local->set("bcid", Value(int64_t(9)));
    local->set("sku", Value("  AB-1  "));
    local->set("hidden", Value(true));
    local->set("weight", Value(0.0));
    bkDataMapper::OutObject out = m->mapOut(local);
    EXPECT_FALSE(out.native->hasProperty("id"));                // read-only outside
    EXPECT_EQ(out.native->get("sku"), Value("AB-1"));           // trimmed
    EXPECT_EQ(out.native->get("is_visible"), Value(false));     // inverted
    EXPECT_FALSE(out.native->hasProperty("price"));             // not in the local record

    local->set("sku", Value(""));
    local->set("hidden", Value(false));
    // The second argument drops empty text but not other empty values: weight 0.0 is still sent,
    // and hidden false is still inverted to true.
    out = m->mapOut(local, true);
    EXPECT_FALSE(out.native->hasProperty("sku"));               // empty text left out
    EXPECT_EQ(out.native->get("weight"), Value(0.0));           // empty number sent
    EXPECT_EQ(out.native->get("is_visible"), Value(true));
}

TEST(bkDataMapper, MapOutJsonIntegerAndNumber)
{
    datatest::MapTables tables;
    struct JsonCase {
        Value count;
        const char* json;
    };
    const JsonCase cases[] = {
        {Value(5.0), R"({"count":5})"},
        {Value(5.25), R"({"count":5.25})"},
        {Value(int64_t(-3)), R"({"count":-3})"},
    };
    // A whole number held as a double must be written without a decimal part, 5.0 as 5, while 5.25
    // keeps its fraction. In JSON mode the result is in out.json and out.native stays null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto m = mapper("BigCommerce", "Customers");
        m->setCMapObjectType(QStringLiteral("JSON"));
        RecordPtr local = Record::make();
        local->set("count", c.count);
        bkDataMapper::OutObject out = m->mapOut(local);
        EXPECT_FALSE(out.native);
        EXPECT_EQ(out.json.dump(), c.json);
    }
    auto m = mapper("BigCommerce", "Customers");
    // The lower-case spelling must select JSON output too.
    m->setCMapObjectType(QStringLiteral("json"));
    RecordPtr local = Record::make();
    local->set("statecode", Value("MA"));
    local->set("leaf", Value("x  "));
    local->set("count", Value(2.0));
    // Comparing the whole text also fixes the order of the members, and shows that the blanks
    // after "x" are trimmed.
    EXPECT_EQ(m->mapOut(local).json.dump(),
              R"({"address":{"state":{"code":"MA"}},"a":{"b":{"c":{"leaf":"x"}}},"count":2})");
}

TEST(bkDataMapperGraphQL, SelectionBlock)
{
    datatest::MapTables tables;
    auto m = mapper<bkDataMapperGraphQL>("Shopify", "Products");
    // The opening brace has no indent, while the closing one has two blanks. Fields start at eight
    // blanks and each nested level adds two. Lines end in CR LF, so a plain newline would fail the
    // comparison.
    const char* expected =
        "{\r\n"
        "    edges {\r\n"
        "      cursor\r\n"
        "      node {\r\n"
        "        id\r\n"
        "        name\r\n"
        "        price {\r\n"
        "          min {\r\n"
        "            amount\r\n"
        "            currency\r\n"
        "          }\r\n"
        "        }\r\n"
        "        status\r\n"
        "      }\r\n"
        "    }\r\n"
        "    pageInfo {\r\n"
        "      hasNextPage\r\n"
        "      endCursor\r\n"
        "    }\r\n"
        "  }\r\n";
    EXPECT_EQ(m->getGQLFields().toStdString(), expected);

    m->m_lIncludePageInfo = false;
    const QString bare = m->getGQLFields();
    EXPECT_FALSE(bare.contains(QStringLiteral("cursor")));
    // Needed beside the check for "cursor": contains() respects case, so a leftover endCursor
    // would slip past that one.
    EXPECT_FALSE(bare.contains(QStringLiteral("pageInfo")));
    // The three braces close node, edges and the outer block, which must stay balanced without the
    // page info.
    EXPECT_TRUE(bare.endsWith(QStringLiteral("      }\r\n    }\r\n  }\r\n")));
}

TEST(bkDataMapperGraphQL, ThreeLevelsAndReopenedBlocks)
{
    datatest::MapTables tables;
    auto m = mapper<bkDataMapperGraphQL>("BigCommerce", "Customers");
    const std::string gql = m->getGQLFields().toStdString();
    // Three blocks around one field: a stands at eight blanks and leaf at fourteen. All three must
    // close before line follows at the level of a.
    EXPECT_NE(gql.find("        a {\r\n          b {\r\n            c {\r\n              leaf\r\n            }\r\n"
                       "          }\r\n        }\r\n        line\r\n"),
              std::string::npos)
        << gql;
    // address:city, then address:state:code: "address" closes and opens again.
    EXPECT_NE(gql.find("        address {\r\n          city\r\n        }\r\n        address {\r\n          state {\r\n"),
              std::string::npos)
        << gql;
}

} // namespace

TEST(bkDataMapperGraphQL, TheSelectionFollowsTheRowsTheFilterLetsThroughNow)
{
    datatest::MapTables tables;
    auto m = mapper<bkDataMapperGraphQL>("Shopify", "Products");
    // This first call matters: a selection kept from it would still hold "status" after the filter
    // changes, and the checks below would catch that.
    ASSERT_TRUE(m->getGQLFields().contains(QStringLiteral("status")));
    // A narrower filter set on the table itself, then the resource changed.
    m->setFilter(m->cFilter() + QStringLiteral(" AND NOT UPPER(ALLTRIM(outField)) == 'STATUS'"));
    EXPECT_FALSE(m->getGQLFields().contains(QStringLiteral("status")));
    // Field lookup must follow the narrowed filter as well, not just the selection text.
    EXPECT_EQ(m->getFieldMap(QStringLiteral("status"), QStringLiteral("OUT")), nullptr);
    // Setting the resource builds the filter anew, even with the same name, so the condition added
    // by hand is gone and "status" returns.
    m->setCResource(QStringLiteral("Products"));
    EXPECT_TRUE(m->getGQLFields().contains(QStringLiteral("status")));
}
