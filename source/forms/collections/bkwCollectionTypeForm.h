#pragma once

#include "bkwMaintForm.h"

#include <QVariantList>

class bkTextBox;
class bkwMover;

// The collection types and, for each, the order in which a collection of
// that type lists the product groups. Kept here only: types never go to the
// store themselves.
class bkwCollectionTypeForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(QVariantList aGroups MEMBER m_aGroups)

public:
    explicit bkwCollectionTypeForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The groups read again, the mover's choice from the type's group order.
    Q_INVOKABLE void refreshGroupArray();

    bkTextBox* txtName = nullptr;
    bkwMover* moverGroupOrder = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;

private:
    void buildEditPage();
    QVariantList m_aGroups;
};
