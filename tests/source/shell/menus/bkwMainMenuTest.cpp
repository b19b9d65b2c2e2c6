/*
 * Tests the main menu bar from its pads down to what each chosen entry sets off. Most tests open
 * the window with certain settings, read the popups as lists of prompts or choose an entry, and
 * then look at the form manager's record, the message boxes or the application's properties.
 * Entries are either left out when the menu is built or disabled when a popup opens, and the tests
 * keep these two apart. Input and report hooks stand in for dialogs that would otherwise wait for
 * a user.
 */
#include "MenuWorld.h"

#include "FreeTable.h"
#include "JobGuard.h"
#include "MenuDialogs.h"
#include "Schema.h"
#include "bkwMainFormControls.h"
#include "bkwMainMenu.h"
#include "ModalDriver.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkwAboutForm.h"
#include "procutils.h"

#include <QTest>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

using menutest::MenuWorld;

namespace {

// The whole Tools popup in order, shared by two tests. One of them strips the "(disabled)" suffix
// to get the list after the web store has changed.
const QStringList kToolsShopifyQuickBooks{
    "Text templates", "Coupons", "-", "Run daily maintenance", "Purge Products...",
    "Merge/Copy Categories... (disabled)", "-", "Link Category records...", "Link Product records...", "-",
    "Reindex...", "Fix Uniqueness Violations...", "-", "Options..."};

class MainMenu : public MenuWorld {
protected:
    void TearDown() override
    {
        // Both hooks outlive the test, and their functions capture the fixture or locals of the
        // test body, so they are cleared before the window is taken down.
        bk::shell::setInputBox({});
        bk::shell::setReportPreview({});
        MenuWorld::TearDown();
    }
    // The input box answers as given; nothing is a Cancel.
    void answerInput(std::optional<QString> answer)
    {
        bk::shell::setInputBox([this, answer](const QString& prompt, const QString& title, const QString& offered) {
            // Prompt, title and offered value are joined with "|", so one comparison checks all
            // three. The timer is read here because it is switched on again once the box has
            // closed.
            asked << prompt + QStringLiteral("|") + title + QStringLiteral("|") + offered;
            timerOnWhileAsked = form && form->autoRefreshTimer()->property("enabled").toBool();
            return answer;
        });
    }
    QStringList asked;
    // Starts as true, so a check that the timer was off can pass only after a box was really
    // asked.
    bool timerOnWhileAsked = true;
};

} // namespace

TEST_F(MainMenu, BarHasTheFivePadsInOrderWithTheHelpStatusText)
{
    open({{"cWebApp", "BigCommerce"}});
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->objectName(), QStringLiteral("_Wexmora"));
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Window", "Help"}));
    // The access key marker stands before the first letter of each pad: Alt+F opens File, for
    // instance.
    for (QAction* a : bar()->actions()) EXPECT_EQ(a->text().indexOf('&'), 0) << a->text().toStdString();
    EXPECT_EQ(popup("Help")->menuAction()->statusTip(), QStringLiteral("Displays help options for Wexmora"));
    EXPECT_EQ(prompts(popup("File")), (QStringList{"Import", "Export", "-", "Exit"}));
    EXPECT_EQ(bk::shell::findPrompt(popup("File"), "Exit")->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
    EXPECT_EQ(bk::shell::findPrompt(popup("File"), "Exit")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(prompts(popup("View Logs")), (QStringList{"View Error Log", "View/Print SyncLog", "View Audit Log",
                                                        "View System Log", "View Benchmark Log"}));
    form->show();
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR) + QStringLiteral("/screenshots/");
    QDir().mkpath(folder);
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("main-window-menu-bar.png")));
    // The about box of the build, modal, with the application's version; OK ends it.
    QString shownVersion;
    // Must be set up before the entry is chosen: the about box is modal, so choose() comes back
    // only after this step has pressed OK.
    bk::test::WhenShown<bkwAboutForm> about([&](bkwAboutForm* box) {
        shownVersion = box->lblVersion->text();
        bk::test::press(box->ctrOKCancel->cmdOK);
    });
    ASSERT_TRUE(choose(popup("Help"), "About Wexmora..."));
    EXPECT_EQ(about.times, 1);
    EXPECT_EQ(shownVersion, QStringLiteral("Version ") + app->cVersion());
    // The about box is a form of its own and leaves nothing among the recorded message boxes.
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(MainMenu, ToolsAndExportFollowTheInstallation)
{
    // Separators are compared like any other entry, so the two neighbouring ones belong to the
    // expected list.
    const QStringList b2bTools{"Text templates", "Coupons", "Customers", "Redirects", "-", "-", "B2B Wave Statuses",
                               "Run daily maintenance", "Purge Products...", "Merge/Copy Categories... (disabled)",
                               "-", "Link Category records...", "Link Product records...", "-", "Reindex...",
                               "Fix Uniqueness Violations...", "-", "Options..."};
    QStringList b2bNoRedirects = b2bTools;
    b2bNoRedirects.removeAll("Redirects");
    const QStringList everything{
        "Text templates", "Landing Pages", "Coupons", "Redirects", "-", "Custom Fields", "Custom Field Values", "-",
        "Run daily maintenance", "Purge Products...", "Merge/Copy Categories...", "Refresh Merchant Center Feeds...",
        "-", "Link Category records...", "Link Product records...", "-", "Celerant Order Lookup", "-", "Reindex...",
        "Fix Uniqueness Violations...", "-", "Options..."};
    const QStringList exportPlain{"Categories", "Brands", "Products", "Families", "-", "BigCommerce Gift Certificates"};
    QStringList exportLinked = exportPlain;
    // Index 4 lies just behind "Families", so the new entry comes before the separator.
    exportLinked.insert(4, "Custom Fields");
    const struct {
        const char* name;
        QVariantMap app, webProfile, remote;
        QStringList tools, exports;
    } cases[] = {
        {"Shopify and QuickBooks, every switch off",
         {{"cWebApp", "Shopify"}, {"cPOSSystem", "QuickBooks"}, {"lUseLinkedCustomFields", false}},
         {},
         {},
         kToolsShopifyQuickBooks,
         exportPlain},
        {"B2BWave with redirects", {{"cWebApp", "B2BWave"}, {"lUseLinkedCustomFields", false}},
         {{"lSyncRedirects", true}}, {}, b2bTools, exportPlain},
        {"B2BWave without redirects", {{"cWebApp", "B2BWave"}, {"lUseLinkedCustomFields", false}}, {}, {},
         b2bNoRedirects, exportPlain},
        {"BigCommerce and Celerant, every switch on",
         {{"cWebApp", "BigCommerce"}, {"cPOSSystem", "Celerant"}, {"lUseLinkedCustomFields", true}},
         {{"lSyncRedirects", true}, {"lShowLandingPageForm", true}},
         {{"lMerchantCenterFeedsEnabled", true}},
         everything,
         exportLinked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.app, c.webProfile, c.remote);
        EXPECT_EQ(prompts(popup("Tools")), c.tools);
        EXPECT_EQ(prompts(popup("Export")), c.exports);
        // Which entries exist is settled while the menu is built, so each case needs a new window.
        // Deleting the old one also clears the QPointer before open() sets it again.
        delete form.data();
        // Invalid values clear the switches, which the next case would otherwise inherit from this
        // one. The application's settings are not cleared: the B2BWave cases name no cPOSSystem
        // and still run with "QuickBooks" from the first case.
        for (const char* n : {"lSyncRedirects", "lShowLandingPageForm"}) web->setProperty(n, QVariant());
        remote.setProperty("lMerchantCenterFeedsEnabled", QVariant());
    }
}

TEST_F(MainMenu, OnlyWhenEntriesStayAsBuiltAndDisabledOnesFollowTheMoment)
{
    open({{"cWebApp", "Shopify"}, {"cPOSSystem", "QuickBooks"}});
    // The web store changes during the run: the removed entries stay away,
    // the disabled one is asked again as the popup opens.
    app->setProperty("cWebApp", QStringLiteral("BigCommerce"));
    app->setProperty("lUseLinkedCustomFields", true);
    QStringList expected = kToolsShopifyQuickBooks;
    // Only "Merge/Copy Categories..." carries the suffix, so the expected list keeps its 14
    // entries and differs in that one. Entries that BigCommerce would have had from the start,
    // such as the custom fields, must not turn up.
    expected.replaceInStrings(" (disabled)", "");
    EXPECT_EQ(prompts(popup("Tools")), expected);
}

TEST_F(MainMenu, WindowEntriesFollowTheFormCount)
{
    open();
    // Arranging windows takes at least two forms, closing them takes one, and clearing the
    // settings is possible at any time.
    const struct {
        int forms;
        QStringList prompts;
    } cases[] = {
        {0, {"Cascade (disabled)", "Tile Vertically (disabled)", "Close All (disabled)", "-", "Clear Form Settings"}},
        {1, {"Cascade (disabled)", "Tile Vertically (disabled)", "Close All", "-", "Clear Form Settings"}},
        {2, {"Cascade", "Tile Vertically", "Close All", "-", "Clear Form Settings"}},
    };
    for (const auto& c : cases) {
        formsRecord.count = c.forms;
        EXPECT_EQ(prompts(popup("Window")), c.prompts) << c.forms;
    }
    for (const char* entry : {"Cascade", "Tile Vertically", "Clear Form Settings", "Close All"})
        EXPECT_TRUE(choose(popup("Window"), entry)) << entry;
    EXPECT_EQ(formsRecord.calls, (QStringList{"cascade", "tileVertical", "clearSettings", "closeAll"}));
}

TEST_F(MainMenu, OptionsAndScriptAskBeforeClosingForms)
{
    const struct {
        const char* entry;
        const char* question;
        const char* form;
    } entries[] = {
        {"Options...", "All forms must be closed to open Options. Close forms and continue?", "bkwOptions"},
        {"Execute script...", "All forms must be closed to run scripts. Close forms and continue?",
         "bkwExecScriptForm"},
    };
    open();
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        QMenu* menu = QString::fromLatin1(e.entry).startsWith("Options") ? popup("Tools") : popup("Help");
        formsRecord = {};
        // The visible count is what matters for the question; the record stays as it is after a
        // refusal, so the second choice below starts from the same state.
        formsRecord.count = formsRecord.visible = 1;
        formsRecord.open = QStringList{"bkwProductForm"};
        app->boxes.clear();
        app->answer = 7;
        ASSERT_TRUE(choose(menu, e.entry));
        EXPECT_EQ(boxTexts(), QStringList{e.question});
        EXPECT_TRUE(formsRecord.opened.isEmpty());
        EXPECT_TRUE(formsRecord.calls.isEmpty()) << "the form stays open";

        // The same entry again, now with consent: the forms are closed, the requested one is
        // opened, and the refresh timer is on at the end as it was before.
        app->answer = 6;
        form->autoRefreshTimer()->setProperty("enabled", true);
        ASSERT_TRUE(choose(menu, e.entry));
        EXPECT_EQ(formsRecord.calls, QStringList{"closeAll"});
        EXPECT_EQ(formsRecord.opened, QStringList{e.form});
        EXPECT_TRUE(form->autoRefreshTimer()->property("enabled").toBool());

        // Nothing visible: no question.
        app->boxes.clear();
        // The fresh record has no visible form and also drops the earlier calls, so the one name
        // in the opened list stems from this choice.
        formsRecord = {};
        ASSERT_TRUE(choose(menu, e.entry));
        EXPECT_TRUE(app->boxes.isEmpty());
        EXPECT_EQ(formsRecord.opened, QStringList{e.form});
    }
}

TEST_F(MainMenu, SyncLogShowsOnlyAWholeNumberFromOneToTwentyThatExists)
{
    open();
    const QString global = app->cGlobalPath();
    QDir().mkpath(global);
    // No log file exists at this point, so even a valid number leads to the message that no sync
    // has run.
    answerInput(QStringLiteral("1"));
    ASSERT_TRUE(choose(popup("View Logs"), "View/Print SyncLog"));
    EXPECT_EQ(boxTexts(), QStringList{"There is no sync log yet: no sync has run."});
    const QString log3 = global + QStringLiteral("SyncLog3.db");
    bk::FreeTable::create(log3.toStdString(),
                          bk::Schema::parse("timestamp T, type C(10), method C(40), briefmsg C(100), message M, "
                                            "request M, response M"),
                          true);
    {
        // The inner block closes the table before the menu opens the same file.
        auto t = bk::FreeTable::open(log3.toStdString());
        // The angle brackets and the ampersand are there on purpose. Put into the report as
        // markup, "<sent>" would be taken for a tag and vanish from the plain text checked below.
        t->append({bk::Value(bk::DateTime::fromParts(2026, 5, 10, 9, 0, 0)), bk::Value("info"), bk::Value("syncWeb"),
                   bk::Value("Products sent"), bk::Value("12 products <sent> & checked"), bk::Value(""),
                   bk::Value("")});
        t->append({bk::Value(bk::DateTime::fromParts(2026, 5, 10, 9, 5, 0)), bk::Value("error"),
                   bk::Value("syncPOS"), bk::Value("Connection lost"), bk::Value("timeout"), bk::Value(""),
                   bk::Value("")});
    }
    QStringList printed;
    const QString pdf = QStringLiteral(WEXMORA_TEST_BINARY_DIR) + QStringLiteral("/screenshots/syncLog3.pdf");
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    // Removes the PDF of an earlier run, so the size check at the end can only pass on a newly
    // printed one.
    QFile::remove(pdf);
    bk::shell::setReportPreview([&](QTextDocument& report, const QString& title) {
        printed << title;
        EXPECT_TRUE(report.toPlainText().contains("12 products <sent> & checked"));
        EXPECT_TRUE(report.toPlainText().contains("Connection lost"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        report.print(&printer);
    });

    const QString outside = QStringLiteral("Specify a sync log number from 1 to 20.");
    // A cancel says nothing, while an empty answer is treated like any other text that is no
    // number. 0 and 25 lie outside the range; 4 lies inside it but has no file, which gives a
    // message of its own. Only 3 has a log and reaches the preview.
    const struct {
        std::optional<QString> answer;
        bool shows;
        QString said;  // the box shown instead, if any
    } cases[] = {{QStringLiteral("25"), false, outside},
                 {QStringLiteral("abc"), false, outside},
                 {QString(), false, outside},
                 {std::nullopt, false, {}},
                 {QStringLiteral("0"), false, outside},
                 {QStringLiteral("4"), false, QStringLiteral("There is no sync log 4 yet.")},
                 {QStringLiteral("3"), true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>").toStdString());
        printed.clear();
        asked.clear();
        app->boxes.clear();
        // Switched on anew for each case, so that off during the question and on afterwards are
        // both real changes, also when the answer is refused or cancelled.
        form->autoRefreshTimer()->setProperty("enabled", true);
        answerInput(c.answer);
        ASSERT_TRUE(choose(popup("View Logs"), "View/Print SyncLog"));
        // The title holds 37 blanks between the program's name and the caption, and the number
        // offered is 1.
        EXPECT_EQ(asked, QStringList{"Specify log number to display (1-20):|Wexmora" + QString(37, ' ') +
                                     "View/Print Sync Log|1"});
        EXPECT_FALSE(timerOnWhileAsked);
        EXPECT_TRUE(form->autoRefreshTimer()->property("enabled").toBool());
        EXPECT_EQ(printed.size(), c.shows ? 1 : 0);
        EXPECT_EQ(boxTexts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(MainMenu, EditCommandsActOnTheFocusedTextControl)
{
    open();
    form->show();
    auto* box = new QLineEdit(form->centralWidget());
    box->setText(QStringLiteral("hello world"));
    box->show();
    form->activateWindow();
    // A widget gets the keyboard focus only in an active window. The Edit entries go by the
    // focused control, so the assertion below stops the test if the focus did not arrive.
    QApplication::setActiveWindow(form);
    box->setFocus();
    QCoreApplication::processEvents();
    // Selects "hello", the first five characters, so Clear leaves " world" with its leading blank.
    box->setSelection(0, 5);
    ASSERT_EQ(QApplication::focusWidget(), box);
    const QStringList enabled{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Paste Special... (disabled)", "Clear",
                              "-", "Select All", "-", "Find... (disabled)", "Replace... (disabled)"};
    EXPECT_EQ(prompts(popup("Edit")), enabled);
    ASSERT_TRUE(choose(popup("Edit"), "Clear"));
    EXPECT_EQ(box->text(), QStringLiteral(" world"));
    ASSERT_TRUE(choose(popup("Edit"), "Select All"));
    EXPECT_EQ(box->selectedText(), QStringLiteral(" world"));

    // Select All has left the text selected, so Copy stays enabled in a read-only box, while every
    // entry that would change the text is disabled.
    box->setReadOnly(true);
    EXPECT_EQ(prompts(popup("Edit")),
              (QStringList{"Undo (disabled)", "Redo (disabled)", "-", "Cut (disabled)", "Copy", "Paste (disabled)",
                           "Paste Special... (disabled)", "Clear (disabled)", "-", "Select All", "-",
                           "Find... (disabled)", "Replace... (disabled)"}));
    auto* other = new QPushButton(QStringLiteral("Other"), form->centralWidget());
    other->show();
    // A button is no text control: with the focus on it, nothing but separators may be free of the
    // suffix.
    other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), other);
    for (const QString& p : prompts(popup("Edit")))
        EXPECT_TRUE(p == "-" || p.endsWith("(disabled)")) << p.toStdString();
}

TEST_F(MainMenu, DailyMaintenanceFromTheMenuIsForced)
{
    open();
    // A step that ran today runs again: the chain is forced.
    synctest::registerRecordingJob(QStringLiteral("maintPhoto"));
    const QDateTime ranToday = QDateTime::currentDateTime();
    // The stamp says that the step has already run today. An unforced chain would skip it and
    // leave the job list empty.
    app->setProperty("tLastMaintPhoto", ranToday);
    ASSERT_TRUE(choose(popup("Tools"), "Run daily maintenance"));
    // The job list is the proof that the step ran again; the stamp is only required not to go back
    // in time.
    EXPECT_EQ(synctest::script().jobs, QStringList{"maintPhoto"});
    EXPECT_GE(app->property("tLastMaintPhoto").toDateTime(), ranToday);
    EXPECT_TRUE(app->traces.contains("Completed product & family maintenance"));
}

TEST_F(MainMenu, ExitDuringARunningJobWaitsForTheJob)
{
    open();
    // The exit may delete the application, so it is watched through a guarded pointer and not
    // through a plain one.
    QPointer<shelltest::RecordingApp> running = app.data();
    // A job under the progress window, as a sync runs.
    std::unique_ptr<QObject> progress(factory->make(QStringLiteral("progress")));
    ASSERT_NE(progress, nullptr);
    QMetaObject::invokeMethod(progress.get(), "show", Q_ARG(int, 2));
    QMetaObject::invokeMethod(progress.get(), "setTotal", Q_ARG(qint64, 3), Q_ARG(bool, false));
    ASSERT_TRUE(bk::ui::JobGuard::running());
    // Exit is chosen again at every record. Each progress update gives a pending exit the chance
    // to act, and the application must still be there and not be leaving.
    for (int record = 0; record < 3; ++record) {
        ASSERT_TRUE(choose(popup("File"), "Exit"));
        QMetaObject::invokeMethod(progress.get(), "update", Q_ARG(QVariant, QVariant()));
        ASSERT_FALSE(running.isNull());
        EXPECT_FALSE(running->lExiting()) << record;
    }
    QMetaObject::invokeMethod(progress.get(), "hide");
    EXPECT_FALSE(bk::ui::JobGuard::running());
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions posted outside a running event loop, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome is right: the application is already deleted or it is on its way out. The
    // null check comes first because the second half reads the object.
    EXPECT_TRUE(running.isNull() || running->lExiting());
    EXPECT_FALSE(bk::ui::JobGuard::held());
}

TEST_F(MainMenu, FormsOpenWithTheRefreshTimerOffWhereTheMenuSaysSo)
{
    // Without these two settings the "Custom Fields" and "Refresh Merchant Center Feeds..."
    // entries would not be built and could not be chosen.
    open({{"lUseLinkedCustomFields", true}}, {}, {{"lMerchantCenterFeedsEnabled", true}});
    const struct {
        const char* popup;
        const char* entry;
        const char* form;
        bool timerOn;
    } cases[] = {
        {"Import", "Products", "bkwImportProducts", false},
        {"Import", "Product/Family Custom Fields", "bkwImportProductCustomFields", false},
        {"Export", "Custom Fields", "bkwExportCFLink", false},
        {"Tools", "Refresh Merchant Center Feeds...", "wxMerchantCenterFeeds", false},
        {"Tools", "Text templates", "bkwTextTemplateForm", true},
        {"View Logs", "View Error Log", "bkErrorViewer", true},
        {"View Logs", "View Benchmark Log", "bkwBenchmarkLogViewer", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        formsRecord = {};
        // The timer has to be on beforehand, as otherwise a recorded "off" would not show that the
        // menu had stopped it.
        form->autoRefreshTimer()->setProperty("enabled", true);
        ASSERT_TRUE(choose(popup(c.popup), c.entry));
        EXPECT_EQ(formsRecord.opened, QStringList{c.form});
        EXPECT_EQ(formsRecord.timerOn, QList<bool>{c.timerOn});
        EXPECT_TRUE(form->autoRefreshTimer()->property("enabled").toBool());
    }
}

TEST_F(MainMenu, HelpAddressesOpenInTheDefaultBrowser)
{
    open();
    app->setProperty("cUserGuideURL", QStringLiteral("https://help.example.test/guide"));
    app->setProperty("cHelpDeskURL", QStringLiteral("https://help.example.test/desk"));
    // Records the addresses in place of a browser, so nothing is really opened.
    shelltest::RecordingOpener opener(root.path());
    for (const char* entry : {"User Guide", "FAQ", "Help Desk"}) ASSERT_TRUE(choose(popup("Help"), entry)) << entry;
    QStringList lines = opener.opened(3);
    // Sorted so that the order in which the three addresses were recorded does not matter. Two of
    // them come from the properties set above; the FAQ address is not set by this test.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"https://help.example.test/desk", "https://help.example.test/guide",
                                  "https://support.wexmora.com/faq/"}));
}
