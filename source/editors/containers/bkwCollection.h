#pragma once

#include "bkwPanel.h"

#include <QVariantList>

class bkCheckBox;
class bkCombobox;
class bkwCollectionMover;
class bkwMoverBound;
class bkwLblPlusSign;

// How a product or family takes part in collections: its type, group,
// collection, global membership and further collections. The type chosen
// decides what shows: 2 (a member) the group, the global box and the
// further collections; above 1 the collection, global or preferred.
class bkwCollection : public bkwPanel {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(bool lShowPlusSign MEMBER m_lShowPlusSign)
    Q_PROPERTY(QVariantList aCollType MEMBER m_aCollType)
    Q_PROPERTY(QVariantList aGroup MEMBER m_aGroup)
    Q_PROPERTY(QVariantList aCollection MEMBER m_aCollection)
public:
    explicit bkwCollection(QWidget* parent = nullptr);

    QString cParent() const { return m_cParent; }
    // "PRODUCT" or "FAMILY" (any case); binds every member to that record.
    void setCParent(const QString& parent);
    void refresh() override { refreshExcept(nullptr); }
    Q_INVOKABLE void refreshExcept(QObject* control);
    // "Global" or "Preferred".
    Q_INVOKABLE void refreshArrayCollection(const QString& kind);
    Q_INVOKABLE void refreshArrayCollectionType();
    Q_INVOKABLE void refreshArrayGroup();

    bkCombobox* cboCollectionType;
    bkCheckBox* chkGlobalCollMember;
    bkFieldCaptionLabel* lblGroup;
    bkCombobox* cboGroup;
    bkFieldCaptionLabel* lblCollection;
    bkCombobox* cboCollection;
    bkFieldCaptionLabel* lblAdditional;
    bkwMoverBound* moverAdditional;
    bkwLblPlusSign *lblPlusType, *lblPlusGroup, *lblPlusCollection;

private:
    int type() const;
    QObject* table(QObject*& member, const char* key);
    void addThrough(const char* form, bkCombobox* combo);
    static void fill(bkCombobox* combo, const QVariantList& rows);

    QString m_cParent;
    bool m_lShowPlusSign = false;
    QVariantList m_aCollType, m_aGroup, m_aCollection;
    bkwCollectionMover* m_mover;
    QObject* m_oProduct = nullptr;
    QObject* m_oCollectionType = nullptr;
    QObject* m_oGroup = nullptr;
};
