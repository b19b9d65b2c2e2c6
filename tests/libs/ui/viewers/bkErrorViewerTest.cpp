/*
 * Runs an error log viewer against a real log table with four entries and a fixed clock. SetUp
 * swaps in services that collect messages instead of showing them, then writes the entries; each
 * test opens the viewer through the class factory and reads back its memos, the kept rows and the
 * posted texts. The viewer closes itself through a deferred delete, so it is held in a QPointer,
 * and tests that expect it gone deliver that event by hand.
 */
#include "../UiTestSupport.h"

#include "FreeTable.h"
#include "bkEditBox.h"
#include "bkErrorViewer.h"
#include "bkGrid.h"
#include "bkOKCancelButtons.h"
#include "bkPageFrame.h"
#include "bkProgress.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QPointer>

namespace {

// Collects the texts that would be shown to the user and answers 0 at once, so no box can hold up
// a test.
class PostingServices : public kit::FakeServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        posted << text;
        return 0;
    }
    QStringList posted;
};

class ErrorViewer : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        // Replaces the services of the base fixture, so it has to follow the base SetUp. TearDown
        // puts them back before posting is destroyed.
        bk::AppServices::install(&posting);
        bk::ui::registerKit<bkProgress>(QStringLiteral("progress"));
        // With the clock at 20 December, 10:00, the last seven days begin on 13 December at 00:00.
        // Entry 2, one second earlier, goes and entry 3 stays. Counted as 168 hours back from
        // 10:00, entry 3 would be lost as well, so whole days are what matters.
        bkErrorViewer::setClock([] { return QDateTime(QDate(2026, 12, 20), QTime(10, 0)); });
        auto t = bk::FreeTable::open(errorMgr->logPath().toStdString());
        // Oldest first, as the error manager appends them.
        for (auto [day, time, no] : {std::tuple{QDate(2026, 12, 1), QTime(8, 0), 1},
                                     {QDate(2026, 12, 12), QTime(23, 59, 59), 2},
                                     {QDate(2026, 12, 13), QTime(0, 0), 3},
                                     {QDate(2026, 12, 19), QTime(14, 30), 4}})
            t->append({bk::Value(bk::DateTime::fromParts(day.year(), day.month(), day.day(), time.hour(),
                                                         time.minute(), time.second())),
                       bk::Value(int64_t(no)), bk::Value(int64_t(10 * no)), bk::Value(std::string("proc")),
                       bk::Value(std::string("message")), bk::Value("report " + std::to_string(no)),
                       bk::Value(std::string("mem")), bk::Value(std::string("objs")),
                       bk::Value(std::string("stat")), bk::Value("stack " + std::to_string(no))});
    }
    void TearDown() override
    {
        bkErrorViewer::setClock(nullptr);
        // The pointer is null if the viewer has already deleted itself, so it is not deleted
        // twice.
        if (viewer) delete viewer.data();
        bk::AppServices::install(&services);
        uitest::UiTest::TearDown();
    }
    bkErrorViewer& open()
    {
        viewer = qobject_cast<bkErrorViewer*>(factory->make(QStringLiteral("bkErrorViewer")));
        EXPECT_TRUE(viewer);
        return *viewer;
    }
    // Sends the event straight to the window, so the test does not depend on the desktop giving it
    // the focus.
    static void activate(QWidget* w)
    {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &e);
    }
    std::vector<int64_t> keptNumbers() const
    {
        std::vector<int64_t> out;
        auto rows = logRows();
        // Record numbers start at 1, so the last one equals reccount().
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) out.push_back(rows->value(r, "errorno").integer());
        return out;
    }

    PostingServices posting;
    QPointer<bkErrorViewer> viewer;
};

TEST_F(ErrorViewer, ShowsTheLogAndSelectsTheNewestEntryOnEveryActivation)
{
    bkErrorViewer& v = open();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Error Viewer"));
    EXPECT_FALSE(v.ctrOKCancel->cmdCancel->isEnabled()) << "OK is the only way out";
    ASSERT_EQ(v.grdError->columnCount(), 4);
    EXPECT_EQ(v.grdError->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("procedure"));
    ASSERT_EQ(v.pgfError->count(), 5);
    EXPECT_EQ(v.pgfError->tabText(4), QStringLiteral("Call &Stack"));

    activate(&v);
    // Activation moves the log to the last record, and the memos follow it: number 0 shows the
    // report and number 4 the stack, like the last page.
    EXPECT_EQ(v.log()->get("errorno").integer(), 4);
    EXPECT_EQ(v.memos[0]->value(), QStringLiteral("report 4"));
    EXPECT_EQ(v.memos[4]->value(), QStringLiteral("stack 4"));

    // The user moves up; coming back selects the newest again.
    v.grdError->setCurrentIndex(v.grdError->model()->index(0, 0));
    EXPECT_EQ(v.memos[0]->value(), QStringLiteral("report 1"));
    activate(&v);
    EXPECT_EQ(v.memos[0]->value(), QStringLiteral("report 4"));
    // Rows count from 0, so row 3 is the fourth and newest entry.
    EXPECT_EQ(v.grdError->currentIndex().row(), 3);

    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    v.show(2);
    EXPECT_TRUE(v.grab().save(folder + QStringLiteral("/errorViewer.png")));
}

TEST_F(ErrorViewer, PurgeKeepsTheLastSevenDays)
{
    posting.answerYes = true;
    bkErrorViewer& v = open();
    EXPECT_TRUE(v.purgeLog());
    EXPECT_EQ(keptNumbers(), (std::vector<int64_t>{3, 4}));
    EXPECT_TRUE(posting.posted.contains(QStringLiteral("Purge complete.")));
    // No event loop runs here, so the deferred delete has to be asked for by its type. The
    // reference v is dead after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull()) << "the viewer closes to complete the purge";
    // Opens the file afresh, which shows that the old entries were taken out of it and not just
    // hidden.
    EXPECT_EQ(bk::FreeTable::open(errorMgr->logPath().toStdString())->reccount(), 2);
}

TEST_F(ErrorViewer, PurgeWhileAnotherProcessHoldsTheLog)
{
    // A second open handle in this process plays the other program. It is taken before the purge,
    // which therefore cannot have the file to itself.
    auto other = bk::FreeTable::open(errorMgr->logPath().toStdString());
    posting.answerYes = true;
    EXPECT_TRUE(open().purgeLog());
    EXPECT_EQ(keptNumbers(), (std::vector<int64_t>{3, 4})) << "the old entries no longer show";
    EXPECT_TRUE(posting.posted.contains(QStringLiteral("Purge complete.")));
    EXPECT_EQ(other->reccount(), 4) << "they stay in the file until a later purge";
}

TEST_F(ErrorViewer, PurgeOfALogThatCannotBeOpenedSaysWhy)
{
    posting.answerYes = true;
    bkErrorViewer& v = open();
    // The error manager lets go of the log first, so that the file can be overwritten below.
    errorMgr->closeTables();
    {
        // The inner block closes the file, so its bytes are written out before the purge tries to
        // open it.
        QFile damaged(errorMgr->logPath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(8192, 'x'));
    }
    // The result is true even though the purge failed, so a caller learns of the failure from the
    // message and not from the return value.
    EXPECT_TRUE(v.purgeLog());
    EXPECT_FALSE(posting.posted.contains(QStringLiteral("Purge complete.")));
    ASSERT_EQ(posting.posted.size(), 1);
    EXPECT_TRUE(posting.posted[0].startsWith(QStringLiteral("The error log could not be purged: ")))
        << posting.posted[0].toStdString();
    // Longer than the prefix alone: a reason has to follow the colon.
    EXPECT_GT(posting.posted[0].size(), QStringLiteral("The error log could not be purged: ").size());
}

TEST_F(ErrorViewer, DecliningThePurgeChangesNothing)
{
    bkErrorViewer& v = open();
    // Answering no makes purgeLog() return false and keeps the viewer open, unlike the purges
    // above.
    posting.answerYes = false;
    EXPECT_FALSE(v.purgeLog());
    EXPECT_EQ(keptNumbers(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(posting.posted.contains(QStringLiteral("Purge complete.")));
    EXPECT_FALSE(viewer.isNull());

    ASSERT_TRUE(v.ctrOKCancel->cmdOK->isEnabled());
    static_cast<QAbstractButton*>(v.ctrOKCancel->cmdOK)->click(); // as a mouse click
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull()) << "OK closes the viewer";
}

} // namespace
