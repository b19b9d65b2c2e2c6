/*
 * Tells whether an ODBC connection can work on this machine by testing two separate things: Qt's
 * QODBC plug-in, and a unixODBC driver section with the wanted name. checkConnectionString cuts
 * that name out with driverOf and hands it to check, which compares it without regard to case with
 * the list from configuredDrivers. The list comes from the odbcinst tool or else from the ini
 * file, and parseOdbcinst reads both texts. Nothing is kept between calls, so each check looks at
 * the machine afresh.
 */
#include "OdbcDriverCheck.h"

#include "Names.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bk {

namespace {

std::string trim(std::string s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Trims outside the braces and again inside them, so " { FreeTDS } " gives "FreeTDS". A brace at
// one end only stays part of the name.
std::string unbrace(std::string s)
{
    s = trim(s);
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}') s = s.substr(1, s.size() - 2);
    return trim(s);
}

} // namespace

std::vector<std::string> OdbcDriverCheck::parseOdbcinst(const std::string& iniText)
{
    std::vector<std::string> out;
    std::istringstream in(iniText);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.size() < 3 || line.front() != '[' || line.back() != ']') continue;
        const std::string name = trim(line.substr(1, line.size() - 2));
        // The [ODBC] section holds settings of the driver manager and names no driver.
        if (!name.empty() && !iequals(name, "ODBC")) out.push_back(name);
    }
    return out;
}

std::vector<std::string> OdbcDriverCheck::configuredDrivers()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("odbcinst"));
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {QStringLiteral("-q"), QStringLiteral("-d")});
        // A tool that takes over ten seconds, crashes or answers with an error code is passed
        // over, and the ini file is read instead.
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return parseOdbcinst(p.readAllStandardOutput().toStdString());
    }
    const char* dir = std::getenv("ODBCSYSINI");
    const std::string path = std::string(dir && *dir ? dir : "/etc") + "/odbcinst.ini";
    std::ifstream f(path);
    if (!f) return {};
    std::stringstream ss;
    ss << f.rdbuf();
    return parseOdbcinst(ss.str());
}

std::string OdbcDriverCheck::driverOf(const std::string& cs)
{
    const std::string l = lower(cs);
    std::size_t at = 0;
    while ((at = l.find("driver", at)) != std::string::npos) {
        // The word counts as the keyword only at the start or after ";" or a blank, so
        // "MyDriver=x" is passed over.
        const bool start = at == 0 || l[at - 1] == ';' || l[at - 1] == ' ';
        std::size_t eq = at + 6;
        while (eq < l.size() && l[eq] == ' ') ++eq;
        if (start && eq < l.size() && l[eq] == '=') {
            std::size_t v = eq + 1;
            while (v < cs.size() && cs[v] == ' ') ++v;
            if (v < cs.size() && cs[v] == '{') {
                // A braced value runs to the closing brace, not to the next ";", so a semicolon
                // inside the braces stays in the name.
                const auto close = cs.find('}', v);
                return unbrace(cs.substr(v, close == std::string::npos ? std::string::npos : close - v + 1));
            }
            const auto semi = cs.find(';', v);
            return unbrace(cs.substr(v, semi == std::string::npos ? std::string::npos : semi - v));
        }
        at += 6;
    }
    return {};
}

OdbcDriverCheck::Result OdbcDriverCheck::check(const std::string& driverName)
{
    Result r;
    const std::string wanted = unbrace(driverName);
    r.qtDriver = QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
    r.drivers = configuredDrivers();
    for (const std::string& d : r.drivers)
        if (iequals(d, wanted)) r.odbcDriver = true;
    std::string text;
    if (!r.qtDriver)
        text = "The Qt ODBC driver (QODBC) is not installed; install the package libqt6sql6-odbc.";
    if (wanted.empty()) {
        r.odbcDriver = false;
        text += std::string(text.empty() ? "" : " ") + "The connection string names no ODBC driver.";
    } else if (!r.odbcDriver) {
        text += std::string(text.empty() ? "" : " ") + "The ODBC driver \"" + wanted +
                "\" is not configured in unixODBC (odbcinst.ini); for SQL Server install the package tdsodbc and "
                "name its driver \"FreeTDS\".";
    }
    r.cErrorText = text;
    return r;
}

OdbcDriverCheck::Result OdbcDriverCheck::checkConnectionString(const std::string& connectionString)
{
    return check(driverOf(connectionString));
}

} // namespace bk
