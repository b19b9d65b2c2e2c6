/*
 * Checks four JSON option profiles, two back offices and two web stores, by comparing their
 * properties in memory with the options file each one writes. The profiles come from the factory
 * by key and are reached through property and method names alone, by way of prop and call. Case
 * tables drive the checks that apply to several profiles, while the other tests follow one profile
 * through load, change and save. Within a test the shared folder outlives each profile object, so
 * a second object made from the same key reads what the first one saved.
 */
#include "JsonProfileTestSupport.h"
#include "QObjectAdapter.h"
#include "SecretBox.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using bk::QObjectAdapter;

namespace jsonprofiles {
namespace {

QVariant prop(QObject* o, const char* name) { return QObjectAdapter::readProperty(o, name); }

// Runs a method that takes one string and returns a bool, such as save or load. The connection is
// direct so that the result is filled in before this returns. If no method has that name and
// signature, the expectation here fails and the result stays false.
bool call(QObject* o, const char* method, const QString& scope = {})
{
    bool result = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                          Q_ARG(QString, scope)));
    return result;
}

class JsonProfileTest : public shelltest::JsonProfileWorld {
protected:
    // Reads the file from disk again at each call, so it shows the last save and not what a
    // profile holds in memory. Its member names are in lower case, unlike the property names.
    QJsonObject file(const char* name) const { return optionsFile(name); }
};

struct FirstStartCase {
    const char* key;
    const char* file;
    bool startLoads; // back offices load at start, web stores when made
    // The exact number of members in the stored file: the Celerant row expects 24 + 10 = 34. The
    // first addend is the same for both rows of a kind, so an option added to or dropped from a
    // profile has to be matched here.
    int options;
    // Spelled as the property is; the test lowers it before looking in the file.
    const char* secret;
    const char* changed; // a default that the profile changes from its base
    QVariant value;
};

const FirstStartCase kFirstStart[] = {
    {"backOfficeCelerant", "Celerant.json", true, 24 + 10, "cSQLPassword", "cSKU", QStringLiteral("ProductNumber")},
    {"backOfficeQBO", "QBO.json", true, 24 + 11, "cRefreshToken", "cPOSUPC", QStringLiteral("SKU")},
    {"webB2BWave", "B2BWave.json", false, 16 + 5, "cAPIKey", "lSyncSalesReps", true},
    {"webShopify", "Shopify.json", false, 16 + 2, "cAccessToken", "cClassImageSync", QStringLiteral("shopImageSync")},
};

TEST_F(JsonProfileTest, FirstStartOnAnEmptySharedFolderWritesTheOptionsFileOnly)
{
    for (const auto& c : kFirstStart) {
        SCOPED_TRACE(c.key);
        QObject* p = make(c.key);
        ASSERT_NE(p, nullptr);
        // Looked at before start: a back office must not have written its file yet, while a web
        // store has already done so when made.
        EXPECT_EQ(file(c.file).isEmpty(), c.startLoads);
        QMetaObject::invokeMethod(p, "start");
        const QJsonObject stored = file(c.file);
        // Web stores are started here too, which must leave the count of stored options as it was.
        EXPECT_EQ(stored.size(), c.options);
        EXPECT_EQ(prop(p, c.changed), c.value);
        // Only the registered options are stored; the class's own stay out.
        EXPECT_FALSE(stored.contains(QStringLiteral("cclassprefix")));
        EXPECT_FALSE(stored.contains(QStringLiteral("cerrortext")));
        EXPECT_TRUE(stored.contains(QString::fromLatin1(c.secret).toLower()));
        // The same file name under the home folder must stay absent, as these options belong to
        // the shared folder.
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("Options/") + QLatin1String(c.file)));
    }
    const QJsonObject celerant = file("Celerant.json");
    EXPECT_EQ(celerant.value(QStringLiteral("cupcmap")).toString(), QStringLiteral("First 12/13"));
    EXPECT_EQ(celerant.value(QStringLiteral("csku")).toString(), QStringLiteral("ProductNumber"));
    EXPECT_EQ(celerant.value(QStringLiteral("nconnectiontimeout")).toDouble(), 30.0);
    EXPECT_EQ(celerant.value(QStringLiteral("cbaseprice")).toString(), QString());
    EXPECT_EQ(celerant.value(QStringLiteral("cshippingitem")).toString(), QStringLiteral("SHIPPING"));
    EXPECT_TRUE(celerant.value(QStringLiteral("ltermsaleoverrideswebprice")).toBool());
    // The empty token of a new shop is enciphered like any other.
    const QJsonObject shopify = file("Shopify.json");
    const QString token = shopify.value(QStringLiteral("caccesstoken")).toString();
    // Checked before opening, so that the empty text below is known to come out of a sealed value.
    EXPECT_TRUE(bk::SecretBox::isSealed(token)) << token.toStdString();
    EXPECT_EQ(bk::SecretBox().open(token), QString());
    EXPECT_EQ(shopify.value(QStringLiteral("cshopname")).toString(), QString());
}

TEST_F(JsonProfileTest, ContractPropertiesAndClassDefaults)
{
    // Made but not started, so a back office still shows the defaults of its class here and not
    // those that loading brings.
    QObject* celerant = make("backOfficeCelerant");
    EXPECT_EQ(prop(celerant, "name").toString(), QStringLiteral("wxOptionsCelerant"));
    EXPECT_EQ(prop(celerant, "cClassPrefix").toString(), QStringLiteral("bocel"));
    EXPECT_EQ(prop(celerant, "lLinkBrandsByName"), QVariant(true));
    EXPECT_EQ(prop(celerant, "lCanSyncOrders"), QVariant(true));
    EXPECT_FALSE(prop(celerant, "tLastBOInvoiceSync").toDateTime().isValid());
    // Read only by the ARS connector.
    for (const char* absent : {"cCategoryName", "cSubcategoryName", "cMarketplacePrice", "cOptionsMgrScript"})
        EXPECT_FALSE(QObjectAdapter::hasProperty(celerant, absent)) << absent;
    // Loading gives it the registered default.
    EXPECT_EQ(prop(celerant, "cUPCMap").toString(), QString());

    QObject* qbo = make("backOfficeQBO");
    EXPECT_EQ(prop(qbo, "cClassPrefix").toString(), QStringLiteral("boqbo"));
    EXPECT_EQ(prop(qbo, "lLinkCategoriesByName"), QVariant(true));

    QObject* wave = make("webB2BWave");
    EXPECT_EQ(prop(wave, "name").toString(), QStringLiteral("wxWebB2BWave"));
    EXPECT_EQ(prop(wave, "cCategoryFormClass").toString(), QStringLiteral("bkwCategory2TVForm"));
    EXPECT_EQ(prop(wave, "lUseMultiImage"), QVariant(true));
    // A web store begins with a real date and time, whereas the back office's last invoice sync
    // above begins as an invalid one.
    EXPECT_EQ(prop(wave, "tLastInvoiceSyncStart").toDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)));
    // The web sync options offer both choices.
    EXPECT_EQ(prop(wave, "lSyncSalesReps"), QVariant(true));
    EXPECT_EQ(prop(wave, "lSyncProductStatus"), QVariant(true));
    EXPECT_EQ(prop(wave, "cLogoImage").toString(), QStringLiteral("graphics\\B2BWave.logo.png"));
    for (const char* absent : {"nGetInvoicesDays", "cOptionsMgrScript"})
        EXPECT_FALSE(QObjectAdapter::hasProperty(wave, absent)) << absent;
    // Starts as false, so the expectation below also fails if canSync can't be invoked. The helper
    // call doesn't fit, as this method takes no scope.
    bool can = false;
    QMetaObject::invokeMethod(wave, "canSync", Q_RETURN_ARG(bool, can));
    EXPECT_TRUE(can);
}

struct TraceCase {
    const char* key;
    const char* object;
    // Two trace lines parted by a bar, the one before the registration and the one after it; the
    // next field is built the same way.
    const char* base; // the registration of the contract's options
    const char* own;  // that of the profile's own
};

const TraceCase kTraces[] = {
    {"backOfficeCelerant", "wxOptionsCelerant", "Registering back office options...|Back office options registered",
     "Registering Celerant options...|Celerant options registered"},
    {"backOfficeQBO", "wxBackOfficeQBO", "Registering back office options...|Back office options registered",
     "Registering QBO options...|QBO options registered"},
    {"webB2BWave", "wxWebB2BWave", "Registering web app options...|Web options registered",
     "Registering B2BWave options...|B2BWave options registered"},
    {"webShopify", "wxWebShopify", "Registering web app options...|Web options registered",
     "Registering Shopify options...|Shopify options registered"},
};

TEST_F(JsonProfileTest, TraceLinesNameTheProfile)
{
    for (const auto& c : kTraces) {
        SCOPED_TRACE(c.key);
        // Has to come before the profile is made, since making it can already trace. It also drops
        // the lines of the previous case.
        services.traces.clear();
        start(c.key);
        QStringList expected{QStringLiteral("OptionsMgr proxy instantiated")};
        expected << QString::fromLatin1(c.base).split(QLatin1Char('|')) << QString::fromLatin1(c.own).split(QLatin1Char('|'));
        // Gives five lines in order, the first for QBO being "wxBackOfficeQBO: OptionsMgr proxy
        // instantiated".
        for (QString& line : expected) line.prepend(QLatin1String(c.object) + QStringLiteral(": "));
        // Keeps the expected lines in the order they arrived, repeats included, and passes over
        // other traces. The comparison therefore fails on a missing line, a doubled one or a
        // changed order.
        QStringList seen;
        for (const QString& t : services.traces)
            if (expected.contains(t)) seen << t;
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(JsonProfileTest, FileValuesOfAnotherTypeAreConvertedToTheDefaultsType)
{
    // No profile has run yet in this test, so the folder is created by hand. The file must be in
    // place before start, which loads it. Its names are in mixed case, which the load must accept
    // as well as the lower case of the store.
    QDir().mkpath(shared + QStringLiteral("Options"));
    opts::writeFile(shared + QStringLiteral("Options/Celerant.json"),
                    R"({"nConnectionTimeout": "45", "nInventoryStoreID": 3, "lTermSaleOverridesWebPrice": "false",
                        "cClerk": 12})");
    QObject* p = start("backOfficeCelerant");
    EXPECT_EQ(prop(p, "nConnectionTimeout").toDouble(), 45.0);
    EXPECT_TRUE(prop(p, "nConnectionTimeout").canConvert<double>());
    // Text "45" would pass both checks above, as it converts to a number too; this one proves that
    // the property no longer holds a string.
    EXPECT_NE(prop(p, "nConnectionTimeout").typeId(), QMetaType::QString);
    EXPECT_EQ(prop(p, "nInventoryStoreID").toDouble(), 3.0);
    EXPECT_EQ(prop(p, "lTermSaleOverridesWebPrice"), QVariant(false));
    EXPECT_EQ(prop(p, "cClerk").toString(), QStringLiteral("12"));
    // Absent from the file: the registered defaults.
    EXPECT_EQ(prop(p, "cUPCMap").toString(), QStringLiteral("First 12/13"));
    EXPECT_EQ(prop(p, "nOrderStoreID").toDouble(), 1.0);
}

TEST_F(JsonProfileTest, OptionsMgrProxyHandsLoadAndSaveOnWithTheirScope)
{
    QObject* p = start("backOfficeCelerant");
    QObject* mgr = prop(p, "oOptionsMgr").value<QObject*>();
    ASSERT_NE(mgr, nullptr);
    // The proxy points back to its profile, the object whose options it loads and saves.
    EXPECT_EQ(prop(mgr, "oParent").value<QObject*>(), p);
    QObjectAdapter::writeProperty(p, "cDBAppServerAddress", QStringLiteral("sql01"));
    // Saving with an empty scope must reach the shared file and leave the home folder alone.
    EXPECT_TRUE(call(mgr, "save"));
    EXPECT_EQ(file("Celerant.json").value(QStringLiteral("cdbappserveraddress")).toString(), QStringLiteral("sql01"));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("Options/Celerant.json")));

    // Another workstation's change comes in with a load of the global scope,
    // not with one of the user scope.
    QJsonObject changed = file("Celerant.json");
    changed.insert(QStringLiteral("cdbappserveraddress"), QStringLiteral("sql02"));
    opts::writeFile(shared + QStringLiteral("Options/Celerant.json"), QJsonDocument(changed).toJson());
    // The user load reports success but must leave sql01 in place, although the shared file
    // already says sql02.
    EXPECT_TRUE(call(mgr, "load", QStringLiteral("user")));
    EXPECT_EQ(prop(p, "cDBAppServerAddress").toString(), QStringLiteral("sql01"));
    EXPECT_TRUE(call(mgr, "load", QStringLiteral("Global")));
    EXPECT_EQ(prop(p, "cDBAppServerAddress").toString(), QStringLiteral("sql02"));
}

// One row for each secret, so a profile with two of them appears twice and both rows use the same
// file.
struct SecretCase {
    const char* key;
    const char* file;
    const char* secret;
};
const SecretCase kSecrets[] = {
    {"backOfficeCelerant", "Celerant.json", "cSQLPassword"},
    {"backOfficeQBO", "QBO.json", "cAccessToken"},
    {"backOfficeQBO", "QBO.json", "cRefreshToken"},
    {"webB2BWave", "B2BWave.json", "cAPIKey"},
    {"webB2BWave", "B2BWave.json", "cSubdomain"},
    {"webShopify", "Shopify.json", "cAccessToken"},
};

TEST_F(JsonProfileTest, SecretsAreOnlyStoredEnciphered)
{
    for (const auto& c : kSecrets) {
        SCOPED_TRACE(std::string(c.key) + " " + c.secret);
        QObject* p = start(c.key);
        QObjectAdapter::writeProperty(p, c.secret, QStringLiteral("pl41n-value"));
        EXPECT_TRUE(call(p, "save"));
        // The raw text is searched, so the plain value would be found under whatever member it had
        // been written.
        const QByteArray text = opts::readFile(shared + QStringLiteral("Options/") + QLatin1String(c.file));
        EXPECT_FALSE(text.contains("pl41n-value")) << text.constData();
        EXPECT_TRUE(bk::SecretBox::isSealed(file(c.file).value(QString::fromLatin1(c.secret).toLower()).toString()));
        // Read through a newly made profile, so the value has to come from the file and be
        // deciphered, not from the memory of the one that saved it.
        EXPECT_EQ(prop(start(c.key), c.secret).toString(), QStringLiteral("pl41n-value"));
        // Traces aren't cleared between the cases, so each pass also covers the lines of the
        // earlier ones, including those of the reload just above.
        for (const QString& t : services.traces) EXPECT_FALSE(t.contains(QLatin1String("pl41n"))) << t.toStdString();
    }
}

TEST_F(JsonProfileTest, PlainPasswordOfAnOlderFileIsReadAndEncipheredAtTheNextSave)
{
    QDir().mkpath(shared + QStringLiteral("Options"));
    opts::writeFile(shared + QStringLiteral("Options/Celerant.json"),
                    R"({"cSQLPassword": "old-plain-pw", "cSQLUsername": "wx"})");
    QObject* p = make("backOfficeCelerant");
    QMetaObject::invokeMethod(p, "start");
    EXPECT_EQ(prop(p, "cSQLPassword").toString(), QStringLiteral("old-plain-pw"));
    EXPECT_EQ(prop(p, "cSQLUsername").toString(), QStringLiteral("wx"));
    EXPECT_TRUE(call(prop(p, "oOptionsMgr").value<QObject*>(), "save"));
    const QString stored = file("Celerant.json").value(QStringLiteral("csqlpassword")).toString();
    EXPECT_TRUE(bk::SecretBox::isSealed(stored)) << stored.toStdString();
    EXPECT_EQ(prop(start("backOfficeCelerant"), "cSQLPassword").toString(), QStringLiteral("old-plain-pw"));

    // A value sealed with another installation's key is not mistaken for a
    // plain one: it is kept as stored.
    const QString foreign = bk::SecretBox(root.path() + QStringLiteral("/other.key")).seal(QStringLiteral("x"));
    QJsonObject o = file("Celerant.json");
    o.insert(QStringLiteral("csqlpassword"), foreign);
    opts::writeFile(shared + QStringLiteral("Options/Celerant.json"), QJsonDocument(o).toJson());
    QObject* again = start("backOfficeCelerant");
    // A value that can't be opened reads as empty, and its sealed text must not show up as if it
    // were the password.
    EXPECT_EQ(prop(again, "cSQLPassword").toString(), QString());
    EXPECT_TRUE(call(again, "save"));
    // The save must put back the very text it found. Sealing the empty property instead would
    // destroy a password that the other key can still open.
    EXPECT_EQ(file("Celerant.json").value(QStringLiteral("csqlpassword")).toString(), foreign);
}

} // namespace
} // namespace jsonprofiles
