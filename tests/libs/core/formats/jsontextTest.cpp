/*
 * Pins the free functions that work on JSON as text: laying it out with indents and CR LF line
 * ends, turning cursors and records into such text, recognising an object, and escaping a string
 * onto the end of a buffer. The layout is compared byte for byte with nlohmann's parse and dump.
 * Failure shows in the result: formatjson gives the input back, with the comment above it if there
 * is one, and tojson gives a logical false.
 */
#include "jsontext.h"

#include "DataSession.h"
#include "Record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(formatjson, CommentBecomesTheFirstMember)
{
    EXPECT_EQ(bk::formatjson(R"({"b":1,"a":[1,2]})", "GET /v3/orders", "_request"),
              "{\r\n  \"_request\": \"GET /v3/orders\",\r\n  \"b\": 1,\r\n  \"a\": [\r\n    1,\r\n    2\r\n  ]\r\n}");
    // Without a third argument the member is named _comment.
    EXPECT_EQ(bk::formatjson(R"({"x":"y"})", "note"), "{\r\n  \"_comment\": \"note\",\r\n  \"x\": \"y\"\r\n}");
    // A list has no place for a named member, so the comment is dropped.
    EXPECT_EQ(bk::formatjson("[1]", "note"), "[\r\n  1\r\n]");
}

// The layout written in one pass must be the parse-and-dump's to the byte,
// whatever spelling the answer had.
TEST(formatjson, LaysOutAsTheParseAndDumpWould)
{
    const char* const cases[] = {
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})",
        " \r\n{ \"a\" : [ ] , \"b\" :{ } ,\"c\":[[],{}]}\t\n",
        R"([{"x":-12,"y":0,"z":123456789012345678}])",
        R"({"big":1234567890123456789012,"neg0":-0,"u":18446744073709551615})",
        R"({"f":1.50,"g":1e2,"h":-0.0,"i":2.5E-3,"j":0.1})",
        R"({"q":"say \"hi\"\\ \n\t\r\b\f","slash":"a\/b"})",
        R"({"u":"\u00e9\u0041","raw":"caf\u00e9 \ud83d\ude00"})",
        "{\"utf8\":\"caf\xc3\xa9 \xe2\x82\xac\",\"del\":\"\x7f\"}",
        R"({"dup":1,"other":2,"dup":3})",
        R"({"deep":[[[[{"a":[1,[2,[3]]]}]]]]})",
        R"([])",
        R"({})",
    };
    for (const char* text : cases) {
        const std::string dumped = nlohmann::ordered_json::parse(text).dump(2);
        std::string expected;
        // A line feed inside a string is dumped as a backslash and an n, so a raw one is a layout
        // break and can be replaced without touching any value.
        for (char c : dumped) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(bk::formatjson(text), expected) << text;
    }
    // Not JSON, or not a whole one: the text as it came.
    for (const char* text : {"{\"a\":1,}", "[1,2", "{\"a\":01}", "{\"a\":1} x", "{\"a\":\"tab\there\"}", "{\"a\":tru}", "[.5]"})
        EXPECT_EQ(bk::formatjson(text), text) << text;
}

TEST(formatjson, TextThatIsNotJsonComesBackUnchanged)
{
    EXPECT_EQ(bk::formatjson("<html>oops</html>", "POST /x", "_request"), "Request: POST /x\r\n\r\n<html>oops</html>");
    // The label is made from the member name: underscores are removed, not turned into blanks, and
    // each word gets a capital, so _api end_point reads Api Endpoint.
    EXPECT_EQ(bk::formatjson("plain", "c", "_api end_point"), "Api Endpoint: c\r\n\r\nplain");
    EXPECT_EQ(bk::formatjson("plain", "c"), "Comment: c\r\n\r\nplain");
    EXPECT_EQ(bk::formatjson("{broken"), "{broken");
    EXPECT_EQ(bk::formatjson("42"), "42");
}

TEST(tojson, CursorsAndPlainObjectsOnly)
{
    bk::DataSession session;
    bk::SessionScope scope(session);
    auto c = bk::Cursor::create("ID I", "rows");
    c->append({bk::Value(7)});
    session.open(c);
    EXPECT_EQ(bk::tojson(bk::Value("rows")), bk::Value("[\r\n  {\r\n    \"id\": 7\r\n  }\r\n]"));
    // A text is taken as a cursor alias, so one that is not open gives false and is not written as
    // a JSON string.
    EXPECT_EQ(bk::tojson(bk::Value("notopen")), bk::Value(false));

    auto r = bk::Record::make();
    r->set("Name", bk::Value("x"));
    EXPECT_EQ(bk::tojson(bk::Value(std::shared_ptr<bk::Object>(r))), bk::Value("{\r\n  \"name\": \"x\"\r\n}"));
    EXPECT_EQ(bk::tojson(bk::Value(std::shared_ptr<bk::Object>(bk::Collection::make()))), bk::Value(false));
    EXPECT_EQ(bk::tojson(bk::Value(5)), bk::Value(false));
}

TEST(isjson, ObjectsOnly)
{
    EXPECT_TRUE(bk::isjson(R"({"a":1})"));
    EXPECT_TRUE(bk::isjson(" {} "));
    // Valid JSON, but a list is not accepted.
    EXPECT_FALSE(bk::isjson("[1]"));
    EXPECT_FALSE(bk::isjson("{a:1}"));
    EXPECT_FALSE(bk::isjson(""));
}

TEST(appendJSONString, EscapesWhereverTheyStandAndKeepsWhatComesBefore)
{
    // The texts are std::string because one holds a zero byte, which would end a plain C string
    // after three characters. In the last case the lone byte E9 becomes C3 A9 and 80 becomes the
    // euro sign, E2 82 AC.
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain text", R"("plain text")"},
        {"", R"("")"},
        {"\"", R"("\"")"},
        {"\"a\\b\"", R"("\"a\\b\"")"},
        {"tab\tline\nret\rff\fbs\b", R"("tab\tline\nret\rff\fbs\b")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x1f\x01", R"("\u001f\u0001")"},
        // UTF-8 as it is; other high bytes are Windows-1252.
        {"caf\xc3\xa9 \"x\"", "\"caf\xc3\xa9 \\\"x\\\"\""},
        {"caf\xe9\t\x80", "\"caf\xc3\xa9\\t\xe2\x82\xac\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out = "[1,";
        bk::appendJSONString(out, c.text);
        EXPECT_EQ(out, std::string("[1,") + c.json);
    }
}

} // namespace
