/*
 * Shows the system log in a grid and narrows the loaded rows by date range, version or one
 * session. Opening loads the table, fills the version list and records the pickers' starting
 * values as the mark of an unfiltered range. From then on the version box, the right-click and
 * Clear Filter end in refresh, which rebuilds the condition from the current state of the
 * controls, hands it to the base class and then sets what is enabled. A chosen session overrides
 * the dates and the version until it is cleared.
 */
#include "bkwSystemLogViewer.h"

#include "ControlKit.h"
#include "Expr.h"
#include "LogViewerKit.h"
#include "bkCursorAdapter.h"
#include "bkGrid.h"
#include "bkLabelControl.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"
#include "bkwCtrDateTimePicker.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <set>

namespace viewers = bk::forms::viewers;

namespace {

// Empty until setClock fills it; clearDTPickers tests for that and falls back to the system clock.
std::function<QDateTime()>& systemLogClock()
{
    static std::function<QDateTime()> c;
    return c;
}

const QString kCaption = QStringLiteral("System Log Viewer");

} // namespace

bkwSystemLogViewer::bkwSystemLogViewer(QWidget* parent)
    : bkwTableLogViewer(parent), grdSystem(grid),
      ctrDateFrom(bk::ui::namedMember<bkwCtrDateTimePicker>(this, "ctrDateFrom")),
      ctrDateTo(bk::ui::namedMember<bkwCtrDateTimePicker>(this, "ctrDateTo")),
      cboVersionFilter(bk::ui::namedMember<bkIncSearchCombobox>(this, "cboVersionFilter")),
      cmdFilter(bk::ui::namedMember<bkViewerButton>(this, "cmdFilter"))
{
    setName(QStringLiteral("bkwSystemLogViewer"));
    setWindowTitle(kCaption);
    grdSystem->setObjectName(QStringLiteral("grdSystem"));
    for (bkwCtrDateTimePicker* p : {ctrDateFrom, ctrDateTo}) viewers::preparePicker(p);
    cboVersionFilter->setEditable(true);
    cboVersionFilter->setMinimumWidth(120);
    // QComboBox emits activated for a user's choice and not for a change made by code, so filling
    // or resetting the list does not start a refresh from here.
    connect(cboVersionFilter, &QComboBox::activated, this, [this] { refresh(); });
    connect(cboVersionFilter->lineEdit(), &QLineEdit::returnPressed, this, [this] { refresh(); });
    cmdFilter->setText(QStringLiteral("Clear Filter"));
    cmdFilter->action = [this] { clearFilter(); };

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* filters = new QGridLayout();
    filters->addWidget(new QLabel(QStringLiteral("Filter by Date:"), body), 0, 0);
    filters->addLayout(viewers::dateRange(body, ctrDateFrom, ctrDateTo), 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Filter by Version #:"), body), 1, 0);
    auto* version = new QHBoxLayout();
    version->addWidget(cboVersionFilter);
    version->addStretch(1);
    version->addWidget(cmdFilter);
    filters->addLayout(version, 1, 1);
    layout->addLayout(filters);
    layout->addWidget(lblSessionFilter);
    layout->addWidget(grdSystem, 1);
    layout->addWidget(ctrOKCancel, 0, Qt::AlignRight);
    setCentralWidget(body);
    resize(1000, 560);
}

void bkwSystemLogViewer::setClock(std::function<QDateTime()> clock) { systemLogClock() = std::move(clock); }

void bkwSystemLogViewer::addCursorAdapters()
{
    // The adapter is registered as noQuery, and initFiles runs the query itself. The last argument
    // marks a grid cursor, which the base also records as noSave.
    addCursorAdapter(QStringLiteral("bkwSystemLogCursorAdapter"), {}, QStringLiteral("Timestamp"), false, false, true,
                     true);
}

void bkwSystemLogViewer::openRows()
{
    // The order matters: initFiles binds the columns that sortBy searches, and clearDTPickers
    // needs the loaded rows. The starting values are read back from the pickers, not computed, so
    // that getFilterCondition later compares like with like.
    initFiles();
    sortBy("Timestamp", false);
    clearDTPickers();
    m_tInitFrom = viewers::pickerValue(ctrDateFrom);
    m_tInitTo = viewers::pickerValue(ctrDateTo);
    sortBy("Timestamp", true);
    if (bk::CursorPtr c = rows()) c->goTop();
    refresh();
}

void bkwSystemLogViewer::initFiles()
{
    guard("initFiles", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a) return;
        // The whole log, once: filters and sorts work on these rows.
        if (!a->isOpen()) a->query();
        setupGrid();
        // The set drops duplicates and puts the highest text first. The order is that of text, not
        // of numbers: "9.1" comes before "10.2".
        std::set<QString, std::greater<>> versions;
        if (bk::CursorPtr c = rows()) {
            for (bk::RecNo r = 1; r <= c->reccount(); ++r)
                versions.insert(QString::fromStdString(viewers::rtrimmed(c->value(r, "Version"))));
            c->goTop();
        }
        m_versions = bk::Cursor::create("Version C(10)", "SystemVersions");
        // Held to the end of the block, so clearing and refilling the box sends no signals while
        // the list is incomplete.
        const QSignalBlocker block(cboVersionFilter);
        cboVersionFilter->clear();
        for (const QString& v : versions) {
            m_versions->append({bk::Value(v.toStdString())});
            cboVersionFilter->addItem(v);
        }
        // Qt selects the first item added to an empty combo box. Without this reset its text would
        // count as a chosen version at the next getFilterCondition.
        cboVersionFilter->setCurrentIndex(-1);
        cboVersionFilter->setEditText(QString());
        m_versions->goTop();
        refreshGrid();
    });
}

void bkwSystemLogViewer::setupGrid()
{
    bindColumns({{"pk", "PK", 60, "pk"},
                 {"Timestamp", "Timestamp", 170, "Timestamp"},
                 {"Version", "Version", 80, ""},
                 {"SessionID", "Session", 100, "SessionID"},
                 {"Workstation", "Workstation", 140, ""},
                 {"UserName", "Username", 120, ""},
                 {"Message", "Message", 300, ""}});
}

// Sets the pickers to the span of the rows, widened to whole days, by walking them once for the
// earliest and latest Timestamp. The row pointer is put back afterwards; 0 stands for a pointer
// that was at the end, which goes to the top instead.
void bkwSystemLogViewer::clearDTPickers()
{
    guard("clearDTPickers", [&] {
        bk::DateTime first, last;
        if (bk::CursorPtr c = rows()) {
            const bk::RecNo keep = c->eof() ? 0 : c->recno();
            for (c->goTop(); !c->eof(); c->skip(1)) {
                const bk::Value v = c->get("Timestamp");
                // Blank timestamps are passed over, as an empty first or last means that no value
                // has been found yet.
                if (!v.isDateTime() || v.dateTime().isEmpty()) continue;
                if (first.isEmpty() || v.dateTime() < first) first = v.dateTime();
                if (last.isEmpty() || last < v.dateTime()) last = v.dateTime();
            }
            if (keep) c->goTo(keep);
            else c->goTop();
        }
        // An empty log spans today.
        const QDate today = (systemLogClock() ? systemLogClock()() : QDateTime::currentDateTime()).date();
        // Rows from 14:20 on the 5th to 08:10 on the 9th give 00:00:00 on the 5th to 23:59:59 on
        // the 9th.
        viewers::setPicker(ctrDateFrom, QDateTime(first.isEmpty() ? today : viewers::toQDate(first), QTime(0, 0)));
        viewers::setPicker(ctrDateTo, QDateTime(last.isEmpty() ? today : viewers::toQDate(last), QTime(23, 59, 59)));
    });
}

void bkwSystemLogViewer::getFilterCondition(bool fromRightClick)
{
    guard("getFilterCondition", [&] {
        auto params = std::make_shared<bk::Params>();
        QString condition;
        if (!cSessionFilter().isEmpty()) {
            params->set("cSession", bk::Value(cSessionFilter().toStdString()));
            // Compares only as many characters as were entered, so the trimmed text matches a
            // padded field. It is therefore a prefix match: "AB12" also lists "AB12F3".
            condition = QStringLiteral("LEFT(SessionID, LEN(m.cSession)) == m.cSession");
            setWindowTitle(QStringLiteral("SessionID = ") + cSessionFilter());
        } else {
            QStringList parts, said;
            const QDateTime from = viewers::pickerValue(ctrDateFrom), to = viewers::pickerValue(ctrDateTo);
            // Pickers still at their starting values add no date condition. Once either one has
            // moved, both bounds go into the filter.
            if (from != m_tInitFrom || to != m_tInitTo) {
                params->set("tFrom", bk::Value(viewers::toDateTime(from)));
                params->set("tTo", bk::Value(viewers::toDateTime(to)));
                parts << QStringLiteral("BETWEEN(Timestamp, m.tFrom, m.tTo)");
                said << QStringLiteral("Timestamp is between ") + viewers::dateTimeText(from) + QStringLiteral(" and ") +
                            viewers::dateTimeText(to);
            }
            const QString version = cboVersionFilter->currentText().trimmed();
            if (!version.isEmpty()) {
                params->set("cVersion", bk::Value(version.toStdString()));
                // The whole version must match once trailing blanks are gone: "4.1" does not list
                // "4.10".
                parts << QStringLiteral("RTRIM(Version) == m.cVersion");
                said << QStringLiteral("Version = ") + version;
            }
            condition = parts.join(QStringLiteral(" AND "));
            setWindowTitle(said.isEmpty() ? kCaption : kCaption + QStringLiteral(": ") + said.join(QStringLiteral(" and ")));
        }
        // Recorded apart from applying it, because setStates reads cFilter to decide whether Clear
        // Filter is enabled.
        setFilterInForce(condition);
        applyFilter(condition, condition.isEmpty() ? nullptr : params);
        if (!fromRightClick) return;
        bk::CursorPtr c = rows();
        // applyFilter has just gone to the top, so this is the session's first listed row. With no
        // row or a blank timestamp the pickers show 1 January 1900. Their values do not affect the
        // listing while the session is in force, and clearFilter resets them.
        const bk::Value first = c && !c->eof() ? c->get("Timestamp") : bk::Value();
        const QDateTime at = first.isDateTime() && !first.dateTime().isEmpty() ? viewers::toQDateTime(first.dateTime())
                                                                                : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        viewers::setPicker(ctrDateFrom, at);
        viewers::setPicker(ctrDateTo, at);
    });
}

void bkwSystemLogViewer::refresh(bool fromRightClick)
{
    guard("refresh", [&] {
        // The filter comes first, since setStates works from the condition it leaves behind.
        getFilterCondition(fromRightClick);
        setStates();
        setupGrid();
    });
}

void bkwSystemLogViewer::setStates()
{
    const bool session = !cSessionFilter().isEmpty();
    showSessionLabel();
    cmdFilter->setEnabled(session || !cFilter().isEmpty());
    ctrDateFrom->setProperty("Enabled", !session);
    ctrDateTo->setProperty("Enabled", !session);
    cboVersionFilter->setEnabled(!session);
}

void bkwSystemLogViewer::gridRightClick()
{
    guard("gridRightClick", [&] {
        const std::optional<QString> session = askSession();
        // A cancelled prompt leaves the filter and the controls as they were.
        if (!session) return;
        setSessionFilter(*session);
        refresh(true);
    });
}

// Everything getFilterCondition reads has to be reset before the final refresh: a session or
// version left in place would be filtered on again. The filter is also lifted before
// clearDTPickers, which takes the date span from the rows.
void bkwSystemLogViewer::clearFilter()
{
    guard("clearFilter", [&] {
        {
            const QSignalBlocker block(cboVersionFilter);
            cboVersionFilter->setCurrentIndex(-1);
            cboVersionFilter->setEditText(QString());
        }
        ctrDateFrom->setProperty("Enabled", true);
        ctrDateTo->setProperty("Enabled", true);
        viewers::setPicker(ctrDateFrom, m_tInitFrom);
        viewers::setPicker(ctrDateTo, m_tInitTo);
        setFilterInForce({});
        setSessionFilter({});
        setWindowTitle(kCaption);
        applyFilter({}, nullptr);
        clearDTPickers();
        refresh();
    });
}
