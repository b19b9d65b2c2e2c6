#pragma once

#include <QString>

namespace bk::dropship {

// Where the shared supplier catalogue lives: the drop-ship settings of the
// installation, read at connect time.
struct CacheServer {
    QString driver = QStringLiteral("FreeTDS");
    QString host;
    int port = 1433;
    QString database = QStringLiteral("wxProductCache");
    QString user;
    QString password;

    // The settings of oConfigDropShip, with the defaults above for those it
    // does not hold.
    static CacheServer fromSettings();
};

// The connection text for the driver the settings name, every value in the
// form that driver's parser cannot split: the FreeTDS keywords (host and
// port apart), Microsoft's drivers ("tcp:" host "," port), a PostgreSQL ODBC
// driver, or "QPSQL" for PostgreSQL through Qt's own driver. Encryption is
// required and the certificate verified wherever the driver takes it in the
// string. The text holds the password: it is kept out of every dump, trace
// and error.
QString cacheConnectionString(const CacheServer& server);

} // namespace bk::dropship
