#pragma once

#include "bkContainerControl.h"

#include <QVariantList>

class bkLabelControl;
class bkListBox;
class bkMoverMoveLeftAllButton;
class bkMoverMoveLeftButton;
class bkMoverMoveRightAllButton;
class bkMoverMoveRightButton;

// Two lists, "Available" and "Selected", and four buttons that move the
// current row or every row from one to the other. Each list shows an array
// of rows; column 1 is the text shown, the other columns travel with the
// row. An empty list is the placeholder: one row whose first element is an
// empty text. Moved rows are appended in the order moved, never sorted.
class bkMover : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QVariantList aSelections READ aSelections WRITE setASelections)
    Q_PROPERTY(QVariantList aSelected READ aSelected WRITE setASelected)
    Q_PROPERTY(bool lGotFocus MEMBER m_lGotFocus)

public:
    explicit bkMover(QWidget* parent = nullptr);
    ~bkMover() override;

    bool init(const QVariantList& values = {}) override;

    QVariantList aSelections() const { return m_aSelections; }
    void setASelections(const QVariantList& rows) { m_aSelections = rows.isEmpty() ? placeholder(1) : rows; }
    QVariantList aSelected() const { return m_aSelected; }
    void setASelected(const QVariantList& rows) { m_aSelected = rows.isEmpty() ? placeholder(1) : rows; }
    bool lGotFocus() const { return m_lGotFocus; }

    // "L" moves row index (from 1) of Selected to Available, "R" the other
    // way, either letter in any case; any other direction, or a row that is
    // not there, moves nothing and answers false.
    Q_INVOKABLE bool arrayMove(const QString& direction, int index);
    Q_INVOKABLE void moveRight();
    Q_INVOKABLE void moveLeft();
    Q_INVOKABLE void moveRightAll();
    Q_INVOKABLE void moveLeftAll();
    Q_INVOKABLE void refresh() override;

    static QVariantList placeholder(int columns);
    static bool isPlaceholder(const QVariantList& rows);
    static int columnCount(const QVariantList& rows);
    // Column n (from 1) of a row; a one-column array keeps its value bare.
    static QVariant column(const QVariant& row, int n);

    bkListBox* lstSelections;
    bkListBox* lstSelected;
    bkMoverMoveRightButton* cmdMoveRight;
    bkMoverMoveRightAllButton* cmdMoveRightAll;
    bkMoverMoveLeftButton* cmdMoveLeft;
    bkMoverMoveLeftAllButton* cmdMoveLeftAll;
    bkLabelControl* lblAvailable;
    bkLabelControl* lblSelected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void placeMembers();
    void refreshButtons();

    QVariantList m_aSelections;
    QVariantList m_aSelected;
    bool m_lGotFocus = false;
    // Room above the captions for what a subclass places there.
    int m_nTop = 0;

private:
    void fillList(bkListBox* list, const QVariantList& rows);
};
