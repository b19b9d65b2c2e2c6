/*
 * Keeps the program's catalogue, either a SQLite file or a server database: makes it, opens and
 * closes it, backs it up, updates its structure and repairs it. Opening creates the backend that
 * m_backend owns and hands a bare pointer to it to the SchemaManager in m_meta, so that pointer is
 * cleared before the backend goes. A structure update takes a backup first, and a repair that
 * fails on a native file goes on to a page-by-page salvage. Failures mostly come back as a false
 * result with the reason in m_cErrorText. File changes that must not be seen half done are made
 * under another name and renamed.
 */
#include "bkDataMgr.h"

#include "CatalogueSalvage.h"
#include "bkZipArchive.h"

#include "AppServices.h"

#include "DataSession.h"
#include "Names.h"
#include "ServerBackend.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"


#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bk;

namespace {

// Tells the files that SQLite or the creation lock puts beside a database by their ending:
// "main.db-wal" is one, while a file named just "-wal" is not, since something must stand before
// the suffix. The backup leaves such files out, because a copy taken through SQLite already holds
// what the log adds.
bool isCompanionFile(const std::string& name)
{
    for (const char* suffix : {"-wal", "-shm", "-journal", ".lck"})
        if (name.size() > std::strlen(suffix) && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            return true;
    return false;
}

// A damaged catalogue kept beside the new one: kept as it was found, never
// read through SQLite, which could not read it whole.
bool isKeptDamagedFile(const std::string& name) { return name.find(".damaged") != std::string::npos; }

// The lock file is not in this list on purpose of use: these are the files that are removed and
// renamed together with a database, while a ".lck" file belongs to the path and may be held by
// another process at that moment.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Looks at the content and not at the extension. The header is 15 characters and a closing zero
// byte, so the 16 bytes compared include the literal's own terminator. A file shorter than that,
// an empty one included, gives false.
bool isSqliteFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    return in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}

// A consistent copy of a SQLite file, read through SQLite so that its
// journal and other writers are respected.
bool copyDatabaseFile(const fs::path& from, const fs::path& to, int timeoutMs, std::string& errorText)
{
    // Both handles start as null and are closed on every path: sqlite3_open_v2 can leave a handle
    // behind even when it fails, and closing a null one does nothing.
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(src, timeoutMs);
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            int rc;
            int waited = 0;
            // Copies 256 pages a step. A step that succeeds goes straight on to the next; a busy
            // or locked one sleeps 10 ms and is tried again. The sleeps add up over the whole copy
            // and are not reset by progress: with a timeoutMs of 25 it sleeps at 10 and 20, and
            // gives up at 30. Only SQLITE_DONE counts as a full copy.
            while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (rc == SQLITE_OK) continue;
                if ((waited += 10) > timeoutMs) break;
                sqlite3_sleep(10);
            }
            // The backup must be finished before its two connections are closed. The code in rc is
            // the one from the last step, so a copy that ran out of time reports busy or locked.
            sqlite3_backup_finish(b);
            ok = rc == SQLITE_DONE;
            if (!ok) errorText = "Cannot copy '" + from.string() + "': " + sqlite3_errstr(rc);
        } else {
            errorText = sqlite3_errmsg(dst);
        }
    } else {
        errorText = "Cannot copy '" + from.string() + "'.";
    }
    sqlite3_close_v2(src);
    sqlite3_close_v2(dst);
    return ok;
}

// Lists the regular files directly in the folder, without going into subfolders. A folder that
// cannot be read gives an empty list and no exception. The order in which a directory is walked is
// unspecified, so the paths are sorted to give callers the same order each time.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// The lock a first start holds while it makes the catalogue: a flock on a
// lock file beside it, as the free tables lock theirs, so it goes with a
// holder that dies. Another start waits for it, up to the time-out.
class CreationLock {
public:
    // Does not throw when the lock is not had: the reason goes to `why` and the object tests
    // false, so the caller must test it before going on. The lock is tried before the clock is
    // looked at, so even a time-out of 0 gets one try.
    CreationLock(const fs::path& file, int timeoutMs, std::string& why)
    {
        const std::string path = file.string() + ".lck";
        // Close-on-exec matters here: a flock belongs to the open file description, so a child
        // process that inherited the descriptor would keep the lock after this process had let it
        // go.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            why = "Cannot make the lock file '" + path + "': " + std::strerror(errno);
            return;
        }
        // A steady clock, so setting the system time neither cuts the wait short nor stretches it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            // EWOULDBLOCK means that another holder has the lock and is worth waiting for. Any
            // other error would not go away by waiting.
            if (errno != EWOULDBLOCK) {
                why = "Cannot lock '" + path + "': " + std::strerror(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= until) {
                why = "Another start is still making the catalogue '" + file.string() + "'.";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_locked = true;
    }
    ~CreationLock()
    {
        // Closing the descriptor releases the lock. The lock file itself stays: if it were
        // deleted, a waiter could get its lock on the deleted file while a newcomer locked a fresh
        // one of the same name, and both would believe they were alone.
        if (m_fd >= 0) ::close(m_fd);
    }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;
    explicit operator bool() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// A rename is kept through a crash only once the folder is on disk too.
void syncPath(const fs::path& p, bool folder)
{
    // A folder can only be opened for reading, hence the two sets of flags. Failure is silent, as
    // the sync adds durability and does not decide whether the rename took place.
    const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Files that are not there are no error. The companions have to go too, because SQLite finds them
// by name: a journal left from an earlier file could be played into a new one that takes the same
// name.
void removeWithCompanions(const std::string& file)
{
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* part : kCompanions) fs::remove(file + part, ec);
}

// The file under another name, its log and the log's index with it.
bool renameWithCompanions(const std::string& from, const std::string& to, std::error_code& ec)
{
    // The main file goes first and alone decides the result; if it cannot be renamed, its
    // companions are left where they are. The log has to follow it, since committed transactions
    // may so far be only in there.
    fs::rename(from, to, ec);
    if (ec) return false;
    std::error_code ignored;
    for (const char* part : kCompanions)
        if (fs::exists(from + part, ignored)) fs::rename(from + part, to + part, ignored);
    return true;
}

// A folder of its own for the length of one scope. When it cannot be made, `path` stays empty,
// which the user of the object must check; the destructor then removes nothing.
struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "wxbackup-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so `tmpl` holds the real name only
        // after the call.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace

// Remembers the session current at construction by its id and not by pointer, so that
// dataSession() can notice that the session has gone instead of following a dangling pointer.
bkDataMgr::bkDataMgr(bkDataMgrSettings settings, QObject* parent)
    : bkCustom(parent), m_settings(std::move(settings)), m_sessionId(DataSession::current().id())
{
    m_name = QStringLiteral("bkDataMgr");
    AppServices::relayProgress(this);
}

// The texts and the quiet flag are taken once, at the time of the call. The callbacks look the
// services up anew each time they run. Settings not assigned here, such as cDBType and `now`, keep
// their defaults; without a `now` the backup and the salvage use the system's time.
bkDataMgrSettings bkDataMgrSettings::fromServices()
{
    const AppServices& app = AppServices::current();
    bkDataMgrSettings s;
    s.cGlobalPath = app.cGlobalPath().toStdString();
    s.cAppName = app.cAppName().toStdString();
    s.cAppCaption = app.cAppCaption().toStdString();
    s.cProgramVersion = app.cVersion().toStdString();
    s.lQuietMode = app.lQuiet();
    s.yesNo = [](const std::string& q) { return AppServices::current().yesNo(QString::fromStdString(q)); };
    s.postMessage = [](const std::string& m, bool waitWindow) {
        AppServices::current().postMessage(QString::fromStdString(m), waitWindow);
    };
    s.clearMessage = [] { AppServices::current().clearMessage(); };
    s.sysLogMessage = [](const std::string& m) { AppServices::current().sysLogMessage(QString::fromStdString(m)); };
    return s;
}

DataSession& bkDataMgr::dataSession() const
{
    DataSession* s = DataSession::byId(m_sessionId);
    if (!s) throw bkRuntimeError(err::InvalidOperation, "The data session of the data manager is gone.");
    return *s;
}

bkDataMgr::~bkDataMgr()
{
    m_backend.reset();
}

void bkDataMgr::destroySteps()
{
    // closeDatabase() refuses while a cursor holds unsaved changes. At this point the connection
    // has to go all the same, so the same steps are done without closing the cursors.
    if (m_lDatabaseOpened && !closeDatabase()) {
        // Nothing may be lost at exit either: the connections go, the
        // cursors with their changes stay with their owners.
        if (m_meta) m_meta->setCurrent(nullptr);
        m_backend.reset();
        m_lDatabaseOpened = false;
    }
    bkCustom::destroySteps();
}

bool bkDataMgr::ask(const std::string& question)
{
    // In quiet mode, or without a callback, the answer is no. Whatever depends on a yes is
    // therefore not done unattended: the size check only logs, and the fix of the key counters is
    // cancelled.
    if (m_settings.lQuietMode || !m_settings.yesNo) return false;
    return m_settings.yesNo(question);
}

void bkDataMgr::tell(const std::string& message, bool waitWindow)
{
    if (!m_settings.lQuietMode && m_settings.postMessage) m_settings.postMessage(message, waitWindow);
}

void bkDataMgr::sysLog(const std::string& message)
{
    if (m_settings.sysLogMessage) m_settings.sysLogMessage(message);
}

// Accepts either an object, whose "cDatabase" property is read, or a plain string. A null object
// pointer or any other kind of value gives an empty name.
QString bkDataMgr::getDatabaseName(const QVariant& tuData) const
{
    if (tuData.canConvert<QObject*>()) {
        if (QObject* o = tuData.value<QObject*>()) return o->property("cDatabase").toString();
        return {};
    }
    if (tuData.typeId() == QMetaType::QString) return tuData.toString();
    return {};
}

// Blanks at the end and the case of the letters do not count, so "SQL  " also selects the server.
bool bkDataMgr::isServer() const { return iequals(rtrim(m_settings.cDBType), "sql"); }

// Returns true whether or not a database was found or opened. A native name that leads to no
// regular file leaves m_cDatabase as it was, and nothing is opened; m_lDatabaseOpened tells how an
// automatic open ended.
bool bkDataMgr::init(const QVariantList& values)
{
    bkCustom::init(values);
    if (values.isEmpty()) return true;
    std::string name = getDatabaseName(values.front()).toStdString();
    std::error_code ec;
    // On the server the name still places the backups: it need not exist.
    if (isServer()) {
        m_cDatabase = QString::fromStdString(name);
        if (m_lAutoOpen) openDatabase(false);
        return true;
    }
    // The container may be named without the file's extension.
    if (!name.empty()) name = catalogueFile(name);
    if (name.empty() || !fs::is_regular_file(name, ec)) return true;
    m_cDatabase = QString::fromStdString(name);
    if (m_lAutoOpen) openDatabase(false);
    return true;
}

std::string bkDataMgr::catalogueFile(const std::string& name)
{
    std::error_code ec;
    if (name.empty() || fs::is_regular_file(name, ec)) return name;
    return SqliteBackend::containerFile(name);
}

bool bkDataMgr::isEmptyCatalogue(const QString& file)
{
    std::error_code ec;
    const fs::path path = file.toStdString();
    // On an error file_size returns the largest value of its type and not 0, so a file that cannot
    // be measured is not taken for an empty one.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != 0 || ec) return false;
    const fs::path wal = path.string() + "-wal";
    // A main file of zero bytes may still have a log with content that has not been folded in yet.
    // Only when the log is missing or empty too may createDatabase() put a new catalogue in its
    // place.
    return !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
}

// Makes the catalogue under a temporary name and renames it once it is complete, so other starts
// see either no catalogue or a whole one. A file that is already there and has content is accepted
// as it stands, without a look inside. On success m_cDatabase names the file, but it is not
// opened.
bool bkDataMgr::createDatabase(const QString& tcFile)
{
    m_cErrorText.clear();
    const auto fail = [&](const std::string& why) {
        m_cErrorText = QString::fromStdString(why);
        return false;
    };
    std::error_code ec;
    const fs::path file = fs::absolute(tcFile.toStdString(), ec);
    const auto notAFile = [&] {
        return fail("'" + file.string() + "' is not a catalogue file: " +
                    (fs::is_directory(file, ec) ? "a folder" : "something other than a file") + " stands in its place.");
    };
    if (file.empty()) return fail("No catalogue file is named.");
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) return notAFile();
    fs::create_directories(file.parent_path(), ec);
    if (!fs::is_directory(file.parent_path(), ec)) return fail("Cannot make the folder '" + file.parent_path().string() + "'.");

    std::string why;
    // Held until the method returns, so the test for an existing file, the making and the rename
    // are one step to other starts. It is taken after the folder is made, since the lock file lies
    // in that folder.
    CreationLock lock(file, m_settings.sqlite.busyTimeoutMs, why);
    if (!lock) return fail(why);
    // Another first start may have made it while this one waited.
    if (!fs::exists(file, ec) || isEmptyCatalogue(QString::fromStdString(file.string()))) {
        // Under the lock a file of this name is what a start killed before
        // its rename left.
        const std::string temp = file.string() + ".new";
        removeWithCompanions(temp);
        try {
            // Objects in this block go in reverse order: the schema manager before the backend it
            // points to, and the backend before the session scope. All of them are gone before the
            // file is synced and renamed.
            SessionScope scope(dataSession());
            SqliteBackend made(temp, m_settings.sqlite, true);
            SchemaManager meta(file.parent_path().string(), m_settings.declaration);
            meta.setCurrent(&made);
            if (!meta.update(SchemaManager::kAllTables)) why = "The new catalogue could not be set up: " + meta.cErrorText;
            // Its connection closes with it, which folds the log into the file.
        } catch (const bkRuntimeError& e) {
            why = "The new catalogue could not be made: " + e.message();
        }
        if (!why.empty()) {
            removeWithCompanions(temp);
            return fail(why);
        }
        // The content goes to disk before the rename. In the other order a crash could leave the
        // final name on a file whose pages were never written.
        syncPath(temp, false);
        fs::rename(temp, file, ec);
        if (ec) {
            removeWithCompanions(temp);
            return fail("The new catalogue could not be put in place as '" + file.string() + "': " + ec.message());
        }
        syncPath(file.parent_path(), true);
    }
    // Checked again because the path may have changed between the first test and getting the lock.
    if (!fs::is_regular_file(file, ec)) return notAFile();
    m_cDatabase = QString::fromStdString(file.string());
    return true;
}

SchemaManager* bkDataMgr::getMeta(const QString& tcDatabase)
{
    // Made on the first call and kept from then on, so the folder is that of the database name
    // passed at that time.
    if (!m_meta) {
        std::error_code ec;
        const fs::path full = fs::absolute(tcDatabase.toStdString(), ec);
        m_meta = std::make_unique<SchemaManager>(full.parent_path().string(), m_settings.declaration);
    }
    return m_meta.get();
}

// The parameter is not used. The returned manager does not by itself mean success: when the server
// cannot be reached it comes back without an open database, so callers check m_lDatabaseOpened or
// the manager's current(). With neither a native name nor a server there is nothing to open, and
// the manager is returned as it is.
SchemaManager* bkDataMgr::openDatabase(bool)
{
    return guard("openDatabase", [&]() -> SchemaManager* {
        if (m_cDatabase.isEmpty() && !isServer()) return getMeta(m_cDatabase);
        SchemaManager* meta = getMeta(m_cDatabase);
        const bool quiet = meta->lQuiet;
        meta->lQuiet = m_lQuiet;
        // Puts the manager's quiet flag back on every way out, exceptions included.
        struct Restore {
            SchemaManager* m;
            bool q;
            ~Restore() { m->lQuiet = q; }
        } restore{meta, quiet};

        if (!m_backend && isServer()) {
            std::string why;
            auto server = ServerBackend::open(m_settings.cDBConnectionString, why);
            if (!server) {
                m_cErrorText = QString::fromStdString("The server database could not be opened: " + why);
                return meta;
            }
            m_backend = std::move(server);
        } else if (!m_backend) {
            SqliteOptions options = m_settings.sqlite;
            options.exclusive = m_lExclusive;
            // The backend stays in a local until its first connection has worked. If that throws,
            // m_backend is still null and a later call starts afresh.
            auto backend = std::make_unique<SqliteBackend>(m_cDatabase.toStdString(), options);
            backend->connection(dataSession()); // a file that is not a catalogue fails here
            m_backend = std::move(backend);
        }
        // Must come before the update below, as updateStructure() refuses to run on a manager
        // without a current database.
        meta->setCurrent(m_backend.get());

        m_inOpen = true;
        struct Leave {
            bool& f;
            ~Leave() { f = false; }
        } leave{m_inOpen};
        // An update that is refused or fails does not stop the opening; the reason is in
        // m_cErrorText.
        if (m_lUpdateDBStructuresAtStartup && meta->needsUpdate(SchemaManager::kAllTables))
            updateStructure(QStringLiteral("structureUpdate"));
        checkFor2gb();
        // Set last: if a step above throws, m_backend may exist while this flag is still false.
        // salvage() clears away such a half-made open.
        m_lDatabaseOpened = true;
        return meta;
    });
}

bool bkDataMgr::updateStructure(const QString& tcID)
{
    return guard("updateStructure", [&] {
        SchemaManager* meta = getMeta(m_cDatabase);
        if (!meta->current()) {
            m_cErrorText = QStringLiteral("The database is not open.");
            return false;
        }
        // The version is checked before the backup, so a workstation that may not touch the
        // structure does not leave a backup file at each start either.
        if (refuseNewerDatabase(*meta)) return false;
        if (!backup(true, tcID)) {
            // Changing the structure without a way back is not worth the risk.
            m_cErrorText = QStringLiteral("The structure update was not run because the backup failed: ") + m_cErrorText;
            return false;
        }
        if (!meta->update(SchemaManager::kAllTables)) {
            m_cErrorText = QString::fromStdString(meta->cErrorText);
            return false;
        }
        meta->reindex(SchemaManager::kAllTables, true, true);
        return true;
    });
}

// True means that the update must not run; the reason is then in m_cErrorText and in the system
// log.
bool bkDataMgr::refuseNewerDatabase(SchemaManager& meta)
{
    if (!meta.storedVersionIsNewer()) return false;
    // A workstation not yet upgraded must not take a shared database back
    // to its own older structure.
    m_cErrorText = QString::fromStdString("The structure update was not run: the database has version " +
                                          meta.storedVersion() + ", which is newer than this program's version " +
                                          meta.declaration().version + ". Update the program on this workstation.");
    sysLog(m_cErrorText.toStdString());
    return true;
}

std::vector<DataSession*> bkDataMgr::catalogueSessions()
{
    // Gathers ids from the manager's own session, the current one and those the native backend
    // knows. A set names each once: own 1, current 3 and backend 1, 3, 4 give 1, 3, 4. Ids whose
    // session has gone are dropped below.
    std::set<int> ids{dataSessionId()};
    if (DataSession* cur = DataSession::currentOrNull()) ids.insert(cur->id());
    if (auto* native = dynamic_cast<SqliteBackend*>(m_backend.get()))
        for (int id : native->sessionIds()) ids.insert(id);
    std::vector<DataSession*> out;
    for (int id : ids)
        if (DataSession* s = DataSession::byId(id)) out.push_back(s);
    return out;
}

// Works in two passes. The first only looks, through every session concerned, and one cursor with
// unsaved changes ends it with false before anything was closed. Only then are cursors closed and
// the backend released. The manager's own session keeps its cursors.
bool bkDataMgr::closeDatabase(const QVariant&)
{
    if (!m_lDatabaseOpened) return true;
    const auto sessions = catalogueSessions();
    for (DataSession* s : sessions)
        for (const std::string& alias : s->aliases()) {
            const CursorPtr c = s->find(alias);
            if (c && c->hasPendingChanges()) {
                m_cErrorText = QString::fromStdString("The database was not closed: cursor " + upper(alias) +
                                                      " holds changes that are not saved.");
                return false;
            }
        }
    if (m_meta) m_meta->setCurrent(nullptr);
    // The cursors of the sessions that worked on the catalogue go with it;
    // with no pending changes there is nothing they could still write.
    if (auto* native = dynamic_cast<SqliteBackend*>(m_backend.get()))
        for (int id : native->sessionIds())
            if (DataSession* s = DataSession::byId(id); s && s != &dataSession()) s->closeAll();
    // After the loop above, which still asks the backend for its sessions, and after the manager
    // has let go of its pointer to it.
    m_backend.reset();
    m_lDatabaseOpened = false;
    return true;
}

// The mode is read when the backend is made, so the database is closed and opened again. If
// closing is refused, the old mode stays in force. A database that was not open before is opened
// by this call.
void bkDataMgr::setExclusive(bool on)
{
    if (!closeDatabase()) return;
    dataSession().settings().exclusive = on;
    m_lExclusive = on;
    openDatabase(false);
}

bool bkDataMgr::checkDatabaseVersion()
{
    return guard("checkDatabaseVersion", [&] {
        if (!m_meta || !m_meta->current()) {
            m_cErrorText = QStringLiteral("The database is not open.");
            // The texts must be equal, with no sense of older or newer: "9.1" and "9.1.0" do not
            // match, and a database newer than the program gives false as well.
            return false;
        }
        // The native file's "Database Version", or dbMeta's dbVersion on the server.
        return m_meta->storedVersion() == m_settings.cProgramVersion;
    });
}

void bkDataMgr::checkFor2gb()
{
    if (isServer()) return; // the server keeps no table files here
    const fs::path folder = fs::path(m_cDatabase.toStdString()).parent_path();
    const auto files = filesIn(folder);
    // Goes by kind first and then by name, and stops at the first file above the limit, so there
    // is at most one log entry and one question per call.
    for (const char* kind : {".cdx", ".dbf", ".fpt"}) {
        for (const fs::path& p : files) {
            if (!iequals(p.extension().string(), kind)) continue;
            std::error_code ec;
            const auto size = fs::file_size(p, ec);
            // The error is tested first, because a failed file_size returns a huge number that
            // would look like a file above the limit.
            if (ec || size <= static_cast<std::uintmax_t>(k2gbWarning)) continue;
            sysLog("Approaching 2gb limit on " + p.filename().string());
            if (ask("Data approaching 2gb limit. Recommend reindex/pack of all tables.\r\n\r\nReindex now?"))
                reindex(true, true);
            return;
        }
    }
}

namespace {

// The date-time as the data session writes it, without blanks, "/" and ":".
std::string stampText(DateTime at, bool century)
{
    // The result becomes part of a file name, where "/" would start a folder. A text such as
    // "01/02/2024 03:04:05 PM" turns into "01022024030405PM".
    std::string stamp;
    for (char c : formatDateTime(at, century))
        if (c != ' ' && c != '/' && c != ':') stamp += c;
    return stamp;
}

} // namespace

std::string bkDataMgr::backupFileName(DateTime at, bool century, const std::string& id)
{
    // With the id "beforeUVFix" the name ends in "_beforeUVFix.zip"; without an id the underscore
    // is left out too. The dot in front also keeps such a file out of the data that backup()
    // collects.
    return ".wxDataBackup" + stampText(at, century) + (id.empty() ? "" : "_" + id) + ".zip";
}

std::string bkDataMgr::damagedFileName(const std::string& file, DateTime at, bool century)
{
    // The ".damaged" in the name is what isKeptDamagedFile() looks for. If one changes, the other
    // must follow, or backup() would try to read the kept file through SQLite.
    return file + ".damaged" + stampText(at, century);
}

bool bkDataMgr::backup(bool tlQuiet, const QString& tcID)
{
    // Listeners get four progress steps whichever way the backup ends. A failure at the first copy
    // raises all four at once; one while writing the archive, after three, raises the last.
    int raised = 0;
    const auto progress = [&] {
        ++raised;
        emit progressUpdate();
    };
    const auto fail = [&](const std::string& why) {
        m_cErrorText = QString::fromStdString(why);
        while (raised < 4) progress();
        if (!tlQuiet && m_settings.clearMessage) m_settings.clearMessage();
        return false;
    };
    if (!tlQuiet) tell("Backing up database...", true);
    // The server database's own backup is its administrator's: here only the
    // settings are kept, in the backup folder of the database folder (of the
    // global folder when no native path is set).
    const bool server = isServer();
    if (m_cDatabase.isEmpty() && (!server || m_settings.cGlobalPath.empty()))
        return fail("There is no database to back up.");

    const fs::path db = m_cDatabase.isEmpty() ? fs::path() : fs::absolute(m_cDatabase.toStdString());
    const fs::path home = db.empty() ? fs::absolute(m_settings.cGlobalPath) : db.parent_path();
    const fs::path folder = home / ".backup";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return fail("Cannot make the backup folder '" + folder.string() + "'.");
    const DateTime now = m_settings.now ? m_settings.now() : DateTime::now();
    const fs::path target = folder / backupFileName(now, dataSession().settings().century, tcID.toStdString());

    // Must outlive the writing of the archive, since `entries` refers to the copies in it. Its
    // destructor clears them away on every return.
    TempDir tmp;
    if (tmp.path.empty()) return fail("Cannot make a temporary folder for the backup.");
    std::vector<std::pair<std::string, fs::path>> entries; // entry name, file to read
    std::string why;
    const int timeout = m_settings.sqlite.busyTimeoutMs;
    // The catalogue first, then the other data files of its folder.
    std::vector<fs::path> data;
    if (!server) {
        data.push_back(db);
        for (const fs::path& p : filesIn(home))
            if (p != db && !isCompanionFile(p.filename().string()) && p.filename().string()[0] != '.') data.push_back(p);
    }
    for (const fs::path& p : data) {
        const std::string name = p.filename().string();
        // Live SQLite files are copied through SQLite, so pages still in the log come along and no
        // half-written state is caught. Everything else is read into the archive directly from its
        // place.
        if (isSqliteFile(p) && !isKeptDamagedFile(name)) {
            const fs::path copy = tmp.path / name;
            if (!onlineCopy(p.string(), copy.string(), timeout, why)) return fail(why);
            entries.emplace_back("data/" + name, copy);
        } else {
            entries.emplace_back("data/" + name, p);
        }
    }
    progress();
    // Memo and index files are inside the database file in this format.
    progress();
    progress();
    if (!m_settings.cGlobalPath.empty())
        for (const fs::path& p : filesIn(m_settings.cGlobalPath))
            if (iequals(p.extension().string(), ".xml")) entries.emplace_back("settings/" + p.filename().string(), p);

    // The prefixes "data/" and "settings/" keep files of the same name from the two folders apart
    // in the archive.
    if (!bkZipArchive::write(target, entries, why)) return fail(why);
    progress();
    if (!tlQuiet && m_settings.clearMessage) m_settings.clearMessage();
    m_cErrorText.clear();
    return true;
}

bool bkDataMgr::onlineCopy(const std::string& from, const std::string& to, int timeoutMs, std::string& errorText)
{
    return copyDatabaseFile(from, to, timeoutMs, errorText);
}

void bkDataMgr::reindex(bool tlAll, bool tlShowProgress)
{
    guard("reindex", [&] {
        SchemaManager* meta = getMeta(m_cDatabase);
        const bool quiet = meta->lQuiet;
        meta->lQuiet = !tlShowProgress;
        // Without a current database the reindex is not called at all. The failure branch makes
        // the same test again to choose between the manager's own error text and "not open".
        const bool ok = meta->current() && meta->reindex(tlAll ? SchemaManager::kAllTables : "", true, true);
        meta->lQuiet = quiet;
        if (ok) {
            tell("Reindex completed successfully.");
            sysLog("Reindex completed successfully.");
        } else {
            m_cErrorText = QString::fromStdString(meta->current() ? meta->cErrorText : "The database is not open.");
            tell("Reindex failed. Remove all other users from " + m_settings.cAppName + " and retry.");
            sysLog("Reindex failed.");
        }
    });
}

// Tries the manager's own repair first when a database is open. A server database goes no further
// than that. A native one that is still not right, or could not even be opened, is salvaged as a
// whole file, whichever table was asked for.
RepairResult bkDataMgr::repair(const QString& tcTable)
{
    return guard("repair", [&] {
        SchemaManager* meta = getMeta(m_cDatabase);
        if (meta->current()) {
            RepairResult r = meta->repair(tcTable.toStdString());
            if (r.ok || isServer()) return r;
        } else if (isServer() || m_cDatabase.isEmpty()) {
            return RepairResult{false, false, false, 0, "The database is not open."};
        }
        // What SQLite itself cannot open or mend, read page by page.
        return salvage();
    });
}

RepairResult bkDataMgr::salvage()
{
    RepairResult r;
    r.wasDamaged = true;
    // Remembered before closing, so that a failure further down can open the catalogue again if it
    // was open at the start. If the closing itself was refused, it is still open and is left
    // alone.
    const bool wasOpen = m_lDatabaseOpened;
    const auto fail = [&](const std::string& why) {
        r.report = why;
        sysLog(why);
        tell(why);
        if (wasOpen && !m_lDatabaseOpened) openDatabase(true);
        return r;
    };
    if (wasOpen && !closeDatabase()) return fail(m_cErrorText.toStdString());
    // An open that failed half-way holds nothing worth keeping.
    if (m_meta) m_meta->setCurrent(nullptr);
    m_backend.reset();

    std::error_code ec;
    const std::string file = fs::absolute(m_cDatabase.toStdString(), ec).string();
    const std::string target = file + ".salvage";
    // The salvage needs a target that does not exist, and an interrupted earlier run may have left
    // one.
    removeWithCompanions(target);
    const CatalogueSalvage::Result s = CatalogueSalvage::salvage(file, target);
    if (!s.ok) {
        removeWithCompanions(target);
        return fail("Nothing could be salvaged from '" + file + "': " + s.errorText);
    }

    // The damaged file and its log stay beside the new catalogue, as found.
    const DateTime now = m_settings.now ? m_settings.now() : DateTime::now();
    const std::string stamped = damagedFileName(file, now, dataSession().settings().century);
    std::string kept = stamped;
    // Two salvages within the same stamp must not overwrite each other's kept file: if the stamped
    // name is taken, "-2" is tried, then "-3" and so on.
    for (int n = 2; fs::exists(kept, ec); ++n) kept = stamped + "-" + std::to_string(n);
    // The damaged file moves away together with its log before the new one takes the name. A log
    // left behind would lie beside a file it does not belong to.
    if (!renameWithCompanions(file, kept, ec)) {
        removeWithCompanions(target);
        return fail("The damaged catalogue could not be set aside: " + ec.message());
    }
    if (!renameWithCompanions(target, file, ec)) {
        // Saved first, because putting the damaged file back uses the same error code and would
        // overwrite the reason.
        const std::string why = ec.message();
        renameWithCompanions(kept, file, ec);
        removeWithCompanions(target);
        return fail("The salvaged catalogue could not be put in place: " + why);
    }
    // Both renames were in this folder, so one sync covers them.
    syncPath(fs::path(file).parent_path(), true);
    // From here on the new file is in place. `rebuilt` says so even if opening or checking it
    // fails below, while `ok` depends on that last check.
    r.rebuilt = true;

    for (const CatalogueSalvage::Table& t : s.tables) {
        r.tableRows.emplace_back(t.name, t.rows);
        // Tables with 120 and 30 rows give a total of 150, with a line of its own for each in the
        // report.
        r.rowsRecovered += t.rows;
        r.report += "Table " + t.name + ": " + std::to_string(t.rows) + " rows recovered.\n";
    }
    for (const std::string& note : s.notes) r.report += note + "\n";
    r.report += "The damaged catalogue is kept as " + fs::path(kept).filename().string() + ".";

    SchemaManager* meta = openDatabase(true);
    if (m_lDatabaseOpened && meta->current()) {
        // A catalogue that lost its version row lost the certainty of its
        // structure too: it gets the declared one, and the version with it.
        if (meta->storedVersion().empty() && !meta->update(SchemaManager::kAllTables))
            r.report += "\nThe structure could not be made complete: " + meta->cErrorText;
        // The new catalogue has to pass the manager's ordinary repair before the whole is reported
        // as a success.
        r.ok = meta->repair({}).ok;
    } else {
        r.report += "\nThe salvaged catalogue does not open: " + m_cErrorText.toStdString();
    }
    sysLog("Catalogue salvaged: " + std::to_string(r.rowsRecovered) + " rows recovered; the damaged file is kept as " +
           fs::path(kept).filename().string() + ".");
    tell(r.report);
    return r;
}

// Sets each table's next key to one above the highest key in use, so that new rows cannot run into
// old ones. Needs a yes from the user, so in quiet mode it ends as cancelled.
bool bkDataMgr::fixUniquenessViolations()
{
    if (!ask("This procedure will attempt to correct Uniqueness Violation \r\n"
             "errors by resetting autoincrement values on every table.\r\n\r\nDo you wish to continue?")) {
        tell("Procedure cancelled.");
        return false;
    }
    return guard("fixUniquenessViolations", [&] {
        SchemaManager* meta = getMeta(m_cDatabase);
        emit progressShow(QStringLiteral("Fix PK AutoIncrement for all tables"));
        emit progressStatus(QStringLiteral("Backing up database..."));
        backup(true, QStringLiteral("beforeUVFix"));
        emit progressStatus(QStringLiteral(" "));
        // A manager with a current database also means that m_backend is set, which the loop below
        // relies on.
        if (!meta->current()) {
            emit progressHide();
            m_cErrorText = QStringLiteral("The database is not open.");
            return false;
        }
        const auto tables = meta->listTables();
        emit progressTotal(static_cast<int>(tables.size()));
        std::string skipped;
        for (const std::string& listed : tables) {
            // Blanks are taken out of the listed name, so a padded "orders   " is looked up as
            // "orders".
            std::string name;
            for (char c : listed)
                if (c != ' ') name += c;
            emit progressStatus(QString::fromStdString("Processing " + name + "..."));
            try {
                const int64_t top = m_backend->maxKey(name);
                // A highest key of 57 makes the next one 58; 0 or a negative value starts the
                // count at 1.
                m_backend->setNextKey(name, top <= 0 ? 1 : top + 1);
            } catch (const bkRuntimeError& e) {
                // Only a table that others hold is passed over and listed at the end. Any other
                // error leaves the loop, and the tables after it keep their counters.
                if (e.number() != err::FileInUse && e.number() != err::FileAccessDenied) throw;
                skipped += name + "\r\n";
                continue;
            }
            emit progressAdvance();
        }
        // Skipped tables do not make the result false; the user learns of them from this message
        // and can run the fix again.
        if (!skipped.empty())
            tell("The following tables were in use and were not fixed:\r\n\r\n" + skipped +
                 "\r\nTo correct this, have all other users exit " + m_settings.cAppCaption + ", then re-run the fix.");
        emit progressHide();
        tell("Procedure complete.");
        return true;
    });
}
