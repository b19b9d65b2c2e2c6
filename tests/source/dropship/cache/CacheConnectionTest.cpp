/*
 * Checks how the settings of the cache database become a connection string, and that a failed
 * connection keeps the password to itself. Both tests build a settings record with settings() and
 * put it under the global "oConfigDropShip", where the code under test looks for it. The first
 * compares whole strings for several drivers and takes the QPSQL address apart. The second lets an
 * adapter's init() fail and searches its error text, dump and trace.
 */
#include "CacheConnection.h"
#include "Globals.h"
#include "Record.h"
#include "bkwFeedCursorAdapter.h"

#include <QUrl>

#include <gtest/gtest.h>

using bk::Value;
using bk::dropship::CacheServer;
using bk::dropship::cacheConnectionString;

namespace {

std::shared_ptr<bk::Record> settings(const char* driver, const char* password)
{
    auto s = bk::Record::make();
    // A null driver leaves the property out of the record altogether, which is how the FreeTDS
    // default is reached.
    if (driver) s->set("cCacheDriver", Value(driver));
    s->set("cCacheServer", Value("cache.example.net"));
    s->set("cCacheUsername", Value("wexmora"));
    s->set("cCachePassword", Value(password));
    return s;
}

} // namespace

TEST(CacheConnection, StringsForEachDriverFamilyFromTheSettings)
{
    struct Case { const char* driver; const char* expected; };
    const Case cases[] = {
        {nullptr, // FreeTDS unless the settings say otherwise
         "Driver={FreeTDS};Server={cache.example.net};Port={1433};Database={wxProductCache};Uid={wexmora};"
         "Pwd={pa;ss}}w=rd};Encryption={require};ConnectionTimeout={30};"},
        {"SQL Server Native Client 11.0",
         "Driver={SQL Server Native Client 11.0};Server={tcp:cache.example.net,1433};Database={wxProductCache};"
         "Uid={wexmora};Pwd={pa;ss}}w=rd};Encrypt={yes};TrustServerCertificate={no};Connection Timeout={30};"},
        {"ODBC Driver 18 for SQL Server",
         "Driver={ODBC Driver 18 for SQL Server};Server={tcp:cache.example.net,1433};Database={wxProductCache};"
         "Uid={wexmora};Pwd={pa;ss}}w=rd};Encrypt={yes};TrustServerCertificate={no};Connection Timeout={30};"},
        {"PostgreSQL Unicode",
         "Driver={PostgreSQL Unicode};Server=cache.example.net;Port=1433;Database=wxProductCache;Uid=wexmora;"
         "Pwd={pa;ss}}w=rd};BoolsAsChar=0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "(default)");
        // The password holds a semicolon, a closing brace and an equals sign, which would end or
        // split a bare value. Within braces only the closing brace needs care and is doubled:
        // pa;ss}w=rd becomes {pa;ss}}w=rd}.
        bk::GlobalScope scope("oConfigDropShip", Value(std::shared_ptr<bk::Object>(settings(c.driver, "pa;ss}w=rd"))));
        EXPECT_EQ(cacheConnectionString(CacheServer::fromSettings()).toStdString(), c.expected);
    }
    // PostgreSQL through Qt's own driver takes an address, its parts encoded.
    bk::GlobalScope scope("oConfigDropShip", Value(std::shared_ptr<bk::Object>(settings("QPSQL", "pa;ss w@rd"))));
    // Parsing the address back proves the encoding: a bare @ in the password could be taken for
    // the end of the user part.
    const QUrl url(cacheConnectionString(CacheServer::fromSettings()));
    EXPECT_EQ(url.scheme(), QStringLiteral("postgresql"));
    EXPECT_EQ(url.password(), QStringLiteral("pa;ss w@rd"));
    EXPECT_EQ(url.host(), QStringLiteral("cache.example.net"));
    EXPECT_EQ(url.port(), 1433);
    EXPECT_EQ(url.path(), QStringLiteral("/wxProductCache"));
}

// The driver is looked for before any connection: nothing is installed,
// the administrator is told which one is missing, and the password shows
// nowhere on the way.
TEST(CacheConnection, AMissingDriverIsNamedAndThePasswordShowsNowhere)
{
    bk::GlobalScope scope("oConfigDropShip",
                          Value(std::shared_ptr<bk::Object>(settings("Cache Driver 77", "Secret-PW-123"))));
    auto* feeds = new bkwFeedCursorAdapter();
    QStringList traced;
    // The lambda writes to a local list, so the adapter must be deleted before that list goes out
    // of scope.
    QObject::connect(feeds, &bkRecordInterface::trace,
                     [&](const QString& m, const QString&, bool, bool) { traced << m; });
    EXPECT_FALSE(feeds->init());
    EXPECT_TRUE(feeds->cErrorText().contains(QLatin1String("Cache Driver 77"))) << feeds->cErrorText().toStdString();
    EXPECT_FALSE(traced.isEmpty());
    // Searching for the front part of the password also catches a text that shows it cut short.
    for (const QString& text : QStringList{feeds->cErrorText(), feeds->getObjectDump(), traced.join(QLatin1Char('\n'))})
        EXPECT_FALSE(text.contains(QLatin1String("Secret-PW"))) << text.toStdString();
    delete feeds;
}
