/*
 * Tests the BigCommerce group of the web store options against a started webBigCommerce profile
 * that is published as the global oWebApp. The fixture fixes the clock and publishes the profile;
 * tests change settings with setWeb(), make the group, work its controls and read the result with
 * web(). Settings the group should start from come before makeGroup(), and a second makeGroup()
 * shows what was really stored. Two ways of writing are kept apart: an entry in a box or list
 * reaches the profile at once, while the toggles wait for save().
 */
#include "../groups/BackOfficeGroupsSupport.h"
#include "ModalDriver.h"
#include "bkPage.h"
#include "bkwWebOptBigCommerce.h"
#include "registerUiClasses.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTest>

using namespace groupstest;

namespace {

// A fixed moment keeps date sums exact: seven days before it is 23 February 2026 at 10:00.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0, 0));

// The BigCommerce group over the shipped profile as oWebApp.
class BigCommerceGroup : public BackOfficeGroups {
public:
    void SetUp() override
    {
        BackOfficeGroups::SetUp();
        // The dialog's tests may have left their recording group under this name.
        bk::ui::registerKit<bkwWebOptBigCommerce>(QStringLiteral("bkwWebOptBigCommerce"));
        wxGetOrdersBy::setClock([] { return kNow; });
        // Gives the shared application object a known start. The toggle test counts on
        // lEnableFFLFeatures being off until its save, or the fee boxes would be visible too
        // early.
        for (const char* s : {"lAutoRelateProducts", "lEnableFFLFeatures", "lSalePriceMessage"}) application.setProperty(s, false);
        application.setProperty("cWebDAVDriveLetter", QString());
        application.setProperty("cWebApp", QStringLiteral("BigCommerce"));
        // The profile must be reachable as oWebApp before a group is made, since web(), setWeb()
        // and setting() look it up by that name.
        webScope.emplace("oWebApp", bk::QObjectAdapter::wrap(start("webBigCommerce")));
    }
    void TearDown() override
    {
        // An empty function takes the fixed clock away, so it does not carry over into other
        // tests.
        wxGetOrdersBy::setClock({});
        // Deleted while oWebApp is still published; the scope ends next, and the base fixture that
        // started the profile comes last.
        delete group.data();
        webScope.reset();
        BackOfficeGroups::TearDown();
    }
    static QVariant web(const char* name)
    {
        return bk::QObjectAdapter::readProperty(bk::QObjectAdapter::globalObject("oWebApp"), name);
    }
    static void setWeb(const char* name, const QVariant& v)
    {
        bk::QObjectAdapter::writeProperty(bk::QObjectAdapter::globalObject("oWebApp"), name, v);
    }
    bkwWebOptBigCommerce* makeGroup()
    {
        delete group.data();
        group = qobject_cast<QWidget*>(factory->make(QStringLiteral("webOptBigCommerce")));
        // ASSERT macros cannot stand in a function that returns a value. The failure is recorded
        // here and a null pointer goes back for the caller to assert.
        EXPECT_TRUE(group);
        if (!group) return nullptr;
        group->resize(600, 520);
        // isVisible() needs the parents to be on show as well, so the visibility checks would fail
        // on a group that was never shown.
        group->show();
        QCoreApplication::processEvents();
        return qobject_cast<bkwWebOptBigCommerce*>(group.data());
    }
    static QVariant setting(const QString& variable)
    {
        // The name is split at its first dot: "oWebApp.lCategoryURLAutoUpdate" gives the root
        // oWebApp and the property lCategoryURLAutoUpdate.
        const int dot = int(variable.indexOf(QLatin1Char('.')));
        // The temporary Latin-1 buffer lives until the end of this statement, long enough for the
        // lookup.
        QObject* root = bk::QObjectAdapter::globalObject(variable.left(dot).toLatin1().constData());
        return bk::QObjectAdapter::readProperty(root, variable.mid(dot + 1).toLatin1().constData());
    }
    // Optional, so that SetUp can open the scope and TearDown can close it at the right point
    // between the group and the base fixture.
    std::optional<bk::GlobalScope> webScope;
};

TEST_F(BigCommerceGroup, FourPagesAndLongMaskedCredentials)
{
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    EXPECT_EQ(tabs(), (QStringList{"API Credentials", "WebDAV Credentials", "Settings", "Toggles"}));
    EXPECT_EQ(g->pgfBigCommerce->activePage(), 1);
    for (const char* box : {"txtClientID", "txtAccessToken", "txtStoreHash", "txtStoreFrontURL", "txtAdminURL", "txtUserWebDAV",
                            "txtPassword", "txtWebDAVURL", "txtGiftCertSKU"})
        EXPECT_EQ(control<QLineEdit>(box)->maxLength(), 254) << box;
    for (const char* box : {"txtAccessToken", "txtPassword"}) EXPECT_EQ(control<QLineEdit>(box)->echoMode(), QLineEdit::Password);
    // The client ID stays readable, unlike the token and the password.
    EXPECT_EQ(control<QLineEdit>("txtClientID")->echoMode(), QLineEdit::Normal);
    type("txtClientID", QStringLiteral("client-9"));
    EXPECT_EQ(web("cClientID").toString(), QStringLiteral("client-9"));
}

// Leaving the storefront box fills an empty Admin URL only.
TEST_F(BigCommerceGroup, AdminUrlFollowsAnEmptyBoxOnly)
{
    const struct {
        const char* admin;
        const char* storefront;
        const char* expected;
    } cases[] = {
        {"", "https://x.com/a/b", "https://x.com/manage"},
        {"", "https://x.com", "https://x.com/manage"},
        {"", "https://x.com/shop/  ", "https://x.com/manage"},
        {"", "x.com", "x.com/manage"},
        {"https://kept.example/admin", "https://x.com/a", "https://kept.example/admin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storefront);
        setWeb("cAdminURL", QString::fromLatin1(c.admin));
        ASSERT_TRUE(makeGroup());
        type("txtStoreFrontURL", QString::fromLatin1(c.storefront));
        EXPECT_EQ(web("cAdminURL").toString(), QString::fromLatin1(c.expected));
        // The box has to show the new address as well as the profile holding it.
        EXPECT_EQ(text("txtAdminURL"), QString::fromLatin1(c.expected));
    }
    // The Admin URL is empty and a storefront is stored, so a fill would be possible here. Editing
    // a different box must not set it off.
    setWeb("cAdminURL", QString());
    setWeb("cStoreFrontURL", QStringLiteral("https://x.com"));
    ASSERT_TRUE(makeGroup());
    type("txtStoreHash", QStringLiteral("abc123"));
    EXPECT_EQ(web("cAdminURL").toString(), QString()) << "the store hash changes nothing else";
    EXPECT_EQ(web("cStoreFrontURL").toString(), QStringLiteral("https://x.com"));
}

TEST_F(BigCommerceGroup, OptionTypeListShowsAndStoresItsCodes)
{
    // The profile holds codes and the list shows captions: RT appears as Rectangle, and choosing
    // Select (dropdown) stores S.
    setWeb("cOptionTypeDefault", QStringLiteral("RT"));
    ASSERT_TRUE(makeGroup());
    auto* list = control<QComboBox>("cboOptionTypeDefault");
    EXPECT_STREQ(list->metaObject()->className(), "bkwAttributeDisplayTypeComboBox");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    EXPECT_EQ(shown, (QStringList{"Radio", "Rectangle", "Select (dropdown)"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("Rectangle"));
    choose("cboOptionTypeDefault", QStringLiteral("Select (dropdown)"));
    EXPECT_EQ(web("cOptionTypeDefault").toString(), QStringLiteral("S"));
}

// The 23 toggles reach their settings only through save(); the list and
// fee boxes follow the stored settings, not an unsaved tick.
TEST_F(BigCommerceGroup, TogglesAreWrittenOnlyOnSave)
{
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    const auto& rows = bkwBigCommerceToggles::toggles();
    ASSERT_EQ(rows.size(), 23u);
    const bk::CursorPtr c = g->grdToggles->options();
    ASSERT_TRUE(c);
    std::vector<bool> before;
    // Cursor records count from 1 and the vector from 0, so toggle i is record i + 1.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        before.push_back(setting(rows[i].variable).toBool());
        EXPECT_EQ(c->value(bk::RecNo(i + 1), "optionValue").toBool(), before.back()) << rows[i].variable.toStdString();
    }
    // These starting values make the later changes real ones: record 2 goes from false to true and
    // record 11 from true to false.
    EXPECT_TRUE(web("lMakeFamilyMemberSKUUnique").toBool());
    EXPECT_FALSE(web("lCategoryURLAutoUpdate").toBool());

    // Untouched: every value back as it was.
    EXPECT_TRUE(g->save());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(setting(rows[i].variable).toBool(), before[i]);

    g->pgfBigCommerce->setActivePage(4);
    c->setValue(2, c->fieldIndex("optionValue"), bk::Value(true));   // Auto-update Category URLs
    c->setValue(7, c->fieldIndex("optionValue"), bk::Value(true));   // Enable Enhanced FFL Features
    c->setValue(11, c->fieldIndex("optionValue"), bk::Value(false)); // Make Family Member SKU Unique
    g->pgfBigCommerce->setActivePage(3);
    // The new ticks are still in the cursor alone. The settings page goes by the stored values, so
    // both features stay hidden.
    EXPECT_FALSE(control("cboURLStructureCategory")->isVisible());
    EXPECT_FALSE(control("txtFFLFee1")->isVisible());
    EXPECT_FALSE(web("lCategoryURLAutoUpdate").toBool());

    EXPECT_TRUE(g->save());
    EXPECT_TRUE(web("lCategoryURLAutoUpdate").toBool());
    EXPECT_TRUE(application.property("lEnableFFLFeatures").toBool());
    EXPECT_FALSE(web("lMakeFamilyMemberSKUUnique").toBool()) << "a cleared box writes false";
    // A group made again reads the stored settings and shows both.
    makeGroup()->pgfBigCommerce->setActivePage(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(control("cboURLStructureCategory")->isVisible());
    for (const char* fee : {"txtFFLFee1", "txtFFLFee2", "txtFFLFee3"}) EXPECT_TRUE(control(fee)->isVisible()) << fee;
}

TEST_F(BigCommerceGroup, SettingsPageArrangedOnActivationAndStampSeededAtInit)
{
    setWeb("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
    setWeb("tLastInvoiceSyncStart", QDateTime());
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    // Read before the settings page is visited, which shows that making the group seeds the stamp.
    EXPECT_EQ(web("tLastInvoiceSyncStart").toDateTime(), kNow.addSecs(-7 * 86400));
    g->pgfBigCommerce->setActivePage(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(control("oleSyncSince")->isVisible());
    EXPECT_FALSE(control("txtGetInvoicesDays")->isVisible());
    EXPECT_EQ(text("lblGetInvoicesDays"), QStringLiteral("Sync since"));

    // Choosing another mode on the open page must rearrange it at once, with no second activation.
    choose("cboGetInvoicesBy", QStringLiteral("Since Last Order"));
    EXPECT_TRUE(control("txtGetInvoicesDays")->isVisible());
    EXPECT_EQ(text("lblGetInvoicesDays"), QStringLiteral("Last order processed"));
}

// A control on the settings page that notes, at each refresh the page's
// activation runs, whether the page had been arranged for its mode by then.
class ArrangedAtRefresh : public bkPage {
public:
    ArrangedAtRefresh(QWidget* page, QWidget* picker, QWidget* box) : bkPage(page), m_picker(picker), m_box(box) { hide(); }
    // Adds true when the picker is switched on and the days box is hidden, the layout for the
    // modified mode. A refresh that came before the arranging would add false.
    void refresh() override { seen << (m_picker->property("Visible").toBool() && m_box->isHidden()); }
    QList<bool> seen;

private:
    QWidget* m_picker;
    QWidget* m_box;
};

TEST_F(BigCommerceGroup, SettingsPageIsArrangedBeforeItsActivationRefreshesIt)
{
    setWeb("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    // Placed on page 3 so that the refresh run by that page's activation reaches it.
    auto* probe = new ArrangedAtRefresh(g->pgfBigCommerce->page(3), control("oleSyncSince"), control("txtGetInvoicesDays"));
    ASSERT_FALSE(control("oleSyncSince")->property("Visible").toBool()) << "making the group arranges nothing";
    g->pgfBigCommerce->setActivePage(3);
    // Leaving the page makes the later setActivePage(3) a real activation again.
    g->pgfBigCommerce->setActivePage(1);
    // Put back as made, so the second visit must arrange the page again.
    control("oleSyncSince")->setProperty("Visible", false);
    control("txtGetInvoicesDays")->show();
    g->pgfBigCommerce->setActivePage(3);
    // One entry for each visit: the order must hold on the second activation as well as the first.
    EXPECT_EQ(probe->seen, (QList<bool>{true, true}));
}

TEST_F(BigCommerceGroup, SaveGivesAnEmptyStampThePickersDate)
{
    setWeb("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    g->pgfBigCommerce->setActivePage(3);
    auto* edit = control("oleSyncSince")->findChild<QDateTimeEdit*>();
    ASSERT_TRUE(edit);
    // Differs from the stamp seeded seven days before kNow, so the final check can tell the
    // picker's date from the seeded one.
    const QDateTime chosen(QDate(2025, 11, 1), QTime(6, 0, 0));
    edit->setDateTime(chosen);
    // Emptied behind the picker's back, which still shows the chosen date; save() has to take the
    // stamp from there.
    setWeb("tLastInvoiceSyncStart", QDateTime());
    EXPECT_TRUE(g->save());
    EXPECT_EQ(web("tLastInvoiceSyncStart").toDateTime(), chosen);
}

TEST_F(BigCommerceGroup, Screenshots)
{
    // These settings bring the URL structure list, the fee boxes and the status controls into the
    // pictures.
    application.setProperty("lEnableFFLFeatures", true);
    setWeb("lCategoryURLAutoUpdate", true);
    setWeb("cGetInvoicesBy", QStringLiteral("Status"));
    setWeb("cOrderStatusList", QStringLiteral("Awaiting Payment,Shipped"));
    bkwWebOptBigCommerce* g = makeGroup();
    ASSERT_TRUE(g);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (int page = 1; page <= 4; ++page) {
        g->pgfBigCommerce->setActivePage(page);
        QCoreApplication::processEvents();
        // Pages count from 1 but tabText() from 0. Page 1 is saved as
        // webStore-BigCommerce-APICredentials.png. The test checks that the picture can be
        // written, not what it shows.
        const QString name = QStringLiteral("webStore-BigCommerce-%1.png").arg(g->pgfBigCommerce->tabText(page - 1).remove(QLatin1Char(' ')));
        EXPECT_TRUE(group->grab().toImage().save(folder + QLatin1Char('/') + name));
    }
}

} // namespace
