#pragma once

#include "bkwMaintForm.h"

#include <QVariantList>

class bkCombobox;
class bkTextBox;

// The values each custom field name can take, every name's values in one
// list. A value's own delete takes its product and family links with it.
class bkwCFTextForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCFName MEMBER m_aCFName)
public:
    explicit bkwCFTextForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The names offered by the Custom Field combo, read again from the
    // names table: a name added meanwhile is offered.
    Q_INVOKABLE void refreshArrayCFName();
    // The name shown in the combo goes into the row, so the grid shows it
    // beside the value; then the base save.
    Q_INVOKABLE bool save();

    bkCombobox* cboCFName = nullptr;
    bkTextBox* txtText = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;

private:
    QVariantList m_aCFName;
};
