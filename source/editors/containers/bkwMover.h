#pragma once

#include "bkContainerControl.h"

#include <QVariantList>

class bkListBox;
class bkMoverMoveLeftAllButton;
class bkMoverMoveLeftButton;
class bkMoverMoveRightAllButton;
class bkMoverMoveRightButton;
class QListWidgetItem;

// Two lists that keep an ordered choice of keys as "5,2,3": the host gives
// the rows (caption, key) and the keys chosen, and reads cSelected back.
class bkwMover : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QVariantList aSelections MEMBER m_aSelections)
    Q_PROPERTY(QString cSelected MEMBER m_cSelected)
public:
    explicit bkwMover(QWidget* parent = nullptr);
    void refresh() override;

    // Item numbers count from 1; without one the chosen item moves, 0 moves
    // nothing.
    Q_INVOKABLE void moveRight(int item = -1);
    Q_INVOKABLE void moveLeft(int item = -1);
    Q_INVOKABLE void moveRightAll();
    Q_INVOKABLE void moveLeftAll();
    Q_INVOKABLE void populateLists();
    Q_INVOKABLE void updateSelected();
    Q_INVOKABLE void refreshButtons();
    Q_INVOKABLE static bool isInList(const QString& value, const QString& list);

    bkListBox* lstAvailable;
    bkListBox* lstSelected;
    bkMoverMoveRightButton* cmdMoveRight;
    bkMoverMoveRightAllButton* cmdMoveRightAll;
    bkMoverMoveLeftButton* cmdMoveLeft;
    bkMoverMoveLeftAllButton* cmdMoveLeftAll;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void move(bkListBox* from, bkListBox* to, int item);
    void layoutMembers();
    QVariantList m_aSelections;
    QString m_cSelected;
};
