#include "FakeServer.h"
#include "bkHTTP.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class HttpFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_fake.start("http_fake.py", {"--tls-dir", m_tls.path()})) << m_fake.why().toStdString();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_fake.port(0)) + path; }
    std::string secureUrl(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_fake.port(1)) + path;
    }
    std::string caFile() const { return m_tls.filePath("ca.pem").toStdString(); }

    static std::string header(const nlohmann::json& echo, const std::string& name)
    {
        for (const auto& h : echo["headers"])
            if (h[0].get<std::string>() == name) return h[1].get<std::string>();
        return "(none)";
    }

    QTemporaryDir m_tls;
    FakeServer m_fake;
};

TEST_F(HttpFake, EveryVerbWithBody)
{
    struct Case { const char* verb; bool post; bool bodySent; };
    const Case cases[] = {
        {"", false, false},     {"GET", false, false},  {"", true, true},     {"PUT", true, true},
        {"DELETE", false, true}, {"OPTIONS", false, false}, {"PATCH", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + (c.post ? " post" : " get"));
        bkHTTP http;
        http.cHTTPVerb = c.verb;
        http.cPostBuffer = c.verb == std::string("OPTIONS") ? "" : "{\"sku\":\"A1\"}";
        http.cContentType = "application/json";
        const std::string text = c.post ? http.httpPost(url("/echo")) : http.httpGet(url("/echo"));
        ASSERT_EQ(http.cResultCode, "200") << http.cErrorMsg;
        EXPECT_EQ(http.cResultCodeMessage, "OK");
        EXPECT_EQ(http.cErrorMsg, "");
        const auto echo = nlohmann::json::parse(text);
        const std::string expectedVerb = *c.verb ? c.verb : (c.post ? "POST" : "GET");
        EXPECT_EQ(echo["method"], expectedVerb);
        EXPECT_EQ(echo["body"], c.bodySent ? "{\"sku\":\"A1\"}" : "");
        EXPECT_EQ(header(echo, "Content-Type"), c.bodySent ? "application/json" : "(none)");
    }
}

// The verb is the next request's only; a response header is read by name.
TEST_F(HttpFake, VerbAppliesToOneRequestAndHeadersReadByName)
{
    bkHTTP http;
    http.cHTTPVerb = "DELETE";
    auto echo = nlohmann::json::parse(http.httpGet(url("/echo")));
    EXPECT_EQ(echo["method"], "DELETE");
    EXPECT_EQ(http.cHTTPVerb, "");
    echo = nlohmann::json::parse(http.httpGet(url("/echo")));
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(http.getHttpHeader("content-type"), "application/json");
    EXPECT_EQ(http.getHttpHeader("X-Not-Sent"), "");
    EXPECT_EQ(http.urlencode("A&B 10% caf\xc3\xa9/x"), "A%26B%2010%25%20caf%C3%A9%2Fx");
}

TEST_F(HttpFake, ServerKeepsNoUserInfo)
{
    bkHTTP http;
    const std::string withUser = "http://clerk:hunter2@127.0.0.1:" + std::to_string(m_fake.port(0)) + "/echo";
    http.httpGet(withUser);
    ASSERT_EQ(http.cResultCode, "200") << http.cErrorMsg;
    EXPECT_EQ(http.cServer, "127.0.0.1:" + std::to_string(m_fake.port(0)));
}

TEST_F(HttpFake, ExtraHeadersAndRemoval)
{
    bkHTTP http;
    http.addHeader("X-Auth-Token", "t0ken");
    http.addHeader("X-Audit-User", "anna");
    http.addHeader("Content-Type", "application/xml");
    http.cContentType = "application/json";
    http.cPostBuffer = "<a/>";
    auto echo = nlohmann::json::parse(http.httpPost(url("/echo")));
    EXPECT_EQ(header(echo, "X-Auth-Token"), "t0ken");
    EXPECT_EQ(header(echo, "Content-Type"), "application/xml"); // the explicit header wins

    http.removeHeader("Content-Type");
    http.removeHeader("X-Audit-User");
    http.cHTTPVerb = "GET";
    echo = nlohmann::json::parse(http.httpGet(url("/echo?page=2")));
    EXPECT_EQ(echo["path"], "/echo?page=2");
    EXPECT_EQ(header(echo, "X-Audit-User"), "(none)");
    EXPECT_EQ(header(echo, "X-Auth-Token"), "t0ken");
}

TEST_F(HttpFake, StatusCodes)
{
    struct Case { const char* code; const char* message; };
    const Case cases[] = {{"201", "Created"}, {"204", "No Content"}, {"404", "Not Found"}, {"429", "Too Many Requests"},
                          {"500", "Internal Server Error"}};
    bkHTTP http;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        http.httpGet(url(std::string("/status/") + c.code));
        EXPECT_EQ(http.cResultCode, c.code);
        EXPECT_EQ(http.cResultCodeMessage, c.message);
        EXPECT_EQ(http.cErrorMsg, ""); // an answer is not a transport failure
    }
}

TEST_F(HttpFake, SilentPeerTimesOut)
{
    bkHTTP http;
    http.nResponseTimeout = 1;
    const std::string text = http.httpGet(url("/slow?ms=5000"));
    EXPECT_EQ(text, "");
    EXPECT_EQ(http.cErrorMsg, "The operation timed out");
    EXPECT_EQ(http.cResultCode, "");
}

TEST_F(HttpFake, BrokenBodyGivesNoText)
{
    bkHTTP http;
    const std::string text = http.httpGet(url("/cut/40000"));
    EXPECT_EQ(text, "");
    EXPECT_NE(http.cErrorMsg, "");
}

TEST_F(HttpFake, TlsVerifiedAgainstTheConfiguredAuthority)
{
    bkHTTP trusted;
    trusted.cCAFile = caFile();
    EXPECT_EQ(trusted.httpGet(secureUrl("/status/200")), "status 200");
    EXPECT_EQ(trusted.cResultCode, "200");

    // The throw-away authority is not in the system's store.
    bkHTTP untrusted;
    const std::string text = untrusted.httpGet(secureUrl("/status/200"), "clerk", "S3cret-pw");
    EXPECT_EQ(text, "");
    EXPECT_EQ(untrusted.cResultCode, "");
    EXPECT_NE(untrusted.cErrorMsg, "");
    EXPECT_EQ(untrusted.cErrorMsg.find("S3cret-pw"), std::string::npos);
}

TEST_F(HttpFake, OutputFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("body.bin").toStdString();
    bkHTTP http;
    EXPECT_EQ(http.httpGet(url("/download/3000"), {}, {}, file), "");
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 3000);

    const std::string broken = dir.filePath("broken.bin").toStdString();
    http.httpGet(url("/cut/40000"), {}, {}, broken);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(broken)));
}

TEST_F(HttpFake, ErrorStatusKeepsNoOutputFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.html");
    bkHTTP http;
    EXPECT_EQ(http.httpGet(url("/status/404"), {}, {}, file.toStdString()), "");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(http.cResultCode, "404");
    EXPECT_EQ(http.cErrorMsg, "HTTP 404 Not Found");
}

TEST_F(HttpFake, AFileIsReplacedOnlyByAWholeBodyDurableOrNot)
{
    const struct {
        const char* path;
        bool replaced;
    } cases[] = {{"/download/3000", true}, {"/cut/40000", false}, {"/status/404", false}};
    for (const bool durable : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (durable ? " durable" : " scratch"));
            QTemporaryDir dir;
            const QString file = dir.filePath("picture.jpg");
            QFile before(file);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write("kept");
            before.close();
            bkHTTP http;
            http.lDurableFiles = durable;
            EXPECT_EQ(http.httpGetToFile(url(c.path), file.toStdString()), c.replaced) << http.cErrorMsg;
            QFile after(file);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            const QByteArray body = after.readAll();
            EXPECT_EQ(body.size(), c.replaced ? 3000 : 4);
            if (!c.replaced) EXPECT_EQ(body, QByteArray("kept"));
            // Nothing of the transfer is left beside the file.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.jpg"});
        }
    }
}

TEST_F(HttpFake, HostilePeersCannotHoldTheRequest)
{
    {
        bkHTTP http;
        EXPECT_EQ(http.nTotalTimeout, 600);
        EXPECT_EQ(http.nMaxBodySize, 256LL * 1024 * 1024);
    }
    struct Case {
        const char* path;
        int responseTimeout, lowSpeedLimit, totalTimeout;
        qint64 maxBody;
        const char* error;
    };
    const Case cases[] = {
        // no end, no length: stopped at the memory limit
        {"/endless", 60, 100, 600, 1024 * 1024, "The response is larger than the limit of 1048576 bytes"},
        // refused on its announced length, before the body comes
        {"/huge", 60, 100, 600, 256LL * 1024 * 1024, "The response is larger than the limit of 268435456 bytes"},
        // a byte every 0.4 s is slower than the low-speed limit
        {"/drip?ms=400", 1, 100, 600, 256LL * 1024 * 1024, "The operation timed out"},
        // ... and within the whole request's limit when the low-speed limit allows it
        {"/drip?ms=400", 60, 1, 2, 256LL * 1024 * 1024, "The operation timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bkHTTP http;
        http.nResponseTimeout = c.responseTimeout;
        http.nLowSpeedLimit = c.lowSpeedLimit;
        http.nTotalTimeout = c.totalTimeout;
        http.nMaxBodySize = c.maxBody;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(http.httpGet(url(c.path)), "");
        EXPECT_EQ(http.cErrorMsg, c.error);
        EXPECT_LT(timer.elapsed(), 15000);
    }
}

TEST_F(HttpFake, BodyToAFileHasNoMemoryLimit)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("big.bin");
    bkHTTP http;
    http.nMaxBodySize = 1000;
    EXPECT_TRUE(http.httpGetToFile(url("/download/30000"), file.toStdString())) << http.cErrorMsg;
    EXPECT_EQ(QFileInfo(file).size(), 30000);
}

TEST_F(HttpFake, CredentialsStayWithTheirHost)
{
    const std::string plainEcho = url("/echo");
    // The same server under another host name.
    const std::string otherHost = "http://localhost:" + std::to_string(m_fake.port(0)) + "/echo";
    const auto via = [](const std::string& base, const std::string& to, const char* code = "302") {
        return base + "/redirect?code=" + code + "&to=" + QUrl::toPercentEncoding(QString::fromStdString(to)).toStdString();
    };
    struct Case { std::string start; bool credentialsKept; };
    const Case cases[] = {
        {via(url(""), plainEcho), true},
        {via(url(""), otherHost), false},
        {via(url(""), via("http://localhost:" + std::to_string(m_fake.port(0)), plainEcho), "307"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        bkHTTP http;
        http.addHeader("X-Auth-Token", "t0ken");
        http.addHeader("X-Auth-Client", "client-7");
        http.addHeader("X-Shopify-Access-Token", "shpat_1");
        http.addHeader("X-Api-Key", "k-99");
        http.addHeader("X-Audit-User", "anna");
        const std::string text = http.httpGet(c.start, "clerk", "S3cret-pw");
        ASSERT_EQ(http.cResultCode, "200") << http.cErrorMsg;
        const auto echo = nlohmann::json::parse(text);
        EXPECT_EQ(echo["path"], "/echo");
        EXPECT_EQ(header(echo, "X-Audit-User"), "anna");
        for (const char* secret : {"X-Auth-Token", "X-Auth-Client", "X-Shopify-Access-Token", "X-Api-Key", "Authorization"})
            EXPECT_EQ(header(echo, secret) == "(none)", !c.credentialsKept) << secret;
    }

    // A POST that a 302 sends on becomes a GET without its body.
    bkHTTP post;
    post.cPostBuffer = "{\"a\":1}";
    const auto echo = nlohmann::json::parse(post.httpPost(via(url(""), plainEcho)));
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echo["body"], "");
}

TEST_F(HttpFake, RedirectFromHttpsToHttpIsRefused)
{
    bkHTTP http;
    http.cCAFile = caFile();
    http.addHeader("X-Auth-Token", "t0ken");
    const std::string start =
        secureUrl("/redirect?to=" + QUrl::toPercentEncoding(QString::fromStdString(url("/echo"))).toStdString());
    EXPECT_EQ(http.httpGet(start), "");
    EXPECT_EQ(http.cErrorMsg, "A redirect from https to http was refused");
}

} // namespace
