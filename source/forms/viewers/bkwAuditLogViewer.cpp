/*
 * Shows the audit log in three grids: the entries, the field changes of the current entry and its
 * call stack. Opened with a table name, and perhaps a key, the viewer is fixed to those records
 * and its filters are disabled; otherwise the user filters the log. getFilterCondition turns the
 * controls into m_filter, readList turns that into m_list, and showCurrent reads the detail of the
 * current row. refreshData rebuilds the filter from the controls, while refreshGrids reads again
 * with the stored one. m_filling keeps the list grid's own row changes from reading details while
 * it is filled.
 */
#include "bkwAuditLogViewer.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "DrawingHold.h"
#include "LogViewerKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkColumn.h"
#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkGrid.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkwAudit.h"
#include "bkwCtrDateTimePicker.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <set>

using bk::Value;
namespace viewers = bk::forms::viewers;
using viewers::rtrimmed;

namespace {

// One clock for the whole process, shared by the viewers and empty until setClock is called; today
// then falls back to the system time.
std::function<QDateTime()>& viewerClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDate today() { return (viewerClock() ? viewerClock()() : QDateTime::currentDateTime()).date(); }

// Other code reads these fields by position, counted from 0: readAuditList fills all six in this
// order, fillBoxLists takes 0 and 3, clearDTPickers takes 2. Moving a field means changing those
// places too.
const char* const kListFields = "Table C(30), fkTable I, Timestamp T, User C(40), Machine C(40), Action C(10)";

// Ties a check box to its caption and the action stored in the log. The member pointer lets one
// table serve the set-up, the layout, the filter condition and the clearing, so a new action needs
// one more row.
struct ActionBox {
    bkCheckBox* bkwAuditLogViewer::*box;
    const char* caption;
    const char* action;
};
constexpr ActionBox kActions[] = {{&bkwAuditLogViewer::chkDelete, "Delete", "DELETE"},
                                  {&bkwAuditLogViewer::chkInsert, "Insert", "INSERT"},
                                  {&bkwAuditLogViewer::chkSave, "Save", "SAVE"},
                                  {&bkwAuditLogViewer::chkSaveQty, "SaveQty", "SAVEQTY"}};

std::string col(const char* field) { return bkwAudit::column(field); }

// The first "[" after from, and the text up to the next "]" after it.
QString bracketed(const QString& line, qsizetype& from)
{
    // from is moved past what was read, so repeated calls walk along the line. "Price changed from
    // [10] to [12]" gives 10 on the first call and 12 on the second. Without an opening bracket
    // from goes to the end, and later calls answer empty too; without a closing one the rest of
    // the line is taken.
    const qsizetype open = line.indexOf(QLatin1Char('['), from);
    if (open < 0) {
        from = line.size();
        return {};
    }
    const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
    from = close < 0 ? line.size() : close + 1;
    return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
}

} // namespace

// Creates, wires and lays out the controls. The log is first read in init, once the viewer knows
// whether it is fixed to a table.
bkwAuditLogViewer::bkwAuditLogViewer(QWidget* parent)
    : bkLogViewer(Session::Private, parent), grdAudit(bk::ui::namedMember<bkGrid>(this, "grdAudit")),
      grdChanges(bk::ui::namedMember<bkGrid>(this, "grdChanges")),
      grdCallStack(bk::ui::namedMember<bkGrid>(this, "grdCallStack")),
      ctrDateFrom(bk::ui::namedMember<bkwCtrDateTimePicker>(this, "ctrDateFrom")),
      ctrDateTo(bk::ui::namedMember<bkwCtrDateTimePicker>(this, "ctrDateTo")),
      cboUserFilter(bk::ui::namedMember<bkIncSearchCombobox>(this, "cboUserFilter")),
      cboTableFilter(bk::ui::namedMember<bkIncSearchCombobox>(this, "cboTableFilter")),
      chkDelete(bk::ui::namedMember<bkCheckBox>(this, "chkDelete")),
      chkInsert(bk::ui::namedMember<bkCheckBox>(this, "chkInsert")),
      chkSave(bk::ui::namedMember<bkCheckBox>(this, "chkSave")),
      chkSaveQty(bk::ui::namedMember<bkCheckBox>(this, "chkSaveQty")),
      lblFilterByTable(bk::ui::namedMember<bkLabelControl>(this, "lblFilterByTable")),
      lblRightClick(bk::ui::namedMember<bkLabelControl>(this, "lblRightClick")),
      cmdFilter(bk::ui::namedMember<bkViewerButton>(this, "cmdFilter")),
      cmdRefresh(bk::ui::namedMember<bkViewerButton>(this, "cmdRefresh")),
      cmdPurge(bk::ui::namedMember<bkViewerButton>(this, "cmdPurge"))
{
    setName(QStringLiteral("bkwAuditLogViewer"));
    setWindowTitle(QStringLiteral("Audit Log"));
    ctrOKCancel->cmdCancel->setEnabled(false);
    ctrOKCancel->cmdCancel->hide();

    for (bkwCtrDateTimePicker* p : {ctrDateFrom, ctrDateTo}) {
        viewers::preparePicker(p);
        p->setProperty("refreshMethod", QStringLiteral("refreshData"));
        // Lets eventFilter see the focus leave the inner date edit, which is a child the viewer
        // gets no focus events from otherwise.
        p->oleDTPicker->installEventFilter(this);
    }
    for (bkIncSearchCombobox* box : {cboUserFilter, cboTableFilter}) {
        box->setEditable(true);
        box->setMinimumWidth(150);
        // A pick from the list arrives through activated, a typed text that need not be in the
        // list through returnPressed.
        connect(box, &QComboBox::activated, this, [this] { refreshData(); });
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { refreshData(); });
    }
    for (const ActionBox& a : kActions) {
        bkCheckBox* box = this->*a.box;
        box->setText(QString::fromLatin1(a.caption));
        // clicked, unlike toggled, stays silent when clearFilter unticks the boxes by code, which
        // would otherwise read the log once for each. The box lists are refilled after refreshData
        // because they are drawn from the list it reads.
        connect(box, &QAbstractButton::clicked, this, [this] {
            refreshData();
            initFiles(true);
        });
    }
    lblFilterByTable->setText(QStringLiteral("Filter by Table:"));
    lblRightClick->setText(QStringLiteral("Right-click on a Table PK to filter by that Table PK"));
    cmdFilter->setText(QStringLiteral("Clear Filter"));
    cmdRefresh->setText(QStringLiteral("Refresh List"));
    cmdPurge->setText(QStringLiteral("Purge old entries"));
    cmdFilter->action = [this] { clearFilter(); };
    cmdRefresh->action = [this] { refreshGrids(); };
    cmdPurge->action = [this] { purgeLog(); };
    grdCallStack->setShowGrid(false);
    for (bkGrid* g : {grdAudit, grdChanges, grdCallStack}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    grdAudit->setProperty("lMakeSortHeaderBold", true);
    // While the grid is being filled its current row moves without the user, and each move would
    // read a detail; showCurrent reads the right one once at the end.
    connect(grdAudit->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (!m_filling && now.isValid()) setupGrids(QStringLiteral("CHANGES"));
    });

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* filters = new QGridLayout();
    filters->addWidget(new QLabel(QStringLiteral("Filter by Date:"), body), 0, 0);
    filters->addLayout(viewers::dateRange(body, ctrDateFrom, ctrDateTo), 0, 1, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Filter by User:"), body), 1, 0);
    filters->addWidget(cboUserFilter, 1, 1);
    filters->addWidget(lblFilterByTable, 1, 2);
    filters->addWidget(cboTableFilter, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Filter by Action:"), body), 2, 0);
    auto* actions = new QHBoxLayout();
    for (const ActionBox& a : kActions) actions->addWidget(this->*a.box);
    actions->addStretch(1);
    filters->addLayout(actions, 2, 1, 1, 3);
    layout->addLayout(filters);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(lblRightClick);
    buttons->addStretch(1);
    buttons->addWidget(cmdFilter);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdPurge);
    layout->addLayout(buttons);
    layout->addWidget(grdAudit, 3);
    layout->addWidget(grdChanges, 2);
    layout->addWidget(new QLabel(QStringLiteral("Call Stack:"), body));
    layout->addWidget(grdCallStack, 2);
    layout->addWidget(ctrOKCancel, 0, Qt::AlignRight);
    setCentralWidget(body);
    resize(900, 700);
}

bkwAuditLogViewer::~bkwAuditLogViewer() = default;

void bkwAuditLogViewer::setClock(std::function<QDateTime()> clock) { viewerClock() = std::move(clock); }

// Splits at the first at sign: "clerk@PC7" gives "clerk" for USER and "PC7" for MACHINE, both
// trimmed. The part's case does not matter. A stored text without the sign answers empty for both,
// as does an unknown part.
QString bkwAuditLogViewer::parseUser(const QString& stored, const QString& part)
{
    const qsizetype at = stored.indexOf(QLatin1Char('@'));
    if (at < 0) return {};
    const QString which = part.trimmed().toUpper();
    if (which == QLatin1String("USER")) return stored.left(at).trimmed();
    if (which == QLatin1String("MACHINE")) return stored.mid(at + 1).trimmed();
    return {};
}

bool bkwAuditLogViewer::init(const QVariantList& values)
{
    // The first value is a table name and the second a key. A first value that is no string, or
    // blank, opens the viewer unfixed and the key is ignored; a missing key becomes 0, which
    // stands for every record of the table.
    const QString table = values.value(0).typeId() == QMetaType::QString ? values.value(0).toString().trimmed() : QString();
    if (!table.isEmpty()) {
        m_cTableFilter = table.toUpper();
        m_nPK = values.value(1).canConvert<qint64>() ? values.value(1).toLongLong() : 0;
    }
    bool opened = false;
    guard("init", [&] {
        if (recordMode()) {
            lblFilterByTable->hide();
            cboTableFilter->hide();
            lblRightClick->hide();
        } else {
            // The last seven days up to the end of today: opened on the 15th, from the 8th at
            // 00:00:00 to the 15th at 23:59:59.
            const QDate now = today();
            viewers::setPicker(ctrDateFrom, QDateTime(now.addDays(-7), QTime(0, 0)));
            viewers::setPicker(ctrDateTo, QDateTime(now, QTime(23, 59, 59)));
        }
        getFilterCondition(true);
        // Record mode adds no condition at opening: its rows are read here.
        if (m_filter.sql.empty()) readList();
        fillBoxLists();
        bindList();
        // Newest entry first, so the goTop that follows puts the viewer on the latest one.
        grdAudit->setOrder(QStringLiteral("Timestamp"), grdAudit->column(3), true);
        if (m_list) m_list->goTop();
        showCurrent();
        // The pickers now show the days the rows really span, which may be fewer than the seven
        // asked for. m_filter keeps the range it was read with until refreshData builds a new one
        // from the pickers.
        clearDTPickers();
        setStates();
        // Set as the last step, so an opening that broke off earlier makes init answer false.
        opened = true;
    });
    return opened && bkLogViewer::init(values);
}

// Builds the SQL condition and, beside it, the title that tells the user what is filtered. The
// condition goes into a local first and replaces m_filter only when complete, so a failure on the
// way leaves the old filter in force.
void bkwAuditLogViewer::getFilterCondition(bool atOpening)
{
    guard("getFilterCondition", [&] {
        Condition c;
        QStringList said;
        // Values go in as parameters and must be added in the order of their question marks. A
        // date range, a user and one ticked action make "... BETWEEN ? AND ? AND ... = ? AND ...
        // IN (?)" with four values.
        const auto add = [&](const std::string& sql, std::vector<Value> values) {
            c.sql += (c.sql.empty() ? "" : " AND ") + sql;
            for (auto& v : values) c.values.push_back(std::move(v));
        };
        if (!(atOpening && recordMode())) {
            const QDateTime from = viewers::pickerValue(ctrDateFrom), to = viewers::pickerValue(ctrDateTo);
            add(col("timestamp") + " BETWEEN ? AND ?",
                {Value(viewers::toDateTime(from)), Value(viewers::toDateTime(to))});
            said << QStringLiteral("Timestamp is between ") + viewers::dateTimeText(from) + QStringLiteral(" and ") +
                        viewers::dateTimeText(to);
        }
        const QString user = cboUserFilter->currentText().trimmed();
        if (!user.isEmpty()) {
            // The user part as parseUser cuts it: before the first at sign, trimmed.
            add(bkwAudit::userPartSql() + " = ?", {Value(user.toStdString())});
            said << QStringLiteral("User = ") + user;
        }
        // The fixed table and key are only put into the title here; readList adds them to the
        // condition itself.
        if (recordMode()) {
            QString calling = QStringLiteral("Calling Form's Table = ") + m_cTableFilter;
            if (m_nPK != 0) calling += QStringLiteral(" and Table PK = ") + QString::number(m_nPK);
            said << calling;
        } else {
            const QString table = cboTableFilter->currentText().trimmed();
            if (!table.isEmpty()) {
                add("upper(" + col("table") + ") = ?", {Value(table.toStdString())});
                said << QStringLiteral("Table = ") + table;
            }
            // An invalid variant means no key filter, so 0 remains a key that can be filtered for.
            if (m_cPKFilter.isValid()) {
                add(col("fktable") + " = ?", {Value(int64_t(m_cPKFilter.toLongLong()))});
                said << QStringLiteral("Table PK = ") + QString::number(m_cPKFilter.toLongLong());
            }
        }
        // With no box ticked there is no condition and every action is shown, the same as with all
        // of them missing from the title. Delete and Save ticked give "IN (?, ?)" with DELETE and
        // SAVE.
        std::vector<Value> ticked;
        QStringList actions;
        for (const ActionBox& a : kActions)
            if ((this->*a.box)->isChecked()) {
                ticked.push_back(Value(std::string(a.action)));
                actions << QStringLiteral("Action = ") + QString::fromLatin1(a.action);
            }
        if (!ticked.empty()) {
            std::string marks;
            for (std::size_t i = 0; i < ticked.size(); ++i) marks += i ? ", ?" : "?";
            add(col("action") + " IN (" + marks + ")", std::move(ticked));
            said << QStringLiteral("(") + actions.join(QStringLiteral(" or ")) + QStringLiteral(")");
        }
        // Happens when a fixed viewer opens: title and filter stay as they are, and init reads the
        // list itself.
        if (c.sql.empty()) return;
        setWindowTitle(QStringLiteral("Audit Log Viewer: ") + said.join(QStringLiteral(" and ")));
        // Stored before the read, because readList starts from m_filter.
        m_filter = std::move(c);
        readList();
    });
}

void bkwAuditLogViewer::readList()
{
    // Works on a copy: the fixed table and key belong to each read but not to the user's filter,
    // whose emptiness init and setStates test. The parentheses keep the user's condition whole
    // when the table is added to it.
    Condition c = m_filter;
    if (recordMode()) {
        c.sql = (c.sql.empty() ? "" : "(" + c.sql + ") AND ") + "upper(trim(" + col("table") + ")) = ?";
        c.values.push_back(Value(m_cTableFilter.toStdString()));
        if (m_nPK != 0) {
            c.sql += " AND " + col("fktable") + " = ?";
            c.values.push_back(Value(int64_t(m_nPK)));
        }
    }
    // The new list takes over the sorting of the one it replaces, so a refresh does not undo the
    // user's choice of column. The first list starts with the newest entry.
    const std::string order = m_list ? m_list->order() : std::string("Timestamp");
    const bool descending = m_list ? m_list->orderDescending() : true;
    auto list = readAuditList(c.sql, c.values);
    // The tags carry the names bindList gives the headers. Machine has none, which is why its
    // header does not sort.
    for (const char* tag : {"Table", "fkTable", "User", "Action", "Timestamp"}) list->addTag(tag, tag);
    if (!order.empty()) list->setOrder(order, descending);
    list->goTop();
    // Replaced only now, with the new list complete; a read that throws leaves the old one in
    // place.
    m_list = list;
    // The grid's columns are bound by the alias AuditViewer, so the new cursor has to take the old
    // one's place in the session.
    if (bk::DataSession* s = privateSession()) s->openReplacing(m_list);
}

bk::CursorPtr bkwAuditLogViewer::readAuditList(const std::string& condition, const std::vector<Value>& values)
{
    auto list = bk::Cursor::create(kListFields, "AuditViewer");
    const auto rows = bkwAudit::selectLog({"table", "fktable", "timestamp", "user", "action"}, condition, values);
    // The stored user fills two fields, so the positions differ from the query's: action is column
    // 4 there and field 5 here. Records count from 1, fields from 0.
    std::vector<Value> row(6);
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
        const Value& stored = rows->value(r, 3);
        const QString user = stored.isText() ? QString::fromStdString(stored.text()) : QString();
        row[0] = Value(QString::fromStdString(rtrimmed(rows->value(r, 0))).toUpper().toStdString());
        row[1] = rows->value(r, 1);
        row[2] = rows->value(r, 2);
        row[3] = Value(parseUser(user, QStringLiteral("USER")).toStdString());
        row[4] = Value(parseUser(user, QStringLiteral("MACHINE")).toStdString());
        row[5] = rows->value(r, 4);
        list->append(std::move(row));
        // The row was moved into the list and holds nothing dependable; it is given six fresh
        // values before the next record.
        row.assign(6, Value());
    }
    list->goTop();
    return list;
}

void bkwAuditLogViewer::fetchData()
{
    guard("fetchData", [&] { readList(); });
}

void bkwAuditLogViewer::readDetail()
{
    // Both cursors are made new and empty before anything is looked up, so an empty list or an
    // entry not found clears the two detail grids instead of leaving the last entry's detail
    // there.
    m_changes = bk::Cursor::create("PK I, FieldName C(30), OldValue C(200), NewValue C(200)", "AuditChanges");
    m_callstack = bk::Cursor::create("Callstack C(254)", "AuditChangesCallstack");
    if (m_list && !m_list->eof() && !m_list->bof() && m_list->reccount() > 0) {
        // The list carries no key of the log entry itself, so the entry is found again by table,
        // record key and timestamp; the first match supplies both texts.
        const auto found = bkwAudit::selectLog({"changes", "callstack"},
                                               "upper(" + col("table") + ") = ? AND " + col("fktable") + " = ? AND " +
                                                   col("timestamp") + " = ?",
                                               {Value(rtrimmed(m_list->get("Table"))), m_list->get("fkTable"),
                                                m_list->get("Timestamp")});
        if (found->reccount() > 0) {
            const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
            const auto text = [&](int field) {
                const Value& v = found->value(1, field);
                return v.isText() ? QString::fromStdString(v.text()) : QString();
            };
            for (const QString& line : text(1).split(breaks, Qt::SkipEmptyParts))
                m_callstack->append({Value(line.toStdString())});
            const QStringList lines = text(0).split(breaks);
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QString& line = lines[n];
                const qsizetype changed = line.indexOf(QLatin1String("changed"), 0, Qt::CaseInsensitive);
                if (changed < 0) continue;
                qsizetype from = 0;
                const QString oldValue = bracketed(line, from);
                const QString newValue = bracketed(line, from);
                m_changes->append({Value(int64_t(n + 1)), Value(line.left(changed).toStdString()),
                                   Value(oldValue.toStdString()), Value(newValue.toStdString())});
            }
        }
    }
    m_changes->goTop();
    m_callstack->goTop();
    // Opened after they are filled, under the aliases the columns in bindDetail are bound to.
    if (bk::DataSession* s = privateSession()) {
        s->openReplacing(m_changes);
        s->openReplacing(m_callstack);
    }
}

void bkwAuditLogViewer::fetchChanges()
{
    guard("fetchChanges", [&] { readDetail(); });
}

void bkwAuditLogViewer::bindList()
{
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool sorts;
    } columns[] = {{"Table", "Table", 120, true},     {"fkTable", "Table PK", 70, true}, {"Timestamp", "Timestamp", 175, true},
                   {"User", "User", 110, true},       {"Machine", "Machine", 130, false}, {"Action", "Action", 80, true}};
    m_filling = true;
    int n = 0;
    for (const auto& c : columns) {
        ++n;
        // Grid columns count from 1, so 2 is the table key; it gets a cell control of its own kind
        // because the right-click method is attached to it below.
        grdAudit->setupColumn(n, QStringLiteral("AuditViewer.") + QLatin1String(c.field), QLatin1String(c.caption), c.width,
                              n == 2 ? QStringLiteral("bkGridTextBox") : QStringLiteral("bkTextBox"), QString());
        grdAudit->setHeaderTag(n, c.sorts ? QLatin1String(c.field) : QString());
    }
    if (QObject* cell = grdAudit->column(2) ? grdAudit->column(2)->cellControl.data() : nullptr)
        cell->setProperty("cRightClickMethod", QStringLiteral("gridRightClick"));
    grdAudit->Refresh();
    m_filling = false;
}

void bkwAuditLogViewer::bindDetail()
{
    grdChanges->setupColumn(1, QStringLiteral("AuditChanges.FieldName"), QStringLiteral("Field"), 180,
                            QStringLiteral("bkTextBox"), QString());
    grdChanges->setupColumn(2, QStringLiteral("AuditChanges.OldValue"), QStringLiteral("Old Value"), 300,
                            QStringLiteral("bkTextBox"), QString());
    grdChanges->setupColumn(3, QStringLiteral("AuditChanges.NewValue"), QStringLiteral("New Value"), 300,
                            QStringLiteral("bkTextBox"), QString());
    grdCallStack->setupColumn(1, QStringLiteral("AuditChangesCallstack.Callstack"), QStringLiteral("Callstack"), 1600,
                              QStringLiteral("bkTextBox"), QString());
    grdChanges->Refresh();
    grdCallStack->Refresh();
}

// The name is taken trimmed and in either case; a name other than AUDIT or CHANGES does nothing.
void bkwAuditLogViewer::setupGrids(const QString& which)
{
    guard("setupGrids", [&] {
        const QString w = which.trimmed().toUpper();
        if (w == QLatin1String("AUDIT")) {
            readList();
            bindList();
        } else if (w == QLatin1String("CHANGES")) {
            readDetail();
            bindDetail();
        }
    });
}

// The last step of a refresh. The grid is redrawn with row changes ignored, then the detail is
// read once for the row the list now stands on, so callers must have placed the list first.
void bkwAuditLogViewer::showCurrent()
{
    m_filling = true;
    grdAudit->Refresh();
    m_filling = false;
    readDetail();
    bindDetail();
}

// Searches row by row, since the list may be sorted by different columns. One record can have many
// entries, so table and key alone do not find the row and the timestamp decides. When the entry is
// no longer listed, the first row becomes current.
void bkwAuditLogViewer::goToRow(const QString& table, qint64 key, const Value& timestamp)
{
    if (!m_list) return;
    m_list->goTop();
    for (; !m_list->eof(); m_list->skip(1))
        if (QString::fromStdString(rtrimmed(m_list->get("Table"))) == table && m_list->get("fkTable").toInt() == key &&
            m_list->get("Timestamp") == timestamp)
            return;
    m_list->goTop();
}

void bkwAuditLogViewer::refreshData()
{
    guard("refreshData", [&] {
        bk::ui::DrawingHold hold(this);
        QString table;
        qint64 key = 0;
        Value stamp;
        // The current entry is noted before getFilterCondition replaces the list; its row number
        // would mean nothing in the new one.
        const bool had = m_list && !m_list->eof() && m_list->reccount() > 0;
        if (had) {
            table = QString::fromStdString(rtrimmed(m_list->get("Table")));
            key = m_list->get("fkTable").toInt();
            stamp = m_list->get("Timestamp");
        }
        getFilterCondition(false);
        bindList();
        if (had) goToRow(table, key, stamp);
        else if (m_list) m_list->goTop();
        showCurrent();
        hold.resume();
        setStates();
    });
}

// Reads with m_filter as it stands and does not look at the controls, then goes to the first row
// instead of back to the former one. clearFilter and purgeLog depend on that.
void bkwAuditLogViewer::refreshGrids()
{
    guard("refreshGrids", [&] {
        bk::ui::DrawingHold hold(this);
        readList();
        bindList();
        m_list->goTop();
        showCurrent();
        hold.resume();
        setStates();
    });
}

// With skipReading the box lists are refilled from the list already in memory, which is what
// callers want right after a refresh.
void bkwAuditLogViewer::initFiles(bool skipReading)
{
    guard("initFiles", [&] {
        if (!skipReading) readList();
        fillBoxLists();
    });
}

void bkwAuditLogViewer::fillBoxLists()
{
    // The sets drop duplicates and sort. The boxes thus offer only users and tables found in the
    // current list, and the choice narrows with the filter.
    std::set<QString> users, tables;
    if (m_list)
        for (bk::RecNo r = 1; r <= m_list->reccount(); ++r) {
            users.insert(QString::fromStdString(rtrimmed(m_list->value(r, 3))));
            tables.insert(QString::fromStdString(rtrimmed(m_list->value(r, 0))));
        }
    m_users = bk::Cursor::create("User C(40)", "AuditUsers");
    m_tables = bk::Cursor::create("Table C(30)", "AuditTables");
    const auto fill = [](const bk::CursorPtr& c, bkIncSearchCombobox* box, const std::set<QString>& items) {
        // The text in the box may be typed and is itself part of the filter, so it is kept over
        // the refill. Adding the first item to an empty box selects it and changes the text, hence
        // the index is reset first and the text put back last.
        const QString kept = box->currentText();
        const QSignalBlocker block(box);
        box->clear();
        for (const QString& item : items) {
            c->append({Value(item.toStdString())});
            box->addItem(item);
        }
        box->setCurrentIndex(-1);
        box->setEditText(kept);
        c->goTop();
    };
    fill(m_users, cboUserFilter, users);
    fill(m_tables, cboTableFilter, tables);
}

// Sets the pickers to the days the listed rows span: entries from the 3rd at 14:05 to the 9th at
// 08:30 give the 3rd at 00:00:00 through the 9th at 23:59:59. Empty timestamps are passed over,
// and with no dated row the pickers stay as they are. setPicker keeps the edits quiet, so this
// sets off no new read.
void bkwAuditLogViewer::clearDTPickers()
{
    guard("clearDTPickers", [&] {
        if (!m_list || m_list->reccount() == 0) return;
        bk::DateTime first, last;
        for (bk::RecNo r = 1; r <= m_list->reccount(); ++r) {
            const Value& v = m_list->value(r, 2);
            if (!v.isDateTime() || v.dateTime().isEmpty()) continue;
            if (first.isEmpty() || v.dateTime() < first) first = v.dateTime();
            if (last.isEmpty() || last < v.dateTime()) last = v.dateTime();
        }
        if (first.isEmpty()) return;
        viewers::setPicker(ctrDateFrom, QDateTime(viewers::toQDate(first), QTime(0, 0)));
        viewers::setPicker(ctrDateTo, QDateTime(viewers::toQDate(last), QTime(23, 59, 59)));
    });
}

void bkwAuditLogViewer::clearFilter()
{
    guard("clearFilter", [&] {
        cmdFilter->setEnabled(false);
        for (bkIncSearchCombobox* box : {cboUserFilter, cboTableFilter}) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        for (const ActionBox& a : kActions) (this->*a.box)->setChecked(false);
        // Emptied before refreshGrids, which reads by it. refreshData would not do here: it would
        // take the date range from the pickers again and the list would stay filtered. With the
        // date condition gone too, the whole log is read and the pickers are then set to its span.
        m_filter = {};
        m_cPKFilter = QVariant();
        setWindowTitle(QStringLiteral("Audit Log Viewer"));
        refreshGrids();
        clearDTPickers();
        fillBoxLists();
        m_list->goTop();
        showCurrent();
        setStates();
    });
}

void bkwAuditLogViewer::gridRightClick()
{
    guard("gridRightClick", [&] {
        // A viewer opened for one record already has its key, and a second one could only
        // contradict it.
        if (m_nPK != 0) {
            bk::AppServices::current().postMessage(QStringLiteral("Already filtered by PK"));
            return;
        }
        const QString initial = m_list && !m_list->eof() ? QString::number(m_list->get("fkTable").toInt()) : QString();
        const std::optional<QString> entered = viewers::askSessionID(this, QStringLiteral("Select a Table PK"), initial);
        if (!entered) return;
        bool whole = false;
        // Blanks around the number are allowed; an empty answer or "12a" is refused and the filter
        // stays as it was.
        const qint64 key = entered->trimmed().toLongLong(&whole);
        if (!whole) {
            bk::AppServices::current().postMessage(QStringLiteral("Table PK must be a whole number."));
            return;
        }
        // Only noted here; refreshData has getFilterCondition turn it into a condition, and it
        // stays in force until clearFilter drops it.
        m_cPKFilter = key;
        refreshData();
    });
}

void bkwAuditLogViewer::purgeLog()
{
    guard("purgeLog", [&] {
        QPointer<QObject> dialog = bkObjectFactory::instance().make(QStringLiteral("bkwPurgeOptions"));
        if (!dialog) return;
        bk::QObjectAdapter::writeProperty(dialog, "Caption", QStringLiteral("Purge Audit Log"));
        QMetaObject::invokeMethod(dialog, "show", Q_ARG(int, 1));
        // A dialog that is gone after show counts as cancelled, so nothing is deleted without an
        // answer.
        const bool cancelled = !dialog || dialog->property("lCancelled").toBool();
        const QString months = dialog ? dialog->property("cMonths").toString().trimmed() : QString();
        if (dialog) bk::MemberKit::release(dialog);
        if (cancelled) return;
        // Without one of the offered choices there is no cut-off: an empty
        // one would read as 0 months and take every row before today.
        static const QStringList kChoices = {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("9"),
                                             QStringLiteral("12")};
        if (!kChoices.contains(months)) return;
        // Counted in calendar months from today: with 3 chosen on 15 June the cut-off is 15 March.
        // A day the month does not have becomes its last one, so 31 May goes back to the end of
        // February.
        const QDate cutOff = today().addMonths(-months.toInt());
        // No new user or table filter can be entered while the delete runs; setStates enables the
        // boxes again.
        cboUserFilter->setEnabled(false);
        cboTableFilter->setEnabled(false);
        // The controls come back and the list shows what is left whether or
        // not the delete went through.
        std::exception_ptr fault;
        try {
            bkwAudit::deleteBefore(bk::DateTime::fromParts(cutOff.year(), cutOff.month(), cutOff.day()));
        } catch (...) {
            fault = std::current_exception();
        }
        refreshGrids();
        fillBoxLists();
        setStates();
        // Thrown again only after the list and controls are restored, so the error still reaches
        // guard.
        if (fault) std::rethrow_exception(fault);
    });
}

// A fixed viewer has its filter controls, Refresh and Purge disabled. Otherwise they are on, and
// Clear Filter is on only while m_filter holds a condition, so it goes off once the filter is
// cleared.
void bkwAuditLogViewer::setStates()
{
    const bool menu = !recordMode();
    cmdFilter->setEnabled(menu && !m_filter.sql.empty());
    for (QWidget* w : std::initializer_list<QWidget*>{cboUserFilter, cboTableFilter, cmdRefresh, cmdPurge, chkDelete,
                                                     chkInsert, chkSave, chkSaveQty})
        w->setEnabled(menu);
    ctrDateFrom->setProperty("Enabled", menu);
    ctrDateTo->setProperty("Enabled", menu);
}

bool bkwAuditLogViewer::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving a date edit refills the user and table lists from the rows in memory, without
    // reading the log. The event is passed on to the base class, so the edit handles the loss of
    // focus as usual.
    if (e->type() == QEvent::FocusOut &&
        (watched == ctrDateFrom->oleDTPicker || watched == ctrDateTo->oleDTPicker))
        initFiles(true);
    return bkLogViewer::eventFilter(watched, e);
}
