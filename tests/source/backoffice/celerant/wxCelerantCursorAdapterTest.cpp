/*
 * Checks the connection string that the cursor adapter builds from the back-office settings. Each
 * case puts its settings on a plain QObject, publishes that object as oBackOfficeApp for one pass
 * of the loop, and compares the whole string, so the order of the keys and the fixed database name
 * count as well as the values.
 */
#include "Globals.h"
#include "QObjectAdapter.h"
#include "wxCelerantCursorAdapter.h"

#include <gtest/gtest.h>

using bk::celerant::wxCelerantCursorAdapter;

namespace {

class ConnectionOf : public wxCelerantCursorAdapter {};

struct ConnectionCase {
    const char* what;
    const char* driver; // null: the setting is not there
    const char* server;
    const char* user;
    const char* password;
    double timeout;
    // Compared in full. A comma stays bare, as in Server=sql01,1433, while p}w has to come out as
    // {p}}w}.
    const char* expected;
};

} // namespace

TEST(wxCelerantCursorAdapter, TheConnectionStringBracesEveryValueThatCouldEndItsKeyword)
{
    const ConnectionCase cases[] = {
        {"plain values", nullptr, "sql01", "web", "secret", 30,
         "Driver={FreeTDS};Server=sql01;Database=celerant;Uid=web;Pwd=secret;Connection Timeout=30;"},
        {"a semicolon in the password", "FreeTDS", "sql01,1433", "web", "pa;ss", 45,
         "Driver={FreeTDS};Server=sql01,1433;Database=celerant;Uid=web;Pwd={pa;ss};Connection Timeout=45;"},
        {"a keyword smuggled into the user", "ODBC Driver 18 for SQL Server", "sql01", "web;Database=master", "", 30,
         "Driver={ODBC Driver 18 for SQL Server};Server=sql01;Database=celerant;Uid={web;Database=master};Pwd=;"
         "Connection Timeout=30;"},
        {"a closing brace doubled, blanks kept", "FreeTDS", " sql01", "web", "p}w", 30,
         "Driver={FreeTDS};Server={ sql01};Database=celerant;Uid=web;Pwd={p}}w};Connection Timeout=30;"},
        {"an empty driver setting", "", "sql01", "web", "x=y", 30,
         "Driver={FreeTDS};Server=sql01;Database=celerant;Uid=web;Pwd={x=y};Connection Timeout=30;"},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        QObject profile;
        // With a null driver the property is never set, while the last case sets it to an empty
        // text; both must give FreeTDS.
        if (c.driver) profile.setProperty("cSQLDriver", QString::fromUtf8(c.driver));
        profile.setProperty("cDBAppServerAddress", QString::fromUtf8(c.server));
        profile.setProperty("cSQLUsername", QString::fromUtf8(c.user));
        profile.setProperty("cSQLPassword", QString::fromUtf8(c.password));
        profile.setProperty("nConnectionTimeout", c.timeout);
        // Declared after profile, so the scope ends before the object it wraps is destroyed.
        bk::GlobalScope scope("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        auto* adapter = new ConnectionOf;
        EXPECT_EQ(adapter->buildConnectionString().toStdString(), c.expected);
        adapter->release();
    }
}
