#pragma once

#include "bkContainerControl.h"

class bkBrowser;
class bkEditBox;
class bkPageFrame;
class bkTextBox;
class bkwCacheForm;
class QLabel;

// The detail page of a supplier catalogue form: the current supplier
// product, every field read-only. Shown once, when the page is first
// opened, and refreshed from the form each time.
class cntDetails : public bkContainerControl {
    Q_OBJECT

public:
    explicit cntDetails(QWidget* parent = nullptr);

    void refresh() override;
    // Lets go of the picture, so that its file can be deleted.
    Q_INVOKABLE void releasePicture();

    QLabel* lblName;
    bkTextBox* txtName;
    QLabel* lblSKU;
    bkTextBox* txtSKU;
    QLabel* lblUPC;
    bkTextBox* txtUPC;
    QLabel* lblPrice;
    bkTextBox* txtPrice;
    QLabel* lblCost;
    bkTextBox* txtCost;
    bkPageFrame* pgfDetails;
    bkTextBox* txtQuantity;
    bkEditBox* edtDescription;
    QLabel* imgProduct;
    bkTextBox* txtBrand;
    bkTextBox* txtMPN;
    bkBrowser* brwAttributes;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bkwCacheForm* form() const;
    void showPicture();
    QString m_picture;
};
