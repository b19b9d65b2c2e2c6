#pragma once

#include "bkwBackOfficeCursorAdapter.h"

#include <QString>

// The base of the Celerant readers: the Celerant database on the shop's SQL
// Server, read-only, through unixODBC and the driver the profile names
// (cSQLDriver; FreeTDS in the field). The driver is checked before the first
// connection and nothing is installed: a missing one is reported. The
// connection is pinged every nSQLKeepAliveInterval and reconnected when the
// ping fails; the field list is read from the cursor once a query filled it.
//
// Every value of the connection string that could end its keyword early
// (";", braces, "=", surrounding blanks) travels in braces, so a password
// holding ";" neither breaks the text nor adds keywords. Plain values stay
// bare: some drivers take braces only around the driver and the password.
namespace bk::celerant {

class wxCelerantCursorAdapter : public bkwBackOfficeCursorAdapter {
    Q_OBJECT

public:
    explicit wxCelerantCursorAdapter(QObject* parent = nullptr);
    ~wxCelerantCursorAdapter() override;

    // The database is always "celerant".
    static constexpr const char* kDatabase = "celerant";

    QString buildConnectionString() override;
    // A connection string value as it may stand after "key=".
    static QString connectionValue(const QString& value);

    int query() override;

protected:
    // A setting of the Celerant profile (oBackOfficeApp).
    static QString profileText(const char* name, const QString& fallback = {});
    static double profileNumber(const char* name, double fallback);
    static bool profileFlag(const char* name, bool fallback);
    // "dbo.<table>": the schema Celerant's tables live in.
    static QString table(const char* name);
};

} // namespace bk::celerant
