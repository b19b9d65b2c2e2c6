#include "BackOfficeGroupsSupport.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "OAuthTestSupport.h"
#include "QbPosSim.h"
#include "QbPosSimCompany.h"
#include "SecretBox.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkwListPicker.h"
#include "bkwQuickBooksGroups.h"
#include "signInFlow.h"

#include <QFileDialog>
#include <QHostInfo>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace groupstest;

namespace {

// The one moment that both Online clocks return, so expiry times can be placed a second to either
// side of it without depending on when the tests run.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0, 0));

// Gives these tests a suite name of their own and serves as the base of the two fixtures below.
class QuickBooksGroups : public BackOfficeGroups {};

// The customer boxes follow "Sync web store customers to POS" in both the
// desktop and the Point of Sale group.
TEST_F(QuickBooksGroups, CustomerBoxesOnlyWhileCustomersAreNotSynced)
{
    const std::pair<const char*, const char*> groups[] = {
        {"backOfficeQuickBooks", "bkwBackOfficeQuickBooksOptions"},
        {"backOfficeQuickBooksPOS", "bkwBackOfficeQuickBooksPOSOptions"},
    };
    for (const auto& [key, cls] : groups) {
        SCOPED_TRACE(cls);
        useProfile(key);
        ASSERT_TRUE(make(QString::fromLatin1(cls)));
        // control() looks for a plain QWidget by default, so labels and text boxes can share one
        // list.
        for (const char* box : {"txtCustTax", "txtCustNonTax", "lblCustTax", "lblCustNonTax"})
            EXPECT_TRUE(control(box)->isEnabled()) << box;
        // The setting is false by default, so this first click ticks the box.
        click("chkSyncCustomersToPOS");
        EXPECT_TRUE(application.property("lSyncCustomersToPOS").toBool());
        for (const char* box : {"txtCustTax", "txtCustNonTax", "lblCustTax", "lblCustNonTax"})
            EXPECT_FALSE(control(box)->isEnabled()) << box;
        EXPECT_EQ(text("txtCustTax"), QStringLiteral("WEBTAX")) << "kept while disabled";
        // Unticking shows the boxes come back, and it also returns the application's setting to
        // false, which the next group in the loop starts from.
        click("chkSyncCustomersToPOS");
        for (const char* box : {"txtCustTax", "txtCustNonTax"}) EXPECT_TRUE(control(box)->isEnabled()) << box;
    }
}

TEST_F(QuickBooksGroups, DesktopPagesPrefixLabelAndCompanyFile)
{
    useProfile("backOfficeQuickBooks");
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQuickBooksOptions")));
    EXPECT_EQ(tabs(), (QStringList{"Data", "Sales Order", "Item"}));
    EXPECT_EQ(text("txtQBXMLMajorVersion"), QStringLiteral("7"));
    EXPECT_EQ(text("txtQBXMLMinorVersion"), QStringLiteral("0"));
    EXPECT_EQ(text("txtDepositToAccount"), QStringLiteral("Undeposited Funds"));
    EXPECT_EQ(text("lblSalesOrderPrefix"), QStringLiteral("SalesOrder prefix"));
    // The label before the box follows this list: "SalesOrder prefix" has to turn into
    // "SalesReceipt prefix" at once, without the group being made again.
    choose("cboSyncInvoiceAs", QStringLiteral("SalesReceipt"));
    EXPECT_EQ(setting("cSyncInvoiceAs").toString(), QStringLiteral("SalesReceipt"));
    EXPECT_EQ(text("lblSalesOrderPrefix"), QStringLiteral("SalesReceipt prefix"));

    auto* major = control<QLineEdit>("txtQBXMLMajorVersion");
    major->clear();
    // Sent key by key after the "7" is cleared: 1 is taken, x refused, 3 taken, and 4 refused as a
    // third digit, which leaves "13".
    QTest::keyClicks(major, QStringLiteral("1x34"));
    EXPECT_EQ(major->text(), QStringLiteral("13")) << "two digits at most";

    // The company file picked in the file dialog goes to the setting.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Company.qbw"));
    // Creates an empty file, so that the dialog is given a name that exists on disk.
    QFile(file).open(QIODevice::WriteOnly);
    QString title, filter;
    // Has to be set up before the click, because the dialog is opened and answered during it.
    // Title and filters are copied out here for the checks that follow once the dialog is closed.
    bk::test::WhenShown<QFileDialog> pick([&](QFileDialog* d) {
        title = d->windowTitle();
        filter = d->nameFilters().join(QLatin1Char(';'));
        d->selectFile(file);
        // QFileDialog declares accept as protected while QDialog has it public; the call through
        // the base still reaches the file dialog's own override.
        static_cast<QDialog*>(d)->accept();
    });
    auto* button = group->findChild<QAbstractButton*>(QStringLiteral("cmdGetFile"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(title, QStringLiteral("Select QuickBooks File"));
    EXPECT_TRUE(filter.contains(QLatin1String("*.qbw"))) << filter.toStdString();
    EXPECT_EQ(application.property("cQBFileName").toString(), file);
}

TEST_F(QuickBooksGroups, ClearOptionsEmptiesOnlyTheCompanyFile)
{
    const struct {
        const char* key;
        const char* cls;
        bool clearsFile;
    } cases[] = {
        {"backOfficeQuickBooks", "bkwBackOfficeQuickBooksOptions", true},
        {"backOfficeQuickBooksPOS", "bkwBackOfficeQuickBooksPOSOptions", false},
        {"backOfficeQBO", "bkwBackOfficeQBOOptions", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // Stored anew in each round, because a group that clears the file would leave nothing for
        // the next one to keep.
        application.setProperty("cQBFileName", QStringLiteral("/qb/Company.qbw"));
        application.setProperty("cPOSConnectionString", QStringLiteral("Computer Name=POS1;Company Data=Shop"));
        useProfile(c.key);
        ASSERT_TRUE(make(QString::fromLatin1(c.cls)));
        // The group is known here only as a QWidget, so clearOptions is called by name.
        // invokeMethod returns false when there is no such method, which ends the test.
        ASSERT_TRUE(QMetaObject::invokeMethod(group, "clearOptions"));
        EXPECT_EQ(application.property("cQBFileName").toString().isEmpty(), c.clearsFile);
        // Holds for all three groups, the Point of Sale one included: clearing the options leaves
        // the connection string alone.
        EXPECT_EQ(application.property("cPOSConnectionString").toString(),
                  QStringLiteral("Computer Name=POS1;Company Data=Shop"));
    }
}

// The Point of Sale group against the simulated request processor of a
// point of sale running on this computer.
class PointOfSaleGroup : public QuickBooksGroups {
public:
    void SetUp() override
    {
        QuickBooksGroups::SetUp();
        // Remembers whether the variable existed at all, since qgetenv returns an empty array both
        // for an unset and for an empty one. It is removed so that the computer name can be
        // expected from machineHostName alone.
        m_hadComputer = qEnvironmentVariableIsSet("COMPUTERNAME");
        m_computer = qgetenv("COMPUTERNAME");
        qunsetenv("COMPUTERNAME");
        // The store gets the same host name that the expected connection string is built from,
        // together with the company name "Wexmora Store".
        store = std::make_shared<QbPosSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables",
                                                  QSysInfo::machineHostName().toStdString(), "Wexmora Store");
        registration.emplace(store);
        useProfile("backOfficeQuickBooksPOS");
    }
    void TearDown() override
    {
        registration.reset();
        // Put back only if it was there before; otherwise it stays unset, as the test found it.
        if (m_hadComputer) qputenv("COMPUTERNAME", m_computer);
        QuickBooksGroups::TearDown();
    }
    std::shared_ptr<QbPosSimCompany> store;
    // Optional, so that a test can end the registration early and play a computer without a Point
    // of Sale.
    std::optional<QbPosSim::Registration> registration;

private:
    bool m_hadComputer = false;
    QByteArray m_computer;
};

TEST_F(PointOfSaleGroup, OnlyDataAndSalesOrderPages)
{
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQuickBooksPOSOptions")));
    EXPECT_EQ(tabs(), (QStringList{"Data", "Sales Order"}));
    // Uses findChild directly because control() records a failure for a missing widget, and here
    // the widget is meant to be missing.
    EXPECT_FALSE(group->findChild<QWidget*>(QStringLiteral("txtPOSIncomeAccount"))) << "the accounts page is never made";
    EXPECT_EQ(text("cboPOSSelectProductsBy"), QStringLiteral("Inclusion"));
    EXPECT_EQ(text("cboSKU"), QStringLiteral("ALU"));
    EXPECT_EQ(text("cboBasePrice"), QStringLiteral("WebPrice"));
    EXPECT_EQ(text("txtSalesTaxInState"), QStringLiteral("Local Sales Tax"));
    EXPECT_EQ(control("cmdGetConnectionString")->toolTip(), QStringLiteral("Get connection string"));

    EXPECT_TRUE(control("txtShippingItem")->isEnabled());
    // Ticking only disables the shipping item; its text stays, and the second click makes the box
    // usable again.
    click("chkUseHeaderShipping");
    EXPECT_FALSE(control("txtShippingItem")->isEnabled());
    EXPECT_EQ(text("txtShippingItem"), QStringLiteral("SHIPPING"));
    click("chkUseHeaderShipping");
    EXPECT_TRUE(control("txtShippingItem")->isEnabled());
}

TEST_F(PointOfSaleGroup, ConnectionStringKeptOrBuiltFromThisComputer)
{
    // A string that is already set is kept even though it names another computer and company. An
    // empty one is built from the host and company names the store was given in SetUp.
    const struct {
        const char* set;
        QString expected;
    } cases[] = {
        {"Computer Name=TILL2;Company Data=Old Shop", QStringLiteral("Computer Name=TILL2;Company Data=Old Shop")},
        {"", QStringLiteral("Computer Name=") + QSysInfo::machineHostName() + QStringLiteral(";Company Data=Wexmora Store")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The recorder lasts for the whole test; without this the second round would find four
        // status entries instead of two.
        recorder.statuses.clear();
        application.setProperty("cPOSConnectionString", QString::fromLatin1(c.set));
        ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQuickBooksPOSOptions")));
        auto* button = group->findChild<QAbstractButton*>(QStringLiteral("cmdGetConnectionString"));
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(text("txtPOSConnectionString"), c.expected);
        EXPECT_EQ(application.property("cPOSConnectionString").toString(), c.expected);
        // The pair is expected in both rounds, also when the string is kept. "(cleared)" is the
        // entry GroupServices makes for clearMessage, so it shows the status was taken down after
        // it was put up.
        EXPECT_EQ(recorder.statuses, (QStringList{"Retrieving connection string...", "(cleared)"}));
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(QLatin1Char('|')).toStdString();
    }
}

// Without a Point of Sale on this computer nothing can be fetched: the box
// stays as it was and the status message goes.
TEST_F(PointOfSaleGroup, NoPointOfSaleLeavesTheBox)
{
    // Ends the registration before the group is made, so the button finds no store to ask.
    registration.reset();
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQuickBooksPOSOptions")));
    type("txtPOSConnectionString", QString());
    group->findChild<QAbstractButton*>(QStringLiteral("cmdGetConnectionString"))->click();
    EXPECT_EQ(text("txtPOSConnectionString"), QString());
    EXPECT_EQ(application.property("cPOSConnectionString").toString(), QString());
    // value() gives an empty string for an index out of range, so an empty list fails the
    // comparison instead of being read past its end.
    EXPECT_EQ(recorder.statuses.value(recorder.statuses.size() - 1), QStringLiteral("(cleared)"));
}

// The Online group against the OAuth fake with the browser stand-in and
// the QuickBooks Online fake company.
class OnlineGroup : public QuickBooksGroups {
public:
    void SetUp() override
    {
        QuickBooksGroups::SetUp();
        // The sign-in flow and the group have separate clocks. Both are set to kNow, so that an
        // expiry set by one is judged by the same time in the other.
        bk::shell::setSignInClock([] { return kNow; });
        bkwBackOfficeQBOOptions::setClock([] { return kNow; });
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its certificates or its company server.
        ASSERT_TRUE(tls.isValid());
        ASSERT_TRUE(company.start(QStringLiteral("qbo_fake.py"),
                                  {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--realm"),
                                   QStringLiteral("9130350"), QStringLiteral("--token-prefix"), QStringLiteral("AT-")}))
            << company.why().toStdString();
        fake("seed/CompanyInfo", {{{"CompanyName", "Acme Outdoor LLC"}, {"Country", "US"}}});
    }
    void TearDown() override
    {
        // Both clocks are set outside the fixture object and would outlast it, so the fixed time
        // is withdrawn before the base fixture is torn down.
        bkwBackOfficeQBOOptions::setClock({});
        bk::shell::setSignInClock({});
        QuickBooksGroups::TearDown();
    }
    // The profile registered as "qbo-client" with the OAuth fake, pointed at
    // the fake company.
    QObject* profileSigningIn(const QStringList& fakeArgs = {})
    {
        // The fake and the profile have to agree on this port, so it is taken before the fake
        // starts and passed to both. It is released as the last step, when the group is about to
        // need it for its own listener.
        const int listenerPort = listenerHold.take();
        EXPECT_TRUE(oauth.start(QStringLiteral("oauth_fake.py"),
                                QStringList{QStringLiteral("--client-id"), QStringLiteral("qbo-client"),
                                            QStringLiteral("--client-secret"), QStringLiteral("qbo-secret"),
                                            QStringLiteral("--realm"), QStringLiteral("9130350"),
                                            QStringLiteral("--listener-port"), QString::number(listenerPort)} +
                                    fakeArgs))
            << oauth.why().toStdString();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(oauth.port());
        QObject* p = useProfile("backOfficeQBO");
        bk::SecretBox box;
        // The client values are sealed before they are stored and have to match what the fake was
        // started with, or the sign-in would be refused.
        setSetting("cQBOClientID", box.seal(QStringLiteral("qbo-client")));
        setSetting("cQBOClientSecret", box.seal(QStringLiteral("qbo-secret")));
        setSetting("cQBOCallbackSite", base);
        setSetting("cQBOAuthorizationURL", base + QStringLiteral("/connect/oauth2"));
        setSetting("cQBOTokenURL", base + QStringLiteral("/oauth2/v1/tokens/bearer"));
        setSetting("nOAuthListenPort", listenerPort);
        setSetting("nOAuthWaitLimit", 20000);
        // Comes after useProfile, since the settings are written to whichever profile is current.
        pointAtCompany();
        listenerHold.release();
        return p;
    }
    void pointAtCompany()
    {
        setSetting("cQBOAPIURL", QStringLiteral("https://127.0.0.1:%1").arg(company.port()));
        // The company is reached over https with a certificate made for the test, so the profile
        // has to name the authority file from the same folder.
        setSetting("cQBOCAFile", tls.filePath(QStringLiteral("ca.pem")));
    }
    // A profile already connected with a token the company accepts.
    void connectedProfile()
    {
        useProfile("backOfficeQBO");
        pointAtCompany();
        // The fake is told of the token and the profile stores the same one; without both,
        // requests to the company would not be accepted.
        fake("tokens", {"AT-seeded"});
        setSetting("cAccessToken", QStringLiteral("AT-seeded"));
        setSetting("cCompanyID", QStringLiteral("9130350"));
        // The connection counts as alive only while this lies after the clock's time, so it is set
        // well beyond kNow.
        setSetting("tRefreshTokenExpire", kNow.addDays(30));
    }
    nlohmann::json fake(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(company.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    void seedCustomers(const QStringList& names)
    {
        nlohmann::json list = nlohmann::json::array();
        // The names keep their order in the array, which the picker test relies on when it
        // compares the offered names with the seeded ones.
        for (const QString& n : names) list.push_back({{"DisplayName", n.toStdString()}, {"Active", true}});
        fake("seed/Customer", list);
    }
    // This and the two helpers below need a made group, so the tests call them after make has
    // succeeded.
    QString connectCaption() const { return group->findChild<QAbstractButton*>(QStringLiteral("cmdConnect"))->text(); }
    void pressConnect() { group->findChild<QAbstractButton*>(QStringLiteral("cmdConnect"))->click(); }
    void pressPick() { group->findChild<QAbstractButton*>(QStringLiteral("cmdPickCustomer"))->click(); }

    // Declared before the company server and therefore destroyed after it, so the certificate
    // folder outlasts the server that was given it.
    QTemporaryDir tls;
    FakeServer company;
    FakeServer oauth;
    oauthtest::BrowserStandIn browser;
    oauthtest::HeldLoopbackPort listenerHold;
};

TEST_F(OnlineGroup, ConnectingFillsTheCompanyAndTurnsTheCaption)
{
    profileSigningIn();
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
    EXPECT_EQ(tabs(), (QStringList{"Connection", "Mapping"}));
    EXPECT_EQ(connectCaption(), QStringLiteral("Connect to QuickBooks Online"));
    EXPECT_TRUE(control<QLineEdit>("txtCompanyID")->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>("txtCompanyName")->isReadOnly());
    pressConnect();
    EXPECT_EQ(recorder.messages, QStringList{"Connection sucessful."});
    // The number is the realm both fakes were started with; the name is the one seeded as
    // CompanyInfo in SetUp.
    EXPECT_EQ(text("txtCompanyID"), QStringLiteral("9130350"));
    EXPECT_EQ(text("txtCompanyName"), QStringLiteral("Acme Outdoor LLC"));
    // The caption changes in the group that is already open, without a new make.
    EXPECT_EQ(connectCaption(), QStringLiteral("Update connection to QuickBooks Online"));
    screenshots(QStringLiteral("QBO"));
}

TEST_F(OnlineGroup, ADenialShowsTheReasonThenTheFailure)
{
    profileSigningIn({QStringLiteral("--deny")});
    // Stores an earlier company, so the checks below can show that a refused sign-in does not
    // overwrite it.
    setSetting("cCompanyID", QStringLiteral("1111"));
    setSetting("cCompanyName", QStringLiteral("Before LLC"));
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
    pressConnect();
    // Ends the test unless there are exactly two messages, as both are read by index next.
    ASSERT_EQ(recorder.messages.size(), 2) << recorder.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recorder.messages[0].startsWith(QLatin1String("Authorization denied."))) << recorder.messages[0].toStdString();
    EXPECT_EQ(recorder.messages[1], QStringLiteral("Connection failed."));
    EXPECT_EQ(text("txtCompanyID"), QStringLiteral("1111"));
    EXPECT_EQ(text("txtCompanyName"), QStringLiteral("Before LLC"));
    // No access token was stored, so the caption stays at "Connect" although the profile has a
    // company number and name.
    EXPECT_EQ(connectCaption(), QStringLiteral("Connect to QuickBooks Online"));
}

TEST_F(OnlineGroup, CaptionByTokenAndRefreshExpiry)
{
    // Each of the first three rows spoils one condition: an empty token with a good expiry, an
    // expiry one second past, and an invalid QDateTime, which counts as expired. Only a token
    // whose expiry is still ahead gives the "Update" caption.
    const struct {
        const char* label;
        const char* token;
        QDateTime refreshExpiry;
        const char* caption;
    } cases[] = {
        {"no token", "", kNow.addDays(30), "Connect to QuickBooks Online"},
        {"refresh token expired", "AT-1", kNow.addSecs(-1), "Connect to QuickBooks Online"},
        {"no refresh expiry", "AT-1", QDateTime(), "Connect to QuickBooks Online"},
        {"refresh token alive", "AT-1", kNow.addSecs(1), "Update connection to QuickBooks Online"},
    };
    useProfile("backOfficeQBO");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One profile serves all rows, so both settings are written each time, and before make,
        // for the new group to open with the right caption.
        setSetting("cAccessToken", QString::fromLatin1(c.token));
        setSetting("tRefreshTokenExpire", c.refreshExpiry);
        ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
        EXPECT_EQ(connectCaption(), QString::fromLatin1(c.caption));
    }
}

// The customer picker: the company's display names in a drop-down or a
// list by their number, a name with a comma one choice stored whole.
TEST_F(OnlineGroup, CustomerPickedFromTheCompanysList)
{
    // Five names are offered in a drop-down and six in a list box. The comma and the quotation
    // marks are there to show that a name is neither split nor altered on its way to the setting.
    const struct {
        QStringList customers;
        bool listBox;
        int pick;
        const char* stored;
    } cases[] = {
        {{"Smith, John", "Jones", "Acme \"Best\" Co", "Lee", "Web Sales"}, false, 0, "Smith, John"},
        {{"Smith, John", "Jones", "Acme \"Best\" Co", "Lee", "Web Sales", "Zed"}, true, 2, "Acme \"Best\" Co"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Comes first, so that the token and the customers seeded next are what the fake holds
        // when the picker asks.
        fake("reset", nlohmann::json::object());
        connectedProfile();
        seedCustomers(c.customers);
        ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
        QStringList offered;
        bool usedListBox = false;
        bk::test::WhenShown<bkwListPicker> pick([&](bkwListPicker* d) {
            usedListBox = d->usesListBox();
            for (int i = 0; i < d->cboPicker->count(); ++i) offered << d->cboPicker->itemText(i);
            if (usedListBox) {
                // Drops what was collected from the drop-down, so that offered holds only the
                // names in the control actually in use.
                offered.clear();
                for (int i = 0; i < d->lstPicker->count(); ++i) offered << d->lstPicker->item(i)->text();
                // The current row and the selected row are separate states in a list widget, so
                // both are set to the picked one.
                d->lstPicker->setCurrentRow(c.pick);
                d->lstPicker->item(c.pick)->setSelected(true);
            } else {
                d->cboPicker->setCurrentIndex(c.pick);
            }
            static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
        });
        pressPick();
        // Confirms that the handler ran exactly once; otherwise the values it collects would say
        // nothing.
        EXPECT_EQ(pick.times, 1);
        EXPECT_EQ(usedListBox, c.listBox);
        EXPECT_EQ(offered, c.customers);
        EXPECT_EQ(text("txtCustTax"), QString::fromLatin1(c.stored));
        EXPECT_EQ(application.property("cCustTax").toString(), QString::fromLatin1(c.stored));
    }
}

TEST_F(OnlineGroup, NoCustomersOrACancelledPickerLeaveTheBox)
{
    // Connects without seeding customers, so the company has no names to offer in the first half.
    connectedProfile();
    application.setProperty("cCustTax", QStringLiteral("WEBTAX"));
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
    {
        // No picker is expected, but one that did appear would be cancelled rather than left
        // waiting. The block ends this handler before the next one is set up.
        bk::test::WhenShown<bkwListPicker> never([](bkwListPicker* d) { d->cancel(); });
        pressPick();
        EXPECT_EQ(never.times, 0) << "no picker without customers";
    }
    EXPECT_EQ(recorder.messages, QStringList{"Unable to obtain customer list from QuickBooks Online."});
    EXPECT_EQ(text("txtCustTax"), QStringLiteral("WEBTAX"));

    // Removes the message of the first half, so that the empty list checked below speaks for the
    // cancelled picker alone.
    recorder.messages.clear();
    seedCustomers({QStringLiteral("Smith, John"), QStringLiteral("Jones")});
    bk::test::WhenShown<bkwListPicker> cancel([](bkwListPicker* d) {
        // Another name is chosen before cancelling, so an unchanged box shows that the choice was
        // discarded and not merely that none was made.
        d->cboPicker->setCurrentIndex(1);
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdCancel)->click();
    });
    pressPick();
    EXPECT_EQ(cancel.times, 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(text("txtCustTax"), QStringLiteral("WEBTAX"));
    EXPECT_EQ(application.property("cCustTax").toString(), QStringLiteral("WEBTAX"));
}

TEST_F(QuickBooksGroups, Screenshots)
{
    const std::pair<const char*, const char*> groups[] = {
        {"backOfficeQuickBooks", "QuickBooks"},
        {"backOfficeQuickBooksPOS", "QuickBooksPOS"},
    };
    for (const auto& [key, system] : groups) {
        useProfile(key);
        ASSERT_TRUE(make(QStringLiteral("bkwBackOffice") + QString::fromLatin1(system) + QStringLiteral("Options")));
        // The second column supplies both the class name above and the file name, giving for
        // example backOffice-QuickBooksPOS-SalesOrder.png.
        screenshots(QString::fromLatin1(system));
    }
}

TEST_F(OnlineGroup, MappingPageScreenshot)
{
    connectedProfile();
    // No sign-in takes place here to fetch the name, so it is stored by hand for the picture.
    setSetting("cCompanyName", QStringLiteral("Acme Outdoor LLC"));
    ASSERT_TRUE(make(QStringLiteral("bkwBackOfficeQBOOptions")));
    EXPECT_EQ(text("cboPOSUPC"), QStringLiteral("SKU"));
    EXPECT_EQ(text("txtCustTax"), QStringLiteral("WEBTAX"));
    // The longer name keeps these pictures from overwriting those of the sign-in test, which uses
    // "QBO"; the mapping page becomes backOffice-QBO-connected-Mapping.png.
    screenshots(QStringLiteral("QBO-connected"));
}

} // namespace
