#pragma once

#include "bkwMaintForm.h"

class bkCheckBox;
class bkCommandButton;
class bkPageFrame;
class bkTextBox;

// The catalogue's customers: pulled from the back office, kept here and
// pushed to the web store one at a time on demand. A card's type and
// expiry are shown, never its number.
class bkwCustomerForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwCustomerForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bkTextBox* txtCompany = nullptr;
    bkCommandButton* cmdProper = nullptr;
    bkPageFrame* pgfCustomer = nullptr;
    bkTextBox* txtCustomerNumber = nullptr;
    bkTextBox* txtStreet = nullptr;
    bkTextBox* txtStreet2 = nullptr;
    bkTextBox* txtCity = nullptr;
    bkTextBox* txtState = nullptr;
    bkTextBox* txtCounty = nullptr;
    bkTextBox* txtCountry = nullptr;
    bkTextBox* txtPostalCode = nullptr;
    bkTextBox* txtPhone = nullptr;
    bkTextBox* txtEmail = nullptr;
    bkTextBox* txtPriceList = nullptr;
    bkTextBox* txtCreditCard = nullptr;
    bkTextBox* txtCreditCardExpiration = nullptr;
    bkCheckBox* chkActive = nullptr;
    QWidget* ctrStatus = nullptr;
    QWidget* cmdAuditLog = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;

private:
    void buildEditPage();
    void buildStatusPage(QWidget* page);
};
