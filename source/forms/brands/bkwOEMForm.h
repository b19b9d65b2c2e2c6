#pragma once

#include "bkwMaintForm.h"

class bkCommandButton;
class bkPageFrame;
class bkTextBox;

// The brands: synced one at a time, deleted on the store first, and their
// logo copied into the source images folder when the brand is saved.
class bkwOEMForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwOEMForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // A logo picked from a folder becomes its copy's name, then the
    // framework's save.
    Q_INVOKABLE bool save();

    bkTextBox* txtName = nullptr;
    bkCommandButton* cmdProper = nullptr;
    bkPageFrame* pgfOEM = nullptr;
    bkTextBox* txtDescription = nullptr;
    QWidget* ctrLogo = nullptr;
    bkTextBox* txtLogoName = nullptr;
    bkTextBox* txtPageTitle = nullptr;
    bkTextBox* txtMetaDescription = nullptr;
    bkTextBox* txtCountryOfOrigin = nullptr;
    QWidget* ctrStatus = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;

private:
    void buildEditPage();
    void logoTextChanged();
    bool m_showing = false;
};
