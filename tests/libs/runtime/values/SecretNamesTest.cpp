#include "SecretNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SecretNames, NamesThatHoldSecrets)
{
    struct NameCase { const char* name; bool secret; };
    const NameCase cases[] = {
        {"cPassword", true},      {"cFtpPwd", true},        {"cPassphrase", true},   {"cSmtpPass", true},
        {"cCredentials", true},   {"cAuthHeader", true},    {"cDSN", true},          {"cConnStr", true},
        {"cApiKey", true},        {"client_secret", true},  {"AccessToken", true},   {"cConnectionString", true},
        {"sslpassword", true},    {"Authorization", true},  {"cUserName", false},    {"cServer", false},
        {"nBatchSize", false},    {"UID", false},           {"cDBType", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bk::isSecretName(c.name), c.secret);
    }
}

TEST(SecretNames, ValuesAreScrubbedWhateverTheyAreCalled)
{
    struct ScrubCase { const char* text; const char* scrubbed; };
    const ScrubCase cases[] = {
        // URL user info, with and without a password.
        {"GET https://clerk:hunter2@store.example.com/api failed",
         "GET https://********@store.example.com/api failed"},
        {"ftp://ghp_tok3n@files.example.com", "ftp://********@files.example.com"},
        {"postgresql://wx:p@ss@db.local:5432/cat", "postgresql://********@db.local:5432/cat"},
        {"see http://example.com/a@b for more", "see http://example.com/a@b for more"},
        {"http://a://b@c/d", "http://a://********@c/d"},
        // Bearer and Basic credentials.
        {"Authorization: Bearer eyJhbGciOi.J9x-_~+/=", "Authorization: Bearer ********"},
        {"authorization: basic Y2xlcms6aHVudGVyMg==", "authorization: basic ********"}, // clerk:hunter2
        {"Basic settings were kept", "Basic settings were kept"},
        {"no Bearer", "no Bearer"},
        // name=value pairs with secret-like names, in connection strings and queries.
        {"DRIVER={FreeTDS};SERVER=s;UID=wx;PWD={p;w};Password=abc;",
         "DRIVER={FreeTDS};SERVER=s;UID=wx;PWD=********;Password=********;"},
        {"host=db password='a b' sslpassword=x user=wx", "host=db password=******** sslpassword=******** user=wx"},
        {"/token?grant_type=code&client_secret=s3cr3t&AccessToken=t0k&ApiKey=k3y&x=1",
         "/token?grant_type=code&client_secret=********&AccessToken=********&ApiKey=********&x=1"},
        {"Pwd = \"q w\" Passphrase = 'open sesame'.", "Pwd = ******** Passphrase = ********."},
        {"nCount == 3 and cKey != 'x'", "nCount == 3 and cKey != 'x'"},
        // Quoted values holding an escaped or a doubled quote end at their real close.
        {"Password='pa\\'ss4' UID=wx", "Password=******** UID=wx"},
        {"PWD='it''s4';SERVER=s", "PWD=********;SERVER=s"},
        {"PWD={a}}b};UID=wx", "PWD=********;UID=wx"},
        // name: value and name:value, as headers, JSON members and messages carry them.
        {"X-Auth-Token: 0a1b2c3d\r\nAccept: */*", "X-Auth-Token: ********\r\nAccept: */*"},
        {"login failed for Password:hunter2, retry", "login failed for Password:********, retry"},
        {"{\"client_secret\": \"s3 cr\\\"et\", \"user\": \"wx\"}", "{\"client_secret\": ********, \"user\": \"wx\"}"},
        {"{'apiKey':'k3y'}", "{'apiKey':********}"},
        {"Authorization: Basic Y2xlcms6aHVudGVyMg==", "Authorization: Basic ********"},
        {"https://auth.example.com:8443/login at 10:30:15", "https://auth.example.com:8443/login at 10:30:15"},
        {"ftp://keys.example.com:21", "ftp://keys.example.com:21"},
        {"std::token::next", "std::token::next"},
        // Elements of request copies.
        {"<Login><Password>hunter2</Password><User>wx</User></Login>",
         "<Login><Password>********</Password><User>wx</User></Login>"},
        {"<ApiKey/><Token></Token>", "<ApiKey/><Token></Token>"},
        {"no secrets here", "no secrets here"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string once = bk::redactSecrets(c.text);
        EXPECT_EQ(once, c.scrubbed);
        EXPECT_EQ(bk::redactSecrets(once), once);
    }
}

} // namespace
