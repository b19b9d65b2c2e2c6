/*
 * Pairs records known only to the back office with records known only to the web, one pair at a
 * time. Two grids move two cursors in a private session, and three text boxes preview both records
 * and the result. Linking gives the web record the back-office key, saves it and deletes the
 * back-office row in one transaction, then reloads both sides until one is empty. The base form
 * holds this whole course; the category and product forms supply the two adapters, the preview
 * expressions and the fields carried over. Row 1 is the back office and row 2 the web throughout.
 */
#include "bkwLinkerForm.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "DrawingHold.h"
#include "EditorKit.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkwSmallControls.h"

#include <QItemSelectionModel>

using namespace bk::editors;
using bk::ui::DrawingHold;
using bk::ui::namedMember;

namespace {
const int kMargin = 12;
const int kLabelHeight = 20;
const int kBoxHeight = 24;
} // namespace

bkwLinkerForm::bkwLinkerForm(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), lblBackOffice(namedMember<bkLabelControl>(this, "lblBackOffice")),
      lblWeb(namedMember<bkLabelControl>(this, "lblWeb")),
      grdBackOffice(namedMember<bkSelectionGrid>(this, "grdBackOffice")),
      grdWeb(namedMember<bkSelectionGrid>(this, "grdWeb")),
      txtBackOffice(namedMember<bkwLinkTextBox>(this, "txtBackOffice")),
      txtWeb(namedMember<bkwLinkTextBox>(this, "txtWeb")),
      txtWexmora(namedMember<bkwLinkTextBox>(this, "txtWexmora")),
      lblTxtBackOffice(namedMember<bkLabelControl>(this, "lblTxtBackOffice")),
      lblTxtWeb(namedMember<bkLabelControl>(this, "lblTxtWeb")),
      lblTxtWexmora(namedMember<bkLabelControl>(this, "lblTxtWexmora"))
{
    setName(QStringLiteral("bkwLinkerForm"));
    setWindowTitle(QStringLiteral("Linker"));
    ctrOKCancel->cmdOK->setText(QStringLiteral("&Link"));
    ctrOKCancel->cmdCancel->setText(QStringLiteral("&Close"));
    // The placeholder is filled in by init, once the name of the back-office system is looked up.
    lblTxtBackOffice->setText(QStringLiteral("Link <backoffice> record:"));
    lblTxtWeb->setText(QStringLiteral("with BigCommerce record:"));
    lblTxtWexmora->setText(QStringLiteral("as Wexmora record:"));
    for (bkSelectionGrid* g : {grdBackOffice, grdWeb}) g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (bkwLinkTextBox* b : {txtBackOffice, txtWeb, txtWexmora}) b->setReadOnly(true);
    resize(1060, 560);
    // Removes the connections from this button to the dialog, so a click links the pair without
    // also running the inherited OK. It has to stand before the connect below, which it would
    // otherwise remove too.
    disconnect(ctrOKCancel->cmdOK, nullptr, this, nullptr);
    connect(ctrOKCancel->cmdOK, &QAbstractButton::clicked, this, [this] { guard("linkRecords", [this] { linkRecords(); }); });
}

bkwLinkerForm::~bkwLinkerForm() = default;

QString bkwLinkerForm::backOfficeName(const QString& posSystem)
{
    // Case and outer spaces are ignored for the comparison, so " QuickBooksPOS " becomes
    // "QuickBooks POS"; other names come back exactly as they were given.
    if (posSystem.trimmed().compare(QLatin1String("quickbookspos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QuickBooks POS");
    return posSystem;
}

QString bkwLinkerForm::countSuffix(int64_t rows)
{
    // 0 gives " (0 records)", 1 gives " (1 record)" and 2 gives " (2 records)".
    return QStringLiteral(" (") + QString::number(rows) + QStringLiteral(" record") +
           (rows == 1 ? QString() : QStringLiteral("s")) + QLatin1Char(')');
}

bool bkwLinkerForm::init(const QVariantList& values)
{
    const QString bo = backOfficeName(settingText("oApp", "cPOSSystem"));
    lblTxtBackOffice->setText(lblTxtBackOffice->text().replace(QStringLiteral("<backoffice>"), bo));
    if (!bkwModalDialog::init(values)) return false;
    addCursorAdapters();
    // Both adapters must exist before their aliases can go into the preview expressions, and the
    // expressions must be set before refreshCursors shows the boxes for the first time.
    if (!side(1) || !side(2)) return false;
    setPreviews(side(1)->alias(), side(2)->alias());
    // The flag is assigned after the call returns, so this first run still counts as startup and
    // may report that there is nothing to link. An empty side makes init fail.
    m_lStartupComplete = refreshCursors();
    return m_lStartupComplete;
}

bkCursorAdapter* bkwLinkerForm::addCursorAdapter(const QString& className, const QString& classLib, const QString& order)
{
    auto* made = qobject_cast<bkCursorAdapter*>(makeInSession(this, *privateSession(), className));
    Q_UNUSED(classLib);
    if (!made) return nullptr;
    // The position in this list is the side: the first adapter added is the back office, the
    // second the web. A failed creation adds no row, so init finds a side missing.
    m_rows.push_back({made, order});
    return made;
}

QObject* bkwLinkerForm::getCursorAdapter(const QVariant& search) const
{
    bool number = false;
    const int row = search.toInt(&number);
    // A number that is not held as text picks the row, counted from 1; text is compared with the
    // aliases, even when it consists of digits.
    if (search.typeId() != QMetaType::QString && number) return side(row);
    for (const Row& r : m_rows)
        if (r.adapter && r.adapter->alias().compare(search.toString(), Qt::CaseInsensitive) == 0) return r.adapter;
    return nullptr;
}

bkCursorAdapter* bkwLinkerForm::side(int row) const
{
    return row >= 1 && row <= int(m_rows.size()) ? m_rows[size_t(row - 1)].adapter.data() : nullptr;
}

void bkwLinkerForm::query(const QString& alias)
{
    bk::SessionScope scope(*privateSession());
    for (const Row& r : m_rows) {
        if (!r.adapter) continue;
        // An empty alias means both views.
        if (!alias.isEmpty() && r.adapter->alias().compare(alias, Qt::CaseInsensitive) != 0) continue;
        // A view that could not be read has no rows to order.
        if (r.adapter->query() < 0) continue;
        // The order is set before going to the top, because it decides which row is the first.
        if (!r.order.isEmpty()) r.adapter->setOrder(r.order);
        r.adapter->goTop();
    }
}

bool bkwLinkerForm::refreshCursors()
{
    {
        // Drawing is held only for this block, so the hold has ended when the labels and previews
        // are refreshed.
        DrawingHold hold(this);
        query();
        const std::pair<bkSelectionGrid*, int> sides[] = {{grdBackOffice, 1}, {grdWeb, 2}};
        for (auto [grid, row] : sides) {
            bkCursorAdapter* view = side(row);
            // A view that could not be read lists nothing either.
            if (!view || !view->isOpen() || view->count() == 0) {
                if (!m_lStartupComplete) postMessage(QStringLiteral("No records available to link."));
                // Labels and previews are left alone here, and a grid bound earlier in the loop
                // stays bound. init turns this false into its own failure, and linkRecords ends
                // the form on it.
                return false;
            }
            bindGrid(grid, view);
        }
    }
    refreshLabels();
    refreshPreviews();
    return true;
}

void bkwLinkerForm::bindGrid(bkSelectionGrid* grid, bkCursorAdapter* view)
{
    bk::SessionScope scope(*privateSession());
    // The grid is bound again after each link, so the old columns go first; the setup would
    // otherwise meet those of the last round.
    grid->deleteAllColumns();
    view->setupSelectGrid(*grid);
    grid->Refresh();
    // The grid moves the cursor on its own selection model's signal; the
    // previews follow on the same signal, connected once per model.
    QItemSelectionModel* s = grid->selectionModel();
    // The mark sits on the selection model and not on the grid. Binding again with the same model
    // adds no second connection, while a new model has no mark and gets its own.
    if (s && !s->property("wxPreviewsBound").toBool()) {
        s->setProperty("wxPreviewsBound", true);
        connect(s, &QItemSelectionModel::currentRowChanged, this, [this] { refreshPreviews(); });
    }
}

void bkwLinkerForm::refreshLabels()
{
    const QString bo = backOfficeName(settingText("oApp", "cPOSSystem"));
    lblBackOffice->setText(bo + countSuffix(side(1) ? side(1)->count() : 0));
    lblWeb->setText(settingText("oApp", "cWebApp") + countSuffix(side(2) ? side(2)->count() : 0));
}

void bkwLinkerForm::refreshPreviews()
{
    // The third box may read both records, so nothing is shown anew unless each side has a current
    // row.
    if (!side(1) || !side(2) || side(1)->eof() || side(2)->eof()) return;
    for (bkwLinkTextBox* b : {txtBackOffice, txtWeb, txtWexmora}) b->refresh();
}

void bkwLinkerForm::linkRecords()
{
    bk::AppServices& app = bk::AppServices::current();
    bkCursorAdapter* bo = side(1);
    bkCursorAdapter* web = side(2);
    if (!bo || !web || bo->eof() || web->eof()) return;
    app.postMessage(QStringLiteral("Linking..."), false);
    bk::SessionScope scope(*privateSession());
    bk::RecordPtr record = web->getRecord();
    // The web row takes over the key of the back-office row: with posPK 88 on the left, the web
    // record is saved with posPK 88 and the left row is then deleted.
    record->set("posPK", bo->getValue(QStringLiteral("posPK")));
    // Runs before the record goes back to the adapter, so the fields it fills are part of the same
    // save.
    preLinkHook(record);
    // The web row keeps the identity only together with the back-office row
    // going: a refused save must not lose the back-office row, and a refused
    // delete must not leave two rows with one back-office key.
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(*privateSession());
    tx.begin();
    QString why;
    bool ok = false;
    try {
        web->setRecord(record);
        ok = web->save();
        if (!ok) why = web->cErrorText();
        if (ok) {
            // Deleted only after the web row is saved. The error text is taken from the adapter
            // whose step failed, which is why it is read in two places.
            ok = bo->delete_() && !tx.levelFailed();
            if (!ok) why = bo->cErrorText();
        }
    } catch (...) {
        // After the rollback both cursors are put back as well: the web row drops its unsaved
        // changes and the back-office row is no longer marked for deletion. The exception then
        // goes on to the guard around the button.
        tx.rollback();
        web->cancel();
        bo->revertPendingDeletes();
        throw;
    }
    if (!ok) {
        tx.rollback();
        web->cancel();
        bo->revertPendingDeletes();
        app.clearMessage();
        // An adapter that gives no reason still leads to a full sentence for the user.
        postMessage(QStringLiteral("Link failed: ") + (why.trimmed().isEmpty() ? QStringLiteral("the record was not saved.") : why.trimmed()));
        refreshPreviews();
        return;
    }
    tx.commit();
    // True means both sides still have rows, so the form stays open for the next pair. The startup
    // flag is set by now, so an empty side brings the closing message below and not the one about
    // nothing to link.
    if (refreshCursors()) {
        app.clearMessage();
        postMessage(QStringLiteral("Link complete."));
        return;
    }
    app.clearMessage();
    postMessage(QStringLiteral("All links complete."));
    // Comes last, as nothing of the form may be used after it.
    releaseObject();
}

void bkwLinkerForm::releaseMembers()
{
    for (Row& r : m_rows)
        if (r.adapter) bk::MemberKit::release(r.adapter.data());
    // The rows are dropped before the base class releases its own members, so side gives null from
    // here on.
    m_rows.clear();
    bkwModalDialog::releaseMembers();
}

void bkwLinkerForm::resizeEvent(QResizeEvent* e)
{
    bkwModalDialog::resizeEvent(e);
    placeMembers();
}

void bkwLinkerForm::placeMembers()
{
    // Three margins frame two equal columns. At a width of 1060 each is 512 wide, the right one
    // starts at 536 and ends at 1048, which leaves a margin of 12.
    const int half = (width() - 3 * kMargin) / 2;
    const int right = 2 * kMargin + half;
    // Counted up from the bottom: 42 for the buttons, three boxes of 24 with a gap of 8 each, and
    // 8 more. A height of 560 gives 414, and the grids then get 370, from 32 to 402.
    const int boxesTop = height() - 42 - 3 * (kBoxHeight + 8) - 8;
    const int gridHeight = boxesTop - 2 * kMargin - kLabelHeight;
    lblBackOffice->setGeometry(kMargin, kMargin, half, kLabelHeight);
    lblWeb->setGeometry(right, kMargin, half, kLabelHeight);
    grdBackOffice->setGeometry(kMargin, kMargin + kLabelHeight, half, gridHeight);
    grdWeb->setGeometry(right, kMargin + kLabelHeight, half, gridHeight);
    const int labelWidth = 200;
    int y = boxesTop;
    const std::pair<bkLabelControl*, bkwLinkTextBox*> boxes[] = {
        {lblTxtBackOffice, txtBackOffice}, {lblTxtWeb, txtWeb}, {lblTxtWexmora, txtWexmora}};
    for (auto [label, box] : boxes) {
        label->setGeometry(kMargin, y + 2, labelWidth, kLabelHeight);
        box->setGeometry(kMargin + labelWidth, y, width() - 2 * kMargin - labelWidth, kBoxHeight);
        y += kBoxHeight + 8;
    }
    ctrOKCancel->setGeometry(width() - 184 - kMargin, height() - 42, 184, 30);
}

// ---- categories ----

bkwCategoryLinkerForm::bkwCategoryLinkerForm(QWidget* parent) : bkwLinkerForm(parent)
{
    setName(QStringLiteral("bkwCategoryLinkerForm"));
    setWindowTitle(QStringLiteral("Category Linker"));
}

void bkwCategoryLinkerForm::addCursorAdapters()
{
    // The back-office side has to be added first. Its rows are the categories missing from the
    // web, and the second adapter holds those missing from the back office.
    addCursorAdapter(QStringLiteral("bkwCategoryNotInWebCursorAdapter"), {}, QStringLiteral("name"));
    addCursorAdapter(QStringLiteral("bkwCategoryNotInBackOfficeCursorAdapter"), {}, QStringLiteral("name"));
}

void bkwCategoryLinkerForm::preLinkHook(const bk::RecordPtr& web)
{
    // A name already on the web is kept; only an empty one is filled from the back office.
    if (trimmedText(web->get("name")).isEmpty()) web->set("name", side(1)->getValue(QStringLiteral("name")));
}

void bkwCategoryLinkerForm::setPreviews(const QString& bo, const QString& web)
{
    txtBackOffice->setProperty("cDisplayExpression", QStringLiteral("ALLTRIM(%1.name)").arg(bo));
    txtWeb->setProperty("cDisplayExpression", QStringLiteral("ALLTRIM(%1.name)").arg(web));
    // Shows in advance what preLinkHook will save, so a change to the rule for the name has to be
    // made in both places.
    txtWexmora->setProperty("cDisplayExpression",
                            QStringLiteral("IIF(EMPTY(%2.name), ALLTRIM(%1.name), ALLTRIM(%2.name))").arg(bo, web));
}

// ---- products ----

bkwProductLinkerForm::bkwProductLinkerForm(QWidget* parent) : bkwLinkerForm(parent)
{
    setName(QStringLiteral("bkwProductLinkerForm"));
    setWindowTitle(QStringLiteral("Product Linker"));
}

void bkwProductLinkerForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("bkwProductNotInWebCursorAdapter"), {}, QStringLiteral("sku"));
    addCursorAdapter(QStringLiteral("bkwProductNotInBackOfficeCursorAdapter"), {}, QStringLiteral("sku"));
}

void bkwProductLinkerForm::preLinkHook(const bk::RecordPtr& web)
{
    bkCursorAdapter* bo = side(1);
    if (trimmedText(web->get("name")).isEmpty()) web->set("name", bo->getValue(QStringLiteral("name")));
    // Unlike the name, sku and upc are taken from the back office even when the web record has its
    // own.
    web->set("sku", bo->getValue(QStringLiteral("sku")));
    web->set("upc", bo->getValue(QStringLiteral("upc")));
}

void bkwProductLinkerForm::setPreviews(const QString& bo, const QString& web)
{
    const auto line = [](const QString& skuOf, const QString& nameExpr) {
        // The name part is added after arg has run, with its aliases already filled in, so a
        // percent sign in it is not replaced again.
        return QStringLiteral("'SKU/UPC: ' + ALLTRIM(%1.sku) + '/' + ALLTRIM(%1.upc) + ' - ' + ").arg(skuOf) + nameExpr;
    };
    txtBackOffice->setProperty("cDisplayExpression", line(bo, QStringLiteral("ALLTRIM(%1.name)").arg(bo)));
    txtWeb->setProperty("cDisplayExpression", line(web, QStringLiteral("ALLTRIM(%1.name)").arg(web)));
    // Sku and upc come from the back office and the name from the web if it has one, as in
    // preLinkHook. Back-office A1, 111, "Lamp" with a web name of "Desk Lamp" shows "SKU/UPC:
    // A1/111 - Desk Lamp".
    txtWexmora->setProperty(
        "cDisplayExpression",
        line(bo, QStringLiteral("IIF(EMPTY(%2.name), ALLTRIM(%1.name), ALLTRIM(%2.name))").arg(bo, web)));
}
