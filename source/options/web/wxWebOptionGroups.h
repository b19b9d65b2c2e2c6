#pragma once

#include "BackOfficeGroupKit.h"
#include "bkPageFrame.h"
#include "bkwSystemOptions.h"

#include <QDateTime>

#include <functional>

class bkLabelControl;
class bkPage;
class bkTextBox;

// How web orders are fetched (by modification time, by status or after
// the last order number) and the value that goes with the chosen mode:
// the controls on a page, under the names their group gives them.
class wxGetOrdersBy : public QObject {
    Q_OBJECT
public:
    struct Names {
        const char* modeLabel;
        const char* mode;
        const char* valueLabel;
        const char* value;
    };
    wxGetOrdersBy(QWidget* page, const Names& names, int top);

    void setGetOrdersByMode();
    // An empty start stamp takes its first value in the modification mode.
    void setLastInvoiceSyncStart();
    // The refresh rules of the value box, its label and the "..." button.
    void refreshGetOrders();
    // The order statuses of the store offered for picking.
    void getStatuses();
    // The date-time last chosen in the picker; invalid without a picker.
    QDateTime pickedStamp() const;

    // The moment the start stamp is counted back from; the system's by default.
    static void setClock(std::function<QDateTime()> clock);

    static QString modifiedMode() { return QStringLiteral("Modified Since Last Sync"); }
    static QString statusMode() { return QStringLiteral("Status"); }
    static QString lastOrderMode() { return QStringLiteral("Since Last Order"); }
    static QString statusTip()
    {
        return QStringLiteral("Select order statuses to sync from BigCommerce. Leave blank for all.");
    }

    bkLabelControl* lblGetOrdersBy;
    bkCombobox* cboGetOrdersBy;
    bkLabelControl* lblGetOrders;
    bkTextBox* txtGetOrders;
    QWidget* oleSyncSince = nullptr; // made by class name; absent when not built
    bkwActionButton* cmdGetStatuses;

private:
    QString mode() const;
    void modeChosen();
    void refreshValueBox();
    void refreshLabel();
    void pickerChanged();
    void showStamp();

    QWidget* m_page;
};

// The two pages of a web store's group: the store's connection and the
// get-orders-by controls.
class wxWebOptionsPageFrame : public bkPageFrame {
    Q_OBJECT
public:
    explicit wxWebOptionsPageFrame(QWidget* parent = nullptr);

    // The first page active, the settings page arranged for the stored
    // mode, an empty start stamp seeded.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void setGetOrdersByMode();
    Q_INVOKABLE void setLastInvoiceSyncStart();
    void refreshGetOrders();
    Q_INVOKABLE void getStatuses();

    static void setClock(std::function<QDateTime()> clock) { wxGetOrdersBy::setClock(std::move(clock)); }
    static QString statusTip() { return wxGetOrdersBy::statusTip(); }

    bkPage* pageConnection;
    bkPage* pageSettings;
    wxGetOrdersBy* orders;
    bkLabelControl* lblGetOrdersBy;
    bkCombobox* cboGetOrdersBy;
    bkLabelControl* lblGetOrders;
    bkTextBox* txtGetOrders;
    QWidget* oleSyncSince;
    bkwActionButton* cmdGetStatuses;
};

// A web store's group on the two-page frame: the frame's get-orders-by
// rules run with every refresh of the group.
class wxWebOptionsFrameGroup : public bkwWebOptions {
    Q_OBJECT
public:
    using bkwWebOptions::bkwWebOptions;

protected:
    // The frame under that member name, filling the group.
    wxWebOptionsPageFrame* placeFrame(const char* name);
    void applyRules() override;

    wxWebOptionsPageFrame* m_frame = nullptr;
};

// B2B Wave: subdomain, API key and storefront, and whether product
// statuses are synchronised.
class wxWebOptB2BWave : public wxWebOptionsFrameGroup {
    Q_OBJECT
public:
    explicit wxWebOptB2BWave(QWidget* parent = nullptr);

protected:
    void build() override;
};

// Shopify: the access token is typed or pasted here; the sign-in is not
// started from this group.
class wxWebOptShopify : public wxWebOptionsFrameGroup {
    Q_OBJECT
public:
    explicit wxWebOptShopify(QWidget* parent = nullptr);

protected:
    void build() override;
};
