/*
 * Builds back-office, web-store and drop-ship profiles through the object factory and checks them
 * against the XML files they keep in a temporary shared folder. A profile is made by key, its
 * properties are read or written by name through the adapter, and its options manager writes them
 * back on save. Making the same key a second time gives a new object that loads the file left by
 * the first, which is how the tests follow a value across a restart. The fixture installs the
 * application services before a profile is made and deletes the made profiles before it takes the
 * services away. A last test opens tables of a generated container through the ARS profile.
 */
#include "ProfileTestSupport.h"

#include "ArsContainer.h"
#include "DataSession.h"

#include "BuiltClasses.h"
#include "QObjectAdapter.h"
#include "ProfileSettings.h"
#include "bkOptionsMgr.h"

#include <QDateTime>

using bk::QObjectAdapter;

namespace {

QVariant prop(QObject* o, const char* name) { return QObjectAdapter::readProperty(o, name); }

// One element per kept setting, one per line below the root.
int settingsIn(const QByteArray& text) { return int(text.count("\n  <")); }

// One profile and what its first start has to leave behind. The property value and the XML element
// are given separately because they need not concern the same setting: the Ascend row checks
// lCanSyncOrders in the object and importext in the file.
struct FirstStartCase {
    const char* key;
    const char* file;
    const char* root;
    // Null where the profile's class prefix is not to be checked, as for configDropShip.
    const char* prefix;
    const char* changed;   // a default the profile changes from its base
    // Compared as a QVariant, so the type given in the table matters: false is a bool and 7.0 a
    // double, not their texts.
    QVariant value;
    const char* element;   // how the file holds it
};

// The keys go to the factory as written. The QuickBooksPOS row is all lower case while another
// test asks for backOfficeQuickBooksPOS, so both spellings have to lead to the same file. A whole
// double is written without decimals: 50.0 is expected as 50 in the thresholdpercentage element.
const FirstStartCase kFirstStart[] = {
    {"backOfficeARS", "ars.xml", "ARS", "bov6", "cSKU", QStringLiteral("ItemCode"), "<sku>ItemCode</sku>"},
    {"backOfficeAscend", "ascend.xml", "Ascend", "boasc", "lCanSyncOrders", false, "<importext>CSV</importext>"},
    {"backOfficeAXiS", "axis.xml", "AXiS", "boaxis", "lDeactivateByProductActive", true, "<sqldatabase>arsnet</sqldatabase>"},
    {"backOfficeKeystroke", "keystroke.xml", "Keystroke", "boks", "lLinkCategoriesByName", true,
     "<kstrantype>WebOrder</kstrantype>"},
    {"backOfficeQuickBooks", "quickbooks.xml", "QuickBooks", "boqb", "nQBXMLMajorVersion", 7.0,
     "<syncinvoiceas>SalesOrder</syncinvoiceas>"},
    {"backofficequickbookspos", "quickbookspos.xml", "QuickBooksPOS", "boqbpos", "cBasePrice",
     QStringLiteral("WebPrice"), "<baseprice>WebPrice</baseprice>"},
    {"webBigCommerce", "bigcommerce.xml", "BigCommerce", "bc", "cGetInvoicesBy",
     QStringLiteral("Modified Since Last Sync"), "<getinvoicesby>Modified Since Last Sync</getinvoicesby>"},
    {"configDropShip", "configdropship.xml", "configDropShip", nullptr, "nThresholdPercentage", 50.0,
     "<thresholdpercentage>50</thresholdpercentage>"},
};

class ProfilesTest : public shelltest::ProfileTest {};

TEST_F(ProfilesTest, FirstStartOnAnEmptySharedFolderWritesEachFileWithItsDefaults)
{
    // The cases share one folder and nothing is removed between them, so the files pile up. That
    // works because no two rows name the same file.
    for (const auto& c : kFirstStart) {
        SCOPED_TRACE(c.key);
        QObject* p = make(QString::fromLatin1(c.key));
        ASSERT_NE(p, nullptr);
        // Nothing was saved by hand here: making the profile has to be enough to write the file.
        const QByteArray text = read(shared + QString::fromLatin1(c.file));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QByteArray("<") + c.root + ">")) << text.constData();
        EXPECT_TRUE(text.contains(c.element)) << text.constData();
        // The braces keep the macro's own if and else apart from this condition.
        if (c.prefix) { EXPECT_EQ(prop(p, "cClassPrefix").toString(), QString::fromLatin1(c.prefix)); }
        EXPECT_EQ(prop(p, c.changed), c.value);
        // A second start loads the same values from the file.
        QObject* again = make(QString::fromLatin1(c.key));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(prop(again, c.changed), c.value);
    }
    // Reads the file that the loop's configDropShip case wrote, so this check has to stay behind
    // the loop.
    const QByteArray dropShip = read(shared + QStringLiteral("configdropship.xml"));
    for (const char* e : {"<createspecsas>Table</createspecsas>", "<dropshipsku>DropShipItem</dropshipsku>",
                          "<texttemplateposition>BOTTOM</texttemplateposition>"})
        EXPECT_TRUE(dropShip.contains(e)) << e;
}

TEST_F(ProfilesTest, FilesHoldTheKeptSettingsOnly)
{
    // The returned object is not needed, as the fixture keeps it in its list and deletes it in
    // TearDown.
    make(QStringLiteral("backOfficeQuickBooksPOS"));
    const QByteArray pos = read(shared + QStringLiteral("quickbookspos.xml"));
    // An exact count, so a setting added to or dropped from the kept ones has to be followed here.
    EXPECT_EQ(settingsIn(pos), 26) << pos.constData();
    // cClassPrefix can be read from a profile but is not a kept setting, so it must not turn up as
    // an element.
    EXPECT_FALSE(pos.contains("<classprefix>"));

    make(QStringLiteral("backOfficeAXiS"));
    // cBasePrice is listed twice and kept once.
    EXPECT_EQ(read(shared + QStringLiteral("axis.xml")).count("<baseprice>"), 1);

    make(QStringLiteral("webBigCommerce"));
    const QByteArray bc = read(shared + QStringLiteral("bigcommerce.xml"));
    EXPECT_EQ(settingsIn(bc), 17 + 38) << bc.constData();
}

TEST_F(ProfilesTest, AxisLinksFamiliesByTheBackOfficeNameWhileNoneIsChosen)
{
    QObject* axis = make(QStringLiteral("backOfficeAXiS"));
    // The file holds no choice at this point; the name comes from a fallback that is applied to
    // the object after the file was written.
    EXPECT_EQ(prop(axis, "cLinkFamiliesBy").toString(), QStringLiteral("shortDescription"));
    // The file was written before the fallback.
    EXPECT_TRUE(read(shared + QStringLiteral("axis.xml")).contains("<linkfamiliesby></linkfamiliesby>") ||
                read(shared + QStringLiteral("axis.xml")).contains("<linkfamiliesby />"));
    // The second load finds the empty element in the file and has to arrive at the fallback again,
    // instead of taking the empty value for a choice.
    QObject* again = make(QStringLiteral("backOfficeAXiS"));
    EXPECT_EQ(prop(again, "cLinkFamiliesBy").toString(), QStringLiteral("shortDescription"));
}

TEST_F(ProfilesTest, ElementsMissingFromTheFileKeepTheirDefaults)
{
    // The file has to exist before the profile is made, or the first start would write one full of
    // defaults. It names two settings, clerk and terms; the others asked for below must come from
    // the defaults.
    write(shared + QStringLiteral("ars.xml"), "<ARS><clerk>42</clerk><terms>Net 30</terms></ARS>");
    QObject* ars = make(QStringLiteral("backOfficeARS"));
    EXPECT_EQ(prop(ars, "cClerk").toString(), QStringLiteral("42"));
    EXPECT_EQ(prop(ars, "cTerms").toString(), QStringLiteral("Net 30"));
    EXPECT_EQ(prop(ars, "cTaxItem").toString(), QStringLiteral("BCAutoTax"));
    EXPECT_EQ(prop(ars, "lPopulateIsFFLShipOnly"), QVariant(true));
    // No oApp is published in this test, so there is no data folder to open a table from and the
    // answer has to be false, not a crash.
    EXPECT_FALSE(QObjectAdapter::invoke(ars, "openTable", {bk::Value("item")}).toBool());
}

TEST_F(ProfilesTest, SavedSettingsComeBackAtTheNextLoad)
{
    QObject* bc = make(QStringLiteral("webBigCommerce"));
    // The default start time is one second past midnight, not midnight itself, and has to come
    // back to the second.
    EXPECT_EQ(prop(bc, "tLastInvoiceSyncStart").toDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)));
    EXPECT_TRUE(read(shared + QStringLiteral("bigcommerce.xml")).contains("<lastinvoicesyncstart>"));
    // One property under either spelling.
    QObjectAdapter::writeProperty(bc, "cStorefrontURL", QStringLiteral("https://shop.example"));
    // Numbers go in and come out as doubles, here 118.0, in the same way as the numeric defaults
    // of the first-start table.
    QObjectAdapter::writeProperty(bc, "nLastOrder", 118.0);
    // The options manager is handed out as a plain QObject pointer inside a QVariant. The cast
    // gives null when the property is missing or holds another class, so it is checked before use.
    auto* mgr = qobject_cast<bkOptionsMgr*>(prop(bc, "oOptionsMgr").value<QObject*>());
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(mgr->save());
    // A new object knows nothing of the values set above, so what it shows has come through save()
    // and the file.
    QObject* again = make(QStringLiteral("webBigCommerce"));
    // Written as cStorefrontURL and read as cStoreFrontURL: the two differ in the case of one
    // letter and must reach one property.
    EXPECT_EQ(prop(again, "cStoreFrontURL").toString(), QStringLiteral("https://shop.example"));
    EXPECT_EQ(prop(again, "nLastOrder").toDouble(), 118.0);
    EXPECT_TRUE(QObjectAdapter::invoke(again, "canSync", {}).toBool());
}

TEST_F(ProfilesTest, BigCommerceSecretsAreOnlyEnciphered)
{
    QObject* bc = make(QStringLiteral("webBigCommerce"));
    // The three values share the beginning plain-, for instance plain-cAPIToken, so that one
    // search of the file covers them together.
    for (const char* n : {"cAccessToken", "cAPIToken", "cPassword"})
        QObjectAdapter::writeProperty(bc, n, QStringLiteral("plain-%1").arg(QString::fromLatin1(n)));
    auto* mgr = qobject_cast<bkOptionsMgr*>(prop(bc, "oOptionsMgr").value<QObject*>());
    ASSERT_TRUE(mgr->save());
    const QByteArray text = read(shared + QStringLiteral("bigcommerce.xml"));
    EXPECT_FALSE(text.contains("plain-")) << text.constData();
    // Counting with the closing bracket of the start tag finds the marker only where it begins an
    // element's text. Three secrets were set, so three are expected.
    EXPECT_EQ(text.count(">aesgcm:"), 3);
    QObject* again = make(QStringLiteral("webBigCommerce"));
    EXPECT_EQ(prop(again, "cAccessToken").toString(), QStringLiteral("plain-cAccessToken"));
}

TEST_F(ProfilesTest, AxisPasswordsAreOnlyEnciphered)
{
    QObject* axis = make(QStringLiteral("backOfficeAXiS"));
    // The three secrets contain -pw- and the client ID does not. One search therefore proves the
    // secrets absent, while the ID can be looked for in plain text.
    QObjectAdapter::writeProperty(axis, "cAPIPassword", QStringLiteral("api-pw-1"));
    QObjectAdapter::writeProperty(axis, "cSQLPassword", QStringLiteral("sql-pw-2"));
    QObjectAdapter::writeProperty(axis, "cAPIClientSecret", QStringLiteral("client-pw-3"));
    QObjectAdapter::writeProperty(axis, "cAPIClientID", QStringLiteral("client-id-4"));
    EXPECT_EQ(prop(axis, "cSQLDriver").toString(), QStringLiteral("FreeTDS"));
    auto* mgr = qobject_cast<bkOptionsMgr*>(prop(axis, "oOptionsMgr").value<QObject*>());
    ASSERT_TRUE(mgr->save());
    const QByteArray text = read(shared + QStringLiteral("axis.xml"));
    EXPECT_FALSE(text.contains("-pw-")) << text.constData();
    // Three, not four: the client ID stays readable, as the next check shows.
    EXPECT_EQ(text.count(">aesgcm:"), 3);
    EXPECT_TRUE(text.contains("client-id-4"));
    // Each of these two lines makes a profile of its own from the saved file, so the values read
    // are deciphered ones and not those still held by the first object.
    EXPECT_EQ(prop(make(QStringLiteral("backOfficeAXiS")), "cSQLPassword").toString(), QStringLiteral("sql-pw-2"));
    EXPECT_EQ(prop(make(QStringLiteral("backOfficeAXiS")), "cAPIClientSecret").toString(), QStringLiteral("client-pw-3"));
}

TEST_F(ProfilesTest, DropShipPasswordsAreOnlyEnciphered)
{
    QObject* ds = make(QStringLiteral("configDropShip"));
    EXPECT_EQ(prop(ds, "cCacheDriver").toString(), QStringLiteral("FreeTDS"));
    EXPECT_EQ(prop(ds, "cFTPUploadFolder").toString(), QStringLiteral("acusport"));
    QObjectAdapter::writeProperty(ds, "cCachePassword", QStringLiteral("cache-pw-1"));
    QObjectAdapter::writeProperty(ds, "cFTPPassword", QStringLiteral("ftp-pw-2"));
    QObjectAdapter::writeProperty(ds, "cCacheServer", QStringLiteral("cache.example"));
    auto* mgr = qobject_cast<bkOptionsMgr*>(prop(ds, "oOptionsMgr").value<QObject*>());
    ASSERT_TRUE(mgr->save());
    const QByteArray text = read(shared + QStringLiteral("configdropship.xml"));
    EXPECT_FALSE(text.contains("-pw-")) << text.constData();
    // Only the two passwords are sealed; the server name set beside them is an ordinary setting.
    EXPECT_EQ(text.count(">aesgcm:"), 2);
    QObject* again = make(QStringLiteral("configDropShip"));
    EXPECT_EQ(prop(again, "cFTPPassword").toString(), QStringLiteral("ftp-pw-2"));
    EXPECT_EQ(prop(again, "cCacheServer").toString(), QStringLiteral("cache.example"));
}

// An unattended run never saves the profile: the one load that reads the
// older file seals its token.
TEST_F(ProfilesTest, PlainTokenOfAnOldFileIsEncipheredByOneLoad)
{
    write(shared + QStringLiteral("bigcommerce.xml"),
          "<BigCommerce><accesstoken>tok-123</accesstoken><storehash>abc</storehash></BigCommerce>");
    QObject* bc = make(QStringLiteral("webBigCommerce"));
    EXPECT_EQ(prop(bc, "cAccessToken").toString(), QStringLiteral("tok-123"));
    EXPECT_EQ(prop(bc, "cStoreHash").toString(), QStringLiteral("abc"));
    // Read after the profile was made and without any call of save(), so the load itself must have
    // rewritten the file.
    const QByteArray text = read(shared + QStringLiteral("bigcommerce.xml"));
    EXPECT_FALSE(text.contains("tok-123")) << text.constData();
    EXPECT_TRUE(text.contains("<accesstoken>aesgcm:")) << text.constData();
    EXPECT_TRUE(text.contains("<storehash>abc</storehash>")) << text.constData();
    // This load starts from the sealed token and must open it to the same text, not seal it a
    // second time.
    QObject* again = make(QStringLiteral("webBigCommerce"));
    EXPECT_EQ(prop(again, "cAccessToken").toString(), QStringLiteral("tok-123"));
}

TEST_F(ProfilesTest, EmptyOrUnknownSystemMakesNoProfile)
{
    // Two keys are a bare prefix, as when no system is chosen, and two name a system that does not
    // exist. Both kinds have to give null.
    for (const char* key : {"backOffice", "backOfficeNoSuchSystem", "web", "webNoSuchStore"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(bk::makeIfBuilt(QString::fromLatin1(key)), nullptr);
    }
    // A refused key must not leave a settings file behind either.
    EXPECT_TRUE(QDir(shared).entryList({QStringLiteral("*.xml")}).isEmpty());
    // Nothing configured: readers find no profile instead of a null object to call.
    EXPECT_EQ(bk::shell::activeProfile("oBackOfficeApp"), nullptr);
    EXPECT_EQ(bk::shell::activeProfile("oWebApp"), nullptr);
}

} // namespace

TEST_F(ProfilesTest, ArsOpensTablesOfItsContainerIntoTheCurrentSession)
{
    QTemporaryDir ars;
    QString error;
    ASSERT_TRUE(bk::ars::createContainer(ars.path(), error)) << error.toStdString();
    QObject app;
    // Publishes app as oApp for the length of the test. It is declared after app and so ends
    // before it, which keeps the global from outliving the object it wraps.
    bk::GlobalScope appScope("oApp", QObjectAdapter::wrap(&app));
    QObject* profile = make(QStringLiteral("backOfficeARS"));
    const auto open = [&](const char* table, const char* alias) {
        return QObjectAdapter::invoke(profile, "openTable", {bk::Value(table), bk::Value(alias)}).toBool();
    };
    EXPECT_FALSE(open("item", "")) << "no data folder";
    // Set after the profile was made and after one failed call, so the folder has to be looked up
    // when a table is opened and not once at construction.
    app.setProperty("cPOSDataPath", ars.path());
    const struct {
        const char* table;
        const char* alias;
        bool opened;
        // The name to look for in the session afterwards: for ITEM with the alias arsitems it is
        // arsitems, and the table's own name is not used.
        const char* used;
    } cases[] = {
        {"item", "", true, "item"},
        {"ITEM", "arsitems", true, "arsitems"},
        {"course", "sections", true, "sections"},
        {"nosuchtable", "", false, "nosuchtable"},
        {"item; drop table item", "", false, "item; drop table item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(open(c.table, c.alias), c.opened);
        // The answer of openTable and the state of the session have to agree, also for a refused
        // name, which must leave no table open under it.
        EXPECT_EQ(bk::DataSession::current().used(c.used), c.opened);
        // Closes the table so that a later case, or the last check, does not find a name still in
        // use.
        bk::DataSession::current().close(c.used);
    }
    EXPECT_TRUE(open("item", "")) << "the table survived the name that tried to drop it";
    bk::DataSession::current().close("item");
}
