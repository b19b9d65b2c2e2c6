#pragma once

#include "bkwNameForm.h"

// The names of linked custom fields. Deleting a name deletes every value of
// it and every product's or family's link to those values.
class bkwCFNameForm : public bkwNameForm {
    Q_OBJECT
public:
    explicit bkwCFNameForm(QWidget* parent = nullptr);

    // The names table's cascade on, then the base delete.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});
};
