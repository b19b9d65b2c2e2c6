/*
 * Checks script execution twice over: directly on an automation object, and through a real server
 * process that clients reach over a local socket. ServerUser gives a test's servers their own
 * folders and environment, so they meet neither the tester's files nor another test's server. A
 * server test starts the process, waits for the line naming its socket, talks to it as a client
 * and then disconnects. That order matters, because the server exits once its last client leaves,
 * and the exit code is read only after that.
 */
#include "AutomationClient.h"
#include "FreeTable.h"
#include "automation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds a single wait, not a whole test: the waiting loops begin it afresh whenever output
// arrives.
constexpr int kGuardMs = 60000;

// Until the server prints its socket (true) or ends without (false).
bool waitForSocketLine(QProcess& p)
{
    // The line stays unread in the process's buffer, so the caller can fetch the socket path with
    // readLine. The wait also fails when the guard runs out, so false can mean a silent server as
    // well as one that ended. The last canReadLine catches a line that came in with the exit.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(kGuardMs)) return p.canReadLine();
    return true;
}

// A user of its own for the servers of a test: runtime folder (the socket's),
// home and shared roots in a temporary folder.
class ServerUser {
public:
    ServerUser()
    {
        QDir().mkpath(runtime());
        // Narrowed after creation because mkpath applies the umask, which commonly leaves a folder
        // readable by others. The runtime folder is expected to belong to its user alone.
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString runtime() const { return m_root.filePath("run"); }
    QString socket() const { return runtime() + "/wexmora-automation"; }
    QString settingsFile() const { return m_root.filePath("user/Wexmora/Automation.json"); }
    void writeSettings(const QByteArray& json) const
    {
        // Opening a file for writing does not create its parent folders.
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile f(settingsFile());
        // A failed ASSERT returns from this function only, so the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    QString catalogueFolder() const { return m_root.filePath("shared/Documents/Wexmora/data"); }
    // program: the built one unless given; from: the folder it starts in.
    void start(QProcess& p, const QString& program = QStringLiteral(WEXMORA_PROGRAM), const QString& from = {}) const
    {
        // Starts from the test's environment as it is at this moment, so a variable set with
        // qputenv before the start reaches the server too. The inserts below replace inherited
        // values.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime());
        env.insert("XDG_CONFIG_HOME", m_root.filePath("user"));
        env.insert("WEXMORA_COMMON_ROOT", m_root.filePath("shared"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Boxes of the service are answered, as nobody sits at its display.
        env.insert("WEXMORA_ANSWER_BOXES", "Yes");
        p.setProcessEnvironment(env);
        // With no folder given, the server inherits the test's working directory.
        if (!from.isEmpty()) p.setWorkingDirectory(from);
        p.start(program, {"--automation"});
    }
    // Started and waiting for its clients.
    [[nodiscard]] bool serve(QProcess& p) const
    {
        // QProcess::start returns before the program runs; a program that cannot be launched shows
        // up as false from the wait.
        start(p);
        return waitForSocketLine(p);
    }

private:
    // The folder is deleted with this object. Tests declare the ServerUser before their QProcess,
    // so on leaving a test the process is destroyed first and the folder after it.
    QTemporaryDir m_root;
};

// The next answer on a connection of the test's own.
QJsonObject answerOn(QLocalSocket& socket)
{
    // Takes one line and leaves later ones buffered for the next call. On a timeout or a lost
    // connection the returned object has no "result", so the caller's comparison fails instead of
    // hanging.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kGuardMs)) return {{"error", "No answer."}};
    return QJsonDocument::fromJson(socket.readLine()).object();
}

// A client of the server answers and, leaving as its last client, ends it.
void expectServesAndEnds(QProcess& p, const QString& socket)
{
    {
        // The inner block destroys the client before the wait below. Still connected, it would
        // keep the server alive until the guard ran out.
        bk::AutomationClient client;
        ASSERT_TRUE(client.connect(socket));
        EXPECT_EQ(client.call("helloWorldText").value("result").toString(), "Hello world!");
    }
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A server started beside a running one ends at once, saying why.
void expectRefused(QProcess& p)
{
    // waitForFinished returns false for a process that has already ended, so the state is looked
    // at first.
    ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("Another automation server"));
}

// The peak memory of a process, in KiB.
long peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmHWM:   20480 kB" loses its six-character label, is trimmed to "20480 kB",
    // and its first word gives 20480. If the process is gone or the line is absent the result is
    // -1, which callers must not take for a size.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

TEST(Automation, ExecuteRunsTheScriptWithItsValues)
{
    struct Case {
        QVariantList args;
        QVariant result;
        const char* parms;
    };
    // The first argument is the script and the rest become tvParm1 onwards. An array is marked
    // with @ in the parameter string. The last case passes four values, yet only three are named,
    // so "d" does not appear.
    const Case cases[] = {
        {{"return tvParm1+tvParm2", 2, 3}, 5, ",tvParm1,tvParm2"},
        {{"return 'plain'"}, "plain", ""},
        {{"return tvParm1.length + tvParm2", QVariantList{1, 2, 3}, 1}, 4, ",@tvParm1,tvParm2"},
        {{"return tvParm3", "a", "b", "c", "d"}, "c", ",tvParm1,tvParm2,tvParm3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parms);
        automation a;
        QVariantList args = c.args;
        EXPECT_EQ(a.execute(args), c.result);
        EXPECT_TRUE(a.lSuccess());
        EXPECT_EQ(a.cStatus(), QStringLiteral(".execute() completed\r\nParm string: ") + c.parms);
    }
    automation a;
    // Takes the list by value so that literals can be passed; execute works on the caller's list
    // and may change it.
    const auto run = [&a](QVariantList args) { return a.execute(args); };
    EXPECT_EQ(run({}), QVariant("No script provided"));
    // An array comes back as the script left it.
    QVariantList byRef{"tvParm1.push(9); return tvParm1.length;", QVariantList{1, 2}};
    // The script pushes 9 onto [1, 2] and returns the new length 3; the caller's own list must
    // then hold [1, 2, 9].
    EXPECT_EQ(a.execute(byRef), QVariant(3));
    EXPECT_EQ(byRef[1].toList().size(), 3);
    EXPECT_EQ(byRef[1].toList().last().toInt(), 9);
    EXPECT_EQ(run({"var x = 1;\nthrow new Error('broken');"}), QVariant(false));
    EXPECT_FALSE(a.lSuccess());
    EXPECT_TRUE(a.cStatus().startsWith("Error ")) << a.cStatus().toStdString();
    EXPECT_TRUE(a.cStatus().contains(" at line 2 in .execute(): broken")) << a.cStatus().toStdString();
    // The next run starts afresh.
    EXPECT_EQ(run({"return 1"}), QVariant(1));
    EXPECT_TRUE(a.lSuccess());
}

TEST(Automation, AScriptPastItsTimeLimitIsStopped)
{
    automation a;
    // The limit here is in milliseconds, and the status text repeats it.
    a.setTimeLimit(50);
    QVariantList runaway{"var n = 0; while (true) { n++; }"};
    EXPECT_EQ(a.execute(runaway), QVariant(false));
    EXPECT_FALSE(a.lSuccess());
    EXPECT_TRUE(a.cStatus().contains("in .execute(): Script stopped after its time limit of 50 ms."))
        << a.cStatus().toStdString();
    // Stopping a script must leave the same object usable, with its failure state cleared by the
    // next run.
    QVariantList next{"return 7"};
    EXPECT_EQ(a.execute(next), QVariant(7));
    EXPECT_TRUE(a.lSuccess());
}

TEST(Automation, UsageTextAndGreeting)
{
    automation a;
    const QStringList lines = a.howToCall().split("\r\n");
    // An ASSERT, since the indexes below would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "This class provides COM access to script activities in Wexmora.exe");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[12], "Most recent progress is reflected in the .cStatus property");
    EXPECT_EQ(a.helloWorldText(), "Hello world!");
    EXPECT_FALSE(a.lStarted());
}

TEST(AutomationServer, ClientDrivesTheServerOnAUserOnlySocket)
{
    const ServerUser user;
    QProcess p;
    ASSERT_TRUE(user.serve(p)) << p.readAllStandardError().toStdString();
    const QString socket = QString::fromUtf8(p.readLine()).trimmed();
    EXPECT_EQ(socket, user.socket());

    // Only its user may reach it.
    const QFileInfo info(socket);
    EXPECT_TRUE(info.permissions() & QFileDevice::WriteOwner);
    // On Linux, connecting to a Unix socket takes write permission on it, so the group and other
    // write bits are the ones that would let someone else in.
    EXPECT_FALSE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteOther));

    {
        bk::AutomationClient client;
        ASSERT_TRUE(client.connect(socket));
        QJsonObject r = client.call("execute", {"return tvParm1+tvParm2", 2, 3});
        EXPECT_EQ(r.value("result").toInt(), 5);
        EXPECT_EQ(r.value("cStatus").toString(), ".execute() completed\r\nParm string: ,tvParm1,tvParm2");
        EXPECT_TRUE(r.value("lSuccess").toBool());

        r = client.call("start");
        EXPECT_EQ(r.value("cStatus").toString(), ".start() completed");
        EXPECT_FALSE(r.value("lStarted").toBool());
        // The started program's objects are at hand.
        r = client.call("execute", {"return oApp.cAppName"});
        EXPECT_EQ(r.value("result").toString(), "Wexmora");
        // makeobject is a global of every script.
        r = client.call("execute", {"return makeobject('automation', '').helloWorldText();"});
        EXPECT_EQ(r.value("result").toString(), "Hello world!") << r.value("cStatus").toString().toStdString();

        r = client.call("execute", {"nosuch();"});
        // Compared with a JSON false, because toBool would also turn a missing or non-boolean
        // result into false.
        EXPECT_EQ(r.value("result"), QJsonValue(false));
        EXPECT_FALSE(r.value("lSuccess").toBool());
        EXPECT_TRUE(r.value("cStatus").toString().contains(" at line 1 in .execute(): ")) << r.value("cStatus").toString().toStdString();
        EXPECT_TRUE(client.call("noSuchCall").contains("error"));
    }
    // The last client gone, the server ends.
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The service's settings are written with their defaults.
    QFile settings(user.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(settings.readAll()).object();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.begin().key().toLower(), "nexecutetimelimit");
    // This setting is in seconds, unlike setTimeLimit: a stored 1 is reported as 1000 ms in the
    // runaway test below.
    EXPECT_EQ(stored.begin().value().toDouble(), 300);
}

// A fault in a script of the service is the catalogue's: its error log
// beside the catalogue has the row, the folder the service was started
// from gets nothing.
TEST(AutomationServer, FaultsGoToTheCataloguesErrorLogNotTheStartingFolder)
{
    const ServerUser user;
    QTemporaryDir startedIn;
    QProcess p;
    // Not serve(), which can pass neither another program nor a starting folder.
    user.start(p, QStringLiteral(WEXMORA_SYNC_PROGRAM), startedIn.path());
    ASSERT_TRUE(waitForSocketLine(p)) << p.readAllStandardError().toStdString();
    const QString socket = QString::fromUtf8(p.readLine()).trimmed();
    {
        bk::AutomationClient client;
        ASSERT_TRUE(client.connect(socket));
        ASSERT_EQ(client.call("start").value("cStatus").toString(), ".start() completed");
        const QJsonObject r = client.call("execute", {"return makeobject('noSuchClassAnywhere', '');"});
        EXPECT_FALSE(r.value("lSuccess").toBool()) << r.value("cStatus").toString().toStdString();
    }
    // The log is opened only after the server has exited, so no row can still be on its way.
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QString log = user.catalogueFolder() + "/bkErrorLog.db";
    ASSERT_TRUE(QFileInfo::exists(log));
    auto rows = bk::FreeTable::open(log.toStdString())->read();
    int found = 0;
    // Records are numbered from 1. The class name is looked for in capitals, as the logged message
    // spells it, and exactly one row must carry it.
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
        if (QString::fromStdString(rows->value(r, "message").toString()).contains("NOSUCHCLASSANYWHERE")) ++found;
    EXPECT_EQ(found, 1);
    // Hidden entries are listed as well, so a dot file left behind would fail the test too.
    EXPECT_EQ(QDir(startedIn.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST(AutomationServer, OfServersStartedTogetherExactlyOneServes)
{
    const ServerUser user;
    // Which server wins depends on timing, hence many rounds. They share one user, so every later
    // round also starts over whatever the previous server left in the runtime folder.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        QProcess a, b;
        user.start(a);
        user.start(b);
        const bool aServes = waitForSocketLine(a);
        const bool bServes = waitForSocketLine(b);
        // Fails both when two servers serve and when neither does.
        ASSERT_NE(aServes, bServes) << a.readAllStandardError().toStdString() << b.readAllStandardError().toStdString();
        QProcess& winner = aServes ? a : b;
        QProcess& loser = aServes ? b : a;
        expectRefused(loser);
        EXPECT_EQ(QString::fromUtf8(winner.readLine()).trimmed(), user.socket());
        // Ends the winner, so the next round begins with no server running.
        expectServesAndEnds(winner, user.socket());
    }
}

TEST(AutomationServer, NeitherAProbeNorASecondStartEndsTheFirst)
{
    const ServerUser user;
    QProcess first;
    ASSERT_TRUE(user.serve(first)) << first.readAllStandardError().toStdString();
    {
        // A connection that leaves without asking is no client.
        QLocalSocket probe;
        probe.connectToServer(user.socket());
        ASSERT_TRUE(probe.waitForConnected(kGuardMs));
    }
    for (int i = 0; i < 3; ++i) {
        QProcess second;
        user.start(second);
        expectRefused(second);
        // Nothing on standard output means that nobody reading for a socket line could mistake the
        // refused process for a server.
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    expectServesAndEnds(first, user.socket());
}

TEST(AutomationServer, AnOverLongLineIsRefusedWithoutBeingKept)
{
    const ServerUser user;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator holds freed blocks back for a while,
    // which would count every piece read as kept: the server runs without.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    // Runs on leaving the test by any path, a failed ASSERT included, so later tests start their
    // servers with the earlier options.
    const auto restore = qScopeGuard([&] { qputenv("ASAN_OPTIONS", sanitizerOptions); });
#endif
    QProcess p;
    ASSERT_TRUE(user.serve(p)) << p.readAllStandardError().toStdString();
    const long before = peakKiB(p.processId());
    ASSERT_GT(before, 0);

    // A plain blocking socket hands the server's refusal straight back as a failed send; a
    // QLocalSocket would queue the data in the test's own memory.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(user.socket());
    // Strictly less, so the zeroed address keeps a terminating zero after the path.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);

    // 64 MiB without a newline, until the server stops taking it.
    const QByteArray chunk(1024 * 1024, 'x');
    bool refused = false;
    for (int i = 0; i < 64 && !refused; ++i)
        for (qsizetype sent = 0; sent < chunk.size();) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would end the test program. A send may take only part of the chunk, so the loop goes
            // on from where it stopped.
            const ssize_t n = ::send(fd, chunk.constData() + sent, size_t(chunk.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // The break leaves the inner loop only; the flag ends the outer one.
                refused = true;
                break;
            }
            sent += n;
        }
    // A server that took all 64 MiB gets its line ended, so it can answer and the test fails on
    // refused without first waiting out the guard.
    if (!refused) ::send(fd, "\n", 1, MSG_NOSIGNAL);
    QByteArray answer;
    bool closed = false;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kGuardMs) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Both an orderly end (0) and an error such as a reset count as closed; a poll timeout
        // above leaves the flag false.
        if (n <= 0) {
            closed = true;
            break;
        }
        answer.append(buffer, n);
    }
    ::close(fd);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(closed);
    const QJsonObject reply = QJsonDocument::fromJson(answer.trimmed()).object();
    EXPECT_TRUE(reply.value("error").toString().contains("longer than")) << answer.left(200).toStdString();
    // Both figures are in KiB, so the allowance is 40 MiB, well under the 64 MiB offered. The peak
    // never falls, so memory taken and released in between would still show.
    EXPECT_LT(peakKiB(p.processId()) - before, 40 * 1024) << "the line was kept";

    // The refused connection was no client: the server still serves.
    expectServesAndEnds(p, user.socket());
}

TEST(AutomationServer, ARunawayScriptIsStoppedAtItsLimitWhileAnotherClientIsServed)
{
    const ServerUser user;
    user.writeSettings(R"({"nExecuteTimeLimit": 1})");
    QProcess p;
    ASSERT_TRUE(user.serve(p)) << p.readAllStandardError().toStdString();

    QLocalSocket runaway;
    runaway.connectToServer(user.socket());
    ASSERT_TRUE(runaway.waitForConnected(kGuardMs));
    // Answered once: the server has taken this client in before its script.
    runaway.write(R"({"call": "helloWorldText"})" "\n");
    EXPECT_EQ(answerOn(runaway).value("result").toString(), "Hello world!");
    runaway.write(R"({"call": "execute", "args": ["while (true) {}"]})" "\n");
    // write only queues the request; it has to be on its way before the second client asks, or the
    // two scripts would not overlap.
    ASSERT_TRUE(runaway.waitForBytesWritten(kGuardMs));
    {
        bk::AutomationClient other;
        ASSERT_TRUE(other.connect(user.socket()));
        // Answered while the first client's endless loop holds its own script. When this client
        // leaves, the server stays up because the first is still connected.
        const QJsonObject served = other.call("execute", {"return tvParm1 * 2", 21}, kGuardMs);
        EXPECT_EQ(served.value("result").toInt(), 42) << QJsonDocument(served).toJson().toStdString();
    }
    const QJsonObject stopped = answerOn(runaway);
    EXPECT_EQ(stopped.value("result"), QJsonValue(false));
    EXPECT_FALSE(stopped.value("lSuccess").toBool());
    EXPECT_TRUE(stopped.value("cStatus").toString().contains("time limit of 1000 ms"))
        << QJsonDocument(stopped).toJson().toStdString();
    // The stopped client goes on with its next script.
    runaway.write(R"({"call": "execute", "args": ["return 'again'"]})" "\n");
    EXPECT_EQ(answerOn(runaway).value("result").toString(), "again");
    // The last client leaves here, which is what lets the wait for the server's end succeed.
    runaway.disconnectFromServer();
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitCode(), 0);
}
