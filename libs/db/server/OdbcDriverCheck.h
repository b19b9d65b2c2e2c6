#pragma once

#include <string>
#include <vector>

namespace bk {

// Whether this workstation can reach SQL Server: Qt's ODBC driver plug-in
// and the unixODBC driver the connection string names. Nothing is
// downloaded or installed; what is missing is said plainly so that the
// administrator can install it.
class OdbcDriverCheck {
public:
    struct Result {
        bool qtDriver = false;    // QODBC plug-in loadable
        bool odbcDriver = false;  // the named driver is configured in unixODBC
        std::vector<std::string> drivers; // configured unixODBC drivers
        std::string cErrorText;   // empty when both are there
        bool ok() const { return qtDriver && odbcDriver; }
    };

    // The driver name as a connection string gives it ("FreeTDS",
    // "{ODBC Driver 18 for SQL Server}"); empty: the one from the string.
    static Result check(const std::string& driverName);
    static Result checkConnectionString(const std::string& connectionString);

    // Driver sections of an odbcinst.ini text.
    static std::vector<std::string> parseOdbcinst(const std::string& iniText);
    // The unixODBC drivers: "odbcinst -q -d" when the tool is there, else
    // odbcinst.ini in $ODBCSYSINI or /etc.
    static std::vector<std::string> configuredDrivers();
    // The DRIVER= value of an ODBC connection string, without braces.
    static std::string driverOf(const std::string& connectionString);
};

} // namespace bk
