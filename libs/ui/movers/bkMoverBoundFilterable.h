#pragma once

#include "bkMoverBound.h"

class bkClearableTextbox;
class bkLabelControl;

// A bound mover with a filter box above its lists; the box does not filter
// by itself.
class bkMoverBoundFilterable : public bkMoverBound {
    Q_OBJECT
public:
    explicit bkMoverBoundFilterable(QWidget* parent = nullptr);

    bkLabelControl* lblFilter;
    bkClearableTextbox* oFilter;
};
