/*
 * Steps a progress dialog through jobs under a clock that the test moves by hand, and checks its
 * texts, bar, time estimate, cancel question and painting. The fixture installs services that
 * answer and record the question, and a clock function that reads a field of the fixture, so time
 * passes only through advance(). Steps and statuses go in through update() and setStatus(), and
 * the results are read from the dialog's own labels and from the recorded traces. The painting
 * tests add an event filter that notes each text the status label is painted with.
 */
#include "../UiTestSupport.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkProgress.h"
#include "bkShape.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the cancel question as told and keeps the questions asked.
class Answering : public kit::FakeServices {
public:
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        // The hook runs before the answer is returned, so it sees the dialog as it stands while
        // the question is open.
        if (onQuestion) onQuestion();
        return yes;
    }
    // Without a change by the test the question is answered with no.
    bool yes = false;
    std::function<void()> onQuestion;
    QStringList paintedAtQuestion;
};

// The texts a label was painted with, in order.
struct PaintedTexts : QObject {
    QStringList texts;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched)) texts << label->text();
        // False lets the event go on to the label, which still paints itself. The filter only
        // listens.
        return false;
    }
};

class Progress : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        answers.setAppHome(tmp.qpath() + QStringLiteral("/home"));
        bk::AppServices::install(&answers);
        // The clock is set on the class, not on one dialog. The lambda reads clockNow at each
        // call, so advance() takes effect at once. It is set before the dialog is made, so the
        // dialog starts on test time.
        bkProgress::setClock([this] { return clockNow; });
        dialog = std::make_unique<bkProgress>();
        dialog->init();
    }
    void TearDown() override
    {
        // The dialog goes before the clock is taken back, so it never runs on another clock. The
        // clock must be taken back too, because the lambda points into this fixture, which is
        // about to end.
        dialog.reset();
        bkProgress::setClock({});
        uitest::UiTest::TearDown();
    }
    void advance(double seconds) { clockNow = clockNow.addMSecs(qint64(seconds * 1000)); }
    QString percent() const { return dialog->lblPercent->text(); }
    // Many tests never show the dialog, and then isVisible would be false for every child.
    // isHidden tells what the dialog decided for the label itself.
    bool timeShown() const { return !dialog->lblTimeRemaining->isHidden(); }

    Answering answers;
    // The start at 13:00 is what the finish times such as "01:01 PM" are counted from.
    QDateTime clockNow{QDate(2026, 3, 2), QTime(13, 0, 0)};
    std::unique_ptr<bkProgress> dialog;
};

TEST_F(Progress, StartsWithItsCaptionAndNothingDone)
{
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("Starting process..."));
    EXPECT_EQ(percent(), QStringLiteral("0%"));
    EXPECT_EQ(dialog->shpProgress->width(), 0);
    EXPECT_EQ(dialog->nFullWidth(), dialog->shpBar->width());
    EXPECT_EQ(dialog->lblTimeRemaining->text(), QStringLiteral("Time remaining: calculating..."));
    EXPECT_FALSE(timeShown());
    EXPECT_TRUE(dialog->imgSpinner->isHidden());
    EXPECT_EQ(dialog->imgSpinner->property("nImageCount").toInt(), 19);
    // topRight is the last pixel inside the rectangle, so width - 3 leaves two free pixel columns
    // at the right edge, like the two free rows above.
    EXPECT_EQ(dialog->imgSpinner->geometry().topRight(), QPoint(dialog->width() - 3, 2));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(Progress, OmittedEmptyOrZeroCountIsOneStep)
{
    dialog->setTotal(10);
    for (const QVariant& count : {QVariant(), QVariant(QString()), QVariant(0)}) {
        dialog->reset();
        // reset() puts the total back to 0, so it has to be set again for each count.
        dialog->setTotal(10);
        dialog->update(count);
        EXPECT_EQ(dialog->nCurrent(), 1) << count.typeName();
    }
    dialog->update(3);
    EXPECT_EQ(dialog->nCurrent(), 4);
}

TEST_F(Progress, PercentIsTruncatedAndNeitherItNorTheBarIsCapped)
{
    // 2 of 3 is 66.7 percent and shows as 66%. Two more steps make 4 of 3, which shows as 133%
    // with a bar wider than its full width.
    dialog->setTotal(3);
    dialog->update(2);
    EXPECT_EQ(percent(), QStringLiteral("66%"));
    EXPECT_EQ(dialog->shpProgress->width(), dialog->nFullWidth() * 2 / 3);
    dialog->update(2);
    EXPECT_EQ(percent(), QStringLiteral("133%"));
    EXPECT_GT(dialog->shpProgress->width(), dialog->nFullWidth());
}

TEST_F(Progress, ZeroTotalShowsNothingDone)
{
    // The total is still 0, so no share can be computed. Steps are accepted, but percent, bar and
    // time text stay at their start.
    dialog->update();
    dialog->update(5);
    EXPECT_EQ(percent(), QStringLiteral("0%"));
    EXPECT_EQ(dialog->shpProgress->width(), 0);
    EXPECT_EQ(dialog->lblTimeRemaining->text(), QStringLiteral("Time remaining: calculating..."));
}

TEST_F(Progress, StatusIsCutAfterFiftyCharacters)
{
    const QString fifty(50, QLatin1Char('x'));
    dialog->setStatus(fifty);
    EXPECT_EQ(dialog->lblStatus->text(), fifty);
    // Exactly fifty characters pass unchanged. The fifty-first is replaced by three dots, which
    // makes 53 characters, and the trace carries the cut text too.
    dialog->setStatus(fifty + QLatin1Char('y'));
    EXPECT_EQ(dialog->lblStatus->text(), fifty + QStringLiteral("..."));
    EXPECT_TRUE(answers.traces.contains(QStringLiteral("Progress status: ") + fifty + QStringLiteral("...")));
}

TEST_F(Progress, TimeLabelFromSixStepsAndGoneOnTheStepAfterTheTotal)
{
    struct Case {
        qint64 total;
        bool shown;
    };
    for (const Case& c : {Case{5, false}, Case{6, true}}) {
        dialog->reset();
        dialog->setTotal(c.total);
        dialog->update();
        EXPECT_EQ(timeShown(), c.shown) << c.total;
        // One step is already done, so this loop ends exactly at the total, where the label of the
        // six-step job is still shown. The seventh step goes past the total and hides it.
        for (qint64 i = 1; i < c.total; ++i) dialog->update();
        EXPECT_EQ(timeShown(), c.shown) << c.total;
        dialog->update();
        EXPECT_FALSE(timeShown()) << c.total;
    }
}

TEST_F(Progress, SpinnerOnlyAboveFiveHundredWithHeartBeat)
{
    // Set once, ahead of the loop: the second case gets its spinner after a reset(), so the flag
    // must survive a reset.
    dialog->setHeartBeat(true);
    struct Case {
        qint64 total;
        bool shown;
    };
    for (const Case& c : {Case{500, false}, Case{501, true}}) {
        dialog->reset();
        dialog->setTotal(c.total);
        const int frame = dialog->imgSpinner->nCurrentImage();
        dialog->update();
        EXPECT_EQ(!dialog->imgSpinner->isHidden(), c.shown) << c.total;
        // The spinner advances on every step, hidden or not.
        EXPECT_NE(dialog->imgSpinner->nCurrentImage(), frame) << c.total;
    }
}

TEST_F(Progress, AdditiveTotalKeepsTheClockAndPlainTotalRestartsIt)
{
    dialog->setTotal(100);
    const double started = dialog->property("nStartSeconds").toDouble();
    advance(10);
    for (int i = 0; i < 10; ++i) dialog->update();
    // The additive form adds 10 to the 100 already set and keeps the start time, so the ten
    // seconds spent still count in the estimate.
    dialog->setTotal(10, true);
    EXPECT_EQ(dialog->nTotal(), 110);
    EXPECT_EQ(dialog->property("nStartSeconds").toDouble(), started);
    EXPECT_TRUE(timeShown());
    // The clock stands at 13:00:10, so 90 more seconds end at 13:01:40, shown as 01:01 PM, while
    // the remaining time is rounded up to 2 minutes.
    dialog->update();
    // 11 of 110 done in 10 seconds: 90 seconds to go.
    EXPECT_EQ(dialog->lblTimeRemaining->text(), QStringLiteral("~2 minutes remaining (finish 01:01 PM)"));

    // The plain form restarts the count of time at the present clock, ten seconds after the first
    // start, and takes the old estimate away.
    dialog->setTotal(110);
    EXPECT_EQ(dialog->property("nStartSeconds").toDouble(), started + 10);
    EXPECT_FALSE(timeShown());
    EXPECT_EQ(dialog->lblTimeRemaining->text(), QStringLiteral("Time remaining: calculating..."));
    EXPECT_EQ(answers.traces.last(), QStringLiteral("Progress total: 110"));
}

TEST_F(Progress, EstimateWaitsForMoreThanAHundredth)
{
    dialog->setTotal(200);
    advance(30);
    // 2 of 200 is exactly one hundredth and still too little, although 30 seconds have passed. The
    // next step makes 3 of 200 and brings an estimate.
    dialog->update(2);
    EXPECT_EQ(dialog->lblTimeRemaining->text(), QStringLiteral("Time remaining: calculating..."));
    dialog->update();
    EXPECT_NE(dialog->lblTimeRemaining->text(), QStringLiteral("Time remaining: calculating..."));
}

TEST_F(Progress, CancelQuestion)
{
    dialog->setCancellable(true);
    dialog->refresh();
    ASSERT_FALSE(dialog->ctrOKCancel->cmdCancel->isHidden());
    EXPECT_TRUE(dialog->ctrOKCancel->cmdOK->isHidden());
    QSignalSpy raised(dialog.get(), &bkProgress::cancelProcess);
    dialog->setTotal(10);

    // No: the click is cleared and the job goes on.
    dialog->ctrOKCancel->cmdCancel->click();
    // The click only raises a flag. The question is asked by the next update(), so a job that
    // makes no steps is not asked about.
    EXPECT_TRUE(dialog->lCancel());
    dialog->update();
    EXPECT_EQ(answers.questions, QStringList{QStringLiteral("Cancel this process?")});
    EXPECT_FALSE(dialog->lCancel());
    EXPECT_FALSE(dialog->lCancelled());
    EXPECT_EQ(raised.count(), 0);
    // With the flag cleared by the answer no, a further step must not ask again.
    dialog->update();
    EXPECT_EQ(answers.questions.size(), 1);

    // Yes: raised on every later step until the job stops.
    answers.yes = true;
    dialog->ctrOKCancel->cmdCancel->click();
    dialog->update();
    EXPECT_EQ(raised.count(), 1);
    EXPECT_TRUE(dialog->lCancel());
    EXPECT_TRUE(dialog->lCancelled());
    dialog->update();
    EXPECT_EQ(raised.count(), 2);
}

TEST_F(Progress, RemainingTimeTexts)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // The amount is rounded up: 44.2 gives 45 seconds and 61 gives 2 minutes. The finish time uses
    // the exact seconds instead: 61 seconds after 13:00 is 13:01:01, hence 01:01 PM and not 01:02.
    // In the last case 11 hours and 1 second show as 12 hours, yet finish just after midnight.
    for (const Case& c : {Case{44.2, "~45 seconds remaining"},
                          Case{59.5, "~60 seconds remaining (finish 01:00 PM)"},
                          Case{61, "~2 minutes remaining (finish 01:01 PM)"},
                          Case{90, "~2 minutes remaining (finish 01:01 PM)"},
                          Case{3600, "~1 hours remaining (finish 02:00 PM)"},
                          Case{11 * 3600 + 1, "~12 hours remaining (finish 12:00 AM)"}})
        EXPECT_EQ(dialog->formatRemainingTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(Progress, ResetKeepsTheCaptionAndClearsTheRest)
{
    dialog->setHeartBeat(true);
    dialog->setCaption(QStringLiteral("Exporting products"));
    // A total above 500 with the heart beat on is what makes the spinner appear, so that the reset
    // has something to hide.
    dialog->setTotal(1000);
    dialog->setStatus(QStringLiteral("SKU 1"));
    dialog->update(400);
    ASSERT_FALSE(dialog->imgSpinner->isHidden());
    dialog->reset();
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("Exporting products"));
    EXPECT_EQ(dialog->caption(), QStringLiteral("Exporting products"));
    EXPECT_TRUE(dialog->imgSpinner->isHidden());
    EXPECT_EQ(dialog->lblStatus->text(), QString());
    EXPECT_EQ(dialog->nCurrent(), 0);
    EXPECT_EQ(dialog->nTotal(), 0);
    EXPECT_EQ(percent(), QStringLiteral("0%"));
    EXPECT_EQ(dialog->shpProgress->width(), 0);
    EXPECT_FALSE(timeShown());
    EXPECT_TRUE(answers.traces.contains(QStringLiteral("Progress caption: Exporting products")));
}

TEST_F(Progress, ShowReturnsAndHideRaisesNoHiding)
{
    QSignalSpy hiding(dialog.get(), &bkForm::hiding);
    // This call returns at once, unlike the show(1) of the modal dialogs, so the job can go on
    // stepping.
    dialog->show(2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ctrOKCancel->cmdCancel->isHidden());
    dialog->hide();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(hiding.count(), 0);
}

// Statuses set faster than frames are painted at most twice a frame, the
// last one set always in the next; set slower, every one is painted. The
// label holds every text at once, and a grab always shows the latest.
TEST_F(Progress, PaintsAtMostTwiceAFrameWhileStepsComeFaster)
{
    dialog->show(2);
    PaintedTexts painted;
    dialog->lblStatus->installEventFilter(&painted);
    // A grab makes the label paint as well, and the filter would record that. Cutting the list
    // back to its former size keeps only the paints of the window itself.
    const auto grab = [&] {
        const qsizetype before = painted.texts.size();
        const QImage image = dialog->grab().toImage();
        painted.texts.resize(before);
        return image;
    };
    struct Step {
        double after; // seconds since the step before
        const char* status;
        bool paintedNow;
    };
    // C, D and E come 0, 10 and 30 milliseconds after B and wait; F comes 34 milliseconds after B
    // and is painted. The waiting texts never reach the screen, since the label paints only the
    // text it holds by then.
    const Step steps[] = {
        {0.04, "A", true}, // a frame after the window's first paint
        {0, "B", true},    // painted, and from now the frame's paints wait
        {0, "C", false},   {0.01, "D", false}, {0.02, "E", false},
        {0.004, "F", true}, // the frame is over
        {0, "G", true},    {0, "H", false},
        {0.04, "I", true}, // slower than frames from here on
        {0.04, "J", true}, {0.5, "K", true},   {0, "L", true}, {0, "M", false},
    };
    QStringList expected;
    for (const Step& step : steps) {
        const QString status = QString::fromLatin1(step.status);
        advance(step.after);
        dialog->setStatus(status);
        EXPECT_EQ(dialog->lblStatus->text(), status);
        if (step.paintedNow) expected << status;
        // The whole list is compared, so a paint too many fails just as a missing one does.
        EXPECT_EQ(painted.texts, expected) << step.status;
    }
    // What a grab shows while the paints wait: the status just set, as the
    // window paints it when the frame is over.
    const QImage held = grab();
    advance(0.04);
    // No total is set, so this step leaves percent and bar as they were. That lets the grab below
    // equal the one taken before it.
    dialog->update();
    // value() gives an empty text when no further paint came, so a missing paint fails the check
    // without reading past the end.
    EXPECT_EQ(painted.texts.value(expected.size()), QStringLiteral("M"));
    EXPECT_EQ(grab(), held);
    dialog->hide();
}

// Paints held for the frame are made before the cancel question and when
// the window hides, so it is never left unpainted.
TEST_F(Progress, HeldPaintsAreMadeBeforeTheQuestionAndAtHiding)
{
    dialog->setCancellable(true);
    dialog->refresh();
    dialog->show(2);
    PaintedTexts painted;
    dialog->lblStatus->installEventFilter(&painted);
    // Takes the text painted last at the moment of the question, or an empty one if nothing has
    // been painted yet.
    answers.onQuestion = [&] { answers.paintedAtQuestion << painted.texts.value(painted.texts.size() - 1); };
    dialog->setTotal(10);
    for (const char* status : {"S1", "S2", "S3"}) dialog->setStatus(QString::fromLatin1(status));
    // The clock does not move in this test, so every status falls into the same frame and the
    // later ones are held.
    ASSERT_EQ(painted.texts, (QStringList{QStringLiteral("S1")})) << "S2 and S3 at one instant wait";
    dialog->ctrOKCancel->cmdCancel->click();
    dialog->update();
    EXPECT_EQ(answers.paintedAtQuestion, QStringList{QStringLiteral("S3")});

    for (const char* status : {"T1", "T2", "T3"}) dialog->setStatus(QString::fromLatin1(status));
    ASSERT_NE(painted.texts.last(), QStringLiteral("T3"));
    dialog->hide();
    // The clock still stands still, so T3 can only have been painted by the hiding itself.
    EXPECT_EQ(painted.texts.last(), QStringLiteral("T3"));
    // Shown and hidden again by anyone, it paints as any window does.
    for (const bool ownHide : {true, false}) {
        SCOPED_TRACE(ownHide ? "its own hide" : "a widget's hide");
        dialog->show(2);
        for (const char* status : {"U1", "U2", "U3"}) dialog->setStatus(QString::fromLatin1(status));
        ASSERT_NE(painted.texts.last(), QStringLiteral("U3"));
        // The second round goes round the dialog's own hide(), and both rounds show it again
        // through the base class. Held paints must end with either way of hiding, or the change to
        // "V" would stay unpainted.
        if (ownHide) dialog->hide();
        else dialog->QWidget::hide();
        dialog->QMainWindow::show();
        QCoreApplication::processEvents();
        // A change of the shown window, with no step of the job since.
        dialog->lblStatus->setText(QStringLiteral("V"));
        QCoreApplication::processEvents();
        EXPECT_EQ(painted.texts.last(), QStringLiteral("V"));
        dialog->hide();
    }
}

TEST_F(Progress, MadeByItsFactoryKey)
{
    QObject* made = factory->make(QStringLiteral("bkProgress"));
    ASSERT_NE(qobject_cast<bkProgress*>(made), nullptr);
    delete made;
}

} // namespace
