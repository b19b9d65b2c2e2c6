/*
 * Looks up class keys through the application's class factory and checks the rewritten key, the
 * creation text or the object made from it. Keys that begin with webapp or boapp depend on the
 * globals oWebApp and oBackOfficeApp, whose cClassPrefix supplies the start of the rewritten key.
 * The fixture publishes plain QObjects under those names, and a test steers the next lookup by
 * changing their dynamic properties. An empty creation text means that no object is made, whereas
 * an ordinary key without a table row comes back quoted as its own class name.
 */
#include "ShellTestSupport.h"

#include "AppServices.h"
#include "XmlBackOfficeProfiles.h"
#include "bkwClassFactory.h"
#include "bkwObjectFactory.h"

namespace {

// Plug-ins as the application runs them: by identity, with the key.
class PluginServices : public bk::AppServices {
public:
    QVariant runPlugin(const QString& identity, QObject*, const QVariantList& values) override
    {
        calls << identity;
        // value(0) gives an invalid QVariant for an empty list, so a call without arguments falls
        // through to the empty answer like any other key.
        if (identity == QLatin1String("bkwClassFactory.getClass") && values.value(0).toString() == QLatin1String("product"))
            return QStringLiteral("slack");
        return {};
    }
    QStringList calls;
};

// Holds a real object factory and the two profile objects. No profile is published until a test
// calls withProfiles(), so each test starts in the state before the application has its profiles.
class KeyRewriting : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        wfactory = std::make_unique<bkwObjectFactory>();
        wfactory->init();
        // The pointer is borrowed from wfactory and is valid until TearDown() resets it. The cast
        // gives null if init() set up another kind of class factory, and the assertion then keeps
        // the test body from running.
        cf = qobject_cast<bkwClassFactory*>(wfactory->classFactory());
        ASSERT_NE(cf, nullptr);
        web.setProperty("cClassPrefix", QStringLiteral("bc"));
        web.setProperty("lStencilTemplate", false);
        backOffice.setProperty("cClassPrefix", QStringLiteral("boqb"));
    }
    void TearDown() override
    {
        // The globals go first, while the objects they wrap still exist. The services pointer is
        // taken back as well, because a test may have installed a local object whose life ended
        // with the test body.
        profiles.clear();
        bk::AppServices::install(nullptr);
        wfactory.reset();
        ShellTest::TearDown();
    }
    void withProfiles(bool bo, bool w)
    {
        // Ends the scopes of an earlier call first, so a second call replaces the published
        // profiles instead of adding to them.
        profiles.clear();
        if (bo) profiles.emplace_back(std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice)));
        if (w) profiles.emplace_back(std::make_unique<bk::GlobalScope>("oWebApp", bk::QObjectAdapter::wrap(&web)));
    }
    QString rewrite(const char* key)
    {
        bool bound = false;
        return cf->rewriteKey(QString::fromLatin1(key), bound);
    }

    std::unique_ptr<bkwObjectFactory> wfactory;
    bkwClassFactory* cf = nullptr;
    // Declared before profiles, so the scopes are destroyed first and do not outlast the objects
    // they wrap.
    QObject web, backOffice;
    std::vector<std::unique_ptr<bk::GlobalScope>> profiles;
};

// One key, the profiles published for it and the key expected back. The flags stand in the order
// of the arguments of withProfiles(): back office, then store.
struct RewriteCase {
    const char* key;
    bool backOffice, web;
    const char* becomes;
};

// Expected with the prefixes from SetUp(), bc and boqb, and lStencilTemplate false. For
// webappProduct, webapp gives way to bc and leaves bcProduct; for boappProduct, boqb and an
// underscore go before Product.
const RewriteCase kRewrites[] = {
    {"webappProduct", false, false, "webappProduct"}, // before start made the profiles
    {"webappProduct", false, true, "webappProduct"},  // one profile is not enough
    {"webappProduct", true, true, "bcProduct"},       // no separator for the store
    {"WEBAPPProduct", true, true, "bcProduct"},
    {"boappProduct", true, true, "boqb_Product"},     // the back office's keeps its underscore
    {"webappProductAttr", true, true, "bcProductSKU"},
    {"bcProductAttr", false, true, "bcProductSKU"},   // the store's profile alone serves this one
    {"bcProductAttr", false, false, "bcProductAttr"},
    {"product", true, true, "product"},
};

TEST_F(KeyRewriting, KeysFollowTheActiveProfiles)
{
    for (const auto& c : kRewrites) {
        SCOPED_TRACE(std::string(c.key) + (c.backOffice ? " bo" : "") + (c.web ? " web" : ""));
        withProfiles(c.backOffice, c.web);
        EXPECT_EQ(rewrite(c.key), QString::fromLatin1(c.becomes));
    }
    withProfiles(true, true);
    // The same wrapped object changes after it was published, and the lookup has to see the new
    // value: ProductAttr now keeps its name where the table above expects ProductSKU.
    web.setProperty("lStencilTemplate", true);
    EXPECT_EQ(rewrite("webappProductAttr"), QStringLiteral("bcProductAttr"));
}

TEST_F(KeyRewriting, ProfileKeysAreNeverTriedAsClassNames)
{
    // With no profiles the key is not rewritten and comes back quoted, like any key without a row.
    EXPECT_EQ(cf->getClass(QStringLiteral("webappGiftWrap")), QStringLiteral("'webappGiftWrap'"));
    withProfiles(true, true);
    // Now the key is rewritten with the prefix bc, no row matches, and the text is empty instead
    // of a guessed class name.
    EXPECT_EQ(cf->getClass(QStringLiteral("webappGiftWrap")), QString());
    // A rewritten key the table holds is made as the table says.
    web.setProperty("cClassPrefix", QStringLiteral("Data"));
    // Data and Mgr join to DataMgr, a key that has a row, so the row's class is the answer.
    EXPECT_EQ(cf->getClass(QStringLiteral("webappMgr")), QStringLiteral("'bkDataMgr'"));
    EXPECT_EQ(cf->getClass(QStringLiteral("someClass")), QStringLiteral("'someClass'"));
}

TEST_F(KeyRewriting, BackOfficeKeysWithoutABackOfficeMakeNothing)
{
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "store profile only" : "no profiles");
        withProfiles(false, web);
        // Unlike the webapp key without profiles, a boapp key without a back office is not passed
        // through as a class name; a store profile alone makes no difference.
        EXPECT_EQ(cf->getClass(QStringLiteral("boappProduct")), QString());
        std::unique_ptr<QObject> made;
        // A key that makes nothing has to answer null and not throw, so callers can test the
        // pointer.
        EXPECT_NO_THROW(made.reset(wfactory->make(QStringLiteral("boappProduct"))));
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(KeyRewriting, PluginMayReplaceTheKey)
{
    PluginServices services;
    bk::AppServices::install(&services);
    std::unique_ptr<QObject> made(wfactory->make(QStringLiteral("product")));
    ASSERT_NE(made, nullptr);
    // The plug-in answered slack for product, and the object made is of the class for slack, so
    // the answer was looked up as a key in its own right.
    EXPECT_STREQ(made->metaObject()->className(), "bkSlack");
    EXPECT_TRUE(services.calls.contains(QStringLiteral("bkwClassFactory.getClass")));
}

} // namespace

namespace {

TEST_F(KeyRewriting, ApplicationManagersServeWhileTheApplicationExists)
{
    EXPECT_EQ(cf->getClass(QStringLiteral("ErrorMgr")), QStringLiteral("'bkErrorMgr'"));
    // Any object will do as oApp here, since the lookup depends on the application being there.
    // Before this line ErrorMgr gave the bk class; from here on the bkw class is expected.
    bk::GlobalScope app("oApp", bk::QObjectAdapter::wrap(&web));
    for (const char* key : {"ErrorMgr", "DataMgr", "factory"}) {
        SCOPED_TRACE(key);
        QString cls, lib, module;
        // Splits the creation text into class, library and module. The class comes out without its
        // quotes, which the prefix test below relies on.
        ASSERT_TRUE(bkObjectFactory::parseCreationText(cf->getClass(QString::fromLatin1(key)), cls, lib, module));
        EXPECT_TRUE(cls.startsWith(QLatin1String("bkw"))) << cls.toStdString();
        EXPECT_TRUE(bkObjectFactory::isRegistered(cls));
    }
    EXPECT_EQ(cf->getClass(QStringLiteral("remoteConfig")), QStringLiteral("'bkwRemoteConfig'"));
}

} // namespace

namespace {

// The shipped class lookup under each file-exchange back office: a reader
// for the products, Keystroke's order writer, and no row (so no object) for
// every kind the back office has no reader of.
TEST_F(KeyRewriting, FileBackOfficesGetTheirReadersAndNothingForKindsTheyLack)
{
    // The prefixes are read from the back office classes themselves, so the cases follow them if a
    // prefix changes.
    const QString keystroke = bkwBackOfficeKeystroke().property("cClassPrefix").toString();
    const QString ascend = bkwBackOfficeAscend().property("cClassPrefix").toString();
    struct Case { QString prefix; const char* key; const char* made; };
    const Case cases[] = {
        {keystroke, "boappProduct", "ksProduct"},
        {keystroke, "boappInvoice", "bkwDataKeystroke::bkwInvoice"},
        {keystroke, "boappCustomer", nullptr},
        {keystroke, "boappSalesRep", nullptr},
        {ascend, "boappProduct", "ascendProduct"},
        {ascend, "boappInvoice", nullptr},
        {ascend, "boappCategory", nullptr},
        {ascend, "boappSubCategory", nullptr},
        {ascend, "boappOEM", nullptr},
        {ascend, "boappCustomer", nullptr},
        {ascend, "boappSalesRep", nullptr},
    };
    withProfiles(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " " + c.key);
        // The profiles stay published for the whole loop; changing the prefix on the wrapped
        // object is enough to switch the back office.
        backOffice.setProperty("cClassPrefix", c.prefix);
        std::unique_ptr<QObject> made(wfactory->make(QString::fromLatin1(c.key)));
        if (!c.made) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // className() includes the C++ namespace, hence the qualified name expected for the
        // invoice writer.
        EXPECT_STREQ(made->metaObject()->className(), c.made);
    }
}

} // namespace
