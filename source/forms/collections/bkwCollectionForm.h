#pragma once

#include "bkwMaintForm.h"

#include <QVariantList>

class bkCombobox;
class bkTextBox;
class QLabel;

// The global and preferred collections: product rows that group other
// products on the store. A preferred collection belongs to a global one and
// takes its name and SKU from it and from its type; collections reach the
// store with the product sync and are never deleted here.
class bkwCollectionForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCollType MEMBER m_aCollType)
    Q_PROPERTY(QVariantList aGlobalCollection MEMBER m_aGlobalCollection)

public:
    explicit bkwCollectionForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE void refreshArrayCollType();
    Q_INVOKABLE void refreshArrayGlobalCollection();
    // "_col", the type's part, the name's part; see skuPart.
    static QString sku(const QString& typeName, const QString& namePart);

    bkCombobox* cboCollectionType = nullptr;
    bkTextBox* txtName = nullptr;
    QLabel* lblGlobalCollection = nullptr;
    bkCombobox* cboGlobalCollection = nullptr;
    bkTextBox* txtSKU = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
    bool validate() override;

private:
    void buildEditPage();
    int type() const;
    QString typeName() const;
    QString globalName() const;
    // The name and SKU boxes from the type and the global collection,
    // written into the record.
    void refreshName();
    void refreshSKU();
    static void fill(bkCombobox* combo, const QVariantList& rows, const QVariant& current);

    QVariantList m_aCollType;
    QVariantList m_aGlobalCollection;
    bool m_showing = false;
};
