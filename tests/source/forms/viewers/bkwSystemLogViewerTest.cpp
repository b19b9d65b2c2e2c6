// The system log viewer over messages of three program sessions.

#include "AuditViewerTestSupport.h"

#include "LogViewerKit.h"
#include "bkHeader.h"
#include "bkLabelControl.h"
#include "bkListControls.h"
#include "bkwCtrDateTimePicker.h"
#include "bkwSystemLogViewer.h"

#include <QDateTimeEdit>

namespace {

using namespace formstest;

// One row of the log table; the fixture fills in the workstation and user itself because they are
// the same on every row.
struct Message {
    const char* at;
    const char* version;
    const char* session;
    const char* text;
};

// Kept oldest first, because the tests name rows by their index here: {5, 4, 3, 2, 1, 0} is the
// whole log newest first. Session S-200 is rows 2 and 3, and version 3.2.9 is rows 0 and 1.
const Message kMessages[] = {
    {"2024-05-01 08:00:00", "3.2.9", "S-100", "Start"},   {"2024-05-01 17:00:00", "3.2.9", "S-100", "End"},
    {"2024-05-02 08:00:00", "3.2.10", "S-200", "Start"},  {"2024-05-02 12:00:00", "3.2.10", "S-200", "Sync"},
    {"2024-05-03 09:00:00", "3.2.10", "S-300", "Start"},  {"2024-05-03 18:30:00", "3.2.10", "S-300", "End"},
};

class SystemLogViewer : public AuditViewerTest {
protected:
    void SetUp() override
    {
        AuditViewerTest::SetUp();
        // The clock stands a month after the last message, so a picker set to today cannot be
        // mistaken for one set to the log's own span.
        bkwSystemLogViewer::setClock([] { return QDateTime(QDate(2024, 6, 3), QTime(10, 0)); });
        for (const Message& m : kMessages)
            insertRow("systemlog", {"timestamp", "version", "sessionID", "workstation", "userName", "message"},
                      {bk::Value(stamp(m.at)), bk::Value(m.version), bk::Value(m.session), bk::Value("DESK1"),
                       bk::Value("clerk"), bk::Value(m.text)});
    }
    void TearDown() override
    {
        // The clock is set on the class, not on a viewer, so it would outlast this test if it were
        // not taken back.
        bkwSystemLogViewer::setClock({});
        AuditViewerTest::TearDown();
    }
    bkwSystemLogViewer* openViewer()
    {
        auto* v = qobject_cast<bkwSystemLogViewer*>(bkObjectFactory::createInstance(QStringLiteral("bkwSystemLogViewer"), {}));
        // A failed EXPECT does not end the test, so null can still be returned and each caller
        // asserts on the result before using it.
        EXPECT_NE(v, nullptr);
        if (v) opened << v;
        return v;
    }
    // The listed rows in the grid's order, by their time.
    static QStringList shown(bkwSystemLogViewer* v)
    {
        QStringList out;
        bk::CursorPtr c = v->rows();
        // The walk below moves the viewer's own cursor, so the current row is noted first and
        // restored afterwards; 0 stands for no current row and skips the restore.
        const bk::RecNo keep = c->eof() ? 0 : c->recno();
        for (c->goTop(); !c->eof(); c->skip(1)) out << stampText(c->get("Timestamp"));
        if (keep) c->goTo(keep);
        return out;
    }
    // Turns indexes into the texts shown() gives, so at({3, 2}) is 12:00 and then 08:00 on 2 May.
    static QStringList at(std::initializer_list<int> rows)
    {
        QStringList out;
        for (int i : rows) out << QString::fromLatin1(kMessages[i].at);
        return out;
    }
    static QDateTime picked(bkwCtrDateTimePicker* p) { return p->oleDTPicker->dateTime(); }
    // The span is widened to whole days: the first message at 08:00 on 1 May gives midnight, the
    // last at 18:30 on 3 May gives 23:59:59.
    const QDateTime opening1 = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
    const QDateTime opening2 = QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59));
};

TEST_F(SystemLogViewer, OpensNewestFirstOverTheWholeLogWithThePickersOnItsSpan)
{
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(str(v->windowTitle()), "System Log Viewer");
    EXPECT_EQ(str(shown(v)), str(at({5, 4, 3, 2, 1, 0})));
    EXPECT_EQ(v->tInitFrom(), opening1);
    EXPECT_EQ(v->tInitTo(), opening2);
    EXPECT_EQ(picked(v->ctrDateFrom), opening1);
    EXPECT_EQ(picked(v->ctrDateTo), opening2);
    EXPECT_EQ(str(v->cFilter()), "");
    EXPECT_FALSE(v->cmdFilter->isEnabled());
    // Compared character by character, the 9 of 3.2.9 is greater than the first 1 of 3.2.10, so
    // the older version comes first.
    EXPECT_EQ(str(column(v->systemVersions(), "Version")), "3.2.9 | 3.2.10") << "descending as text";
    EXPECT_EQ(str(v->lblSessionFilter->text()), "Right-click on a Session ID to filter by Session ID");
}

TEST_F(SystemLogViewer, APickerAwayFromItsOpeningValueFiltersAndBackListsEveryRow)
{
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    // Setting the picker is enough to filter, without a call to refresh(). The bound is inclusive:
    // row 2 is stamped exactly 08:00:00 and stays listed.
    v->ctrDateFrom->oleDTPicker->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    EXPECT_EQ(str(v->windowTitle()),
              "System Log Viewer: Timestamp is between 05/02/2024 08:00:00 AM and 05/03/2024 11:59:59 PM");
    EXPECT_EQ(str(shown(v)), str(at({5, 4, 3, 2})));
    EXPECT_TRUE(v->cmdFilter->isEnabled());

    v->cboVersionFilter->setEditText(QStringLiteral("3.2.10"));
    // The upper bound is inclusive too: row 4 at exactly 09:00:00 stays and row 5 at 18:30 drops
    // out. This change also brings in the version typed just before it.
    v->ctrDateTo->oleDTPicker->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(9, 0)));
    EXPECT_EQ(str(v->windowTitle()), "System Log Viewer: Timestamp is between 05/02/2024 08:00:00 AM and "
                                     "05/03/2024 09:00:00 AM and Version = 3.2.10");
    EXPECT_EQ(str(shown(v)), str(at({4, 3, 2})));
    screenshot(v, QStringLiteral("systemLogViewerDatesAndVersion"));

    // The filter is gone only once the version is empty and both pickers are back on their opening
    // values; the checks follow the last of the three changes.
    v->cboVersionFilter->setEditText(QString());
    v->ctrDateFrom->oleDTPicker->setDateTime(opening1);
    v->ctrDateTo->oleDTPicker->setDateTime(opening2);
    EXPECT_EQ(str(v->windowTitle()), "System Log Viewer");
    EXPECT_EQ(str(shown(v)), str(at({5, 4, 3, 2, 1, 0})));
    EXPECT_FALSE(v->cmdFilter->isEnabled());
}

TEST_F(SystemLogViewer, AVersionAloneMatchesItWhole)
{
    const struct {
        const char* version;
        // 3.2.1 is a prefix of 3.2.10 and must list nothing. The last case carries a quote and an
        // operator, which must be compared as plain text and so match no version either.
        std::initializer_list<int> rows;
    } cases[] = {{"3.2.9", {1, 0}}, {"3.2.1", {}}, {"3.2.10", {5, 4, 3, 2}}, {"3.2.9' OR .T.", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        bkwSystemLogViewer* v = openViewer();
        ASSERT_NE(v, nullptr);
        v->cboVersionFilter->setEditText(QString::fromLatin1(c.version));
        // Typing a version does not touch the pickers, so the filter is applied here by an
        // explicit refresh.
        v->refresh();
        EXPECT_EQ(str(v->windowTitle()), std::string("System Log Viewer: Version = ") + c.version);
        EXPECT_EQ(str(shown(v)), str(at(c.rows)));
    }
}

TEST_F(SystemLogViewer, ARightClickReplacesTheFiltersByTheSession)
{
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    // This filter leaves only rows 1 and 0, both of S-100, which is why the dialog must offer
    // S-100. The S-200 rows carry 3.2.10, so they can appear later only if the version filter is
    // dropped.
    v->cboVersionFilter->setEditText(QStringLiteral("3.2.9"));
    v->refresh();
    // The blanks and the small letter check that the answer is trimmed and put in capitals before
    // it is used.
    dialog().answer = QStringLiteral(" s-200 ");
    v->gridRightClick();
    EXPECT_EQ(str(dialog().caption), "Select Session ID");
    EXPECT_EQ(str(dialog().initial), "S-100") << "the current row's session";
    EXPECT_EQ(str(v->windowTitle()), "SessionID = S-200");
    EXPECT_EQ(str(shown(v)), str(at({3, 2})));
    // The session's first listed row in the newest-first order.
    const QDateTime first(QDate(2024, 5, 2), QTime(12, 0));
    EXPECT_EQ(picked(v->ctrDateFrom), first);
    EXPECT_EQ(picked(v->ctrDateTo), first);
    EXPECT_FALSE(v->ctrDateFrom->oleDTPicker->isEnabled());
    EXPECT_FALSE(v->ctrDateTo->oleDTPicker->isEnabled());
    EXPECT_FALSE(v->cboVersionFilter->isEnabled());
    EXPECT_TRUE(v->cmdFilter->isEnabled());
    EXPECT_EQ(str(v->lblSessionFilter->text()), "Filtered on Session ID: S-200");
    screenshot(v, QStringLiteral("systemLogViewerSession"));

    // A session no row has: nothing listed, the pickers on 1 January 1900.
    dialog().answer = QStringLiteral("S-999");
    v->gridRightClick();
    EXPECT_EQ(shown(v).size(), 0);
    EXPECT_EQ(picked(v->ctrDateFrom), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));

    // Cancelled: nothing changes.
    dialog().answer = QStringLiteral("S-100");
    // The answer differs from the session in force, so the title would change to S-100 if a
    // cancelled dialog were still read.
    dialog().cancel = true;
    v->gridRightClick();
    EXPECT_EQ(str(v->windowTitle()), "SessionID = S-999");
}

TEST_F(SystemLogViewer, ClearFilterListsEveryRowAndSpansThePickersOverTheLog)
{
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    // Both S-300 rows are of 3 May, so the pickers have to move back to 1 May when the filter is
    // cleared.
    dialog().answer = QStringLiteral("S-300");
    v->gridRightClick();
    v->cmdFilter->click();
    EXPECT_EQ(str(v->windowTitle()), "System Log Viewer");
    EXPECT_EQ(str(shown(v)), str(at({5, 4, 3, 2, 1, 0})));
    EXPECT_EQ(picked(v->ctrDateFrom), opening1);
    EXPECT_EQ(picked(v->ctrDateTo), opening2);
    EXPECT_TRUE(v->ctrDateFrom->oleDTPicker->isEnabled());
    EXPECT_TRUE(v->cboVersionFilter->isEnabled());
    EXPECT_FALSE(v->cmdFilter->isEnabled());
    EXPECT_EQ(str(v->cSessionFilter()), "");
}

TEST_F(SystemLogViewer, HeadersSortPkTimestampAndSessionOnly)
{
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    v->grdSystem->getColumnHeader(7)->click(); // Message does not sort
    EXPECT_EQ(str(shown(v)), str(at({5, 4, 3, 2, 1, 0})));
    // The list already runs by time, newest first, so this click turns the order round.
    v->grdSystem->getColumnHeader(2)->click();
    EXPECT_EQ(str(shown(v)), str(at({0, 1, 2, 3, 4, 5})));
    EXPECT_TRUE(v->grdSystem->getColumnHeader(2)->fontBold);
    // Bold marks the column sorted on, so it has to leave the old header as well as reach the new
    // one.
    v->grdSystem->getColumnHeader(1)->click();
    EXPECT_TRUE(v->grdSystem->getColumnHeader(1)->fontBold);
    EXPECT_FALSE(v->grdSystem->getColumnHeader(2)->fontBold);
}

TEST_F(SystemLogViewer, AnEmptyLogSetsThePickersToToday)
{
    // The rows go before the viewer opens, since it takes its span from the log at opening. With
    // no row it uses the clock's day, from midnight to 23:59:59, and drops the clock's 10:00.
    store().exec("delete from systemlog", {});
    bkwSystemLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shown(v).size(), 0);
    EXPECT_EQ(picked(v->ctrDateFrom), QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
    EXPECT_EQ(picked(v->ctrDateTo), QDateTime(QDate(2024, 6, 3), QTime(23, 59, 59)));
    EXPECT_EQ(str(v->windowTitle()), "System Log Viewer");
}

TEST_F(SystemLogViewer, WithoutItsTableObjectItSaysSoAndDoesNotOpen)
{
    // The creator gives null in place of the table object. The viewer is then made through the
    // factory directly, as openViewer() would report the expected null as a failure.
    bkObjectFactory::registerClass(QStringLiteral("bkwSystemLogCursorAdapter"), [](const QVariantList&) -> QObject* { return nullptr; });
    EXPECT_EQ(bkObjectFactory::createInstance(QStringLiteral("bkwSystemLogViewer"), {}), nullptr);
    EXPECT_EQ(str(services.messages), "System Log Viewer open failed: Could not load data.");
}

} // namespace
