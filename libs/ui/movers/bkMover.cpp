/*
 * Holds the two row arrays as the real state and shows them in the two list boxes. A double-click
 * or the space bar takes the current row of a list, lets arrayMove shift it between the arrays and
 * then calls refresh, which refills both lists and sets the buttons. Code that changes the arrays
 * through arrayMove or the setters must call refresh itself before the lists show it. Since
 * refresh is virtual, a subclass can load its arrays there.
 */
#include "bkMover.h"

#include "ControlKit.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkErrorMgr.h"
#include "bkMoverButtons.h"

#include <QEvent>
#include <QKeyEvent>

bkMover::bkMover(QWidget* parent)
    : bkContainerControl(parent), lstSelections(bk::ui::namedMember<bkListBox>(this, "lstSelections")),
      lstSelected(bk::ui::namedMember<bkListBox>(this, "lstSelected")),
      cmdMoveRight(bk::ui::namedMember<bkMoverMoveRightButton>(this, "cmdMoveRight")),
      cmdMoveRightAll(bk::ui::namedMember<bkMoverMoveRightAllButton>(this, "cmdMoveRightAll")),
      cmdMoveLeft(bk::ui::namedMember<bkMoverMoveLeftButton>(this, "cmdMoveLeft")),
      cmdMoveLeftAll(bk::ui::namedMember<bkMoverMoveLeftAllButton>(this, "cmdMoveLeftAll")),
      lblAvailable(bk::ui::namedMember<bkLabelControl>(this, "lblAvailable")),
      lblSelected(bk::ui::namedMember<bkLabelControl>(this, "lblSelected")),
      m_aSelections(placeholder(1)), m_aSelected(placeholder(1))
{
    setName(QStringLiteral("bkMover"));
    lblAvailable->setText(QStringLiteral("Available"));
    lblSelected->setText(QStringLiteral("Selected"));
    lblSelected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(360, 160);

    connect(lstSelections, &QListWidget::currentRowChanged, this, [this] { refreshButtons(); });
    connect(lstSelected, &QListWidget::currentRowChanged, this, [this] { refreshButtons(); });
    // The first press of a double-click has already made the row current, and moveRight goes by
    // the current row, so the clicked item is not passed on.
    connect(lstSelections, &QListWidget::itemDoubleClicked, this, [this] { bk::atBoundary([this] { moveRight(); }, "lstSelections.dblClick"); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { bk::atBoundary([this] { moveLeft(); }, "lstSelected.dblClick"); });
    for (QWidget* w : std::initializer_list<QWidget*>{lstSelections, lstSelected, cmdMoveRight, cmdMoveRightAll, cmdMoveLeft, cmdMoveLeftAll}) {
        w->installEventFilter(this);
        // Mouse presses in a list reach its viewport, not the list widget, so the viewport needs
        // the filter too or clicks would not set m_lGotFocus.
        if (auto* list = qobject_cast<QListWidget*>(w)) list->viewport()->installEventFilter(this);
    }
    // A hidden widget gets its resize event only later, before it is shown, so the members are
    // placed here at once.
    placeMembers();
}

bkMover::~bkMover() = default;

bool bkMover::init(const QVariantList& values)
{
    for (bkMoverButton* b : std::initializer_list<bkMoverButton*>{cmdMoveRight, cmdMoveRightAll, cmdMoveLeft, cmdMoveLeftAll})
        b->init();
    refresh();
    return bkContainerControl::init(values);
}

// ====================================================================== arrays

QVariantList bkMover::placeholder(int columns)
{
    if (columns <= 1) return {QVariant(QVariantList{QString()})};
    // placeholder(3) is one row of an empty text and two invalid values, so columnCount still
    // answers 3 for an empty list.
    QVariantList row{QString()};
    for (int i = 1; i < columns; ++i) row << QVariant();
    return {QVariant(row)};
}

QVariant bkMover::column(const QVariant& row, int n)
{
    if (row.typeId() == QMetaType::QVariantList) return row.toList().value(n - 1);
    return n == 1 ? row : QVariant();
}

int bkMover::columnCount(const QVariantList& rows)
{
    if (rows.isEmpty()) return 1;
    const QVariant& first = rows.front();
    return first.typeId() == QMetaType::QVariantList ? std::max<int>(1, int(first.toList().size())) : 1;
}

bool bkMover::isPlaceholder(const QVariantList& rows)
{
    if (rows.isEmpty()) return true;
    if (rows.size() != 1) return false;
    // Only column 1 is looked at, so a lone row with an empty text counts as empty even if it has
    // a key in column 2.
    const QVariant first = column(rows.front(), 1);
    return first.isNull() || (first.typeId() == QMetaType::QString && first.toString().isEmpty());
}

bool bkMover::arrayMove(const QString& direction, int index)
{
    return guardOr("arrayMove", false, [&] {
        const QString d = direction.trimmed().toUpper();
        if (d != QLatin1String("L") && d != QLatin1String("R")) return false;
        // The work is done on copies and both are stored at the end, so an early return leaves the
        // members as they were.
        QVariantList source = d == QLatin1String("R") ? m_aSelections : m_aSelected;
        QVariantList target = d == QLatin1String("R") ? m_aSelected : m_aSelections;
        if (index < 1 || index > source.size() || isPlaceholder(source)) return false;
        const int columns = columnCount(source);
        QVariantList row;
        // A moved row becomes a list as wide as the first source row: with three columns, {"Ann",
        // 7} gains an invalid third value, and with one column a bare "Ann" becomes {"Ann"}.
        for (int n = 1; n <= columns; ++n) row << column(source[index - 1], n);
        // The placeholder row is reused by the first row moved in.
        if (isPlaceholder(target))
            target = {QVariant(row)};
        else
            target << QVariant(row);
        source.removeAt(index - 1);
        // Taking the last row must leave a placeholder, not an empty array; it keeps the width of
        // the rows that left.
        if (source.isEmpty()) source = placeholder(columns);
        if (d == QLatin1String("R")) {
            m_aSelections = source;
            m_aSelected = target;
        } else {
            m_aSelected = source;
            m_aSelections = target;
        }
        return true;
    });
}

// ====================================================================== moves

void bkMover::moveRight()
{
    guard("moveRight", [this] {
        const int row = lstSelections->currentRow();
        if (row >= 0) arrayMove(QStringLiteral("R"), row + 1);
        refresh();
    });
}

void bkMover::moveLeft()
{
    guard("moveLeft", [this] {
        const int row = lstSelected->currentRow();
        if (row >= 0) arrayMove(QStringLiteral("L"), row + 1);
        refresh();
    });
}

void bkMover::moveRightAll()
{
    guard("moveRightAll", [this] {
        // Taking row 1 each time keeps the order: A, B, C moved onto X gives X, A, B, C. The loop
        // ends when the last move leaves the placeholder, or when arrayMove refuses.
        while (!isPlaceholder(m_aSelections) && arrayMove(QStringLiteral("R"), 1)) {}
        refresh();
    });
}

void bkMover::moveLeftAll()
{
    guard("moveLeftAll", [this] {
        while (!isPlaceholder(m_aSelected) && arrayMove(QStringLiteral("L"), 1)) {}
        refresh();
    });
}

// ====================================================================== lists and buttons

void bkMover::fillList(bkListBox* list, const QVariantList& rows)
{
    const QSignalBlocker quiet(list);
    const int keep = list->currentRow();
    list->clear();
    for (const QVariant& row : rows) list->addItem(column(row, 1).toString());
    // This keeps the position, not the item: with rows 0 to 2, moving row 1 makes its follower
    // current, while moving row 2 leaves two rows and no current one.
    if (keep >= 0 && keep < list->count()) list->setCurrentRow(keep);
}

void bkMover::refreshButtons()
{
    const bool right = !isPlaceholder(m_aSelections);
    const bool left = !isPlaceholder(m_aSelected);
    cmdMoveRight->setEnabled(right);
    cmdMoveRightAll->setEnabled(right);
    cmdMoveLeft->setEnabled(left);
    cmdMoveLeftAll->setEnabled(left);
}

void bkMover::refresh()
{
    guard("refresh", [this] {
        fillList(lstSelections, m_aSelections);
        fillList(lstSelected, m_aSelected);
        refreshButtons();
        bkContainerControl::refresh();
    });
}

bool bkMover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        // Focus alone sets the mark, even if nothing is moved; bkMoverBound::save uses it to
        // decide whether to compare the links.
        m_lGotFocus = true;
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            if (watched == lstSelections) {
                bk::atBoundary([this] { moveRight(); }, "lstSelections.keyPress");
                return true;
            }
            if (watched == lstSelected) {
                bk::atBoundary([this] { moveLeft(); }, "lstSelected.keyPress");
                return true;
            }
        }
        break;
    default:
        break;
    }
    return bkContainerControl::eventFilter(watched, event);
}

void bkMover::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    placeMembers();
}

void bkMover::placeMembers()
{
    // At the constructor's 360 by 160 with m_nTop 0, each list is 154 wide and 142 high, leaving a
    // gap of 52 for the buttons, which start at y 33 and follow every 28.
    const int listWidth = int(width() * 0.43);
    const int top = m_nTop + 18;
    const int listHeight = std::max(0, height() - top);
    lblAvailable->setGeometry(0, m_nTop, listWidth, 18);
    lblSelected->setGeometry(width() - listWidth, m_nTop, listWidth, 18);
    lstSelections->setGeometry(0, top, listWidth, listHeight);
    lstSelected->setGeometry(width() - listWidth, top, listWidth, listHeight);
    int y = top + std::max(0, (listHeight - 4 * 28) / 2);
    for (bkMoverButton* b : std::initializer_list<bkMoverButton*>{cmdMoveRight, cmdMoveRightAll, cmdMoveLeft, cmdMoveLeftAll}) {
        b->move((width() - b->width()) / 2, y);
        y += 28;
    }
}
