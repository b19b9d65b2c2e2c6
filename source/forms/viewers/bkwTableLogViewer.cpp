/*
 * Carries what the log viewers share: making the table adapters, filtering and sorting the loaded
 * rows, and asking for a session. init drives the opening by calling the subclass's
 * addCursorAdapters and then its openRows. The first adapter made is the viewer's table, and the
 * row, filter and column helpers work through it. A subclass binds its columns before it sorts,
 * because sortBy looks its tag up in the columns last bound.
 */
#include "bkwTableLogViewer.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "Expr.h"
#include "LogViewerKit.h"
#include "bkColumn.h"
#include "bkCursorAdapter.h"
#include "bkGrid.h"
#include "bkLabelControl.h"

namespace {
// The width of a session in the log tables.
constexpr int kSessionWidth = 10;
} // namespace

bkwTableLogViewer::bkwTableLogViewer(QWidget* parent)
    : bkLogViewer(Session::Private, parent), grid(bk::ui::namedMember<bkGrid>(this, "grid")),
      lblSessionFilter(bk::ui::namedMember<bkLabelControl>(this, "lblSessionFilter"))
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setProperty("lMakeSortHeaderBold", true);
    showSessionLabel();
}

// Runs before the base class destructor, so the adapters are released while the bkLogViewer part
// of the object still exists.
bkwTableLogViewer::~bkwTableLogViewer()
{
    for (const auto& row : m_rows)
        if (row.adapter) bk::MemberKit::release(row.adapter);
}

// The subclass hooks are called from here and not from the constructor, where a virtual call would
// not reach the subclass. opened turns true only after openRows returns; any earlier exit makes
// init answer false without running the base init.
bool bkwTableLogViewer::init(const QVariantList& values)
{
    bool opened = false;
    guard("init", [&] {
        addCursorAdapters();
        if (m_lDataOpenFailed || !oCursor()) {
            bk::AppServices::current().postMessage(windowTitle() + QStringLiteral(" open failed: Could not load data."));
            return;
        }
        openRows();
        opened = true;
    });
    return opened && bkLogViewer::init(values);
}

bkCursorAdapter* bkwTableLogViewer::addCursorAdapter(const QString& className, const QString& classLib,
                                                     const QString& order, bool descending, bool noSave, bool noQuery,
                                                     bool gridCursor)
{
    bkCursorAdapter* adapter = bk::ui::makeCursorAdapter(className, classLib, *privateSession());
    // One adapter that cannot be made is enough to stop the viewer from opening, even if others
    // were made, because init tests this flag.
    if (!adapter) {
        m_lDataOpenFailed = true;
        return nullptr;
    }
    m_rows.push_back({adapter, order, descending, noSave || gridCursor, noQuery});
    return adapter;
}

QObject* bkwTableLogViewer::getCursorAdapter(const QVariant& search) const
{
    // Non-empty text is taken as an alias and nothing else: "2" looks for a table named 2, not for
    // the second position, and a miss gives null. Other values go to the shared search.
    if (search.typeId() == QMetaType::QString && !search.toString().isEmpty()) {
        for (const auto& row : m_rows)
            if (row.adapter && row.adapter->alias().compare(search.toString(), Qt::CaseInsensitive) == 0)
                return row.adapter;
        return nullptr;
    }
    return bk::ui::findCursorAdapter(m_rows, search);
}

bkCursorAdapter* bkwTableLogViewer::oCursor() const { return m_rows.empty() ? nullptr : m_rows.front().adapter.data(); }

QObject* bkwTableLogViewer::oCursorObject() const { return oCursor(); }

bk::CursorPtr bkwTableLogViewer::rows() const
{
    bkCursorAdapter* a = oCursor();
    return a ? a->cursor() : nullptr;
}

// Returns to the top because the row that was current may not meet the new condition. cFilter is
// not touched here; the caller records it with setFilterInForce.
void bkwTableLogViewer::applyFilter(const QString& condition, std::shared_ptr<const bk::Params> params)
{
    bk::CursorPtr c = rows();
    if (!c) return;
    c->setFilter(condition.toStdString(), std::move(params));
    c->goTop();
    refreshGrid();
}

// The grid follows the table's pointer.
void bkwTableLogViewer::refreshGrid() { grid->Refresh(); }

std::optional<QString> bkwTableLogViewer::askSession()
{
    bk::CursorPtr c = rows();
    const QString initial =
        c && !c->eof() ? QString::fromStdString(bk::forms::viewers::rtrimmed(c->get("SessionID"))) : QString();
    std::optional<QString> entered =
        bk::forms::viewers::askSessionID(this, QStringLiteral("Select Session ID"), initial);
    if (!entered) return std::nullopt;
    // Trimming comes before the cut, so leading blanks do not use up the width: "  ab12cd34ef56"
    // becomes "AB12CD34EF". An empty entry returns empty text, which is not the same as the
    // nullopt of a cancel.
    return entered->toUpper().trimmed().left(kSessionWidth);
}

void bkwTableLogViewer::showSessionLabel()
{
    lblSessionFilter->setText(m_cSessionFilter.isEmpty()
                                  ? QStringLiteral("Right-click on a Session ID to filter by Session ID")
                                  : QStringLiteral("Filtered on Session ID: ") + m_cSessionFilter);
}

// Columns are numbered from 1 in the order given. The kept copy holds only pointers to the texts,
// so callers must pass strings that outlive the viewer, such as literals.
void bkwTableLogViewer::bindColumns(const std::vector<Column>& columns)
{
    bkCursorAdapter* a = oCursor();
    if (!a) return;
    m_columns = columns;
    const QString alias = a->alias();
    bk::SessionScope scope(a->workSession());
    int n = 0;
    for (const Column& c : columns) {
        ++n;
        const bool session = QLatin1String(c.field) == QLatin1String("SessionID");
        grid->setupColumn(n, alias + QLatin1Char('.') + QLatin1String(c.field), QLatin1String(c.caption), c.width,
                          session ? QStringLiteral("bkGridTextBox") : QStringLiteral("bkTextBox"), QString());
        grid->setHeaderTag(n, QLatin1String(c.tag));
        // The cell gets the handler by name, so a viewer with a SessionID column needs an
        // invokable gridRightClick.
        if (session && grid->column(n) && grid->column(n)->cellControl)
            grid->column(n)->cellControl->setProperty("cRightClickMethod", QStringLiteral("gridRightClick"));
    }
}

// Does nothing when no bound column has the tag.
void bkwTableLogViewer::sortBy(const char* tag, bool descending)
{
    int n = 0;
    for (const Column& c : m_columns) {
        ++n;
        if (QLatin1String(c.tag) == QLatin1String(tag)) {
            // The grid flips a sort already in force: it is asked only when
            // the direction differs.
            bk::CursorPtr rowsNow = rows();
            const bool same = grid->nTag() > 0 && rowsNow &&
                              QString::fromStdString(rowsNow->order()).compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
            // With Timestamp ascending in force, asking for ascending does nothing and asking for
            // descending calls the grid. A null cursor makes same false, so the direction is not
            // read from it.
            if (!same || rowsNow->orderDescending() != descending) grid->setOrder(QString::fromLatin1(tag), grid->column(n), descending);
            return;
        }
    }
}
