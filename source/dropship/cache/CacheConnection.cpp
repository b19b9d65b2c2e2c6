/*
 * Builds the connection text for the cache database server from stored settings. fromSettings
 * fills a CacheServer, keeping the struct's own port and database where the setting is unusable or
 * blank. cacheConnectionString turns it into text whose form depends on the driver name: an
 * address for QPSQL, otherwise ODBC keywords in one of three sets.
 */
#include "CacheConnection.h"

#include "CatalogSettings.h"
#include "OdbcQuote.h"

#include <QUrl>

namespace bk::dropship {

namespace {

std::string keyword(const char* key, const QString& value)
{
    return std::string(key) + "=" + odbcBraced(value.toStdString()) + ";";
}

// psqlODBC reads braces as part of a number: its values are braced only
// where a character would end or split them.
std::string pgKeyword(const char* key, const QString& value)
{
    const std::string v = value.toStdString();
    // Port 5432 is written as "Port=5432;", while a password holding a semicolon goes through
    // odbcBraced.
    const bool plain = v.find_first_of(";{}= ") == std::string::npos;
    return std::string(key) + "=" + (plain ? v : odbcBraced(v)) + ";";
}

bool names(const QString& driver, const char* part) { return driver.contains(QLatin1String(part), Qt::CaseInsensitive); }

} // namespace

CacheServer CacheServer::fromSettings()
{
    using bk::catalog::setting;
    using bk::catalog::settingText;
    CacheServer s;
    s.driver = settingText("oConfigDropShip", "cCacheDriver", s.driver).trimmed();
    if (s.driver.isEmpty()) s.driver = QStringLiteral("FreeTDS");
    s.host = settingText("oConfigDropShip", "cCacheServer").trimmed();
    const Value port = setting("oConfigDropShip", "nCachePort", Value(int64_t(s.port)));
    // A port that is not a number, or is 0 or less, leaves the default in place.
    if (port.isNumeric() && port.toInt() > 0) s.port = int(port.toInt());
    const QString database = settingText("oConfigDropShip", "cCacheDatabase").trimmed();
    if (!database.isEmpty()) s.database = database;
    s.user = settingText("oConfigDropShip", "cCacheUsername").trimmed();
    // Not trimmed, unlike the other texts, because blanks can be part of a password.
    s.password = settingText("oConfigDropShip", "cCachePassword");
    return s;
}

QString cacheConnectionString(const CacheServer& s)
{
    const QString port = QString::number(s.port);
    std::string out;
    // Compares the whole name, so "PostgreSQL Unicode" does not match here and takes the postgres
    // branch of the ODBC form below.
    if (s.driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0) {
        // The address form: a ";" in a value cannot make it read as ODBC.
        QUrl url;
        url.setScheme(QStringLiteral("postgresql"));
        url.setHost(s.host);
        url.setPort(s.port);
        url.setUserName(s.user);
        url.setPassword(s.password);
        url.setPath(QLatin1Char('/') + s.database);
        url.setQuery(QStringLiteral("connect_timeout=30"));
        // Full encoding keeps separators inside a value apart from the address's own: a password
        // p@ss is written p%40ss.
        return url.toString(QUrl::FullyEncoded);
    }
    out = keyword("Driver", s.driver);
    if (names(s.driver, "postgres")) {
        out += pgKeyword("Server", s.host) + pgKeyword("Port", port) + pgKeyword("Database", s.database) +
               pgKeyword("Uid", s.user) + pgKeyword("Pwd", s.password) + pgKeyword("BoolsAsChar", QStringLiteral("0"));
    } else if (names(s.driver, "freetds") || names(s.driver, "tds")) {
        // FreeTDS checks the server's certificate against the authorities
        // its configuration names ("ca file"); the string can only demand TLS.
        out += keyword("Server", s.host) + keyword("Port", port) + keyword("Database", s.database) +
               keyword("Uid", s.user) + keyword("Pwd", s.password) + keyword("Encryption", QStringLiteral("require")) +
               keyword("ConnectionTimeout", QStringLiteral("30"));
    } else {
        // Reached by driver names with neither "postgres" nor "tds" in them. The port is part of
        // the server value here, so host db1 and port 1433 give tcp:db1,1433.
        out += keyword("Server", QStringLiteral("tcp:") + s.host + QLatin1Char(',') + port) +
               keyword("Database", s.database) + keyword("Uid", s.user) + keyword("Pwd", s.password) +
               keyword("Encrypt", QStringLiteral("yes")) + keyword("TrustServerCertificate", QStringLiteral("no")) +
               keyword("Connection Timeout", QStringLiteral("30"));
    }
    return QString::fromStdString(out);
}

} // namespace bk::dropship
