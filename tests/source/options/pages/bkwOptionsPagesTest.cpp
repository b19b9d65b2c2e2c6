/*
 * Drives the options dialog's pages through their widgets and checks that switches, dependent
 * controls and stored settings agree. A test puts values on the application object, calls open(),
 * goes to a page with visit(), then clicks or types by control name and reads back widgets and
 * properties. What a page is to start from is set before open(), or at the latest before that page
 * is activated. Tests that run several cases delete the dialog at the end of each pass, so the
 * next open() builds it under the next case's settings.
 */
#include "../OptionsTestSupport.h"
#include "bkCheckBox.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkwOptionsPages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace optionstest;

namespace {

class Pages : public OptionsTest {
protected:
    void click(const char* name)
    {
        auto* box = control<QCheckBox>(QString::fromLatin1(name));
        // ASSERT_TRUE leaves this helper alone; the calling test keeps the failure on record and
        // runs on.
        ASSERT_TRUE(box);
        box->click();
        // Lets queued work from the click finish, so the caller can check dependent controls
        // straight away.
        QCoreApplication::processEvents();
    }
    // isHidden() reports the control's own state, so a control on a page that is not in front
    // still counts as shown. isVisible() would depend on its parents as well.
    bool shown(const char* name) { return !control<QWidget>(QString::fromLatin1(name))->isHidden(); }
    // isEnabled() is false when a parent is disabled too, so this gives the state the user meets.
    bool enabled(const char* name) { return control<QWidget>(QString::fromLatin1(name))->isEnabled(); }
    void typeAndLeave(const char* name, const QString& text)
    {
        auto* box = control<QLineEdit>(QString::fromLatin1(name));
        box->setFocus();
        // The typed text replaces what the box holds instead of joining it.
        box->selectAll();
        QTest::keyClicks(box, text);
        // Typing plain characters neither presses Return nor moves the focus, so the signal that
        // ends an entry is emitted by hand.
        emit box->editingFinished();
    }
};

TEST_F(Pages, ClearingTheTraceClearsVerboseAndClearingTheLogZeroesItsVerbosity)
{
    // The dependants start at true and 3, so the false and 0 expected below must come from
    // clearing the switches.
    app.setProperty("lTraceEnabled", true);
    app.setProperty("lTraceVerbose", true);
    app.setProperty("lBenchmarkLog", true);
    app.setProperty("nBenchmarkVerbosity", 3);
    open();
    EXPECT_TRUE(enabled("chkTraceVerbose"));
    EXPECT_TRUE(enabled("spnBenchmarkVerbosity"));
    click("chkTraceEnabled");
    EXPECT_FALSE(app.property("lTraceVerbose").toBool());
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkTraceVerbose"))->isChecked());
    EXPECT_FALSE(enabled("chkTraceVerbose"));
    click("chkBenchmarkLog");
    EXPECT_EQ(app.property("nBenchmarkVerbosity").toInt(), 0);
    EXPECT_FALSE(enabled("spnBenchmarkVerbosity"));
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("spnBenchmarkVerbosity"))->maximum(), 4);
    // Neither switch clicked above governs the message timeout, so it has to stay enabled.
    EXPECT_TRUE(enabled("spnMessageTimeout"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtCompanyName"))->maxLength(), 254);
    // The home states are the codes of the states table, in its order.
    auto* states = control<QComboBox>(QStringLiteral("cboHomeState"));
    // findText() gives -1 for a missing entry, so a result of 0 or more proves that TX is listed.
    EXPECT_GE(states->findText(QStringLiteral("TX")), 0);
    EXPECT_LT(states->findText(QStringLiteral("AK")), states->findText(QStringLiteral("WY")));
}

TEST_F(Pages, AnImplausibleTicketEmailKeepsTheFocus)
{
    open();
    auto* email = control<QLineEdit>(QStringLiteral("txtTicketEmail"));
    email->setFocus();
    QTest::keyClicks(email, QStringLiteral("bob"));
    // Moving the focus away brings on the check of "bob", which has no @ and no domain. The box
    // must get the focus back.
    control<QWidget>(QStringLiteral("chkAudit"))->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(email->hasFocus());
    EXPECT_TRUE(services.messages.contains(QStringLiteral("Invalid email address")));
}

TEST_F(Pages, DataSyncRulesFollowTheBackOffice)
{
    // singleValues is a rule of its own: QuickBooks shows the single-value box without the five
    // family controls, while Keystroke shows both. QuickBooks and QuickBooksPOS differ, so the
    // whole name counts, not just its beginning.
    const struct {
        const char* backOffice;
        bool familyLinking, singleValues;
    } cases[] = {
        {"QuickBooks", false, true}, {"Celerant", false, false}, {"QBO", false, false},
        {"", false, false},          {"Keystroke", true, true},  {"QuickBooksPOS", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backOffice);
        app.setProperty("cPOSSystem", QString::fromLatin1(c.backOffice));
        open();
        visit(QStringLiteral("Data/Sync"));
        for (const char* name : {"chkAutoLinkFamilies", "chkPromptForFamilies", "spnFamilyPrompts", "lblTimes", "cmdClearFamilyPrompts"})
            EXPECT_EQ(shown(name), c.familyLinking) << name;
        EXPECT_EQ(shown("chkAddSingleValueOptions"), c.singleValues);
        // The name is appended as it stands: QBO gives "Sync categories from QBO", and an empty
        // name leaves the text ending in a blank.
        EXPECT_EQ(control<QCheckBox>(QStringLiteral("chkSyncCategoriesFromPOS"))->text(),
                  QStringLiteral("Sync categories from ") + c.backOffice);
        EXPECT_EQ(control<QCheckBox>(QStringLiteral("chkSyncOEMsFromPOS"))->text(),
                  QStringLiteral("Sync manufacturers from ") + c.backOffice);
        delete dialog.data();
    }
}

// The Data/Sync page's help button shows whatever the back office and
// opens the support site the application names.
TEST_F(Pages, TheFamilyHelpButtonOpensTheSupportSite)
{
    // Keystroke shows the family controls and the empty name hides them, as the table in the
    // previous test has it. The help button must show in both cases.
    for (const char* backOffice : {"Keystroke", ""}) {
        SCOPED_TRACE(backOffice);
        app.setProperty("cPOSSystem", QString::fromLatin1(backOffice));
        app.setProperty("cSupportSiteURL", QStringLiteral("https://help.example.test"));
        open();
        visit(QStringLiteral("Data/Sync"));
        EXPECT_TRUE(shown("hlpFamilyPrompts"));
        EXPECT_EQ(control<QWidget>(QStringLiteral("hlpFamilyPrompts"))->property("cHelpURL").toString(),
                  QStringLiteral("https://help.example.test"));
        delete dialog.data();
    }
}

TEST_F(Pages, DataSyncRulesFollowTheWebStore)
{
    // labels tells whether lblAs and lblMemberPrice are enabled while the price switch is on. The
    // price type box is enabled for both stores.
    const struct {
        const char* webApp;
        const char* attributes;
        bool labels;
    } cases[] = {{"BigCommerce", "Options", false}, {"Shopify", "Attributes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.webApp);
        app.setProperty("cWebApp", QString::fromLatin1(c.webApp));
        // Set anew for each store, because the click further down unticks the box.
        app.setProperty("lAutoMaintainFamilyPrice", true);
        open();
        visit(QStringLiteral("Data/Sync"));
        EXPECT_EQ(control<QCheckBox>(QStringLiteral("chkResyncAttributes"))->text(), QString::fromLatin1(c.attributes));
        EXPECT_TRUE(enabled("cboFamilyPriceType"));
        EXPECT_EQ(enabled("lblAs"), c.labels);
        EXPECT_EQ(enabled("lblMemberPrice"), c.labels);
        click("chkAutoMaintainFamilyPrice");
        EXPECT_FALSE(enabled("cboFamilyPriceType"));
        // With the switch off, Shopify's label is disabled as well: it needs both the right store
        // and the switch.
        EXPECT_FALSE(enabled("lblAs"));
        EXPECT_EQ(control<QLabel>(QStringLiteral("lblOEM"))->text(), QStringLiteral("OEM:"));
        delete dialog.data();
    }
}

TEST_F(Pages, DependantsFollowTheirSwitchAtOnceAndKeepTheirValues)
{
    app.setProperty("cPOSSystem", QStringLiteral("ARS"));
    app.setProperty("lAutoLinkFamilies", true);
    app.setProperty("lAutoPurge", true);
    open();
    visit(QStringLiteral("Data/Sync"));
    for (const char* name : {"chkPromptForFamilies", "spnFamilyPrompts", "lblTimes", "cmdClearFamilyPrompts"}) EXPECT_TRUE(enabled(name)) << name;
    click("chkAutoLinkFamilies");
    for (const char* name : {"chkPromptForFamilies", "spnFamilyPrompts", "lblTimes", "cmdClearFamilyPrompts"}) EXPECT_FALSE(enabled(name)) << name;
    // The purge days follow chkAutoPurge, so clearing the family switch must leave them alone.
    EXPECT_TRUE(enabled("txtAutoPurgeDays"));
    // The box refuses the fourth digit, so typing 1234 stores 123.
    typeAndLeave("txtAutoPurgeDays", QStringLiteral("1234"));
    EXPECT_EQ(app.property("nAutoPurgeDays").toInt(), 123) << "three digits at most";
    click("chkAutoPurge");
    EXPECT_FALSE(enabled("txtAutoPurgeDays"));
    EXPECT_FALSE(enabled("lblDays"));
    // Unlike the benchmark verbosity, which drops to 0 with its switch, the number of days
    // survives.
    EXPECT_EQ(app.property("nAutoPurgeDays").toInt(), 123);
}

TEST_F(Pages, ThePromptHistoryIsClearedWhateverFollows)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Each pass needs a row of its own, since the button empties the table in the pass before.
        insertRow("familiesPrompted", {"name", "count"}, {bk::Value(std::string("RED SHIRT")), bk::Value(3.0)});
        app.setProperty("cPOSSystem", QStringLiteral("Keystroke"));
        app.setProperty("lAutoLinkFamilies", true);
        app.setProperty("lPromptForFamilies", true);
        // Without this, the first pass's message could satisfy the check in the second.
        services.messages.clear();
        bkwOptions& d = open();
        visit(QStringLiteral("Data/Sync"));
        control<QPushButton>(QStringLiteral("cmdClearFamilyPrompts"))->click();
        EXPECT_TRUE(services.messages.contains(QStringLiteral("Family prompt history cleared.")));
        if (ok) d.accept();
        else d.reject();
        // The deletion belongs to the button, not to OK: after reject() the count must be 0 too.
        EXPECT_EQ(stored("select count(*) from familiesPrompted").toDouble(), 0.0);
        delete dialog.data();
    }
}

TEST_F(Pages, TheImageSizesShowOnlyWhileResizing)
{
    open();
    visit(QStringLiteral("Images"));
    EXPECT_FALSE(shown("pgfImageSizes"));
    for (const char* name : {"chkMaintainAspectRatio", "chkForceImageResize", "chkStandardizeImageRatios"}) EXPECT_FALSE(enabled(name)) << name;
    // Choosing thumbnails does not hang on resizing, so this box is enabled from the start.
    EXPECT_TRUE(enabled("chkAllowThumbnailSelect"));
    click("chkResizeImages");
    EXPECT_TRUE(app.property("lResizeImages").toBool());
    EXPECT_TRUE(shown("pgfImageSizes"));
    for (const char* name : {"spnMaxPhotoWidth", "spnMaxZoomHeight", "spnMaxCatPhotoWidth", "spnMaxLogoHeight"}) EXPECT_TRUE(enabled(name)) << name;
    // The test enters no sizes: 1280 and 250 must be there as soon as the boxes appear.
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("spnMaxZoomWidth"))->value(), 1280);
    EXPECT_EQ(control<QSpinBox>(QStringLiteral("spnMaxLogoWidth"))->value(), 250);
}

TEST_F(Pages, TheBufferPercentageTakesTwoDigits)
{
    open();
    visit(QStringLiteral("Drop Ship"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtThresholdPercentage"))->text(), QStringLiteral("50"));
    typeAndLeave("txtThresholdPercentage", QStringLiteral("123"));
    // The third digit of 123 is refused, leaving 12. The value lands on the dropShip object rather
    // than on the application.
    EXPECT_EQ(dropShip.property("nThresholdPercentage").toInt(), 12);
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cboTextTemplatePosition"))->currentText(), QStringLiteral("BOTTOM"));
}

TEST_F(Pages, EachFeedPageBindsItsOwnSettingsAndFollowsItsSwitch)
{
    bkwOptions& d = open();
    visit(QStringLiteral("Merchant Center Feeds"));
    auto* frame = control<bkPageFrame>(QStringLiteral("pgfFeeds"));
    QCoreApplication::processEvents();
    // page() counts from 1: Google, then Microsoft, then Facebook.
    bkPage* google = frame->page(1);
    auto* googleGroup = qobject_cast<bkwMerchantFeedOptions*>(google->oMember());
    ASSERT_TRUE(googleGroup);
    EXPECT_EQ(googleGroup->feed(), QStringLiteral("Google"));
    // While the feed is off its text boxes are disabled, but the two image and item group boxes
    // below do not follow the switch.
    for (bkTextBox* box : google->findChildren<bkTextBox*>()) EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_TRUE(google->findChild<QCheckBox*>(QStringLiteral("chkGoogleItemGroupIDAllProducts"))->isEnabled());
    EXPECT_TRUE(google->findChild<QCheckBox*>(QStringLiteral("chkGoogleIncFamImagesWithMember"))->isEnabled());
    // Looked up inside googleGroup, because the Microsoft group has a chkEnableFeed of its own.
    googleGroup->findChild<QCheckBox*>(QStringLiteral("chkEnableFeed"))->click();
    EXPECT_TRUE(d.oMerchantFeeds()->property("lGoogleFeedEnabled").toBool());
    for (bkTextBox* box : google->findChildren<bkTextBox*>()) EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_EQ(googleGroup->findChild<QLineEdit*>(QStringLiteral("txtPort"))->maxLength(), 5);
    EXPECT_EQ(googleGroup->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);

    frame->setActivePage(2);
    QCoreApplication::processEvents();
    auto* microsoft = qobject_cast<bkwMerchantFeedOptions*>(frame->page(2)->oMember());
    ASSERT_TRUE(microsoft);
    EXPECT_EQ(microsoft->feed(), QStringLiteral("Microsoft"));
    microsoft->findChild<QCheckBox*>(QStringLiteral("chkEnableFeed"))->click();
    auto* user = microsoft->findChild<QLineEdit*>(QStringLiteral("txtUsername"));
    user->setText(QStringLiteral("bing-user"));
    emit user->editingFinished();
    // Both groups are the same class, so the feed has to decide the property: the name lands in
    // cMicrosoftUsername and cGoogleUsername stays empty.
    EXPECT_EQ(d.oMerchantFeeds()->property("cMicrosoftUsername").toString(), QStringLiteral("bing-user"));
    EXPECT_TRUE(d.oMerchantFeeds()->property("cGoogleUsername").toString().isEmpty());

    // Stored before page 3 is activated. The disabled box must still show the value, since the
    // switch governs editing and not display.
    d.oMerchantFeeds()->setProperty("cFacebookSheetID", QStringLiteral("sheet-1"));
    frame->setActivePage(3);
    QCoreApplication::processEvents();
    auto* sheet = frame->page(3)->findChild<QLineEdit*>(QStringLiteral("txtFacebookSheetID"));
    EXPECT_FALSE(sheet->isEnabled());
    EXPECT_EQ(sheet->text(), QStringLiteral("sheet-1"));
    frame->page(3)->findChild<QCheckBox*>(QStringLiteral("chkFacebookFeedEnabled"))->click();
    EXPECT_TRUE(sheet->isEnabled());
}

} // namespace

#include "bkwOptionsPagesTest.moc"
