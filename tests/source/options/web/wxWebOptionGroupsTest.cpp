/*
 * Tests the web store option groups for B2B Wave and Shopify, the order status picker with
 * BigCommerce configured, and the grid of toggles. useStore() starts a store's profile and
 * publishes it as oWebApp, setWeb() prepares it, and makeByKey() or makeFrame() then builds the
 * widgets that read it. That order matters, because the mode and an empty start stamp are looked
 * at when the group is made. StoreStatuses adds a fake store that serves the statuses, and
 * SelectGrid works on a cursor whose rows reach the settings through save(). Each fixture deletes
 * its own widgets before the profile they use is taken down.
 */
#include "../groups/BackOfficeGroupsSupport.h"
#include "BigCommerceFake.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "ModalDriver.h"
#include "bkwListPicker.h"
#include "bkwOptionsSelectGrid.h"
#include "bkwWebOptBigCommerce.h"
#include "registerUiClasses.h"
#include "DataSession.h"
#include "wxWebOptionGroups.h"

#include <QDateTimeEdit>
#include <QCheckBox>
#include <QHeaderView>

#include <algorithm>
#include <QTest>

using namespace groupstest;
using bk::test::press;

namespace {

// Fixed, so that the seeded stamp can be compared exactly: seven days earlier is 23 February 2026
// at 10:00.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0, 0));

// The B2B Wave and Shopify groups over their shipped profiles as oWebApp,
// the start stamp counted from a fixed moment.
class WebStoreGroups : public BackOfficeGroups {
public:
    void SetUp() override
    {
        BackOfficeGroups::SetUp();
        wxWebOptionsPageFrame::setClock([] { return kNow; });
    }
    void TearDown() override
    {
        // Takes the fixed clock away again, so other tests do not inherit it.
        wxWebOptionsPageFrame::setClock({});
        // The widgets go while oWebApp is still published; after them the scope ends, and the base
        // fixture comes last.
        delete group.data();
        webScope.reset();
        BackOfficeGroups::TearDown();
    }
    // Can be called repeatedly in one test, as the loops over the stores do. The profile's name is
    // "web" plus the store, so B2BWave starts webB2BWave.
    QObject* useStore(const char* store)
    {
        application.setProperty("cWebApp", QString::fromLatin1(store));
        // Ends the previous store's publication before the next profile is started.
        webScope.reset();
        QObject* p = start((std::string("web") + store).c_str());
        EXPECT_TRUE(p) << store;
        // A profile that did not start is not published; the failure is already recorded above.
        if (p) webScope.emplace("oWebApp", bk::QObjectAdapter::wrap(p));
        return p;
    }
    static QVariant web(const char* name)
    {
        return bk::QObjectAdapter::readProperty(bk::QObjectAdapter::globalObject("oWebApp"), name);
    }
    static void setWeb(const char* name, const QVariant& v)
    {
        bk::QObjectAdapter::writeProperty(bk::QObjectAdapter::globalObject("oWebApp"), name, v);
    }
    // The group made through its lookup key, as the dialog makes it.
    QWidget* makeByKey(const char* store)
    {
        // One group at a time: the previous one is gone before its successor is made, so pointers
        // to its controls must not be kept across calls.
        delete group.data();
        group = qobject_cast<QWidget*>(factory->make(QStringLiteral("webOpt") + QString::fromLatin1(store)));
        EXPECT_TRUE(group) << store;
        // A function with a return value cannot use ASSERT, so callers wrap this call in
        // ASSERT_TRUE.
        if (!group) return nullptr;
        group->resize(560, 300);
        group->show();
        QCoreApplication::processEvents();
        return group;
    }
    wxWebOptionsPageFrame* frame() const { return group ? group->findChild<wxWebOptionsPageFrame*>() : nullptr; }
    bool shown(const char* name) const
    {
        auto* w = group->findChild<QWidget*>(QString::fromLatin1(name));
        // A missing control counts as not shown, so a misspelt name would pass a check for false.
        if (!w) return false;
        // The picker hides by standing off the page.
        if (w->property("Visible").isValid()) return w->property("Visible").toBool() && w->isVisible();
        return w->isVisible();
    }

    // Held as an optional so that a test can swap stores and TearDown can end the scope before the
    // base fixture.
    std::optional<bk::GlobalScope> webScope;
};

const char* const kStores[] = {"B2BWave", "Shopify"};

TEST_F(WebStoreGroups, EachStoreHasItsGroupWithTwoPages)
{
    const struct {
        const char* store;
        const char* cls;
        const char* frameName;
        std::vector<const char*> connection;
    } cases[] = {
        {"B2BWave", "wxWebOptB2BWave", "pgfWebApp", {"txtSubdomain", "txtAPIKey", "txtStorefrontURL"}},
        {"Shopify", "wxWebOptShopify", "pgfWebOptions", {"txtAccessToken", "txtShopName"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        useStore(c.store);
        ASSERT_TRUE(makeByKey(c.store));
        // Compared by class name, so the test needs neither group's class for a cast.
        EXPECT_STREQ(group->metaObject()->className(), c.cls);
        ASSERT_TRUE(frame());
        EXPECT_EQ(frame()->objectName(), QString::fromLatin1(c.frameName));
        EXPECT_EQ(tabs(), (QStringList{"Connection", "Settings"}));
        EXPECT_EQ(frame()->activePage(), 1);
        for (const char* box : c.connection) EXPECT_TRUE(control<QLineEdit>(box)) << box;
    }
}

TEST_F(WebStoreGroups, ConnectionBoxesWriteTheProfileAndKeysAreMasked)
{
    useStore("B2BWave");
    ASSERT_TRUE(makeByKey("B2BWave"));
    type("txtSubdomain", QStringLiteral("acme"));
    type("txtAPIKey", QStringLiteral("k-123"));
    EXPECT_EQ(web("cSubdomain").toString(), QStringLiteral("acme"));
    EXPECT_EQ(web("cAPIKey").toString(), QStringLiteral("k-123"));
    EXPECT_EQ(control<QLineEdit>("txtAPIKey")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QLineEdit>("txtSubdomain")->echoMode(), QLineEdit::Normal);
    for (bool on : {false, true}) {
        // Clicks only when the state differs. A box that starts ticked is clicked in both passes,
        // one that starts clear just in the second, and either way both values get written.
        if (control<QAbstractButton>("chkSyncProductStatus")->isChecked() != on) click("chkSyncProductStatus");
        EXPECT_EQ(web("lSyncProductStatus").toBool(), on);
    }

    useStore("Shopify");
    ASSERT_TRUE(makeByKey("Shopify"));
    type("txtAccessToken", QStringLiteral("shpat_1"));
    type("txtShopName", QStringLiteral("acme-shop"));
    EXPECT_EQ(web("cAccessToken").toString(), QStringLiteral("shpat_1"));
    EXPECT_EQ(web("cShopName").toString(), QStringLiteral("acme-shop"));
    EXPECT_EQ(control<QLineEdit>("txtAccessToken")->echoMode(), QLineEdit::Password);
    // The token is typed or pasted: nothing on the group starts a sign-in.
    for (auto* b : group->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Connect"), Qt::CaseInsensitive)) << b->text().toStdString();
}

TEST_F(WebStoreGroups, FreshProfileShowsTheLastOrderNumberBox)
{
    for (const char* store : kStores) {
        SCOPED_TRACE(store);
        useStore(store);
        // A number the test chose itself, so the box can be seen to read nLastOrder.
        setWeb("nLastOrder", 4711);
        ASSERT_TRUE(makeByKey(store));
        frame()->setActivePage(2);
        // No mode is set by this test; the group has to come up in this one with the profile as
        // started.
        EXPECT_EQ(text("cboGetOrdersBy"), QStringLiteral("Since Last Order"));
        EXPECT_EQ(text("lblGetOrders"), QStringLiteral("Last order processed"));
        auto* box = control<QLineEdit>("txtGetOrders");
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_EQ(box->text(), QStringLiteral("4711"));
        EXPECT_FALSE(shown("oleSyncSince"));
        EXPECT_FALSE(shown("cmdGetStatuses"));
    }
}

// Each mode's label, value box, picker and button; a mode none of the
// three hides all four.
TEST_F(WebStoreGroups, EachModeArrangesTheSettingsPage)
{
    // The status mode shares the value box with the order number and adds the button, while the
    // date mode swaps the box for the picker. An empty mode and the unknown "Whenever" are treated
    // alike.
    const struct {
        const char* mode;
        const char* label; // null: hidden
        bool box, picker, button;
    } cases[] = {
        {"Modified Since Last Sync", "Sync since", false, true, false},
        {"Since Last Order", "Last order processed", true, false, false},
        {"Status", "Statuses to retrieve", true, false, true},
        {"", nullptr, false, false, false},
        {"Whenever", nullptr, false, false, false},
    };
    for (const char* store : kStores)
        for (const auto& c : cases) {
            // Names the store and the mode in a failure message, as the same checks run for ten
            // combinations.
            SCOPED_TRACE(std::string(store) + " / " + c.mode);
            useStore(store);
            setWeb("cGetInvoicesBy", QString::fromLatin1(c.mode));
            setWeb("cOrderStatusList", QStringLiteral("Shipped,Pending"));
            ASSERT_TRUE(makeByKey(store));
            frame()->setActivePage(2);
            QCoreApplication::processEvents();
            EXPECT_EQ(shown("lblGetOrders"), c.label != nullptr);
            if (c.label) {
                EXPECT_EQ(text("lblGetOrders"), QString::fromLatin1(c.label));
            }
            EXPECT_EQ(shown("txtGetOrders"), c.box);
            EXPECT_EQ(shown("oleSyncSince"), c.picker);
            EXPECT_EQ(shown("cmdGetStatuses"), c.button);
            // Index -1 means nothing is selected: an unknown mode must not show up as one of the
            // list's entries.
            if (!c.label) EXPECT_EQ(control<QComboBox>("cboGetOrdersBy")->currentIndex(), -1);
        }
}

// One text box serves two settings, so a change of mode has to switch its source, its read-only
// state, its width and its tip together.
TEST_F(WebStoreGroups, StatusBoxIsReadOnlyAndWideAndTurnsBackOnSinceLastOrder)
{
    useStore("Shopify");
    setWeb("cOrderStatusList", QStringLiteral("Shipped,Pending"));
    setWeb("nLastOrder", 12);
    ASSERT_TRUE(makeByKey("Shopify"));
    frame()->setActivePage(2);
    choose("cboGetOrdersBy", QStringLiteral("Status"));
    // Called by name through the meta-object, since group is held as a plain QWidget.
    QMetaObject::invokeMethod(group, "refresh");
    auto* box = control<QLineEdit>("txtGetOrders");
    auto* combo = control<QComboBox>("cboGetOrdersBy");
    EXPECT_EQ(web("cGetInvoicesBy").toString(), QStringLiteral("Status"));
    EXPECT_EQ(box->text(), QStringLiteral("Shipped,Pending"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->width(), 364);
    // The tip repeats the whole list, which may be longer than the box can show.
    EXPECT_EQ(box->toolTip(), QStringLiteral("Shipped,Pending"));
    EXPECT_EQ(control("lblGetOrders")->toolTip(), wxWebOptionsPageFrame::statusTip());
    EXPECT_TRUE(shown("cmdGetStatuses"));

    choose("cboGetOrdersBy", QStringLiteral("Since Last Order"));
    QMetaObject::invokeMethod(group, "refresh");
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_FALSE(box->isReadOnly());
    // Back to the width of the list above it; the wide form belongs to the status mode.
    EXPECT_EQ(box->width(), combo->width());
    EXPECT_TRUE(box->toolTip().isEmpty());
    EXPECT_TRUE(control("lblGetOrders")->toolTip().isEmpty());
    EXPECT_FALSE(shown("cmdGetStatuses"));
    // The entry goes to the order number, not to the status list.
    type("txtGetOrders", QStringLiteral("99"));
    // The box is bound anew when the mode changes. Were it still bound to the statuses, the 99
    // would overwrite "Shipped,Pending".
    EXPECT_EQ(web("nLastOrder").toInt(), 99);
    EXPECT_EQ(web("cOrderStatusList").toString(), QStringLiteral("Shipped,Pending"));
}

TEST_F(WebStoreGroups, LastOrderTakesAtMostEightDigits)
{
    useStore("B2BWave");
    ASSERT_TRUE(makeByKey("B2BWave"));
    auto* box = control<QLineEdit>("txtGetOrders");
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"12345678", true}, {"123456789", false}, {"12a4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, or the digits of the previous one would count towards the limit
        // of eight.
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Compares the box with what was typed, so any refused key counts as not accepted: the
        // ninth digit of 123456789, or the letter in 12a4.
        EXPECT_EQ(box->text() == QString::fromLatin1(c.typed), c.accepted) << box->text().toStdString();
    }
}

// The start stamp is seeded only when empty and only in the modification
// mode, at the group's opening or when that mode is chosen later.
TEST_F(WebStoreGroups, EmptyStartStampSeededSevenDaysBackOnlyInModifiedMode)
{
    // Lies well outside the seven days before kNow, so a stamp that was wrongly seeded again would
    // be noticed.
    const QDateTime stored(QDate(2025, 5, 1), QTime(8, 0, 0));
    const struct {
        const char* mode;
        QDateTime before;
        QDateTime after;
    } cases[] = {
        {"Modified Since Last Sync", QDateTime(), kNow.addSecs(-7 * 86400)},
        {"Modified Since Last Sync", stored, stored},
        {"Since Last Order", QDateTime(), QDateTime()},
        {"Status", QDateTime(), QDateTime()},
    };
    for (const char* store : kStores)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(store) + " / " + c.mode);
            useStore(store);
            setWeb("cGetInvoicesBy", QString::fromLatin1(c.mode));
            setWeb("tLastInvoiceSyncStart", c.before);
            ASSERT_TRUE(makeByKey(store));
            EXPECT_EQ(web("tLastInvoiceSyncStart").toDateTime(), c.after);
        }
    // The second way in: the group is made first with an empty stamp, and the mode is chosen on
    // the open page.
    useStore("Shopify");
    setWeb("tLastInvoiceSyncStart", QDateTime());
    ASSERT_TRUE(makeByKey("Shopify"));
    frame()->setActivePage(2);
    choose("cboGetOrdersBy", QStringLiteral("Modified Since Last Sync"));
    EXPECT_EQ(web("tLastInvoiceSyncStart").toDateTime(), kNow.addSecs(-7 * 86400));
    EXPECT_TRUE(shown("oleSyncSince"));
    EXPECT_FALSE(shown("txtGetOrders"));
    // The picker takes exactly the place of the value box, which is hidden in this mode.
    EXPECT_EQ(control("oleSyncSince")->pos(), control("txtGetOrders")->pos());
    // The picker has to show the seeded stamp as well, not just the profile hold it.
    EXPECT_EQ(control("oleSyncSince")->findChild<QDateTimeEdit*>()->dateTime(), kNow.addSecs(-7 * 86400));
}

TEST_F(WebStoreGroups, PickedDateIsWrittenIntoTheStamp)
{
    useStore("B2BWave");
    setWeb("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
    setWeb("tLastInvoiceSyncStart", QDateTime(QDate(2025, 5, 1), QTime(8, 0, 0)));
    ASSERT_TRUE(makeByKey("B2BWave"));
    auto* edit = control("oleSyncSince")->findChild<QDateTimeEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->dateTime(), QDateTime(QDate(2025, 5, 1), QTime(8, 0, 0)));
    const QDateTime chosen(QDate(2025, 12, 24), QTime(9, 30, 0));
    edit->setDateTime(chosen);
    // The date reaches the profile as soon as it is set, without a save.
    EXPECT_EQ(web("tLastInvoiceSyncStart").toDateTime(), chosen);
    // A refresh reads the profile again; it must find the new date there and not bring back the
    // old one.
    QMetaObject::invokeMethod(group, "refresh");
    EXPECT_EQ(edit->dateTime(), chosen);
}

// Order statuses belong to BigCommerce: these stores show the refusal,
// open no picker and keep the list.
TEST_F(WebStoreGroups, StatusButtonShowsTheRefusalAndKeepsTheList)
{
    for (const char* store : kStores) {
        SCOPED_TRACE(store);
        // The messages are compared as a whole list, so those of the previous store have to go
        // first.
        recorder.messages.clear();
        useStore(store);
        setWeb("cGetInvoicesBy", QStringLiteral("Status"));
        setWeb("cOrderStatusList", QStringLiteral("Shipped"));
        ASSERT_TRUE(makeByKey(store));
        frame()->setActivePage(2);
        // Expected never to run. If a picker did open, cancelling it would let the click return
        // and the count below would report it.
        bk::test::WhenShown<bkwListPicker> never([](bkwListPicker* d) { d->cancel(); });
        control<QAbstractButton>("cmdGetStatuses")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(never.times, 0);
        // Exactly one message, ending in the store's name, such as "Currently configured for
        // Shopify!".
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("Currently configured for ") + store + QLatin1Char('!')});
        EXPECT_EQ(web("cOrderStatusList").toString(), QStringLiteral("Shipped"));
        // The window must not be left with its painting switched off after a refusal.
        EXPECT_TRUE(group->window()->updatesEnabled());
    }
}

// The frame's status fetch with BigCommerce configured, against the fake
// store whose statuses each case sets.
class StoreStatuses : public WebStoreGroups {
public:
    void SetUp() override
    {
        WebStoreGroups::SetUp();
        // A fatal failure in SetUp() skips the test body, so no test runs without its store.
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        // Directs the requests to the fake store before the profile is started and any statuses
        // are fetched.
        host.setAPIHost(store.base());
        useStore("BigCommerce");
        // The first element spells out its pair type; the other braced elements take theirs from
        // it.
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"cStoreHash", "fakestore"},
                                          {"cClientID", "fake-client"}, {"cAccessToken", "fake-token"}})
            setWeb(name, QString::fromLatin1(value));
        setWeb("cGetInvoicesBy", QStringLiteral("Status"));
    }
    void TearDown() override
    {
        delete holder.data();
        WebStoreGroups::TearDown();
    }
    // Sets what the store answers from now on, so call it before the click that fetches the
    // statuses.
    void statuses(const std::vector<std::pair<int, std::string>>& rows)
    {
        nlohmann::json body = nlohmann::json::array();
        // Each row becomes a two-element JSON array such as [1, "Pending"].
        for (const auto& [id, name] : rows) body.push_back({id, name});
        store.control("order_statuses", body);
    }
    // Builds the page frame on a bare widget, without a store group around it. The holder owns the
    // frame, so a second call also destroys the frame returned by the first.
    wxWebOptionsPageFrame* makeFrame()
    {
        delete holder.data();
        holder = new QWidget();
        auto* f = new wxWebOptionsPageFrame(holder);
        // No group is there to initialise the frame, so the test does it before showing it.
        f->init();
        f->resize(560, 260);
        holder->show();
        f->setActivePage(2);
        return f;
    }

    bigcommercetest::TestHost host;
    bigcommercetest::FakeStore store;
    QPointer<QWidget> holder;
};

// Six statuses, one more than the drop-down case uses. The lower-case "cancelled" and the unsorted
// order are there to test how the picker sorts.
const std::vector<std::pair<int, std::string>> kSix = {
    {1, "Pending"}, {2, "Shipped"}, {5, "cancelled"}, {7, "Awaiting Payment"}, {10, "Completed"}, {11, "Awaiting Fulfillment"}};

// What is picked when the picker closes is stored, OK or Cancel.
TEST_F(StoreStatuses, PickedStatusesAreStoredWhicheverWayThePickerCloses)
{
    // picks are positions in the sorted list, not status numbers: 0 and 2 are Awaiting Fulfillment
    // and cancelled. The Cancel rows expect their picks to be stored just like the OK row.
    const struct {
        const char* name;
        std::vector<int> picks;
        bool ok;
        const char* stored;
    } cases[] = {
        {"two then Cancel", {0, 2}, false, "Awaiting Fulfillment,cancelled"},
        {"none then Cancel", {}, false, ""},
        {"three then OK", {1, 3, 5}, true, "Awaiting Payment,Completed,Shipped"},
    };
    statuses(kSix);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a value that none of the cases expects, so even storing an empty list can be
        // seen.
        setWeb("cOrderStatusList", QStringLiteral("Pending"));
        wxWebOptionsPageFrame* f = makeFrame();
        QStringList offered;
        QString caption;
        bool listBox = false;
        // Must be in place before the click, because the picker runs inside it and is answered
        // from here.
        bk::test::WhenShown<bkwListPicker> pick([&](bkwListPicker* d) {
            caption = d->windowTitle();
            listBox = d->usesListBox();
            for (int i = 0; i < d->lstPicker->count(); ++i) offered << d->lstPicker->item(i)->text();
            for (int i : c.picks) d->lstPicker->item(i)->setSelected(true);
            if (c.ok) press(d->ctrOKCancel->cmdOK);
            else press(d->ctrOKCancel->cmdCancel);
        });
        f->cmdGetStatuses->click();
        EXPECT_EQ(pick.times, 1);
        EXPECT_TRUE(listBox);
        EXPECT_EQ(caption, QStringLiteral("Select order statuses to sync"));
        // Sorted without regard to case: with case counted, "cancelled" would come last instead of
        // third.
        EXPECT_EQ(offered, (QStringList{"Awaiting Fulfillment", "Awaiting Payment", "cancelled", "Completed", "Pending",
                                        "Shipped"}));
        EXPECT_EQ(web("cOrderStatusList").toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(f->txtGetOrders->text(), QString::fromLatin1(c.stored));
        // The window must accept repaints after the picker has closed, on Cancel too.
        EXPECT_TRUE(f->window()->updatesEnabled());
    }
}

// The BigCommerce group's "..." button opens the picker over the store's statuses.
TEST_F(StoreStatuses, BigCommerceGroupPicksFromTheStoresStatuses)
{
    // Registers the real group under the key's class name before makeByKey() asks the factory for
    // it.
    bk::ui::registerKit<bkwWebOptBigCommerce>(QStringLiteral("bkwWebOptBigCommerce"));
    statuses(kSix);
    auto* g = qobject_cast<bkwWebOptBigCommerce*>(makeByKey("BigCommerce"));
    ASSERT_TRUE(g);
    g->pgfBigCommerce->setActivePage(3);
    QCoreApplication::processEvents();
    // The button is part of the status mode, which SetUp() has chosen in the profile.
    ASSERT_TRUE(shown("cmdGetStatuses"));
    bk::test::WhenShown<bkwListPicker> pick([](bkwListPicker* d) {
        // Selected in reverse, item 5 before item 1, to show that the stored text follows the list
        // and not the order of picking.
        d->lstPicker->item(5)->setSelected(true);
        d->lstPicker->item(1)->setSelected(true);
        press(d->ctrOKCancel->cmdOK);
    });
    control<QAbstractButton>("cmdGetStatuses")->click();
    EXPECT_EQ(pick.times, 1);
    EXPECT_EQ(web("cOrderStatusList").toString(), QStringLiteral("Awaiting Payment,Shipped")) << "in the list's order";
    EXPECT_EQ(text("txtGetInvoicesDays"), QStringLiteral("Awaiting Payment,Shipped"));
}

TEST_F(StoreStatuses, FewStatusesInADropDownAndNoneUnderThePickersOwnCaption)
{
    // Takes the first five of the six. Five come up in the drop-down, whereas the six of the
    // earlier test used the list box.
    statuses({kSix.begin(), kSix.begin() + 5});
    wxWebOptionsPageFrame* f = makeFrame();
    // Starts at the opposite of what is expected, so a callback that never ran could not pass.
    bool listBox = true;
    bk::test::WhenShown<bkwListPicker> one([&](bkwListPicker* d) {
        listBox = d->usesListBox();
        d->cboPicker->setCurrentIndex(d->cboPicker->findText(QStringLiteral("Shipped")));
        press(d->ctrOKCancel->cmdOK);
    });
    f->cmdGetStatuses->click();
    EXPECT_EQ(one.times, 1);
    EXPECT_FALSE(listBox);
    EXPECT_EQ(web("cOrderStatusList").toString(), QStringLiteral("Shipped"));

    statuses({});
    // The old frame is destroyed here, so f has to be assigned again.
    f = makeFrame();
    QString caption;
    // Starts at -1, so the 0 below must have been counted in the picker.
    int offered = -1;
    bk::test::WhenShown<bkwListPicker> none([&](bkwListPicker* d) {
        caption = d->windowTitle();
        offered = d->cboPicker->count() + d->lstPicker->count();
        press(d->ctrOKCancel->cmdCancel);
    });
    f->cmdGetStatuses->click();
    EXPECT_EQ(none.times, 1);
    EXPECT_EQ(caption, QStringLiteral("Select one"));
    EXPECT_EQ(offered, 0);
    // An empty picker closed with Cancel still stores its empty choice, replacing the Shipped from
    // the first half.
    EXPECT_EQ(web("cOrderStatusList").toString(), QString());
}

// A grid of three toggles, one of them named with blanks around it.
class ThreeToggles : public bkwOptionsSelectGrid {
public:
    void getGridData() override
    {
        // Each row pairs a setting's name with its caption. The rows have two different roots,
        // oWebApp and oApp, so writing back has to find the right object for each.
        fill({{QStringLiteral("oWebApp.lSyncProductStatus"), QStringLiteral("Sync product statuses")},
              {QStringLiteral(" oWebApp.lAllowBackorder "), QStringLiteral("Allow backorders")},
              {QStringLiteral("oApp.lShowMarketplace"), QStringLiteral("Show marketplace")}});
    }
    bool save() override
    {
        writeBack();
        return true;
    }
};

class SelectGrid : public WebStoreGroups {
public:
    void TearDown() override
    {
        // The grid goes first, while the profile its rows refer to is still published.
        delete grid.data();
        WebStoreGroups::TearDown();
    }
    // Builds ThreeToggles unless another type is named. The type must derive from
    // bkwOptionsSelectGrid to fit into grid.
    template <typename T = ThreeToggles>
    T* makeGrid()
    {
        // Destroys the previous grid, so pointers from an earlier call are no longer valid.
        delete grid.data();
        auto* g = new T();
        grid = g;
        g->init();
        g->resize(420, 120);
        g->show();
        QCoreApplication::processEvents();
        return g;
    }
    static std::vector<bool> ticks(const bk::CursorPtr& c)
    {
        std::vector<bool> out;
        // Records count from 1 up to and including reccount(), so record r lands at index r - 1.
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) out.push_back(c->value(r, "optionValue").toBool());
        return out;
    }
    QPointer<bkwOptionsSelectGrid> grid;
};

TEST_F(SelectGrid, RowsHoldThePresentValuesAndOnlySaveWritesThem)
{
    useStore("B2BWave");
    // The values alternate between true, false and true, so a row bound to its neighbour's setting
    // would show the wrong tick.
    setWeb("lSyncProductStatus", true);
    setWeb("lAllowBackorder", false);
    application.setProperty("lShowMarketplace", true);
    ThreeToggles* g = makeGrid();
    const bk::CursorPtr c = g->options();
    ASSERT_TRUE(c);
    // The cursor can also be found under the name curOptions in the current data session, and it
    // must be the same one.
    EXPECT_EQ(bk::DataSession::current().find("curOptions"), c);
    EXPECT_EQ(ticks(c), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(QString::fromStdString(c->value(2, "optionCaption").text()).trimmed(), QStringLiteral("Allow backorders"));
    // Filling must leave the record pointer on the first row, not on the last one added.
    EXPECT_EQ(c->recno(), 1);
    EXPECT_FALSE(g->showGrid());
    EXPECT_FALSE(g->horizontalHeader()->isVisible());

    // A change in the grid stays there until save() runs.
    c->setValue(1, c->fieldIndex("optionValue"), bk::Value(false));
    // The user's tick on the second row's box, drawn on every row.
    QList<QCheckBox*> boxes;
    for (auto* b : g->viewport()->findChildren<QCheckBox*>())
        if (b->isVisible()) boxes << b;
    ASSERT_EQ(boxes.size(), 3);
    // findChildren() does not promise the order of the rows, so the boxes are sorted by height in
    // the window. boxes[1] is then the second row.
    std::sort(boxes.begin(), boxes.end(), [](QCheckBox* a, QCheckBox* b) { return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
    boxes[1]->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->value(2, "optionValue").toBool());
    // By now the cursor has row 1 cleared and row 2 ticked, yet both settings still have their old
    // values.
    EXPECT_TRUE(web("lSyncProductStatus").toBool());
    EXPECT_FALSE(web("lAllowBackorder").toBool());
    EXPECT_TRUE(g->save());
    EXPECT_FALSE(web("lSyncProductStatus").toBool()) << "a cleared box writes false";
    EXPECT_TRUE(web("lAllowBackorder").toBool()) << "the blanks around the name are dropped";
    EXPECT_TRUE(application.property("lShowMarketplace").toBool()) << "an untouched row writes its own value";
}

TEST_F(SelectGrid, ANewGridReplacesTheCursorAndReadsTheSettingsAgain)
{
    useStore("B2BWave");
    setWeb("lAllowBackorder", false);
    ThreeToggles* first = makeGrid();
    // Kept so that the new grid's cursor can be told from this one after the first grid has been
    // deleted.
    const bk::CursorPtr before = first->options();
    // A tick that is never saved: the second grid must not find it.
    before->setValue(2, before->fieldIndex("optionValue"), bk::Value(true));
    setWeb("lAllowBackorder", false);
    ThreeToggles* second = makeGrid();
    ASSERT_NE(second->options(), before);
    EXPECT_EQ(bk::DataSession::current().find("curOptions"), second->options());
    // Index 1 is the second row, read again from the setting, which is still false.
    EXPECT_FALSE(ticks(second->options())[1]);
}

TEST_F(SelectGrid, AGridWithoutItsOwnRowsSaysSo)
{
    makeGrid<bkwOptionsSelectGrid>();
    // Making the grid already asks for its rows, so the message appears before any other call.
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("You must override the abstract getGridData method")});
    recorder.messages.clear();
    grid->save();
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("You must override the abstract save method of the bkwOptionsSelectGrid")});
}

// A name is a root and a property: anything more binds nothing.
TEST_F(SelectGrid, ANameIsNeverEvaluated)
{
    class Odd : public bkwOptionsSelectGrid {
    public:
        void getGridData() override
        {
            // Taken as an expression, the first name would be true whatever the setting holds. The
            // second is an ordinary name and shows that an odd row does not stop the rows after
            // it.
            fill({{QStringLiteral("oWebApp.lAllowBackorder OR .T."), QStringLiteral("odd")},
                  {QStringLiteral("oApp.lShowMarketplace"), QStringLiteral("plain")}});
        }
        bool save() override
        {
            writeBack();
            return true;
        }
    };
    useStore("B2BWave");
    setWeb("lAllowBackorder", false);
    application.setProperty("lShowMarketplace", false);
    Odd* g = makeGrid<Odd>();
    const bk::CursorPtr c = g->options();
    // Ticks both rows, so the results below differ just because one name binds and the other does
    // not.
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) c->setValue(r, c->fieldIndex("optionValue"), bk::Value(true));
    g->save();
    EXPECT_FALSE(web("lAllowBackorder").toBool());
    EXPECT_TRUE(application.property("lShowMarketplace").toBool());
}

TEST_F(SelectGrid, Screenshot)
{
    useStore("B2BWave");
    makeGrid();
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // Checks that the picture can be written; its content is left to the eye.
    EXPECT_TRUE(grid->grab().toImage().save(folder + QStringLiteral("/webStore-selectGrid.png")));
}

TEST_F(WebStoreGroups, Screenshots)
{
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // One combination for each layout of the settings page: number box, date picker, and status
    // list with its button.
    const struct {
        const char* store;
        const char* mode;
    } cases[] = {{"B2BWave", "Since Last Order"}, {"B2BWave", "Modified Since Last Sync"}, {"Shopify", "Status"}};
    for (const auto& c : cases) {
        useStore(c.store);
        setWeb("cGetInvoicesBy", QString::fromLatin1(c.mode));
        setWeb("cOrderStatusList", QStringLiteral("Awaiting Payment,Shipped"));
        ASSERT_TRUE(makeByKey(c.store));
        for (int page = 1; page <= 2; ++page) {
            frame()->setActivePage(page);
            QCoreApplication::processEvents();
            // All three parts are filled in with one arg() call, so a percent sign in one part is
            // not taken for a placeholder. The first picture is
            // webStore-B2BWave-Connection-SinceLastOrder.png; pages count from 1 and tabs from 0.
            const QString name = QStringLiteral("webStore-%1-%2-%3.png")
                                     .arg(QString::fromLatin1(c.store), frame()->tabText(page - 1),
                                          QString::fromLatin1(c.mode).remove(QLatin1Char(' ')));
            EXPECT_TRUE(group->grab().toImage().save(folder + QLatin1Char('/') + name));
        }
    }
}

} // namespace
