/*
 * Moves items between an available and a selected list and keeps the selected keys, in list order,
 * as comma-separated text. `populateLists` fills both lists from the host's rows and that text;
 * after a move, a drag or a change of row, `updateSelected` rebuilds the text from the selected
 * list. Buttons, double clicks and the space bar go through one `move`. The host must set both
 * properties before calling `refresh`, since setting them alone does not redraw the lists.
 */
#include "bkwMover.h"

#include "ControlKit.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkMoverButtons.h"

#include <QKeyEvent>
#include <QListWidgetItem>

namespace {
// The role under which an item carries its key. The visible text is only the caption, and
// `updateSelected` reads the key back from here.
constexpr int kKeyRole = Qt::UserRole;

bkListBox* list(QWidget* owner, const char* name)
{
    auto* l = bk::ui::namedMember<bkListBox>(owner, name);
    // Lets `bkwMover::eventFilter` see the space bar before the list handles it.
    l->installEventFilter(owner);
    return l;
}
} // namespace

bkwMover::bkwMover(QWidget* parent) : bkContainerControl(parent)
{
    auto* available = bk::ui::namedMember<bkLabelControl>(this, "lblAvailable");
    available->setText(QStringLiteral("Available"));
    auto* selected = bk::ui::namedMember<bkLabelControl>(this, "lblSelected");
    selected->setText(QStringLiteral("Selected"));
    lstAvailable = list(this, "lstAvailable");
    lstSelected = list(this, "lstSelected");
    // The mover bars: the selected keys are reordered by dragging.
    lstSelected->setDragDropMode(QAbstractItemView::InternalMove);
    cmdMoveRight = bk::ui::namedMember<bkMoverMoveRightButton>(this, "cmdMoveRight");
    cmdMoveRightAll = bk::ui::namedMember<bkMoverMoveRightAllButton>(this, "cmdMoveRightAll");
    cmdMoveLeft = bk::ui::namedMember<bkMoverMoveLeftButton>(this, "cmdMoveLeft");
    cmdMoveLeftAll = bk::ui::namedMember<bkMoverMoveLeftAllButton>(this, "cmdMoveLeftAll");
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { moveRight(); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { moveLeft(); });
    connect(lstSelected->model(), &QAbstractItemModel::rowsMoved, this, [this] { updateSelected(); });
    for (bkListBox* l : {lstAvailable, lstSelected})
        connect(l, &QListWidget::currentRowChanged, this, [this] {
            updateSelected();
            refreshButtons();
        });
    resize(400, 200);
    // Needed besides the resize: Qt holds back the resize event of a widget that is not yet
    // visible.
    layoutMembers();
}

// Gives each list 43 percent of the width and centres the buttons in the gap. At 400 by 200 the
// lists are 172 wide and 182 high, the second starts at 228, and the buttons are 44 wide at x 178,
// at heights 53, 81, 109 and 137.
void bkwMover::layoutMembers()
{
    const int w = width() * 43 / 100;
    const int h = std::max(0, height() - 18);
    lstAvailable->setGeometry(0, 18, w, h);
    lstSelected->setGeometry(width() - w, 18, w, h);
    // The captions have no member pointers and are found by object name. The names must match
    // those in the constructor, as the result is used without a test.
    findChild<QWidget*>(QStringLiteral("lblAvailable"))->setGeometry(0, 0, w, 16);
    findChild<QWidget*>(QStringLiteral("lblSelected"))->setGeometry(width() - w, 0, w, 16);
    const int bw = std::max(24, width() - 2 * w - 12);
    const int left = w + 6;
    int top = 18 + std::max(0, (h - 4 * 28) / 2);
    for (QWidget* b : std::initializer_list<QWidget*>{cmdMoveRight, cmdMoveRightAll, cmdMoveLeft, cmdMoveLeftAll}) {
        b->setGeometry(left, top, bw, 24);
        top += 28;
    }
}

void bkwMover::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    layoutMembers();
}

bool bkwMover::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        if (watched == lstAvailable) moveRight();
        else if (watched == lstSelected) moveLeft();
        else return bkContainerControl::eventFilter(watched, e);
        return true;
    }
    return bkContainerControl::eventFilter(watched, e);
}

// Compares whole entries without surrounding blanks, so "2" is in "5, 2,3" but "1" is not in
// "10,11".
bool bkwMover::isInList(const QString& value, const QString& list)
{
    const QString v = value.trimmed();
    for (const QString& item : list.split(QLatin1Char(',')))
        if (item.trimmed() == v) return true;
    return false;
}

void bkwMover::refresh()
{
    bkContainerControl::refresh();
    populateLists();
}

void bkwMover::populateLists()
{
    // Clearing and filling would change the current row and so call `updateSelected`, which would
    // overwrite `m_cSelected` while it is still being read.
    const QSignalBlocker a(lstAvailable), s(lstSelected);
    lstAvailable->clear();
    lstSelected->clear();
    const auto rowAt = [this](int i) { return m_aSelections.at(i).toList(); };
    // A blank caption in the first row means that there are no choices, and both lists stay empty.
    if (!m_aSelections.isEmpty() && !rowAt(0).value(0).toString().trimmed().isEmpty()) {
        const auto add = [](bkListBox* l, const QVariantList& row) {
            auto* item = new QListWidgetItem(row.value(0).toString(), l);
            item->setData(kKeyRole, row.value(1).toInt());
        };
        // The keys lead the outer loop, so "5,2,3" lists the items in that order whatever the
        // order of the rows. A key without a row is passed over.
        for (const QString& key : m_cSelected.split(QLatin1Char(','), Qt::SkipEmptyParts))
            for (int i = 0; i < m_aSelections.size(); ++i)
                if (rowAt(i).value(1).toInt() == key.trimmed().toInt()) {
                    add(lstSelected, rowAt(i));
                    break;
                }
        for (int i = 0; i < m_aSelections.size(); ++i)
            if (!isInList(QString::number(rowAt(i).value(1).toInt()), m_cSelected)) add(lstAvailable, rowAt(i));
    }
    refreshButtons();
}

void bkwMover::move(bkListBox* from, bkListBox* to, int item)
{
    // Without a current row `currentRow` is -1, which gives 0 here and ends the move on the next
    // line.
    if (item < 0) item = from->currentRow() + 1;
    if (item <= 0 || item > from->count()) return;
    // Keeps the row changes of taking and adding from updating halfway; the text and the buttons
    // are brought up to date once, after the item has arrived.
    const QSignalBlocker a(lstAvailable), s(lstSelected);
    from->setCurrentRow(item - 1);
    // `takeItem` gives up ownership of the item and `addItem` passes it to the other list, so
    // nothing may return between the two.
    QListWidgetItem* taken = from->takeItem(item - 1);
    to->addItem(taken);
    updateSelected();
    refreshButtons();
}

void bkwMover::moveRight(int item) { move(lstAvailable, lstSelected, item); }
void bkwMover::moveLeft(int item) { move(lstSelected, lstAvailable, item); }

// Taking the first item each time appends the items in their present order. Item 1 exists while
// the list is not empty, so each turn shortens it and the loop ends.
void bkwMover::moveRightAll()
{
    while (lstAvailable->count() > 0) moveRight(1);
}

void bkwMover::moveLeftAll()
{
    while (lstSelected->count() > 0) moveLeft(1);
}

void bkwMover::updateSelected()
{
    QStringList keys;
    for (int i = 0; i < lstSelected->count(); ++i) keys << QString::number(lstSelected->item(i)->data(kKeyRole).toInt());
    m_cSelected = keys.join(QLatin1Char(','));
}

void bkwMover::refreshButtons()
{
    cmdMoveRight->setEnabled(lstAvailable->count() > 0);
    cmdMoveRightAll->setEnabled(lstAvailable->count() > 0);
    cmdMoveLeft->setEnabled(lstSelected->count() > 0);
    cmdMoveLeftAll->setEnabled(lstSelected->count() > 0);
}
