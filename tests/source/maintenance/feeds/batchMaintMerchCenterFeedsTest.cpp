#include "MaintTestSupport.h"
#include "QObjectAdapter.h"
#include "batchMaintMerchCenterFeeds.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace mainttest;

// A feed job that records that it was made and run, and answers the time
// (or the empty value) its test gave for its key.
class FeedJob : public bkwMaint {
    Q_OBJECT
public:
    // Making and running are recorded apart, because the program also makes jobs it does not run.
    explicit FeedJob(QString key) : m_key(std::move(key)) { events() << "made " + m_key; }
    // The log named after the class it stands in for.
    bool init(const QVariantList& values) override
    {
        // The base has to run first, since the log path whose folder is reused below comes from
        // it.
        if (!bkwMaint::init(values)) return false;
        setProperty("cLogFile", QFileInfo(cLogFile()).absoluteDir().filePath(m_key + ".log.txt"));
        return true;
    }
    // Invokable, so it can be called by name through the meta-object. An empty time stands for a
    // failed run, and a key without an answer gives just that.
    Q_INVOKABLE QDateTime doMaintenance(bool fromBatch, bool suppress)
    {
        // The flags are written as numbers: both true gives "bkwMaintGoogleFeed(1,1)".
        events() << QStringLiteral("%1(%2,%3)").arg(m_key).arg(fromBatch).arg(suppress);
        emit progressCaption(m_key);
        return answers().value(m_key);
    }
    // Static because the test never holds the job objects, which the program makes.
    static QMap<QString, QDateTime>& answers()
    {
        static QMap<QString, QDateTime> a;
        return a;
    }

private:
    QString m_key;
};

class FeedProgram : public MaintTest {
protected:
    void SetUp() override
    {
        MaintTest::SetUp();
        FeedJob::answers().clear();
        // The class names the lookup gives for the three keys.
        for (const char* cls : {"bkwMaintGoogleFeed", "bkwMaintMicrosoftFeed", "bkwMaintFacebookFeed"}) {
            // Copied into the lambda, which is called long after this loop has ended.
            const QString name = QString::fromLatin1(cls);
            bkObjectFactory::registerClass<FeedJob>(name, [name] { return new FeedJob(name); });
        }
    }
    // Saves the three switches through the options object. That object is released right away, so
    // the run has to find them in what was saved.
    void enable(bool google, bool microsoft, bool facebook)
    {
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("wxOptionsMerchantCenterFeeds"));
        ASSERT_NE(o, nullptr);
        o->setProperty("lGoogleFeedEnabled", google);
        o->setProperty("lMicrosoftFeedEnabled", microsoft);
        o->setProperty("lFacebookFeedEnabled", facebook);
        EXPECT_TRUE(QMetaObject::invokeMethod(o, "save", Q_ARG(QString, QString())));
        bk::MemberKit::release(o);
    }
};

// Expected whenever the program gets past the stamp check: all three are made, in this order,
// before the first one runs, whatever the switches say.
const QStringList kAllMade{"made bkwMaintGoogleFeed", "made bkwMaintMicrosoftFeed", "made bkwMaintFacebookFeed"};

TEST_F(FeedProgram, RunsEnabledFeedsUnderOneStamp)
{
    const QDateTime googleDone = today(9, 1, 0), microsoftDone = today(9, 2, 0), facebookDone = today(9, 3, 0);
    // Three hours before midnight, so 21:00 of the day before: the calendar day counts, not
    // whether 24 hours have passed.
    const QDateTime yesterdayEvening = today(0, 0, 0).addSecs(-3 * 3600);
    struct Case {
        const char* label;
        QDateTime stamp;
        bool force;
        bool enabled[3];
        QDateTime answers[3];
        bool result;
        QStringList events;
        QStringList lines;
        QDateTime stampAfter;
    };
    // The new stamp is the time of the last job that succeeded: with Google at 9:01 and Microsoft
    // at 9:02 it becomes 9:02. A failed job gets its own log line and does not stop the next. With
    // nothing enabled the result is still true and the stamp stays. A stamp of today, even one
    // second past midnight, ends an unforced run with false before any job is made.
    const Case cases[] = {
        {"forced past today's stamp", today(8, 0, 0), true, {true, false, false}, {googleDone, {}, {}}, true,
         kAllMade + QStringList{"bkwMaintGoogleFeed(1,1)"}, {"Daily Google Feed Maintenance completed."}, googleDone},
        {"stamp of yesterday evening", yesterdayEvening, false, {true, true, false}, {googleDone, microsoftDone, {}}, true,
         kAllMade + QStringList{"bkwMaintGoogleFeed(1,1)", "bkwMaintMicrosoftFeed(1,1)"},
         {"Daily Google Feed Maintenance completed.", "Daily Microsoft Feed Maintenance completed."}, microsoftDone},
        {"stamp of today 00:00:01", today(0, 0, 1), false, {true, true, true}, {googleDone, microsoftDone, facebookDone},
         false, {}, {}, today(0, 0, 1)},
        {"all disabled", yesterdayEvening, false, {false, false, false}, {googleDone, microsoftDone, facebookDone}, true,
         kAllMade, {}, yesterdayEvening},
        {"Google fails, Facebook succeeds", yesterdayEvening, false, {true, false, true}, {{}, microsoftDone, facebookDone},
         true, kAllMade + QStringList{"bkwMaintGoogleFeed(1,1)", "bkwMaintFacebookFeed(1,1)"},
         {"Daily Google Feed Maintenance failed", "Daily Facebook Feed Maintenance completed."}, facebookDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so the events and rows of the case before have to go first.
        events().clear();
        tables->rows.clear();
        shelltest::RecordingApp& a = newApp(true);
        a.setProperty("lLogAutoRun", true);
        a.setProperty("tLastMaintFeeds", c.stamp);
        enable(c.enabled[0], c.enabled[1], c.enabled[2]);
        FeedJob::answers() = {{"bkwMaintGoogleFeed", c.answers[0]},
                              {"bkwMaintMicrosoftFeed", c.answers[1]},
                              {"bkwMaintFacebookFeed", c.answers[2]}};
        RecordingProgress window;

        const QVariant result = batchMaintMerchCenterFeeds().run(bk::QObjectAdapter::fromObject(&window), c.force);

        EXPECT_EQ(result, QVariant(c.result));
        QStringList jobs;
        // Calls on the progress window land in the same list, so they are left out before
        // comparing the jobs.
        for (const QString& e : events())
            if (!e.startsWith(QLatin1String("window"))) jobs << e;
        EXPECT_EQ(jobs, c.events) << jobs.join('|').toStdString();
        // The same lines are expected in the system log and in the auto-run log, which is switched
        // on above.
        EXPECT_EQ(systemLog(), c.lines) << systemLog().join('|').toStdString();
        EXPECT_EQ(autoRunLines(), c.lines) << autoRunLines().join('|').toStdString();
        EXPECT_EQ(a.property("tLastMaintFeeds").toDateTime(), c.stampAfter);
        // Unattended: nothing is bound to the window.
        EXPECT_FALSE(events().contains("window show 2"));
        // Every job made wrote its log as it went, the disabled ones too.
        if (!c.events.isEmpty())
            for (const char* job : {"bkwMaintGoogleFeed", "bkwMaintMicrosoftFeed", "bkwMaintFacebookFeed"})
                EXPECT_TRUE(QFileInfo::exists(a.cXMLPath() + QString::fromLatin1(job) + ".log.txt")) << job;
    }
}

// Somebody watching: each enabled job is bound to the window given, which
// is made not cancellable.
TEST_F(FeedProgram, BindsTheGivenWindowWhenNotQuiet)
{
    newApp(false);
    enable(true, false, false);
    // Only the enabled job needs an answer. The run below is forced, so the stamp plays no part.
    FeedJob::answers() = {{"bkwMaintGoogleFeed", today(9, 1, 0)}};
    RecordingProgress window;
    EXPECT_EQ(batchMaintMerchCenterFeeds().run(bk::QObjectAdapter::fromObject(&window), true), QVariant(true));
    EXPECT_FALSE(window.lCancellable);
    EXPECT_TRUE(events().contains("window show 2"));
    EXPECT_TRUE(events().contains("window caption bkwMaintGoogleFeed")) << events().join('|').toStdString();
}

} // namespace

#include "batchMaintMerchCenterFeedsTest.moc"
