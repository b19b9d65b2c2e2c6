#include "MaintSteps.h"
#include "MaintTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace mainttest;

// The feed program of another part of the program: records its turn.
class RecordingFeeds : public QObject {
    Q_OBJECT
public:
    // Stands in for the whole feed step, so it records every call, due or not, and sets no stamp.
    Q_INVOKABLE QVariant run(const QVariant&, bool force)
    {
        events() << QStringLiteral("feeds") + (force ? QStringLiteral(" forced") : QString());
        return {};
    }
};

// The chain reads these switches by property name through oRemoteConfig; the cases change the
// fields between runs.
class RemoteConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lMerchantCenterFeedsEnabled MEMBER feeds)
    Q_PROPERTY(bool lDropShipEnabled MEMBER dropShip)
public:
    bool feeds = false;
    bool dropShip = false;
};

// What one step leaves behind: the application property with its last completion, the factory key
// of its job and the line it logs.
struct Step {
    const char* stamp;
    const char* job;
    const char* completion;
};
const Step kPhoto{"tLastMaintPhoto", "maintPhoto", "Daily Photo Maintenance completed."};
const Step kTT{"tLastMaintTT", "maintTT", "Daily Text Template Maintenance completed."};
const Step kProduct{"tLastDailyMaintProduct", "maintProduct", "Daily Product Maintenance completed."};
const Step kDS{"tLastMaintDSPrice", "maintDropShipPricing", "Update of DropShip Pricing completed."};
// With no job key or completion line this entry only gets its stamp set; the checks pass over it.
const Step kFeeds{"tLastMaintFeeds", "", ""};
// The order matters: the expected completion lines are collected by walking this array and
// compared as a list, so it has to follow the chain.
const Step kAll[] = {kPhoto, kTT, kProduct, kDS, kFeeds};

class Chain : public MaintTest {
protected:
    void SetUp() override
    {
        MaintTest::SetUp();
        // Has to come after the base SetUp(), which registers empty creators for four of these
        // five keys and would undo this.
        registerRecordingJobs({"maintPhoto", "maintTT", "maintProduct", "maintProductPurge", "maintDropShipPricing"});
        bkObjectFactory::registerClass(QStringLiteral("batchMaintMerchCenterFeeds"),
                                       [](const QVariantList&) -> QObject* { return new RecordingFeeds(); });
        m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    void TearDown() override
    {
        // Taken back before the base deletes the application object, in the reverse order of
        // SetUp().
        m_remote.reset();
        MaintTest::TearDown();
    }
    QString shared(const char* file) const { return sharedRoot() + QStringLiteral("/Documents/Wexmora/") + file; }
    // The stamp as the shared options file holds it.
    QString savedStamp(const char* name) const
    {
        QFile f(shared("Wexmora.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        // Names are compared without regard to case, so the spelling used in the file does not
        // matter. A file that cannot be opened, or a missing name, gives an empty text.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return it.value().toString();
        return {};
    }
    QStringList chainTraces() const
    {
        QStringList out;
        for (const QString& t : app->traces)
            if (t.startsWith(QLatin1String("Completed "))) out << t;
        return out;
    }

    RemoteConfig remote;

private:
    std::optional<bk::GlobalScope> m_remote;
};

} // namespace

// Each run starts from one stamp on every step; a step runs when forced or
// when it has not completed since midnight, and only a step that ran moves
// its stamp and writes its lines.
TEST_F(Chain, StepsRunInOrderWhenDueAndStampWhatTheyRan)
{
    // A null time stands for a step that has never completed, which makes it due.
    const QDateTime empty;
    const struct {
        QDateTime stamp;
        bool force, quiet, feeds, dropShip, autoPurge;
        QStringList jobs;
    } cases[] = {
        {empty, false, true, false, false, false, {"maintPhoto", "maintTT", "maintProduct"}},
        {today(0, 0, 0).addSecs(-1), false, true, false, false, false, {"maintPhoto", "maintTT", "maintProduct"}},
        {today(0, 0, 0), false, false, false, false, false, {"maintPhoto", "maintTT", "maintProduct"}},
        // The feed program keeps its own stamp and makes its own due test.
        {today(0, 0, 1), false, true, true, true, true, {"feeds"}},
        {today(0, 0, 1), true, false, true, true, false,
         {"maintPhoto", "maintTT", "maintProduct", "maintDropShipPricing(true)"}},
        {today(0, 0, 1), true, true, true, true, true,
         {"maintPhoto", "maintTT", "maintProduct", "maintProductPurge(true)", "feeds forced", "maintDropShipPricing(true)"}},
        {empty, false, true, true, false, false, {"maintPhoto", "maintTT", "maintProduct", "feeds"}},
        {empty, false, false, true, true, true,
         {"maintPhoto", "maintTT", "maintProduct", "maintProductPurge(true)", "maintDropShipPricing(true)"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        events().clear();
        // The system log lives in these tables, so lines of the case before would otherwise count
        // as this one's; newApp() removes the auto-run log file.
        tables->rows.clear();
        shelltest::RecordingApp& a = newApp(c.quiet);
        a.setProperty("lLogAutoRun", true);
        a.setProperty("lAutoPurge", c.autoPurge);
        for (const Step& s : kAll) a.setProperty(s.stamp, c.stamp);
        remote.feeds = c.feeds;
        remote.dropShip = c.dropShip;
        RecordingProgress window;

        batchMaintDaily().run(bk::QObjectAdapter::fromObject(&window), c.force);

        QStringList jobs;
        for (const QString& e : events())
            if (!e.startsWith(QLatin1String("window"))) jobs << e;
        EXPECT_EQ(jobs, c.jobs) << jobs.join('|').toStdString();
        QStringList completions;
        for (const Step& s : kAll) {
            if (!*s.job) continue;
            // The drop-ship job is recorded with (true) because it is called as from a batch, so
            // both spellings count as having run.
            const bool ran = c.jobs.contains(QString::fromLatin1(s.job)) ||
                             c.jobs.contains(QString::fromLatin1(s.job) + QStringLiteral("(true)"));
            QDateTime expected = c.stamp;
            if (ran) {
                // The purge runs after the product job and its time replaces that job's: 12:04
                // with the purge, 12:03 without. Comparing the pointers works because kAll holds
                // copies of the steps, which share the same text.
                const bool purged = s.stamp == kProduct.stamp && c.autoPurge;
                expected = RecordingJob::answer(purged ? QStringLiteral("maintProductPurge") : QString::fromLatin1(s.job));
                completions << QString::fromLatin1(s.completion);
            }
            EXPECT_EQ(a.property(s.stamp).toDateTime(), expected) << s.stamp;
            // Hour and minute are enough to tell whose time was saved, as each job answers its own
            // minute.
            if (ran) EXPECT_TRUE(savedStamp(s.stamp).contains(expected.toString("hh:mm"))) << savedStamp(s.stamp).toStdString();
        }
        EXPECT_EQ(systemLog(), completions) << systemLog().join('|').toStdString();
        EXPECT_EQ(autoRunLines(), completions) << autoRunLines().join('|').toStdString();
        // These three are expected in every case, even the fourth, where none of the steps was
        // due. The feeds add theirs only in a quiet run, drop shipping whenever it is enabled.
        QStringList traces{"Completed photo maintenance", "Completed text template maintenance",
                           "Completed product & family maintenance"};
        if (c.feeds && c.quiet) traces << "Completed MC feed maintenance";
        if (c.dropShip) traces << "Completed drop ship pricing maintenance";
        EXPECT_EQ(chainTraces(), traces) << chainTraces().join('|').toStdString();
        // Bound only when somebody watches and a step ran; never cancellable then.
        const bool bound = !c.quiet && !jobs.isEmpty();
        EXPECT_EQ(events().contains("window show 2"), bound);
        // The window starts out cancellable, so a false here shows that the chain bound it.
        EXPECT_EQ(window.lCancellable, !bound);
        if (bound) EXPECT_TRUE(events().contains("window caption maintPhoto"));
    }
}

// A key that makes nothing skips its step: the stamp stays, no completion
// line is written, the chain's trace still is.
TEST_F(Chain, AKeyThatMakesNothingKeepsItsStamp)
{
    registerNothing(QStringLiteral("maintPhoto"));
    shelltest::RecordingApp& a = newApp(true);
    a.setProperty("lLogAutoRun", true);
    a.setProperty("lAutoPurge", true);
    registerNothing(QStringLiteral("maintProductPurge"));
    // Three days old makes the step due, so the stamp stays only because no job could be made.
    const QDateTime old = today(0, 0, 0).addDays(-3);
    a.setProperty("tLastMaintPhoto", old);

    EXPECT_EQ(batchMaintPhoto().run({}, false), QVariant(false));
    batchMaintDaily().run({}, false);
    EXPECT_EQ(a.property("tLastMaintPhoto").toDateTime(), old);
    EXPECT_TRUE(a.traces.contains("Completed photo maintenance"));
    EXPECT_FALSE(autoRunLines().contains("Daily Photo Maintenance completed."));
    // Without its purge the product job's own time is the stamp.
    EXPECT_EQ(a.property("tLastDailyMaintProduct").toDateTime(), RecordingJob::answer("maintProduct"));
}

// The drop-ship step works with a window of its own when given none, shown
// in unattended runs too and even when the step is not due.
TEST_F(Chain, DropShipPricingShowsAWindowOfItsOwn)
{
    bkObjectFactory::registerClass(QStringLiteral("bkwProgress"), [](const QVariantList&) -> QObject* { return new RecordingProgress(); });
    shelltest::RecordingApp& a = newApp(true);
    // Completed at 08:00 today with the clock at 09:00, so the step is not due: it returns false
    // and the window's call is the only event.
    a.setProperty("tLastMaintDSPrice", today(8, 0, 0));
    EXPECT_EQ(batchUpdateDSPricing().run({}, false), QVariant(false));
    EXPECT_EQ(events(), QStringList{"window show 2"}) << events().join('|').toStdString();
}

#include "batchMaintDailyTest.moc"
