#include "FakeServer.h"
#include "bkHTTP.h"

#include <QTemporaryDir>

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

} // namespace
