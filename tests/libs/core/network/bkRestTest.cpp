/*
 * Sends REST requests over TLS to a fake server that echoes what it received, so the cases can
 * check the method, path, headers and body that really went out. A client is connected first, then
 * given standing headers, query parameters or numbered parts, which go along with the requests
 * that follow. Results are read from the client's public status and error fields after each call.
 * Time is a value the fixture holds, so idle time-outs are tested without waiting.
 */
#include "FakeServer.h"
#include "bkHTTP.h"
#include "bkRest.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class RestFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_fake.start("http_fake.py", {"--tls-dir", m_tls.path()})) << m_fake.why().toStdString();
    }
    int tlsPort() const { return m_fake.port(1); }
    // The directory is new and empty, so this certificate exists only after the fake has started
    // with the directory as its argument.
    std::string caFile() const { return m_tls.filePath("ca.pem").toStdString(); }

    // A client of the fake's TLS side with a clock the test moves.
    std::unique_ptr<bkRest> client()
    {
        auto rest = std::make_unique<bkRest>();
        rest->cCAFile = caFile();
        // The clock reads the fixture's m_now at each call, so a test moves time by adding to that
        // member. The client must not outlive the fixture.
        rest->setClock([this] { return m_now; });
        EXPECT_TRUE(rest->connect("127.0.0.1", tlsPort(), true, true)) << rest->cLastErrorText;
        return rest;
    }
    // Asks through a client of its own, so the question neither uses nor refreshes the connection
    // under test. The expected counts are those of the tested client alone.
    int connections()
    {
        bkHTTP http;
        http.cCAFile = caFile();
        const std::string text =
            http.httpGet("https://127.0.0.1:" + std::to_string(tlsPort()) + "/connections");
        return nlohmann::json::parse(text)["count"].get<int>();
    }
    // Names are compared exactly, case included. The "(none)" text lets a test tell a missing
    // header from an empty one.
    static std::string header(const nlohmann::json& echo, const std::string& name)
    {
        for (const auto& h : echo["headers"])
            if (h[0].get<std::string>() == name) return h[1].get<std::string>();
        return "(none)";
    }

    std::chrono::steady_clock::time_point m_now{};
    // Declared before the fake, so the directory is removed only after the fake has been
    // destroyed.
    QTemporaryDir m_tls;
    FakeServer m_fake;
};

TEST_F(RestFake, AnyVerbWithOrWithoutATextBodyCarriesTheStandingHeadersAndQuery)
{
    struct Case { const char* verb; const char* body; };
    const Case cases[] = {
        {"GET", nullptr}, {"GET", "{\"email_eq\":\"a@b.co\"}"}, {"DELETE", nullptr},
        {"patch", "{\"product\":{\"quantity\":3}}"}, {"POST", "{}"}, {"PUT", "x"},
    };
    auto rest = client();
    rest->addHeader("Authorization", "Bearer first");
    rest->addHeader("authorization", "Bearer k1"); // one header per name, any case
    rest->addHeader("Accept", "application/json");
    // The value is encoded as it is added to the path: "a b&c" becomes "a%20b%26c", so its "&"
    // does not start another parameter.
    rest->addQueryParam("name", "a b&c");
    // The leading "?" is dropped and both pairs follow the one added before, in the order given.
    rest->addQueryParams("?paginated=1&page=2");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + (c.body ? " with body" : ""));
        // One call has a leading slash in the path and the other has none; both must reach
        // "/echo/products".
        const std::string text = c.body ? rest->fullRequestString(c.verb, "/echo/products", c.body)
                                        : rest->fullRequestNoBody(c.verb, "echo/products");
        ASSERT_EQ(rest->nResponseStatusCode, 200) << rest->cLastErrorText;
        EXPECT_EQ(rest->cResponseStatusText, "OK");
        EXPECT_EQ(rest->cLastErrorText, "");
        const auto echo = nlohmann::json::parse(text);
        std::string verb = c.verb;
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values.
        for (auto& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(echo["method"], verb);
        EXPECT_EQ(echo["path"], "/echo/products?name=a%20b%26c&paginated=1&page=2");
        EXPECT_EQ(echo["body"], c.body ? c.body : "");
        EXPECT_EQ(header(echo, "Authorization"), "Bearer k1");
        EXPECT_EQ(header(echo, "Accept"), "application/json");
    }
    rest->clearAllQueryParams();
    rest->removeHeader("AUTHORIZATION");
    const auto echo = nlohmann::json::parse(rest->fullRequestNoBody("GET", "/echo"));
    EXPECT_EQ(echo["path"], "/echo");
    EXPECT_EQ(header(echo, "Authorization"), "(none)");
}

TEST_F(RestFake, MultipartBodyHoldsNumberedPartsWithTheirHeadersAndFileBytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("logo.png");
    {
        // The file closes at the end of this block, so its bytes are on disk before the client
        // reads them.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x89PNG\r\n\x1a\n\0bytes", 13));
    }
    auto rest = client();
    rest->addHeader("Content-Type", "application/json"); // a multipart body takes its own type
    // Part 2 is filled before part 1 on purpose: the expected body lists them by number, not by
    // order of the calls.
    rest->cPartSelector = "2";
    rest->addPartHeader("Content-Disposition", "form-data; name=\"image\"; filename=\"logo.png\"");
    rest->setMultipartBodyFile(file.toStdString());
    rest->cPartSelector = "1";
    rest->addPartHeader("Content-Disposition", "form-data; name=\"id\"");
    rest->setMultipartBodyString("17");
    const std::string text = rest->fullRequestMultipart("POST", "/raw");
    ASSERT_EQ(rest->nResponseStatusCode, 200) << rest->cLastErrorText;
    const std::string type = rest->getResponseHeader("Content-Type");
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
    // A delimiter is two hyphens plus the boundary, which is taken from the type header that
    // "/raw" sends back.
    const std::string b = "--" + type.substr(type.find('=') + 1);
    const std::string expected = b + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n17\r\n" + b +
                                 "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"logo.png\"\r\n\r\n" +
                                 std::string("\x89PNG\r\n\x1a\n\0bytes", 13) + "\r\n" + b + "--\r\n";
    EXPECT_EQ(text, expected);

    // The selector still says "1", so the missing file replaces the text "17" of that part. The
    // request then fails before anything is sent, which leaves the status at 0.
    rest->setMultipartBodyFile(dir.filePath("missing.png").toStdString());
    EXPECT_EQ(rest->fullRequestMultipart("POST", "/raw"), "");
    EXPECT_EQ(rest->nResponseStatusCode, 0);
    EXPECT_EQ(rest->cLastErrorText, "Cannot read the file of part 1");
}

TEST_F(RestFake, KeepsOneConnectionUntilItIdlesLongerThanTheIdleTimeOut)
{
    auto rest = client();
    rest->nIdleTimeoutMs = 3000;
    for (int i = 0; i < 5; ++i) {
        rest->fullRequestNoBody("GET", "/echo");
        ASSERT_EQ(rest->nResponseStatusCode, 200) << rest->cLastErrorText;
        // Each pause stays 1 ms below the limit, and each request starts the idle time anew: about
        // 15 seconds pass in all, yet the connection is kept.
        m_now += std::chrono::milliseconds(2999);
    }
    EXPECT_EQ(connections(), 1);
    // The fifth round already added 2999 ms, so these 2 ms take the pause over the limit of 3000.
    m_now += std::chrono::milliseconds(2); // 3001 ms since the last request
    rest->fullRequestNoBody("GET", "/echo");
    EXPECT_EQ(rest->nResponseStatusCode, 200);
    EXPECT_EQ(connections(), 2);
    // A connection the peer closed is made again by the next request.
    rest->fullRequestNoBody("GET", "/cut/4000");
    rest->fullRequestNoBody("GET", "/echo");
    EXPECT_EQ(rest->nResponseStatusCode, 200) << rest->cLastErrorText;
    EXPECT_EQ(connections(), 3);
}

TEST_F(RestFake, StatusAndErrorTextsInTheHttpClientsWordsWithoutCredentials)
{
    // A status and an error can occur together: the 5000-byte download keeps its 200 while the
    // error text reports the limit of 1000.
    struct Case { const char* path; qint64 limit; bool trusted; int status; const char* statusText; const char* error; };
    const Case cases[] = {
        {"/status/404", 0, true, 404, "Not Found", ""},
        {"/status/204", 0, true, 204, "No Content", ""},
        {"/download/5000", 1000, true, 200, "OK", "The response is larger than the limit of 1000 bytes"},
        {"/echo", 0, false, 0, "", "(any)"}, // the fake's certificate is not one of the system's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bkRest rest;
        if (c.trusted) rest.cCAFile = caFile();
        rest.nMaxBodySize = c.limit;
        // Succeeds in the untrusted row too. The certificate is refused only when the request is
        // made, so the failure shows in the status 0 and the error text.
        ASSERT_TRUE(rest.connect("127.0.0.1", tlsPort(), true, true));
        rest.addHeader("Authorization", "Bearer secret-key-1");
        rest.fullRequestNoBody("GET", c.path);
        EXPECT_EQ(rest.nResponseStatusCode, c.status);
        EXPECT_EQ(rest.cResponseStatusText, c.statusText);
        if (std::string(c.error) == "(any)")
            EXPECT_FALSE(rest.cLastErrorText.empty());
        else
            EXPECT_EQ(rest.cLastErrorText, c.error);
        EXPECT_EQ(rest.cLastErrorText.find("secret-key-1"), std::string::npos);
    }
}

TEST(Rest, RefusesHostsPathsAndHeadersThatWouldSendTheRequestElsewhere)
{
    bkRest rest;
    for (const char* host : {"a/b", "", "x@evil.example", "a b", "h:1"}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(rest.connect(host, 443, true, true));
        EXPECT_EQ(rest.cLastErrorText, "The host name may hold only letters, digits, hyphens and dots");
    }
    EXPECT_FALSE(rest.connect("shop.example", 0, true, true));
    // A refused connect() leaves no host behind, so the request has nowhere to go and says so.
    EXPECT_EQ(rest.fullRequestNoBody("GET", "/api/products"), "");
    EXPECT_EQ(rest.cLastErrorText, "Not connected: connect() names the host first");

    // Succeeds although this test starts no server, and the errors expected below concern the
    // request's text, not a failed connection.
    ASSERT_TRUE(rest.connect("127.0.0.1", 9, true, true));
    // Two leading slashes would read as a host name, a line break would begin a new header, and
    // "#" would cut the path short.
    for (const char* path : {"//evil.example/x", "/a\r\nX: y", "/a#frag"}) {
        SCOPED_TRACE(path);
        rest.fullRequestNoBody("GET", path);
        EXPECT_EQ(rest.cLastErrorText, "The path holds characters that a request path cannot hold");
    }
    // addHeader() takes the value without complaint; the line break is found when a request is
    // made.
    rest.addHeader("X-Test", "a\r\nHost: evil.example");
    rest.fullRequestNoBody("GET", "/a");
    EXPECT_EQ(rest.cLastErrorText, "A standing header holds a line break");
    // The bad header is still set, yet the verb is what gets reported, so the verb is checked
    // before the headers.
    rest.fullRequestNoBody("GE T", "/a");
    EXPECT_EQ(rest.cLastErrorText, "The verb may hold only letters");
}

} // namespace
