/*
 * Checks sealing and opening of text with a key kept in a file, and how that key file is made,
 * read and protected. Sealing creates the key file if there is none; a second box on the same path
 * can then open the value. The tests look at the file itself for its content, mode and group. One
 * process-wide flag makes hard links fail, so a test that sets it must clear it again.
 */
#include "SecretBox.h"

#include "OptionsTestSupport.h"
#include "errorNumber.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Read by the link() below, which serves the whole test program.
std::atomic<bool> g_refuseLinks{false};
}

// Hard links refused, as on a network share: this program's own link(),
// which the key file's maker calls in place of the C library's.
extern "C" int link(const char* from, const char* to) noexcept
{
    if (g_refuseLinks) {
        // EPERM is the error link() reports when a file system does not support hard links.
        errno = EPERM;
        return -1;
    }
    // With these arguments linkat() does what link() does; calling link() here would recurse
    // without end.
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

namespace {

class SecretBoxTest : public opts::OptionsTest {};

TEST_F(SecretBoxTest, SealedValuesOpenOnlyWithTheInstallationKey)
{
    bk::SecretBox box(path(QStringLiteral("global/a.key")));
    const QString sealed = box.seal(QStringLiteral("p@ss wörd"));
    EXPECT_TRUE(bk::SecretBox::isSealed(sealed));
    EXPECT_NE(box.seal(QStringLiteral("p@ss wörd")), sealed) << "a fresh nonce each time";
    EXPECT_EQ(box.open(sealed), QStringLiteral("p@ss wörd"));
    EXPECT_EQ(bk::SecretBox(path(QStringLiteral("global/a.key"))).open(sealed), QStringLiteral("p@ss wörd"));

    QString altered = sealed;
    // A becomes B and anything else becomes A, so the altered text is sure to differ from the
    // sealed one.
    altered[altered.size() - 3] = altered.at(altered.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(box.open(altered));
    bk::SecretBox other(path(QStringLiteral("global/b.key")));
    // Gives the other box a key of its own first, so that open() fails because of a different key
    // and not a missing file.
    other.seal(QStringLiteral("makes its key"));
    EXPECT_FALSE(other.open(sealed));
    EXPECT_FALSE(box.open(QStringLiteral("aesgcm:not base64!")));
}

TEST_F(SecretBoxTest, KeyFileDefaultsToTheGlobalFolderAndIsNeverReplaced)
{
    bk::SecretBox box;
    EXPECT_EQ(box.keyFile(), path(QStringLiteral("global/Wexmora.key")));
    const QString sealed = box.seal(QStringLiteral("x"));
    ASSERT_TRUE(QFile::exists(box.keyFile()));

    write(box.keyFile(), "short\n");
    bk::SecretBox reader;
    // A damaged key file raises an error, whereas a wrong key or altered text just gives a false
    // result. The file must also stay as it is, since a new key could not open what was sealed
    // before.
    EXPECT_EQ(bk::test::errorNumber([&] { reader.open(sealed); }), bk::err::InvalidOperation);
    EXPECT_EQ(read(box.keyFile()), QByteArray("short\n"));

    // Without a global folder there is no default place for the key.
    services.setGlobalPath(QString());
    EXPECT_EQ(bk::test::errorNumber([] { bk::SecretBox().seal(QStringLiteral("x")); }), bk::err::InvalidOperation);
}

TEST_F(SecretBoxTest, KeyFileIsMadeWhereHardLinksAreRefused)
{
    const QString keyFile = path(QStringLiteral("global/share.key"));
    g_refuseLinks = true;
    bk::SecretBox box(keyFile);
    QString sealed;
    // Catches an exception as well as reporting it, so the next line still runs and later tests
    // get their hard links back.
    EXPECT_NO_THROW(sealed = box.seal(QStringLiteral("x")));
    g_refuseLinks = false;
    // The key must be the sole entry: no temporary file may stay behind.
    EXPECT_EQ(entries(path(QStringLiteral("global"))), QStringList{QStringLiteral("share.key")});
    EXPECT_EQ(bk::SecretBox(keyFile).open(sealed), QStringLiteral("x"));
    EXPECT_EQ(QFileInfo(keyFile).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A folder shared by a group (group-writable or set-group-ID) gives its
// group the key to read; any other keeps it to its owner.
TEST_F(SecretBoxTest, KeyFileIsReadableByTheGroupOfAGroupSharedFolder)
{
    // Root may give the folder any group; anyone else only one of their own.
    const gid_t group = ::geteuid() == 0 ? gid_t(4242) : ::getegid();
    struct ModeCase { mode_t folder; mode_t key; bool folderGroup; };
    // The last two rows test the two signs of sharing apart: 0770 is group-writable without
    // set-group-ID, 02750 the reverse.
    const ModeCase cases[] = {
        {0755, 0600, false},
        {0700, 0600, false},
        {0770, 0640, true},
        {02750, 0640, true},
    };
    int n = 0;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = path(QStringLiteral("shared%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray name = QFile::encodeName(folder);
        ASSERT_EQ(::chown(name.constData(), uid_t(-1), group), 0);
        // Set explicitly, because the mode that mkpath() gives depends on the umask.
        ASSERT_EQ(::chmod(name.constData(), c.folder), 0);
        bk::SecretBox(folder + QStringLiteral("/Wexmora.key")).seal(QStringLiteral("x"));

        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/Wexmora.key")).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions and set-ID bits.
        EXPECT_EQ(st.st_mode & 07777, c.key);
        if (c.folderGroup) {
            // On Linux a new file normally takes its maker's group unless the folder has
            // set-group-ID, so under root the 0770 case shows that the key was given the folder's
            // group.
            EXPECT_EQ(st.st_gid, group);
        }
    }
}

} // namespace
