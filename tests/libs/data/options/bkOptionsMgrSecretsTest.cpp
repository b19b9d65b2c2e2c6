/*
 * Checks that an option named in the manager's secret list is sealed in the XML file while the
 * parent object sees it in plain text. Each test starts a manager on a Login object, reads the
 * file as raw bytes, and mostly starts a second pair on the same file to see what comes back.
 */
#include "bkOptionsMgr.h"

#include "OptionsTestSupport.h"
#include "SecretBox.h"

namespace {

// The file names a property without its type letter and in lower case: cPassword is stored as the
// element password.
class Login : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cUser MEMBER cUser)
    Q_PROPERTY(QString cPassword MEMBER cPassword)

public:
    QString cUser = QStringLiteral("clerk");
    QString cPassword;
};

class OptionsMgrSecretsTest : public opts::OptionsTest {
protected:
    QString file() const { return path(QStringLiteral("global/login.xml")); }
    bool start(bkOptionsMgr& mgr, Login& parent)
    {
        // The callback sets up the manager within init, before the files are read. The secret list
        // is spelled in capitals on purpose, since it must match cPassword all the same.
        return mgr.init(&parent, [&](bkOptionsMgr& m) {
            m.setProperty("cOptionsListGlobal", QStringLiteral("cUser,cPassword"));
            m.setProperty("cPrefsFileGlobal", file());
            m.setProperty("cXMLHeader", QStringLiteral("<Login/>"));
            m.setProperty("cSecretList", QStringLiteral("CPASSWORD"));
        });
    }
};

TEST_F(OptionsMgrSecretsTest, SecretIsWrittenSealedAndReadBackPlain)
{
    Login parent;
    parent.cPassword = QStringLiteral("s3cret-pw");
    bkOptionsMgr mgr;
    // No file exists yet, so this start writes one from the parent's current values.
    ASSERT_TRUE(start(mgr, parent));
    const QByteArray text = read(file());
    EXPECT_FALSE(text.contains("s3cret-pw")) << text.constData();
    EXPECT_TRUE(text.contains("<password>aesgcm:")) << text.constData();
    EXPECT_TRUE(text.contains("<user>clerk</user>"));

    Login again;
    bkOptionsMgr second;
    ASSERT_TRUE(start(second, again));
    EXPECT_EQ(again.cPassword, QStringLiteral("s3cret-pw"));
}

TEST_F(OptionsMgrSecretsTest, PlainValueInAnOldFileIsSealedByTheLoadThatReadsIt)
{
    write(file(), "<Login><user>clerk</user><password>old-plain</password></Login>");
    Login parent;
    bkOptionsMgr mgr;
    // No save follows: starting the manager alone must replace the plain password in the file.
    ASSERT_TRUE(start(mgr, parent));
    EXPECT_EQ(parent.cPassword, QStringLiteral("old-plain"));
    const QByteArray text = read(file());
    EXPECT_FALSE(text.contains("old-plain")) << text.constData();
    EXPECT_TRUE(text.contains("<password>aesgcm:")) << text.constData();
    EXPECT_TRUE(text.contains("<user>clerk</user>"));

    Login again;
    bkOptionsMgr second;
    ASSERT_TRUE(start(second, again));
    EXPECT_EQ(again.cPassword, QStringLiteral("old-plain"));
}

TEST_F(OptionsMgrSecretsTest, SealedValueOfAnotherKeyReadsEmptyAndIsKeptAsStored)
{
    bk::SecretBox other(path(QStringLiteral("other.key")));
    const QString foreign = other.seal(QStringLiteral("theirs"));
    // This installation's key exists, so the foreign value simply does not open.
    bk::SecretBox(QString()).seal(QStringLiteral("warm-up"));
    // The foreign text has the sealed form but was made with the key in other.key.
    write(file(), ("<Login><user>clerk</user><password>" + foreign + "</password></Login>").toUtf8());
    Login parent;
    bkOptionsMgr mgr;
    ASSERT_TRUE(start(mgr, parent));
    EXPECT_TRUE(parent.cPassword.isEmpty());
    // The empty password means "could not be read", so an unchanged value must put the stored text
    // back and not overwrite it with nothing.
    ASSERT_TRUE(mgr.save());
    EXPECT_TRUE(read(file()).contains(foreign.toUtf8()));

    // A new value is a real change and does replace the foreign text.
    parent.cPassword = QStringLiteral("new-one");
    ASSERT_TRUE(mgr.save());
    EXPECT_FALSE(read(file()).contains(foreign.toUtf8()));
}

} // namespace

#include "bkOptionsMgrSecretsTest.moc"
