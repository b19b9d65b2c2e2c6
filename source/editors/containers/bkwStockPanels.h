#pragma once

#include "bkwPanel.h"

class bkLabelControl;
class bkOptionGroup;
class bkTextBox;

// The part of the stock held back from the web store, as a quantity or a
// percentage of the host's quantity box, with what is left to sell.
class bkwThreshold : public bkwPanel {
    Q_OBJECT
    Q_PROPERTY(QString cQuantityControl MEMBER m_cQuantityControl)
    Q_PROPERTY(bool lChanged MEMBER m_lChanged)
public:
    explicit bkwThreshold(QWidget* parent = nullptr);
    void refresh() override { refreshExcept(nullptr); }
    // The members in their order, leaving out the one being validated.
    Q_INVOKABLE void refreshExcept(QObject* control);
    // The host's quantity box: cQuantityControl names it (a path of names
    // for a nested box); never evaluated.
    Q_INVOKABLE QObject* getQuantityControl() const;
    bool save() override;

    // Kept back and left to sell of a quantity; never below 0 to sell.
    static int keptBack(double quantity, bool percentage, double percent, double threshold);
    static int availableToSell(double quantity, bool percentage, double percent, double threshold);

    bkOptionGroup* optThresholdType;
    bkFieldCaptionLabel* lblThresholdType;
    bkFieldCaptionLabel* lblThreshold;
    bkTextBox* txtThreshold;
    bkTextBox* txtThresholdPercentage;
    bkLabelControl* lblPercent;
    bkFieldCaptionLabel* lblAvailable;
    bkTextBox* txtAvailable;

private:
    QString type() const;
    void validated(QObject* control);
    QString m_cQuantityControl;
    bool m_lChanged = false;
};

// The ShipperHQ names of a product or family: groups, origins, rules.
class bkwShipperHQ : public bkwPanel {
    Q_OBJECT
public:
    explicit bkwShipperHQ(QWidget* parent = nullptr);

    bkTextBox* txtShippingGroups;
    bkTextBox* txtOriginLocations;
    bkTextBox* txtDimensionalRules;
};
