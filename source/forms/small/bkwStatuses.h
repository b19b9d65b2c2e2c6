#pragma once

#include "bkwNameForm.h"

// The user statuses B2B Wave shows for products, families and categories.
// They reach the store through the web push's status step, not from here.
class bkwStatuses : public bkwNameForm {
    Q_OBJECT
public:
    explicit bkwStatuses(QWidget* parent = nullptr);
};
