#include "jsontext.h"

#include "DataSession.h"
#include "Record.h"

#include <gtest/gtest.h>

namespace {

TEST(formatjson, CommentBecomesTheFirstMember)
{
    EXPECT_EQ(bk::formatjson(R"({"b":1,"a":[1,2]})", "GET /v3/orders", "_request"),
              "{\r\n  \"_request\": \"GET /v3/orders\",\r\n  \"b\": 1,\r\n  \"a\": [\r\n    1,\r\n    2\r\n  ]\r\n}");
    EXPECT_EQ(bk::formatjson(R"({"x":"y"})", "note"), "{\r\n  \"_comment\": \"note\",\r\n  \"x\": \"y\"\r\n}");
    EXPECT_EQ(bk::formatjson("[1]", "note"), "[\r\n  1\r\n]");
}

TEST(formatjson, TextThatIsNotJsonComesBackUnchanged)
{
    EXPECT_EQ(bk::formatjson("<html>oops</html>", "POST /x", "_request"), "Request: POST /x\r\n\r\n<html>oops</html>");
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
    EXPECT_FALSE(bk::isjson("[1]"));
    EXPECT_FALSE(bk::isjson("{a:1}"));
    EXPECT_FALSE(bk::isjson(""));
}

TEST(appendJSONString, EscapesWhereverTheyStandAndKeepsWhatComesBefore)
{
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
