#pragma once

#include "bkwMaintForm.h"

class bkTextBox;

// The names of linked custom fields. No web object: a delete removes local
// rows only, and with them every value of the name and every product's or
// family's link to those values.
class bkwCFNameForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwCFNameForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The names table's cascade on, then the base delete.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});

    bkTextBox* txtName = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
};
