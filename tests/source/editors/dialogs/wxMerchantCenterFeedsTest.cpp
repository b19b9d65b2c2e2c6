// The merchant feed refresh: which boxes the feed settings enable, which
// jobs OK runs and in what order, the last feed refresh stamp the last job
// leaves, the options saved after each job, the progress bound to every
// job, and the one summary box. Settings, jobs, progress window and options
// manager are stand-ins registered under the keys the dialog asks for.

#include "EditorsTestSupport.h"

#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "wxMerchantCenterFeeds.h"

#include <QDateTime>
#include <QPointer>

using namespace editorstest;

namespace {

// The test body fills this by position, as in {google, microsoft, facebook, failing, {}}, so the
// order of the fields matters; the last empty pair clears the log.
struct FeedWorld {
    bool google = false, microsoft = false, facebook = false; // the settings
    QStringList failing;                                       // job keys whose run fails
    QStringList log;                                           // what the stand-ins saw, in order
};

FeedWorld*& world()
{
    static FeedWorld* w = nullptr;
    return w;
}

// The getters read the current world on each call and hold no copy, so a test sets the three flags
// before it opens the dialog.
class StandInFeedSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lGoogleFeedEnabled READ google)
    Q_PROPERTY(bool lMicrosoftFeedEnabled READ microsoft)
    Q_PROPERTY(bool lFacebookFeedEnabled READ facebook)
public:
    bool google() const { return world()->google; }
    bool microsoft() const { return world()->microsoft; }
    bool facebook() const { return world()->facebook; }
};

// Plays one maintenance job: it logs its arguments, sends a full round of progress signals, leaves
// a completion message and returns a date-time on success or an empty date on failure.
class StandInFeedJob : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cCompletionMessage MEMBER m_done)
public:
    explicit StandInFeedJob(QString key) : m_key(std::move(key)) {}
    Q_INVOKABLE QVariant doMaintenance(bool fromBatch, bool suppress)
    {
        // The flags are logged as digits, so a call with fromBatch false and suppress true reads
        // "key(0,1)". This entry comes before the signals, which puts it at the head of the job's
        // block in the log.
        world()->log << QStringLiteral("%1(%2,%3)").arg(m_key).arg(fromBatch).arg(suppress);
        // With direct connections the progress window logs its entries during these emits, in this
        // order. The expected list in the progress test repeats the same order, so change both
        // together.
        emit progressReset();
        emit progressCaption(m_key);
        emit progressTotal(4);
        emit progressStatus(QStringLiteral("building"));
        emit progressUpdate(4);
        emit progressHide();
        const bool fails = world()->failing.contains(m_key);
        // Set for both outcomes before returning, because the summary box quotes the message of a
        // failed job too.
        m_done = m_key + (fails ? QStringLiteral(" failed.") : QStringLiteral(" delivered."));
        // An empty date, not an empty date-time: the failing cases expect the dialog to notice the
        // type and log "returned a D".
        if (fails) return QVariant(QDate());
        // The log's length serves as the seconds, so a later job gets a later time. In the two-job
        // progress test the first job returns 08:30:08 and the second 08:30:16. A log of 60
        // entries or more would make the time invalid.
        return QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 30, int(world()->log.size()))));
    }
signals:
    void progressCaption(const QString&);
    void progressHide();
    void progressReset();
    void progressStatus(const QString&);
    void progressUpdate(int);
    void progressTotal(int);

private:
    QString m_key, m_done;
};

// Each slot adds one line to the shared log, in the same list as the jobs and the options, so one
// comparison covers the order among the three. The bool arguments of reset and setTotal are not
// recorded.
class StandInProgress : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void show(int style) { world()->log << QStringLiteral("progress show %1").arg(style); }
    Q_INVOKABLE void setCaption(const QString& t) { world()->log << QStringLiteral("caption ") + t; }
    Q_INVOKABLE void hide() { world()->log << QStringLiteral("hide"); }
    Q_INVOKABLE void reset(bool) { world()->log << QStringLiteral("reset"); }
    Q_INVOKABLE void setStatus(const QString& t) { world()->log << QStringLiteral("status ") + t; }
    Q_INVOKABLE void update(const QVariant& n) { world()->log << QStringLiteral("update ") + n.toString(); }
    Q_INVOKABLE void setTotal(qint64 n, bool) { world()->log << QStringLiteral("total %1").arg(n); }
};

class StandInOptions : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void save() { world()->log << QStringLiteral("options saved"); }
};

class FeedServices : public RecordingServices {
public:
    // Keeps the text, type and on-top flag and returns 1 at once, so the run does not wait for
    // someone to close a box.
    int postMessage(const QString& text, bool, int type, int, bool onTop) override
    {
        posted.push_back({text, type, onTop});
        return 1;
    }
    void sysLogMessage(const QString& text) override { sysLog << text; }
    struct Posted {
        QString text;
        int type;
        bool onTop;
    };
    std::vector<Posted> posted;
    QStringList sysLog;
};

// jobsRun() finds the jobs by the "MerchCenterFeed(" these keys end up with in the log, so a key
// with another ending would drop out of its result.
const char* const kGoogle = "maintGoogleMerchCenterFeed";
const char* const kMicrosoft = "maintMicrosoftMerchCenterFeed";
const char* const kFacebook = "maintFacebookMerchCenterFeed";

class MerchantCenterFeeds : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // Comes after the base SetUp, so this recorder is the one in place when the test body
        // runs.
        bk::AppServices::install(&feedServices);
        world() = &feeds;
        auto& f = bkObjectFactory::instance();
        f.registerClass(QStringLiteral("wxOptionsMerchantCenterFeeds"),
                        [](const QVariantList&) -> QObject* { return new StandInFeedSettings; });
        // Under the class each key's lookup row names (the key itself where
        // there is none), so the dialog's make reaches the stand-in.
        for (const char* key : {kGoogle, kMicrosoft, kFacebook}) {
            QString cls, lib, app;
            // Splits the key's creation text into class, library and application; just the class
            // is used. A failed assertion leaves SetUp, so the registrations below would not take
            // place.
            ASSERT_TRUE(bkObjectFactory::parseCreationText(f.getClass(QString::fromLatin1(key)), cls, lib, app));
            // The lambda copies the pointer, not the text. That holds after the loop because the
            // keys are string literals, which live as long as the program.
            f.registerClass(cls, [key](const QVariantList&) -> QObject* { return new StandInFeedJob(QString::fromLatin1(key)); });
        }
        f.registerClass(QStringLiteral("bkwProgress"), [](const QVariantList&) -> QObject* { return new StandInProgress; });
        oApp->set("oOptionsMgr", bk::QObjectAdapter::wrap(&options));
        oApp->set("tLastMaintFeeds", bk::Value(bk::DateTime::fromParts(2020, 1, 1)));
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture, so it is cleared before the fixture goes
        // away.
        world() = nullptr;
        EditorsTest::TearDown();
    }
    // Returns a plain pointer with no owner on the test's side. The dialog deletes itself after
    // ok() or cancel(), which is why the tests hold it in a QPointer.
    wxMerchantCenterFeeds* open() { return dialog<wxMerchantCenterFeeds>(QStringLiteral("wxMerchantCenterFeeds")); }
    // The opening bracket in the filter matters: caption entries contain the key as well, but
    // without a bracket, and would otherwise be counted as jobs.
    QStringList jobsRun() const { return feeds.log.filter(QStringLiteral("MerchCenterFeed(")); }
    bk::Value stamp() const { return oApp->getProperty("tLastMaintFeeds"); }

    FeedWorld feeds;
    FeedServices feedServices;
    StandInOptions options;
};

} // namespace

TEST_F(MerchantCenterFeeds, BoxesFollowTheFeedSettingsAndStartUnticked)
{
    const struct {
        bool google, microsoft, facebook;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        feeds.google = c.google;
        feeds.microsoft = c.microsoft;
        feeds.facebook = c.facebook;
        QPointer<wxMerchantCenterFeeds> d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Refresh Merchant Center Feeds"));
        EXPECT_TRUE(d->merchantFeeds());
        EXPECT_EQ(d->chkGoogle->isEnabled(), c.google);
        EXPECT_EQ(d->chkMicrosoft->isEnabled(), c.microsoft);
        EXPECT_EQ(d->chkFacebook->isEnabled(), c.facebook);
        EXPECT_EQ(d->chkMicrosoft->text(), QStringLiteral("Microsoft (Bing)"));
        for (bkCheckBox* box : {d->chkGoogle, d->chkMicrosoft, d->chkFacebook}) EXPECT_FALSE(box->isChecked());
        if (c.google && c.microsoft && c.facebook) {
            // Ticked for the picture, after the check that the boxes start unticked.
            d->chkGoogle->setChecked(true);
            screenshot(d, QStringLiteral("merchant-center-feeds"));
        }
        d->cancel();
        // No event loop runs in the test, so the deferred delete has to be delivered by hand
        // before the QPointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(d);
    }
    EXPECT_TRUE(jobsRun().isEmpty()) << "Cancel runs nothing";
}

TEST_F(MerchantCenterFeeds, OkRunsTheTickedEnabledJobsInOrderAndShowsOneSummary)
{
    // One row per run: the settings, the ticks, the jobs told to fail, then what is expected. A
    // job should run when it is both enabled and ticked, so the second row, with everything ticked
    // and nothing enabled, expects no job and no box.
    const struct {
        const char* name;
        bool google, microsoft, facebook;  // enabled
        bool tickG, tickM, tickF;          // ticked
        QStringList failing;
        QStringList jobs;
        const char* summary;               // null: no box
        bool stampEmpty;
        QStringList sysLog;
    } cases[] = {
        {"nothing ticked", true, true, true, false, false, false, {}, {}, nullptr, false, {}},
        {"all disabled, all ticked", false, false, false, true, true, true, {}, {}, nullptr, false, {}},
        {"Google and Facebook",
         true, true, true, true, false, true, {},
         {"maintGoogleMerchCenterFeed(0,1)", "maintFacebookMerchCenterFeed(0,1)"},
         "maintGoogleMerchCenterFeed delivered.\rmaintFacebookMerchCenterFeed delivered.", false, {}},
        {"ticked behind a disabled setting",
         true, false, true, true, true, false, {},
         {"maintGoogleMerchCenterFeed(0,1)"}, "maintGoogleMerchCenterFeed delivered.", false, {}},
        {"second job fails",
         true, true, true, true, true, false, {kMicrosoft},
         {"maintGoogleMerchCenterFeed(0,1)", "maintMicrosoftMerchCenterFeed(0,1)"},
         "maintGoogleMerchCenterFeed delivered.\rmaintMicrosoftMerchCenterFeed failed.", true,
         {"Microsoft feed doMaintenance returned a D"}},
        {"a failure before a success",
         true, true, true, true, false, true, {kGoogle},
         {"maintGoogleMerchCenterFeed(0,1)", "maintFacebookMerchCenterFeed(0,1)"},
         "maintGoogleMerchCenterFeed failed.\rmaintFacebookMerchCenterFeed delivered.", false,
         {"Google feed doMaintenance returned a D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole world, log included, so that each case counts its own entries.
        feeds = {c.google, c.microsoft, c.facebook, c.failing, {}};
        feedServices.posted.clear();
        feedServices.sysLog.clear();
        // Read anew for each case, since the stamp carries over from the case before; a row
        // without jobs can then stand anywhere in the table.
        const bk::Value before = stamp();
        QPointer<wxMerchantCenterFeeds> d = open();
        ASSERT_TRUE(d);
        // Ticked as a script would, past the disabled state.
        d->chkGoogle->setChecked(c.tickG);
        d->chkMicrosoft->setChecked(c.tickM);
        d->chkFacebook->setChecked(c.tickF);
        d->ok();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(d) << "closed after the run";
        EXPECT_EQ(jobsRun(), c.jobs);
        // A failed job is followed by a save as well: the row where the second of two jobs fails
        // still expects two.
        EXPECT_EQ(feeds.log.count(QStringLiteral("options saved")), c.jobs.size()) << "saved after each job";
        EXPECT_EQ(feedServices.sysLog, c.sysLog);
        if (!c.summary) {
            EXPECT_TRUE(feedServices.posted.empty());
            EXPECT_EQ(stamp(), before) << "no job, no new stamp";
            continue;
        }
        // Two jobs still give one box, with their messages joined by a carriage return in the
        // order the jobs ran.
        ASSERT_EQ(feedServices.posted.size(), 1u);
        EXPECT_EQ(feedServices.posted[0].text, QString::fromLatin1(c.summary));
        EXPECT_EQ(feedServices.posted[0].type, 64);
        EXPECT_TRUE(feedServices.posted[0].onTop);
        // The last job that ran decides the stamp. Google succeeding and then Microsoft failing
        // leaves it empty, while Google failing and then Facebook succeeding leaves a 2026 date.
        // The empty stamp is still a date-time, although the job returned a date.
        if (c.stampEmpty) {
            EXPECT_TRUE(stamp().isDateTime() && stamp().dateTime().isEmpty()) << "the last job failed";
        } else {
            ASSERT_TRUE(stamp().isDateTime());
            EXPECT_EQ(stamp().dateTime().date().year(), 2026);
        }
    }
}

TEST_F(MerchantCenterFeeds, EveryJobDrivesTheOneProgressWindow)
{
    feeds.google = feeds.facebook = true;
    QPointer<wxMerchantCenterFeeds> d = open();
    ASSERT_TRUE(d);
    d->chkGoogle->setChecked(true);
    d->chkFacebook->setChecked(true);
    d->ok();
    // Builds the eight entries one job leaves: the call, six progress signals and the save. With
    // the single "progress show 2" in front, two jobs make 17 entries, which proves that the
    // window is shown once and stays bound for the second job.
    const auto oneJob = [](const char* key) {
        const QString k = QString::fromLatin1(key);
        return QStringList{k + "(0,1)", "reset", "caption " + k, "total 4", "status building", "update 4", "hide",
                           "options saved"};
    };
    const QStringList expected = QStringList{"progress show 2"} + oneJob(kGoogle) + oneJob(kFacebook);
    const QStringList got = feeds.log;
    EXPECT_EQ(got, expected);
}

#include "wxMerchantCenterFeedsTest.moc"
