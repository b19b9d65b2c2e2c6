/*
 * Exercises the merchant feed options object through its file, options/MerchantFeeds.json under
 * the global path. Objects are made by key in the factory, their options are read and written by
 * name through QObjectAdapter, and "save" is invoked by name. What one object saves, a later one
 * must read back, so the file is the only link the tests rely on between them. The fixture sets
 * the paths and installs the services before it makes an object, since making one can already
 * write the file.
 */
#include "AppServices.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "registerMaintenanceClasses.h"
#include "wxOptionsMerchantCenterFeeds.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the message alone, so the class name in the expected traces is part of the message text
// itself.
class TraceServices : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList traces;
};

// The order in which the file must list its keys. The whole list is compared, so a new option has
// to be added here at its place in the file.
const QStringList kOrder{"cGoogleFeedFileName",   "cGoogleFeedTitle",       "cGooglePassword",
                         "cGoogleServerAddress",  "cGoogleStorefrontURL",   "cGoogleUserName",
                         "lGoogleFeedEnabled",    "lGoogleIncFamImagesWithMember", "lGoogleItemGroupIDAllProducts",
                         "nGooglePort",           "cMicrosoftServerAddress", "cMicrosoftUserName",
                         "cMicrosoftPassword",    "cMicrosoftFeedTitle",    "cMicrosoftFeedFileName",
                         "cMicrosoftStorefrontURL", "lMicrosoftFeedEnabled", "nMicrosoftPort",
                         "cFacebookSheetID",      "lFacebookFeedEnabled"};

class FeedSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        services.setGlobalPath(m_root.filePath("global/"));
        services.setAppHome(m_root.filePath("home/"));
        bk::AppServices::install(&services);
        bk::maintenance::registerClasses();
    }
    // The objects are released while the services are still installed, and the services are
    // uninstalled before the fixture that owns them is destroyed.
    void TearDown() override
    {
        for (QObject* o : m_made) bk::MemberKit::release(o);
        bk::AppServices::install(nullptr);
    }
    // Objects made here are released in TearDown, so tests must not release them. EXPECT is used
    // because a gtest ASSERT cannot stand in a function that returns a value.
    QObject* make(const char* key = "wxOptionsMerchantCenterFeeds")
    {
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        EXPECT_NE(o, nullptr);
        if (o) m_made << o;
        return o;
    }
    QString file() const { return m_root.filePath("global/options/MerchantFeeds.json"); }
    QByteArray fileText() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& text)
    {
        // A test may write the file before any object exists, so the folder may not be there yet.
        QDir().mkpath(m_root.filePath("global/options"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QVariant get(QObject* o, const char* name) { return bk::QObjectAdapter::readProperty(o, name); }
    static void set(QObject* o, const char* name, const QVariant& v) { bk::QObjectAdapter::writeProperty(o, name, v); }

    TraceServices services;
    QTemporaryDir m_root;
    QList<QObject*> m_made;
};

// A first start writes the file at once with every option in order; what a
// save writes the next object reads, the passwords sealed in the file.
TEST_F(FeedSettings, RoundTripInOrderWithSealedPasswords)
{
    QObject* first = make();
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_TRUE(services.traces.contains("wxOptionsMerchantCenterFeeds: Registering options..."));
    EXPECT_TRUE(services.traces.contains("wxOptionsMerchantCenterFeeds: Options registered"));
    EXPECT_EQ(get(first, "nGooglePort").toInt(), 19321);
    EXPECT_EQ(get(first, "nMicrosoftPort").toInt(), 19321);
    EXPECT_EQ(get(first, "cGoogleFeedFileName").toString(), "GoogleFeed.xml");
    EXPECT_EQ(get(first, "cMicrosoftFeedFileName").toString(), "MicrosoftFeed.txt");
    EXPECT_TRUE(get(first, "lGoogleItemGroupIDAllProducts").toBool());
    EXPECT_FALSE(get(first, "cGoogleServerAddress").toString().isEmpty());

    // The Options page's spellings reach the same options.
    set(first, "cGoogleUsername", "merchant-7");
    set(first, "cGoogleFeedFilename", "feed-7.xml");
    set(first, "cGooglePassword", "G-Secret-1");
    set(first, "cMicrosoftPassword", "M-Secret-2");
    set(first, "nMicrosoftPort", 2222);
    set(first, "lFacebookFeedEnabled", true);
    // The result only says that a method of this name and signature was found and called. Whether
    // the save worked shows in the file text below.
    ASSERT_TRUE(QMetaObject::invokeMethod(first, "save", Q_ARG(QString, QString())));

    const QByteArray text = fileText();
    EXPECT_FALSE(text.contains("G-Secret-1"));
    EXPECT_FALSE(text.contains("M-Secret-2"));
    // The keys in the order of the table (the store writes names in lower
    // case; they compare without regard to case).
    QStringList keys;
    // The lines are scanned as text because QJsonObject sorts its keys and would hide their order.
    // A line such as "ngoogleport": 2200, gives ngoogleport, the part between its first two
    // quotes.
    for (const QString& line : QString::fromUtf8(text).split('\n'))
        if (line.trimmed().startsWith('"')) keys << line.trimmed().section('"', 1, 1);
    QStringList order;
    for (const QString& k : kOrder) order << k.toLower();
    EXPECT_EQ(keys, order);

    // Made under the factory's other key, which must lead to the same stored options.
    QObject* second = make("MCFeedOptions");
    EXPECT_EQ(get(second, "cGoogleUserName").toString(), "merchant-7");
    EXPECT_EQ(get(second, "cGoogleFeedFileName").toString(), "feed-7.xml");
    EXPECT_EQ(get(second, "cGooglePassword").toString(), "G-Secret-1");
    EXPECT_EQ(get(second, "cMicrosoftPassword").toString(), "M-Secret-2");
    EXPECT_EQ(get(second, "nMicrosoftPort").toInt(), 2222);
    EXPECT_TRUE(get(second, "lFacebookFeedEnabled").toBool());
}

// Files written by hand or by an earlier version.
TEST_F(FeedSettings, OlderFilesAreReadAsTheyMeant)
{
    // Holds only some of the options, the port as a string and the password in plain text.
    writeFile(R"({"cGoogleUserName": "m-1", "cGooglePassword": "Plain-Pw-3", "nGooglePort": "2200",
                  "lGoogleFeedEnabled": true})");
    QObject* o = make();
    EXPECT_EQ(get(o, "cGooglePassword").toString(), "Plain-Pw-3");
    const QVariant port = get(o, "nGooglePort");
    // toInt() would also turn the string "2200" into 2200, so the type is checked separately to
    // prove the conversion on load.
    EXPECT_TRUE(port.typeId() == QMetaType::LongLong || port.typeId() == QMetaType::Int) << port.typeName();
    EXPECT_EQ(port.toInt(), 2200);
    // Options the file does not name read as empty text or false.
    EXPECT_EQ(get(o, "cFacebookSheetID").toString(), "");
    EXPECT_FALSE(get(o, "lFacebookFeedEnabled").toBool());
    EXPECT_TRUE(get(o, "lGoogleFeedEnabled").toBool());
    // Loading leaves the file alone; the next save seals the password.
    EXPECT_TRUE(fileText().contains("Plain-Pw-3"));
    ASSERT_TRUE(QMetaObject::invokeMethod(o, "save", Q_ARG(QString, QString())));
    EXPECT_FALSE(fileText().contains("Plain-Pw-3"));
    // A fresh object has to open the sealed password, which shows that the save kept its value.
    EXPECT_EQ(get(make(), "cGooglePassword").toString(), "Plain-Pw-3");
    // QJsonValue::toInt() gives 0 for a string, so 2200 proves the port was saved as a number. The
    // lookup is case-sensitive, hence the lower-case name.
    EXPECT_EQ(QJsonDocument::fromJson(fileText()).object().value("ngoogleport").toInt(), 2200);
}

} // namespace
