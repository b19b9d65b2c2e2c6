#pragma once

#include "bkwMaintForm.h"

class bkTextBox;

// A form over a table whose record the user knows by its name alone: the
// name box is the edit page's only field, so a caller that adds one record
// through the form reads the new name from it. Nothing of it lives on the
// web store: Delete removes the local row.
class bkwNameForm : public bkwMaintForm {
    Q_OBJECT
public:
    bool init(const QVariantList& values = {}) override;

    bkTextBox* txtName = nullptr;

protected:
    // tableKey: the table's factory key; alias: its cursor's; maxLength:
    // the stored width of its name.
    bkwNameForm(QWidget* parent, const QString& caption, const QString& tableKey, const QString& alias, int maxLength);

    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;

private:
    QString m_tableKey;
    QString m_alias;
    int m_maxLength;
};
