/*
 * Checks the API object's handling of parameters, text, dates, files and answers without any
 * server. Tests on the ApiObject fixture each get a fresh host and a fresh object from
 * makeObject(), so settings made in one do not reach the next. Several run a table of cases, with
 * SCOPED_TRACE naming the input that failed.
 */
#include "WebApiTestSupport.h"
#include "bkAPIBizObj.h"
#include "bkRest.h"
#include "webtext.h"
#include "urlutils.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace webapitest;
using bk::Value;

namespace {

// Five hours behind GMT all year, so that shifts are the same in any season.
class FixedZone {
public:
    // The old value is copied into a string because setenv() may invalidate the pointer getenv()
    // returned. An unset variable is kept as an empty string.
    FixedZone() : m_old(std::getenv("TZ") ? std::getenv("TZ") : "")
    {
        // POSIX counts hours west of Greenwich as positive, so EST5 is GMT-5, and without a second
        // zone name there is no summer time. The C library takes the change over at tzset().
        setenv("TZ", "EST5", 1);
        tzset();
    }
    ~FixedZone()
    {
        if (m_old.empty()) unsetenv("TZ");
        else setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

class ApiObject : public ::testing::Test {
protected:
    TestHost host;
    // Declared after host, so the object is made while the host exists and released before the
    // host goes.
    Owned<bkAPIBizObj> api{makeObject<bkAPIBizObj>()};
};

TEST_F(ApiObject, ParametersReplaceByNameAndRenderOnlyTheTwoPlaceholders)
{
    ASSERT_TRUE(api);
    EXPECT_EQ(api->getQueryParms(), QString());
    api->addParm("limit=100");
    EXPECT_EQ(api->m_aParms, QStringList{"limit=100"}); // the fresh list's empty element is used
    // A parameter with a known name is replaced in its place: limit stays first in the query, now
    // with 50.
    api->addParm("limit=50");
    api->addParm("page=@nIterations@");
    api->addParm("size=@nIterationBlockSize@");
    api->addParm("free=@oApp.cAccessToken@");
    // Doubled signs do not count as a placeholder, so this text comes out unchanged, as does the
    // unknown name in the line before.
    api->addParm("many=@@nIterations@@");
    api->m_nIterations = 3;
    api->m_nIterationBlockSize = 50;
    EXPECT_EQ(api->getQueryParms(), "?limit=50&page=3&size=50&free=@oApp.cAccessToken@&many=@@nIterations@@");
    api->removeParm("page");
    // parseParm() is static and reads the string it is given, so it finds page 7 although the
    // object's own page was just removed.
    EXPECT_EQ(bkAPIBizObj::parseParm("page", "?limit=50&page=7&x=1"), "7");
    EXPECT_EQ(bkAPIBizObj::parseParm("sku", "?limit=50"), "");
    api->clearParms();
    EXPECT_EQ(api->getQueryParms(), QString());
}

TEST_F(ApiObject, EscapeWritesEveryUtf16UnitFrom127On)
{
    struct Case { const char* text; bool translate; bool escape; const char* out; };
    // A character beyond U+FFFF becomes two escapes, one for each half of its surrogate pair:
    // U+1F600 gives d83d and de00. With translation on, the no-break space turns into a plain
    // space and needs no escape. The literals with "2" are split because \xa02 would be read as a
    // single hex escape.
    const Case cases[] = {
        {"Caf\xc3\xa9", false, true, "Caf\\u00e9"},
        {"a\x7f", false, true, "a\\u007f"},
        {"1\xc2\xa0" "2", false, true, "1\\u00a02"},
        {"1\xc2\xa0" "2", true, true, "1 2"},
        {"\xf0\x9f\x98\x80", false, true, "\\ud83d\\ude00"},
        {"Caf\xc3\xa9", false, false, "Caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.setTranslateNBSP(c.translate);
        api->m_lEscapeOnSerialize = c.escape;
        EXPECT_EQ(api->escape(c.text), c.out);
    }
}

TEST_F(ApiObject, SerializeWrapsOnceAndDeserializeRefusesTextWithoutObject)
{
    auto rec = bk::Record::make();
    rec->set("Name", Value("Caf\xc3\xa9"));
    api->m_lSerializeAsArray = true;
    EXPECT_EQ(api->serialize(Value(std::shared_ptr<bk::Object>(rec))), "[{\"name\":\"Caf\\u00e9\"}]");
    // A collection is already an array, so the flag must not add a second pair of brackets: the
    // result equals that of the single record.
    auto list = bk::Collection::make();
    list->add(Value(std::shared_ptr<bk::Object>(rec)));
    EXPECT_EQ(api->serialize(Value(std::shared_ptr<bk::Object>(list))), "[{\"name\":\"Caf\\u00e9\"}]");
    EXPECT_TRUE(api->deserializeJSON("").isNull());
    // An array counts only if it holds an object: plain numbers give null, while the array around
    // id 1 in the last check is accepted.
    EXPECT_TRUE(api->deserializeJSON("[1,2,3]").isNull());
    EXPECT_TRUE(api->deserializeJSON("{broken").isNull());
    EXPECT_TRUE(api->deserializeXML("<a>1</a>", "a").isNull());
    EXPECT_TRUE(api->deserializeJSON("[{\"id\":1}]").isObject());
}

TEST_F(ApiObject, TransformDateReadsZonesAndWritesTheWireForms)
{
    FixedZone zone;
    // This is 09:03:04 GMT seen from the fixed zone, five hours earlier. For the +05:30 case,
    // 09:03:04 less 5:30 is 03:33:04 GMT, and five hours less again is 22:33:04 on 4 January. With
    // ignore set, or with no zone in the text, the clock time stays as written.
    const bk::DateTime t = bk::DateTime::fromParts(2015, 1, 5, 4, 3, 4);
    struct Case { Value in; const char* type; bool ignore; Value out; };
    const Case cases[] = {
        {Value("Mon, 05 Jan 2015 09:03:04 +0000"), "T", false, Value(t)},
        {Value("Mon, 05 Jan 2015 09:03:04 +0000"), "T", true, Value(bk::DateTime::fromParts(2015, 1, 5, 9, 3, 4))},
        {Value("Mon, 5 Jan 2015 09:03:04 -0500"), "T", false, Value(bk::DateTime::fromParts(2015, 1, 5, 9, 3, 4))},
        {Value("2015-01-05T09:03:04Z"), "T", false, Value(t)},
        {Value("2015-01-05T09:03:04+05:30"), "T", false, Value(bk::DateTime::fromParts(2015, 1, 4, 22, 33, 4))},
        {Value("2015-01-05T09:03:04+05:30"), "T", true, Value(bk::DateTime::fromParts(2015, 1, 5, 9, 3, 4))},
        {Value("2015-01-05T09:03:04"), "T", false, Value(bk::DateTime::fromParts(2015, 1, 5, 9, 3, 4))},
        {Value("Jan 5, 2015"), "D", false, Value(bk::Date::fromYmd(2015, 1, 5))},
        {Value(t), "RFC-2822", false, Value("Mon, 5 Jan 2015 04:03:04 -0500")},
        {Value(t), "XML", false, Value("2015-01-05T04:03:04-05:00")},
        {Value(t), "yyyy-mm-dd", false, Value("2015-1-5")},
        {Value(bk::Date::fromYmd(2015, 1, 5)), "T", false, Value(bk::DateTime::fromParts(2015, 1, 5))},
        {Value(bk::DateTime{}), "RFC-2822", false, Value("")},
        {Value(""), "RFC-2822", false, Value("")},
        {Value("2015-01-05"), "ISO", false, Value("2015-01-05")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString() + " " + c.type);
        EXPECT_EQ(api->transformDate(c.in, c.type, c.ignore), c.out) << api->transformDate(c.in, c.type, c.ignore).toString();
    }
}

TEST(WebText, HeadersByNameAndUrlEncoding)
{
    const std::string headers = "HTTP/1.1 200 OK\r\nx-rate-limit-requests-left: 35\r\nContent-Type: application/json\r\n";
    // The name is found whatever its case, and a header that is absent gives an empty string.
    EXPECT_EQ(bk::headerValue(headers, "X-Rate-Limit-Requests-Left"), "35");
    EXPECT_EQ(bk::headerValue(headers, "X-Rate-Limit-Time-Reset-Ms"), "");
    // A space becomes %20, not a plus sign, and the accented letter is encoded as its two UTF-8
    // bytes.
    EXPECT_EQ(bk::webapi::urlencode("A&B 10% caf\xc3\xa9"), "A%26B%2010%25%20caf%C3%A9");
}

TEST_F(ApiObject, RestMemberGetsTheBodyTypeAndTheConnectTimeOutInMilliseconds)
{
    // Has to be set before the first getObjectRef(), which makes the member and turns 7 seconds
    // into 7000 milliseconds.
    api->m_nHTTPTimeout = 7;
    auto* rest = qobject_cast<bkRest*>(api->getObjectRef(QStringLiteral("chilkatRest")));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->nConnectTimeoutMs, 7000);
    EXPECT_EQ(rest->getHeader("content-type"), "application/json");
    EXPECT_EQ(rest->getHeader("Accept"), "application/json");
    // Made once: a later change of the time-out is not pushed into it.
    api->m_nHTTPTimeout = 9;
    EXPECT_EQ(api->getObjectRef(QStringLiteral("chilkatRest")), rest);
    EXPECT_EQ(rest->nConnectTimeoutMs, 7000);
}

TEST_F(ApiObject, SaveJSONReplacesTheFileAndTracesIt)
{
    api->saveJSON("first", "bcTestRequest.json");
    api->saveJSON("second", "bcTestRequest.json");
    EXPECT_EQ(readFile(host.xmlFile("bcTestRequest.json")), "second");
    ASSERT_FALSE(host.traces.isEmpty());
    EXPECT_TRUE(host.traces.last().startsWith("Saved file: "));
    EXPECT_TRUE(host.traces.last().endsWith("\r\n\t\tContents:\r\n\t\t\tsecond\r\n"));
    api->saveJSON("3rd", "bcTestRequest.json");
    EXPECT_EQ(readFile(host.xmlFile("bcTestRequest.json")), "3rd") << "nothing of the longer copy is left";
    // Each line traced stays as it was when a later one is written.
    const QString longer(5000, QLatin1Char('x'));
    api->saveJSON(longer, "bcTestRequest.json");
    api->saveJSON("4", "bcTestRequest.json");
    ASSERT_GE(host.traces.size(), 4);
    // Counted from the end, the last four traces belong to "second", "3rd", the long text and "4".
    // Checking them after all the writes shows that a later trace did not alter an earlier one.
    const auto n = host.traces.size();
    EXPECT_TRUE(host.traces[n - 4].endsWith("\t\t\tsecond\r\n"));
    EXPECT_TRUE(host.traces[n - 3].endsWith("\t\t\t3rd\r\n"));
    EXPECT_TRUE(host.traces[n - 2].endsWith("\t\t\t" + longer + "\r\n"));
    EXPECT_TRUE(host.traces[n - 1].endsWith("\t\t\t4\r\n"));
    // The file holds the text's UTF-8, a lone surrogate as toUtf8 writes it.
    for (const QString& text : {QStringLiteral("caf\u00e9 \u20ac"), QString(longer).append(QChar(0xD800)) + "x",
                                QString(QChar(0xDC00)), QString()}) {
        // The texts run from 5002 units down to one and then none, so bytes left over from a
        // longer copy would show.
        api->saveJSON(text, "bcTestRequest.json");
        QFile f(host.xmlFile("bcTestRequest.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), text.toUtf8()) << text.size();
    }
    // A copy for a folder not made yet makes it.
    const QString deeper = host.xmlFile("later/copies/bcTestResponse.json");
    // Earlier calls passed a bare file name, which ends up where host.xmlFile() points; here that
    // path itself is passed.
    api->saveJSON("made", deeper);
    EXPECT_EQ(readFile(deeper), "made");
}

// The answer's text, as QString::fromUtf8 reads its bytes, whatever the
// answer before it was; a copy of the last text taken stays as it was.
class ResponseProbe : public bkAPIBizObj {
public:
    using bkAPIBizObj::setResponse;
    // Reads the answer through the property by name, the way other code would see it.
    QString response() const { return property("cResponse").toString(); }
};

TEST_F(ApiObject, TheResponseReadsTheAnswerAsUtf8WhateverCameBefore)
{
    const std::string wide(3000, 'w');
    const std::vector<std::string> answers{
        "{\"a\":1}",
        wide,
        "short",
        "",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",  // two, three and four bytes
        "\xEF\xBB\xBF{}",                                 // a byte-order mark
        "bad \xFF byte",
        "cut \xE2\x82",                                   // a sequence cut short at the end
        "\xED\xA0\x80 surrogate",
        "\xC0\xAF overlong",
        std::string("nul\0inside", 10),
    };
    // One probe takes all the answers in turn, so the short and empty ones follow the 3000-letter
    // one and would reveal remains of it.
    ResponseProbe probe;
    QString kept;
    for (const std::string& a : answers) {
        probe.setResponse(a);
        // The length is passed explicitly so that the answer with a zero byte keeps all its 10
        // bytes. Malformed input is expected to come out just as Qt decodes it.
        const QString expected = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
        EXPECT_EQ(probe.response(), expected) << a;
        EXPECT_EQ(probe.response().size(), expected.size()) << a;
        // Taken at the second answer and compared after the loop, when the later answers have gone
        // through the same probe.
        if (a == wide) kept = probe.response();
    }
    EXPECT_EQ(kept, QString::fromStdString(wide)) << "a copy taken is not written over";
}

} // namespace
