/*
 * Runs statements for one server connection over a named Qt Sql connection, whose driver and SQL
 * dialect are both worked out from the connection string. The string is parsed twice: in the
 * constructor for the host and database that messages show, and in configure() on each open for
 * the driver's settings. Transactions are kept as two counters: begin() only raises m_depth, and
 * run() has openLevels() bring m_opened up to it before the statement goes out. Commit and
 * rollback compare the two to see whether the server knows the innermost level. Driver texts pass
 * through scrub() before they enter an error.
 */
#include "ServerConnection.h"

#include "Names.h"
#include "SecretNames.h"
#include "bkRuntimeError.h"

#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace bk {

namespace {

// Numbers the Qt connection names. Atomic, so that two threads creating connections never get the
// same name.
std::atomic<int> g_connections{0};

// The key is stored in lower case, the value as it was written.
struct Pair {
    std::string key, value;
};

// ODBC: "KEY=value;KEY={value; with braces};"
std::vector<Pair> parseOdbc(const std::string& s)
{
    // A braced value may hold ";" and "=". For "PWD={a}}b;c};UID=x" the value grows to "a", then
    // "a}" as the doubled brace is taken in one step of 2, then "a}b;c"; the single "}" ends it,
    // and the scan goes on at "UID".
    std::vector<Pair> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto eq = s.find('=', i);
        // A rest without "=" is no pair and ends the parse; pairs found so far are kept.
        if (eq == std::string::npos) break;
        std::string key = s.substr(i, eq - i);
        std::size_t j = eq + 1;
        std::string value;
        if (j < s.size() && s[j] == '{') {
            // Inside braces a doubled "}" is one "}" of the value.
            ++j;
            while (j < s.size()) {
                if (s[j] == '}' && !(j + 1 < s.size() && s[j + 1] == '}')) break;
                value += s[j];
                j += s[j] == '}' ? 2 : 1;
            }
            if (j < s.size()) ++j;
            const auto semi = s.find(';', j);
            j = semi == std::string::npos ? s.size() : semi + 1;
        } else {
            const auto semi = s.find(';', j);
            value = s.substr(j, (semi == std::string::npos ? s.size() : semi) - j);
            j = semi == std::string::npos ? s.size() : semi + 1;
        }
        while (!key.empty() && (key.front() == ' ' || key.front() == ';')) key.erase(0, 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        out.push_back({lower(key), value});
        i = j;
    }
    return out;
}

// libpq: "host=127.0.0.1 port=5432 dbname=x password='a b'"
std::vector<Pair> parseLibpq(const std::string& s)
{
    std::vector<Pair> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const auto eq = s.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = s.substr(i, eq - i);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::size_t j = eq + 1;
        while (j < s.size() && s[j] == ' ') ++j;
        std::string value;
        if (j < s.size() && s[j] == '\'') {
            ++j;
            while (j < s.size() && s[j] != '\'') {
                // A backslash inside quotes takes the next character as it is, so 'it\'s' gives
                // it's and the quote does not end the value.
                if (s[j] == '\\' && j + 1 < s.size()) ++j;
                value += s[j++];
            }
            // Steps over the closing quote. When it is missing, j passes the end of the string,
            // which the outer loop's test takes as finished.
            ++j;
        } else {
            while (j < s.size() && s[j] != ' ') value += s[j++];
        }
        out.push_back({lower(key), value});
        i = j;
    }
    return out;
}

bool isUri(const std::string& s)
{
    const std::string l = lower(s.substr(0, 13));
    return l.rfind("postgresql://", 0) == 0 || l.rfind("postgres://", 0) == 0;
}

bool isLibpq(const std::string& s)
{
    const std::string l = lower(s);
    // A ";" marks the ODBC form, so "host=db;database=x" is ODBC while "host=db dbname=x" is
    // libpq.
    return l.find(';') == std::string::npos && (l.find("dbname=") != std::string::npos || l.find("host=") != std::string::npos);
}

std::string valueOf(const std::vector<Pair>& pairs, std::initializer_list<const char*> keys)
{
    // The order of the keys decides, not that of the pairs: with "address=b;server=a" and "server"
    // listed first, the answer is "a". Keys must be given in lower case, as the parsers store
    // them.
    for (const char* k : keys)
        for (const Pair& p : pairs)
            if (p.key == k) return p.value;
    return {};
}

} // namespace

QString ServerConnection::driverFor(const std::string& cs)
{
    return isUri(cs) || isLibpq(cs) ? QStringLiteral("QPSQL") : QStringLiteral("QODBC");
}

SqlDialect::Kind ServerConnection::dialectFor(const std::string& cs)
{
    if (driverFor(cs) == QLatin1String("QPSQL")) return SqlDialect::Kind::PostgreSql;
    const std::string driver = lower(valueOf(parseOdbc(cs), {"driver"}));
    // Through QODBC the dialect hangs on the DRIVER entry: "Driver={PostgreSQL Unicode}" gives
    // PostgreSql; a string without that entry gives SqlServer.
    return driver.find("postgres") != std::string::npos ? SqlDialect::Kind::PostgreSql : SqlDialect::Kind::SqlServer;
}

std::string ServerConnection::redact(const std::string& text) { return redactSecrets(text); }

// The driver and dialect are computed from m_connectionString, not from the moved parameter. That
// relies on m_connectionString being declared first in the class, since members are initialised in
// declaration order.
ServerConnection::ServerConnection(std::string connectionString)
    : m_connectionString(std::move(connectionString)),
      m_name(QStringLiteral("wexmora_server_%1").arg(++g_connections)),
      m_driver(driverFor(m_connectionString)),
      m_dialect(dialectFor(m_connectionString))
{
    const auto pairs = isUri(m_connectionString) ? std::vector<Pair>{}
                       : isLibpq(m_connectionString) ? parseLibpq(m_connectionString)
                                                     : parseOdbc(m_connectionString);
    if (isUri(m_connectionString)) {
        const QUrl url(QString::fromStdString(m_connectionString));
        m_host = url.host().toStdString();
        // The path of a URI starts with "/", so "/shop" becomes "shop".
        m_database = url.path().mid(1).toStdString();
    } else {
        m_host = valueOf(pairs, {"host", "server", "hostaddr", "address", "addr"});
        m_database = valueOf(pairs, {"dbname", "database", "initial catalog"});
    }
}

ServerConnection::~ServerConnection()
{
    close();
    // Qt wants no query or database handle of this name in use when it is removed, so results of
    // run() must be gone before the connection object is.
    QSqlDatabase::removeDatabase(m_name);
}

std::string ServerConnection::describe() const
{
    return "server " + (m_host.empty() ? std::string("(default)") : m_host) + ", database " +
           (m_database.empty() ? std::string("(default)") : m_database);
}

// The false keeps Qt from opening a closed connection merely because it was looked up.
QSqlDatabase ServerConnection::database() const { return QSqlDatabase::database(m_name, false); }

std::string ServerConnection::scrub(const std::string& text) const
{
    std::string s = text;
    // The whole string goes first, in case the driver echoes it, then the single secrets. An empty
    // string would be found at every position and the loop would not end, hence the test.
    if (!m_connectionString.empty())
        for (std::size_t p; (p = s.find(m_connectionString)) != std::string::npos;)
            s.replace(p, m_connectionString.size(), kRedacted);
    return redact(s);
}

bool ServerConnection::configure(QSqlDatabase& db)
{
    if (m_driver == QLatin1String("QODBC")) {
        // QODBC accepts a complete connection string in place of a database name.
        db.setDatabaseName(QString::fromStdString(m_connectionString));
        return true;
    }
    std::vector<Pair> pairs;
    if (isUri(m_connectionString)) {
        const QUrl url(QString::fromStdString(m_connectionString));
        if (!url.host().isEmpty()) db.setHostName(url.host());
        // QUrl answers -1 when the URI names no port; the driver's default then stays.
        if (url.port() > 0) db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        const QString query = url.query(QUrl::FullyDecoded);
        // Qt separates connect options by ";", a URI by "&": "sslmode=require&connect_timeout=5"
        // becomes "sslmode=require;connect_timeout=5".
        if (!query.isEmpty()) db.setConnectOptions(QString(query).replace(QLatin1Char('&'), QLatin1Char(';')));
        return true;
    }
    QStringList options;
    // Keys with a setter of their own go there; whatever is left, such as sslmode, is handed on as
    // a connect option.
    for (const Pair& p : parseLibpq(m_connectionString)) {
        const QString v = QString::fromStdString(p.value);
        if (p.key == "host" || p.key == "hostaddr") db.setHostName(v);
        else if (p.key == "port") db.setPort(v.toInt());
        else if (p.key == "dbname") db.setDatabaseName(v);
        else if (p.key == "user") db.setUserName(v);
        else if (p.key == "password") db.setPassword(v);
        else options << QString::fromStdString(p.key) + QLatin1Char('=') + v;
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

bool ServerConnection::open(std::string& errorText)
{
    if (!QSqlDatabase::isDriverAvailable(m_driver)) {
        errorText = "The Qt Sql driver " + m_driver.toStdString() + " is not installed.";
        return false;
    }
    // A reopened connection keeps its registration; adding the name again would replace the entry
    // that other handles refer to.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                      : QSqlDatabase::addDatabase(m_driver, m_name);
    configure(db);
    if (!db.open()) {
        errorText = "Cannot connect to the " + describe() + ": " + scrub(db.lastError().text().toStdString());
        return false;
    }
    // A new server session has no transaction, so both counters start from zero.
    m_depth = 0;
    m_opened = 0;
    return true;
}

// Levels still open are dropped without an error, and the server discards their work. A later
// commit() then throws, while a later rollback() does nothing. The name stays registered until the
// destructor, so open() can follow.
void ServerConnection::close()
{
    if (!QSqlDatabase::contains(m_name)) return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) db.close();
    m_depth = 0;
    m_opened = 0;
}

bool ServerConnection::reconnect(std::string& errorText)
{
    // Levels that were only counted, with nothing run in them yet, refuse the reconnect as well.
    if (m_depth > 0) {
        errorText = "A transaction is open on the " + describe() + ".";
        return false;
    }
    close();
    return open(errorText);
}

// Tells the client's view only: a connection the server has dropped can still read as open, which
// is what ping() finds out. The contains test comes first because Qt warns about unknown names.
bool ServerConnection::isOpen() const { return QSqlDatabase::contains(m_name) && database().isOpen(); }

bool ServerConnection::ping()
{
    if (!isOpen()) return false;
    // Does not go through run(), so levels waiting to be opened stay waiting and a failure is an
    // answer, not an exception.
    QSqlQuery q(database());
    return q.exec(QString::fromStdString(m_dialect.pingStatement())) && q.next();
}

QSqlQuery ServerConnection::run(const std::string& sql, const std::vector<QVariant>& values)
{
    if (!isOpen())
        throw bkRuntimeError(kInvalidConnection, "The connection to the " + describe() + " is not open.");
    // Must come before the statement, or it would run outside the levels the caller has begun.
    openLevels();
    QSqlQuery q(database());
    // Set before execution: rows are then read once, front to back, without Qt caching them. The
    // caller gets the query placed before the first row and moves with next().
    q.setForwardOnly(true);
    // Numerics arrive as strings, so that decimals do not lose digits by way of a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (values.empty()) {
        ok = q.exec(QString::fromStdString(sql));
    } else {
        ok = q.prepare(QString::fromStdString(sql));
        if (ok) {
            for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(static_cast<int>(i), values[i]);
            ok = q.exec();
        }
    }
    if (!ok)
        throw bkRuntimeError(kConnectivityError, "The " + describe() + " refused a statement: " +
                                                     scrub(q.lastError().text().toStdString()));
    return q;
}

// With two levels begun and none sent (m_depth 2, m_opened 0), the first pass starts the
// transaction and the second sets savepoint "wx_level1". The counter rises only after a success,
// so after a failure it still tells what the server has.
void ServerConnection::openLevels()
{
    while (m_opened < m_depth) {
        if (m_opened == 0) {
            QSqlDatabase db = database();
            if (!db.transaction())
                throw bkRuntimeError(kConnectivityError, "Cannot begin a transaction on the " + describe() + ": " +
                                                             scrub(db.lastError().text().toStdString()));
        } else {
            const std::string sql = m_dialect.savepoint("wx_level" + std::to_string(m_opened));
            QSqlQuery q(database());
            if (!q.exec(QString::fromStdString(sql)))
                throw bkRuntimeError(kConnectivityError, "The " + describe() + " refused a statement: " +
                                                             scrub(q.lastError().text().toStdString()));
        }
        ++m_opened;
    }
}

void ServerConnection::begin()
{
    if (!isOpen())
        throw bkRuntimeError(kConnectivityError, "Cannot begin a transaction on the " + describe() +
                                                     ": the connection is not open.");
    ++m_depth;
}

void ServerConnection::commit()
{
    if (m_depth == 0) throw bkRuntimeError(err::InvalidOperation, "No transaction to commit.");
    // A level the server never saw has nothing to commit.
    if (m_opened < m_depth) {
        --m_depth;
        return;
    }
    if (m_depth == 1) {
        QSqlDatabase db = database();
        if (!db.commit()) {
            // Read before the rollback, which may replace the last error.
            const std::string why = scrub(db.lastError().text().toStdString());
            db.rollback();
            // The whole transaction is over, so a caller that answers the exception with
            // rollback() finds depth 0 and nothing happens.
            m_depth = 0;
            m_opened = 0;
            throw bkRuntimeError(kConnectivityError, "The " + describe() + " refused the commit: " + why);
        }
    } else {
        // The innermost level was opened when m_opened was m_depth - 1, so depth 2 releases
        // "wx_level1". An empty text means the dialect has no such statement. If the release
        // throws, the counters stay and the level can still be rolled back.
        const std::string release = m_dialect.releaseSavepoint("wx_level" + std::to_string(m_depth - 1));
        if (!release.empty()) run(release);
    }
    --m_depth;
    --m_opened;
}

void ServerConnection::rollback()
{
    // Unlike commit(), a rollback without a transaction is no error, so clean-up code may call it
    // after a failed commit.
    if (m_depth == 0) return;
    if (m_opened < m_depth) {
        --m_depth;
        return;
    }
    if (m_depth == 1) {
        database().rollback();
    } else {
        const std::string sp = "wx_level" + std::to_string(m_depth - 1);
        try {
            run(m_dialect.rollbackToSavepoint(sp));
            // Rolling back to a savepoint leaves the savepoint itself in place; the next level at
            // this depth uses the same name again.
            const std::string release = m_dialect.releaseSavepoint(sp);
            if (!release.empty()) run(release);
        } catch (const bkRuntimeError&) {
            // The connection itself failed; the outer levels find out at their turn.
        }
    }
    --m_depth;
    --m_opened;
}

} // namespace bk
