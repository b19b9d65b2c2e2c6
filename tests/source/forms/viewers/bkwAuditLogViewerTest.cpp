/*
 * Opens the audit log viewer on a set of stored audit rows and checks what it lists, how it
 * captions its filter and which detail it shows for the current row. The usual path is to open a
 * viewer with open(), set controls or script the answer of dialog(), trigger a re-filter, and
 * compare listed(v) with expected(predicate), which picks the wanted rows from the same test data.
 * Setting a check box or a combo text does not filter by itself, so refreshData() has to follow
 * before the list is compared. The dialog script and services.messages keep their contents within
 * a test, so loops that prompt repeatedly set or clear them on each turn. The tests near the end
 * bring in rows from elsewhere: the audit writer, an older log file and a button that opens the
 * viewer modally.
 */
#include "AuditViewerTestSupport.h"
#include "FreeTable.h"
#include "Record.h"

#include "bkCheckBox.h"
#include "bkColumn.h"
#include "bkCommandButton.h"
#include "bkHeader.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"
#include "bkwCtrDateTimePicker.h"
#include "bkwSmallControls.h"
#include "LogViewerKit.h"

#include <QDateTimeEdit>
#include <QLabel>

namespace {

using namespace formstest;

// The range text of a viewer opened on the fixture's own date. It runs from midnight seven days
// back to the last second of the day itself, so 24 to 31 May covers eight calendar days.
const QString kLastWeek = QStringLiteral("Timestamp is between 05/24/2024 12:00:00 AM and 05/31/2024 11:59:59 PM");

// Compares only the user half of the stored text, split by the viewer's own parseUser: "clerk @
// DESK1" matches "clerk" but not "clerk2". The expected lists therefore lean on parseUser, which
// has a table of literal answers further down.
bool user(const AuditRow& r, const char* name) { return bkwAuditLogViewer::parseUser(r.user, QStringLiteral("USER")) == name; }

// Reads the date and time from the inner control, the same one that the range test sets.
QDateTime picked(bkwCtrDateTimePicker* p) { return p->oleDTPicker->dateTime(); }

using AuditViewer = AuditViewerTest;

// Without arguments the viewer takes neither a table nor a key, so its date range is the only
// condition and all the filter controls are on offer.
TEST_F(AuditViewer, FromTheMenuItListsTheLastEightDaysNewestFirst)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer: ") + kLastWeek));
    EXPECT_EQ(str(listed(v)), str(expected(lastWeek)));
    EXPECT_EQ(str(v->cTableFilter()), str(QString()));
    EXPECT_EQ(v->nPK(), 0);
    // The earliest listed row is of 24 May, the latest of 31 May.
    EXPECT_EQ(picked(v->ctrDateFrom), QDateTime(QDate(2024, 5, 24), QTime(0, 0)));
    EXPECT_EQ(picked(v->ctrDateTo), QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)));
    // The empty entry comes from user text without an "@", which parses to no user at all. The
    // last name holds a quote, a bracket and an operator, and must come through the list
    // unchanged.
    EXPECT_EQ(str(column(v->auditUsers(), "User")), str((QStringList{"", "clerk", "clerk2", "o'brien] .AND. x"})));
    EXPECT_EQ(str(column(v->auditTables(), "Table")), str((QStringList{"INVOICE", "INVOICEDETAIL", "PRODUCT"})));
    EXPECT_EQ(v->cboTableFilter->count(), 3);
    // The first (newest) row is current and its detail is read.
    EXPECT_EQ(str(rowName(v->auditViewer())), str(QStringLiteral("INVOICEDETAIL 8 2024-05-31 23:59:59")));
    // The newest row has no recorded field changes, so an empty detail is the right result here
    // and not a sign that nothing was read.
    EXPECT_EQ(v->auditChanges()->reccount(), 0);
    EXPECT_TRUE(v->cmdFilter->isEnabled());
    // isHidden() reports a widget's own hidden state, whereas isVisible() would also depend on
    // whether its parents are shown.
    for (QWidget* w : std::initializer_list<QWidget*>{v->cboTableFilter, v->lblFilterByTable, v->lblRightClick})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // isVisibleTo(v) asks whether the button would show if the form did, so the answer does not
    // depend on the form being on screen.
    EXPECT_FALSE(v->ctrOKCancel->cmdCancel->isVisibleTo(v));
    EXPECT_FALSE(v->ctrOKCancel->cmdCancel->isEnabled());
    // With neither a usable Cancel button nor a close button in the title bar, OK is the button
    // left for closing the form.
    EXPECT_FALSE(v->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(str(v->lblRightClick->text()), str(QStringLiteral("Right-click on a Table PK to filter by that Table PK")));
}

TEST_F(AuditViewer, OnADayWithoutRowsTheListAndDetailAreEmptyAndThePickersKeepTheWeek)
{
    // Has to come before open(), because the viewer works out its default range while opening: 10
    // January gives 3 January 00:00:00 to 10 January 23:59:59.
    setToday(QDate(2025, 1, 10));
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->auditViewer()->reccount(), 0);
    EXPECT_EQ(v->auditChanges()->reccount(), 0);
    EXPECT_EQ(v->auditCallstack()->reccount(), 0);
    // With no rows there is no earliest or latest date to show, so the pickers must hold the range
    // that was asked for.
    EXPECT_EQ(picked(v->ctrDateFrom), QDateTime(QDate(2025, 1, 3), QTime(0, 0)));
    EXPECT_EQ(picked(v->ctrDateTo), QDateTime(QDate(2025, 1, 10), QTime(23, 59, 59)));
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer: Timestamp is between 01/03/2025 12:00:00 AM and 01/10/2025 11:59:59 PM")));
}

TEST_F(AuditViewer, FromARecordItListsThatRecordOfAnyDateAndOffersNoFilter)
{
    // The table name is passed with blanks and in lower case. The viewer trims it and turns it to
    // upper case, yet still finds the rows, which are stored as "product".
    bkwAuditLogViewer* v = open({QStringLiteral(" product "), 12});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(str(v->cTableFilter()), str(QStringLiteral("PRODUCT")));
    EXPECT_EQ(v->nPK(), 12);
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log")));
    EXPECT_EQ(str(v->cFilter()), str(QString()));
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow& r) { return r.key == 12 && QString(r.table) == "product"; })));
    // This row is more than a year older than the default week, so its presence shows that record
    // mode sets no date range.
    EXPECT_TRUE(listed(v).contains(QStringLiteral("PRODUCT 12 2023-01-15 08:00:00")));
    for (QWidget* w : std::initializer_list<QWidget*>{v->cboTableFilter, v->lblFilterByTable, v->lblRightClick})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // These controls stay in view but are disabled, unlike the three above, which are hidden.
    // Record mode is a fixed selection that the user cannot widen, refresh or purge.
    for (QWidget* w : std::initializer_list<QWidget*>{v->cboUserFilter, v->chkDelete, v->chkInsert, v->chkSave,
                                                     v->chkSaveQty, v->cmdFilter, v->cmdRefresh, v->cmdPurge})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(v->ctrDateFrom->oleDTPicker->isEnabled());
    EXPECT_FALSE(v->ctrDateTo->oleDTPicker->isEnabled());

    // In record mode a right-click must answer with a message and return before it prompts, hence
    // the count of zero dialogs shown.
    v->gridRightClick();
    EXPECT_EQ(str(services.messages), str(QStringList{QStringLiteral("Already filtered by PK")}));
    EXPECT_EQ(str(dialog().shown), str(0));

    // Without a key every row of the table is listed; "0" counts as none.
    for (const QVariantList& values : {QVariantList{QStringLiteral("Product")}, QVariantList{QStringLiteral("product"), 0}}) {
        // Covers both ways of giving no key, a missing argument and an explicit 0. Both must leave
        // nPK() at 0 and put no condition on the key, instead of looking for a record numbered 0.
        bkwAuditLogViewer* all = open(values);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->nPK(), 0);
        EXPECT_EQ(str(listed(all)), str(expected([](const AuditRow& r) { return QString(r.table) == "product"; })));
    }
}

TEST_F(AuditViewer, AUserTextWithoutAnAtSignHasNoUserAndNoMachine)
{
    // The text is split at the first "@" and both halves are trimmed, so "a@b@c" has the machine
    // "b@c". The part name is accepted in any case, and an unknown part such as "HOST" gives an
    // empty string, as does text without an "@".
    const struct {
        const char* stored;
        const char* part;
        const char* answer;
    } cases[] = {{"clerk @ DESK1", "USER", "clerk"},   {"clerk @ DESK1", "machine", "DESK1"},
                 {"a@b@c", "MACHINE", "b@c"},        {"batchjob", "USER", ""},
                 {"batchjob", "MACHINE", ""},        {"clerk @ DESK1", "HOST", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(str(bkwAuditLogViewer::parseUser(c.stored, c.part)), str(QString::fromLatin1(c.answer))) << c.stored << c.part;
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // Follows the same rule into the list: this row's user text has no "@", so both its User and
    // Machine columns must be blank.
    select(v, QStringLiteral("PRODUCT 14 2024-05-27 10:00:00"));
    EXPECT_EQ(rtrimmed(v->auditViewer()->get("User")), "");
    EXPECT_EQ(rtrimmed(v->auditViewer()->get("Machine")), "");
}

// Each setting of the controls made on a freshly opened viewer, then the
// re-filter the controls call.
TEST_F(AuditViewer, TheControlsBuildTheFilterAndItsCaption)
{
    // The ticks are pointers to members, so the table can name check boxes before a viewer exists.
    // Conditions appear in the caption in a fixed order: date, user, table, then actions. Actions
    // are joined by "or" inside brackets and listed alphabetically however they were ticked. The
    // table predicate trims and upper-cases the stored name because some rows hold it in lower
    // case or with a trailing blank.
    const struct {
        const char* name;
        const char* user;
        const char* table;
        std::vector<bkCheckBox* bkwAuditLogViewer::*> ticks;
        QString caption;
        std::function<bool(const AuditRow&)> rows;
    } cases[] = {
        {"table", "", "INVOICE", {}, kLastWeek + " and Table = INVOICE",
         [](const AuditRow& r) { return lastWeek(r) && QString(r.table).trimmed().toUpper() == "INVOICE"; }},
        {"user", "clerk", "", {}, kLastWeek + " and User = clerk",
         [](const AuditRow& r) { return lastWeek(r) && user(r, "clerk"); }},
        {"save", "", "", {&bkwAuditLogViewer::chkSave}, kLastWeek + " and (Action = SAVE)",
         [](const AuditRow& r) { return lastWeek(r) && QString(r.action) == "SAVE"; }},
        {"save and saveqty", "", "", {&bkwAuditLogViewer::chkSave, &bkwAuditLogViewer::chkSaveQty},
         kLastWeek + " and (Action = SAVE or Action = SAVEQTY)",
         [](const AuditRow& r) { return lastWeek(r) && QString(r.action).startsWith("SAVE"); }},
        {"every action, in order", "", "",
         {&bkwAuditLogViewer::chkSaveQty, &bkwAuditLogViewer::chkInsert, &bkwAuditLogViewer::chkDelete,
          &bkwAuditLogViewer::chkSave},
         kLastWeek + " and (Action = DELETE or Action = INSERT or Action = SAVE or Action = SAVEQTY)", lastWeek},
        {"user, table and action", "clerk2", "PRODUCT", {&bkwAuditLogViewer::chkDelete},
         kLastWeek + " and User = clerk2 and Table = PRODUCT and (Action = DELETE)",
         [](const AuditRow& r) {
             // The filter says "PRODUCT" while the row stores "product", so the viewer has to
             // compare table names without regard to case.
             return lastWeek(r) && user(r, "clerk2") && QString(r.table) == "product" && QString(r.action) == "DELETE";
         }},
        {"a quote, a bracket and .AND. are data", "o'brien] .AND. x", "", {}, kLastWeek + " and User = o'brien] .AND. x",
         [](const AuditRow& r) { return lastWeek(r) && r.key == 30; }},
        {"a value that reads as a condition", "' OR 1=1 --", "", {}, kLastWeek + " and User = ' OR 1=1 --",
         [](const AuditRow&) { return false; }},
        {"a table of that shape", "", "INVOICE') OR ('1'='1", {}, kLastWeek + " and Table = INVOICE') OR ('1'='1",
         [](const AuditRow&) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new viewer for each case keeps the ticks and texts of the case before from leaking
        // into this one.
        bkwAuditLogViewer* v = open();
        ASSERT_NE(v, nullptr);
        // The text is typed in, not picked from the list, so that values which no row contains can
        // be tried as well.
        v->cboUserFilter->setEditText(QString::fromLatin1(c.user));
        v->cboTableFilter->setEditText(QString::fromLatin1(c.table));
        // Applies each stored member pointer to this case's viewer.
        for (auto box : c.ticks) (v->*box)->setChecked(true);
        v->refreshData();
        EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer: ") + c.caption));
        // For the two texts shaped like conditions the expected list is empty: taken as plain
        // values, they match no user and no table.
        EXPECT_EQ(str(listed(v)), str(expected(c.rows)));
        EXPECT_TRUE(v->cmdFilter->isEnabled());
    }
}

TEST_F(AuditViewer, ThePickersRangeIncludesBothEndsAndJoinsTheUser)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // The new start reaches back to 29 February, far before the default week, so the list has to
    // be read again from the log and not just narrowed.
    v->ctrDateFrom->oleDTPicker->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    v->ctrDateTo->oleDTPicker->setDateTime(QDateTime(QDate(2024, 5, 24), QTime(0, 0)));
    // The picker's own change re-filters through refreshData.
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow& r) {
                  // Stamps written as year, month, day and time sort as text in the order of time,
                  // so strcmp is enough. The bare date "2024-02-29" is a prefix of "2024-02-29
                  // 00:00:00" and sorts before it, which keeps midnight of that day in. The upper
                  // end is a full stamp and is included by "<=".
                  return std::strcmp(r.timestamp, "2024-02-29") >= 0 && std::strcmp(r.timestamp, "2024-05-24 00:00:00") <= 0;
              })));
    // The blanks around the name must be dropped: the caption below reads "User = clerk" and rows
    // are still found. Unlike a change of the pickers, typed text needs the refreshData() call.
    v->cboUserFilter->setEditText(QStringLiteral(" clerk "));
    v->refreshData();
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer: Timestamp is between 02/29/2024 12:00:00 AM and 05/24/2024 12:00:00 AM and User = clerk")));
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow& r) {
                  // The same range as before with the user added, which shows that the conditions
                  // are joined by "and" and that the picked dates outlast the second filter.
                  return std::strcmp(r.timestamp, "2024-02-29") >= 0 &&
                         std::strcmp(r.timestamp, "2024-05-24 00:00:00") <= 0 && user(r, "clerk");
              })));
    // Makes a row just inside the upper end current, so that the picture is taken with a chosen
    // row and its detail.
    select(v, QStringLiteral("INVOICE 4 2024-05-23 23:59:59"));
    screenshot(v, QStringLiteral("auditLogViewerFiltered"));
}

TEST_F(AuditViewer, TheDetailSplitsEveryLineEndingAndSkipsLinesWithoutAChange)
{
    // The four lists run in parallel: entry i of fields, olds, news and pks describes one change,
    // and pks counts the changes of a row from 1. An empty old value still counts as a change, as
    // with NOTE going from "" to "rush". A deletion may have a call stack and no changes at all.
    const struct {
        const char* row;
        QStringList fields, olds, news, pks, stack;
    } cases[] = {
        {"INVOICE 1 2024-05-30 09:00:00", {"TOTAL", "STATUS"}, {"10.00", "open"}, {"12.50", "paid"}, {"1", "2"},
         {"frmInvoice.save", "bkwInvoiceCursorAdapter.save", "bkwAudit.save"}},
        {"INVOICEDETAIL 7 2024-05-30 09:00:01", {"QTY"}, {"1"}, {"2"}, {"1"}, {"frmInvoice.saveQty", "bkwAudit.saveQty"}},
        // CR endings; "changed" in any case; a line without it gives none.
        {"INVOICE 2 2024-05-29 14:00:00", {"PK", "NOTE"}, {"0", ""}, {"2", "rush"}, {"1", "2"},
         {"frmInvoice.add", "bkwAudit.insert"}},
        {"PRODUCT 12 2024-05-25 12:00:00", {}, {}, {}, {}, {"frmProduct.delete", "bkwAudit.delete"}},
        // Two rows of one record and moment: the first written counts.
        {"PRODUCT 12 2024-05-28 08:00:00", {"PRICE"}, {"1"}, {"2"}, {"1"}, {"first"}},
        // Stored as "invoice ": the list's upper-case name still finds it.
        {"INVOICE 20 2024-05-29 15:00:00", {"NAME"}, {"a"}, {"b"}, {"1"}, {"x"}},
    };
    // One viewer serves all the cases on purpose. Each selection must replace the detail of the
    // row before it: PRODUCT 12 of 25 May has no changes and comes right after a row with two, so
    // anything left over would show.
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        select(v, QString::fromLatin1(c.row));
        EXPECT_EQ(str(column(v->auditChanges(), "FieldName")), str(c.fields));
        EXPECT_EQ(str(column(v->auditChanges(), "OldValue")), str(c.olds));
        EXPECT_EQ(str(column(v->auditChanges(), "NewValue")), str(c.news));
        EXPECT_EQ(str(column(v->auditChanges(), "PK")), str(c.pks));
        EXPECT_EQ(str(column(v->auditCallstack(), "Callstack")), str(c.stack));
    }
}

TEST_F(AuditViewer, MovingInTheGridReadsThatRowsDetail)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    const QStringList rows = listed(v);
    // indexOf gives -1 for a missing row. The assertion that follows stops the test before that
    // value is used as a grid row and as an index into rows.
    const int at = int(rows.indexOf(QStringLiteral("INVOICEDETAIL 7 2024-05-30 09:00:01")));
    ASSERT_GE(at, 0);
    // Moves through the grid's own current index, as a user would, and not through the select()
    // helper. The cursor behind the grid and both detail grids must follow without any further
    // call.
    v->grdAudit->setCurrentIndex(v->grdAudit->model()->index(at, 0));
    EXPECT_EQ(str(rowName(v->auditViewer())), str(rows[at]));
    EXPECT_EQ(str(column(v->auditChanges(), "FieldName")), str(QStringList{"QTY"}));
    // Checks the models behind the detail grids as well as the cursors, since a cursor could be
    // filled while its grid still showed the previous row.
    EXPECT_EQ(v->grdChanges->model()->rowCount(), 1);
    EXPECT_EQ(v->grdCallStack->model()->rowCount(), 2);
}

TEST_F(AuditViewer, AReFilterKeepsTheCurrentRowWhileItIsListed)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // This row's action is SAVE, so it is still listed after the first re-filter and must stay
    // current although the rows around it change.
    select(v, QStringLiteral("INVOICE 1 2024-05-30 09:00:00"));
    v->chkSave->setChecked(true);
    v->refreshData();
    EXPECT_EQ(str(rowName(v->auditViewer())), str(QStringLiteral("INVOICE 1 2024-05-30 09:00:00")));
    EXPECT_EQ(str(column(v->auditChanges(), "FieldName")), str((QStringList{"TOTAL", "STATUS"})));

    // No longer listed: the first row in the sort order, with its detail.
    v->chkSave->setChecked(false);
    // Now only deletions are listed and INVOICE 1 drops out. The newest deletion takes its place,
    // and the TOTAL and STATUS changes read earlier must go with the old row.
    v->chkDelete->setChecked(true);
    v->refreshData();
    EXPECT_EQ(str(rowName(v->auditViewer())), str(QStringLiteral("INVOICEDETAIL 8 2024-05-31 23:59:59")));
    EXPECT_EQ(v->auditChanges()->reccount(), 0);
    EXPECT_EQ(v->auditCallstack()->reccount(), 0);
    // Goes from a row with an empty call stack to one with two entries, so the detail has to be
    // read again after the re-filter.
    select(v, QStringLiteral("PRODUCT 12 2024-05-25 12:00:00"));
    EXPECT_EQ(str(column(v->auditCallstack(), "Callstack")), str((QStringList{"frmProduct.delete", "bkwAudit.delete"})));
}

TEST_F(AuditViewer, HeadersSortButMachineDoesNotAndTheOrderOutlivesAReFilter)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    const QStringList newestFirst = listed(v);
    // Column headers are numbered from 1, so 1 is Table, 3 the timestamp and 5 Machine. A click on
    // a header that does not sort must leave the order exactly as it was.
    v->grdAudit->getColumnHeader(5)->click(); // Machine
    EXPECT_EQ(str(listed(v)), str(newestFirst));
    // The list opens newest first, so the first click on the timestamp header turns it to oldest
    // first and the second click turns it back.
    v->grdAudit->getColumnHeader(3)->click();
    QStringList oldestFirst = newestFirst;
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    // Comparing only the two ends keeps the check independent of how rows with equal timestamps
    // fall when the order is reversed.
    EXPECT_EQ(str(listed(v).first()), str(oldestFirst.first()));
    EXPECT_EQ(str(listed(v).last()), str(oldestFirst.last()));
    v->grdAudit->getColumnHeader(3)->click();
    EXPECT_EQ(str(listed(v)), str(newestFirst));

    v->grdAudit->getColumnHeader(1)->click(); // Table, ascending
    // Takes the text before the first blank, so "INVOICE 4 2024-05-23 23:59:59" gives "INVOICE".
    // It reads the list anew on every call and thus reports the order at that moment.
    const auto tables = [&] {
        QStringList t;
        for (const QString& r : listed(v)) t << r.section(QLatin1Char(' '), 0, 0);
        return t;
    };
    // Sorting a copy and comparing it with the list checks the order of the tables without fixing
    // the order of rows within one table.
    QStringList sorted = tables();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(str(tables()), str(sorted));
    // The re-filter fetches a different set of rows, which must arrive in the chosen order and not
    // fall back to newest first. The bold header has to go on marking the sorted column.
    v->chkSave->setChecked(true);
    v->refreshData();
    sorted = tables();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(str(tables()), str(sorted));
    EXPECT_TRUE(v->grdAudit->getColumnHeader(1)->fontBold);
}

TEST_F(AuditViewer, ClearFilterListsEveryRowAndSpansThePickersOverThem)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // Puts a user and an action in force besides the default dates, so that clearing has three
    // kinds of condition to remove.
    v->cboUserFilter->setEditText(QStringLiteral("clerk"));
    v->chkInsert->setChecked(true);
    v->refreshData();
    v->cmdFilter->click();
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer")));
    EXPECT_EQ(str(v->cFilter()), str(QString()));
    // An invalid variant stands for "no key filter", which keeps it distinct from any number.
    EXPECT_FALSE(v->cPKFilter().isValid());
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow&) { return true; })));
    EXPECT_EQ(str(v->cboUserFilter->currentText()), str(QString()));
    EXPECT_FALSE(v->chkInsert->isChecked());
    // With no filter left there is nothing to clear, so the button turns itself off. The next
    // re-filter enables it again.
    EXPECT_FALSE(v->cmdFilter->isEnabled());
    // The pickers now span the rows found: the oldest is of 15 January 2023 at 08:00:00 and is
    // widened to the start of that day, while the newest ends 31 May 2024.
    EXPECT_EQ(picked(v->ctrDateFrom), QDateTime(QDate(2023, 1, 15), QTime(0, 0)));
    EXPECT_EQ(picked(v->ctrDateTo), QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)));
    EXPECT_EQ(str(rowName(v->auditViewer())), str(listed(v).first()));
}

TEST_F(AuditViewer, RefreshListReadsNewRowsWithTheFilterInForce)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    v->chkDelete->setChecked(true);
    v->refreshData();
    const QString caption = v->windowTitle();
    // The two new rows share their table, time and user and differ in key and action, so only the
    // action condition can separate them.
    write({{"CUSTOMER", 77, "2024-05-31 08:00:00", "clerk @ DESK1", "DELETE", "", ""},
           {"CUSTOMER", 78, "2024-05-31 08:00:00", "clerk @ DESK1", "SAVE", "", ""}});
    // A control changed without its re-filter does not count.
    v->chkDelete->setChecked(false);
    // Refresh reads the log again with the filter last applied and not with the present state of
    // the controls. If it went by the controls, the cleared Delete box would let the SAVE row 78
    // in and change the caption.
    v->cmdRefresh->click();
    EXPECT_EQ(str(v->windowTitle()), str(caption));
    EXPECT_TRUE(listed(v).contains(QStringLiteral("CUSTOMER 77 2024-05-31 08:00:00")));
    EXPECT_FALSE(listed(v).contains(QStringLiteral("CUSTOMER 78 2024-05-31 08:00:00")));
    EXPECT_EQ(str(rowName(v->auditViewer())), str(listed(v).first()));
    EXPECT_TRUE(v->cmdFilter->isEnabled());
}

TEST_F(AuditViewer, ARightClickKeyNarrowsTheListUntilClearFilter)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // The key of the current row becomes the text the prompt starts with, which is why "12" is
    // expected as its initial value.
    select(v, QStringLiteral("PRODUCT 12 2024-05-28 08:00:00"));
    const QStringList before = listed(v);
    const QString caption = v->windowTitle();

    // An empty message means that none is expected. The cancelled case carries a valid key, so it
    // shows that cancelling wins over whatever was entered.
    const struct {
        const char* entered;
        bool cancel;
        bool taken;
        const char* message;
    } refused[] = {{"12a", false, false, "Table PK must be a whole number."},
                   {"", false, false, "Table PK must be a whole number."},
                   {"12", true, false, ""}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.entered);
        // Messages pile up over the test, so they are cleared to compare just those of this turn.
        services.messages.clear();
        dialog().answer = QString::fromLatin1(c.entered);
        dialog().cancel = c.cancel;
        v->gridRightClick();
        EXPECT_EQ(str(dialog().caption), str(QStringLiteral("Select a Table PK")));
        EXPECT_EQ(str(dialog().initial), str(QStringLiteral("12")));
        EXPECT_EQ(str(services.messages), str(*c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList()));
        // A refused key must leave the list, the caption and the key filter untouched, so that the
        // user can simply try again.
        EXPECT_EQ(str(listed(v)), str(before));
        EXPECT_EQ(str(v->windowTitle()), str(caption));
        EXPECT_FALSE(v->cPKFilter().isValid());
    }

    // The last refused case left the script set to cancel. Without this reset the valid key below
    // would be thrown away as well.
    dialog() = DialogScript{};
    // Blanks around the number are accepted: " 12 " is taken as the key 12.
    dialog().answer = QStringLiteral(" 12 ");
    v->gridRightClick();
    EXPECT_EQ(v->cPKFilter().toLongLong(), 12);
    EXPECT_EQ(str(v->windowTitle()), str(QStringLiteral("Audit Log Viewer: ") + kLastWeek + QStringLiteral(" and Table PK = 12")));
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow& r) { return lastWeek(r) && r.key == 12; })));
    // The row that was current before the key was applied is still listed and therefore stays
    // current.
    EXPECT_EQ(str(rowName(v->auditViewer())), str(QStringLiteral("PRODUCT 12 2024-05-28 08:00:00")));

    // It stays through other re-filters.
    v->chkSave->setChecked(true);
    v->refreshData();
    EXPECT_EQ(str(listed(v)), str(expected([](const AuditRow& r) { return lastWeek(r) && r.key == 12 && QString(r.action) == "SAVE"; })));
    v->clearFilter();
    EXPECT_FALSE(v->cPKFilter().isValid());
    // Expects every row of the test data, so clearing removes the date range and the action along
    // with the key.
    EXPECT_EQ(str(listed(v).size()), str(int(auditRows().size())));
}

TEST_F(AuditViewer, PurgeKeepsTheCutOffDayAndLaterInEveryTable)
{
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // Lifts the date range first, so that the list shows the whole log and can be compared with
    // everything the purge should leave.
    v->clearFilter();
    dialog().answer = QStringLiteral("3");
    v->cmdPurge->click();
    EXPECT_EQ(str(dialog().caption), str(QStringLiteral("Purge Audit Log")));
    // 31 May less three months is 29 February: the 28th goes, the 29th stays.
    const auto kept = [](const AuditRow& r) { return std::strcmp(r.timestamp, "2024-02-29") >= 0; };
    EXPECT_EQ(str(listed(v)), str(expected(kept)));
    // These two rows lie one second apart on either side of the cut-off, 28 February 23:59:59 and
    // 29 February 00:00:00.
    EXPECT_TRUE(listed(v).contains(QStringLiteral("INVOICE 6 2024-02-29 00:00:00")));
    EXPECT_FALSE(listed(v).contains(QStringLiteral("INVOICE 5 2024-02-28 23:59:59")));
    // Counts the stored rows too, because a list that merely hid the purged rows would pass the
    // checks above.
    EXPECT_EQ(str(logRows()), str(expected(kept).size()));
    EXPECT_EQ(str(column(v->auditUsers(), "User")), str((QStringList{"", "clerk", "clerk2", "o'brien] .AND. x"})));
    EXPECT_TRUE(v->cboUserFilter->isEnabled());
}

TEST_F(AuditViewer, PurgeKeepsARowWithoutATimestamp)
{
    // An empty stamp and none at all.
    for (const auto& [key, when] : {std::pair{int64_t(99), bk::Value(bk::DateTime{})}, std::pair{int64_t(98), bk::Value()}})
        insertRow("audit", {"table", "fktable", "timestamp", "user", "action"},
                  {bk::Value("product"), bk::Value(key), when, bk::Value("clerk @ DESK1"), bk::Value("SAVE")});
    // The viewer opens after the two rows are stored, so they are in the log when the purge runs.
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    dialog().answer = QStringLiteral("3");
    v->purgeLog();
    // Counted in the table itself by key. A missing or empty time must not be taken for a very old
    // one, or both rows would fall before the cut-off.
    EXPECT_EQ(stored("select count(*) from audit where fktable in (98, 99)").toInt(), 2);
    EXPECT_FALSE(listed(v).isEmpty());
}

TEST_F(AuditViewer, PurgeWithoutAnOfferedChoiceOrCancelledDeletesNothing)
{
    // "5" is a number but not one of the choices, so being numeric is not enough. Taken at face
    // value, "-3" would move the cut-off from 31 May to 31 August, later than every test row, and
    // empty the log. "3" is a valid choice that is cancelled.
    const struct {
        const char* months;
        bool cancel;
    } cases[] = {{"", false}, {"5", false}, {"0", false}, {"3", true}, {"-3", false}};
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    // The count is taken once before the loop, so a row lost in any case would also fail the cases
    // after it.
    const int64_t rows = logRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months);
        dialog().answer = QString::fromLatin1(c.months);
        dialog().cancel = c.cancel;
        v->purgeLog();
        EXPECT_EQ(logRows(), rows);
    }
}

// What the catalogue's writer records is what the viewer lists: a change
// made through a table object shows with its detail, at the next refresh.
TEST_F(AuditViewer, AChangeTheWriterRecordsIsListedWithItsDetail)
{
    // The writer's row has to fall within the default range, so the viewer is opened on the real
    // date and not on the fixture's day in 2024.
    setToday(QDate::currentDate());
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    const int before = int(listed(v).size());
    auto* writer = new bkwAudit;
    ASSERT_TRUE(writer->init());
    // PK is the same in both records and gives no change. NAME differs, and PRICE exists only in
    // the new record, which counts as a change from nothing. That is why exactly two fields are
    // expected below.
    auto old = bk::Record::make();
    old->set("PK", bk::Value(int64_t(77)));
    old->set("NAME", bk::Value("Claw hammer"));
    auto now = bk::Record::make();
    now->set("PK", bk::Value(int64_t(77)));
    now->set("NAME", bk::Value("Claw hammer 16 oz"));
    now->set("PRICE", bk::Value(19.5));
    ASSERT_TRUE(writer->save(QStringLiteral("product"), old, now));
    writer->release();

    v->refreshData();
    const QStringList rows = listed(v);
    ASSERT_EQ(rows.size(), before + 1) << str(rows);
    bk::CursorPtr list = v->auditViewer();
    // Looks for the new row by its key instead of assuming its place in the list. The assertion
    // after the loop catches the case where the cursor ran off the end.
    for (list->goTop(); !list->eof() && list->get("fkTable").toInt() != 77; list->skip(1)) {}
    ASSERT_FALSE(list->eof());
    EXPECT_EQ(rtrimmed(list->get("Table")), "PRODUCT");
    EXPECT_EQ(rtrimmed(list->get("Action")), "SAVE");
    // The loop moved the cursor directly and not through the grid, so the detail has to be read
    // explicitly for the row it stopped on.
    v->fetchChanges();
    EXPECT_EQ(str(column(v->auditChanges(), "FieldName")), str((QStringList{"NAME", "PRICE"})));
    // Values are kept as text in the log, so the number 19.5 comes back as the string "19.5".
    EXPECT_EQ(str(column(v->auditChanges(), "NewValue")), str((QStringList{"Claw hammer 16 oz", "19.5"})));
}

// An earlier version's log file beside the catalogue: its rows are moved in
// when the viewer first reads, and listed once however often it reads.
TEST_F(AuditViewer, AnEarlierLogFilesRowsAreListedOnce)
{
    // The file has to be in place before open(), as the viewer takes over its rows on its first
    // read. The row's time, 30 May, lies within the default week, so it can be listed without
    // changing the filter.
    const std::string legacy = bkwAudit::legacyPath().toStdString();
    bk::FreeTable::create(legacy, bk::Schema::parse(
                                      "table C(30), fktable I, timestamp T, changes M, user C(40), action C(10), callstack M"));
    bk::FreeTable::open(legacy)->append({bk::Value("OLDTABLE"), bk::Value(int64_t(5)),
                                         bk::Value(bk::DateTime::fromParts(2024, 5, 30, 8, 0, 0)),
                                         bk::Value("NAME changed from [] to [old]\r\n"), bk::Value("ann @ ws1"),
                                         bk::Value("INSERT"), bk::Value("")});
    bkwAuditLogViewer* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(listed(v).count(QStringLiteral("OLDTABLE 5 2024-05-30 08:00:00")), 1);
    EXPECT_FALSE(std::filesystem::exists(legacy)) << "the file is set aside";
    // Reads a second time to show that the rows are not brought in again, which would raise the
    // count to 2.
    v->refreshData();
    EXPECT_EQ(listed(v).count(QStringLiteral("OLDTABLE 5 2024-05-30 08:00:00")), 1);
}

// The "Audit Log" button of a status page opens the real viewer modally on
// its table and record.
class StandInTable : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tables MEMBER m_tables)
public:
    // Provides just a "tables" property and an invokable getPK(), both reachable by name through
    // Qt's meta-object system. The fixed key 12 matches the PRODUCT rows of the test data.
    // Q_OBJECT in a source file is the reason the .moc file is included at the end.
    explicit StandInTable(QString t) : m_tables(std::move(t)) {}
    Q_INVOKABLE qint64 getPK() { return 12; }
    QString m_tables;
};

TEST_F(AuditViewer, TheAuditLogButtonOpensRecordModeModally)
{
    auto* host = new bkForm(bkForm::Session::Private);
    opened << host;
    auto* button = new cmdAuditLog(host);
    StandInTable table(QStringLiteral("product"));
    QString caption;
    QStringList rows;
    Qt::WindowModality modality = Qt::NonModal;
    // Has to be queued before showLog(), which does not return while the modal viewer is open. The
    // timer fires inside the viewer's event loop, collects what is to be checked and presses OK,
    // which lets showLog() return.
    QTimer::singleShot(0, [&] {
        // The viewer is created inside showLog() and no pointer to it is handed out, so it is
        // looked up among the application's top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<bkwAuditLogViewer*>(w); v && v->isVisible()) {
                // Everything is copied into locals while the viewer is open, because it need not
                // exist any more once OK has closed it.
                caption = v->windowTitle();
                rows = listed(v);
                modality = v->windowModality();
                screenshot(v, QStringLiteral("auditLogViewerRecord"));
                static_cast<QAbstractButton*>(v->ctrOKCancel->cmdOK)->click();
            }
    });
    button->showLog(&table);
    // The variable starts as NonModal, so this also fails if the timer never found a visible
    // viewer.
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(str(caption), str(QStringLiteral("Audit Log")));
    EXPECT_EQ(str(rows), str(expected([](const AuditRow& r) { return r.key == 12 && QString(r.table) == "product"; })));
}

} // namespace

#include "bkwAuditLogViewerTest.moc"
