#pragma once

#include <QWidget>

// The common base of the panels placed in the options dialog.
class bkOptionsGroup : public QWidget {
    Q_OBJECT

public:
    explicit bkOptionsGroup(QWidget* parent = nullptr) : QWidget(parent) {}
};
