/*
 * Drives a maintenance form with two pages: a grid page that lists and filters records, and an
 * edit page for one record. init makes the table objects, queries them and binds the grid; after
 * that, row changes, filter text and buttons lead to refreshGridPage, which brings grid, buttons
 * and counts into line. The list may come from the main table, the first row of m_rows, or from a
 * separate grid cursor whose key then selects the one record the main table loads. edit opens page
 * 2, and save, cancelEdit or resetFormState lead back to page 1. save and delete_ each run inside
 * a transaction of the form's private session.
 */
#include "bkMaintForm.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "CursorAdapterRows.h"
#include "DrawingHold.h"
#include "CursorTableModel.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "bkCommandButton.h"
#include "bkContainerControl.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkLabelControl.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkWaitMessage.h"
#include "bkErrorMgr.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QUuid>

using namespace bk;
using bk::ui::DrawingHold;

namespace {

// Delete is a keyword here: the form's operation is delete_.
class MaintDeleteButton : public bkDeleteButton {
public:
    using bkDeleteButton::bkDeleteButton;
    void onClick() override { bk::ui::callHost(this, "delete_"); }
};

// The Edit page's Cancel ends the edit, not the form.
class EditCancelButton : public bkCancelButton {
public:
    using bkCancelButton::bkCancelButton;
    void onClick() override { bk::ui::callHost(this, "cancelEdit"); }
};

} // namespace

bkMaintForm::bkMaintForm(QWidget* parent) : bkMaintForm(parent, true) {}

// Members are initialised in the order the class declares them, so the frame must be declared
// before its pages, the pages before their controls, and ctrSaveCancel before its two buttons.
// Without withGrid grdSelect stays null, which is why later code tests it before use.
bkMaintForm::bkMaintForm(QWidget* parent, bool withGrid)
    : bkForm(Session::Private, parent), pgfData(bk::ui::namedMember<bkPageFrame>(this, "pgfData")),
      bkPage1(pgfData->addPage(QStringLiteral("Grid"))), bkPage2(pgfData->addPage(QStringLiteral("Edit"))),
      oFind(bk::ui::namedMember<bkClearableTextbox>(bkPage1, "oFind")), grdSelect(withGrid ? bk::ui::namedMember<bkSelectionGrid>(bkPage1, "grdSelect") : nullptr),
      cmdEdit(bk::ui::namedMember<bkEditButton>(bkPage1, "cmdEdit")), cmdClose(bk::ui::namedMember<bkCloseButton>(bkPage1, "cmdClose")),
      cmdAdd(bk::ui::namedMember<bkAddButton>(bkPage1, "cmdAdd")), cmdDelete(bk::ui::namedMember<MaintDeleteButton>(bkPage1, "cmdDelete")),
      lblRecordsDisplayed(bk::ui::namedMember<bkLabelControl>(bkPage1, "lblRecordsDisplayed")),
      lblFilterCount(bk::ui::namedMember<bkLabelControl>(bkPage1, "lblFilterCount")),
      ctrSaveCancel(bk::ui::namedMember<bkContainerControl>(bkPage2, "ctrSaveCancel")),
      cmdCancel(bk::ui::namedMember<EditCancelButton>(ctrSaveCancel, "cmdCancel")), cmdSave(bk::ui::namedMember<bkSaveButton>(ctrSaveCancel, "cmdSave")),
      oWait(new bkWaitMessage(this))
{
    setName(QStringLiteral("bkMaintForm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(640, 480);
    bkPage1->setObjectName(QStringLiteral("bkPage1"));
    bkPage2->setObjectName(QStringLiteral("bkPage2"));
    // The operations switch pages, never the user.
    pgfData->tabBar()->hide();
    pgfData->setDocumentMode(true);
    setCentralWidget(pgfData);

    oFind->setTextBoxLabel(QStringLiteral("Filter"));
    oFind->setGeometry(8, 8, 220, 22);
    lblRecordsDisplayed->setText(QStringLiteral("Records displayed:"));
    lblFilterCount->setText(QStringLiteral("0"));
    cmdCancel->setText(QStringLiteral("Cancel"));
    cmdSave->setText(QStringLiteral("Save"));
    ctrSaveCancel->setGeometry(8, 8, 180, 28);
    cmdCancel->setGeometry(0, 0, 84, 26);
    cmdSave->setGeometry(92, 0, 84, 26);

    oFind->filterWhenSettled(this, [this](const QString& value) { findTextSettled(value); }, "bkMaintForm.tmrFind");
    // The tab index counts from 0 while setActivePage counts from 1, so index 0 here is page 1,
    // the grid. m_gridReady holds back page changes that come while init is still building the
    // form.
    connect(pgfData, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0 && m_gridReady) atBoundary([this] { gridPageActivated(); }, "bkMaintForm.bkPage1.activate");
    });
    if (!grdSelect) return;
    connect(grdSelect, &QAbstractItemView::doubleClicked, this, [this] { atBoundary([this] { edit(); }, "grdSelect.dblClick"); });
    grdSelect->installEventFilter(this);
}

bkMaintForm::~bkMaintForm() = default;

bool bkMaintForm::init(const QVariantList& values)
{
    // The order matters: the tables must exist before query, and be queried before setupGrid binds
    // the grid to one of them. query's own answer is not used, since a table that fails to load is
    // recorded in m_lDataOpenFailed and handled below. The lambda itself can only answer true, so
    // ok is false just when the guard gave its fallback.
    bool ok = guardOr("init", false, [&] {
        addCursorAdapters();
        addFilterFields();
        query();
        // The grid's own control over the edit operations.
        for (bkCommandButton* b : {static_cast<bkCommandButton*>(cmdEdit), static_cast<bkCommandButton*>(cmdClose),
                                   static_cast<bkCommandButton*>(cmdAdd), static_cast<bkCommandButton*>(cmdDelete),
                                   static_cast<bkCommandButton*>(cmdCancel), static_cast<bkCommandButton*>(cmdSave)})
            b->init();
        oWait->init();
        setupGrid();
        pgfData->init();
        m_gridReady = true;
        // Watched only from here: a filter installed by the constructor would
        // reach a derived form's eventFilter before that form's members exist.
        bkPage1->installEventFilter(this);
        gridPageActivated();
        return true;
    });
    if (!ok) return false;
    AppServices& app = AppServices::current();
    app.trace(QStringLiteral("Form instantiation complete."), QStringLiteral("bkMaintForm.init"));
    // Set by addCursorAdapter or query. The form is refused here with one message that carries the
    // first error met, before the base class's init runs.
    if (m_lDataOpenFailed) {
        QString message = windowTitle() + QStringLiteral(" open failed: Could not load data.");
        if (!m_cDataOpenError.isEmpty()) message += QLatin1Char(' ') + m_cDataOpenError;
        app.postMessage(message);
        return false;
    }
    return bkForm::init(values);
}

// ====================================================================== adapters

bkCursorAdapter* bkMaintForm::addCursorAdapter(const QString& className, const QString& classLib, const QString& order,
                                               bool descending, bool noSave, bool noQuery, bool gridCursor)
{
    return guardOr("addCursorAdapter", static_cast<bkCursorAdapter*>(nullptr), [&]() -> bkCursorAdapter* {
        bkCursorAdapter* adapter = bk::ui::makeCursorAdapter(className, classLib, *privateSession());
        if (!adapter) {
            m_lDataOpenFailed = true;
            // Only the first failure is kept, as later ones often follow from it.
            if (m_cDataOpenError.isEmpty())
                m_cDataOpenError = QStringLiteral("No table object could be made (") + className + QStringLiteral(").");
            return nullptr;
        }
        // A grid cursor serves the list only, so its row is marked no-save whatever the caller
        // passed, and neither save nor revertEdit touches it.
        bk::ui::placeCursorAdapter(m_rows, AdapterRow{adapter, order, descending, noSave || gridCursor, noQuery});
        if (m_lUseGridCursor && gridCursor) {
            // Taken after the row was placed, so it is the row's number counted from 1: a grid
            // cursor added after the main table gets 2 and is read back as m_rows[1].
            m_nGridCursorIndex = int(m_rows.size());
            m_oGridCursor = adapter;
            connect(adapter, &bkRecordInterface::onRecordPointerChange, this, [this](const QVariant& pk) {
                // The main table is looked up when the signal arrives, not captured, so a replaced
                // or released one is never used here.
                if (bkCursorAdapter* main = oCursor()) main->queryByPK(pk.toLongLong());
            });
        }
        return adapter;
    });
}

// Needs at least one row. Releasing the adapters leaves an empty one, so the answer is then null
// rather than a read past the end.
bkCursorAdapter* bkMaintForm::oCursor() const { return m_rows.front().adapter; }
QObject* bkMaintForm::oCursorObject() const { return oCursor(); }
QObject* bkMaintForm::oWaitObject() const { return oWait; }
QObject* bkMaintForm::oGridCursorObject() const { return m_oGridCursor; }

bkCursorAdapter* bkMaintForm::getGridCursorAdapter() const
{
    // An index outside 1 to the row count means there is no grid cursor and gives null; callers
    // then fall back to the main table or skip the list's own steps.
    return m_nGridCursorIndex >= 1 && m_nGridCursorIndex <= int(m_rows.size())
               ? m_rows[size_t(m_nGridCursorIndex - 1)].adapter.data()
               : nullptr;
}

bkCursorAdapter* bkMaintForm::listAdapter() const
{
    // The table the grid shows, filters and counts. Everything about the list goes through here,
    // while edits go to oCursor().
    if (m_lUseGridCursor)
        if (bkCursorAdapter* g = getGridCursorAdapter()) return g;
    return oCursor();
}

QObject* bkMaintForm::getCursorAdapter(const QVariant& search) const { return cursorAdapter(search); }

bkCursorAdapter* bkMaintForm::cursorAdapter(const QVariant& search) const { return bk::ui::findCursorAdapter(m_rows, search); }

QVariantList bkMaintForm::aCursorAdapters() const { return bk::ui::cursorAdapterRows(m_rows); }

void bkMaintForm::addFilterField(const QString& field)
{
    // A list holding one empty text counts as empty, so the first field replaces that text instead
    // of standing after it.
    if (m_aFilterFields.size() == 1 && m_aFilterFields.front().isEmpty())
        m_aFilterFields.front() = field;
    else
        m_aFilterFields << field;
}

bool bkMaintForm::query(const QString& alias)
{
    return guardOr("query", false, [&] {
        trace(QStringLiteral("Begin form instantiation."), "bkMaintForm.query", false);
        if (!oCursor()) return false;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            AdapterRow& r = m_rows[i];
            if (!r.adapter || r.noQuery) continue;
            // With a grid cursor the main table is not loaded in full. It is passed over here,
            // even when the alias names it, and gets its single record by key after the loop.
            if (m_lUseGridCursor && i == 0) {
                r.adapter->setProperty("lAutoQuery", false);
                continue;
            }
            // The alias matches by its beginning, case ignored: "cust" loads both CUSTOMER and
            // CUSTTYPE. An empty alias loads every row not marked no-query.
            if (!alias.isEmpty() && !r.adapter->alias().startsWith(alias, Qt::CaseInsensitive)) continue;
            // A failed table does not end the loop; the rest are still loaded, and init decides at
            // the end.
            if (!bk::ui::loadCursorAdapter(r)) {
                m_lDataOpenFailed = true;
                if (m_cDataOpenError.isEmpty()) {
                    const QString why = r.adapter->property("cErrorText").toString().trimmed();
                    m_cDataOpenError = QStringLiteral("The table ") + r.adapter->alias() + QStringLiteral(" could not be read") +
                                       (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why);
                }
            }
        }
        // The main table follows the row the grid cursor stands on. Key 0 stands for no row when
        // the list is at its end.
        if (m_lUseGridCursor)
            if (bkCursorAdapter* g = getGridCursorAdapter()) oCursor()->queryByPK(g->eof() ? 0 : g->getPK());
        return true;
    });
}

void bkMaintForm::releaseCursorAdapters()
{
    // The grid cursor is also one of the rows, so this second pointer is dropped before the rows
    // release the object.
    m_oGridCursor = nullptr;
    bk::ui::releaseCursorAdapters(m_rows);
}

// ====================================================================== grid page

void bkMaintForm::setupGrid()
{
    bkCursorAdapter* a = listAdapter();
    if (!a || !grdSelect) return;
    SessionScope scope(*privateSession());
    a->setupSelectGrid(*grdSelect);
    // The grid moves its cursor first; the form follows the new row.
    disconnect(m_rowChange);
    // setupGrid runs again when a re-query replaced the cursor, and the view may then have another
    // selection model. The connection is made anew each time, and dropping the earlier one keeps
    // one row change from running gridRowChanged twice.
    m_rowChange = connect(grdSelect->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                          [this] { atBoundary([this] { gridRowChanged(); }, "grdSelect.afterRowColChange"); });
}

void bkMaintForm::gridRowChanged()
{
    bkCursorAdapter* main = oCursor();
    if (!main) return;
    bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr;
    if (!grid) {
        main->checkRecordPointer();
        main->recordRefresh();
    } else {
        grid->checkRecordPointer();
        grid->recordRefresh();
        const int64_t key = grid->eof() ? 0 : grid->getPK();
        // The main table is loaded by the key of the grid's row. A count of 0 means that record
        // cannot be read any more, so the list is out of date.
        if (main->queryByPK(key) == 0) {
            // The record went elsewhere meanwhile: back one row and re-read the list.
            oWait->waitMessage(QStringLiteral("Refreshing..."));
            DrawingHold hold(this);
            grid->skip(-1);
            // The key of the row before is noted ahead of the re-read, because cursorRefresh may
            // change where rows stand. If that row has gone too, or there was none before it, the
            // list goes to its top.
            const int64_t keep = grid->bof() ? 0 : grid->getPK();
            grid->cursorRefresh();
            if (!grid->seek(Value(keep), QStringLiteral("pk"))) grid->goTop();
            oWait->clear();
        }
    }
    refreshGridPage();
}

void bkMaintForm::filterGrid(const QString& value, const QString& filter)
{
    guard("filterGrid", [&] {
        bkCursorAdapter* a = listAdapter();
        if (!a || !a->isOpen()) return;
        // The key is noted before the filter changes. If the record still passes the new filter
        // the list stays on it; otherwise, or when there was no record, it goes to the first row
        // that passes.
        const int64_t keep = a->eof() ? 0 : a->getPK();
        a->setFilter(filterCondition(value, m_aFilterFields, filter, filterGridHook()));
        if (grdSelect) grdSelect->Refresh();
        if (keep == 0 || !a->seek(Value(keep), QStringLiteral("pk"))) a->goTop();
        refreshGridPage();
    });
}

QString bkMaintForm::filterCondition(const QString& value, const QStringList& fields, const QString& filter,
                                     const QString& hook)
{
    // Blank names are left out, since UPPER() of nothing would spoil the whole condition. With no
    // field left the typed value has no effect, and only filter and hook count.
    QStringList registered;
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty()) registered << f;
    QString textPart;
    if (!value.isEmpty() && !registered.isEmpty()) {
        // The value as a literal of the language: nothing of it is read as condition.
        const QString literal = QString::fromStdString(bk::quote(Value(value.toStdString())));
        QStringList parts;
        // Only the field is put in upper case, so the value must arrive in upper case to match.
        // For a literal L and the fields NAME and CITY the text part becomes (L $ UPPER(NAME) OR L
        // $ UPPER(CITY)).
        for (const QString& f : registered) parts << literal + QStringLiteral(" $ UPPER(") + f + QLatin1Char(')');
        textPart = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // Parts are joined by AND, each in its own parentheses so that an OR inside one cannot reach
    // into another. With text part (T), filter F and hook H the result is (H) AND ((F) AND (T));
    // with the hook alone it is just H, and with nothing at all it is empty.
    QString condition = textPart;
    if (!filter.isEmpty())
        condition = textPart.isEmpty() ? filter : QLatin1Char('(') + filter + QStringLiteral(") AND ") + textPart;
    if (!hook.isEmpty())
        condition = condition.isEmpty() ? hook : QLatin1Char('(') + hook + QStringLiteral(") AND (") + condition + QLatin1Char(')');
    return condition;
}

void bkMaintForm::gridPageActivated()
{
    // The filter is applied again from the text in the box each time the page comes up. filterGrid
    // returns early when the list's table is not open, so the refresh at the end is what still
    // sets buttons and counts in that case.
    filterGrid(bk::ui::filterText(oFind->txtFind->text()));
    if (grdSelect) grdSelect->resizeColumnsToContents();
    refreshGridPage();
}

void bkMaintForm::refreshGridPage()
{
    guard("refreshGridPage", [&] {
        bkCursorAdapter* a = listAdapter();
        if (a && grdSelect) {
            // A re-query replaced the cursor: the grid binds to the new one.
            auto* model = qobject_cast<CursorTableModel*>(grdSelect->model());
            if (model && model->cursor() != a->cursor()) setupGrid();
        }
        if (grdSelect) grdSelect->Refresh();
        bkPage1->refresh();
        bkCursorAdapter* main = oCursor();
        // Two counts are in use: the buttons depend on the main table, which is the one edited and
        // deleted from, while the label shows how many rows of the list pass the filter. With a
        // grid cursor these are different tables.
        const int mainCount = main && main->isOpen() ? main->nFilterCount() : 0;
        cmdEdit->setEnabled(!m_lReadOnly && mainCount > 0);
        cmdAdd->setVisible(m_lCanAdd);
        cmdDelete->setEnabled(m_lCanDelete && mainCount > 0);
        lblFilterCount->setText(QString::number(a && a->isOpen() ? a->nFilterCount() : 0));
        // Comes after the new count is set, because the label's width and place are worked out
        // from its text.
        placeCountLabels();
    });
}

void bkMaintForm::placeCountLabels()
{
    // Laid out from the right edge inwards, with a margin of 8. On a page 640 by 480, right is 632
    // and buttonsTop 446; the grid gets 624 by 402, the three buttons start at 8, 100 and 192, and
    // Close starts at 548.
    const int right = bkPage1->width() - 8;
    const QFontMetrics fm(lblFilterCount->font());
    const int countWidth = fm.horizontalAdvance(lblFilterCount->text()) + 2;
    lblFilterCount->setGeometry(right - countWidth, 8, countWidth, 20);
    const int captionWidth = QFontMetrics(lblRecordsDisplayed->font()).horizontalAdvance(lblRecordsDisplayed->text()) + 2;
    lblRecordsDisplayed->setGeometry(lblFilterCount->x() - 4 - captionWidth, 8, captionWidth, 20);
    const int gridTop = 38;
    const int buttonsTop = bkPage1->height() - 34;
    // The lower bound of 0 keeps a very small page from giving the grid a negative size.
    if (grdSelect) grdSelect->setGeometry(8, gridTop, std::max(0, bkPage1->width() - 16), std::max(0, buttonsTop - gridTop - 6));
    int x = 8;
    for (QWidget* b : {static_cast<QWidget*>(cmdEdit), static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdDelete)}) {
        b->setGeometry(x, buttonsTop, 84, 26);
        x += 92;
    }
    cmdClose->setGeometry(right - 84, buttonsTop, 84, 26);
}

void bkMaintForm::resizeEvent(QResizeEvent* e)
{
    bkForm::resizeEvent(e);
    // Before init has finished the page is not laid out from here; refreshGridPage, called at the
    // end of init, does it first.
    if (m_gridReady) placeCountLabels();
}

void bkMaintForm::find(const QVariant& value, const QString& tag)
{
    guard("find", [&] {
        bkCursorAdapter* main = oCursor();
        if (!main) return;
        const Value v = QObjectAdapter::toValue(value);
        if (!main->find(v, tag))
            AppServices::current().postMessage(QString::fromStdString(v.toString()) + QStringLiteral(" not found."));
        else if (QWidget* list = listControl())
            list->setFocus();
        refreshGridPage();
    });
}

void bkMaintForm::cancel()
{
    emit cancelling();
    bkForm::cancel();
}

bool bkMaintForm::release()
{
    const bool gone = bkForm::release();
    // Only a form that stays is reset. After a true answer no member is touched, as the object may
    // be gone.
    if (!gone) resetFormState();
    return gone;
}

bool bkMaintForm::closeRequest()
{
    // A true answer returns at once, without another use of the form. When release() refuses, it
    // has already reset the form, and the base class is then asked in its turn.
    if (release()) return true;
    const bool close = bkForm::closeRequest();
    if (!close) resetFormState();
    return close;
}

void bkMaintForm::revertEdit()
{
    // Rows marked no-save are skipped, just as save skips them, so a grid cursor keeps its state.
    // Clearing m_lAdding here keeps the next save from treating its record as a new one.
    for (const AdapterRow& r : m_rows)
        if (r.adapter && !r.noSave) r.adapter->cancel();
    m_lAdding = false;
    m_lCanceled = true;
}

void bkMaintForm::resetFormState()
{
    guard("resetFormState", [&] {
        // An edit still open is reverted first: moving to the first record
        // would otherwise write it under row buffering.
        if (pgfData->activePage() == 2) {
            revertEdit();
            pgfData->setActivePage(1);
        }
        // The filter goes with its text at once, so the first record is the
        // table's first, not the first one the old filter passed.
        oFind->txtFind->setValue(QString());
        filterGrid(QString());
        // filterGrid tries to stay on the record it found, so the move to the first record has to
        // be made separately, after it.
        if (bkCursorAdapter* main = oCursor(); main && main->isOpen()) main->goTop();
        refreshGridPage();
    });
}

void bkMaintForm::releaseMembers()
{
    bkForm::releaseMembers();
    releaseCursorAdapters();
    // The controls on the pages are children of the pages, not of the form, so they need a walk of
    // their own.
    bk::ui::releasePageMembers(*pgfData);
}

// ====================================================================== editing

bool bkMaintForm::postDelete()
{
    // The answer becomes part of delete_'s result, so an override that returns false makes the
    // delete report as failed.
    if (QWidget* list = listControl()) list->setFocus();
    return true;
}

void bkMaintForm::edit(bool add)
{
    guard("edit", [&] {
        DrawingHold hold(this);
        m_cEditSession = QUuid::createUuid().toString(QUuid::WithoutBraces);
        bkCursorAdapter* main = oCursor();
        if (m_lReadOnly || !main) return;
        if (add) {
            // m_lAdding stays set until save succeeds or the edit is reverted; save uses it to
            // decide whether the list must be read again in full.
            main->new_();
            m_lAdding = true;
        } else {
            main->recordRefresh();
        }
        refreshCursors();
        // Shown last, once the record and the other cursors are up to date, so the edit page does
        // not come up with the previous record.
        pgfData->setActivePage(2);
    });
}

// The adapters are made in this same private session, so begin, commit and rollback cover what
// they write.
CatalogTransactions& bkMaintForm::transactions() { return CatalogTransactions::of(*privateSession()); }

void bkMaintForm::trace(const QString& message, const char* origin, bool verbose)
{
    AppServices::current().trace(message, QString::fromLatin1(origin), true, verbose);
}

QWidget* bkMaintForm::listControl() const
{
    // A tree named tvSelect placed directly on the grid page takes precedence over the grid. The
    // result is null when the form has neither, so callers test it.
    if (auto* tree = bkPage1->findChild<QWidget*>(QStringLiteral("tvSelect"), Qt::FindDirectChildrenOnly)) return tree;
    return grdSelect;
}

bool bkMaintForm::saveMembers(QString& failed)
{
    const auto nameOf = [](QObject* m) {
        const MemberKit* kit = MemberKit::of(m);
        return kit && !kit->name().isEmpty() ? kit->name() : m->objectName();
    };
    const auto saveOne = [&](QObject* m) {
        trace(QStringLiteral("Calling ") + nameOf(m) + QStringLiteral(".save()"), "bkMaintForm.save");
        if (bk::ui::callSave(m)) return true;
        failed = nameOf(m);
        return false;
    };
    // Stops at the first member that fails and leaves its name in failed, unlike a container's
    // save(), which goes on through all its members. Each page is saved before the members on it,
    // and children outside the kit are passed over.
    for (QObject* m : children()) {
        if (m == pgfData) {
            // The page frame's save, member by member, so a failing panel is named.
            trace(QStringLiteral("Calling pgfData.save()"), "bkMaintForm.save");
            for (int n = 1; n <= pgfData->count(); ++n)
                if (bkPage* p = pgfData->page(n)) {
                    if (!saveOne(p)) return false;
                    for (QObject* pm : p->members())
                        if (!saveOne(pm)) return false;
                }
            continue;
        }
        if (MemberKit::of(m) && !saveOne(m)) return false;
    }
    return true;
}

bool bkMaintForm::save()
{
    return guardOr("save", false, [&] {
        trace(QStringLiteral("Save begins"), "bkMaintForm.save");
        QWidget* list = listControl();
        bkCursorAdapter* main = oCursor();
        if (!main) return false;
        trace(QStringLiteral("Calling validate()"), "bkMaintForm.save");
        // Checked before the transaction begins, so a refused validation has nothing to roll back
        // and the edit page stays as it is.
        if (!validate()) return false;
        trace(QStringLiteral("Posting save message"), "bkMaintForm.save");
        oWait->waitMessage(QStringLiteral("Saving..."));
        DrawingHold hold(this);
        CatalogTransactions& tx = transactions();
        tx.begin();
        QString error;
        try {
            // preSave runs inside the transaction, so what it writes is undone together with a
            // failed save.
            preSave();
            QString failedMember;
            if (!saveMembers(failedMember)) error = QStringLiteral("Unable to save ") + failedMember + QLatin1Char('.');
            // The test of error in the loop's condition means that a member that failed to save
            // keeps every table from being saved.
            for (size_t i = 0; error.isEmpty() && i < m_rows.size(); ++i) {
                const AdapterRow& r = m_rows[i];
                if (!r.adapter || r.noSave) continue;
                trace(QStringLiteral("Calling ") + r.adapter->name() + QStringLiteral(".save()"), "bkMaintForm.save");
                if (!r.adapter->save()) {
                    error = QStringLiteral("Unable to save ") + r.adapter->alias() + QLatin1Char('.');
                    break;
                }
                trace(QStringLiteral("Saved ") + r.adapter->alias(), "bkMaintForm.save", false);
            }
        } catch (...) {
            // The transaction never stays open past the save.
            tx.rollback();
            throw;
        }
        trace(QStringLiteral("Refreshing form"), "bkMaintForm.save");
        // Drawing resumes before either outcome is reported, so the messages do not appear over a
        // form that is still held.
        hold.resume();
        if (!error.isEmpty()) {
            // The rollback comes before the message, so the transaction is closed by the time it
            // is posted. Page 2 stays up and m_lAdding keeps its value, which lets the user
            // correct the record and save again.
            tx.rollback();
            oWait->waitMessage(QStringLiteral("Save failed."), 2);
            AppServices::current().postMessage(QStringLiteral("Save failed:\n\n") + error);
            oWait->clear();
            return false;
        }
        tx.commit();
        trace(QStringLiteral("Calling postSave()"), "bkMaintForm.save");
        // Runs after the commit: what an override does here is outside the transaction and cannot
        // undo the save.
        postSave();
        oWait->waitMessage(QStringLiteral("Data saved"), 0.15);
        // Read only now, since a new record may get its key while saving. It is used to find the
        // record again after the list has been refreshed.
        const int64_t key = main->eof() ? 0 : main->getPK();
        if (bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr) {
            // A new record is not in the list yet, so the list is read again and moved to it. For
            // a changed record it is enough to re-read the current row.
            if (m_lAdding) {
                grid->cursorRefresh();
                grid->seek(Value(key), QStringLiteral("pk"));
            } else {
                grid->recordRefresh();
            }
        }
        {
            DrawingHold again(this);
            pgfData->setActivePage(1);
            refreshGridPage();
            // Going back to page 1 applies the filter again and may move the record pointer, so
            // the saved record is looked up afterwards and the page refreshed a second time to
            // show it.
            if (main->isOpen()) main->seek(Value(key), QStringLiteral("pk"));
            refreshGridPage();
            if (list) list->setFocus();
        }
        // Cleared only here, after the grid cursor's branch above has read it.
        m_lAdding = false;
        trace(QStringLiteral("Save complete"), "bkMaintForm.save");
        // The last step that uses the form, as release() may destroy it.
        if (m_lCloseAfterSave) release();
        return true;
    });
}

bool bkMaintForm::cancelEdit()
{
    return guardOr("cancelEdit", false, [&] {
        if (!oCursor()) return false;
        // Reverted before either way out, so neither the closing form nor the grid page meets an
        // open edit.
        revertEdit();
        if (m_lCloseAfterCancel) {
            cancel();
            return true;
        }
        {
            DrawingHold hold(this);
            pgfData->setActivePage(1);
            refreshGridPage();
        }
        oWait->waitMessage(QStringLiteral("Edit Cancelled"), 0.5);
        return true;
    });
}

bool bkMaintForm::delete_()
{
    return guardOr("delete", false, [&] {
        if (m_lReadOnly) return false;
        bkCursorAdapter* main = oCursor();
        if (!main) return false;
        // The confirmation holds for one delete. The destructor clears the flag on every way out
        // from here, be it a refusal, a return or an exception, so the next delete asks again.
        struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{m_lDeleteConfirmed};
        QObject* app = QObjectAdapter::globalObject("oApp");
        const QVariant confirm = app ? app->property("lConfirmDeletes") : QVariant();
        // The question is asked only when the application object has lConfirmDeletes set and the
        // caller has not confirmed beforehand; without an application object there is no question.
        if (confirm.isValid() && confirm.toBool() && !m_lDeleteConfirmed &&
            !AppServices::current().yesNo(m_cDeleteMessage))
            return false;
        oWait->waitMessage(QStringLiteral("Deleting..."));
        bool ok = false;
        // A false answer skips the transaction altogether, and ok stays false, so the form reports
        // a failed delete.
        if (preDelete()) {
            CatalogTransactions& tx = transactions();
            tx.begin();
            // Kept only when the record and every cascaded row went; a delete
            // that failed anywhere inside leaves every row as it was.
            const auto undo = [&] {
                // The rollback restores the tables; the adapters' own pending deletes are then
                // reverted as well. This covers every open adapter, those marked no-save included,
                // because a cascade may have reached them.
                tx.rollback();
                for (const AdapterRow& r : m_rows)
                    if (r.adapter && r.adapter->isOpen()) r.adapter->revertPendingDeletes();
            };
            bool deleted = false;
            try {
                deleted = main->delete_();
            } catch (...) {
                undo();
                throw;
            }
            // delete_ answering true is not enough: a failure recorded at this transaction level
            // also leads to undo, and the result turns to false.
            if (deleted && !tx.levelFailed()) {
                tx.commit();
            } else {
                deleted = false;
                undo();
            }
            // postDelete runs only when the delete was committed, so its answer changes what is
            // reported and not what was deleted.
            ok = deleted && postDelete();
        }
        // Read again after a failure too, so the list shows what the table holds now.
        if (bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr) grid->cursorRefresh();
        refreshGridPage();
        const QString message = property("cMessage").toString();
        if (ok)
            oWait->waitMessage(QStringLiteral("Record deleted."), 0.5);
        else if (message.isEmpty())
            oWait->waitMessage(QStringLiteral("Delete failed."), 0.5);
        else
            oWait->waitMessage(QStringLiteral("Delete failed. ") + message, 3);
        return ok;
    });
}

bool bkMaintForm::eventFilter(QObject* watched, QEvent* event)
{
    // The page takes its new size only after the window's resize: a window
    // resized before it first shows would keep what stands on the page
    // placed for its old size.
    if (watched == bkPage1 && event->type() == QEvent::Resize && m_gridReady) {
        // Old and new size are the same, as only the placing is wanted. The call goes through the
        // virtual resizeEvent, so a derived form places its own controls too, and the page still
        // gets its event below.
        QResizeEvent again(size(), size());
        resizeEvent(&again);
    }
    if (watched == grdSelect && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter open the record as a double click does. Answering true ends the event
        // here, so the grid does not handle the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            atBoundary([this] { edit(); }, "grdSelect.keyPress");
            return true;
        }
    }
    return bkForm::eventFilter(watched, event);
}
