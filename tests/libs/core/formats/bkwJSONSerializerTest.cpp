#include "bkwJSONSerializer.h"

#include "DataSession.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

namespace {

bk::Value obj(const std::shared_ptr<bk::Object>& o) { return bk::Value(o); }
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
    r->set("Name", bk::Value("say \"hi\"\n\xC3\xA9"));
    r->set("Price", bk::Value(bk::Currency::fromDouble(12.5)));
    r->set("Due", bk::Value(bk::Date::fromYmd(2023, 1, 15)));
    r->set("Stamp", bk::Value(bk::DateTime::fromParts(2023, 1, 15, 8, 49, 37)));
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
    s.cPropertyExclusionList = "name, LIST";
    EXPECT_EQ(s.serialize(r).find("name"), std::string::npos);
    EXPECT_EQ(s.serialize(r).find("list"), std::string::npos);
}

TEST(bkwJSONSerializer, RoundTrip)
{
    bkwJSONSerializer s;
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
    for (const char* bad : {"{\"a\":1", "{a:1}", "[1,2,]", "<html>502</html>", "{\"a\":1} trailing"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(s.deserializeJSON(bad).isNull());
        EXPECT_FALSE(s.cErrorText.empty());
    }
}

TEST(bkwJSONSerializer, Windows1252TextIsReadAsSuch)
{
    bkwJSONSerializer s;
    const auto r = rec(s.deserializeJSON("{\"n\":\"caf\xE9\"}"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get("n").text(), "caf\xC3\xA9");
}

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
    s.objectify(r);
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
    bk::SessionScope scope(session);
    auto c = bk::Cursor::create("SKU C(5),QTY I,NOTE M", "stock");
    c->append({bk::Value("B"), bk::Value(2), bk::Value("two")});
    c->append({bk::Value("A"), bk::Value(1), bk::Value("one")});
    c->append({bk::Value("C"), bk::Value(3), bk::Value("three")});
    session.open(c);
    auto other = bk::Cursor::create("X I", "other");
    session.open(other);
    c->addTag("sku", "sku");
    c->setFilter("qty < 3");
    bkwJSONSerializer s;
    EXPECT_EQ(s.serializeCursor("STOCK"),
              R"([{"sku":"A    ","qty":1,"note":"one"},{"sku":"B    ","qty":2,"note":"two"}])");
    EXPECT_EQ(session.selected(), "other");
    EXPECT_THROW(s.serializeCursor("missing"), bkRuntimeError);
}

} // namespace
