#pragma once

#include "bkwMaintForm.h"

class bkCombobox;
class bkTextBox;

// The web store's URL redirects: each synced alone, and deleted on the
// store first (a redirect the store no longer has counts as deleted there).
// The form is released when it closes.
class bkwRedirectForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwRedirectForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bkTextBox* txtSourcePath = nullptr;
    bkCombobox* cboType = nullptr;
    bkTextBox* txtRef = nullptr;
    QWidget* ctrStatusFields = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
};
