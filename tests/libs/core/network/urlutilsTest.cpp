/*
 * Pins down how addresses are split and how the block of extra request headers is edited. The
 * split goes by text alone: the query is cut off first, then the scheme, server and path are taken
 * from what remains. Headers live in one string of lines ended by CR LF, which the add and remove
 * methods of bkHTTP change in place.
 */
#include "bkHTTP.h"
#include "urlutils.h"

#include <gtest/gtest.h>

namespace {

struct CrackCase {
    const char* url;
    const char *protocol, *server, *path, *query, *port;
};
// The port follows from the scheme and not from the address: ":8443" stays in the server part
// while the port reads "443". An unknown scheme such as webdav gets "80". The scheme is put in
// small letters, the server keeps its case.
const CrackCase kCrackCases[] = {
    {"HTTPS://Shop.Example.com:8443/api/v3/catalog?page=2&limit=50", "https", "Shop.Example.com:8443",
     "/api/v3/catalog", "?page=2&limit=50", "443"},
    {"http://store.example.com", "http", "store.example.com", "", "", "80"},
    {"http://store.example.com/", "http", "store.example.com", "/", "", "80"},
    {"ftp://user@files.example.com/feed/a.csv", "ftp", "user@files.example.com", "/feed/a.csv", "", "21"},
    {"webdav://dav.example.com:81/x", "webdav", "dav.example.com:81", "/x", "", "80"},
    // The query is cut first: its "://" is no scheme.
    {"http://a.example.com/p?next=https://b.example.com/q", "http", "a.example.com", "/p",
     "?next=https://b.example.com/q", "80"},
};

TEST(UrlSplitter, PartsInOrder)
{
    for (const auto& c : kCrackCases) {
        SCOPED_TRACE(c.url);
        const bk::RecordPtr parts = bkHTTP().InternetCrackURL(c.url);
        ASSERT_TRUE(parts);
        // Compared as a list, so the order of the properties counts too.
        const std::vector<std::string> names = {"cProtocol", "cServer", "cPath", "cQueryString",
                                                "cPort", "cUserName", "cPassword"};
        EXPECT_EQ(parts->propertyNames(), names);
        EXPECT_EQ(parts->get("cProtocol").text(), c.protocol);
        EXPECT_EQ(parts->get("cServer").text(), c.server);
        EXPECT_EQ(parts->get("cPath").text(), c.path);
        EXPECT_EQ(parts->get("cQueryString").text(), c.query);
        EXPECT_EQ(parts->get("cPort").text(), c.port);
        EXPECT_EQ(parts->get("cUserName").text(), "");
        EXPECT_EQ(parts->get("cPassword").text(), "");
    }
}

TEST(UrlSplitter, NoSchemeGivesNull)
{
    EXPECT_FALSE(bk::crackUrl("store.example.com/path"));
    // The "://" stands behind the "?", so it does not count as a scheme and the result is null.
    EXPECT_FALSE(bk::crackUrl("store.example.com/p?u=http://x"));
    EXPECT_FALSE(bk::crackUrl(""));
}

struct HostCase {
    const char *url, *domain, *host;
};
// Domain keeps scheme and port, host keeps the port. Without a scheme the domain is the whole
// input and the host is empty.
const HostCase kHostCases[] = {
    {"https://shop.example.com", "https://shop.example.com", "shop.example.com"},
    {"https://shop.example.com/", "https://shop.example.com", "shop.example.com"},
    {"https://shop.example.com:444/a/b/c.jpg", "https://shop.example.com:444", "shop.example.com:444"},
    {"shop.example.com/a", "shop.example.com/a", ""},
};

TEST(UrlSplitter, DomainAndHost)
{
    for (const auto& c : kHostCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(bk::justdomainurl(c.url), c.domain);
        EXPECT_EQ(bk::justhost(c.url), c.host);
    }
}

struct RemoveCase {
    const char *headers, *name, *expected;
};
// Nothing changes unless the name with its colon occurs, in the same case. Once it does, lines
// that merely begin with the name go as well: removing "Accept" also takes "Accept-Language". The
// lines left are then joined again with CR LF, so a bare LF becomes CR LF and a last line without
// an end gets one. An empty name removes nothing.
const RemoveCase kRemoveCases[] = {
    {"Accept: a\r\nAccept-Language: en\r\nX-Audit: u\r\n", "Accept", "X-Audit: u\r\n"},
    // Only Accept-Language: "Accept:" does not occur, nothing goes.
    {"Accept-Language: en\r\nX: 1\r\n", "Accept", "Accept-Language: en\r\nX: 1\r\n"},
    // Unchanged to the byte, blank lines and bare LFs included.
    {"A: 1\n\r\nB: 2\r\n\r\n", "Authorization", "A: 1\n\r\nB: 2\r\n\r\n"},
    {"Authorization: Bearer x\r\nContent-Type: a\nB: 2", "Authorization", "Content-Type: a\r\nB: 2\r\n"},
    {"content-type: x\r\nContent-Type: y\r\n", "Content-Type", "content-type: x\r\n"},
    {"A: 1\r\n", "", "A: 1\r\n"},
};

TEST(HttpHeaders, RemoveHeader)
{
    for (const auto& c : kRemoveCases) {
        SCOPED_TRACE(c.headers);
        bkHTTP http;
        http.cExtraHeaders = c.headers;
        http.removeHeader(c.name);
        EXPECT_EQ(http.cExtraHeaders, c.expected);
    }
}

TEST(HttpHeaders, AddAndResultMessages)
{
    bkHTTP http;
    http.addHeader("Accept", "application/json");
    http.appendHeader("X-Auth-Client", "abc");
    EXPECT_EQ(http.cExtraHeaders, "Accept: application/json\r\nX-Auth-Client: abc\r\n");
    // An empty result code is read as "0".
    EXPECT_EQ(http.GetMessageFromResultCode(""), http.GetMessageFromResultCode("0"));
    EXPECT_EQ(http.GetMessageFromResultCode("404"), "Not Found");
}

} // namespace
