#pragma once

#include "bkwMaintForm.h"

class bkCheckBox;
class bkEditBox;
class bkPageFrame;
class bkTextBox;

// The web store's coupons, as the coupon sync copied them here. They are
// made and changed on the store; here a coupon is looked at, given the day
// from which the store enables it, synced on demand or deleted on the store
// and then here.
class bkwCouponForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwCouponForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bkTextBox* txtCode = nullptr;
    bkTextBox* txtName = nullptr;
    bkTextBox* txtExpires = nullptr;
    bkCheckBox* chkEnabled = nullptr;
    bkTextBox* txtStartDate = nullptr;
    bkPageFrame* pgfCoupon = nullptr;
    QWidget* cboType = nullptr;
    bkTextBox* txtAmount = nullptr;
    bkTextBox* txtMinPurchase = nullptr;
    bkTextBox* txtMaxUses = nullptr;
    bkTextBox* txtMaxUsesPerCustomer = nullptr;
    bkTextBox* txtLastSave = nullptr;
    bkTextBox* txtLastSync = nullptr;
    bkEditBox* edtLastSyncXML = nullptr;
    bkTextBox* txtPK = nullptr;
    bkTextBox* txtWebPK = nullptr;

protected:
    void addCursorAdapters() override;
    void refreshCursors() override;

private:
    void buildEditPage();
};
