#include "procutils.h"

#include "Names.h"
#include "bkRuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bk {

namespace {

std::mutex g_settingsMutex;
QString g_opener = QStringLiteral("xdg-open");
QString g_commonRoot = QStringLiteral("/var/lib/wexmora");

// Processes whose wait was given up: destroying a QProcess would kill them.
std::vector<std::unique_ptr<QProcess>>& abandonedProcesses()
{
    static std::vector<std::unique_ptr<QProcess>> list;
    return list;
}

void dropFinished()
{
    auto& list = abandonedProcesses();
    std::erase_if(list, [](const std::unique_ptr<QProcess>& p) {
        return p->state() == QProcess::NotRunning || p->waitForFinished(0);
    });
}

} // namespace

QString uniqueToken()
{
    // Milliseconds since the epoch, never repeated: a second call within the
    // same millisecond takes the next number.
    static std::atomic<qint64> last{0};
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 prev = last.load();
    qint64 next;
    do {
        next = now > prev ? now : prev + 1;
    } while (!last.compare_exchange_weak(prev, next));

    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out(10, QLatin1Char('0'));
    out[0] = QLatin1Char('_');
    quint64 v = static_cast<quint64>(next);
    for (int i = 9; i >= 1; --i) {
        out[i] = QLatin1Char(kDigits[v % 36]);
        v /= 36;
    }
    return out;
}

namespace {

// The call that forces a file's data to the disk.
DataSync& dataSyncCall()
{
    static DataSync sync;
    return sync;
}

int syncData(int fd) { return dataSyncCall() ? dataSyncCall()(fd) : ::fdatasync(fd); }

// What makes a file's data the same as when its sync started: the same file,
// size and change stamp (a write or a truncation moves the stamp).
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    timespec modified{};
    bool operator==(const FileState& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileState> stateOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FileState{st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim};
}

// The background syncs started, kept until the file is linked or a newer
// sync pushes them out; each knows whether its sync ended and how.
struct BackgroundSyncs {
    enum class Outcome { Running, Synced, Failed };
    struct Entry {
        FileState state;
        Outcome outcome = Outcome::Running;
    };
    static constexpr size_t kKept = 64;
    std::mutex mutex;
    std::condition_variable ended;
    std::deque<std::shared_ptr<Entry>> entries;

    std::shared_ptr<Entry> add(const FileState& state)
    {
        std::lock_guard lock(mutex);
        auto entry = std::make_shared<Entry>();
        entry->state = state;
        entries.push_back(entry);
        // The oldest ended first: syncs run one after the other.
        while (entries.size() > kKept && entries.front()->outcome != Outcome::Running) entries.pop_front();
        return entry;
    }
    void finish(const std::shared_ptr<Entry>& entry, bool synced)
    {
        {
            std::lock_guard lock(mutex);
            entry->outcome = synced ? Outcome::Synced : Outcome::Failed;
        }
        ended.notify_all();
    }
    // Whether a background sync of the file as it stands now sent its data:
    // waits for one still under way, and forgets it either way.
    bool synced(const FileState& now)
    {
        std::unique_lock lock(mutex);
        const auto it = std::find_if(entries.rbegin(), entries.rend(),
                                     [&](const std::shared_ptr<Entry>& e) { return e->state == now; });
        if (it == entries.rend()) return false;
        const std::shared_ptr<Entry> entry = *it;
        ended.wait(lock, [&] { return entry->outcome != Outcome::Running; });
        entries.erase(std::find(entries.begin(), entries.end(), entry));
        return entry->outcome == Outcome::Synced;
    }
};

BackgroundSyncs& backgroundSyncs()
{
    static BackgroundSyncs syncs;
    return syncs;
}

// A second name for the source's data, forced to the disk first so that the
// name stands for the same bytes after a power cut as a synced copy would.
// A background sync of the unchanged file already did that: it is waited for
// instead of syncing (and flushing the disk's cache) a second time.
bool linkSynced(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const int fd = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::optional<FileState> state = stateOf(fd);
    const bool synced = (state && backgroundSyncs().synced(*state)) || syncData(fd) == 0;
    ::close(fd);
    return synced && ::link(src.constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncedFile(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncData(fd) == 0;
    ::close(fd);
    return synced;
}

// One worker, so that the syncs of a long run go one after the other and
// never pile up threads; each job holds its file open until its sync ends.
struct SyncWorker : QThreadPool {
    SyncWorker() { setMaxThreadCount(1); }
};

QThreadPool& syncWorker()
{
    static SyncWorker pool;
    return pool;
}

} // namespace

void setDataSync(DataSync sync) { dataSyncCall() = std::move(sync); }

void syncInBackground(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    const std::optional<FileState> state = stateOf(fd);
    std::shared_ptr<BackgroundSyncs::Entry> entry = state ? backgroundSyncs().add(*state) : nullptr;
    syncWorker().start([fd, entry] {
        const bool synced = syncData(fd) == 0;
        ::close(fd);
        if (entry) backgroundSyncs().finish(entry, synced);
    });
}

void waitForBackgroundSyncs() { syncWorker().waitForDone(); }

bool apicopyfile(const QString& source, const QString& destination, bool doNotOverwrite, bool fromScratch)
{
    QString from = source;
    QString to = destination;
    from.remove(QLatin1Char('"'));
    to.remove(QLatin1Char('"'));
    const QFileInfo src(from);
    if (from.isEmpty() || to.isEmpty() || !src.isFile()) return false;
    const QFileInfo dst(to);
    if (dst.isDir()) return false;
    if (doNotOverwrite && dst.exists()) return false;

    if (fromScratch && dst.exists()) {
        // Already the same file: a second name renamed onto it would stay behind.
        std::error_code same;
        if (std::filesystem::equivalent(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), same))
            return true;
    }

    // Never over another file: the second name is made at the destination
    // itself, which fails where a file stands there already.
    if (fromScratch && doNotOverwrite) {
        if (linkSynced(from, to)) return true;
        if (QFileInfo::exists(to)) return false;
    }
    const QString temp = dst.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + dst.fileName() + uniqueToken();
    // Where no second name can be made (another disk), the data is copied,
    // and on the disk before the copy takes the destination's name.
    if (!(fromScratch && linkSynced(from, temp)) && !(QFile::copy(from, temp) && syncedFile(temp))) {
        QFile::remove(temp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

int cmdlineexec(const QString& program, const QStringList& arguments, const QString& startFolder,
                const QString& windowMode, const std::function<bool()>& cancelRequested)
{
    Q_UNUSED(windowMode);
    dropFinished();
    if (program.isEmpty()) return 0;
    auto proc = std::make_unique<QProcess>();
    proc->setProgram(program);
    proc->setArguments(arguments);
    if (!startFolder.isEmpty()) proc->setWorkingDirectory(startFolder);
    // The program's output is not the caller's business; it must not fill a pipe.
    proc->setStandardOutputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());
    proc->setStandardInputFile(QProcess::nullDevice());
    proc->start();
    if (!proc->waitForStarted(-1)) return 0;
    while (!proc->waitForFinished(500)) {
        if (proc->state() == QProcess::NotRunning) break;
        if (cancelRequested && cancelRequested()) {
            abandonedProcesses().push_back(std::move(proc));
            return -1;
        }
    }
    return 1;
}

void runquiet(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty()) return;
    QProcess proc;
    proc.setProgram(program);
    proc.setArguments(arguments);
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QProcess::nullDevice());
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.start();
    if (proc.waitForStarted(-1)) proc.waitForFinished(-1);
}

void setShellOpener(const QString& program)
{
    std::lock_guard lock(g_settingsMutex);
    g_opener = program;
}

QString shellOpener()
{
    std::lock_guard lock(g_settingsMutex);
    return g_opener;
}

void shellexec(const QString& file, const QString& parameters, const QString& action, bool noShow)
{
    Q_UNUSED(action);
    Q_UNUSED(noShow);
    if (file.isEmpty()) return;
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(file, QProcess::splitCommand(parameters));
        return;
    }
    const QString opener = shellOpener();
    if (!opener.isEmpty()) QProcess::startDetached(opener, {file});
}

void setCommonFoldersRoot(const QString& root)
{
    std::lock_guard lock(g_settingsMutex);
    g_commonRoot = root;
}

QString commonFoldersRoot()
{
    std::lock_guard lock(g_settingsMutex);
    return g_commonRoot;
}

namespace {

struct FolderName {
    const char* name;
    int id;
};
constexpr FolderName kFolderNames[] = {
    {"APPDATA", 26},        {"COMMONAPPDATA", 35}, {"DESKTOP", 16},           {"LOCALAPPDATA", 28},
    {"PERSONAL", 5},        {"COMMONDOCUMENTS", 46}, {"PROGRAMFILESCOMMON", 43},
};

QString folderOf(int id)
{
    auto standard = [](QStandardPaths::StandardLocation l) {
        const QStringList all = QStandardPaths::standardLocations(l);
        return all.isEmpty() ? QString() : all.first();
    };
    switch (id) {
    case 26: return standard(QStandardPaths::GenericConfigLocation);
    case 28: return standard(QStandardPaths::GenericDataLocation);
    case 16: return standard(QStandardPaths::DesktopLocation);
    case 5: return standard(QStandardPaths::DocumentsLocation);
    case 35: return commonFoldersRoot() + QStringLiteral("/AppData");
    case 46: return commonFoldersRoot() + QStringLiteral("/Documents");
    case 43: return commonFoldersRoot() + QStringLiteral("/CommonFiles");
    default: return {};
    }
}

} // namespace

QString specialfolders(const Value& folder)
{
    int id = -1;
    if (folder.isNumber()) {
        id = static_cast<int>(folder.toInt());
    } else if (folder.isText() && !folder.text().empty()) {
        const std::string name = upper(folder.text());
        for (const auto& f : kFolderNames)
            if (name == f.name) id = f.id;
        if (id < 0) throw bkRuntimeError(err::InvalidArgument, "Function argument value, type, or count is invalid.");
    } else {
        throw bkRuntimeError(err::InvalidArgument, "Function argument value, type, or count is invalid.");
    }
    return folderOf(id).trimmed();
}

QString tmpfile()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + uniqueToken() + QStringLiteral(".tmp");
}

bool isexerunning(const QString& processName, bool terminate)
{
    if (processName.isEmpty()) return false;
    const uid_t me = getuid();
    bool found = false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric) continue;
        const QByteArray dir = QByteArray("/proc/") + entry.toLatin1();
        struct stat st {};
        if (stat(dir.constData(), &st) != 0 || st.st_uid != me) continue;
        // The program file's name; comm is cut to 15 characters, so the
        // executable's link is read first.
        QString name = QFileInfo(QFile::symLinkTarget(QString::fromLatin1(dir + "/exe"))).fileName();
        name.remove(QStringLiteral(" (deleted)"));
        if (name.isEmpty()) {
            QFile comm(QString::fromLatin1(dir + "/comm"));
            if (comm.open(QIODevice::ReadOnly)) name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        if (name != processName) continue;
        found = true;
        if (terminate) ::kill(pid, SIGTERM); // refusals and processes already gone are passed over
    }
    return found;
}

bool isexcelinstalled()
{
    return false;
}

} // namespace bk
