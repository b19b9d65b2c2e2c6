#pragma once

#include "bkwPanel.h"

#include <QVariantList>

class bkCheckBox;
class bkCombobox;
class bkEditBox;
class bkTextBox;
class bkwLblPlusSign;

// Weight, dimensions, container code, shipping cost and the exclusion of a
// product, family or family member; binds at the first refresh that finds
// the host's table object, since some hosts hand it over after the panel is
// made.
class ctrShippingMetrics : public bkwPanel {
    Q_OBJECT
public:
    explicit ctrShippingMetrics(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    Q_INVOKABLE bool setControlSources();

    bkTextBox *txtWeight, *txtWidth, *txtLength, *txtHeight, *txtShippingCost;
    bkCombobox* cboContainer = nullptr;
    bkCheckBox* chkExcludeFromShipping;
};

// A read-only block of a record's keys and stamps; the host binds each box.
class ctrStatusFields : public bkwPanel {
    Q_OBJECT
public:
    explicit ctrStatusFields(QWidget* parent = nullptr);

    bkTextBox *txtPK, *txtWebPK, *txtLastSave, *txtLastSync;
    bkEditBox* edtLastSyncXML;
};

// The user-defined status of a product or category, with a "+" that adds
// one on the spot; offered on B2B Wave only.
class ctrStatusSelection : public bkwPanel {
    Q_OBJECT
    Q_PROPERTY(QVariantList aStatuses MEMBER m_aStatuses)
public:
    explicit ctrStatusSelection(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void refreshArrayStatus(bool tlShowLastRecord = false);
    Q_INVOKABLE void addStatus();
    void refresh() override;

    bkCombobox* cboStatus;
    bkwLblPlusSign* lblPlus;

private:
    QObject* statusTable();
    // The combo bound to the host's main table; nothing while no host is known.
    void bindToHost();
    QVariantList m_aStatuses;
    QObject* m_oStatus = nullptr;
};

// Marketplace fields of a product or family member; every source is
// written with "<alias>", replaced by cCursorAlias when the panel is made.
class bkwMarketplace : public bkwPanel {
    Q_OBJECT
    Q_PROPERTY(QString cCursorAlias MEMBER m_cCursorAlias)
public:
    explicit bkwMarketplace(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;

    bkTextBox *txtProductWidth, *txtProductLength, *txtProductHeight, *txtProductWeight, *txtASIN, *txtMarketplace,
        *txtMarketplacePrice;
    bkCheckBox *chkIsMarketplaceEnabled, *chkIsFBA;

private:
    QString m_cCursorAlias;
};
