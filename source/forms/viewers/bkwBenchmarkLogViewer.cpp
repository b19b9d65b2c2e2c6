/*
 * Shows the benchmark rows in one grid and narrows them in place. openRows reads the table once
 * and fills the two combo boxes with the names and users found in it; after that the button
 * filters by the boxes, and a right-click filters by a session ID. The filter in force, read
 * through cFilter(), is the state these paths share: it decides what the button does, what its
 * caption says and whether the boxes accept input. setStates therefore has to run after every
 * change to it.
 */
#include "bkwBenchmarkLogViewer.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "Expr.h"
#include "LogViewerKit.h"
#include "bkCursorAdapter.h"
#include "bkGrid.h"
#include "bkLabelControl.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <map>
#include <set>

using bk::forms::viewers::rtrimmed;

bkwBenchmarkLogViewer::bkwBenchmarkLogViewer(QWidget* parent)
    : bkwTableLogViewer(parent), grdBenchmark(grid),
      cboNameFilter(bk::ui::namedMember<bkIncSearchCombobox>(this, "cboNameFilter")),
      cboUserNameFilter(bk::ui::namedMember<bkIncSearchCombobox>(this, "cboUserNameFilter")),
      lblRightClick(bk::ui::namedMember<bkLabelControl>(this, "lblRightClick")),
      cmdFilter(bk::ui::namedMember<bkViewerButton>(this, "cmdFilter"))
{
    setName(QStringLiteral("bkwBenchmarkLogViewer"));
    setWindowTitle(QStringLiteral("Benchmark Log Viewer"));
    grdBenchmark->setObjectName(QStringLiteral("grdBenchmark"));
    lblRightClick->setText(QStringLiteral("Right-click on a Session ID to filter by that Session ID"));
    for (bkIncSearchCombobox* box : {cboNameFilter, cboUserNameFilter}) {
        box->setEditable(true);
        box->setMinimumWidth(220);
    }
    // One button serves both ways. It tests cFilter() just as setStates does for the caption, so
    // the text and the action agree.
    cmdFilter->action = [this] {
        if (cFilter().isEmpty()) applyFilter();
        else clearFilter();
    };

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* filters = new QGridLayout();
    filters->addWidget(new QLabel(QStringLiteral("Filter by Name:"), body), 0, 0);
    filters->addWidget(cboNameFilter, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Filter by User Name:"), body), 0, 2);
    filters->addWidget(cboUserNameFilter, 0, 3);
    filters->addWidget(cmdFilter, 0, 4);
    filters->setColumnStretch(5, 1);
    layout->addLayout(filters);
    auto* labels = new QHBoxLayout();
    labels->addWidget(lblRightClick);
    labels->addStretch(1);
    labels->addWidget(lblSessionFilter);
    layout->addLayout(labels);
    layout->addWidget(grdBenchmark, 1);
    layout->addWidget(ctrOKCancel, 0, Qt::AlignRight);
    setCentralWidget(body);
    resize(1120, 560);
    setStates();
}

void bkwBenchmarkLogViewer::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("wxBenchmarkCursorAdapter"), {}, QStringLiteral("StartTime"), false, false, true);
}

// initFiles comes first because it opens the adapter whose rows are then sorted. goTop follows the
// sort, so that the current row is the first in sorted order.
void bkwBenchmarkLogViewer::openRows()
{
    initFiles();
    sortBy("StartTime", true);
    if (bk::CursorPtr c = rows()) c->goTop();
    refreshGrid();
    setStates();
}

void bkwBenchmarkLogViewer::initFiles()
{
    guard("initFiles", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a) return;
        // The whole table, once: filters and sorts work on these rows.
        if (!a->isOpen()) a->query();
        setupGrid();
        // The first spelling met is kept: "Load" followed by "LOAD" gives the single entry "Load".
        // Users are compared as written, so "ann" and "ANN" are two entries. Both containers are
        // ordered, which sorts the box lists.
        std::map<QString, QString> names; // by the upper-case form
        std::set<QString> users;
        if (bk::CursorPtr c = rows())
            for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
                const QString name = QString::fromStdString(rtrimmed(c->value(r, "Name")));
                names.emplace(name.toUpper(), name);
                users.insert(QString::fromStdString(rtrimmed(c->value(r, "UserName"))));
            }
        m_names = bk::Cursor::create("Name C(100), NameUpper C(100)", "BenchmarkNames");
        m_userNames = bk::Cursor::create("UserName C(20)", "BenchmarkUserNames");
        cboNameFilter->clear();
        cboUserNameFilter->clear();
        for (const auto& [up, name] : names) {
            m_names->append({bk::Value(name.toStdString()), bk::Value(up.toStdString())});
            cboNameFilter->addItem(name);
        }
        for (const QString& user : users) {
            m_userNames->append({bk::Value(user.toStdString())});
            cboUserNameFilter->addItem(user);
        }
        // Qt selects the first item added to an empty combo box. Without this reset that name and
        // user would count as entered and applyFilter would use them.
        for (bkIncSearchCombobox* box : {cboNameFilter, cboUserNameFilter}) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    });
}

void bkwBenchmarkLogViewer::setupGrid()
{
    bindColumns({{"pk", "PK", 50, ""},
                 {"Name", "Name", 180, "Name"},
                 {"StartTime", "Start Time", 175, "StartTime"},
                 {"StopTime", "Stop Time", 175, ""},
                 {"Elapsed", "Elapsed", 90, "Elapsed"},
                 {"SessionID", "Session", 90, "SessionID"},
                 {"ComputerName", "Computer Name", 120, ""},
                 {"UserName", "User Name", 100, "UserName"},
                 {"Version", "Version", 70, "Version"}});
}

// Builds the condition and, as a side effect, a new m_params with the values it refers to, so it
// must run before m_params is handed on. A session filter wins and the boxes are then ignored.
// Session "AB1" also keeps "AB12", since only the first three characters are compared. Returns an
// empty string when nothing is entered.
QString bkwBenchmarkLogViewer::getFilterCondition()
{
    m_params = std::make_shared<bk::Params>();
    if (!cSessionFilter().isEmpty()) {
        m_params->set("cSession", bk::Value(cSessionFilter().toStdString()));
        return QStringLiteral("LEFT(SessionID, LEN(m.cSession)) == m.cSession");
    }
    QStringList parts;
    const QString name = cboNameFilter->currentText().trimmed();
    const QString user = cboUserNameFilter->currentText().trimmed();
    if (!name.isEmpty()) {
        m_params->set("cName", bk::Value(name.toStdString()));
        // The value travels as a parameter, so a quote in a name cannot break the expression.
        parts << QStringLiteral("RTRIM(Name) == m.cName");
    }
    if (!user.isEmpty()) {
        m_params->set("cUserName", bk::Value(user.toStdString()));
        parts << QStringLiteral("RTRIM(UserName) == m.cUserName");
    }
    return parts.join(QStringLiteral(" AND "));
}

void bkwBenchmarkLogViewer::applyFilter()
{
    guard("applyFilter", [&] {
        const QString condition = getFilterCondition();
        // With nothing entered, the rows and the filter in force stay as they are.
        if (condition.isEmpty()) {
            bk::AppServices::current().postMessage(QStringLiteral("No filter specified"));
            return;
        }
        setFilterInForce(condition);
        bkwTableLogViewer::applyFilter(condition, m_params);
        setStates();
    });
}

void bkwBenchmarkLogViewer::clearFilter()
{
    guard("clearFilter", [&] {
        for (bkIncSearchCombobox* box : {cboNameFilter, cboUserNameFilter}) {
            box->setCurrentIndex(-1);
            // Needed besides the index: typed text can stand in the box while the index is already
            // -1, and setting -1 again would leave it there.
            box->setEditText(QString());
        }
        setFilterInForce({});
        // A session left here would take precedence over the boxes at the next applyFilter.
        setSessionFilter({});
        bk::CursorPtr c = rows();
        // Record numbers start at 1, so 0 can mark that there is no current row to return to.
        const bk::RecNo kept = c && !c->eof() ? c->recno() : 0;
        bkwTableLogViewer::applyFilter({}, nullptr);
        if (c && kept) c->goTo(kept);
        refreshGrid();
        setStates();
    });
}

void bkwBenchmarkLogViewer::gridRightClick()
{
    guard("gridRightClick", [&] {
        const std::optional<QString> session = askSession();
        if (!session) return;
        // Must precede setSessionFilter, because clearFilter empties the session as well.
        if (!cFilter().isEmpty()) clearFilter();
        setSessionFilter(*session);
        applyFilter();
    });
}

void bkwBenchmarkLogViewer::setStates()
{
    const bool filtered = !cFilter().isEmpty();
    cmdFilter->setText(filtered ? QStringLiteral("Clear Filter") : QStringLiteral("Apply Filter"));
    // The boxes are locked while a filter is in force, so it has to be cleared before another name
    // or user can be entered.
    cboNameFilter->setEnabled(!filtered);
    cboUserNameFilter->setEnabled(!filtered);
    showSessionLabel();
    setupGrid();
}
