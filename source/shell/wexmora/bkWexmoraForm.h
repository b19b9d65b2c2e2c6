#pragma once

#include "bkApplicationForm.h"

// The main window of the program; it can be closed from its title bar.
class bkWexmoraForm : public bkApplicationForm {
    Q_OBJECT

public:
    explicit bkWexmoraForm(QWidget* parent = nullptr);
};
