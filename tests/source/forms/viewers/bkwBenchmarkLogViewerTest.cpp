// The benchmark log viewer over timing rows of three program sessions.

#include "AuditViewerTestSupport.h"

#include "LogViewerKit.h"
#include "bkHeader.h"
#include "bkLabelControl.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"
#include "bkwBenchmarkLogViewer.h"

namespace {

using namespace formstest;

// One log row as text. The rows of kTimings stand in order of start time, and the tests refer to
// them by index, so inserting or moving a row changes the expected lists throughout.
struct Timing {
    const char* name;
    const char* start;
    const char* user;
    const char* session;
};

// Names differ in case only where the sort must ignore it.
const Timing kTimings[] = {
    {"gamma report", "2024-05-01 09:00:00", "clerk", "S-100"},
    {"Alpha save", "2024-05-01 09:05:00", "clerk", "S-100"},
    {"beta sync", "2024-05-02 10:00:00", "clerk2", "S-200"},
    {"Alpha save", "2024-05-02 10:01:00", "clerk2", "S-200"},
    {"alpha load", "2024-05-03 11:00:00", "clerk", "ABCDEFGHIJ"},
    {"Alpha save", "2024-05-03 11:30:00", "clerk", "ABCDEFGHIJ"},
    {"beta sync", "2024-05-03 12:00:00", "clerk", "ABCDEFGHIJ"},
};

// Builds on the audit viewer's fixture for its scripted dialog, recorded messages, row insertion
// and list of opened forms, and adds the timing rows.
class BenchmarkViewer : public AuditViewerTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the first row is written. Each row uses its start time
        // as the stop time too, so ordering by either gives the same result.
        AuditViewerTest::SetUp();
        for (const Timing& t : kTimings)
            insertRow("benchmark", {"name", "startTime", "stopTime", "elapsed", "computerName", "userName", "sessionID", "version"},
                      {bk::Value(t.name), bk::Value(stamp(t.start)), bk::Value(stamp(t.start)), bk::Value("00:00:01.25"),
                       bk::Value("DESK1"), bk::Value(t.user), bk::Value(t.session), bk::Value("3.2.17")});
    }
    bkwBenchmarkLogViewer* openViewer()
    {
        // Creates the viewer by class name through the factory. The cast gives null both when
        // creation fails and when the object is of another type. That is recorded as a failure
        // without ending the test, so callers assert on the result before using it.
        auto* v = qobject_cast<bkwBenchmarkLogViewer*>(
            bkObjectFactory::createInstance(QStringLiteral("bkwBenchmarkLogViewer"), {}));
        EXPECT_NE(v, nullptr);
        if (v) opened << v;
        return v;
    }
    // The listed rows in the grid's order, as "name/start".
    static QStringList shown(bkwBenchmarkLogViewer* v)
    {
        QStringList out;
        bk::CursorPtr c = v->rows();
        // The walk moves the cursor that the viewer itself uses, so the current record is
        // remembered and restored afterwards. At the end of the list there is no current record,
        // and 0 marks that nothing is to be restored.
        const bk::RecNo keep = c->eof() ? 0 : c->recno();
        for (c->goTop(); !c->eof(); c->skip(1))
            out << QString::fromStdString(rtrimmed(c->get("Name"))) + QLatin1Char('/') + stampText(c->get("StartTime"));
        if (keep) c->goTo(keep);
        return out;
    }
    // Builds the same "name/start" text from kTimings, so {5, 3} means the rows at index 5 and 3
    // in that order, counted from 0.
    static QStringList names(std::initializer_list<int> rows)
    {
        QStringList out;
        for (int i : rows) out << QString::fromLatin1(kTimings[i].name) + QLatin1Char('/') + QString::fromLatin1(kTimings[i].start);
        return out;
    }
};

TEST_F(BenchmarkViewer, OpensOnTheWholeLogNewestFirstWithTheLists)
{
    bkwBenchmarkLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(str(v->windowTitle()), "Benchmark Log Viewer");
    // kTimings runs from oldest to newest, so newest first is simply the index counting down.
    EXPECT_EQ(str(shown(v)), str(names({6, 5, 4, 3, 2, 1, 0})));
    QStringList captions;
    for (int n = 1; n <= v->grdBenchmark->columnCount(); ++n) captions << v->grdBenchmark->getColumnHeader(n)->caption;
    EXPECT_EQ(str(captions), "PK | Name | Start Time | Stop Time | Elapsed | Session | Computer Name | User Name | Version");
    // Each name is listed once, sorted without regard to case. A plain character sort would put
    // "Alpha save" before "alpha load", since capitals come first there.
    EXPECT_EQ(str(column(v->benchmarkNames(), "Name")), "alpha load | Alpha save | beta sync | gamma report");
    EXPECT_EQ(str(column(v->benchmarkUserNames(), "UserName")), "clerk | clerk2");
    EXPECT_EQ(str(v->cmdFilter->text()), "Apply Filter");
    EXPECT_EQ(str(v->lblSessionFilter->text()), "Right-click on a Session ID to filter by Session ID");
    EXPECT_TRUE(v->ctrOKCancel->cmdCancel->isEnabled());
    // The viewer has a single cursor adapter. It is returned by default, for number 1 and for its
    // alias in any case, and another number gives null.
    EXPECT_EQ(v->getCursorAdapter(), v->oCursor());
    EXPECT_EQ(v->getCursorAdapter(1), v->oCursor());
    EXPECT_EQ(v->getCursorAdapter(v->oCursor()->alias().toUpper()), v->oCursor());
    EXPECT_EQ(v->getCursorAdapter(2), nullptr);
    EXPECT_EQ(v->getCursorAdapter(QStringLiteral("wxbench")), nullptr) << "an alias is matched whole";
}

TEST_F(BenchmarkViewer, ApplyFilterNarrowsByNameAndUserUntilClearFilter)
{
    // A name must match as a whole and in its exact case, so "alpha save" and "Alpha" find
    // nothing. Name and user are joined by "and": "Alpha save" has rows 5, 3 and 1, and clerk2
    // leaves only row 3.
    const struct {
        const char* name;
        const char* user;
        std::initializer_list<int> rows;
    } cases[] = {{"Alpha save", "", {5, 3, 1}},
                 {"", "clerk2", {3, 2}},
                 {"Alpha save", "clerk2", {3}},
                 {"alpha save", "", {}},
                 {"Alpha", "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.user);
        bkwBenchmarkLogViewer* v = openViewer();
        ASSERT_NE(v, nullptr);
        v->cboNameFilter->setEditText(QString::fromLatin1(c.name));
        v->cboUserNameFilter->setEditText(QString::fromLatin1(c.user));
        v->cmdFilter->click();
        EXPECT_EQ(str(shown(v)), str(names(c.rows)));
        // One button both applies and clears. While a filter is in force its text changes and the
        // two lists are locked, even when no row was found.
        EXPECT_EQ(str(v->cmdFilter->text()), "Clear Filter");
        EXPECT_FALSE(v->cboNameFilter->isEnabled());
        EXPECT_FALSE(v->cboUserNameFilter->isEnabled());
        EXPECT_TRUE(services.messages.isEmpty());
    }

    bkwBenchmarkLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    v->cboNameFilter->setEditText(QStringLiteral("beta sync"));
    v->cmdFilter->click();
    // The filter leaves rows 6 and 2. Moving on one row makes row 2 current, which is not the
    // first row of the full list, so keeping it after clearing can be told apart from a jump to
    // the top.
    v->rows()->skip(1);
    const QString current = stampText(v->rows()->get("StartTime"));
    v->cmdFilter->click();
    EXPECT_EQ(str(shown(v)), str(names({6, 5, 4, 3, 2, 1, 0})));
    EXPECT_EQ(str(stampText(v->rows()->get("StartTime"))), str(current)) << "the current row stays";
    EXPECT_EQ(str(v->cmdFilter->text()), "Apply Filter");
    EXPECT_EQ(str(v->cboNameFilter->currentText()), "");
    EXPECT_TRUE(v->cboNameFilter->isEnabled());
    EXPECT_EQ(str(v->cFilter()), "");
}

TEST_F(BenchmarkViewer, ApplyFilterWithNothingChosenSaysSoAndChangesNothing)
{
    bkwBenchmarkLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    // Both lists are empty, so the click must not switch the button over to "Clear Filter" or lock
    // the lists.
    v->cmdFilter->click();
    EXPECT_EQ(str(services.messages), "No filter specified");
    EXPECT_EQ(str(shown(v)), str(names({6, 5, 4, 3, 2, 1, 0})));
    EXPECT_EQ(str(v->cmdFilter->text()), "Apply Filter");
    EXPECT_TRUE(v->cboNameFilter->isEnabled());
}

TEST_F(BenchmarkViewer, ARightClickReplacesTheFilterByThatSession)
{
    const struct {
        const char* entered;
        bool cancel;
        std::initializer_list<int> rows;
        const char* session;
    } cases[] = {{"S-200", false, {3, 2}, "S-200"},
                 // In upper case, cut to the ten characters of a session.
                 {"abcdefghijKL", false, {6, 5, 4}, "ABCDEFGHIJ"},
                 // A part of a session selects every session it begins.
                 {"S-", false, {3, 2, 1, 0}, "S-"},
                 {"S-100", true, {5, 3, 1}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        bkwBenchmarkLogViewer* v = openViewer();
        ASSERT_NE(v, nullptr);
        // A name filter is in force before the right-click. The session must replace it and not
        // add to it: S-200 gives rows 3 and 2, whereas both conditions together would leave only
        // row 3.
        v->cboNameFilter->setEditText(QStringLiteral("Alpha save"));
        v->cmdFilter->click();
        dialog() = DialogScript{};
        dialog().answer = QString::fromLatin1(c.entered);
        dialog().cancel = c.cancel;
        v->gridRightClick();
        EXPECT_EQ(str(dialog().caption), "Select Session ID");
        // With the name filter on, the current row is row 5, whose session is offered as the
        // starting text.
        EXPECT_EQ(str(dialog().initial), "ABCDEFGHIJ") << "the current row's session";
        EXPECT_EQ(str(shown(v)), str(names(c.rows)));
        EXPECT_EQ(str(v->cSessionFilter()), c.session);
        // Holds for the cancelled case as well, since the earlier name filter is then still in
        // force.
        EXPECT_EQ(str(v->cmdFilter->text()), "Clear Filter");
        EXPECT_FALSE(v->cboNameFilter->isEnabled());
        // After a cancel the name list still shows "Alpha save" and no session is set, so these
        // checks apply only to an accepted entry.
        if (!c.cancel) {
            if (c.rows.size() == 3) screenshot(v, QStringLiteral("benchmarkLogViewerSession"));
            EXPECT_EQ(str(v->cboNameFilter->currentText()), "");
            EXPECT_EQ(str(v->lblSessionFilter->text()), std::string("Filtered on Session ID: ") + c.session);
        }
    }
}

TEST_F(BenchmarkViewer, NameSortsWithoutCaseAndStartTimeOnceListsTheOldestFirst)
{
    bkwBenchmarkLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    const QStringList newest = shown(v);
    v->grdBenchmark->getColumnHeader(1)->click(); // PK does not sort
    EXPECT_EQ(str(shown(v)), str(newest));
    // The log opens newest first, so one click on this header reverses it to the order of
    // kTimings.
    v->grdBenchmark->getColumnHeader(3)->click();
    EXPECT_EQ(str(shown(v)), str(names({0, 1, 2, 3, 4, 5, 6})));
    v->grdBenchmark->getColumnHeader(2)->click();
    QStringList byName;
    for (const QString& s : shown(v)) byName << s.section(QLatin1Char('/'), 0, 0);
    // Names repeat in the log. Dropping the repeats leaves each name at its first position, which
    // is enough to check the order.
    byName.removeDuplicates();
    EXPECT_EQ(str(byName), "alpha load | Alpha save | beta sync | gamma report");
    EXPECT_TRUE(v->grdBenchmark->getColumnHeader(2)->fontBold);
    // The bold mark has to move along with the sort and not stay on the column sorted before.
    EXPECT_FALSE(v->grdBenchmark->getColumnHeader(3)->fontBold);
}

TEST_F(BenchmarkViewer, RowsWrittenLaterAppearOnlyWhenOpenedAgain)
{
    bkwBenchmarkLogViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    insertRow("benchmark", {"name", "startTime", "sessionID"}, {bk::Value("later"), bk::Value(stamp("2024-05-04 08:00:00")), bk::Value("S-100")});
    // The new row matches this filter but was stored after the viewer had read the log. Filtering
    // works on the rows already loaded, so it finds nothing.
    v->cboNameFilter->setEditText(QStringLiteral("later"));
    v->cmdFilter->click();
    EXPECT_EQ(shown(v).size(), 0);
    bkwBenchmarkLogViewer* again = openViewer();
    ASSERT_NE(again, nullptr);
    // The seven timing rows and the one added here.
    EXPECT_EQ(shown(again).size(), 8);
}

TEST_F(BenchmarkViewer, WithoutItsTableObjectItSaysSoAndDoesNotOpen)
{
    // Replaces the table object's registration by one that makes a plain QObject, so the viewer
    // gets an object it cannot load data from.
    bkObjectFactory::registerClass(QStringLiteral("wxBenchmarkCursorAdapter"), [](const QVariantList&) -> QObject* { return new QObject; });
    // Calls the factory directly, because openViewer() would record the expected null as a
    // failure.
    QObject* v = bkObjectFactory::createInstance(QStringLiteral("bkwBenchmarkLogViewer"), {});
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(str(services.messages), "Benchmark Log Viewer open failed: Could not load data.");
}

} // namespace
