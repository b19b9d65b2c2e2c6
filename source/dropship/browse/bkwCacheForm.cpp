/*
 * Shows one supplier feed's cached products as a list with tick marks, and one product at a time
 * on a second page with its cost and picture. init opens the tables in a private session, loads
 * them, builds the controls and fills the list; choosing a category reloads it through
 * setNFKCategory and reload. The ticks live in the Slctd field of the loaded rows, and the running
 * count m_nSelected, which must follow them, decides whether the create button and the search box
 * are enabled. The picture is a file the form owns and deletes before the next fetch, on leaving
 * the details and on release.
 */
#include "bkwCacheForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DrawingHold.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkCheckBox.h"
#include "bkColumn.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkHeader.h"
#include "bkLabelControl.h"
#include "bkMaintForm.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwCacheProductCursorAdapter.h"
#include "bkwModalDialog.h"
#include "cntDetails.h"
#include "CursorTableModel.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabBar>

using bk::Value;
using bk::ui::DrawingHold;

namespace {

// Shared by the row delegate and setGridColColors, so both mark a product already in the catalogue
// with the same colour.
const QColor kExistingBack(255, 152, 102);

QString field(const bk::CursorPtr& c, bk::RecNo r, const char* name)
{
    // A null cursor reads as an empty string.
    return c ? QString::fromStdString(c->value(r, name).toString()) : QString();
}

// The rows of the list: a product the catalogue already has on orange with
// the selection control's disabled text and no box to tick; the others
// with the control's own colours and, in the selection column, a box.
class CacheRowDelegate : public QStyledItemDelegate {
public:
    // setItemDelegate does not take ownership, so the grid is passed as the parent and deletes the
    // delegate with itself.
    CacheRowDelegate(bkwCacheForm* form, bkSelectionGrid* grid) : QStyledItemDelegate(grid), m_form(form), m_grid(grid) {}

    // No cell opens an editor; ticking is done by editorEvent on a mouse release.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // The option is copied and filled first, because the palette and background are changed
        // below for this one cell.
        initStyleOption(&opt, index);
        const bool existing = exists(index);
        if (existing) {
            // A selected row keeps its highlight; the orange fill is for unselected rows.
            if (!(opt.state & QStyle::State_Selected)) painter->fillRect(opt.rect, kExistingBack);
            opt.palette.setColor(QPalette::Text, m_grid->palette().color(QPalette::Disabled, QPalette::Text));
        }
        // Ordinary columns go to the style with their text. The selection column is painted by
        // hand below, so its stored 0 or 1 is never drawn as text.
        if (!isSelection(index)) {
            if (existing) opt.backgroundBrush = QBrush(kExistingBack);
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_grid);
            return;
        }
        if (opt.state & QStyle::State_Selected) painter->fillRect(opt.rect, opt.palette.highlight());
        // The background is painted by now, so a product already in the catalogue ends up with a
        // coloured cell and no box.
        if (existing) return;
        QStyleOptionButton box;
        box.rect = checkRect(opt.rect);
        box.state = QStyle::State_Enabled | (ticked(index) ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
    }

    // Toggles the tick on a left button release in the selection column. False leaves the event to
    // the view; true swallows it, also when nothing changes, as for another button or a product
    // already in the catalogue.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        if (!isSelection(index) || event->type() != QEvent::MouseButtonRelease) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || exists(index)) return true;
        auto* model = qobject_cast<CursorTableModel*>(m_grid->model());
        const bk::CursorPtr c = model ? model->cursor() : nullptr;
        if (!c) return true;
        const bk::RecNo r = model->recordAt(index.row());
        const int f = c->fieldIndex("Slctd");
        if (f < 0) return true;
        // adjustSelected reads the mark of the current record, so the cursor must stand on the
        // clicked row and the new value must be written before the call. A ticked row goes from 1
        // to 0, any other to 1.
        c->goTo(r);
        c->setValue(r, f, Value(int64_t(ticked(index) ? 0 : 1)));
        m_form->adjustSelected();
        return true;
    }

private:
    bool isSelection(const QModelIndex& index) const
    {
        // Qt counts columns from 0 and the grid from 1: view column 0 is column(1). The test goes
        // by field name, so it still holds if the selection column is moved.
        bkColumn* col = m_grid->column(index.column() + 1);
        return col && col->field().compare(QLatin1String("Slctd"), Qt::CaseInsensitive) == 0;
    }
    bool exists(const QModelIndex& index) const
    {
        auto* model = qobject_cast<CursorTableModel*>(m_grid->model());
        if (!model || !model->cursor()) return false;
        // A view row is not a record number once the list is sorted or filtered; recordAt
        // translates it before the code is read.
        return m_form->upcInCatalogue(field(model->cursor(), model->recordAt(index.row()), "upc"));
    }
    bool ticked(const QModelIndex& index) const
    {
        auto* model = qobject_cast<CursorTableModel*>(m_grid->model());
        if (!model || !model->cursor()) return false;
        // An exact 1 counts as ticked, the same test adjustSelected uses for its count.
        return model->cursor()->value(model->recordAt(index.row()), "Slctd").toInt() == 1;
    }
    static QRect checkRect(const QRect& cell)
    {
        // The box is 13 pixels a side, or less in a low row: a cell 20 high gives 13, one 12 high
        // gives 10. Half the side is then taken off the cell's centre to find the top left corner.
        const int side = std::min(13, cell.height() - 2);
        return QRect(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    }

    bkwCacheForm* m_form;
    bkSelectionGrid* m_grid;
};

// A click on the selection column's header ticks or unticks every listed
// row, a click on another header sorts, and nothing happens while the list
// is empty.
class SelectionHeader : public QHeaderView {
public:
    SelectionHeader(bkwCacheForm* form, bkSelectionGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_form(form), m_grid(grid)
    {
        // A QHeaderView built by hand is not clickable by default, and without this sectionClicked
        // would not be emitted.
        setSectionsClickable(true);
        connect(this, &QHeaderView::sectionClicked, this, [this](int section) { clicked(section); });
    }

private:
    bool isSelection(int section) const
    {
        bkColumn* col = m_grid->column(section + 1);
        return col && col->field().compare(QLatin1String("Slctd"), Qt::CaseInsensitive) == 0;
    }
    void clicked(int section)
    {
        if (isSelection(section)) {
            // Called by name through the meta-object, so selectAllRows has to stay invokable under
            // exactly this name. It answers an empty list itself, with a message.
            QMetaObject::invokeMethod(m_form, "selectAllRows");
            return;
        }
        bkCursorAdapter* a = m_form->oCursor();
        // reccount looks at the loaded rows, not the filtered ones, so a search that hides all of
        // them still lets the header sort.
        if (!a || !a->isOpen() || a->reccount() == 0) return;
        if (bkHeader* h = m_grid->getColumnHeader(section + 1)) h->click();
    }

    bkwCacheForm* m_form;
    bkSelectionGrid* m_grid;
};

// Holds no logic of its own: edit is asked for by name on the host, the same method that a double
// click or Enter in the grid runs.
class DetailsButton : public bkCommandButton {
public:
    using bkCommandButton::bkCommandButton;
    void onClick() override { bk::ui::callHost(this, "edit"); }
};

// OK on the details page leaves through cancelEdit, not save, so pressing it writes nothing to the
// tables.
class OKButton : public bkCommandButton {
public:
    using bkCommandButton::bkCommandButton;
    void onClick() override { bk::ui::callHost(this, "cancelEdit"); }
};

class CloseButton : public bkCommandButton {
public:
    using bkCommandButton::bkCommandButton;
    void onClick() override { bk::ui::callHost(this, "cancel"); }
};

class CategoryButton : public bkCommandButton {
public:
    using bkCommandButton::bkCommandButton;
    void onClick() override { bk::ui::callHost(this, "selectCategory"); }
};

// While it cannot be pressed and the list has rows, the pointer on it says
// why in the wait bar.
class CreateButton : public bkCommandButton {
public:
    CreateButton(QWidget* parent) : bkCommandButton(parent) { setAttribute(Qt::WA_AlwaysShowToolTips); }
    void onClick() override { bk::ui::callHost(this, "createAllProducts"); }
    bool event(QEvent* e) override
    {
        // A disabled button gets no enter and leave events of its own.
        if (e->type() == QEvent::Enter) hover(true);
        if (e->type() == QEvent::Leave) hover(false);
        // The base class still gets the event, so the button's own handling goes on as usual.
        return bkCommandButton::event(e);
    }

private:
    // Entering writes the message when the button is disabled and the search lets at least one row
    // through. Leaving clears the wait bar whether or not entering wrote to it.
    void hover(bool in)
    {
        auto* form = qobject_cast<bkwCacheForm*>(window());
        if (!form) return;
        bkCursorAdapter* a = form->oCursor();
        const bool rows = a && a->isOpen() && a->nFilterCount() > 0;
        if (in && !isEnabled() && rows)
            form->oWait->waitMessage(QStringLiteral("Drop ship product already exists in Wexmora"));
        else if (!in)
            form->oWait->clear();
    }
};

// Ticking loads all categories, for which the key is 0, and blocks the category button. Unticking
// gives the button back but leaves the loaded list as it is until a category is picked.
class AllCheckBox : public bkCheckBox {
public:
    using bkCheckBox::bkCheckBox;
    void anyChange() override
    {
        auto* form = qobject_cast<bkwCacheForm*>(window());
        if (!form) return;
        form->cmdCategory->setEnabled(!isChecked());
        if (isChecked()) form->setNFKCategory(0);
    }
};

} // namespace

// The pages are made from pgfData and the controls from the pages. C++ initialises members in the
// order the class declares them, so the declarations must keep this order whatever the list here
// says.
bkwCacheForm::bkwCacheForm(QWidget* parent)
    : bkForm(Session::Private, parent), pgfData(bk::ui::namedMember<bkPageFrame>(this, "pgfData")),
      bkPage1(pgfData->addPage(QStringLiteral("List"))), bkPage2(pgfData->addPage(QStringLiteral("Details"))),
      lblFetch(bk::ui::namedMember<bkLabelControl>(bkPage1, "lblFetch")),
      chkAll(bk::ui::namedMember<AllCheckBox>(bkPage1, "chkAll")),
      cmdCategory(bk::ui::namedMember<CategoryButton>(bkPage1, "cmdCategory")),
      lblCategory(bk::ui::namedMember<bkLabelControl>(bkPage1, "lblCategory")),
      oFind(bk::ui::namedMember<bkClearableTextbox>(bkPage1, "oFind")),
      lblRecordsDisplayed(bk::ui::namedMember<bkLabelControl>(bkPage1, "lblRecordsDisplayed")),
      txtCount(bk::ui::namedMember<bkTextBox>(bkPage1, "txtCount")),
      grdSelect(bk::ui::namedMember<bkSelectionGrid>(bkPage1, "grdSelect")),
      cmdDetails(bk::ui::namedMember<DetailsButton>(bkPage1, "cmdDetails")),
      cmdCreate(bk::ui::namedMember<CreateButton>(bkPage1, "cmdCreate")),
      cmdClose(bk::ui::namedMember<CloseButton>(bkPage1, "cmdClose")),
      cmdOK(bk::ui::namedMember<OKButton>(bkPage2, "cmdOK")), oWait(new bkWaitMessage(this))
{
    setName(QStringLiteral("bkwCacheForm"));
    setObjectName(QStringLiteral("bkwCacheForm"));
    setWindowTitle(QStringLiteral("Product Cache"));
    // One empty row exists from the start, so oCursor can call front() before a table is added; it
    // answers null until then.
    m_rows.push_back({});
    bkPage1->setObjectName(QStringLiteral("bkPage1"));
    bkPage2->setObjectName(QStringLiteral("bkPage2"));
    // The panel is made when the page is first shown, at the page's size.
    bkPage2->setProperty("cMemberClass", QStringLiteral("cntDetails"));
    bkPage2->setProperty("lMatchWidth", true);
    // With the tabs hidden, the user changes page through edit, cancelEdit and save, which also
    // look after the picture and the focus.
    pgfData->tabBar()->hide();
    pgfData->setDocumentMode(true);
    setCentralWidget(pgfData);
    resize(760, 520);
}

bkwCacheForm::~bkwCacheForm() = default;

// The steps build on each other: the adapters must exist before query loads them, and the list is
// read when setupGrid binds it. False means that the form must not be shown.
bool bkwCacheForm::init(const QVariantList& values)
{
    // A form of the same class opened twice is still one name for the menus.
    setName(QString::fromLatin1(metaObject()->className()));
    setObjectName(name());
    bk::AppServices& app = bk::AppServices::current();
    const bool ok = guardOr("init", false, [&] {
        // Rows marked deleted are no products to list, tick or create.
        if (bk::DataSession* session = privateSession()) session->settings().deleted = true;
        if (!addCursorAdapters()) return false;
        addFilterFields();
        app.trace(QStringLiteral("Begin form instantiation."), QStringLiteral("bkwCacheForm.init"), true, true);
        query();
        buildPages();
        for (bkCommandButton* b : {cmdCategory, cmdDetails, cmdCreate, cmdClose, cmdOK}) b->init();
        chkAll->init();
        oWait->init();
        setupGrid();
        pgfData->init();
        // Until this is set, resize events do not lay out the controls; afterwards each resize of
        // the form or the list page does.
        m_ready = true;
        refreshListPage();
        return true;
    });
    // query answers true even when a table fails to load and just raises m_lDataOpenFailed, so the
    // flag has to be tested beside the result.
    if (!ok || m_lDataOpenFailed) {
        app.postMessage(QStringLiteral("Data open failed. Form will not open."));
        return false;
    }
    if (!bkForm::init(values)) return false;
    app.trace(QStringLiteral("Form instantiation complete."), QStringLiteral("bkwCacheForm.init"), true, true);
    return true;
}

// When the base class refuses to release, the form stays in use, so the search is cleared and the
// list goes back to its first row.
bool bkwCacheForm::release()
{
    const bool gone = bkForm::release();
    if (!gone) resetFormState();
    return gone;
}

// ====================================================================== tables

bkCursorAdapter* bkwCacheForm::addCursorAdapter(const QString& key, const QString& classLib, const QString& order,
                                                bool descending, bool noQuery)
{
    // An adapter that cannot be made raises m_lDataOpenFailed and gives null, so callers test the
    // pointer before setting properties on it.
    return guardOr("addCursorAdapter", static_cast<bkCursorAdapter*>(nullptr), [&]() -> bkCursorAdapter* {
        bkCursorAdapter* adapter = bk::ui::makeCursorAdapter(key, classLib, *privateSession());
        if (!adapter) {
            m_lDataOpenFailed = true;
            return nullptr;
        }
        bk::ui::placeCursorAdapter(m_rows, bk::ui::CursorAdapterRow{adapter, order, descending, false, noQuery});
        return adapter;
    });
}

// The order of these calls is part of the contract: cursorAdapter(3) is taken to be the categories
// and cursorAdapter(5) the catalogue products, and the first is the list itself. Add new tables at
// the end. One that cannot be made does not stop the others, and the result is false if any
// failed.
bool bkwCacheForm::addCursorAdapters()
{
    // Marked as not to be queried, since the grid setup and reload read the list themselves.
    bkCursorAdapter* products = addCursorAdapter(QStringLiteral("cacheProduct"), {}, QStringLiteral("SKU"), false, true);
    if (products) {
        // The feed key is copied here, so a derived form has to set m_nFKFeed before init runs;
        // the two below do it in their constructors.
        products->setProperty("nFKFeed", m_nFKFeed);
        // A key of no category: the list stays empty until one is chosen.
        products->setProperty("nFKCategory", qint64(-1));
        products->setCWhere(QStringLiteral("isDropShippable = true and active = true"));
    }
    addCursorAdapter(QStringLiteral("cacheLink"));
    if (bkCursorAdapter* c = addCursorAdapter(QStringLiteral("cacheCategory"), {}, QStringLiteral("fullName")))
        c->setProperty("nFKFeed", m_nFKFeed);
    addCursorAdapter(QStringLiteral("cacheImage"), {}, {}, false, true);
    addCursorAdapter(QStringLiteral("product"));
    addCursorAdapter(QStringLiteral("oem"));
    if (bkCursorAdapter* l = addCursorAdapter(QStringLiteral("catLink"))) l->setProperty("cParent", QStringLiteral("PRODUCT"));
    if (bkCursorAdapter* m = addCursorAdapter(QStringLiteral("categoryCacheMap"))) m->setProperty("nFKCacheFeed", m_nFKFeed);
    return !m_lDataOpenFailed;
}

void bkwCacheForm::addFilterField(const QString& f) { m_aFilterFields << f.toUpper(); }

void bkwCacheForm::addFilterFields()
{
    // The columns that the search text is matched against, in filterGrid as well as in reload.
    for (const char* f : {"SKU", "UPC", "Name", "OEMName"}) addFilterField(QString::fromLatin1(f));
}

// Loads the tables behind the list, or just the one whose alias is given, in any letter case. A
// table that fails to load raises m_lDataOpenFailed but does not change the result; false means
// that there is no list adapter.
bool bkwCacheForm::query(const QString& alias)
{
    return guardOr("query", false, [&] {
        if (!oCursor()) return false;
        // Starts at the second row: the first is the product list, which reload queries by
        // category.
        for (size_t i = 1; i < m_rows.size(); ++i) {
            bk::ui::CursorAdapterRow& r = m_rows[i];
            if (!r.adapter || r.noQuery) continue;
            if (!alias.isEmpty() && r.adapter->alias().compare(alias, Qt::CaseInsensitive) != 0) continue;
            if (!bk::ui::loadCursorAdapter(r)) m_lDataOpenFailed = true;
        }
        return true;
    });
}

QObject* bkwCacheForm::getCursorAdapter(const QVariant& search) const { return cursorAdapter(search); }

// Looks a table up by alias, in any letter case, when given a string, and otherwise by position
// counted from 1. An invalid variant means position 1.
bkCursorAdapter* bkwCacheForm::cursorAdapter(const QVariant& search) const
{
    if (search.typeId() == QMetaType::QString) {
        for (const auto& r : m_rows)
            if (r.adapter && r.adapter->alias().compare(search.toString(), Qt::CaseInsensitive) == 0) return r.adapter;
        return nullptr;
    }
    const int n = search.isValid() ? search.toInt() : 1;
    // Position 3 answers m_rows[2]; 0, a negative number or one past the last row answers null.
    return n >= 1 && n <= int(m_rows.size()) ? m_rows[size_t(n - 1)].adapter.data() : nullptr;
}

bkCursorAdapter* bkwCacheForm::oCursor() const { return m_rows.front().adapter; }
QObject* bkwCacheForm::oCursorObject() const { return oCursor(); }
QObject* bkwCacheForm::oWaitObject() const { return oWait; }

void bkwCacheForm::releaseCursorAdapters() { bk::ui::releaseCursorAdapters(m_rows); }

// The picture goes before the adapters, because deleteImageFile may first have to ask the product
// adapter how a pending check ended.
void bkwCacheForm::releaseMembers()
{
    bkForm::releaseMembers();
    deleteImageFile();
    releaseCursorAdapters();
    bk::ui::releasePageMembers(*pgfData);
}

// Turns the general key cacheCost into the supplier's own by adding the feed's short name: with a
// short name of ABC it becomes cacheCostABC. Other keys pass unchanged, and a property name given
// by the caller is kept.
void bkwCacheForm::beforeGetObjectRef(QString& key, QString& property)
{
    if (key.compare(QLatin1String("cacheCost"), Qt::CaseInsensitive) != 0) return;
    key = QStringLiteral("cacheCost") + feedShortName();
    if (property.isEmpty()) property = QStringLiteral("oCacheCost");
}

// Looked up on first use and kept. An empty answer is not remembered as such, so the next call
// asks again.
QString bkwCacheForm::feedShortName()
{
    if (m_cShortName.isEmpty()) {
        // The feed object is made for this one question and released right after it.
        QObject* feeds = bkObjectFactory::instance().make(QStringLiteral("cacheFeed"));
        if (feeds) {
            QMetaObject::invokeMethod(feeds, "getShortName", Q_RETURN_ARG(QString, m_cShortName), Q_ARG(qint64, m_nFKFeed));
            bk::MemberKit::release(feeds);
        }
        m_cShortName = m_cShortName.trimmed();
    }
    return m_cShortName;
}

// ====================================================================== layout

void bkwCacheForm::buildPages()
{
    lblFetch->setText(QStringLiteral("Fetch Category"));
    chkAll->setText(QStringLiteral("All"));
    cmdCategory->setText(QStringLiteral("Select Category for Display"));
    lblCategory->setText(QStringLiteral("No category selected"));
    oFind->setTextBoxLabel(QStringLiteral("Filter"));
    oFind->filterWhenSettled(this, [this](const QString& value) { filterGrid(value.trimmed()); }, "bkwCacheForm.tmrFind");
    lblRecordsDisplayed->setText(QStringLiteral("Records displayed"));
    txtCount->setEnabled(false);
    txtCount->setAlignment(Qt::AlignRight);
    cmdDetails->setText(QStringLiteral("&Details"));
    cmdClose->setText(QStringLiteral("Close"));
    cmdOK->setText(QStringLiteral("OK"));
    // Header and delegate are in place before setupGrid runs, which writes the box into the header
    // and redraws it.
    grdSelect->setHorizontalHeader(new SelectionHeader(this, grdSelect));
    grdSelect->setItemDelegate(new CacheRowDelegate(this, grdSelect));
    connect(grdSelect, &QAbstractItemView::doubleClicked, this, [this] { guard("grdSelect.dblClick", [this] { edit(); }); });
    // Lets eventFilter see Enter before the grid handles the key.
    grdSelect->installEventFilter(this);
    // The page has its size only once the frame is laid out.
    bkPage1->installEventFilter(this);
    placeControls();
}

// Sets fixed positions from the list page's size. On a page of 760 by 520 the buttons stand at y
// 484 and the grid is 744 by 408 from y 70, ending 6 pixels above them. The max calls keep a very
// small page from giving negative sizes.
void bkwCacheForm::placeControls()
{
    const int w = bkPage1->width();
    const int h = bkPage1->height();
    lblFetch->setGeometry(8, 10, 90, 20);
    chkAll->setGeometry(100, 10, 50, 20);
    cmdCategory->setGeometry(152, 7, 190, 26);
    lblCategory->setGeometry(350, 10, std::max(0, w - 358), 20);
    oFind->setGeometry(8, 40, 260, 24);
    lblRecordsDisplayed->setGeometry(w - 190, 42, 110, 20);
    txtCount->setGeometry(w - 78, 40, 70, 22);
    const int buttons = h - 36;
    grdSelect->setGeometry(8, 70, std::max(0, w - 16), std::max(0, buttons - 76));
    cmdDetails->setGeometry(8, buttons, 90, 28);
    cmdCreate->setGeometry(106, buttons, 300, 28);
    cmdClose->setGeometry(w - 98, buttons, 90, 28);
    // Stands where Close does, but on the other page, so the two never show together.
    cmdOK->setGeometry(w - 98, buttons, 90, 28);
    // There is no panel until the details page has made one, so edit calls this method again after
    // showing the page.
    if (QWidget* panel = details()) panel->resize(w, buttons - 6);
}

void bkwCacheForm::resizeEvent(QResizeEvent* e)
{
    bkForm::resizeEvent(e);
    if (m_ready) placeControls();
}

cntDetails* bkwCacheForm::details() const
{
    // Null until the details page holds its panel; callers have to test for it.
    return qobject_cast<cntDetails*>(bk::QObjectAdapter::objectOf(bkPage2->property("oMember")));
}

// ====================================================================== list

void bkwCacheForm::setupGrid()
{
    bkCursorAdapter* a = oCursor();
    if (!a) return;
    bk::SessionScope scope(*privateSession());
    // The table is read for the first time here when nothing was chosen yet:
    // category -1 answers no rows.
    a->setupSelectGrid(*grdSelect);
    // The column headers may have been set up anew, so the box is written into the first one
    // again.
    setAllTicked(m_allTicked);
    // setupGrid runs again on each reload. Without dropping the old connection, a selection model
    // that stayed the same would call rowChanged twice for one move.
    disconnect(m_rowChange);
    m_rowChange = connect(grdSelect->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                          [this] { guard("grdSelect.afterRowColChange", [this] { rowChanged(); }); });
}

bool bkwCacheForm::listHasRows()
{
    bkCursorAdapter* a = oCursor();
    return a && a->isOpen() && a->nFilterCount() > 0;
}

void bkwCacheForm::refreshCurrentRow()
{
    bkCursorAdapter* a = oCursor();
    if (!a || !a->isOpen() || a->eof()) return;
    // The mark lives in the loaded rows only: a re-read would clear it.
    const Value mark = a->getValue(QStringLiteral("Slctd"));
    a->recordRefresh();
    // After the re-read the cursor may stand at the end, and then there is no row to put the mark
    // back on.
    if (!a->eof()) a->cursor()->replace("Slctd", mark);
}

// Each move to another row re-reads that record, so the details and the cost start from current
// data.
void bkwCacheForm::rowChanged()
{
    refreshCurrentRow();
    refreshCreateButton();
}

void bkwCacheForm::setNFKCategory(qint64 category)
{
    guard("setNFKCategory", [&] {
        bkCursorAdapter* a = oCursor();
        const bool empty = !a || !a->isOpen() || a->reccount() == 0;
        // Asking for the category already shown does nothing, which keeps the ticks. The exception
        // is 0 while no rows are loaded: ticking All must then read the list even if the stored
        // key is 0 already.
        if (category == m_nFKCategory && !(category == 0 && empty)) return;
        m_nFKCategory = category;
        reload(category);
    });
}

// Reads the list again for a category, 0 meaning all. The key is set before the query; order,
// search and grid are applied again after it, since they belong to the new rows.
void bkwCacheForm::reload(qint64 category)
{
    bkCursorAdapter* a = oCursor();
    if (!a) return;
    oWait->waitMessage(QStringLiteral("Refreshing..."));
    {
        DrawingHold hold(this);
        bk::SessionScope scope(*privateSession());
        a->setProperty("nFKCategory", category);
        a->query();
        if (a->isOpen()) a->setOrder(m_rows.front().order);
        // A search in force applies to the new rows.
        a->setFilter(bkMaintForm::filterCondition(bk::ui::filterText(oFind->txtFind->text()).trimmed(), m_aFilterFields));
        a->goTop();
        setupGrid();
        // The ticks went with the old rows, so the header box and the count start from nothing
        // too. This must come before refreshListPage, which sets the create button and the search
        // box from the count.
        setAllTicked(false);
        m_nSelected = 0;
        if (category == 0) {
            lblCategory->setText(QStringLiteral("All categories"));
        } else {
            QString full;
            // Position 3 is the category table, as added in addCursorAdapters. If it is not there,
            // the label is left empty.
            if (QObject* categories = cursorAdapter(3))
                QMetaObject::invokeMethod(categories, "getFullName", Q_RETURN_ARG(QString, full), Q_ARG(qint64, category));
            lblCategory->setText(full.trimmed());
        }
        refreshListPage();
    }
    oWait->clear();
}

void bkwCacheForm::selectCategory()
{
    guard("selectCategory", [&] {
        DialogPtr dialog(bkObjectFactory::instance().make(QStringLiteral("cacheCategorySelection"), {}, {}, {m_nFKFeed}));
        if (!dialog) return;
        QMetaObject::invokeMethod(dialog.get(), "show", Q_ARG(int, 1));
        const qint64 picked = dialog->property("nCatPK").toLongLong();
        // A key of 0 counts as nothing picked and leaves the list alone; showing all categories is
        // asked for with the All box instead.
        if (picked != 0) setNFKCategory(picked);
    });
}

// Applies the search and tries to stay on the same product. An empty value with no extra filter is
// how resetFormState takes the search off.
void bkwCacheForm::filterGrid(const QString& value, const QString& filter)
{
    guard("filterGrid", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen()) return;
        // 0 stands for no current product; the list then goes to its first row after filtering.
        const int64_t keep = a->eof() ? 0 : a->getPK();
        a->setFilter(bkMaintForm::filterCondition(value.toUpper(), m_aFilterFields, filter));
        grdSelect->Refresh();
        // If the product kept is not among the rows the new filter lets through, the seek fails
        // and the first row becomes current.
        if (keep == 0 || !a->seek(Value(keep), QStringLiteral("PK"))) a->goTop();
        grdSelect->Refresh();
        refreshListPage();
    });
}

void bkwCacheForm::find(const QVariant& value, const QString& tag)
{
    guard("find", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a) return;
        const Value v = bk::QObjectAdapter::toValue(value);
        // A miss posts a message and leaves the focus where it was; a hit moves it to the grid.
        // The page is refreshed either way.
        if (!a->find(v, tag))
            bk::AppServices::current().postMessage(QString::fromStdString(v.toString()) + QStringLiteral(" not found."));
        else
            grdSelect->setFocus();
        grdSelect->Refresh();
        refreshListPage();
    });
}

bool bkwCacheForm::upcInCatalogue(const QString& upc)
{
    // The catalogue is read once, when the form opens: its codes are taken
    // once too. Both sides are 20 characters, so equal means the same
    // characters once the filling blanks are off; a blank code is one too.
    if (!m_catalogueRead) {
        // Set before the read, so a catalogue that is not open, or has no upc field, is not tried
        // again on each painted cell. The set then stays empty and no product counts as existing.
        m_catalogueRead = true;
        bkCursorAdapter* products = cursorAdapter(5);
        if (bk::CursorPtr c = products && products->isOpen() ? products->cursor() : nullptr) {
            const int f = c->fieldIndex("upc");
            m_catalogueUPCs.reserve(int(c->reccount()));
            for (bk::RecNo r = 1; f >= 0 && r <= c->reccount(); ++r)
                if (!c->isDeleted(r)) m_catalogueUPCs.insert(QString::fromStdString(bk::rtrim(c->value(r, f).toString())));
        }
    }
    // Blanks are taken off the right end alone: "123" matches a stored "123" padded to 20
    // characters, while a leading blank still makes a different code.
    return m_catalogueUPCs.contains(QString::fromStdString(bk::rtrim(upc.toStdString())));
}

bool bkwCacheForm::isProduct()
{
    bkCursorAdapter* a = oCursor();
    if (!a || !a->isOpen() || a->eof()) return false;
    return upcInCatalogue(QString::fromStdString(a->getValue(QStringLiteral("upc")).toString()));
}

// Answers for the current record, not for a row passed in. BACKCOLOR, in any letter case, gives
// the background; any other word gives the text colour.
QColor bkwCacheForm::setGridColColors(const QString& which)
{
    const bool existing = isProduct();
    if (which.compare(QLatin1String("BACKCOLOR"), Qt::CaseInsensitive) == 0)
        return existing ? kExistingBack : grdSelect->palette().color(QPalette::Base);
    return grdSelect->palette().color(existing ? QPalette::Disabled : QPalette::Active, QPalette::Text);
}

// Call it once after one mark has changed, with the cursor on that row: a mark of 1 adds one to
// the count, anything else takes one off. With 2 ticked, unticking one gives 1.
void bkwCacheForm::adjustSelected()
{
    guard("adjustSelected", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen() || a->eof()) return;
        m_nSelected += a->getValue(QStringLiteral("Slctd")).toInt() == 1 ? 1 : -1;
        if (m_nSelected < 0) m_nSelected = 0;
        grdSelect->viewport()->update();
        refreshCreateButton();
        // A search is not allowed while rows are ticked, so ticked products cannot be hidden by
        // typing a filter.
        oFind->setEnabled(m_nSelected == 0);
    });
}

// Changes the header box and the remembered state, not the rows; selectAllRows writes the marks
// itself.
void bkwCacheForm::setAllTicked(bool on)
{
    m_allTicked = on;
    // The selection column's header is a box, empty or ticked, in place of a caption.
    if (bkHeader* h = grdSelect->getColumnHeader(1)) h->caption = QString(QChar(on ? 0x2611 : 0x2610));
    grdSelect->horizontalHeader()->viewport()->update();
}

void bkwCacheForm::selectAllRows()
{
    guard("selectAllRows", [&] {
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen() || a->nFilterCount() == 0) {
            bk::AppServices::current().postMessage(QStringLiteral("No products shown!"));
            return;
        }
        bk::CursorPtr c = a->cursor();
        // The record number is kept so that the same row is current afterwards; 0 means there was
        // none.
        const bk::RecNo keep = c->eof() ? 0 : c->recno();
        // Counting starts again because the loop writes each row that can be ticked, also those
        // ticked by hand. With 10 rows shown, 2 of them in the catalogue and 3 ticked before, the
        // result is 8, not 11.
        m_nSelected = 0;
        // The choice follows the header box, not the rows: with an empty box the first click
        // ticks, even if all rows were ticked one by one.
        const bool tick = !m_allTicked;
        setAllTicked(tick);
        oWait->waitMessage(tick ? QStringLiteral("Selecting all records") : QStringLiteral("Un-selecting all records"));
        {
            DrawingHold hold(this);
            const int f = c->fieldIndex("Slctd");
            // The rows the search lets through, in the list's order.
            for (bk::RecNo r : a->visibleRows()) {
                // Products already in the catalogue have no box and must not be counted either.
                if (upcInCatalogue(field(c, r, "upc"))) continue;
                c->setValue(r, f, Value(int64_t(tick ? 1 : 0)));
                if (tick) ++m_nSelected;
            }
            if (keep != 0) c->goTo(keep);
        }
        oWait->clear();
        grdSelect->Refresh();
        refreshListPage();
    });
}

void bkwCacheForm::refreshCreateButton()
{
    const QString company = bk::AppServices::current().cCompanyName();
    if (m_nSelected == 0) {
        cmdCreate->setText(QStringLiteral("Add Product to ") + company + QStringLiteral(" Catalog"));
        cmdCreate->setEnabled(false);
    } else {
        // 1 gives "Add 1 &Product to" and 3 gives "Add 3 &Products to". The company name is joined
        // on after the arg calls, so a percent sign in it is not taken for a place marker.
        cmdCreate->setText(QStringLiteral("Add %1 &Product%2 to ").arg(m_nSelected).arg(m_nSelected > 1 ? "s" : "") +
                           company + QStringLiteral(" Catalog"));
        cmdCreate->setEnabled(true);
    }
}

// Brings the count, the buttons and the search box in line with the list; call it after the rows,
// the filter or m_nSelected change. A list that is not open counts as 0 rows.
void bkwCacheForm::refreshListPage()
{
    guard("refreshListPage", [&] {
        bkCursorAdapter* a = oCursor();
        const int count = a && a->isOpen() ? a->nFilterCount() : 0;
        txtCount->setText(QString::number(count));
        cmdDetails->setEnabled(!m_lReadOnly && count > 0);
        oFind->setEnabled(m_nSelected == 0);
        refreshCreateButton();
        grdSelect->viewport()->update();
    });
}

void bkwCacheForm::resetFormState()
{
    guard("resetFormState", [&] {
        // The search goes first, so the first row is the list's own first.
        oFind->txtFind->setValue(QString());
        // Called directly, so the list is unfiltered before goTop and does not depend on the
        // search box reporting its change.
        filterGrid(QString());
        if (bkCursorAdapter* a = oCursor(); a && a->isOpen()) a->goTop();
        grdSelect->Refresh();
        refreshListPage();
    });
}

bool bkwCacheForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bkPage1 && event->type() == QEvent::Resize && m_ready) placeControls();
    if (watched == grdSelect && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guard("grdSelect.keyPress", [this] { edit(); });
            // Enter is used up here, so the grid does not act on it as well; other keys and the
            // page's resize go on to the base class.
            return true;
        }
    }
    return bkForm::eventFilter(watched, event);
}

// ====================================================================== details

double bkwCacheForm::getCost()
{
    // The cost object is the supplier's own, since beforeGetObjectRef rewrites the key. Without a
    // cost object, an open list or a current row the answer is 0 and m_nCost is not touched here.
    bkCursorAdapter* a = oCursor();
    QObject* cost = getObjectRef(QStringLiteral("cacheCost"));
    if (!a || !cost || !a->isOpen() || a->eof()) return 0;
    double answer = 0;
    QMetaObject::invokeMethod(cost, "getCost", Q_RETURN_ARG(double, answer), Q_ARG(bk::RecordPtr, a->getRecord()));
    m_nCost = answer;
    return answer;
}

bool bkwCacheForm::getImage() { return fetchImage(false); }

// Fetches the current product's picture, after deleting the last one, and answers whether there is
// a file. toKeep uses the supplier adapter's own methods if the list has one; otherwise the
// adapter's getImage is called by name.
bool bkwCacheForm::fetchImage(bool toKeep, bool checkLater)
{
    return guardOr("getImage", false, [&] {
        deleteImageFile();
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen() || a->eof()) return false;
        bool got = false;
        auto* supplier = toKeep ? qobject_cast<bkwCacheProductCursorAdapter*>(a) : nullptr;
        if (supplier && checkLater) {
            got = supplier->getImageToKeepCheckedLater();
            // The file is taken on trust for now; remembering the adapter makes settleImage fetch
            // the outcome of the check later.
            if (got) m_imageChecker = supplier;
        } else if (supplier) {
            got = supplier->getImageToKeep();
        } else {
            QMetaObject::invokeMethod(a, "getImage", Q_RETURN_ARG(bool, got));
        }
        m_cImageFile = got ? a->property("cImageFile").toString() : QString();
        m_imageSize = got ? a->property("imageSize").toSize() : QSize();
        // Success is judged by the path, so a fetch that reports true but names no file still
        // answers false.
        return !m_cImageFile.isEmpty();
    });
}

// Finishes a check left pending by fetchImage and takes over its result: path and size if it was a
// picture, both empty if not. With nothing pending, or the adapter gone, it does nothing.
void bkwCacheForm::settleImage()
{
    if (!m_imageChecker) return;
    const QPointer<bkwCacheProductCursorAdapter> checker = m_imageChecker;
    // Cleared before the question is asked, so a second call made meanwhile finds nothing pending.
    m_imageChecker.clear();
    const bool picture = checker->pictureChecked();
    m_cImageFile = picture ? checker->cImageFile() : QString();
    m_imageSize = picture ? checker->imageSize() : QSize();
}

// Opens the details page for the current row, or for a new blank one when add is set. A read-only
// form, a closed list or, without add, a cursor at the end leaves the list page showing.
void bkwCacheForm::edit(bool add)
{
    guard("edit", [&] {
        if (m_lReadOnly) return;
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen()) return;
        if (add) {
            a->appendBlank();
            m_lAdding = true;
        } else {
            if (a->eof()) return;
            refreshCurrentRow();
            m_nCost = getCost();
        }
        // The page is shown first because that is what makes its panel; the refresh and the layout
        // below need it to exist.
        pgfData->setActivePage(2);
        oWait->waitMessage(QStringLiteral("Retrieving image..."));
        {
            DrawingHold hold(this);
            // Fetched before the page refresh, so the panel is refreshed with this product's
            // picture file already known.
            getImage();
            bkPage2->refresh();
            placeControls();
        }
        oWait->clear();
    });
}

void bkwCacheForm::deleteImageFile()
{
    // A check under way still reads the file.
    settleImage();
    // Size and path are cleared together, so a later reader does not find the size of a picture
    // that is gone.
    m_imageSize = QSize();
    if (m_cImageFile.isEmpty()) return;
    if (QFile::exists(m_cImageFile)) QFile::remove(m_cImageFile);
    m_cImageFile.clear();
}

void bkwCacheForm::cancelEdit()
{
    guard("cancelEdit", [&] {
        DrawingHold hold(this);
        // The picture holds its file open on some systems: it goes first.
        if (cntDetails* d = details()) d->releasePicture();
        deleteImageFile();
        m_lAdding = false;
        pgfData->setActivePage(1);
        grdSelect->setFocus();
    });
}

// Validation comes first, and a failure there leaves the user on the details page. Then the
// controls are saved and after them the tables in their stored order, stopping at the first that
// fails.
bool bkwCacheForm::save()
{
    return guardOr("save", false, [&] {
        if (!validate()) return false;
        bool ok = bk::ui::saveMembers(children());
        bkCursorAdapter* failed = nullptr;
        if (ok) {
            for (const auto& r : m_rows) {
                if (!r.adapter) continue;
                if (!r.adapter->save()) {
                    failed = r.adapter;
                    break;
                }
            }
        }
        if (!ok || failed) {
            if (failed) failed->rollbackTransaction();
            bk::AppServices::current().postMessage(QStringLiteral("Save failed.  Data changed by another user."));
        } else {
            postSave();
            oWait->waitMessage(QStringLiteral("Data saved"), 0.15);
        }
        // Whether the save worked or not, the form goes back to the list; the caller learns the
        // outcome from the result.
        m_lAdding = false;
        pgfData->setActivePage(1);
        grdSelect->setFocus();
        return ok && !failed;
    });
}

bool bkwCacheForm::postDelete()
{
    grdSelect->setFocus();
    return true;
}

// ====================================================================== the two suppliers

bkwCacheAcuSportForm::bkwCacheAcuSportForm(QWidget* parent) : bkwCacheForm(parent)
{
    setWindowTitle(QStringLiteral("AcuSport Product Cache"));
    // Set in the constructor because init hands the key to the product, category and category map
    // adapters.
    m_nFKFeed = 1;
    m_cFeedTextTemplate = QStringLiteral("@templateAcuSport Feed@");
}

// Differs from the form above in its title, feed key and feed text; the rest of the behaviour
// comes from the base form, with the cost class chosen by the feed's short name.
bkwCacheSportsSouthForm::bkwCacheSportsSouthForm(QWidget* parent) : bkwCacheForm(parent)
{
    setWindowTitle(QStringLiteral("Sports South Product Cache"));
    m_nFKFeed = 2;
    m_cFeedTextTemplate = QStringLiteral("@templateSports South Feed@");
}
