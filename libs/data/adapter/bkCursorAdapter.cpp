/*
 * Fills a buffered cursor from a native SQLite file or a server database and writes its changed
 * rows back one at a time. A query merges the where, group and row-limit settings into the select,
 * opens the cursor and hangs commitRow on it as commit handler, so saves, deletes and pointer
 * moves that commit a row arrive there. Connections come from the session's CatalogTransactions,
 * so writes join its open levels and leave undo steps for a rollback. Reading the alias can itself
 * start the query; flags such as m_inQuery and m_lClosingCursor hold that back while a query or a
 * close is running.
 */
#include "bkCursorAdapter.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "OdbcDriverCheck.h"
#include "ServerBackend.h"
#include "Names.h"
#include "ServerKeepAlive.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"
#include "bkErrorMgr.h"
#include "bkRuntimeError.h"
#include "nameobj.h"
#include "procutils.h"

#include <QMetaMethod>
#include <QPointer>
#include <QStringBuilder>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

using namespace bk;

namespace {

std::string toStd(const QString& s) { return s.toStdString(); }
QString toQ(const std::string& s) { return QString::fromStdString(s); }

// The cast to unsigned char is needed: std::tolower is undefined for negative values other than
// EOF, and the bytes of non-ASCII text can be negative as plain char.
std::string lowerText(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A text of blanks only ends with both bounds at its size and gives an empty string. The answer is
// a copy, so it may outlive the text behind the view.
std::string trimText(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Positions of the clauses of a select at the top level: outside literals,
// quoted names, comments and parentheses, so that a "where" inside a
// subquery, a text or a name is never taken for the select's own.
struct TopLevel {
    // Byte offsets of the first letter of each keyword, -1 while the clause has not been met.
    long where = -1, group = -1, having = -1, order = -1, limit = -1, window = -1;
    // Set when a top-level union, except or intersect joins several selects; a clause position
    // then belongs to one part of the statement and not to the whole.
    bool compound = false;
    // The first clause after the where clause (or after the from list).
    long tail(std::size_t size) const
    {
        // Takes the smallest position that lies behind the where clause. In "select a from t where
        // x order by b" where is at 16 and order at 24, so the answer is 24; without any later
        // clause it is the length of the text, which callers read as "nothing follows".
        long t = -1;
        for (long p : {group, having, window, order, limit})
            if (p >= 0 && p > where && (t < 0 || p < t)) t = p;
        return t < 0 ? long(size) : t;
    }
};

// Walks the text once and records the first place of each clause keyword at parenthesis depth 0.
// Whole identifiers are compared, so "order_id" is not taken for "order". mergeWhere, mergeGroupBy
// and mergeTop cut the statement at these offsets, so they hold only for the very text that was
// scanned.
TopLevel scanSelect(const std::string& s)
{
    TopLevel t;
    const auto ident = [](char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '$'; };
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char ch = s[i];
        if (ch == '\'' || ch == '"' || ch == '`') {
            ++i;
            while (i < n) {
                if (s[i] == ch) {
                    // A doubled quote is an escaped one and the literal goes on: in 'it''s' the
                    // scan passes both middle quotes and stops at the last.
                    if (i + 1 < n && s[i + 1] == ch) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. With an unclosed literal i is already at the end, and
            // one more still ends the outer loop.
            ++i;
        } else if (ch == '[') {
            const std::size_t e = s.find(']', i);
            i = e == std::string::npos ? n : e + 1;
        } else if (ch == '-' && i + 1 < n && s[i + 1] == '-') {
            const std::size_t e = s.find('\n', i);
            // A comment or bracketed name that is never closed swallows the rest of the text, so
            // no keyword is found in it.
            i = e == std::string::npos ? n : e + 1;
        } else if (ch == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (ch == '(') {
            ++depth;
            ++i;
        } else if (ch == ')') {
            --depth;
            ++i;
        } else if (ident(ch)) {
            const std::size_t b = i;
            while (i < n && ident(s[i])) ++i;
            // The word has been consumed already, so going on from here still moves the scan
            // forward.
            if (depth != 0) continue;
            // Only the compared copy is lowered; the offsets refer to the text as written, and its
            // case is kept in the merged statement.
            const std::string w = lowerText(s.substr(b, i - b));
            const long pos = long(b);
            if (w == "where" && t.where < 0) t.where = pos;
            else if (w == "group" && t.group < 0) t.group = pos;
            else if (w == "having" && t.having < 0) t.having = pos;
            else if (w == "window" && t.window < 0) t.window = pos;
            else if (w == "order" && t.order < 0) t.order = pos;
            else if (w == "limit" && t.limit < 0) t.limit = pos;
            else if (w == "union" || w == "except" || w == "intersect") t.compound = true;
        } else {
            ++i;
        }
    }
    return t;
}

// Sets exactly one blank between the head and what follows the cut. With the tail at the end of
// the text the head comes back unchanged, without a trailing blank.
std::string joinTail(const std::string& head, const std::string& s, long tail)
{
    std::string out = head;
    if (std::size_t(tail) < s.size()) out += " " + trimText(s.substr(std::size_t(tail)));
    return out;
}

// The runtime's numbers: a table buffer that still holds changes, and a
// write the back end refused.
constexpr int kUncommittedChanges = 1545;
constexpr int kCommitRefused = 1585;

// One level more of a nesting the adapter counts, for as long as it lives.
class Nesting {
public:
    // A counter and not a flag, so an inner scope that ends leaves the outer one in force: a
    // delete inside a cascading save takes the count from 1 to 2 and back to 1. The counter is
    // held by reference and must outlive the scope.
    explicit Nesting(int& depth) : m_depth(depth) { ++m_depth; }
    ~Nesting() { --m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& m_depth;
};

// Marks the commits the adapter makes itself.
using ExplicitCommit = Nesting;
// The adapter's steps (append, gather, insert) hand back a placeholder
// instead of the row's record: their caller drops the answer.
using UnreadSteps = Nesting;

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Decides whether a caller means "the current row" or a stored key. Null, 0, blank text and text
// that std::atoll reads as 0, such as "abc", all count as empty, and so does a value that is
// neither number nor text.
bool isEmptyKey(const Value& key)
{
    if (key.isNull()) return true;
    if (key.isNumeric()) return key.toInt() == 0;
    if (key.isText()) return trimText(key.text()).empty() || std::atoll(key.text().c_str()) == 0;
    return true;
}

// Text is read up to its first non-digit, so "12" and "12 " both give 12. Callers sort out empty
// keys with isEmptyKey first, since 0 is also the answer for a value that is no key at all.
int64_t keyOf(const Value& key)
{
    if (key.isNumeric()) return key.toInt();
    if (key.isText()) return std::atoll(key.text().c_str());
    return 0;
}

} // namespace

// ====================================================================== creation

bkCursorAdapter::bkCursorAdapter(QObject* parent) : bkRecordInterface(parent)
{
    m_name = QStringLiteral("bkCursorAdapter");
}

bkCursorAdapter::~bkCursorAdapter()
{
    // The cursor must not outlive the adapter that writes its changes.
    if (CursorPtr c = cursor()) {
        // Detached before the close: the handler's QPointer is still set here, because QObject
        // clears it only in its own destructor, which runs later. A commit during the close would
        // otherwise reach a half-destroyed adapter.
        c->commitHandler = nullptr;
        workSession().close(toStd(m_alias));
    }
}

bool bkCursorAdapter::init(const QVariantList& values)
{
    // The first init value names the data session to work in. Zero, a negative number or the id of
    // a session that does not exist falls back to the current one. This is settled before the base
    // init runs.
    const int sid = values.value(0).toInt();
    m_joinedSession = (sid > 0 && DataSession::byId(sid)) ? sid : DataSession::current().id();
    if (!bkRecordInterface::init(values)) return false;
    if (AppServices* app = AppServices::installed()) {
        // The listener is connected only when tracing is on at this moment; switching it on later
        // does not connect adapters that already exist.
        if (app->lTraceEnabled())
            connect(this, &bkRecordInterface::trace, this,
                    [app](const QString& m, const QString& o, bool f, bool v) { app->trace(m, o, f, v); });
        traceMsg(QStringLiteral("BaseClass"), QStringLiteral("init"));
    }
    setFieldDefaults();
    addGridColumns();
    // Only notes that the name is taken. The alias itself changes in setUniqueAlias, which callers
    // reach once m_lInitComplete is set.
    if (!m_alias.isEmpty() && workSession().used(toStd(m_alias))) m_lGenerateUniqueAlias = true;
    setFieldList(false);
    // Keeps the command as it stood at init. A query puts it back into m_selectCmd when it ends,
    // so what a hook does to m_selectCmd lasts for that one query.
    m_cSelectCMD = m_selectCmd;
    if (isServer()) {
        m_dataSourceType = QStringLiteral("odbc");
        if (!sqlconnect()) {
            traceMsg(QStringLiteral("Connection failed for ") + m_name + QStringLiteral(": ") + m_cErrorText,
                     QStringLiteral("init"), false);
            // Leaves m_lInitComplete false, so reading the alias of an adapter whose connection
            // failed neither renames it nor starts a query.
            return false;
        }
    } else {
        m_dataSourceType = QStringLiteral("native");
    }
    // Set last: from here on a read of the alias may make it unique and fill the cursor.
    m_lInitComplete = true;
    return true;
}

void bkCursorAdapter::setFieldDefaults()
{
    if (m_updatableFieldList.contains(QLatin1String("firstsave"), Qt::CaseInsensitive))
        setFieldDefault(QStringLiteral("firstsave"), Value("@@datetime()"));
}

bool bkCursorAdapter::sqlconnect()
{
    // The string is built anew at every connect, so settings changed since the last attempt take
    // effect.
    m_connectionString = buildConnectionString();
    return openServerConnection(m_connectionString);
}

// Only connection strings served by Qt's QODBC driver are looked at; for others the answer is true
// at once. A failed check leaves its reason in m_cErrorText, which openServerConnection passes on
// to the user.
bool bkCursorAdapter::checkSQLClient()
{
    // Before the first connect no string has been stored yet, so one is built for the check.
    const std::string cs = toStd(m_connectionString.isEmpty() ? buildConnectionString() : m_connectionString);
    if (ServerConnection::driverFor(cs) != QLatin1String("QODBC")) return true;
    // A driver found once stays installed for the run; a missing one is looked
    // for again, so that installing it needs no restart.
    static std::set<std::string> found;
    // Lowered, so that two spellings of one driver name share a single entry in the set. The set
    // is static and serves all adapters of the process.
    const std::string driver = lowerText(OdbcDriverCheck::driverOf(cs));
    if (found.count(driver)) return true;
    const OdbcDriverCheck::Result r = OdbcDriverCheck::checkConnectionString(cs);
    if (!r.ok()) m_cErrorText = toQ(r.cErrorText);
    else found.insert(driver);
    return r.ok();
}

// Drops the old back end and takes one for the given string. On any failure it answers false with
// the reason in m_cErrorText and leaves m_server null, which selectRows then reports as an invalid
// connection.
bool bkCursorAdapter::openServerConnection(const QString& connectionString)
{
    // Goes first: the keep-alive holds a plain pointer to the back end and must not be left with
    // it once m_server lets go.
    m_keepAlive.reset();
    m_server.reset();
    if (connectionString.trimmed().isEmpty()) {
        m_cErrorText = QStringLiteral("No connection string for cDBType \"sql\": the adapter is not made.");
        return false;
    }
    // Nothing is installed here: the administrator is told what is missing.
    if (!checkSQLClient()) {
        AppServices::current().postMessage(QStringLiteral("The SQL client is missing on this workstation: ") +
                                           m_cErrorText);
        return false;
    }
    std::string why;
    // The back end belongs to the session's manager and is shared by its adapters. If levels are
    // open, the new connection joins them, so later writes roll back together with the rest.
    std::shared_ptr<ServerBackend> b = CatalogTransactions::of(workSession()).server(toStd(connectionString), why);
    if (!b) {
        // The reason passes through redact because m_cErrorText goes on into traces.
        m_cErrorText = toQ(ServerConnection::redact(why));
        return false;
    }
    m_server = std::move(b);
    // Column names read over the former connection may not fit the new one; writableFields reads
    // them again when it next needs them.
    m_tableColumns.clear();
    m_keepAlive = std::make_unique<ServerKeepAlive>(m_server.get(), m_nSQLKeepAliveInterval);
    return true;
}

void bkCursorAdapter::setNSQLKeepAliveInterval(int ms)
{
    // Stored as well as applied, so a keep-alive made by a later connect starts with the same
    // interval.
    m_nSQLKeepAliveInterval = ms;
    if (m_keepAlive) m_keepAlive->setInterval(ms);
}

// The one way rows are read from either back end, so callers need not tell them apart. Errors come
// out as exceptions; query and countRows catch bkRuntimeError, other callers leave it to their
// guard.
CursorPtr bkCursorAdapter::selectRows(const std::string& sql, const std::vector<Value>& args, const Params* named,
                                      const std::string& alias)
{
    if (!isServer()) return connection().select(sql, args, named, alias);
    if (!m_server) throw bkRuntimeError(ServerConnection::kInvalidConnection, "The cursor adapter " + toStd(m_name) +
                                                                                   " has no server connection.");
    // The back end works on the connection of the current session.
    SessionScope scope(workSession());
    return m_server->select(sql, args, named, alias);
}

std::string bkCursorAdapter::quoteName(const std::string& name) const
{
    // Without a server connection the SQLite quoting is used, so a name can be quoted before
    // connecting.
    return isServer() && m_server ? m_server->dialect().quoteName(name) : SqliteBackend::quoteName(name);
}

void bkCursorAdapter::cleanup()
{
    // Only a row in add mode is reverted here; release relies on this when it leaves that row out
    // of the rows it settles.
    if (m_lAdd) cancel();
}

void bkCursorAdapter::destroySteps()
{
    bkRecordInterface::destroySteps();
    if (CursorPtr c = cursor()) {
        // Holds back the automatic query in aliasUsed: an alias read while the cursor is closing
        // would otherwise find no cursor and fill a new one.
        m_lClosingCursor = true;
        c->commitHandler = nullptr;
        workSession().close(toStd(m_alias));
        m_lClosingCursor = false;
    }
}

void bkCursorAdapter::traceMsg(const QString& message, const QString& origin, bool verbose, bool toFile)
{
    // The signal takes toFile before verbose, the reverse of this method's own order. Both are
    // bool, so a swap would compile without a word.
    emit trace(message, origin, toFile, verbose);
}

// ====================================================================== alias

QString bkCursorAdapter::alias()
{
    // Reading the alias is not passive: with automatic queries on and no cursor open this fills
    // the cursor, and it may change the name that is returned on the next line. Code that must not
    // trigger this uses m_alias directly.
    aliasUsed();
    return m_alias;
}

// Changes the name only. A cursor already open under the former alias is neither renamed nor
// closed.
void bkCursorAdapter::setAlias(const QString& a) { m_alias = a; }

void bkCursorAdapter::setUniqueAlias()
{
    // Runs once in an adapter's life. A second token would change the name under an open cursor,
    // which could then no longer be found by m_alias.
    if (!m_lGenerateUniqueAlias || !m_cInstanceAlias.isEmpty()) return;
    // With the alias "stock" and a token "7f" the cursor is opened as "stock7f".
    m_alias += uniqueToken();
    m_cInstanceAlias = m_alias;
    traceMsg(QStringLiteral("Alias: ") + m_alias, QStringLiteral("setUniqueAlias"));
}

// ====================================================================== back end

SqliteDatabase& bkCursorAdapter::connection()
{
    if (isServer())
        throw bkRuntimeError(err::InvalidOperation, "The cursor adapter " + toStd(m_name) +
                                                        " works on a server: it has no catalogue file.");
    if (m_cDatabase.isEmpty())
        throw bkRuntimeError(err::FileNotFound, "The cursor adapter " + toStd(m_name) + " has no database.");
    // The file name is worked out once per value of m_cDatabase; m_containerOf remembers which
    // value it was made from. It is set after the file, so a containerFile that throws leaves the
    // pair to be worked out again on the next call.
    if (m_containerOf != m_cDatabase || m_containerFile.empty()) {
        m_containerFile = SqliteBackend::containerFile(toStd(m_cDatabase));
        m_containerOf = m_cDatabase;
    }
    // The connection is owned by the session's manager. Take the reference afresh for each piece
    // of work and do not store it: it ends with the manager.
    return CatalogTransactions::of(workSession()).connection(m_containerFile);
}

QString bkCursorAdapter::getTable() const
{
    // The first of the listed tables. Most adapters list one table, which is
    // handed back as it is held rather than cut and copied on every call.
    if (m_tables.isEmpty()) return {};
    const qsizetype comma = m_tables.indexOf(QLatin1Char(','));
    // From " items , prices" this gives "items". Equal sizes in the next line mean that neither a
    // comma nor a blank was cut, so the stored string itself can be returned.
    const QStringView first = (comma < 0 ? QStringView(m_tables) : QStringView(m_tables).left(comma)).trimmed();
    return first.size() == m_tables.size() ? m_tables : first.toString();
}

void bkCursorAdapter::beginTransaction()
{
    guard("beginTransaction", [&] {
        // Opened ahead of the level, so a file that cannot be opened is reported before any level
        // exists that somebody would have to close.
        if (!isServer() && !m_cDatabase.isEmpty()) connection();
        CatalogTransactions::of(workSession()).begin();
    });
}

void bkCursorAdapter::endTransaction()
{
    // The levels belong to the session and not to this adapter: this commits the innermost one,
    // whichever adapter of the session began it.
    guard("endTransaction", [&] { CatalogTransactions::of(workSession()).commit(); });
}

void bkCursorAdapter::rollbackTransaction()
{
    guard("rollbackTransaction", [&] {
        CatalogTransactions::of(workSession()).rollback();
        // The undo steps have just changed cells behind the record object, so the record must be
        // built again.
        if (cursor()) reload();
    });
}

int bkCursorAdapter::transactionLevel()
{
    // Looks the manager up without making one, so a mere question leaves no manager behind for a
    // session that never wrote. No manager means level 0.
    CatalogTransactions* t = CatalogTransactions::find(workSession().id());
    return t ? t->transactionLevel() : 0;
}

// ====================================================================== query

QString bkCursorAdapter::cleanupSelect(const QString& select)
{
    QString s = select;
    s.remove(QLatin1Char(';')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Tabs become blanks before runs of blanks are folded, so a mixture of both also ends as a
    // single blank.
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (s.contains(QLatin1String("  "))) s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

// Condition and parameters are replaced together. A condition set without parameters thus drops
// the former ones, and no old value can be bound to a new condition of the same parameter name.
void bkCursorAdapter::setCWhere(const QString& condition, const Params& params)
{
    m_cWhere = condition;
    m_whereParams = params;
}

// Puts a condition in front of the select's own. "select * from t where a = 1 or b = 2 order by c"
// with "pk = 5" gives "select * from t where pk = 5 and (a = 1 or b = 2) order by c"; without the
// parentheses the "or" would let rows past the new condition. The condition must not be empty,
// which composeSelect checks.
QString bkCursorAdapter::mergeWhere(const QString& command, const QString& condition)
{
    const std::string s = toStd(command);
    const std::string cond = toStd(condition);
    const TopLevel t = scanSelect(s);
    // Text added to a compound select would reach only one of its parts, so the whole becomes a
    // subquery and the condition filters its result.
    if (t.compound) return toQ("select * from (" + s + ") where " + cond);
    const long tail = t.tail(s.size());
    if (t.where >= 0) {
        // Five is the length of "where": the old condition begins right after the word.
        const std::size_t after = std::size_t(t.where) + 5;
        const std::string old = trimText(s.substr(after, std::size_t(tail) - after));
        const std::string head = s.substr(0, after) + " " + cond + (old.empty() ? "" : " and (" + old + ")");
        return toQ(joinTail(head, s, tail));
    }
    std::string head = s.substr(0, std::size_t(tail));
    while (!head.empty() && std::isspace((unsigned char)head.back())) head.pop_back();
    // Without a where clause the new one goes between the from list and the first later clause, or
    // to the end when there is none.
    return toQ(joinTail(head + " where " + cond, s, tail));
}

// The clause must stand behind the where clause and before having, window, order and limit, so it
// goes in front of the first of those. "select a from t order by a" grouped by "a" becomes "select
// a from t group by a order by a". A group clause already present is not looked for here;
// composeSelect does that.
QString bkCursorAdapter::mergeGroupBy(const QString& command, const QString& groupBy)
{
    const std::string s = toStd(command);
    const TopLevel t = scanSelect(s);
    long at = long(s.size());
    for (long p : {t.having, t.window, t.order, t.limit})
        if (p >= 0 && p < at) at = p;
    std::string head = s.substr(0, std::size_t(at));
    while (!head.empty() && std::isspace((unsigned char)head.back())) head.pop_back();
    return toQ(joinTail(head + " group by " + toStd(groupBy), s, at));
}

QString bkCursorAdapter::mergeTop(const QString& command, int top, const QString& table, bool server)
{
    const QString n = QString::number(top);
    // The first seven characters, "select ", are replaced, so the command must begin with exactly
    // that. A top of 10 on "select * from t" gives "select top 10 * from t order by t.pk".
    if (server)
        return QStringLiteral("select top ") + n + QLatin1Char(' ') + command.mid(7) + QStringLiteral(" order by ") +
            table + QStringLiteral(".pk");
    const std::string s = toStd(command);
    const TopLevel t = scanSelect(s);
    std::string out = s;
    // A limit without an order picks arbitrary rows, so the key order is supplied when the command
    // has none. It goes in front of an existing limit, since SQL wants the order first.
    if (t.order < 0) {
        const long at = t.limit >= 0 ? t.limit : long(s.size());
        std::string head = s.substr(0, std::size_t(at));
        while (!head.empty() && std::isspace((unsigned char)head.back())) head.pop_back();
        out = joinTail(head + " order by " + toStd(table) + ".pk", s, at);
    }
    // A limit the command brings along stays as it is; otherwise "select * from t" with 10 ends as
    // "select * from t order by t.pk limit 10".
    if (t.limit < 0) out += " limit " + toStd(n);
    return toQ(out);
}

// Each step rescans the text the step before produced, so offsets never go stale. The row limit
// comes last, because its order and limit clauses must stand behind the where and group clauses.
QString bkCursorAdapter::composeSelect(const QString& command)
{
    QString sql = command;
    if (!m_cWhere.isEmpty()) sql = mergeWhere(sql, m_cWhere);
    if (!m_cGroupBy.isEmpty() && !sql.contains(QLatin1String("group by"))) sql = mergeGroupBy(sql, m_cGroupBy);
    if (m_nTopRecords > 0) {
        CursorPtr c = cursor();
        // mergeTop may order by the table's pk, so the row limit is applied only when that column
        // is known, from the open cursor or from the field list. Otherwise the select stays
        // without the limit.
        const bool hasPk = (c && c->schema().has("pk")) || m_aFieldList.contains(QLatin1String("PK"), Qt::CaseInsensitive);
        // "select top" is SQL Server's; PostgreSQL takes a limit as the native file does.
        const bool sqlServer = isServer() && m_server && m_server->dialect().isSqlServer();
        if (hasPk) sql = mergeTop(sql, m_nTopRecords, getTable(), sqlServer);
    }
    return sql;
}

void bkCursorAdapter::prepareCursor(const CursorPtr& c)
{
    c->setBuffering(m_rowBuffering ? Buffering::Row : Buffering::Table);
    // A cursor can be held elsewhere after the adapter has gone. The guarded pointer is null then,
    // and the handler refuses the row instead of calling into a dead object.
    QPointer<bkCursorAdapter> self(this);
    // A refused write keeps the row pending, so the form can correct it. The
    // adapter's own commits (save, delete) answer false; a write made because
    // the pointer leaves the row is raised, which stops the move: the pointer
    // stays on the row with its change.
    c->commitHandler = [self](Cursor& cur, RecNo r) {
        if (!self) return false;
        const bool ok = self->commitRow(cur, r);
        // A count of 0 means that no ExplicitCommit scope is open, so the commit came from a
        // pointer move or the like, where nobody would look at a false.
        if (!ok && self->m_explicitCommits == 0)
            throw bkRuntimeError(kCommitRefused, "The changed row " + std::to_string(r) + " of " +
                                                     upper(cur.alias()) +
                                                     " could not be written; it stays pending: correct it, "
                                                     "save or cancel.");
        return ok;
    };
}

// Gets the pending rows out of the way before the cursor is replaced, counted or closed. With row
// buffering they are written; with table buffering the call throws, because dropping or saving a
// whole table of edits is for the user to decide. The text in before completes the error message.
void bkCursorAdapter::settlePending(const QString& before, bool exceptAddedRow)
{
    CursorPtr c = cursor();
    if (!c) return;
    std::vector<RecNo> rows = c->pendingRows();
    // In add mode the pointer stands on the new row. Release leaves that row out, since cleanup
    // will revert it.
    if (exceptAddedRow && m_lAdd && !c->eof()) std::erase(rows, c->current());
    if (rows.empty()) return;
    const std::string name = upper(toStd(m_alias));
    if (!m_rowBuffering)
        throw bkRuntimeError(kUncommittedChanges, "Table buffer for alias \"" + name +
                                                      "\" contains uncommitted changes: save or cancel them before " +
                                                      toStd(before) + ".");
    // Makes the handler answer false for a refused row, so the message thrown below can name the
    // operation that was under way. Rows written before the refused one stay written.
    ExplicitCommit scope(m_explicitCommits);
    for (RecNo r : rows)
        if (!c->commitRow(r))
            throw bkRuntimeError(kCommitRefused, "The changed row " + std::to_string(r) + " of " + name +
                                                     " could not be written before " + toStd(before) +
                                                     "; it stays pending: correct it, save or cancel.");
}

int bkCursorAdapter::countRows()
{
    return guardOr("countRows", -1, [&]() -> int {
        // The alias is made the adapter's own here as by a query: an adapter
        // that only ever counts would otherwise share the table's alias with
        // another adapter, and its next close would close that one's cursor.
        if (m_lInitComplete) setUniqueAlias();
        settlePending(QStringLiteral("the count"));
        setupSelectCmd();
        if (!preQueryHook()) return -1;
        // The composed select becomes a subquery, so grouping and the row limit count as they
        // would in a query: a limit of 10 on a table of 500 rows counts 10.
        const QString sql =
            QStringLiteral("select count(*) as counted from (") + composeSelect(m_selectCmd) + QStringLiteral(") rows_counted");
        try {
            // The native file answers the one value without a cursor made for it.
            if (!isServer()) {
                const Value counted = connection().scalar(toStd(sql), {}, &m_whereParams);
                // Null cannot be told apart from a number once converted, so it is reported as -1,
                // the same as a failure.
                return counted.isNull() ? -1 : int(counted.toInt());
            }
            CursorPtr c = selectRows(toStd(sql), {}, &m_whereParams, {});
            if (!c || c->reccount() < 1) return -1;
            return int(c->value(1, "counted").toInt());
        } catch (const bkRuntimeError& e) {
            // A failed count is an answer and not an error for the caller: the reason stays in
            // m_cErrorText and -1 comes back.
            m_cErrorText = toQ(e.message());
            traceMsg(QStringLiteral("Count failed (") + m_name + QStringLiteral("): ") + m_cErrorText,
                     QStringLiteral("countRows"));
            return -1;
        }
    });
}

// Runs the whole refill and answers the number of rows, or -1 when the hook refused or the fill
// failed. Everything that needs the old cursor, such as its pending rows and compiled tags, is
// dealt with before openCursor replaces it.
int bkCursorAdapter::query()
{
    return guardOr("query", -1, [&]() -> int {
        if (m_lInitComplete) setUniqueAlias();
        // A re-query replaces the cursor: what it holds is written (or refused) first.
        settlePending(QStringLiteral("the query"));
        setupSelectCmd();
        traceMsg(QStringLiteral("selectCmd = ") + m_selectCmd, QStringLiteral("query"));
        // Works on every way out, the early return and exceptions included. Left set, m_inQuery
        // would stop automatic queries for good.
        struct Restore {
            bkCursorAdapter& a;
            bool autoQuery;
            ~Restore()
            {
                a.m_lAutoQuery = autoQuery;
                a.m_inQuery = false;
            }
        } restore{*this, m_lAutoQuery};
        // Hooks and traces below read the alias. With the automatic query off and m_inQuery set,
        // such a read cannot start a second query inside this one.
        m_lAutoQuery = false;
        m_inQuery = true;

        AppServices& app = AppServices::current();
        traceMsg(QStringLiteral("Begin query (") + m_name + QStringLiteral(")"), QStringLiteral("query"));
        const QString bench = app.benchmarkStart();
        emit progressStatus(QStringLiteral("Querying ") + m_alias + QStringLiteral("..."));
        if (!preQueryHook()) {
            // A refused query leaves no cursor open, so rows of an earlier query are not mistaken
            // for its result.
            cursorClose();
            return -1;
        }
        traceMsg(QStringLiteral("After preQueryHook() (") + m_name + QStringLiteral(")"), QStringLiteral("query"));
        if (!m_cWhere.isEmpty()) traceMsg(QStringLiteral("  cWhere: ") + m_cWhere, QStringLiteral("query"));
        if (!m_cGroupBy.isEmpty() && !m_selectCmd.contains(QLatin1String("group by")))
            traceMsg(QStringLiteral("  cGroupBy: ") + m_cGroupBy, QStringLiteral("query"));
        const QString sql = composeSelect(m_selectCmd);
        // The row limit holds for one query. It is cleared once it is part of the text, so the
        // next query reads all rows unless the limit is set again.
        m_nTopRecords = 0;
        traceMsg(QStringLiteral("  SelectCMD: ") + sql, QStringLiteral("query"));

        CursorPtr filled;
        // Two tries at most. If the first fails, the connection is made again, and the second try
        // runs only when that succeeded; a second failure ends the loop with no cursor and the
        // error in m_cErrorText.
        for (int attempt = 0; attempt < 2 && !filled; ++attempt) {
            try {
                filled = answerQuery(toStd(sql), toStd(m_alias));
            } catch (const bkRuntimeError& e) {
                m_cErrorText = toQ(e.message());
                traceMsg(QStringLiteral("Cursor fill failed (") + m_name + QStringLiteral("): ") + m_cErrorText,
                         QStringLiteral("query"));
                if (attempt == 0) {
                    const std::optional<bool> reconnected = connect_();
                    if (!reconnected || !*reconnected) break;
                }
            }
        }
        traceMsg(QStringLiteral("After cursorFill() (") + m_name + QStringLiteral(")"), QStringLiteral("query"));

        int result = -1;
        if (filled) {
            // Kept for cursorRefresh, which repeats the last fill that worked. The parameters are
            // copied because setCWhere may replace them at any time; deleteByCascade clears them
            // as soon as it is done.
            m_lastSql = sql;
            m_lastParams = m_whereParams;
            prepareCursor(filled);
            if (const CursorPtr before = cursor(); before == filled) {
                // An answer that is the open cursor itself stays in its work area.
                workSession().select(toStd(m_alias));
            } else {
                // The tags of the cursor it replaces need not be compiled again.
                if (before) filled->adoptCompiled(*before);
                openCursor(filled);
            }
            // The tags are the cursor's own, built in memory: a fill inside a
            // transaction gets them too, so a look-up by tag finds the rows
            // written earlier in that transaction.
            addTags();
            // Comes after addTags because an order is the name of a tag. The hook, the filter, the
            // count and the move to the first row follow in that order, so the count is taken with
            // the filter set.
            setOrder();
            traceMsg(QStringLiteral("After addTags() (") + m_name + QStringLiteral(")"), QStringLiteral("query"));
            postQueryHook();
            if (!m_cFilter.empty()) setFilter(cFilter());
            recount();
            traceMsg(QStringLiteral("After postQueryHook() (") + m_name + QStringLiteral(")"), QStringLiteral("query"));
            goTop();
            result = int(filled->reccount());
        } else {
            // A failed fill leaves no cursor behind, not the previous result.
            if (cursor()) cursorClose();
            // The record describes a row of a cursor that no longer exists.
            m_oRecord.reset();
        }
        m_lAutoQuery = restore.autoQuery;
        app.benchmarkStop(bench, m_name + QStringLiteral(" query (") + classLibrary() + QStringLiteral(")"),
                          QStringLiteral("query"), 2, sql);
        traceMsg(QStringLiteral("Query complete"), QStringLiteral("query"));
        emit progressStatus(QString());
        // Undoes whatever setupSelectCmd or the hooks made of the command, so changes do not pile
        // up from one query to the next.
        m_selectCmd = m_cSelectCMD;
        return result;
    });
}

CursorPtr bkCursorAdapter::answerQuery(const std::string& sql, const std::string& alias)
{
    // Failure must come out as bkRuntimeError: that is what the retry in query catches. The where
    // parameters go along by name, as composeSelect only put the condition's text into the
    // statement.
    return selectRows(sql, {}, &m_whereParams, alias);
}

int bkCursorAdapter::queryByPK(int64_t key)
{
    // A leftover row limit has no meaning for a single key. The condition set on the next line
    // stays after the query, so a later query is still narrowed to this key until setCWhere is
    // called again.
    m_nTopRecords = 0;
    setCWhere(QStringLiteral("pk = ") + QString::number(key));
    return query();
}

void bkCursorAdapter::cursorClose()
{
    guard("cursorClose", [&] {
        // An adapter that is to have an alias of its own takes it before it
        // closes anything: under the shared name it would close the cursor
        // of the adapter that took the name first.
        if (m_lInitComplete) setUniqueAlias();
        // May throw, and does so before anything has been touched: a refused close leaves the
        // cursor open with its pending rows.
        settlePending(QStringLiteral("closing the cursor"));
        // Keeps preCursorClose and the close itself from refilling the cursor through a read of
        // the alias. The Done guard lowers the flag on an exception too.
        m_lClosingCursor = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_lClosingCursor};
        preCursorClose();
        if (CursorPtr c = cursor()) {
            // The pending rows have been settled above, so there is nothing left that the close
            // should write.
            c->commitHandler = nullptr;
            workSession().close(toStd(m_alias));
        }
    });
}

// ====================================================================== record interface

void bkCursorAdapter::recordPointerChanged()
{
    // Add mode belongs to the row it was started on and ends with a move. That is why new_ sets
    // the flag only after its append.
    m_lAdd = false;
    CursorPtr c = cursor();
    // At the end of the file there is no record number; the property is then an invalid QVariant
    // and not 0.
    if (!c || c->eof()) m_nRecno = QVariant();
    else m_nRecno = qint64(recno());
}

// Without a key it reads the current row of the cursor, pending edits included; with a key it asks
// the back end for the stored value. Null becomes the empty value of the field's type in both
// cases, while an unknown field gives a null Value.
Value bkCursorAdapter::getValue(const QString& field, const Value& key)
{
    return guard("getValue", [&]() -> Value {
        Cursor& c = requireCursor();
        const int i = c.fieldIndex(toStd(field));
        if (i < 0) return Value();
        const Field& f = c.schema()[std::size_t(i)];
        if (isEmptyKey(key)) {
            const Value v = c.get(i);
            return v.isNull() ? Value::emptyOf(f.type) : v;
        }
        // What is stored, not what the cursor holds.
        const std::string sql = "SELECT " + quoteName(f.name) + " FROM " + quoteName(toStd(getTable())) + " WHERE " +
            quoteName("pk") + " = ?1";
        CursorPtr t = selectRows(sql, {Value(keyOf(key))});
        // No row, or more than one row with this key, is no clear answer and gives the empty
        // value.
        if (t->reccount() != 1) return Value::emptyOf(f.type);
        Value v = t->value(1, 0);
        if (v.isNull()) return Value::emptyOf(f.type);
        try {
            // The back end may hand the value over in another type than the cursor's field has. It
            // is converted where that works and passed on as read where it does not.
            return Schema::coerce(f, v);
        } catch (const bkRuntimeError&) {
            return v;
        }
    });
}

Value bkCursorAdapter::getValueTrim(const QString& field, const Value& key)
{
    Value v = getValue(field, key);
    if (v.isText()) return Value(rtrim(v.text()));
    return v;
}

int64_t bkCursorAdapter::getPK()
{
    const Value v = getValue(QStringLiteral("PK"));
    // 0 stands for "no key": there is no pk field, the value is not numeric, or the row is new and
    // unsaved, since appendBlank sets the key to 0.
    return v.isNumeric() ? v.toInt() : 0;
}

// Changes the record in place. A null whose name is not a field of the cursor stays null, because
// no type is known for it.
void bkCursorAdapter::nullsToEmpty(const RecordPtr& r)
{
    CursorPtr c = cursor();
    if (!c || !r) return;
    for (std::size_t i = 0; i < r->size(); ++i) {
        if (!r->valueAt(i).isNull()) continue;
        const int f = c->fieldIndex(r->nameAt(i));
        if (f >= 0) r->valueAt(i) = Value::emptyOf(c->schema()[std::size_t(f)].type);
    }
}

// Builds a record in one of three ways: blank, from the row under the pointer (key 0), or from the
// first row with the given key, searched in the cursor and not in the database. The pointer does
// not move for the search.
RecordPtr bkCursorAdapter::readRecord(bool blank, bool trim, int64_t key)
{
    Cursor& c = requireCursor();
    RecordPtr r;
    if (blank || key == 0) {
        r = c.toRecord(blank);
    } else {
        const int pk = c.fieldIndex("pk");
        RecNo found = 0;
        for (RecNo n = 1; pk >= 0 && n <= c.reccount() && !found; ++n) {
            // Passes over deleted rows unless the cursor still shows them; their key must not
            // answer for a live row.
            if (c.isDeleted(n) && !c.isVisible(n)) continue;
            const Value& v = c.value(n, pk);
            if (v.isNumeric() && v.toInt() == key) found = n;
        }
        r = c.rowRecord(found);
    }
    // Done ahead of the hook, so getRecordHook sees empty values and not nulls, as with the native
    // file.
    if (isServer()) nullsToEmpty(r);
    getRecordHook(r);
    if (!blank && key != 0) {
        // A row read by key is not the row under the pointer: keep it as read.
        m_oRecord = r->clone();
        m_recordStale = false;
    } else if (!blank) {
        reload();
    }
    return trim ? trimnameobj(r) : r;
}

// Null means that the caller has to build the real record. Inside an UnreadSteps scope it gives an
// empty record instead, which is still not null, so callers such as insertRow can go on telling
// success from failure without the cost of reading the row.
RecordPtr bkCursorAdapter::droppedAnswer()
{
    if (m_unreadSteps == 0) return nullptr;
    requireCursor();
    // The row has changed although nobody reads it now; the next request for the record must build
    // it anew.
    reload();
    return Record::make();
}

RecordPtr bkCursorAdapter::getRecord(bool blank, bool trim) { return getRecord(blank, trim, 0); }

RecordPtr bkCursorAdapter::getRecord(bool blank, bool trim, int64_t key)
{
    return guard("getRecord", [&] { return readRecord(blank, trim, key); });
}

RecordPtr bkCursorAdapter::getRecordByPK(int64_t key, bool trim)
{
    return guard("getRecordByPK", [&]() -> RecordPtr {
        // With automatic queries off the alias read below would not fill a cursor, so just the
        // wanted row is fetched. An open cursor is searched as it stands and not queried again.
        if (!m_lAutoQuery && !cursor()) queryByPK(key);
        alias();
        Cursor& c = requireCursor();
        const int pk = c.fieldIndex("pk");
        if (pk < 0) return nullptr;
        RecNo found = 0;
        int hits = 0;
        for (RecNo n = 1; n <= c.reccount(); ++n) {
            if (c.isDeleted(n) && !c.isVisible(n)) continue;
            const Value& v = c.value(n, pk);
            if (v.isNumeric() && v.toInt() == key) {
                found = n;
                ++hits;
            }
        }
        // The key must be found exactly once. A join that repeats a row gives two hits, and then
        // it is not clear which one is meant, so the answer is null as for a missing key. The scan
        // therefore goes on after the first hit.
        if (hits != 1) return nullptr;
        RecordPtr r = c.rowRecord(found);
        return trim ? trimnameobj(r) : r;
    });
}

RecordPtr bkCursorAdapter::setRecord(const RecordPtr& record)
{
    return guard("setRecord", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        // The list is read again only when it changed: a row written at a
        // time would split the same text for each one.
        if (m_ignoreOnGatherFrom != m_cIgnoreFieldsOnGather) {
            m_ignoreOnGather.clear();
            for (const QString& n : m_cIgnoreFieldsOnGather.split(QLatin1Char(','), Qt::SkipEmptyParts))
                m_ignoreOnGather.push_back(toStd(n.trimmed()));
            m_ignoreOnGatherFrom = m_cIgnoreFieldsOnGather;
        }
        // A null record writes nothing; the call then just answers with the current row.
        if (record) c.fromRecord(*record, m_ignoreOnGather);
        if (RecordPtr none = droppedAnswer()) return none;
        return readRecord(false, false, 0);
    });
}

RecordPtr bkCursorAdapter::appendBlank()
{
    return guard("appendBlank", [&]() -> RecordPtr {
        if (!cursor()) {
            traceMsg(QStringLiteral("Querying before .appendBlank()"), QStringLiteral("appendBlank"));
            // A new row needs a cursor to live in, and the cursor's fields come from a query.
            query();
        }
        Cursor& c = requireCursor();
        c.append();
        // A key of 0 marks the row as unsaved: commitRow leaves an empty pk out of the insert, and
        // the database supplies one.
        if (c.schema().has("pk")) c.replace("pk", Value(int64_t(0)));
        setFieldDefaultValues();
        checkRecordPointer();
        if (RecordPtr none = droppedAnswer()) return none;
        return readRecord(false, false, 0);
    });
}

RecordPtr bkCursorAdapter::new_()
{
    return guard("new", [&]() -> RecordPtr {
        {
            UnreadSteps steps(m_unreadSteps);
            if (!appendBlank()) return nullptr;
        }
        // Set after the append, because a pointer change clears it.
        m_lAdd = true;
        // Counts the new row in without a full recount.
        setNFilterCount(m_nFilterCount + 1);
        return readRecord(false, false, 0);
    });
}

// Appends a row and gathers the record into it. Nothing here commits, so the row is pending in the
// cursor until a save or another commit writes it. The inner scope spares the two steps from
// building records that are dropped at once.
RecordPtr bkCursorAdapter::insert(const RecordPtr& record)
{
    return guard("insert", [&]() -> RecordPtr {
        {
            UnreadSteps steps(m_unreadSteps);
            if (!appendBlank()) return nullptr;
            setRecord(record);
        }
        recount();
        if (RecordPtr none = droppedAnswer()) return none;
        return readRecord(false, false, 0);
    });
}

bool bkCursorAdapter::insertRow(const RecordPtr& record)
{
    UnreadSteps steps(m_unreadSteps);
    // For callers that insert many rows and need no record back: success is still visible, since
    // droppedAnswer gives a record that is not null.
    return insert(record) != nullptr;
}

// With a tag it is a plain seek. Without one it tries the tags whose key type fits the value and,
// on a hit, leaves the cursor ordered by the tag that found it; callers must not count on the old
// order after a success.
bool bkCursorAdapter::find(const Value& value, const QString& tag)
{
    return guard("find", [&] {
        Cursor& c = requireCursor();
        if (!tag.isEmpty()) return c.seek(value, toStd(tag));
        const std::string previous = c.order();
        const bool previousDesc = c.orderDescending();
        const std::vector<TagInfo> tags = c.tags();
        for (std::size_t i = 0; i < tags.size() && i < 1000; ++i) {
            const TagInfo& t = tags[i];
            const char valueType = value.typeLetter();
            if (t.keyType == valueType) {
                c.setOrder(t.name);
                if (c.seek(value)) return true;
            } else if (t.keyType == 'N' && value.isText()) {
                // A text is also tried on numeric tags: "12" is sought as 12. Text without a
                // leading number gives 0 and is passed over, so "abc" does not find rows whose key
                // is 0.
                const double d = std::atof(value.text().c_str());
                if (d > 0) {
                    c.setOrder(t.name);
                    if (c.seek(Value(d))) return true;
                }
            }
        }
        // Nothing was found, so the order tried last is taken back, direction included.
        c.setOrder(previous, previousDesc);
        return false;
    });
}

void bkCursorAdapter::continue_()
{
    guard("continue", [&] { requireCursor().continueLocate(); });
}

int64_t bkCursorAdapter::count()
{
    CursorPtr c = usedCursor();
    return c ? c->count() : 0;
}

QString bkCursorAdapter::setFieldList(bool fromCursor)
{
    m_aFieldList.clear();
    if (fromCursor) {
        if (CursorPtr c = cursor())
            for (const Field& f : c->schema().fields()) m_aFieldList << toQ(f.name);
    } else {
        // The first word of each entry; the decimals of "N(10, 2)" look like
        // an entry of their own and are passed over by their ")".
        for (const QString& part : m_cursorSchema.split(QStringLiteral(", "))) {
            // "pk I, price N(10, 2)" is split into "pk I", "price N(10" and "2)". The first words
            // are "pk", "price" and "2)", and the last is dropped for its parenthesis.
            const QString word = part.trimmed().section(QLatin1Char(' '), 0, 0);
            if (!word.isEmpty() && !word.contains(QLatin1Char(')'))) m_aFieldList << word;
        }
    }
    return getFieldList();
}

QString bkCursorAdapter::getFieldList() const { return m_aFieldList.join(QLatin1Char(',')); }

bool bkCursorAdapter::isField(const QString& name)
{
    // A list with one empty name counts as not yet read, just like an empty list; the names are
    // then taken from the cursor. That entry is added two lines on when there is still no cursor,
    // so a later call asks again.
    if (m_aFieldList.isEmpty() || (m_aFieldList.size() == 1 && m_aFieldList[0].isEmpty())) {
        setFieldList(true);
        if (m_aFieldList.isEmpty()) m_aFieldList << QString();
    }
    return m_aFieldList.contains(name.trimmed(), Qt::CaseInsensitive);
}

int bkCursorAdapter::getFieldLen(const QString& field)
{
    CursorPtr c = usedCursor();
    if (!c) return -1;
    const int i = c->fieldIndex(toStd(field));
    if (i < 0) return -1;
    const Field& f = c->schema()[std::size_t(i)];
    const Value v = c->get(i);
    // A character field answers its declared width whatever it holds; another field holding text
    // answers the length of that text. -1 covers the rest: no cursor, no such field, or a value
    // that is not text.
    if (f.type == FieldType::Character) return f.width;
    return v.isText() ? int(v.text().size()) : -1;
}

QVariant bkCursorAdapter::isTag(const QString& tag)
{
    CursorPtr c = usedCursor();
    // An invalid QVariant says that there is no cursor to ask, which false would hide; toBool
    // turns it into false for callers that do not care.
    if (!c) return QVariant();
    return c->isTag(toStd(tag));
}

int bkCursorAdapter::tagCount()
{
    CursorPtr c = usedCursor();
    return c ? c->tagCount() : -1;
}

QString bkCursorAdapter::order()
{
    CursorPtr c = usedCursor();
    return c ? toQ(c->order()) : QString();
}

QString bkCursorAdapter::getIndexExpression()
{
    CursorPtr c = usedCursor();
    if (!c || c->order().empty()) return {};
    return toQ(c->tagInfo(c->order()).keyExpr);
}

// ====================================================================== editing

void bkCursorAdapter::setRowBuffering(bool row)
{
    // Kept for cursors still to come, which get it in prepareCursor, and applied to the open one
    // as well.
    m_rowBuffering = row;
    if (CursorPtr c = cursor()) c->setBuffering(row ? Buffering::Row : Buffering::Table);
}

// Names the fields that commits may write: the updatable list where there is one, else the
// cursor's fields that are also columns of the table. pk is never among them. The answer is a
// reference into m_writable and holds until a call rebuilds it; m_writable.indices runs parallel
// to it.
const std::vector<std::string>& bkCursorAdapter::writableFields(const Cursor& c)
{
    if (m_tableColumns.empty() && m_updatableFieldList.trimmed().isEmpty()) {
        if (isServer()) {
            SessionScope scope(workSession());
            // Where the server gives no columns the list stays empty, and the next call asks
            // again.
            if (auto cols = m_server ? m_server->columns(toStd(getTable())) : std::nullopt)
                for (const Field& f : *cols) m_tableColumns.push_back(f.name);
        } else {
            CursorPtr cols = connection().select("SELECT name FROM pragma_table_info(?1)", {Value(toStd(getTable()))});
            for (RecNo r = 1; r <= cols->reccount(); ++r) m_tableColumns.push_back(rtrim(cols->value(r, 0).toString()));
        }
    }
    const std::vector<Field>& schema = c.schema().fields();
    WritableFields& w = m_writable;
    // The cached list is good only for the same updatable list, the same number of table columns
    // and the same cursor fields in the same order. The order counts because the stored indices
    // are places in the cursor's schema.
    if (w.known && w.updatable == m_updatableFieldList && w.tableColumns == m_tableColumns.size() &&
        std::equal(schema.begin(), schema.end(), w.cursorFields.begin(), w.cursorFields.end(),
                   [](const Field& f, const std::string& n) { return f.name == n; }))
        return w.fields;

    w.fields.clear();
    if (!m_updatableFieldList.trimmed().isEmpty()) {
        for (const QString& n : m_updatableFieldList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::string name = toStd(n.trimmed());
            // A listed name that the cursor lacks is skipped, since there would be no cell to take
            // its value from.
            if (c.schema().has(name) && !iequals(name, "pk")) w.fields.push_back(name);
        }
    } else {
        std::set<std::string, INameLess> columns(m_tableColumns.begin(), m_tableColumns.end());
        for (const Field& f : schema)
            if (!iequals(f.name, "pk") && columns.count(f.name)) w.fields.push_back(f.name);
    }
    w.indices.clear();
    for (const std::string& name : w.fields) w.indices.push_back(c.fieldIndex(name));
    // The cached insert statements spell out the field list and must be built again when it
    // changes.
    w.insertSql[0].clear();
    w.insertSql[1].clear();
    w.cursorFields.clear();
    for (const Field& f : schema) w.cursorFields.push_back(f.name);
    w.updatable = m_updatableFieldList;
    w.tableColumns = m_tableColumns.size();
    w.known = true;
    return w.fields;
}

// Writes one pending row and answers whether it is stored; the cursor calls it through its
// commitHandler. The row's state picks insert, update or delete, and for a server commitOnServer
// does the work. Refused statements are traced and answered with false, so that the cursor keeps
// the row pending.
bool bkCursorAdapter::commitRow(Cursor& c, RecNo r)
{
    // Where the row needs a level of its own, it opens before the first write, so all that the
    // hooks write belongs to it. If the function is left by an exception, the level's destructor
    // rolls it back.
    std::optional<CatalogLevel> own;
    if (rowNeedsOwnLevel()) {
        try {
            own.emplace(CatalogTransactions::of(workSession()));
        } catch (const bkRuntimeError& e) {
            traceMsg(QStringLiteral("Commit refused (") + m_alias + QStringLiteral("): ") + toQ(e.message()),
                     QStringLiteral("commit"));
            AfterCursorUpdate(false);
            return false;
        }
    }
    const RowState state = c.rowState(r);
    const std::string table = SqliteBackend::quoteName(toStd(getTable()));
    const int pkField = c.fieldIndex("pk");
    // A rolled-back insert only loses its key again: a new row's former
    // values are not kept for it.
    std::vector<Value> before;
    // Taken before any hook or write can touch the row, since the undo step needs the values as
    // they were last stored.
    if (state != RowState::Added) before = c.oldValues(r);
    // A row whose pending change is the deletion was still there before it, although the cursor
    // already shows it as deleted.
    const bool beforeDeleted = state == RowState::Deleted ? false : c.isDeleted(r);

    // The hooks take no row argument and read m_committing instead, because the row being written
    // need not be the one under the pointer. The destructor sets it back to 0, which means that no
    // commit is running.
    struct Committing {
        RecNo& slot;
        ~Committing() { slot = 0; }
    } committing{m_committing = r};

    const std::vector<std::string>& fields = writableFields(c);
    // Valid only after the call above, which may have rebuilt it.
    const std::vector<int>& indices = m_writable.indices;
    bool ok = false;
    if (isServer()) {
        ok = commitOnServer(c, r, fields);
    } else if (state == RowState::Added) {
        SqliteDatabase& db = connection();
        // Runs before the cells are gathered: the hook may change values, and the arguments below
        // are pointers to the cells and not copies.
        BeforeInsert();
        // A row that brings its own key keeps it; with an empty one, such as the 0 from
        // appendBlank, the pk column is left out and the database assigns the key.
        const bool withKey = pkField >= 0 && !c.value(r, pkField).isEmpty();
        // The cells are bound as they are held: the statement stores a
        // character text without the blanks the cursor pads it with when read.
        std::vector<const Value*> args;
        args.reserve(fields.size() + 1);
        // The key comes first here and in the column list below. Both must keep the same order, as
        // the placeholders are matched by position.
        if (withKey) args.push_back(&c.heldValue(r, pkField));
        for (const int i : m_writable.indices) args.push_back(&c.heldValue(r, i));
        // The statement's text is the same for every row of the same fields.
        std::string* text = &m_writable.insertSql[withKey ? 1 : 0];
        if (text->empty() || m_writable.insertTable != table) {
            // Slot 0 holds the statement without the key and slot 1 the one with it. Both name the
            // table, so another table empties both.
            if (m_writable.insertTable != table) {
                m_writable.insertSql[0].clear();
                m_writable.insertSql[1].clear();
                m_writable.insertTable = table;
            }
            std::string cols, marks;
            std::size_t n = 0;
            const auto add = [&](const std::string& name) {
                cols += (cols.empty() ? "" : ", ") + SqliteBackend::quoteName(name);
                marks += (marks.empty() ? "?" : ", ?") + std::to_string(++n);
            };
            if (withKey) add("pk");
            // For a key and the field "name" the text becomes INSERT INTO "items" ("pk", "name")
            // VALUES (?1, ?2). With no column at all only the DEFAULT VALUES form is valid SQL.
            for (const std::string& f : fields) add(f);
            *text = cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                 : "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
        }
        const std::string& sql = *text;
        try {
            m_lastInsertKey = db.insertKey(toStd(getTable()), "pk", sql, std::span<const Value* const>(args));
            ok = true;
        } catch (const bkRuntimeError& e) {
            traceMsg(QStringLiteral("Insert refused (") + m_alias + QStringLiteral("): ") + toQ(e.message()),
                     QStringLiteral("commit"));
        }
        // Called after a failure too, with false, so an override hears of both outcomes.
        AfterInsert(ok);
    } else {
        SqliteDatabase& db = connection();
        // The key as it was last stored: if pk was edited in the cursor, the new value would not
        // find the row.
        const int64_t key = pkField >= 0 ? c.oldValue(r, pkField).toInt() : 0;
        try {
            if (state == RowState::Deleted) {
                std::vector<Value> args{Value(key)};
                const std::string match = matchCondition(matchedValues(c, r, fields), args);
                // Success means exactly one row deleted; 0 says that the row has gone or no longer
                // matches.
                ok = db.exec("DELETE FROM " + table + " WHERE \"pk\" = ?1" + match, args) == 1;
            } else {
                BeforeUpdate();
                std::string set;
                std::vector<Value> args;
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    // The places come with the fields: a wide table's row has hundreds.
                    const int i = indices[k];
                    // Only changed fields are written, so edits that others made to the remaining
                    // columns survive.
                    if (!c.fieldChanged(r, i)) continue;
                    args.push_back(c.value(r, i));
                    set += (set.empty() ? "" : ", ") + SqliteBackend::quoteName(fields[k]) + " = ?" +
                           std::to_string(args.size());
                }
                // A row can be pending without a changed writable field, for instance when only a
                // joined column was edited. There is nothing to send, and that counts as success.
                if (set.empty()) {
                    ok = true;
                } else {
                    args.push_back(Value(key));
                    const std::string where = " WHERE \"pk\" = ?" + std::to_string(args.size());
                    // Numbering goes on from the arguments already there: with two changed fields
                    // the values are ?1 and ?2, the key is ?3 and matched old values start at ?4.
                    const std::string match = matchCondition(matchedValues(c, r, fields), args);
                    // A row that is gone (deleted or renumbered elsewhere), or
                    // changed meanwhile under a stricter matching, refuses the commit.
                    ok = db.exec("UPDATE " + table + " SET " + set + where + match, args) == 1;
                }
            }
            if (!ok)
                traceMsg(QStringLiteral("Commit refused (") + m_alias + QStringLiteral("): no stored row with pk ") +
                             QString::number(key),
                         QStringLiteral("commit"));
        } catch (const bkRuntimeError& e) {
            traceMsg(QStringLiteral("Commit refused (") + m_alias + QStringLiteral("): ") + toQ(e.message()),
                     QStringLiteral("commit"));
        }
    }
    // Must come before the row's own level is finished: a rollback there runs this step, and a
    // commit hands it to the enclosing level. Outside any level there is nothing that could be
    // rolled back later.
    if (ok && transactionLevel() > 0) noteForRollback(c, r, state == RowState::Added, std::move(before), beforeDeleted);
    // A refused commit of the row's own level has put the row back as pending.
    if (own) ok = own->finish(ok);
    // Told the final outcome, after the own level has committed or rolled back.
    AfterCursorUpdate(ok);
    return ok;
}

// The server's side of commitRow, with the same rules: one row must be hit, only changed fields
// are sent, and a refusal is traced and answered with false. The row's own level, the undo step
// and AfterCursorUpdate are left to commitRow.
bool bkCursorAdapter::commitOnServer(Cursor& c, RecNo r, const std::vector<std::string>& fields)
{
    if (!m_server) return false;
    const RowState state = c.rowState(r);
    const std::string table = toStd(getTable());
    const int pkField = c.fieldIndex("pk");
    SessionScope scope(workSession());
    ServerConnection& conn = m_server->connection(workSession());
    // Inside a transaction a refused statement must not spoil the level
    // (PostgreSQL aborts the whole transaction): each write gets a savepoint.
    const int depth = conn.transactionDepth();
    const bool guarded = depth > 0;
    bool ok = false;
    // Separates a statement that raised an error, which has been traced already, from one that ran
    // but found no row, which is traced at the end.
    bool failed = false;
    const auto write = [&](auto&& statement) {
        try {
            if (guarded) conn.begin();
            ok = statement();
            // A statement that hit no row is rolled back to its savepoint like one that failed, so
            // the level stays as it was before the write.
            if (guarded) ok ? conn.commit() : conn.rollback();
        } catch (const bkRuntimeError& e) {
            // The exception may come from the statement or from closing the savepoint. Only when
            // the depth is still higher is there a savepoint to roll back; otherwise the rollback
            // would hit the caller's level.
            if (guarded && conn.transactionDepth() > depth) conn.rollback();
            ok = false;
            failed = true;
            traceMsg(QStringLiteral("Commit refused (") + m_alias + QStringLiteral("): ") +
                         toQ(ServerConnection::redact(e.message())),
                     QStringLiteral("commit"));
        }
    };
    if (state == RowState::Added) {
        BeforeInsert();
        std::vector<Value> values;
        for (const std::string& f : fields) values.push_back(c.value(r, f));
        write([&] {
            // The pk is not among the fields: the server gives the key, and AfterInsert copies it
            // into the cursor's row.
            m_lastInsertKey = Value(m_server->insertRow(table, fields, values));
            return true;
        });
        AfterInsert(ok);
        return ok;
    }
    const int64_t key = pkField >= 0 ? c.oldValue(r, pkField).toInt() : 0;
    const auto matched = matchedValues(c, r, fields);
    if (state == RowState::Deleted) {
        // Without values to match, the key alone decides and the back end's own delete is enough;
        // otherwise the old values are added to the condition.
        if (matched.empty()) write([&] { return m_server->deleteRow(table, key) == 1; });
        else write([&] {
            std::vector<Value> args{Value(key)};
            const std::string match = matchCondition(matched, args);
            return m_server->exec("DELETE FROM " + quoteName(table) + " WHERE " + quoteName("pk") + " = ?1" + match,
                                  args) == 1;
        });
    } else {
        BeforeUpdate();
        std::vector<std::string> changed;
        std::vector<Value> values;
        for (const std::string& f : fields) {
            if (!c.fieldChanged(r, c.fieldIndex(f))) continue;
            changed.push_back(f);
            values.push_back(c.value(r, f));
        }
        if (changed.empty()) ok = true;
        // A row that is gone (deleted or renumbered elsewhere) refuses the commit.
        else if (matched.empty()) write([&] { return m_server->updateRow(table, key, changed, values) == 1; });
        else write([&] {
            // The changed values take ?1 to ?n, the key ?n+1, and the matched old values follow.
            // The set clause below relies on the values coming first.
            std::vector<Value> args = values;
            std::string set;
            for (std::size_t i = 0; i < changed.size(); ++i)
                set += (i ? ", " : "") + quoteName(changed[i]) + " = ?" + std::to_string(i + 1);
            args.push_back(Value(key));
            const std::string where = " WHERE " + quoteName("pk") + " = ?" + std::to_string(args.size());
            const std::string match = matchCondition(matched, args);
            return m_server->exec("UPDATE " + quoteName(table) + " SET " + set + where + match, args) == 1;
        });
    }
    if (!ok && !failed)
        traceMsg(QStringLiteral("Commit refused (") + m_alias + QStringLiteral("): no stored row with pk ") +
                     QString::number(key),
                 QStringLiteral("commit"));
    return ok;
}

// Registers the step that makes the row pending again if the level is rolled back: the database
// then has the old values, while the user's edits stay in the cursor and can be saved once more.
// For an added row the vector of former values is empty and not read.
void bkCursorAdapter::noteForRollback(Cursor& c, RecNo r, bool added, std::vector<Value> before, bool beforeDeleted)
{
    // The step may run long after this commit, when the cursor has been closed or replaced. The
    // weak pointer neither keeps it alive nor leaves the step with a dead reference.
    std::weak_ptr<Cursor> weak = c.shared_from_this();
    // By identity: rows before it may have gone (a cancelled append) since.
    const uint64_t id = c.rowId(r);
    CatalogTransactions::of(workSession()).onRollback([weak, id, hint = r, added, before = std::move(before),
                                                       beforeDeleted] {
        CursorPtr c = weak.lock();
        if (!c) return;
        // The old row number is tried first as the cheap case; only if another row stands there
        // now is the identity searched. 0 means that the row has gone, and nothing is left to
        // restore.
        const RecNo r = c->rowId(hint) == id ? hint : c->findRow(id);
        if (!r) return;
        const std::size_t n = c->schema().size();
        std::vector<Value> now(n);
        for (std::size_t i = 0; i < n; ++i) now[i] = c->value(r, int(i));
        const bool nowDeleted = c->isDeleted(r);
        auto handler = std::move(c->commitHandler);
        // Nothing is written while the rows are put back: moves keep every row pending.
        c->commitHandler = [](Cursor&, RecNo) { return false; };
        // With no handler set, the commit takes the row's present cells as its stored state
        // without writing to the database. The refusing handler is then put back for the steps
        // that follow.
        const auto accept = [&](RecNo row) {
            auto keep = std::move(c->commitHandler);
            c->commitHandler = nullptr;
            c->commitRow(row);
            c->commitHandler = std::move(keep);
        };
        if (added) {
            // The stored row is gone again: the row is a new, unsaved one with
            // no key, where it stands.
            const int pk = c->fieldIndex("pk");
            if (pk >= 0) c->setValue(r, pk, Value(int64_t(0)));
            c->markAdded(r);
        } else {
            // The stored values again as the row's last commit, the cursor's
            // values as its pending change.
            for (std::size_t i = 0; i < n; ++i) c->setValue(r, int(i), before[i]);
            // Say a price of 10 was saved as 12 and the level rolled back. The loop above sets 10
            // and accept makes it the stored value; the loop below sets 12 again, so the row is
            // pending with 12 over an old value of 10. The deletion mark goes through the same two
            // steps.
            beforeDeleted ? c->deleteRow(r) : c->recall(r);
            accept(r);
            for (std::size_t i = 0; i < n; ++i) c->setValue(r, int(i), now[i]);
            nowDeleted ? c->deleteRow(r) : c->recall(r);
        }
        c->commitHandler = std::move(handler);
    });
}

Value bkCursorAdapter::saveStamp() { return Value(DateTime::now()); }

std::vector<std::pair<std::string, Value>> bkCursorAdapter::matchedValues(Cursor& c, RecNo r,
                                                                          const std::vector<std::string>& fields)
{
    std::vector<std::pair<std::string, Value>> out;
    // With the other settings of m_nWhereType the list stays empty and the key alone identifies
    // the row, so the last writer wins.
    if (m_nWhereType != kKeyAndUpdatable && m_nWhereType != kKeyAndModified) return out;
    for (const std::string& f : fields) {
        const int i = c.fieldIndex(f);
        if (i < 0) continue;
        // Say "name" was changed and "city" was not: here only the old name must still be stored,
        // while kKeyAndUpdatable demands both. The values are the ones last stored or read, not
        // the edited ones.
        if (m_nWhereType == kKeyAndModified && !c.fieldChanged(r, i)) continue;
        out.emplace_back(f, c.oldValue(r, i));
    }
    return out;
}

// Turns old values into conditions that start with " AND ", to be hung behind the key condition.
// Their values are appended to args and numbered by its size, so args must already hold everything
// the statement uses before them: with one key in it, the first match is ?2.
std::string bkCursorAdapter::matchCondition(const std::vector<std::pair<std::string, Value>>& match,
                                            std::vector<Value>& args) const
{
    std::string out;
    for (const auto& [name, old] : match) {
        const std::string col = quoteName(name);
        out += " AND ";
        // The server keeps empty dates as nulls; empty texts may be either.
        if (old.isNull() || ((old.isDate() || old.isDateTime()) && old.isEmpty() && isServer())) {
            // A comparison with null by "=" is never true in SQL, so nulls need their own form and
            // take no argument.
            out += col + " IS NULL";
            continue;
        }
        if (!old.isText()) {
            args.push_back(old);
            out += col + " = ?" + std::to_string(args.size());
            continue;
        }
        // Texts compare without trailing blanks, whatever the column pads.
        args.push_back(Value(rtrim(old.text())));
        const std::string mark = "?" + std::to_string(args.size());
        // The server may pad a column with blanks, so it is trimmed there for the comparison; the
        // native file stores texts without the padding.
        const std::string stored = isServer() ? "rtrim(" + col + ")" : col;
        if (rtrim(old.text()).empty()) out += "(" + stored + " = " + mark + " OR " + col + " IS NULL)";
        else out += stored + " = " + mark;
    }
    return out;
}

void bkCursorAdapter::BeforeInsert() { setEmptiesNull(); }

void bkCursorAdapter::BeforeUpdate() { setEmptiesNull(); }

void bkCursorAdapter::AfterInsert(bool ok)
{
    // Needs the row set by commitRow; outside a commit, or after a failed insert, there is no new
    // key to take over.
    if (!ok || !m_committing) return;
    CursorPtr c = cursor();
    if (!c) return;
    const int pk = c->fieldIndex("pk");
    if (pk < 0) return;
    // The server gives every new row its key, whatever the cursor held.
    if (isServer()) {
        if (m_lastInsertKey.isNumeric()) c->setValue(m_committing, pk, m_lastInsertKey);
        return;
    }
    // A row inserted with its own key already shows the right one.
    if (!c->value(m_committing, pk).isEmpty()) return;
    // The key the database gave the row on this connection.
    const Value key = m_lastInsertKey.isNumeric() ? m_lastInsertKey
                                                  : connection().scalar("SELECT last_insert_rowid()");
    c->setValue(m_committing, pk, key);
}

void bkCursorAdapter::AfterCursorUpdate(bool) {}

void bkCursorAdapter::AfterRecordRefresh()
{
    // Called for what it does and not for its answer: the hook runs and the record is marked to be
    // built again.
    if (CursorPtr c = cursor()) readRecord(false, false, 0);
}

void bkCursorAdapter::AfterCursorRefresh()
{
    if (CursorPtr c = cursor()) readRecord(false, false, 0);
}

// A server date column holds null where the cursor has an empty date, so empty dates and datetimes
// are turned into null before the write; matchCondition looks for them in the same way. The native
// file is left alone.
void bkCursorAdapter::setEmptiesNull()
{
    if (!isServer()) return;
    CursorPtr c = cursor();
    // During a commit it is the row being written, otherwise the one under the pointer.
    const RecNo r = m_committing ? m_committing : (c ? c->current() : 0);
    if (!c || r == 0) return;
    for (std::size_t i = 0; i < c->schema().size(); ++i) {
        const Field& f = c->schema()[i];
        if ((f.type == FieldType::Date || f.type == FieldType::DateTime) && c->value(r, int(i)).isEmpty() &&
            !c->value(r, int(i)).isNull())
            c->setValue(r, int(i), Value());
    }
}

bool bkCursorAdapter::save(const QVariant& rows, bool noCascade)
{
    return guard("save", [&] {
        AppServices& app = AppServices::current();
        const QString bench = app.benchmarkStart();
        preSaveHook();
        Cursor& c = requireCursor();
        // Stamped before the commit, so the time goes out in the same statement as the row's
        // changes. Only the current row gets it, even when all rows are saved.
        if (c.schema().has("lastsave") && !c.eof()) c.replace("lastsave", saveStamp());
        // Nothing or false gives 0, the current row; true or 1 gives commitAll; any other number
        // tries each pending row and goes on after a refused one, with false as the overall
        // answer.
        int mode = 0;
        if (rows.typeId() == QMetaType::Bool) mode = rows.toBool() ? 1 : 0;
        else if (rows.isValid() && !rows.isNull()) mode = rows.toInt();

        const QString commitBench = app.benchmarkStart();
        bool ok = true;
        {
            // Makes refused rows come back as false instead of being thrown by the handler. The
            // scope ends before the cascade and the hook run.
            ExplicitCommit explicitCommit(m_explicitCommits);
            if (mode == 0) {
                if (!c.eof()) ok = c.commitRow(c.current());
            } else if (mode == 1) {
                ok = c.commitAll();
            } else {
                for (RecNo r : c.pendingRows())
                    if (!c.commitRow(r)) ok = false;
            }
        }
        // Each label and message of a save is joined in one go: every save
        // of every table takes them.
        app.benchmarkStop(commitBench, m_name % QStringLiteral(" tableCommit (") % classLibrary() % QLatin1Char(')'),
                          QStringLiteral("save"), 3);
        // Nobody hears the trace of a table without a listener: its text is
        // not put together.
        const auto traced = [this] { return isSignalConnected(QMetaMethod::fromSignal(&bkRecordInterface::trace)); };
        if (ok) {
            // Comes after the row's own commit, as a new row has its key only then, and the
            // dependent rows need it.
            if (m_lCascadeSave && !noCascade) cascadeSave(getPK());
            postSaveHook();
            m_lAdd = false;
            if (traced())
                traceMsg(QStringLiteral("Save succeeded for ") % m_name % QStringLiteral(" (") % m_alias % QLatin1Char(')'),
                         QStringLiteral("save"));
        } else if (traced()) {
            traceMsg(QStringLiteral("Save failed for ") % m_name % QStringLiteral(" (") % m_alias % QLatin1Char(')'),
                     QStringLiteral("save"), false);
        }
        recount();
        // The record of the row is built again when it is next asked for.
        requireCursor();
        reload();
        app.benchmarkStop(bench, m_name % QStringLiteral(" save (") % classLibrary() % QLatin1Char(')'),
                          QStringLiteral("save"), 4);
        return ok;
    });
}

int bkCursorAdapter::cancel()
{
    return guard("cancel", [&] {
        CursorPtr c = cursor();
        // Answers 0 when there was nothing to revert and 1 when the current row was taken back.
        // Other pending rows are not touched.
        if (!c || c->eof() || !c->isPending(c->current())) return 0;
        c->revertRow(c->current());
        return 1;
    });
}

bool bkCursorAdapter::delete_()
{
    return guard("delete", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return false;
        // A delete that fails, here or in its cascade, marks the open
        // transaction, so its owner rolls the rows already deleted back.
        struct MarkFailed {
            int session;
            bool done = false;
            ~MarkFailed()
            {
                // Looks the manager up instead of making one, and markFailed does nothing without
                // an open level, so a failed delete outside a transaction leaves no trace here.
                // Exceptions and the early returns below the guard reach this too.
                if (!done)
                    if (CatalogTransactions* tx = CatalogTransactions::find(session)) tx->markFailed();
            }
        } mark{workSession().id()};
        if (c.schema().has("lastsave")) c.replace("lastsave", saveStamp());
        // Read while the row is still whole: the cascade needs the key after the stamp and before
        // the deletion.
        const int64_t key = getPK();
        // Dependent rows go first, so at no moment do they refer to a row that is already deleted.
        if (m_lCascadeDeletes) cascadeDeletes(key);
        c.deleteCurrent();
        // A refused delete is answered with false. The row then stays pending as deleted, and
        // revertPendingDeletes can bring it back.
        ExplicitCommit explicitCommit(m_explicitCommits);
        const bool ok = c.commitRow(c.current());
        if (ok) recount();
        mark.done = ok;
        return ok;
    });
}

void bkCursorAdapter::revertPendingDeletes()
{
    guard("revertPendingDeletes", [&] {
        CursorPtr c = cursor();
        if (!c) return;
        // Only rows whose pending change is a deletion are reverted; pending edits of other rows
        // stay.
        for (RecNo r : c->pendingRows())
            if (c->isDeleted(r)) c->revertRow(r);
        recount();
    });
}

void bkCursorAdapter::deleteByCascade(const QString& keyField, const Value& keyValue)
{
    guard("deleteByCascade", [&] {
        // The key travels as a parameter: a quote in it is data, not SQL.
        Params p;
        p.set("wxCascadeKey", keyValue);
        // For a key field "orderfk" the condition reads "orderfk" = :wxCascadeKey, with the name
        // quoted for the back end in use.
        setCWhere(toQ(quoteName(toStd(keyField))) + QStringLiteral(" = :wxCascadeKey"), p);
        // The condition and the key are removed on every way out, so the next query of this
        // adapter is not narrowed to the deleted parent.
        struct Clear {
            bkCursorAdapter& a;
            ~Clear() { a.setCWhere(QString()); }
        } clear{*this};
        if (query() < 0) return;
        goTop();
        while (!eof()) {
            delete_();
            skip(1);
        }
    });
}

bool bkCursorAdapter::changePK(int64_t newKey)
{
    return guard("changePK", [&] {
        // The statements below use SQLite's own sequence table, so a server adapter always answers
        // false.
        if (!m_lAllowPKChange || isServer()) return false;
        const int64_t oldKey = getPK();
        const std::string table = toStd(getTable());
        const std::string quoted = SqliteBackend::quoteName(table);
        SqliteDatabase& db = connection();
        {
            // Key and sequence change together or not at all: leaving the block before the commit,
            // as the return below does when no row was hit, undoes the update.
            SqliteDatabase::Transaction tx(db);
            if (db.exec("UPDATE " + quoted + " SET \"pk\" = ?1 WHERE \"pk\" = ?2", {Value(newKey), Value(oldKey)}) != 1)
                return false;
            const Value top = db.scalar("SELECT max(\"pk\") FROM " + quoted);
            // SQLite takes the next AUTOINCREMENT key from this number. With keys 1, 2 and 9,
            // changing 9 to 3 makes the highest key 3, so the next new row gets 4 and not 10. An
            // empty table gives null here and counts as 0.
            const int64_t seq = top.isNumeric() ? top.toInt() : 0;
            // The table has no entry in sqlite_sequence until SQLite has made one, so an update
            // that hits nothing is followed by an insert.
            if (db.exec("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2", {Value(seq), Value(table)}) == 0)
                db.exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)", {Value(seq), Value(table)});
            tx.commit();
        }
        // The cursor still shows the old key; it is filled again once the change is committed, and
        // the pointer is put on the row under its new key.
        query();
        if (isTag(QStringLiteral("pk")).toBool()) seek(Value(newKey), QStringLiteral("pk"));
        else locate(QStringLiteral("pk = ") + QString::number(newKey));
        return true;
    });
}

// ====================================================================== refresh

bool bkCursorAdapter::recordRefresh()
{
    return guard("recordRefresh", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return false;
        const RecNo r = c.current();
        // A row with unsaved edits is not overwritten by what is stored; for it only the record is
        // renewed.
        if (!c.isPending(r)) {
            const std::string sql =
                "SELECT * FROM " + quoteName(toStd(getTable())) + " WHERE " + quoteName("pk") + " = ?1";
            CursorPtr t = selectRows(sql, {Value(getPK())});
            if (t->reccount() == 1) {
                // Set aside while the stored values are filled in, so nothing of this is written
                // back to the table.
                auto handler = std::move(c.commitHandler);
                for (std::size_t i = 0; i < t->schema().size(); ++i) {
                    const int f = c.fieldIndex(t->schema()[i].name);
                    // The table may have columns that the select left out; they have no cell to go
                    // to.
                    if (f >= 0) c.setValue(r, f, t->value(1, int(i)));
                }
                // What was read is the row's stored state, not a change.
                c.commitHandler = nullptr;
                c.commitRow(r);
                c.commitHandler = std::move(handler);
            }
        }
        AfterRecordRefresh();
        return true;
    });
}

bool bkCursorAdapter::cursorRefresh()
{
    return guard("cursorRefresh", [&] {
        settlePending(QStringLiteral("the refresh"));
        CursorPtr old = cursor();
        // There must have been a successful query and a cursor to take position, order, tags and
        // filter from.
        if (m_lastSql.isEmpty() || !old) return false;
        // Repeats the last fill with the parameters it used then, not with a condition set since.
        // If it throws, the old cursor is still open and unchanged.
        CursorPtr fresh = selectRows(toStd(m_lastSql), {}, &m_lastParams, toStd(m_alias));
        const int64_t where = old->recno();
        const std::string order = old->order();
        const bool desc = old->orderDescending();
        prepareCursor(fresh);
        // Tags are copied one by one before the order is set, because the order refers to one of
        // them.
        for (const TagInfo& t : old->tags()) fresh->addTag(t.name, t.keyExpr, t.forExpr, t.descending);
        fresh->setOrder(order, desc);
        fresh->setFilter(old->filter());
        // The old cursor may still be held elsewhere; without its handler it can no longer write
        // through this adapter.
        old->commitHandler = nullptr;
        openCursor(fresh);
        // Rows added or deleted elsewhere change the count under the filter.
        recount();
        // The position is a record number and not a key, so after rows were added or removed
        // elsewhere the pointer may stand on a different row.
        restorePointer(where);
        AfterCursorRefresh();
        return true;
    });
}

QStringList bkCursorAdapter::exportFieldNames()
{
    if (m_aFieldList.isEmpty() || (m_aFieldList.size() == 1 && m_aFieldList.first().isEmpty()))
        return bkRecordInterface::exportFieldNames();
    return m_aFieldList;
}

// ====================================================================== grids, trees, dedupe

void bkCursorAdapter::addGridColumn(const QString& field, const QString& caption, int width,
                                    const QString& controlSuffix, const QString& orderTag)
{
    m_gridColumns.addGridColumn(field, caption, width, controlSuffix, orderTag);
}

QVariantList bkCursorAdapter::aGridColumns() const
{
    QVariantList rows;
    for (const GridColumn& c : m_gridColumns.columns())
        rows << QVariant(QVariantList{c.field, c.caption, c.width, c.controlSuffix, c.orderTag});
    // The list is never empty: without columns it holds one blank row of the same five entries, so
    // callers can index the first row.
    if (rows.isEmpty()) rows << QVariant(QVariantList{QString(), QString(), 0, QString(), QString()});
    return rows;
}

void bkCursorAdapter::setupSelectGrid(GridTarget& grid)
{
    guard("setupSelectGrid", [&] { m_gridColumns.setupSelectGrid(grid, alias()); });
}

void bkCursorAdapter::setupSelectTreeview(TreeTarget& tree)
{
    guard("setupSelectTreeview",
          [&] { tree.addNode(QStringLiteral("Store"), QString(), AppServices::current().cCompanyName(), true); });
}

QString bkCursorAdapter::getTVKey(int64_t key)
{
    // A key of 0 stands for the current row.
    return bk::getTVKey(key == 0 ? getPK() : key);
}

int bkCursorAdapter::dedupe()
{
    // -1 says that nothing was tried; it is told apart from 0, which would mean that no duplicates
    // were found.
    if (m_cDedupeExpr.trimmed().isEmpty() || !canDedupe()) return -1;
    // A closed cursor is filled first, as every other read does.
    if (!guardOr("dedupe", false, [&] { return usedCursor() != nullptr; })) return -1;
    DataSession& session = workSession();
    const std::string remembered = session.selected();
    const int n = bk::dedupe(*this, m_cDedupeExpr);
    // The work area selected before is selected again, unless it was closed meanwhile, when its
    // name would lead nowhere.
    if (remembered.empty() || session.used(remembered)) session.select(remembered);
    return n;
}

// ====================================================================== destruction

bool bkCursorAdapter::lDestroying() const
{
    const bkErrorMgr* em = bkErrorMgr::global();
    // Also true while the error manager is handling an error. aliasUsed asks the base class's
    // version instead, so an error in progress does not stop the automatic query.
    return bkRecordInterface::lDestroying() || (em && em->lProcessingError());
}

QString bkCursorAdapter::getObjectDump() const
{
    // Read by aliasUsed, which then leaves a closed cursor closed; the guard lowers the flag even
    // if the dump throws.
    m_inDump = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_inDump};
    return bkRecordInterface::getObjectDump();
}

void bkCursorAdapter::release()
{
    // The row in add mode is not settled: cleanup reverts it. A refusal has
    // been through the error hook and never escapes from here: an owner's
    // destructor releases its members too.
    bool settled = false;
    try {
        settled = guardOr("release", false, [&] { settlePending(QStringLiteral("the release"), true); return true; });
    } catch (...) {
        settled = false;
    }
    // If the pending rows could not be written, the adapter is not released and keeps them, so the
    // user can still correct or cancel.
    if (settled) bkRecordInterface::release();
}

void bkCursorAdapter::aliasUsed()
{
    // Before init has finished, the alias and the connection are not settled, so a read gives the
    // name as it stands.
    if (!m_lInitComplete) return;
    // Comes before the query, so the cursor is opened under the adapter's own name and does not
    // replace another adapter's.
    setUniqueAlias();
    // A dump reads every property, the alias too: it must show the state,
    // not change it.
    if (m_lAutoQuery && !m_lClosingCursor && !m_inQuery && !m_inDump && !bkRecordInterface::lDestroying() && !cursor())
        query();
}

