/*
 * Drives an options store through its two JSON files, one for the user and one global, and checks
 * both the properties it sets and the bytes it leaves on disk. A test names the files with
 * setFiles, calls init, then load or save for both scopes or for one named scope. Secrets go
 * through a key file in the global folder, so several tests swap or remove that key between one
 * store and the next. A fresh store object stands for another workstation or a later start, since
 * files and key are what it shares with the earlier one. Messages are collected by the fixture's
 * services.
 */
#include "bkOptionsJSON.h"

#include "OptionsTestSupport.h"
#include "QObjectAdapter.h"
#include "errorNumber.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

namespace {

// The store of a back-office profile: it keeps its own properties.
class ShopOptions : public bkOptionsJSON {
public:
    // The third argument puts an option in the user file, the fourth has its value enciphered.
    // Five options leave the third at false and two set it, which are the counts the first-run
    // test expects. A new option here changes those counts.
    void registerOptions() override
    {
        registerOption(QStringLiteral("cDBType"), QStringLiteral("native"));
        registerOption(QStringLiteral("nBatchSize"), 10);
        registerOption(QStringLiteral("lSyncImages"), true);
        registerOption(QStringLiteral("dLastPurge"), QDate(2024, 1, 31));
        registerOption(QStringLiteral("cApiPassword"), QString(), false, true);
        registerOption(QStringLiteral("cUserName"), QStringLiteral("clerk"), true);
        registerOption(QStringLiteral("cUserToken"), QString(), true, true);
    }
};

// Names are matched without regard to case: the first-run test asks for "cdbtype" and gets the
// option registered as cDBType.
QVariant prop(QObject* o, const char* name) { return bk::QObjectAdapter::readProperty(o, name); }

// A value as the older scheme wrote it, made here independently of the store.
QString legacyEncipher(const QString& text, const QByteArray& keyText)
{
    // AES-256 takes exactly 32 bytes of key, so a longer text is cut and a shorter one filled up
    // with zero bytes. The 11-byte key text used below gets 21 of them.
    QByteArray key = keyText.left(32);
    key.append(QByteArray(32 - key.size(), '\0'));
    const unsigned char iv[16] = {};
    // The cipher works on the UTF-16 bytes of the text, two for each unit that size() counts. A
    // 16-character text such as the one in the old-scheme test gives 32 bytes.
    QByteArray in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Block padding adds between 1 and 16 bytes, so 16 spare bytes are enough. Input of 32 bytes
    // fills whole blocks and still gets a full block of padding, 48 bytes in all.
    QByteArray out(in.size() + 16, '\0');
    int len = 0, total = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), iv);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                      reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
    total = len;
    // The last block goes behind what the update wrote, and len is set anew to the size of that
    // block. Hence total has to be taken before this call.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len);
    EVP_CIPHER_CTX_free(ctx);
    // Cuts off the unused spare bytes; left in, they would be encoded too and the text would not
    // decipher.
    out.truncate(total + len);
    return QString::fromLatin1(out.toBase64());
}

class OptionsJSONTest : public opts::OptionsTest {
protected:
    QString userFile() const { return path(QStringLiteral("Options/Shop.json")); }
    QString globalFile() const { return path(QStringLiteral("global/Options/Shop.json")); }

    // Returns void because ASSERT_TRUE can only be used in such a function. A failed init ends
    // this helper and is recorded as a failure of the test.
    void start(ShopOptions& store, bool noDefaults = false)
    {
        store.setFiles(userFile(), globalFile());
        store.setNoDefaults(noDefaults);
        // With no target object the values become properties of the store itself, which is why the
        // tests read them from the store.
        ASSERT_TRUE(store.init(nullptr));
    }
};

// Nothing is on disk yet, so the defaults must reach the properties and both files. The date is
// stored as ISO text and the member names in lower case.
TEST_F(OptionsJSONTest, FirstRunGivesDefaultsAndWritesBothFiles)
{
    ShopOptions store;
    start(store);
    EXPECT_EQ(store.nCountGlobal(), 5);
    EXPECT_EQ(store.nCountUser(), 2);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(prop(&store, "cdbtype").toString(), QStringLiteral("native"));
    EXPECT_EQ(prop(&store, "nBatchSize").toInt(), 10);
    EXPECT_TRUE(prop(&store, "lSyncImages").toBool());
    EXPECT_EQ(prop(&store, "dLastPurge").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(prop(&store, "cUserName").toString(), QStringLiteral("clerk"));

    const QByteArray global = read(globalFile());
    EXPECT_TRUE(global.contains("\"cdbtype\": \"native\"")) << global.constData();
    EXPECT_TRUE(global.contains("\"dlastpurge\": \"2024-01-31\""));
    // Lines end in CR LF, whatever the platform.
    EXPECT_TRUE(global.contains(",\r\n"));
    EXPECT_TRUE(read(userFile()).contains("\"cusername\": \"clerk\""));
    // The folder listing must hold the options file alone: a temporary file left over from writing
    // would show up here.
    EXPECT_EQ(entries(QFileInfo(globalFile()).path()), QStringList{QStringLiteral("Shop.json")});
}

// Two cases in one start: the user file is missing while the global one exists but lacks
// lSyncImages. With defaults switched off, a missing file keeps the value the target already has,
// "already loaded" and not "clerk". A member missing from a file that exists still gets its
// default.
TEST_F(OptionsJSONTest, NoDefaultsKeepsTheTargetsValuesForAMissingFile)
{
    write(path(QStringLiteral("global/Shop.json")), "{\"cdbtype\": \"sql\", \"nbatchsize\": 25}");
    QObject app;
    app.setProperty("cUserName", QStringLiteral("already loaded"));
    ShopOptions store;
    store.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    store.setNoDefaults(true);
    // Here the values go to a separate object, as dynamic properties. Its cUserName has to be set
    // before this call to count as loaded earlier.
    ASSERT_TRUE(store.init(&app));
    ASSERT_TRUE(store.load());
    EXPECT_EQ(app.property("cUserName").toString(), QStringLiteral("already loaded"));
    EXPECT_EQ(app.property("cDBType").toString(), QStringLiteral("sql"));
    EXPECT_EQ(app.property("nBatchSize").toInt(), 25);
    EXPECT_TRUE(app.property("lSyncImages").toBool()) << "missing from the file: the default";
    EXPECT_TRUE(read(userFile()).contains("\"cusername\": \"already loaded\""));
}

TEST_F(OptionsJSONTest, FileValuesAreMatchedAndConverted)
{
    // Taking "/Options" out of the path gives global/Shop.json, the file named in setFiles below.
    // The content mixes the case of names, holds a number and a logical as text, an empty date,
    // and a member that is not registered.
    write(globalFile().replace(QStringLiteral("/Options"), QString()),
          "{\"CDBTYPE\": \"sql\", \"nBatchSize\": \"30\", \"lsyncimages\": \"false\", \"dlastpurge\": \"\", "
          "\"cStale\": \"dropped\"}");
    ShopOptions store;
    store.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(store.init(nullptr));
    // The scope name is matched without regard to case. Since one scope alone is loaded, the user
    // file must not come into being as a side effect.
    ASSERT_TRUE(store.load(QStringLiteral("GLOBAL")));
    EXPECT_FALSE(QFile::exists(userFile())) << "the user scope was not asked for";
    EXPECT_EQ(prop(&store, "cDBType").toString(), QStringLiteral("sql"));
    const QVariant batch = prop(&store, "nBatchSize");
    // Either integer type will do, but text will not: a plain toInt() check would also pass for
    // the string "30".
    EXPECT_TRUE(batch.typeId() == QMetaType::LongLong || batch.typeId() == QMetaType::Int);
    EXPECT_EQ(batch.toInt(), 30);
    EXPECT_FALSE(prop(&store, "lSyncImages").toBool());
    EXPECT_FALSE(prop(&store, "dLastPurge").toDate().isValid());

    // Saving puts the file in order: the text "30" becomes the number 30, the empty date stays an
    // empty text, and the unregistered member is gone. Names are written in lower case, so
    // "cstale" is the spelling to look for.
    ASSERT_TRUE(store.save(QStringLiteral("global")));
    const QByteArray text = read(path(QStringLiteral("global/Shop.json")));
    EXPECT_FALSE(text.contains("cstale"));
    EXPECT_TRUE(text.contains("\"nbatchsize\": 30"));
    EXPECT_TRUE(text.contains("\"dlastpurge\": \"\""));

    ShopOptions other;
    other.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(other.init(nullptr));
    // An unknown scope is no error here: load returns true but reads nothing, so the property does
    // not even exist afterwards.
    EXPECT_TRUE(other.load(QStringLiteral("shared")));
    EXPECT_FALSE(bk::QObjectAdapter::hasProperty(&other, "cDBType"));
}

TEST_F(OptionsJSONTest, EncipheredValuesAreNotReadableInTheFile)
{
    ShopOptions store;
    start(store);
    ASSERT_TRUE(store.load());
    // The three blanks at the end are there to be lost: the other store below must read back the
    // value without them.
    bk::QObjectAdapter::writeProperty(&store, "cApiPassword", QStringLiteral("s3cret-pass   "));
    bk::QObjectAdapter::writeProperty(&store, "cUserToken", QStringLiteral("tok-42"));
    ASSERT_TRUE(store.save());

    const QByteArray global = read(globalFile());
    EXPECT_FALSE(global.contains("s3cret")) << global.constData();
    // The prefix marks the value as sealed. Checking for it as well as for the absent plain text
    // shows that the secret was stored, not just left out.
    EXPECT_TRUE(global.contains("\"capipassword\": \"aesgcm:"));
    EXPECT_FALSE(read(userFile()).contains("tok-42"));

    // The key is the installation's, in the global folder, for its owner only.
    const QFileInfo key(path(QStringLiteral("global/Wexmora.key")));
    ASSERT_TRUE(key.exists());
    // The mask picks the read and write rights of group and others; none of them may remain.
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // Another workstation of the installation reads them back.
    ShopOptions other;
    // The same two files, and so the same key file beside them, are what lets this store read the
    // secrets.
    start(other);
    ASSERT_TRUE(other.load());
    EXPECT_EQ(prop(&other, "cApiPassword").toString(), QStringLiteral("s3cret-pass"));
    EXPECT_EQ(prop(&other, "cUserToken").toString(), QStringLiteral("tok-42"));

    // Another installation, with a key of its own, cannot.
    bk::SecretBox(path(QStringLiteral("elsewhere.key"))).seal(QStringLiteral("makes its key"));
    ShopOptions stranger;
    // The key file has to be named before start, which runs init.
    stranger.setProperty("cKeyFile", path(QStringLiteral("elsewhere.key")));
    start(stranger);
    EXPECT_FALSE(stranger.load());
    // A value that cannot be deciphered reads as empty; the stored text must not be handed out in
    // its place.
    EXPECT_EQ(prop(&stranger, "cApiPassword").toString(), QString());
    EXPECT_TRUE(stranger.cErrorText().contains(QStringLiteral("cannot be deciphered")));
    // Covers the messages of the three stores above: not even the sealed form of a secret may get
    // into a trace.
    for (const QString& t : services.traces) EXPECT_FALSE(t.contains(QStringLiteral("aesgcm:")));
}

// A value of the older scheme has no "aesgcm:" prefix. It must be read with the older key, and the
// next save must replace it by the new form, which a further store then reads. The letter ä shows
// that text beyond ASCII survives both schemes.
TEST_F(OptionsJSONTest, OldSchemeValueIsReadAndEncipheredAnew)
{
    const QString old = legacyEncipher(QStringLiteral("hunter2 pässword"), "%k1ndl3b0x9");
    write(path(QStringLiteral("global/Shop.json")), "{\"capipassword\": \"" + old.toLatin1() + "\"}");
    ShopOptions store;
    store.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(store.init(nullptr));
    ASSERT_TRUE(store.load());
    EXPECT_EQ(prop(&store, "cApiPassword").toString(), QStringLiteral("hunter2 pässword"));

    ASSERT_TRUE(store.save());
    const QByteArray text = read(path(QStringLiteral("global/Shop.json")));
    EXPECT_FALSE(text.contains(old.toLatin1()));
    EXPECT_TRUE(text.contains("\"capipassword\": \"aesgcm:")) << text.constData();

    ShopOptions again;
    again.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(again.init(nullptr));
    ASSERT_TRUE(again.load());
    EXPECT_EQ(prop(&again, "cApiPassword").toString(), QStringLiteral("hunter2 pässword"));

    // The old key text is a setting: a wrong one reads nothing.
    ShopOptions wrongKey;
    // decrypt needs neither files nor init, so the older scheme can be tried on a bare store. The
    // key text is set first, as it takes part in the call.
    wrongKey.setProperty("cLegacyKey", QStringLiteral("other-key!!"));
    EXPECT_EQ(wrongKey.decrypt(old), QString());
}

// One store loads a good file, then meets three bad ones in turn. Its values differ from the
// defaults, "sql" against "native" and 40 against 10, so a fall back to defaults would be noticed.
TEST_F(OptionsJSONTest, UnreadableFileLeavesTheLoadedValuesUntouched)
{
    write(path(QStringLiteral("global/Shop.json")), "{\"cdbtype\": \"sql\", \"nbatchsize\": 40}");
    ShopOptions store;
    store.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(store.init(nullptr));
    ASSERT_TRUE(store.load());
    ASSERT_EQ(prop(&store, "cDBType").toString(), QStringLiteral("sql"));

    // Cut off in the middle, empty, and well-formed JSON that is an array instead of an object.
    // All three count as unreadable.
    const QByteArray cases[] = {"{\"cdbtype\": \"native\", \"nbatch", "", "[1, 2]"};
    for (const QByteArray& broken : cases) {
        SCOPED_TRACE(broken.constData());
        write(path(QStringLiteral("global/Shop.json")), broken);
        // Emptied in each round, so that the trace found below cannot be one from the round
        // before.
        services.traces.clear();
        EXPECT_FALSE(store.load());
        EXPECT_EQ(prop(&store, "cDBType").toString(), QStringLiteral("sql"));
        EXPECT_EQ(prop(&store, "nBatchSize").toInt(), 40);
        EXPECT_TRUE(store.cErrorText().contains(QStringLiteral("cannot be read"))) << store.cErrorText().toStdString();
        EXPECT_TRUE(services.traces.contains(QStringLiteral("bkOptionsJSON: ") + store.cErrorText()));
        EXPECT_EQ(read(path(QStringLiteral("global/Shop.json"))), broken) << "not rewritten with defaults";
    }
}

// The text a member of an options file holds.
QString member(const QByteArray& text, const char* name)
{
    // Text that does not parse, a member that is missing and a value that is not a string all give
    // an empty string. Tests that compare two results must therefore make sure that one of them is
    // not empty.
    return QJsonDocument::fromJson(text).object().value(QLatin1String(name)).toString();
}

// For each way of losing the key: store secrets, spoil the key, load and save, then put the key
// back. A save made while the key is unusable must not destroy the sealed texts, or bringing the
// key back would be of no help.
TEST_F(OptionsJSONTest, MissingReplacedOrDamagedKeyCostsNoSecret)
{
    // The says member is a piece of the expected error text; key is what the key file holds
    // afterwards, where an empty value means that there is no file.
    struct KeyCase { const char* name; const char* says; QByteArray key; };
    // The replaced key is the Base64 text of 32 bytes, well formed but not the one that sealed the
    // values, so the failure comes at deciphering and not at reading the key.
    const KeyCase cases[] = {
        {"missing", "is missing", {}},
        {"replaced", "cannot be deciphered", QByteArray(32, 'x').toBase64() + '\n'},
        {"damaged", "is damaged", "c2hvcnQ=\n"},
    };
    const QString keyFile = path(QStringLiteral("global/Wexmora.key"));
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts as a first run with a new key. A file kept from the round before would
        // bring its own secrets or a spoiled key.
        for (const QString& f : {userFile(), globalFile(), keyFile}) QFile::remove(f);
        {
            ShopOptions first;
            start(first);
            ASSERT_TRUE(first.load());
            bk::QObjectAdapter::writeProperty(&first, "cDBType", QStringLiteral("sql"));
            bk::QObjectAdapter::writeProperty(&first, "cApiPassword", QStringLiteral("s3cret-pass"));
            bk::QObjectAdapter::writeProperty(&first, "cUserName", QStringLiteral("ann"));
            bk::QObjectAdapter::writeProperty(&first, "cUserToken", QStringLiteral("tok-42"));
            ASSERT_TRUE(first.save());
        }
        const QByteArray key = read(keyFile);
        const QString password = member(read(globalFile()), "capipassword");
        const QString token = member(read(userFile()), "cusertoken");
        // Guards the comparisons further down: had nothing been sealed, they might just compare
        // two empty texts.
        ASSERT_TRUE(bk::SecretBox::isSealed(password));
        QFile::remove(keyFile);
        if (!c.key.isEmpty()) write(keyFile, c.key);

        // Both scopes fail alike; what is not enciphered is the file's.
        ShopOptions later;
        start(later);
        EXPECT_FALSE(later.load());
        // The message names the key file in the platform's own spelling, so that a user can find
        // the file to restore.
        EXPECT_TRUE(later.cErrorText().contains(QDir::toNativeSeparators(keyFile))) << later.cErrorText().toStdString();
        EXPECT_TRUE(later.cErrorText().contains(QLatin1String(c.says))) << later.cErrorText().toStdString();
        EXPECT_EQ(prop(&later, "cDBType").toString(), QStringLiteral("sql"));
        EXPECT_EQ(prop(&later, "cUserName").toString(), QStringLiteral("ann"));
        EXPECT_EQ(prop(&later, "cApiPassword").toString(), QString());
        // Each scope holds a secret of its own, so loading just one of them fails as well.
        EXPECT_FALSE(later.load(QStringLiteral("user")));
        EXPECT_FALSE(later.load(QStringLiteral("global")));

        // A save writes the stored texts back as they were, and makes no key.
        EXPECT_TRUE(later.save()) << later.cErrorText().toStdString();
        EXPECT_EQ(member(read(globalFile()), "capipassword"), password);
        EXPECT_EQ(member(read(userFile()), "cusertoken"), token);
        EXPECT_EQ(member(read(globalFile()), "cdbtype"), QStringLiteral("sql"));
        EXPECT_EQ(read(keyFile), c.key);
        // In the missing case c.key is empty, and the comparison above could not tell an empty
        // file from none. This check does.
        EXPECT_EQ(QFile::exists(keyFile), !c.key.isEmpty());

        // With the key back, nothing was lost.
        write(keyFile, key);
        ShopOptions restored;
        start(restored);
        EXPECT_TRUE(restored.load()) << restored.cErrorText().toStdString();
        EXPECT_EQ(prop(&restored, "cApiPassword").toString(), QStringLiteral("s3cret-pass"));
        EXPECT_EQ(prop(&restored, "cUserToken").toString(), QStringLiteral("tok-42"));
    }
}

// Differs from the test before in that the secret is changed while the key is gone. Now the save
// would have to encipher, and a new key made for it would shut out the older secrets for good, so
// the save must be refused.
TEST_F(OptionsJSONTest, NoNewKeyIsMadeForANewSecretWhileTheKeyIsMissing)
{
    const QString keyFile = path(QStringLiteral("global/Wexmora.key"));
    {
        ShopOptions first;
        start(first);
        ASSERT_TRUE(first.load());
        bk::QObjectAdapter::writeProperty(&first, "cApiPassword", QStringLiteral("s3cret-pass"));
        ASSERT_TRUE(first.save());
    }
    // Kept to show that the refused save leaves the file as it was, byte for byte.
    const QByteArray global = read(globalFile());
    QFile::remove(keyFile);

    ShopOptions later;
    start(later);
    EXPECT_FALSE(later.load());
    bk::QObjectAdapter::writeProperty(&later, "cApiPassword", QStringLiteral("typed-anew"));
    EXPECT_FALSE(later.save(QStringLiteral("global")));
    EXPECT_TRUE(later.cErrorText().contains(QDir::toNativeSeparators(keyFile) + QStringLiteral(" is missing")))
        << later.cErrorText().toStdString();
    EXPECT_EQ(read(globalFile()), global);
    EXPECT_FALSE(QFile::exists(keyFile));
}

// Here the store has never read the file, so it holds defaults when the save comes. Writing them
// would wipe out what could still be rescued from the damaged file.
TEST_F(OptionsJSONTest, UnreadableFileIsNotSavedOver)
{
    const QString file = path(QStringLiteral("global/Shop.json"));
    const QByteArray cases[] = {"{\"cdbtype\": \"sql\", \"capipassw", "", "\x8f\x01\xfe random", "[1, 2]"};
    for (const QByteArray& broken : cases) {
        SCOPED_TRACE(broken.constData());
        write(file, broken);
        ShopOptions store;
        store.setFiles(userFile(), file);
        // An unreadable file does not make init fail; it is load and save that report it.
        ASSERT_TRUE(store.init(nullptr));
        EXPECT_FALSE(store.load());
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(store.cErrorText().contains(QDir::toNativeSeparators(file))) << store.cErrorText().toStdString();
        EXPECT_EQ(read(file), broken) << "not saved over with defaults";
        // The block holds for the scope whose file is unreadable. The user scope saves as usual.
        EXPECT_FALSE(store.save(QStringLiteral("global")));
        EXPECT_TRUE(store.save(QStringLiteral("user")));

        // Read again once mended, it is saved as usual.
        write(file, "{\"cdbtype\": \"sql\"}");
        // A successful load lifts the block; the file now differs from the default "native", so
        // the check below shows that read values were saved.
        ASSERT_TRUE(store.load());
        EXPECT_TRUE(store.save());
        EXPECT_EQ(member(read(file), "cdbtype"), QStringLiteral("sql"));

        // Removed on purpose, it is written anew.
        write(file, broken);
        EXPECT_FALSE(store.load());
        // The block ends with the file too: once it is gone there is nothing left to protect. What
        // gets written is "sql" from the last good load, even though the load just before failed.
        QFile::remove(file);
        EXPECT_TRUE(store.save());
        EXPECT_EQ(member(read(file), "cdbtype"), QStringLiteral("sql")) << "the values in use";
    }
}

TEST_F(OptionsJSONTest, WriteFailureIsARunTimeError)
{
    ShopOptions store;
    store.setFiles(userFile(), path(QStringLiteral("global/Shop.json")));
    ASSERT_TRUE(store.init(nullptr));
    // The folder is made after init, which needs the path still free. Writing a file of that name
    // must then fail, and save reports it by raising an error, not by returning false.
    QDir().mkpath(path(QStringLiteral("global/Shop.json"))); // a folder where the file should be
    EXPECT_EQ(bk::test::errorNumber([&] { store.save(QStringLiteral("global")); }), bk::err::FileAccessDenied);
}

// Without an application object the store traces through its parent.
class Tracer : public QObject {
    Q_OBJECT
public:
    // Invokable, so that it can be called by name on a parent known just as a QObject. The text
    // alone is kept.
    Q_INVOKABLE void trace(const QString& text, const QString&, bool, bool) { lines << text; }
    QStringList lines;
};

TEST_F(OptionsJSONTest, TracesGoToTheParentWithoutAnApplication)
{
    // Takes the services away before init, because the trace looked for below comes from init
    // itself.
    bk::AppServices::install(nullptr);
    Tracer parent;
    ShopOptions store;
    store.setFiles(userFile(), globalFile());
    ASSERT_TRUE(store.init(&parent));
    EXPECT_TRUE(parent.lines.contains(QStringLiteral("bkOptionsJSON: Updated Global counts")));
}

} // namespace

#include "bkOptionsJSONTest.moc"
