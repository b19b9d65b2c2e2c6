/*
 * Shows a cursor's records as table rows and sorts them by index tag when a column header is
 * clicked. setupColumn gives the model its cursor and configures one column with its header and
 * cell control; the model reads the column list through a function, so the list changes only
 * inside beginResetModelFor. A header click passes through bkHeader to setOrder, which reorders
 * the cursor and calls Refresh. Current row and cursor record follow each other: a selection moves
 * the cursor, syncCurrentRow moves the selection. The public methods count columns from 1, Qt's
 * sections and indexes from 0.
 */
#include "bkGrid.h"

#include "ControlKit.h"
#include "CursorTableModel.h"
#include "DataSession.h"
#include "bkColumn.h"
#include "bkHeader.h"
#include "bkObjectFactory.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyledItemDelegate>

using namespace bk;

namespace {

// The cell control of a column drawn in every row: a new control of the
// cell's class per row, bound to the row's value.
class EveryRowCellDelegate : public QStyledItemDelegate {
public:
    EveryRowCellDelegate(bkColumn* column, QObject* parent) : QStyledItemDelegate(parent), m_column(column) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QObject* o = m_column ? bkObjectFactory::createInstance(m_column->cellClass, {}) : nullptr;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) {
            // An object that is not a widget cannot edit a cell: it is deleted here, and the
            // standard editor takes its place. A null result takes the same path.
            delete o;
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        w->setParent(parent);
        w->setObjectName(QStringLiteral("o") + m_column->field());
        // A tick is in the row at once, not only when the box loses the focus.
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // createEditor is const but commitData is a signal of the non-const delegate, hence
            // the cast. The signal clicked comes from a click and not from setChecked, so filling
            // the box in setEditorData does not write back to the model.
            auto* self = const_cast<EveryRowCellDelegate*>(this);
            connect(box, &QCheckBox::clicked, self, [self, box] { emit self->commitData(box); });
        }
        return w;
    }
    // The row's own control covers the cell: only the background is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A check box travels by the check state role and a text box by the edit role;
        // setModelData must use the same role per control, or a value would be read from one place
        // and written to another.
        if (auto* c = qobject_cast<QCheckBox*>(editor))
            c->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(editor))
            e->setPlainText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QCheckBox*>(editor))
            model->setData(index, c->isChecked() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(editor))
            model->setData(index, e->toPlainText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Becomes null when the column is destroyed; createEditor then falls back to the standard
    // editor.
    QPointer<bkColumn> m_column;
};

// The part after the last dot: "orders.total" gives "total". Without a dot lastIndexOf is -1, so
// mid starts at 0 and the whole text is the field.
QString fieldOf(const QString& controlSource) { return controlSource.mid(controlSource.lastIndexOf(QLatin1Char('.')) + 1); }

} // namespace

bkGrid::bkGrid(QWidget* parent) : QTableView(parent), MemberKit(this, QStringLiteral("bkGrid"))
{
    // The model gets a function and not a copy of the list, so it sees columns added later without
    // being told of them one by one.
    m_model = std::make_unique<CursorTableModel>([this]() -> const std::vector<bkColumn*>& { return m_columns; });
    setModel(m_model.get());
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (bkHeader* h = getColumnHeader(section + 1)) h->click();
    });
    // Must come after setModel, which creates the selection model connected here. Choosing another
    // row moves the cursor to that row's record.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (auto c = m_model->cursor(); c && current.isValid()) c->goTo(m_model->recordAt(current.row()));
    });
}

bkGrid::~bkGrid()
{
    // The view lets go of the model first, because m_model and m_columns are destroyed before the
    // QTableView base, which would otherwise still refer to them.
    setModel(nullptr);
    releaseChildren();
}

bool bkGrid::init(const QVariantList&)
{
    setFont(ui::fontRule(font()));
    return true;
}

bkColumn* bkGrid::setupColumn(int column, const QString& controlSource, const QString& caption, int width,
                              const QString& className, const QString& classLibrary, const QString& inputMask,
                              const QString& format)
{
    return guard("setupColumn", [&]() -> bkColumn* {
        // With "orders.total" the alias is "orders" and the field "total"; with no dot the alias
        // is empty.
        const int dot = int(controlSource.lastIndexOf(QLatin1Char('.')));
        const QString alias = dot < 0 ? QString() : controlSource.left(dot);
        const QString field = fieldOf(controlSource);
        // Setting the same record source again would rebuild the columns;
        // the same alias queried anew is another cursor, which the rows must
        // come from (the old one no longer changes).
        const bk::CursorPtr now = DataSession::current().find(alias.toStdString());
        // If the session finds no cursor for an unchanged alias, the cursor already held stays in
        // use.
        if (alias.compare(m_recordSource, Qt::CaseInsensitive) != 0 || !m_model->cursor() || (now && now != m_model->cursor())) {
            m_recordSource = alias;
            m_model->setCursor(now);
        }
        // At most one column is added per call, at the end, so new columns are set up in order:
        // with one column present, 2 adds the second, while 4 also adds just one and then returns
        // nullptr. An existing number configures that column again.
        if (columnCount() < column) {
            m_model->beginResetModelFor([&] { m_columns.push_back(new bkColumn(this)); });
        }
        bkColumn* col = this->column(column);
        if (!col) return nullptr;
        bkHeader* h = col->header();
        // The header becomes a child of the column, which is how header() finds it on the next
        // call and why it is deleted with the column.
        if (!h) h = new bkHeader(col, this);
        h->caption = caption;
        col->setObjectName(QStringLiteral("col") + field);
        col->controlSource = controlSource;
        col->width = width;
        if (!inputMask.isEmpty()) col->inputMask = inputMask;
        if (!format.isEmpty()) col->format = format;
        // The cell control is made once per column. Setting the column up again with another class
        // name changes neither cellClass nor the control.
        if (!col->cellControl) {
            col->cellClass = className;
            // The class name alone is tried first; the global factory, which also takes the
            // library, is asked only when that gives nothing.
            QObject* cell = bkObjectFactory::createInstance(className, {});
            if (!cell && bkObjectFactory::global())
                cell = bkObjectFactory::global()->make(className, classLibrary);
            if (auto* w = qobject_cast<QWidget*>(cell)) {
                // The column's template: the rows draw copies of it.
                w->setParent(viewport());
                w->hide();
            }
            if (cell) {
                cell->setObjectName(QStringLiteral("o") + field);
                col->cellControl = cell;
            }
        }
        // Check boxes and multi-line text boxes get a live control in each row; other cells are
        // painted by the view's usual delegate.
        col->cellInEveryRow = qobject_cast<QCheckBox*>(col->cellControl) || qobject_cast<QPlainTextEdit*>(col->cellControl);
        // A multi-line box needs more than the default height: 20 becomes 40, while a row height
        // of 60 stays. This applies to the whole grid, not to this column alone.
        if (qobject_cast<QPlainTextEdit*>(col->cellControl)) setRowHeight(std::max(m_rowHeight, 40));
        setColumnWidth(column - 1, width);
        // The view does not own a column delegate, so the column is made its parent. The delegate
        // has to be in place before openEveryRowCells, since the editors are created through it.
        if (col->cellInEveryRow) setItemDelegateForColumn(column - 1, new EveryRowCellDelegate(col, col));
        m_model->headersChanged();
        openEveryRowCells();
        return col;
    });
}

void bkGrid::setupColumn(int column, const QString& controlSource, const QString& caption, int width,
                         const QString& className, const QString& classLibrary)
{
    setupColumn(column, controlSource, caption, width, className, classLibrary, QString(), QString());
}

void bkGrid::setHeaderTag(int column, const QString& tag)
{
    if (bkHeader* h = getColumnHeader(column)) h->cTag = tag;
}

// Numbers start at 1; zero, negative numbers and those past the last column give nullptr.
bkColumn* bkGrid::column(int n) const { return n >= 1 && n <= columnCount() ? m_columns[size_t(n - 1)] : nullptr; }

// Looks for the object name that setupColumn builds, "col" plus the field, ignoring case: the
// field total is found as "coltotal". The first match wins when two columns show the same field.
bkColumn* bkGrid::columnNamed(const QString& name) const
{
    for (bkColumn* c : m_columns)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

bkHeader* bkGrid::getColumnHeader(int n) const
{
    bkColumn* c = column(n);
    return c ? c->header() : nullptr;
}

void bkGrid::deleteAllColumns()
{
    guard("deleteAllColumns", [this] {
        // The whole removal is one model reset, so the view is not asked to draw from a
        // half-emptied list.
        m_model->beginResetModelFor([this] {
            while (!m_columns.empty()) {
                const int last = int(m_columns.size()) - 1;
                // The delegate is a child of the column, so the view must drop it before the
                // column is deleted.
                setItemDelegateForColumn(last, nullptr);
                bkColumn* c = m_columns.back();
                m_columns.pop_back();
                // A cell widget has the viewport as its parent, not the column, so deleting the
                // column would leave it behind.
                if (c->cellControl) delete c->cellControl.data();
                delete c;
            }
        });
    });
}

void bkGrid::setRowHeight(int h)
{
    m_rowHeight = h;
    verticalHeader()->setDefaultSectionSize(h);
}

// Tries the "rgb(r,g,b)" form first, then a whole number, and returns the fallback when neither
// fits, as with empty text. For the number 33023, which is 0x80FF, the low byte gives red 255, the
// next green 128 and the third blue 0.
QColor bkGrid::parseColor(const QString& text, const QColor& fallback)
{
    static const QRegularExpression rgb(QStringLiteral("^\\s*rgb\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = rgb.match(text);
    if (m.hasMatch()) return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    bool ok = false;
    // A colour number holds red in its lowest byte.
    const long n = text.trimmed().toLong(&ok);
    if (ok) return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
    return fallback;
}

void bkGrid::setOrder(const QVariant& tag, bkColumn* column, bool descending)
{
    guard("setOrder", [&] {
        CursorPtr cursor = m_model->cursor();
        if (!cursor) return;
        DataSession& session = DataSession::current();
        // The selected work area is remembered and selected again after the sort if it is still in
        // use, so that sorting a grid does not change the caller's area.
        const std::string wasSelected = session.selected();
        // Record 0 stands for no record: at the end of the file there is no position to return to.
        const RecNo keep = cursor->eof() ? 0 : cursor->recno();
        int tagNo = 0;
        const auto tags = cursor->tags();
        if (tag.typeId() == QMetaType::QString) {
            const std::string name = tag.toString().toStdString();
            for (size_t i = 0; i < tags.size(); ++i)
                if (QString::fromStdString(tags[i].name).compare(tag.toString(), Qt::CaseInsensitive) == 0) tagNo = int(i) + 1;
        } else if (tag.canConvert<int>() && tag.typeId() != QMetaType::Bool) {
            // Numbers count tags from 1. One past the last tag becomes 0, and zero or negative
            // numbers fail the test below, so the order stays as it is. Bool is shut out because
            // it would convert to tag 1 or 0.
            tagNo = tag.toInt();
            if (tagNo > int(tags.size())) tagNo = 0;
        }
        if (tagNo > 0) {
            // With tag 2 sorted ascending, asking for tag 2 again gives descending and a third
            // time ascending. Moving on to tag 3 starts afresh from the descending argument.
            // m_nTag must therefore be updated only after this comparison.
            m_lAscending = tagNo == m_nTag ? !m_lAscending : !descending;
            cursor->setOrder(tags[size_t(tagNo - 1)].name, !m_lAscending);
            m_nTag = tagNo;
            const QColor normal = parseColor(m_cNormHeadColor, Qt::black);
            for (int n = 0; n < columnCount(); ++n) {
                bkHeader* h = m_columns[size_t(n)]->header();
                if (!h) continue;
                // Only the column passed in is marked; the others lose arrow and bold and return
                // to the normal colour. A null column clears all the marks though the sort still
                // takes place.
                if (m_columns[size_t(n)] == column) {
                    h->picture = m_lAscending ? QStringLiteral("Up.bmp") : QStringLiteral("Down.bmp");
                    h->fontBold = m_lMakeSortHeaderBold;
                    // An empty or unreadable sort colour leaves the header's present colour.
                    if (!m_cSortHeadColor.isEmpty()) h->foreColor = parseColor(m_cSortHeadColor, h->foreColor);
                    horizontalHeader()->setSortIndicatorShown(true);
                    horizontalHeader()->setSortIndicator(n, m_lAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
                } else {
                    h->picture.clear();
                    h->fontBold = false;
                    h->foreColor = normal;
                }
            }
        }
        if (!wasSelected.empty() && session.used(wasSelected)) session.select(wasSelected);
        Refresh();
        // The record that was current before the sort is made current again, now usually on a
        // different row, so the selection is synchronised a second time.
        if (keep != 0) {
            cursor->goTo(keep);
            syncCurrentRow();
        }
    });
}

void bkGrid::Refresh()
{
    guard("refresh", [this] {
        // Order matters: the rows must be loaded before editors can be opened on them and before
        // the cursor's record can be looked up as a row.
        m_model->reload();
        openEveryRowCells();
        syncCurrentRow();
        emit headerChanged();
    });
}

// Opens one lasting editor per row in the columns drawn in every row; a cell that already has one
// keeps it. The cost grows with the rows: 200 rows and two such columns mean 400 widgets.
void bkGrid::openEveryRowCells()
{
    for (int n = 0; n < columnCount(); ++n) {
        if (!m_columns[size_t(n)]->cellInEveryRow) continue;
        for (int r = 0; r < m_model->rowCount(); ++r) openPersistentEditor(m_model->index(r, n));
    }
}

void bkGrid::syncCurrentRow()
{
    CursorPtr cursor = m_model->cursor();
    // At either end of the file the cursor stands on no record, so the selection is left alone.
    if (!cursor || cursor->eof() || cursor->bof()) return;
    const int row = m_model->rowOf(cursor->recno());
    if (row >= 0) {
        // Signals are blocked so that this selection does not reach the handler from the
        // constructor and move the cursor in turn.
        QSignalBlocker block(selectionModel());
        // With no current cell the column is -1, which max turns into the first column.
        selectionModel()->setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
