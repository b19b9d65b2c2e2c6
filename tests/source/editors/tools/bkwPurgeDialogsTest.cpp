// The purge dialogs: the audit log's months (OK waits for a choice, and the
// first day kept), and the product purge's two warnings, the job it runs
// with its progress bound, and No leaving the dialog open. The purge job is
// a stand-in registered under its class name.

#include "EditorsTestSupport.h"
#include "ToolsTestSupport.h"

#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkwPurgeDialogs.h"

#include <QPointer>
#include <QRadioButton>

using namespace editorstest;
using bk::Value;

namespace {

// The static lives inside the function so the job objects and the tests reach the same list
// without passing it around. It outlasts a single test, so SetUp has to empty it.
QStringList& jobRuns()
{
    static QStringList runs;
    return runs;
}

// The factory makes one of these when the dialog asks for the purge job. The methods are invokable
// by name, and the two overloads log different text, so jobRuns() shows not only that the job ran
// but in which form it was called.
class StandInPurgeJob : public QObject {
    Q_OBJECT
public:
    // An interactive run: no arguments.
    Q_INVOKABLE QVariant doMaintenance()
    {
        jobRuns() << QStringLiteral("doMaintenance()");
        // The order of these six signals matters: the progress test compares them entry by entry
        // with the log, after the caption and show that come before the job starts.
        emit progressReset();
        emit progressCaption(QStringLiteral("Purging products"));
        emit progressTotal(2);
        emit progressStatus(QStringLiteral("SKU P-1"));
        emit progressUpdate(1);
        emit progressHide();
        return true;
    }
    // A call with an argument succeeds as well, but logs its value between the brackets. A dialog
    // that passed the flag would therefore fail the comparison with "doMaintenance()" and not go
    // unnoticed.
    Q_INVOKABLE QVariant doMaintenance(bool fromBatch)
    {
        jobRuns() << QStringLiteral("doMaintenance(%1)").arg(fromBatch);
        return true;
    }
signals:
    void progressReset();
    void progressCaption(const QString&);
    void progressTotal(qint64);
    void progressStatus(const QString&);
    void progressUpdate(qint64);
    void progressHide();
};

// Shared set-up for both dialogs: the back office is QuickBooks, as the warnings' texts expect,
// progress calls are logged, and the purge job comes from the factory registration below.
class Purge : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        oApp->set("cPOSSystem", Value("QuickBooks"));
        toolstest::registerProgress();
        jobRuns().clear();
        // The factory function ignores its arguments and returns a new job each time, so no signal
        // connection from an earlier run can carry over to the next.
        bkObjectFactory::registerClass(QStringLiteral("bkwMaintProductPurge"),
                                       [](const QVariantList&) -> QObject* { return new StandInPurgeJob(); });
    }
    void TearDown() override
    {
        // The last case of the progress test leaves quiet mode on, so it is switched off here for
        // the tests after it.
        services.setQuietMode(false);
        EditorsTest::TearDown();
    }
};

TEST_F(Purge, TheMonthsWaitForAChoiceAndHideOnOK)
{
    DialogPtr d(dialog<bkwPurgeOptions>(QStringLiteral("bkwPurgeOptions")));
    auto* f = qobject_cast<bkwPurgeOptions*>(d.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purge Audit Log"));
    EXPECT_EQ(f->lblMonths->text(), QStringLiteral("Months to retain"));
    EXPECT_EQ(f->cMonths(), QString());
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled()) << "an empty choice would purge all but today";
    // Each button is paired with the text it must store. The choice is kept as text, "3" and not
    // the number 3, which is also the form firstDayKept takes.
    const std::pair<QRadioButton*, const char*> options[] = {
        {f->opgMonths3, "3"}, {f->opgMonths6, "6"}, {f->opgMonths9, "9"}, {f->opgMonths12, "12"}};
    for (auto [button, months] : options) {
        SCOPED_TRACE(months);
        press(button);
        EXPECT_EQ(f->property("cMonths").toString(), QString::fromLatin1(months));
        EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    }
    // The loop ended on 12, so going back to 6 makes the value checked after OK differ from the
    // last one the loop left.
    press(f->opgMonths6);
    screenshot(f, QStringLiteral("bkwPurgeOptions"));
    // The qualified call runs QWidget's own show, whatever the dialog class declares under that
    // name, so the test carries on with a visible window.
    f->QWidget::show();
    press(f->ctrOKCancel->cmdOK);
    // OK hides the dialog and does not destroy it, because the caller still has to read cMonths
    // and lCancelled from it.
    EXPECT_TRUE(f->isHidden());
    EXPECT_FALSE(f->property("lCancelled").toBool());
    EXPECT_EQ(f->cMonths(), QStringLiteral("6")) << "kept for the caller";

    // A second dialog is needed since the first has already been answered. Cancel is pressed here
    // with no month chosen, so it must work while OK is still disabled.
    DialogPtr again(dialog<bkwPurgeOptions>(QStringLiteral("bkwPurgeOptions")));
    auto* g = qobject_cast<bkwPurgeOptions*>(again.get());
    ASSERT_NE(g, nullptr);
    press(g->ctrOKCancel->cmdCancel);
    EXPECT_TRUE(g->property("lCancelled").toBool());
}

TEST_F(Purge, TheMonthsKeptEndAtTheSameDayOfAnEarlierMonth)
{
    // Whole calendar months are taken off and a day that the target month lacks falls back to its
    // last: 31 May 2027 less 3 months would be 31 February, so 28 February is kept. 29 February
    // 2028 less 12 gives 28 February 2027, and 1 January less 9 crosses the year to 1 April 2026.
    const struct {
        const char* months;
        QDate today, firstKept;
    } cases[] = {{"6", QDate(2027, 3, 15), QDate(2026, 9, 15)},
                 {"3", QDate(2027, 5, 31), QDate(2027, 2, 28)},
                 {"12", QDate(2028, 2, 29), QDate(2027, 2, 28)},
                 {"9", QDate(2027, 1, 1), QDate(2026, 4, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months);
        // The viewer deletes the audit rows dated before this day.
        EXPECT_EQ(bkwPurgeOptions::firstDayKept(QString::fromLatin1(c.months), c.today), c.firstKept);
    }
}

TEST_F(Purge, BothWarningsNameTheStoreAndTheBackOffice)
{
    // The second warning is put as a question to the services, and this makes the recorded answer
    // No.
    services.answerYes = false;
    // The dialog deletes itself on closing, so it is watched through a QPointer, which turns null
    // then, and not held by an owner that would delete it again.
    QPointer<bkwPurgeProducts> f = dialog<bkwPurgeProducts>(QStringLiteral("bkwPurgeProducts"));
    ASSERT_NE(f.data(), nullptr);
    EXPECT_EQ(f->lblPurge->text(),
              QStringLiteral("This process removes Products and Family Members from Wexmora and BigCommerce when no "
                             "longer selected as web items in QuickBooks. This is a destructive process! Data will be "
                             "archived, but retrieval is complex. Continue?"));
    EXPECT_TRUE(f->lblPurge->wordWrap());
    screenshot(f, QStringLiteral("bkwPurgeProducts"));
    f->QWidget::show();
    press(f->ctrOKCancel->cmdOK);
    EXPECT_EQ(services.questions,
              QStringList{QStringLiteral("Again, this is a destructive process! Once you purge the products\r\n"
                                         "selected, they will be removed from BigCommerce and from\r\n"
                                         "Wexmora. All data not present in the QuickBooks database\r\n"
                                         "will be archived and not easily accessible.\r\n\r\n"
                                         "Do you wish to continue?")});
    // A deleteLater takes effect only when its event is delivered. Delivering it here makes the
    // next check meaningful: without it a dialog already marked for deletion would still look
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull()) << "No leaves the dialog open";
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(jobRuns().isEmpty());
    // Not even the caption or the show entry may appear, so progress must not be set up before the
    // question is answered Yes.
    EXPECT_TRUE(toolstest::progressLog().isEmpty());
    press(f->ctrOKCancel->cmdCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "Cancel closes it";
    EXPECT_TRUE(jobRuns().isEmpty());
}

TEST_F(Purge, YesRunsTheJobInteractivelyWithItsProgressBound)
{
    // The first two entries of the loud case come ahead of the job's own signals. In quiet mode
    // the job emits the same signals, yet the log must stay empty, so nothing may be bound to
    // them.
    const struct {
        bool quiet;
        QStringList progress;
    } cases[] = {
        {false,
         {QStringLiteral("caption(Purge Products)"), QStringLiteral("show(2)"), QStringLiteral("reset"),
          QStringLiteral("caption(Purging products)"), QStringLiteral("total(2)"), QStringLiteral("status(SKU P-1)"),
          QStringLiteral("update(1)"), QStringLiteral("hide")}},
        {true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiet);
        // Both logs are static and the cases share one test, so without clearing them the quiet
        // case would still see the entries of the loud one.
        jobRuns().clear();
        toolstest::progressLog().clear();
        services.setQuietMode(c.quiet);
        QPointer<bkwPurgeProducts> f = dialog<bkwPurgeProducts>(QStringLiteral("bkwPurgeProducts"));
        ASSERT_NE(f.data(), nullptr);
        // The quiet case calls the method directly and not through the OK button, so the closing
        // of the dialog is checked only in the other branch.
        if (c.quiet) {
            f->doMaintenance();
        } else {
            press(f->ctrOKCancel->cmdOK);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(f.isNull()) << "closed after the purge";
        }
        EXPECT_EQ(jobRuns(), QStringList{QStringLiteral("doMaintenance()")});
        EXPECT_EQ(toolstest::progressLog(), c.progress);
        // After the press on OK the pointer is already null. After the direct call the dialog may
        // still stand, and it is released here so that it does not live on into later tests.
        if (f) bk::MemberKit::release(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

#include "bkwPurgeDialogsTest.moc"
