#pragma once

#include "bkwOptionsSelectGrid.h"
#include "wxWebOptionGroups.h"

class QComboBox;

// The on/off settings of the BigCommerce store, written back only by save().
class bkwBigCommerceToggles : public bkwOptionsSelectGrid {
    Q_OBJECT
public:
    explicit bkwBigCommerceToggles(QWidget* parent = nullptr);
    void getGridData() override;
    bool save() override;
    // The rows in their order: the setting and its caption.
    static const std::vector<Toggle>& toggles();
};

// BigCommerce: API and WebDAV credentials, the store settings with the
// get-orders-by controls, and the toggles grid.
class bkwWebOptBigCommerce : public bkwWebOptions {
    Q_OBJECT
public:
    explicit bkwWebOptBigCommerce(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // An empty start stamp takes the picker's last date-time, then the members save.
    bool save() override;
    // Arranges the settings page for the chosen mode.
    Q_INVOKABLE void setControls();
    Q_INVOKABLE void setLastInvoiceSyncStart();

    // The Admin URL an empty box takes from the storefront address.
    static QString adminUrlFrom(const QString& storefront);

    bkPageFrame* pgfBigCommerce = nullptr;
    wxGetOrdersBy* orders = nullptr;
    bkwBigCommerceToggles* grdToggles = nullptr;

protected:
    void build() override;
    void applyRules() override;

private:
    void buildApi(QWidget* page);
    void buildWebDav(QWidget* page);
    void buildSettings(QWidget* page);
    void storefrontLeft();

    QComboBox* m_optionType = nullptr;
};
