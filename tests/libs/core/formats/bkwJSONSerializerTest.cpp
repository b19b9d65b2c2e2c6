/*
 * Covers reading JSON into records and collections, writing values and cursors as JSON, handing
 * out a long list item by item, and turning collections into arrays. The reader is measured
 * against nlohmann's ordered_json: two overloads of shape print both trees in one notation and the
 * strings must agree. readListed is measured in turn against deserializeJSON on the same text. The
 * error text outlives a call, so some tests provoke an error first to see whether the next call
 * clears or keeps it.
 */
#include "bkwJSONSerializer.h"

#include "DataSession.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>
#include <utility>
#include <string>

namespace {

bk::Value obj(const std::shared_ptr<bk::Object>& o) { return bk::Value(o); }
// Gives null for a plain value and for an object of another class, so a test can assert on the
// result before using it.
bk::RecordPtr rec(const bk::Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Record>(v.object()) : nullptr;
}

TEST(bkwJSONSerializer, ReadMemberNamesKeepTheirSpellingAndCompareWithoutCase)
{
    bkwJSONSerializer s;
    const auto r = rec(s.deserializeJSON(R"({"firstName":"Ann","Order_ID":12,"items":[{"sku":"A"},2.5,true,null]})"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ(r->nameAt(0), "firstName");
    EXPECT_EQ(r->nameAt(1), "Order_ID");
    EXPECT_EQ(r->get("FIRSTNAME").text(), "Ann");
    EXPECT_EQ(r->get("order_id"), bk::Value(int64_t(12)));
    const auto items = std::dynamic_pointer_cast<bk::Collection>(r->get("items").object());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 4);
    // Collection items count from 1, while nameAt and valueAt of a record count from 0.
    EXPECT_EQ(rec(items->item(1))->get("sku").text(), "A");
    EXPECT_EQ(items->item(2), bk::Value(2.5));
    EXPECT_EQ(items->item(3), bk::Value(true));
    EXPECT_TRUE(items->item(4).isNull());
}

TEST(bkwJSONSerializer, WrittenMemberNamesAreLowerCase)
{
    auto r = bk::Record::make();
    r->set("Height", bk::Value(10));
    r->set("width", bk::Value(2.5));
    // The quote and the line feed must be escaped in the output, while the two UTF-8 bytes of the
    // accented letter pass through as they are.
    r->set("Name", bk::Value("say \"hi\"\n\xC3\xA9"));
    r->set("Price", bk::Value(bk::Currency::fromDouble(12.5)));
    r->set("Due", bk::Value(bk::Date::fromYmd(2023, 1, 15)));
    r->set("Stamp", bk::Value(bk::DateTime::fromParts(2023, 1, 15, 8, 49, 37)));
    // An empty date is written as empty text, not as null; null is kept for the empty value below.
    r->set("NoDate", bk::Value(bk::Date{}));
    r->set("Flag", bk::Value(false));
    r->set("Nothing", bk::Value());
    auto c = bk::Collection::make();
    c->add(bk::Value(1));
    r->set("List", obj(c));
    bkwJSONSerializer s;
    EXPECT_EQ(s.serialize(r),
              R"({"height":10,"width":2.5,"name":"say \"hi\"\n)" "\xC3\xA9"
              R"(","price":12.5,"due":"2023-01-15","stamp":"2023-01-15T08:49:37","nodate":"","flag":false,"nothing":null,"list":[1]})");
    // The list is split at commas, blanks around a name are ignored and case does not count, so "
    // LIST" leaves out the member set as List.
    s.cPropertyExclusionList = "name, LIST";
    EXPECT_EQ(s.serialize(r).find("name"), std::string::npos);
    EXPECT_EQ(s.serialize(r).find("list"), std::string::npos);
}

TEST(bkwJSONSerializer, RoundTrip)
{
    bkwJSONSerializer s;
    // The text must already have lower-case names and no blanks between tokens, because the writer
    // produces that form whatever was read.
    const std::string text = R"({"a":[1,{"b":"x"},[]],"c":{"d":-3.25,"e":""}})";
    EXPECT_EQ(s.serialize(s.deserializeJSON(text)), text);
}

TEST(bkwJSONSerializer, EmptyTextIsAnEmptyObjectButMalformedTextIsAnError)
{
    bkwJSONSerializer s;
    for (const char* blank : {"", "  \r\n\t"}) {
        const auto r = rec(s.deserializeJSON(blank));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->empty());
        EXPECT_TRUE(s.cErrorText.empty());
    }
    // A complete object with more text behind it is an error too, so the reader has to go on to
    // the end of the text.
    for (const char* bad : {"{\"a\":1", "{a:1}", "[1,2,]", "<html>502</html>", "{\"a\":1} trailing"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(s.deserializeJSON(bad).isNull());
        EXPECT_FALSE(s.cErrorText.empty());
    }
}

// The tree as text: kinds, exact numbers and member order.
std::string shape(const bk::Value& v)
{
    // The longest number, such as d-1.7976931348623157e+308, takes 25 characters, so it fits with
    // its closing zero.
    char buf[40];
    switch (v.kind()) {
    case bk::Value::Kind::Null: return "null";
    case bk::Value::Kind::Logical: return v.logical() ? "true" : "false";
    // The prefixes i and d keep whole numbers and doubles apart, so a value read as the wrong kind
    // shows even when the amounts are equal.
    case bk::Value::Kind::Integer: return "i" + std::to_string(v.integer());
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // value.
    case bk::Value::Kind::Number: std::snprintf(buf, sizeof buf, "d%.17g", v.number()); return buf;
    case bk::Value::Kind::Text: return "s<" + v.text() + ">";
    default: break;
    }
    // A separator follows the last entry as well: {"a":1} prints as {a=i1;} and [1] as [i1,].
    std::string out;
    if (const auto r = rec(v)) {
        for (std::size_t i = 0; i < r->size(); ++i) out += r->nameAt(i) + "=" + shape(r->valueAt(i)) + ";";
        return "{" + out + "}";
    }
    if (const auto c = std::dynamic_pointer_cast<bk::Collection>(v.object())) {
        for (int i = 1; i <= c->count(); ++i) out += shape(c->item(i)) + ",";
        return "[" + out + "]";
    }
    return "?";
}

// The same text of the parser's own document, with the reader's rules:
// whole numbers past 64 signed bits become doubles.
std::string shape(const nlohmann::ordered_json& j)
{
    char buf[40];
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    // is_number_integer is true for unsigned numbers as well, so this test has to come first.
    // Otherwise 9223372036854775808 would be forced into a signed number and come out negative.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u <= uint64_t(INT64_MAX)) return "i" + std::to_string(u);
        // 9223372036854775808 is one past the signed limit and prints as d9.2233720368547758e+18.
        std::snprintf(buf, sizeof buf, "d%.17g", static_cast<double>(u));
        return buf;
    }
    if (j.is_number_integer()) return "i" + std::to_string(j.get<int64_t>());
    if (j.is_number_float()) {
        std::snprintf(buf, sizeof buf, "d%.17g", j.get<double>());
        return buf;
    }
    if (j.is_string()) return "s<" + j.get<std::string>() + ">";
    std::string out;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) out += it.key() + "=" + shape(it.value()) + ";";
        return "{" + out + "}";
    }
    for (const auto& item : j) out += shape(item) + ",";
    return "[" + out + "]";
}

TEST(bkwJSONSerializer, ReadsNumbersEscapesAndNestingAsTheParserDoes)
{
    const std::string deep = std::string(300, '[') + "1" + std::string(300, ']');
    // The first text sits on the edges of the 64-bit range: c is the largest signed number and
    // stays whole, d is one more, e is one past the largest unsigned number and f is one below the
    // smallest signed one. Those last three print as doubles on both sides.
    const std::string cases[] = {
        R"({"a":0,"b":-0,"c":9223372036854775807,"d":9223372036854775808,"e":18446744073709551616,"f":-9223372036854775809,"g":-12})",
        R"([1.5,-2.25e3,1E-2,0.1,123456789.123456789,5e-324,1.7976931348623157e308,1e-400,2E+3])",
        R"({"s":"q\"b\\s\/f\b\f\n\r\t","u":"\u00e9\u20AC\ud83d\ude00\u0041\u0000!"})",
        R"({"deep":[[[{"x":[{}]}]]],"empty":{},"none":[],"utf8":"caf)" "\xC3\xA9" R"("})",
        " \t\r\n[ true , false , null ] \n",
        "\"just text\"",
        "42",
        deep,
        // Lists whose objects and lists differ in size from one to the next.
        R"([{"a":1,"b":2,"c":3},{"x":1},{"p":1,"q":2,"r":3,"s":4,"t":5},{},{"a":{"b":[1,2,3]},"c":{"d":[]}}])",
        R"([[1,2,3,4,5],[6],[],[7,8,9,10,11,12,13],[[1],[2,3,4]]])",
        // Lists and objects of one depth held by different members.
        R"([{"s":[{"a":1,"b":2,"c":3}],"p":[{"n":1},{"n":2}]},{"s":[{"a":4}],"p":[{"n":3},{"n":4},{"n":5}]}])",
    };
    bkwJSONSerializer s;
    for (const std::string& text : cases) {
        // The trace is cut short because the deep case alone has 601 characters.
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(shape(s.deserializeJSON(text)), shape(nlohmann::ordered_json::parse(text)));
        EXPECT_TRUE(s.cErrorText.empty());
    }
    // A name given again, in any case, keeps its first place and its last value.
    EXPECT_EQ(shape(s.deserializeJSON(R"({"a":1,"b":2,"A":3})")), "{a=i3;b=i2;}");
    // In the second object B and b are one name: it keeps the spelling B and the first place and
    // takes the value 3, with c and d behind it.
    EXPECT_EQ(shape(s.deserializeJSON(R"([{"a":1,"b":2,"A":3},{"B":1,"c":2,"b":3,"d":4},{"e":5}])")),
              "[{a=i3;b=i2;},{B=i3;c=i2;d=i4;},{e=i5;},]");
    // Neighbouring objects share their names but not their order or repeats: the second gives a
    // twice, and the last starts with b. A reader that carried one object's layout over to the
    // next without checking the names would fail here.
    EXPECT_EQ(shape(s.deserializeJSON(R"([{"a":1,"b":2},{"a":3,"b":4,"a":5},{"a":6,"b":7,"B":8},{"b":9,"a":0}])")),
              "[{a=i1;b=i2;},{a=i5;b=i4;},{a=i6;b=i8;},{b=i9;a=i0;},]");
    // Broken escapes and numbers are errors, worded by the parser.
    for (const char* bad : {R"({"a":"\x"})", R"({"a":"\ud800"})", R"({"a":"\udc00x"})", R"([01])", R"([1.])", R"([-])",
                            R"([.5])", "{\"a\":\"tab\there\"}", R"([1e])", R"([tru])"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(s.deserializeJSON(bad).isNull());
        // The test pins the prefix alone; the words after it come from the parser and may change
        // with the library.
        EXPECT_NE(s.cErrorText.find("JSON parse error: "), std::string::npos);
    }
}

// The answer's tree with the list at axisContent.data emptied, and the list's
// items, as the whole reading gives them.
std::pair<std::string, std::vector<std::string>> wholeListed(const bk::Value& tree)
{
    // The tree must have an object at axisContent with a list at data, since the steps are used
    // without a test for null.
    const auto content = rec(rec(tree)->get("axisContent"));
    const bk::Value list = content->get("data");
    std::vector<std::string> items;
    const auto c = std::dynamic_pointer_cast<bk::Collection>(list.object());
    for (int i = 1; i <= c->count(); ++i) items.push_back(shape(c->item(i)));
    // The value is replaced in its slot, so the member keeps its place and spelling. This changes
    // the caller's tree, which is why the items were turned into text first.
    content->valueAt(static_cast<std::size_t>(content->indexOf("data"))) =
        bk::Value(std::shared_ptr<bk::Object>(bk::Collection::make()));
    return {shape(tree), items};
}

TEST(bkwJSONSerializer, AListReadItemByItemGivesWhatTheWholeReadingGives)
{
    const std::vector<std::string_view> path{"axisContent", "data"};
    // deserializeJSON reads this depth as a document of its own, but as a list item it is one of
    // the texts that readListed turns down.
    const std::string deepItem = std::string(300, '[') + "1" + std::string(300, ']');
    const std::string read[] = {
        R"({"axisContent":{"data":[{"a":1,"b":"x"},{"a":2,"c":[1,2,{"d":null}]}],"total":2}})",
        // Names in another case, and a list of that name off the way.
        R"({"AXISCONTENT":{"Data":[1,"two",{"t":true,"f":false}]},"extra":{"data":[9]}})",
        // Escapes, exponents, whole numbers past 64 bits and long fractions.
        R"({"axisContent":{"data":[{"s":"q\"\\\u00e9\ud83d\ude00","n":-2.5e3,"w":12345678901234567890,"f":0.000001,"g":1e300}]}})",
        // A name given again inside an item.
        R"({"axisContent":{"data":[{"a":1,"A":2},{"b":1,"c":2,"B":3}]}})",
        R"({"axisContent":{"total":0,"data":[]}})",
        R"({"axisContent":{"data":[1],"total":5},"after":"x"})",
        " { \"axisContent\" : { \"data\" : [ 1 , { \"k\" : [ ] } ] } } \r\n",
        // Items of a list whose sizes differ from one to the next.
        R"({"axisContent":{"data":[{"a":1,"b":2,"c":3},{"x":1},{"p":1,"q":2,"r":3,"s":4,"t":5},{}]}})",
    };
    bkwJSONSerializer s;
    for (const std::string& text : read) {
        SCOPED_TRACE(text);
        const auto [whole, wholeItems] = wholeListed(s.deserializeJSON(text));
        // Leaves an error text behind, so that the check after readListed proves that a success
        // clears it.
        s.deserializeJSON("{broken");
        bk::Value top;
        std::vector<std::string> items;
        // top has to be filled before the first item arrives, even where members such as total
        // stand after the list in the text. An empty list makes no callback, so top is compared
        // after the call.
        ASSERT_TRUE(s.readListed(text, path, top, [&](bk::Value& item) {
            EXPECT_FALSE(top.isNull()) << "the rest of the answer comes first";
            items.push_back(shape(item));
        }));
        EXPECT_EQ(shape(top), whole);
        EXPECT_EQ(items, wholeItems);
        EXPECT_TRUE(s.cErrorText.empty());
    }
    // Not read so: nothing is handed out, and the text is left to the whole reading.
    const std::string left[] = {
        "{\"axisContent\":{\"data\":[\"caf\xE9\"]}}", // Windows-1252, not UTF-8
        R"({"axisContent":{"data":[1]},"AxisContent":{}})",
        R"({"axisContent":{"data":[1],"DATA":[2]}})",
        R"({"axisContent":{"total":0}})",
        R"({"other":{"data":[1]}})",
        R"([{"axisContent":{"data":[1]}}])",
        R"({"axisContent":[{"data":[1]}]})",
        R"({"axisContent":{"data":{"a":1}}})",
        R"({"axisContent":{"data":[{"a":1},{"a":}]}})",
        R"({"axisContent":{"data":[{"a":"open}]}})",
        R"({"axisContent":{"data":[{"a":"tab	here"}]}})",
        R"({"axisContent":{"data":[{"a":"\x"}]}})",
        R"({"axisContent":{"data":[01]}})",
        R"({"axisContent":{"data":[1]},})",
        R"({"axisContent":{"data":[1e400]}})",
        "{\"axisContent\":{\"data\":[" + deepItem + "]}}",
        "\"text\"",
        "",
    };
    for (const std::string& text : left) {
        SCOPED_TRACE(text);
        s.deserializeJSON("{broken");
        // Unlike a success, a refusal must leave the earlier message as it was.
        const std::string error = s.cErrorText;
        bk::Value top;
        int handed = 0;
        EXPECT_FALSE(s.readListed(text, path, top, [&](bk::Value&) { ++handed; }));
        // One text has a good item ahead of a broken one and still nothing may be handed out, so
        // the text has to be checked to its end before the first callback.
        EXPECT_EQ(handed, 0);
        EXPECT_TRUE(top.isNull());
        EXPECT_EQ(s.cErrorText, error);
    }
}

TEST(bkwJSONSerializer, Windows1252TextIsReadAsSuch)
{
    bkwJSONSerializer s;
    // The byte E9 on its own is not valid UTF-8. It is taken as Windows-1252 and stored as the two
    // UTF-8 bytes C3 A9.
    const auto r = rec(s.deserializeJSON("{\"n\":\"caf\xE9\"}"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get("n").text(), "caf\xC3\xA9");
}

// Arrays are opened up item by item and other objects give just their class name, so a converted
// list reads array(5) and one left alone reads Collection.
std::string describe(const bk::Value& v)
{
    if (!v.isObject()) return v.toString();
    if (auto a = std::dynamic_pointer_cast<bk::Array>(v.object())) {
        std::string s = "array(";
        for (int i = 1; i <= a->count(); ++i) s += (i > 1 ? "," : "") + describe(a->item(i));
        return s + ")";
    }
    return v.object()->className();
}

TEST(bkwJSONSerializer, ObjectifyTurnsCollectionsIntoArrays)
{
    bkwJSONSerializer s;
    const auto r = rec(s.deserializeJSON(
        R"({"empty":[],"inner":{"list":[1,2],"keep":"k"},"rows":[{"sub":[3]}],"n":1})"));
    ASSERT_TRUE(r);
    // Works on the record in place and goes down into member records, so inner.list is converted
    // as well.
    s.objectify(r);
    // An empty list becomes an array with one element, 0, because of which it is later written as
    // [0] and not as [].
    EXPECT_EQ(describe(r->get("empty")), "array(0)");
    const auto inner = rec(r->get("inner"));
    EXPECT_EQ(describe(inner->get("list")), "array(1,2)");
    EXPECT_EQ(inner->get("keep").text(), "k");
    const auto rows = std::dynamic_pointer_cast<bk::Array>(r->get("rows").object());
    ASSERT_TRUE(rows);
    // Items of a converted list keep their own collections.
    EXPECT_EQ(describe(rec(rows->item(1))->get("sub")), "Collection");
    // A converted member is added again, so it moves to the end.
    EXPECT_EQ(s.serialize(r), R"({"inner":{"keep":"k","list":[1,2]},"n":1,"empty":[0],"rows":[{"sub":[3]}]})");
}

TEST(bkwJSONSerializer, ParseCollection2ArrayByDottedPath)
{
    bkwJSONSerializer s;
    const auto r = rec(s.deserializeJSON(R"({"a":{"b":{"c":[5],"d":"x"},"e":[6]}})"));
    // The steps match without case, and just the list at the end of the path is converted. The
    // member keeps its spelling c although the path says C, and its neighbour e stays a
    // collection.
    s.parseCollection2Array(r, "A.b.C");
    const auto b = rec(rec(r->get("a"))->get("b"));
    EXPECT_EQ(describe(b->get("c")), "array(5)");
    EXPECT_EQ(b->nameAt(b->indexOf("c")), "c");
    EXPECT_EQ(b->get("d").text(), "x");
    EXPECT_EQ(describe(rec(r->get("a"))->get("e")), "Collection");
    s.parseCollection2Array(r, "a.none.c"); // a missing step changes nothing
}

TEST(bkwJSONSerializer, SerializeCursorWritesVisibleRowsInOrder)
{
    bk::DataSession session;
    // serializeCursor gets nothing but an alias, so the session that holds the cursor has to be
    // the active one during the call.
    bk::SessionScope scope(session);
    auto c = bk::Cursor::create("SKU C(5),QTY I,NOTE M", "stock");
    c->append({bk::Value("B"), bk::Value(2), bk::Value("two")});
    c->append({bk::Value("A"), bk::Value(1), bk::Value("one")});
    c->append({bk::Value("C"), bk::Value(3), bk::Value("three")});
    session.open(c);
    auto other = bk::Cursor::create("X I", "other");
    session.open(other);
    c->addTag("sku", "sku");
    // The filter drops row C, whose qty is 3, and the tag puts A ahead of B although B was added
    // first. Values of the C(5) field come padded to five characters.
    c->setFilter("qty < 3");
    bkwJSONSerializer s;
    EXPECT_EQ(s.serializeCursor("STOCK"),
              R"([{"sku":"A    ","qty":1,"note":"one"},{"sku":"B    ","qty":2,"note":"two"}])");
    // other was opened last and is the selected cursor, so writing stock by its alias must not
    // move the selection.
    EXPECT_EQ(session.selected(), "other");
    // The bare object throws bkRuntimeError; one made by the factory passes the fault to the error
    // manager, which ends in another exception.
    EXPECT_THROW(s.serializeCursor("missing"), bkRuntimeError);
}

} // namespace
