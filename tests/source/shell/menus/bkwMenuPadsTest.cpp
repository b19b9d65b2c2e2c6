/*
 * Checks which pads and entries the main window's menu bar shows for given settings and switches,
 * and what choosing an entry does. A test opens the window with its settings, picks an entry by
 * its prompt, and compares the popups, the forms the recorder saw opened and the message boxes
 * shown. The refresh job is scripted: the fixture points a global at its own script, and the class
 * registered with the factory makes jobs that read it. Records of forms and boxes pile up, so
 * tests with several cases clear them before each choice. The dashboard and update tests also use
 * the real form manager and a real log table.
 */
#include "MenuWorld.h"

#include "FreeTable.h"
#include "MemberKit.h"
#include "Schema.h"
#include "bkwFormMgr.h"
#include "bkwMainFormControls.h"
#include "MenuTasks.h"
#include "bkForm.h"
#include "bkWaitMessage.h"
#include "bkwMenuPad.h"

#include <QMouseEvent>

#include <QDir>

using menutest::MenuWorld;

namespace {

// The refresh job of the search service: its status and what run answers,
// as each case gives them.
struct JobScript {
    QString status;
    // Answered from the first run on, even a refused one, because the run is counted before its
    // outcome is looked at.
    QString statusAfterRun;
    bool runs = true;
    int started = 0;
};

// A job whose answers come from a JobScript. The status, the run and the error text are exposed to
// the meta-object system, so the menu command can reach them by name without knowing this class.
// It keeps only a pointer: the script must outlive it, and a second job made for the same script
// sees the runs of the first.
class QuorvelJob : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cErrorText MEMBER m_error)
public:
    explicit QuorvelJob(JobScript* s) : m_s(s) {}
    Q_INVOKABLE QString getStatus() const { return m_s->started ? m_s->statusAfterRun : m_s->status; }
    // As the service's job: a refused run says why.
    Q_INVOKABLE bool run()
    {
        ++m_s->started;
        // The text is set only on a refusal, so after a run that succeeds cErrorText stays empty.
        if (!m_s->runs) m_error = QStringLiteral("quota exceeded");
        return m_s->runs;
    }

private:
    JobScript* m_s;
    QString m_error;
};

// Gives the pointer by reference so that the fixture can set and clear it. The maker registered
// with the factory captures nothing and looks here at each call, so it never holds on to the
// fixture of an earlier test.
JobScript*& activeJob()
{
    static JobScript* j = nullptr;
    return j;
}

class MenuPads : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        activeJob() = &job;
        // Makes a new job on each request, or null while no script is active. Registering again in
        // each test is harmless to the result, because the maker is the same and finds the current
        // script through activeJob().
        bkObjectFactory::registerClass(QStringLiteral("quorvelUserJob"), [](const QVariantList&) -> QObject* {
            return activeJob() ? new QuorvelJob(activeJob()) : nullptr;
        });
    }
    void TearDown() override
    {
        // The registration is not withdrawn, so the pointer is cleared before the script dies with
        // the fixture. A job asked for later is then null and not tied to a dead script.
        activeJob() = nullptr;
        MenuWorld::TearDown();
    }
    QStringList webAndBackOffice() { return {app->property("cWebApp").toString(), app->property("cPOSSystem").toString()}; }
    JobScript job;
};

} // namespace

TEST_F(MenuPads, FeaturePadsStandBeforeWindowWhenTheirSwitchIsOn)
{
    open({{"cWebApp", "BigCommerce"}},
         {}, {{"lFacetEnabled", true}, {"lCollectionEnabled", true}, {"lDropShipEnabled", true}});
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Facet", "Collection", "Drop Ship", "Window", "Help"}));
    EXPECT_EQ(popup("_facet")->title(), QStringLiteral("F&acet"));
    EXPECT_EQ(popup("_collection")->title(), QStringLiteral("&Collection"));
    EXPECT_FALSE(popup("_cache")->title().contains('&')) << "Alt+D is the Dashboard's";
    // The prompts come without their ampersands, and a separator is listed as a dash, so the
    // grouping of the entries is checked along with their order.
    EXPECT_EQ(prompts(popup("_collection")), (QStringList{"Collections", "-", "Collection Types", "Groups"}));
    EXPECT_EQ(prompts(popup("_facet")), (QStringList{"Run Quorvel refresh", "Check Quorvel refresh status"}));
    ASSERT_TRUE(choose(popup("_collection"), "Groups"));
    EXPECT_EQ(formsRecord.opened, QStringList{"bkwGroupForm"});

    // The main window releasing its members takes the pads off.
    QPointer<QMenuBar> menuBar = bar();
    QObject* facet = form->oMenuFacet();
    ASSERT_NE(facet, nullptr);
    bk::MemberKit::of(facet)->releaseObject();
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Collection", "Drop Ship", "Window", "Help"}));
}

TEST_F(MenuPads, DropShipEntriesFollowTheFeedSwitchesAsMade)
{
    // With both feeds off the popup still begins with a separator: the fixed entries keep their
    // places and the feed entries are put in front of them.
    const struct {
        bool acu, sportsSouth;
        QStringList prompts;
    } cases[] = {
        {false, false, {"-", "Map Categories", "-", "Drop Ship Order Console"}},
        {true, false, {"AcuSport Product Cache", "-", "Map Categories", "-", "Drop Ship Order Console"}},
        {true, true,
         {"AcuSport Product Cache", "Sports South Product Cache", "-", "Map Categories", "-",
          "Drop Ship Order Console"}},
    };
    for (const auto& c : cases) {
        open({}, {}, {{"lDropShipEnabled", true}, {"lFeedACUEnabled", c.acu}, {"lFeedSSEnabled", c.sportsSouth}});
        // A switch changed during the run does not change the pad.
        remote.setProperty("lFeedACUEnabled", !c.acu);
        // The switch was flipped just before. In the first case AcuSport is now on and must still
        // be absent; in the second it is off and must still be listed.
        EXPECT_EQ(prompts(popup("_cache")), c.prompts) << c.acu << c.sportsSouth;
        // Each case needs a window built under its own switches, so the old one goes before the
        // next is opened.
        delete form.data();
    }
}

TEST_F(MenuPads, MapCategoriesAsksBeforeClosingTheCacheForms)
{
    open({}, {}, {{"lDropShipEnabled", true}});
    // An answer of 6 lets the command go on and 7 stops it. The last case also gives 7 and yet
    // opens the map form: with no cache form open there is no question, so the answer is never
    // used.
    const struct {
        QStringList open;
        int answer;
        QStringList boxes, calls, opened;
    } cases[] = {
        {{"bkwCacheAcuSportForm", "bkwProductForm"}, 7,
         {"To map categories, cache forms must close. Do you wish to close forms and continue?"}, {}, {}},
        {{"bkwCacheAcuSportForm", "bkwProductForm"}, 6,
         {"To map categories, cache forms must close. Do you wish to close forms and continue?"},
         {"closeFormByName:bkwCache"}, {"bkwCategoryCacheMapForm"}},
        {{"bkwProductForm"}, 7, {}, {}, {"bkwCategoryCacheMapForm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        formsRecord = {};
        // Has to follow the reset of the record, which empties the list of open forms too.
        formsRecord.open = c.open;
        app->boxes.clear();
        app->answer = c.answer;
        ASSERT_TRUE(choose(popup("_cache"), "Map Categories"));
        EXPECT_EQ(boxTexts(), c.boxes);
        // The closing call passes the shared beginning of the cache forms' names, not a full name.
        // One call thus covers the cache forms of several feeds and leaves bkwProductForm alone.
        EXPECT_EQ(formsRecord.calls, c.calls);
        EXPECT_EQ(formsRecord.opened, c.opened);
    }
    EXPECT_EQ(formsRecord.open, QStringList{"bkwProductForm"});
}

TEST_F(MenuPads, QuorvelRefreshSubmitsOnlyAfterTheLastJobIsDone)
{
    open({}, {}, {{"lFacetEnabled", true}});
    // Only the exact status "Job done." leads to a run. Otherwise the status itself is the reason
    // given. After a run the message carries either the status asked for anew, such as "Job
    // queued.", or the job's error text.
    const struct {
        const char* status;
        const char* after;
        bool runs;
        int started;
        const char* message;
    } cases[] = {
        {"No jobs pending.", "", true, 0, "Unable to submit job: No jobs pending."},
        {"Status unknown.", "", true, 0, "Unable to submit job: Status unknown."},
        {"Job done.", "Job queued.", true, 1, "Job submitted: Job queued."},
        {"Job done.", "Job done.", false, 1, "Job failed: quota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Assigned in place, so the pointer set in SetUp stays good, and the run count returns to
        // 0 for each case.
        job = {QString::fromLatin1(c.status), QString::fromLatin1(c.after), c.runs, 0};
        formsRecord = {};
        app->boxes.clear();
        ASSERT_TRUE(choose(popup("_facet"), "Run Quorvel refresh"));
        EXPECT_EQ(job.started, c.started);
        EXPECT_EQ(boxTexts(), QStringList{c.message});
        // The status window is expected in all four cases, also when nothing was submitted or the
        // run was refused.
        EXPECT_EQ(formsRecord.opened, QStringList{"bkwQuorvelRefreshStatus"});
    }
    formsRecord = {};
    ASSERT_TRUE(choose(popup("_facet"), "Check Quorvel refresh status"));
    EXPECT_EQ(formsRecord.opened, QStringList{"bkwQuorvelRefreshStatus"});
}

TEST_F(MenuPads, DashboardRunsTheMainWindowButtonsEvenWhileDisabled)
{
    open({{"cWebApp", "BigCommerce"}, {"cPOSSystem", "Keystroke"}});
    // The pad is owned by this test and not by the window, which lets its removal from the menu
    // bar be checked by releasing it further down.
    bk::shell::Owned pad(factory->make(QStringLiteral("DashboardMenu")));
    ASSERT_NE(pad, nullptr);
    // Called by name because the factory hands the pad over as a plain QObject.
    QMetaObject::invokeMethod(pad.get(), "create");
    EXPECT_EQ(pad->property("cPadName").toString(), QStringLiteral("_dashboard"));
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Dashboard", "Window", "Help"}));
    EXPECT_EQ(popup("_dashboard")->title(), QStringLiteral("&Dashboard"));
    // The captions are the web store's.
    EXPECT_EQ(prompts(popup("_dashboard")), (QStringList{"Categories", "Brands", "Products", "Families", "-", "Orders",
                                                         "-", "BigCommerce", "Keystroke"}));
    EXPECT_EQ(bk::shell::findPrompt(popup("_dashboard"), "Brands")->text(), QStringLiteral("&Brands"));
    // The last two dashboard entries are popups of their own, found by the name of the configured
    // system. That name also ends the Keystroke sync entry.
    EXPECT_EQ(prompts(popup("BigCommerce")), (QStringList{"Store Admin", "Storefront", "-", "Sync Orders to Wexmora"}));
    EXPECT_EQ(prompts(popup("Keystroke")), QStringList{"Sync Invoices to Keystroke"});

    // Before the first pull the button itself is disabled.
    form->refresh();
    // Fatal, because with the button enabled the choices below would pass without showing anything
    // about the disabled state.
    ASSERT_FALSE(form->cmdEditProducts->isEnabled());
    ASSERT_TRUE(choose(popup("_dashboard"), "Products"));
    ASSERT_TRUE(choose(popup("_dashboard"), "Families"));
    EXPECT_EQ(formsRecord.opened, (QStringList{"bkwProductForm", "bkwFamilyForm"}));
    // Releasing the pad takes it off the menu bar while the main window stays open.
    pad.reset();
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Window", "Help"}));
}

// A system that is not configured gets no popup of its own: no untitled
// popup, no entry that ends in a missing name.
TEST_F(MenuPads, DashboardNamesOnlyTheConfiguredSystems)
{
    const struct {
        const char* web;
        const char* backOffice;
        QStringList tail;  // after "Orders"
    } cases[] = {
        {"BigCommerce", "", {"-", "BigCommerce"}},
        {"", "Keystroke", {"-", "Keystroke"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.web) + "|" + c.backOffice);
        open({{"cWebApp", c.web}, {"cPOSSystem", c.backOffice}});
        bk::shell::Owned pad(factory->make(QStringLiteral("DashboardMenu")));
        ASSERT_NE(pad, nullptr);
        QMetaObject::invokeMethod(pad.get(), "create");
        const QStringList entries = prompts(popup("_dashboard"));
        // Takes what follows "Orders". With only BigCommerce set that is a separator and one
        // entry; with neither system set it is empty, so no separator is left dangling at the end.
        // Were "Orders" missing, the index of -1 would give the whole list and the comparison
        // would fail.
        EXPECT_EQ(entries.mid(entries.indexOf("Orders") + 1), c.tail);
        for (QMenu* sub : popup("_dashboard")->findChildren<QMenu*>()) {
            EXPECT_FALSE(sub->title().isEmpty());
            // An entry such as "Sync Invoices to Keystroke" is put together with the system's
            // name, so an empty name would leave a trailing space. That space is what is looked
            // for.
            for (QAction* a : sub->actions())
                EXPECT_FALSE(bk::shell::plainPrompt(a).endsWith(' ')) << bk::shell::plainPrompt(a).toStdString();
        }
        // The pad leaves the menu bar before the window that owns the bar is deleted.
        pad.reset();
        delete form.data();
    }
}

TEST_F(MenuPads, DashboardStandsOnceWhileAFormOfTheManagerIsVisible)
{
    open();
    std::unique_ptr<bkFormMgr> forms(qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr"))));
    ASSERT_NE(forms, nullptr);
    // Declared after the manager, so it is destroyed first and the global never points to a
    // manager that is gone.
    bk::GlobalScope scope("oForms", bk::QObjectAdapter::wrap(forms.get()));
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Window", "Help"}));
    auto* first = qobject_cast<bkForm*>(forms->openForm(QStringLiteral("bkForm")));
    auto* second = qobject_cast<bkForm*>(forms->openForm(QStringLiteral("bkForm")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Dashboard", "Window", "Help"}));
    // One of the two forms is still visible, so the pad has to stay. It goes only when the second
    // is hidden as well.
    first->hide();
    EXPECT_EQ(padPrompts().count("Dashboard"), 1);
    second->hide();
    EXPECT_EQ(padPrompts(), (QStringList{"File", "Edit", "Tools", "Window", "Help"}));
    // The same pointer comes back: a hidden form is shown again and no new one is made. Showing it
    // brings the pad back, once.
    EXPECT_EQ(forms->openForm(QStringLiteral("bkForm")), first);
    EXPECT_EQ(padPrompts().count("Dashboard"), 1);
    // The forms are closed and their posted deletions carried out while both the manager and its
    // global are still in place.
    forms->closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MenuPads, HelpAndTheWaitBarRunTheInteractiveUpdateCheck)
{
    open();
    // Only the interactive check refuses while a sync runs elsewhere.
    const QString log = synctest::syncLogPath();
    // The log's folder may not exist yet in a fresh test home, and the table cannot be created
    // without it.
    QDir().mkpath(QFileInfo(log).absolutePath());
    bk::FreeTable::create(log.toStdString(), bk::Schema::parse("request M, response M"), true);
    // Holding the log table open is what makes a sync appear to run elsewhere. The handle must
    // live to the end of the test, because both checks below depend on it.
    auto held = bk::FreeTable::open(log.toStdString(), true);
    const QStringList refused{"Cannot update while sync is running on another workstation."};
    ASSERT_TRUE(choose(popup("Help"), "Check for updates"));
    EXPECT_EQ(boxTexts(), refused);

    app->boxes.clear();
    // A disabled widget ignores mouse events, so the bar has to be enabled for the click to have
    // any effect.
    form->oWait->setEnabled(true);
    // A release of the left button alone is enough to start the check; no press is sent first.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->oWait, &click);
    EXPECT_EQ(boxTexts(), refused);
}

#include "bkwMenuPadsTest.moc"
