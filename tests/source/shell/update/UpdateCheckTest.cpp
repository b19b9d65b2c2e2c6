/*
 * Tests the update check from parsing the site's description to starting the installer. The first
 * tests call the parsing, buffer and signature functions directly, with Ed25519 keys made by the
 * openssl tool. The rest use a fixture that runs a local HTTPS server over a folder: publish fills
 * that folder, check.run reads it through a bkwHTTPUpdate client, and hooks record what the check
 * would have shown, opened or ended. Tests then compare the recorded log and questions, and look
 * on disk for a leftover installer. A test has to publish first and only then change single files
 * or statuses, because publish empties the folder.
 */
#include "ShellTestSupport.h"

#include "ControlKit.h"
#include "FakeServer.h"
#include "SignatureCheck.h"
#include "UpdateCheck.h"
#include "bkwHTTPUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using bk::shell::UpdateCheck;
using bk::shell::UpdateNote;

// Joins the XML by hand without escaping, so versions and note texts passed in must not hold
// markup characters such as < or &. The outer note element is one entry, and the inner element of
// the same name holds its text.
QString description(const QString& newVersion, const QList<UpdateNote>& notes)
{
    QString xml = QStringLiteral("<WexmoraUpdate><program><newVersion>") + newVersion +
                  QStringLiteral("</newVersion></program><notes>");
    for (const UpdateNote& n : notes)
        xml += QStringLiteral("<note><build>") + n.build + QStringLiteral("</build><note>") + n.text +
               QStringLiteral("</note></note>");
    return xml + QStringLiteral("</notes></WexmoraUpdate>");
}

TEST(UpdateNotes, OnlyNotesNewerThanTheRunningVersionAreListed)
{
    // 50 x, 2 blanks and 8 y make 60 characters. Cutting at 52 leaves the x and both blanks; the
    // blanks are then dropped before the dots are added, which gives 50 x and "...".
    const QString sixty = QString(50, QLatin1Char('x')) + QStringLiteral("  yyyyyyyy");
    QString newVersion;
    const auto notes = UpdateCheck::readNotes(
        description(QStringLiteral("3.2.0157"), {{QStringLiteral("3.2.0157"), QStringLiteral("Faster push")},
                                                 {QStringLiteral("3.2.0156"), sixty},
                                                 {QStringLiteral("3.2.0154"), QStringLiteral("Old")}})
            .toStdString(),
        newVersion);
    EXPECT_EQ(newVersion, QStringLiteral("3.2.0157"));
    // Reading keeps all three notes, the old one included. Leaving out what is not newer is the
    // work of changeList, which gets the running version.
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(UpdateCheck::changeList(notes, QStringLiteral("3.2.0154")),
              QStringLiteral("3.2.0157\tFaster push\r\n3.2.0156\t") + QString(50, QLatin1Char('x')) +
                  QStringLiteral("..."))
        << "a 60-character note keeps 52 characters without the trailing blanks";

    // A single note is a list of one.
    const auto one = UpdateCheck::readNotes(
        description(QStringLiteral("3.2.0155"), {{QStringLiteral("3.2.0155"), QStringLiteral("Only")}}).toStdString(),
        newVersion);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].text, QStringLiteral("Only"));
}

TEST(UpdateNotes, VersionsCompareNumberByNumber)
{
    // As plain text 3.10 sorts before 3.9, because 1 is less than 9. Compared by number, 10 is
    // above 9, so the first note is listed, while the second equals the running version and is
    // left out.
    const QList<UpdateNote> notes{{QStringLiteral("3.10.0007"), QStringLiteral("Ten")},
                                  {QStringLiteral("3.9.0012"), QStringLiteral("Nine")}};
    EXPECT_EQ(UpdateCheck::changeList(notes, QStringLiteral("3.9.0012")), QStringLiteral("3.10.0007\tTen"));
}

TEST(UpdateDownload, WorkBufferAndProgressText)
{
    struct Case {
        qint64 size;
        int buffer;
        qint64 steps;
    };
    // The buffer grows with the size so that these downloads need at most 100 reads. 819200 bytes
    // fill exactly 100 buffers of 8192; 1000000 bytes would need 123 of those, but take 62 at
    // 16384.
    for (const Case& c : {Case{0, 8192, 0}, Case{819200, 8192, 100}, Case{1000000, 16384, 62},
                          Case{10000000, 131072, 77}}) {
        SCOPED_TRACE(c.size);
        const int b = bkwHTTPUpdate::workBufferFor(c.size);
        EXPECT_EQ(b, c.buffer);
        // Rounds up, since a last, partly filled buffer is still a read: 10000000 / 131072 is a
        // little over 76, so 77.
        EXPECT_EQ(c.size == 0 ? 0 : (c.size + b - 1) / b, c.steps);
    }
    // 1536 bytes are 1.5K and show as 2K. The LL suffix keeps the product in 64 bits, as 2048 *
    // 1024 * 1024 is one more than a 32-bit int can hold.
    EXPECT_EQ(bkwHTTPUpdate::receivedText(1536, 2048LL * 1024 * 1024), QStringLiteral("Received: 2K of 2,097,152K"));
}

// A key pair of the test's own: the installer is signed with the private
// key and the check trusts the public one.
struct TestKeys {
    // Makes the private key first, because the public one is derived from its file, then keeps the
    // public PEM in memory for the check. File names are fixed, so two key pairs need two folders.
    explicit TestKeys(const QString& folder) : dir(folder)
    {
        run({"genpkey", "-algorithm", "ed25519", "-out", key()});
        run({"pkey", "-in", key(), "-pubout", "-out", dir + "/pub.pem"});
        QFile f(dir + "/pub.pem");
        f.open(QIODevice::ReadOnly);
        publicPem = f.readAll();
    }
    QString key() const { return dir + QStringLiteral("/priv.pem"); }
    // The raw signature of a file, written beside it as name + ".sig".
    void sign(const QString& file) const
    {
        // The -rawin option hands openssl the whole message instead of a ready digest, which is
        // how Ed25519 signs.
        run({"pkeyutl", "-sign", "-rawin", "-inkey", key(), "-in", file, "-out", file + ".sig"});
    }
    // The signature of a message, as raw bytes.
    QByteArray signature(const QByteArray& message) const
    {
        // Each call overwrites the same message file and its .sig in the key folder, so the bytes
        // returned belong to the latest message only.
        const QString file = dir + QStringLiteral("/message");
        QFile m(file);
        m.open(QIODevice::WriteOnly);
        m.write(message);
        // Closing writes out buffered bytes; openssl is a separate process and would otherwise
        // sign a file that may still be incomplete.
        m.close();
        sign(file);
        QFile s(file + ".sig");
        s.open(QIODevice::ReadOnly);
        return s.readAll();
    }
    // Needs openssl on the search path and waits up to 20 seconds. The ASSERT macros return from
    // this function alone, so a failure marks the test as failed but the caller carries on with
    // its next step.
    static void run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QString dir;
    QByteArray publicPem;
};

TEST(UpdateSignature, OnlyTheFileAsSignedByThePublisherPasses)
{
    QTemporaryDir dir;
    TestKeys keys(dir.path());
    const QString file = dir.path() + QStringLiteral("/setup.bin");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("installer body");
    f.close();
    keys.sign(file);
    QFile s(file + ".sig");
    s.open(QIODevice::ReadOnly);
    const QByteArray sig = s.readAll();

    QString why;
    EXPECT_TRUE(bk::verifyDetachedSignature(file, sig, keys.publicPem, why)) << why.toStdString();
    // The same signature is accepted as raw bytes and as base64 text.
    EXPECT_TRUE(bk::verifyDetachedSignature(file, sig.toBase64(), keys.publicPem, why)) << "base64 signature";

    // A second key pair in its own folder: file and signature are unchanged here, so only the key
    // can be the reason for the refusal.
    QTemporaryDir other;
    TestKeys stranger(other.path());
    EXPECT_FALSE(bk::verifyDetachedSignature(file, sig, stranger.publicPem, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(bk::verifyDetachedSignature(file, QByteArray(), keys.publicPem, why));
    EXPECT_FALSE(bk::verifyDetachedSignature(file, sig, "not a key", why));
    // One added byte is enough: the signature was made over the earlier content and is not
    // renewed.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("!");
    f.close();
    EXPECT_FALSE(bk::verifyDetachedSignature(file, sig, keys.publicPem, why)) << "an altered installer";
}

// The whole check against an update site over HTTPS on 127.0.0.1.
class UpdateSite : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set to 0 for the test and put back to 1 in TearDown, because the setting is not part of
        // the fixture and would outlast it.
        bk::ui::setPauseScale(0);
        site = root.path() + QStringLiteral("/site");
        tls = root.path() + QStringLiteral("/tls");
        // Both folders are made before the server starts, since their paths are handed to it on
        // its command line.
        QDir().mkpath(site);
        QDir().mkpath(tls);
        keys = std::make_unique<TestKeys>(root.path());
        ASSERT_TRUE(fake.start(QStringLiteral("http_fake.py"),
                               {QStringLiteral("--tls-dir"), tls, QStringLiteral("--site-dir"), site}))
            << fake.why().toStdString();
        // The running version for most tests below: 3.2.0157 is newer, 3.2.0150 older, and
        // 3.2.0154 a re-install.
        check.cCurrentVersion = QStringLiteral("3.2.0154");
        // The port is asked for after the start, when the server is running.
        check.cUpdateSite = QStringLiteral("https://127.0.0.1:%1/site/").arg(fake.port(1));
        check.cPublicKey = QString::fromLatin1(keys->publicPem);
        check.cAppHome = root.path() + QStringLiteral("/home/");
        // The hooks read syncRunning and answer through this at the time of the call, so a test
        // can change either between two runs without setting the hook again.
        check.isSyncRunning = [this] { return syncRunning; };
        check.stopMessage = [this](const QString& t) { log << QStringLiteral("stop: ") + t; };
        check.yesNo = [this](const QString& t) {
            questions << t;
            return answer;
        };
        check.showNotice = [this](const QString& t) { log << QStringLiteral("notice: ") + t; };
        // Each client gets the CA file from the folder given to the server. A test that replaces
        // this hook has to set cCAFile itself.
        check.makeClient = [this] {
            auto c = std::make_unique<bkwHTTPUpdate>();
            c->cCAFile = (tls + QStringLiteral("/ca.pem")).toStdString();
            return c;
        };
        // Opening and ending are only written to the log, so no installer is run, the test process
        // lives on, and the order of both can be compared.
        check.openInstaller = [this](const QString& p) { log << QStringLiteral("open: ") + p; };
        check.exitApp = [this] { log << QStringLiteral("exit"); };
    }
    void TearDown() override
    {
        bk::ui::setPauseScale(1);
        ShellTest::TearDown();
    }
    // The description, the installer and its release manifest. The site
    // also keeps the installer's own signature, which versions before the
    // manifest check: a check that still trusted it alone would pass.
    void publish(const QString& newVersion, bool withInstaller = true, bool signedBy = true, int size = 1000,
                 const QString& signedVersion = {})
    {
        // Removes what an earlier call left, including the .status files of answerWith. Statuses
        // or altered files therefore have to be set after publish, and a further publish brings
        // the normal answers back.
        for (const QString& name : QDir(site).entryList(QDir::Files)) QFile::remove(site + QLatin1Char('/') + name);
        // The description offers newVersion in every case; signedVersion changes only the
        // manifest, which lets a test make the two disagree.
        writeSite(QStringLiteral("WexmoraUpdate.xml"), description(newVersion, {{newVersion, QStringLiteral("New build")}}).toUtf8());
        if (!withInstaller) return;
        const QByteArray body(size, 'i');
        writeSite(QStringLiteral("WexmoraUpdate.exe"), body);
        // Three text lines tie the version, the length and the SHA-256 of the installer together,
        // for example version=3.2.0157, size=1000 and the hash in hex. The signature below is made
        // over exactly these bytes.
        const QByteArray manifest = "version=" + (signedVersion.isEmpty() ? newVersion : signedVersion).toLatin1() +
                                    "\nsize=" + QByteArray::number(size) + "\nsha256=" +
                                    QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "\n";
        writeSite(QStringLiteral("WexmoraUpdate.manifest"), manifest);
        // The wrong signature has 64 bytes, the length of a real Ed25519 signature, so its length
        // alone does not give it away.
        writeSite(QStringLiteral("WexmoraUpdate.manifest.sig"), signedBy ? keys->signature(manifest) : QByteArray(64, 'x'));
        if (signedBy) keys->sign(site + QStringLiteral("/WexmoraUpdate.exe"));
    }
    // Replaces a file of that name. The QFile closes at the end of the function, so the content is
    // written out before the next request.
    void writeSite(const QString& name, const QByteArray& body)
    {
        QFile f(site + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    // The site answers the file with that status (and its body).
    void answerWith(const QString& name, int status) { writeSite(name + QStringLiteral(".status"), QByteArray::number(status)); }
    // Compares with the exact installer path, so opening some other file would not count as
    // started.
    bool started() const { return log.contains(QStringLiteral("open: ") + installer()); }
    QString installer() const { return check.installerPath(); }

    FakeServer fake;
    QString site, tls;
    std::unique_ptr<TestKeys> keys;
    UpdateCheck check;
    bool syncRunning = false;
    bool answer = true;
    // Questions are kept apart from the log, so an empty log means no message, no notice, no start
    // and no exit, even if the user was asked.
    QStringList questions, log;
};

TEST_F(UpdateSite, QuietCheckOnlyPutsTheNoticeUp)
{
    // A newer version at start leads to one notice and nothing more: no question and no start.
    publish(QStringLiteral("3.2.0157"));
    check.run(true);
    EXPECT_EQ(log, QStringList{QStringLiteral("notice: Update available.")});
    EXPECT_TRUE(questions.isEmpty());

    log.clear();
    publish(QStringLiteral("3.2.0154"));
    check.run(true);
    EXPECT_TRUE(log.isEmpty()) << "the same version shows nothing at start";
    // The user asked this time, so the same version is offered again as a re-install.
    check.run(false);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral("Do you wish to re-install?")));
}

TEST_F(UpdateSite, ASignedInstallerIsStartedOnceThenTheProgramEnds)
{
    publish(QStringLiteral("3.10.0007"));
    // Moves from 3.9 to 3.10, so the offer also depends on the number-by-number comparison.
    check.cCurrentVersion = QStringLiteral("3.9.0012");
    check.run(false);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("You are current running version 3.9.0012. Version 3.10.0007 is available.")));
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Build\tNote\r\n") + QString(75, QLatin1Char('-')) +
                                      QStringLiteral("\r\n3.10.0007\tNew build\r\n\r\n")));
    // The whole list is compared: one start, then the exit, and no message besides.
    EXPECT_EQ(log, (QStringList{QStringLiteral("open: ") + installer(), QStringLiteral("exit")}));
    const QFileInfo info(installer());
    EXPECT_TRUE(info.isExecutable());
    // Masks the folder's permissions down to the write bits for group and others; zero means
    // neither is set.
    EXPECT_EQ(QFileInfo(info.absolutePath()).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther), 0)
        << "nobody else may swap the installer between check and start";
}

TEST_F(UpdateSite, NothingRunsWithoutAValidSignatureOrAnswer)
{
    struct Case {
        const char* what;
        bool installer;
        bool signedBy;
        bool removeSignature;
        bool yes;
    };
    // The first three cases answer yes and fail on what the site holds: a bad signature, a missing
    // one, and no installer or manifest at all. The last has everything valid and depends on the
    // answer alone.
    for (const Case& c : {Case{"wrongly signed", true, false, false, true},
                          Case{"unsigned", true, true, true, true},
                          Case{"no installer", false, true, false, true},
                          Case{"answered no", true, true, false, false}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        questions.clear();
        publish(QStringLiteral("3.2.0157"), c.installer, c.signedBy);
        // Done after publish, which would write the signature again.
        if (c.removeSignature) QFile::remove(site + QStringLiteral("/WexmoraUpdate.manifest.sig"));
        answer = c.yes;
        check.run(false);
        // The question comes up in all four cases, so it is asked before the signature or the
        // installer has been judged.
        EXPECT_EQ(questions.size(), 1);
        EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFile::exists(installer())) << "an unverified download is not left to be run";
    }
}

// Only a 200 answer is the file asked for: an error page that carries the
// right bytes is still an error page.
TEST_F(UpdateSite, AnythingButA200AnswerIsRefusedThoughItsBodyIsValid)
{
    struct Case {
        const char* file;
        int status;
        bool asked;
    };
    // The 203 case shows that another status of the 2xx group is not enough. With the description
    // refused there is no version to offer, so that case alone expects no question.
    for (const Case& c : {Case{"WexmoraUpdate.manifest.sig", 500, true}, Case{"WexmoraUpdate.manifest", 500, true},
                          Case{"WexmoraUpdate.exe", 500, true}, Case{"WexmoraUpdate.exe", 203, true},
                          Case{"WexmoraUpdate.xml", 500, false}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.status));
        log.clear();
        questions.clear();
        publish(QStringLiteral("3.2.0157"));
        answerWith(QString::fromLatin1(c.file), c.status);
        check.run(false);
        EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
        EXPECT_FALSE(started()) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFile::exists(installer()));
    }
    // Publishing again clears the status files. This run succeeds with the same content, so the
    // refusals above came from the status.
    publish(QStringLiteral("3.2.0157"));
    check.run(false);
    EXPECT_TRUE(started()) << "the same site answering 200 is accepted";
}

// The signature binds the version: an older installer, validly signed for
// what it is, offered under a higher number, is not started.
TEST_F(UpdateSite, AnInstallerWhoseSignedVersionIsNotNewerIsRefused)
{
    struct Case {
        const char* what;
        const char* offered;
        const char* signedAs;
    };
    // With 3.2.0154 running, the first case is signed for less than is offered, and the second for
    // more, so the signed version has to match the offer. In the third both agree, but on a
    // version older than the running one.
    for (const Case& c : {Case{"older signed, offered as newer", "3.2.0157", "3.2.0150"},
                          Case{"newer signed, offered as another", "3.2.0157", "3.2.0158"},
                          Case{"older offered and signed", "3.2.0150", "3.2.0150"}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        publish(QString::fromLatin1(c.offered), true, true, 1000, QString::fromLatin1(c.signedAs));
        check.run(false);
        EXPECT_FALSE(started()) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFile::exists(installer()));
    }
    // What the user asked to re-install is the running version itself.
    log.clear();
    // An equal version is accepted, so the rule is not older, rather than strictly newer.
    publish(QStringLiteral("3.2.0154"));
    check.run(false);
    EXPECT_TRUE(started());
}

TEST_F(UpdateSite, ADownloadAboveTheLimitIsRefused)
{
    // Limit 65536 bytes, installer 102400: manifest and signature are valid, so the limit alone
    // decides.
    check.nMaxInstallerBytes = 64 * 1024;
    publish(QStringLiteral("3.2.0157"), true, true, 100 * 1024);
    check.run(false);
    EXPECT_FALSE(started()) << "signed, but larger than the limit";
    EXPECT_FALSE(QFile::exists(installer()));

    // The site sends more than the signed size: stopped there.
    check.nMaxInstallerBytes = 512LL * 1024 * 1024;
    publish(QStringLiteral("3.2.0157"), true, true, 1000);
    // Overwrites the installer only. The signed manifest still says 1000 bytes while the site now
    // sends 2097152.
    writeSite(QStringLiteral("WexmoraUpdate.exe"), QByteArray(2 * 1024 * 1024, 'i'));
    int largest = 0;
    check.makeClient = [&] {
        class Counting : public bkwHTTPUpdate {
        public:
            // A class inside a function cannot use that function's local variables, so the counter
            // is reached through a pointer.
            int* largest = nullptr;
            void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) override
            {
                if (reads > 0) *largest = std::max(*largest, int(bytes));
                // The base handler still gets each chunk, so counting does not alter the download.
                bkwHTTPUpdate::OnHTTPBufferUpdate(bytes, reads, chunk);
            }
        };
        auto c = std::make_unique<Counting>();
        c->largest = &largest;
        c->cCAFile = (tls + QStringLiteral("/ca.pem")).toStdString();
        return std::unique_ptr<bkwHTTPUpdate>(std::move(c));
    };
    check.run(false);
    EXPECT_FALSE(started());
    EXPECT_FALSE(QFile::exists(installer()));
    EXPECT_LT(largest, 2 * 1024 * 1024) << "the download is not read to its end";
}

// A check the user asked for says why it could not tell; the one at start
// stays silent.
TEST_F(UpdateSite, NoAnswerIsSaidWhenAskedAndSilentAtStart)
{
    const QString kept = check.cUpdateSite;
    const struct {
        const char* what;
        QString site;
        QByteArray description;  // null: none published
        // The missing first letter in "onnect" lets the text match both Connect and connect.
        QString said;            // what the message holds besides its opening
    } cases[] = {
        {"not published", kept, {}, QStringLiteral("it answered 404 for ") + kept + QStringLiteral("WexmoraUpdate.xml")},
        {"nobody listens", QStringLiteral("https://127.0.0.1:1/"), {}, QStringLiteral("onnect")},
        {"no version", kept, "<update><program></program></update>",
         kept + QStringLiteral("WexmoraUpdate.xml names no version")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called only to empty the folder and its statuses; the description it writes is removed
        // at once, and a case may then put its own in place.
        publish(QStringLiteral("3.2.0157"), false);
        QFile::remove(site + QStringLiteral("/WexmoraUpdate.xml"));
        if (!c.description.isNull()) writeSite(QStringLiteral("WexmoraUpdate.xml"), c.description);
        check.cUpdateSite = c.site;
        log.clear();
        // The quiet run goes first, so that its empty log can be checked before the asked run adds
        // its one message.
        check.run(true);
        EXPECT_TRUE(log.isEmpty()) << log.join('|').toStdString();
        check.run(false);
        EXPECT_TRUE(questions.isEmpty());
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("stop: The update site could not be reached ("))) << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(c.said)) << log[0].toStdString();
    }
    // The second case pointed the check at another address, so the fixture's own site is put back
    // before the next part.
    check.cUpdateSite = kept;
    log.clear();

    publish(QStringLiteral("3.2.0157"));
    // The asked check stops with a message while sync runs, although a newer version is there; the
    // quiet one still shows its notice.
    syncRunning = true;
    check.run(false);
    EXPECT_EQ(log, QStringList{QStringLiteral("stop: Cannot update while sync is running on another workstation.")});
    log.clear();
    check.run(true);
    EXPECT_EQ(log, QStringList{QStringLiteral("notice: Update available.")}) << "the quiet check does not ask";
}

// Cancel pressed during the download: the progress window asks its own
// question; No lets the download go on, Yes stops it and nothing runs.
TEST_F(UpdateSite, CancelQuestionDecidesWhetherTheDownloadGoesOn)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        log.clear();
        // Large enough for a third read: with the 16384 bytes that workBufferFor gives for this
        // size, the download would take 62.
        publish(QStringLiteral("3.2.0157"), true, true, 1000000);
        auto& a = makeApp();
        // 6 stands for Yes and 7 for No in the message box. This is apart from the fixture's
        // answer, which stays true so that the update itself is accepted.
        a.answer = confirm ? 6 : 7;
        int pressed = 0;
        check.makeClient = [&] {
            class Pressing : public bkwHTTPUpdate {
            public:
                int* count = nullptr;
                QString ca;
                void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) override
                {
                    // Presses once per download, on the third read, and only if a progress window
                    // exists. The chunk is then passed on to the base handler as usual.
                    if (reads == 3 && oProgress()) {
                        QMetaObject::invokeMethod(oProgress(), "cancel");
                        ++*count;
                    }
                    bkwHTTPUpdate::OnHTTPBufferUpdate(bytes, reads, chunk);
                }
            };
            auto c = std::make_unique<Pressing>();
            c->count = &pressed;
            c->cCAFile = (tls + QStringLiteral("/ca.pem")).toStdString();
            return std::unique_ptr<bkwHTTPUpdate>(std::move(c));
        };
        check.run(false);
        // Shows that Cancel really was pressed; otherwise the No round could succeed without the
        // question.
        EXPECT_GE(pressed, 1);
        ASSERT_FALSE(a.boxes.isEmpty());
        EXPECT_TRUE(a.boxes.last().text.contains(QStringLiteral("Cancel this process?")));
        if (confirm) {
            EXPECT_TRUE(log.isEmpty());
            EXPECT_FALSE(QFile::exists(installer()));
        } else {
            EXPECT_EQ(log, (QStringList{QStringLiteral("open: ") + installer(), QStringLiteral("exit")}));
        }
        // Each round makes its own application, so this one is deleted before makeApp is called
        // again.
        delete app.data();
    }
}

TEST_F(UpdateSite, TheApplicationMakesItsClientByKey)
{
    // The caller owns the object made, so it is held in a unique_ptr, and client only points into
    // it. The cast gives null for another class, which the ASSERT catches before the fields are
    // read.
    std::unique_ptr<QObject> made(factory->make(QStringLiteral("HTTPUpdate")));
    auto* client = qobject_cast<bkwHTTPUpdate*>(made.get());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->cCaption, QStringLiteral("Downloading update..."));
    EXPECT_FALSE(client->lShowDialog);
}

} // namespace
