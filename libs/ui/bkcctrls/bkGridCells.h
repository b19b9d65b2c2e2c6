#pragma once

#include "bkCheckBox.h"
#include "bkGrid.h"
#include "bkLabelControl.h"
#include "bkTextBox.h"

// The read-only grid of the maintenance forms: no grid lines, whole rows
// selected, the current row still highlighted without the focus. Its
// columns come from setupColumn at run time.
class bkSelectionGrid : public bkGrid {
    Q_OBJECT
public:
    explicit bkSelectionGrid(QWidget* parent = nullptr);
};

// A read-only text cell: Enter opens the host form's edit; a right click
// runs the host operation named in cRightClickMethod.
class bkGridTextBox : public bkTextBox {
    Q_OBJECT
    Q_PROPERTY(QString cRightClickMethod MEMBER m_cRightClickMethod)
public:
    explicit bkGridTextBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString m_cRightClickMethod;
};

// A logical column.
class bkGridCheckBox : public bkCheckBox {
    Q_OBJECT
public:
    explicit bkGridCheckBox(QWidget* parent = nullptr) : bkCheckBox(parent) { setText(QString()); }
};

// A click writes to the address shown, when there is one.
class bkGridEmailTextBox : public bkGridTextBox {
    Q_OBJECT
public:
    explicit bkGridEmailTextBox(QWidget* parent = nullptr) : bkGridTextBox(parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A check mark when its logical field is true at init, nothing otherwise.
class bkGridCheckLabel : public bkLabelControl {
    Q_OBJECT
    Q_PROPERTY(QString controlsource MEMBER m_controlsource)
public:
    explicit bkGridCheckLabel(QWidget* parent = nullptr) : bkLabelControl(parent) {}
    bool init(const QVariantList& values = {}) override;

private:
    QString m_controlsource;
};
