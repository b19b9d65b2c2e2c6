#pragma once

#include "bkwModalDialog.h"

#include <QPointer>

#include <array>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkPage;
class bkPageFrame;
class bkTextBox;
class bkwFamilyProductCursorAdapter;
class QLabel;

// One member of a family, edited on seven pages inside the family form's
// data session: its controls write into the current row of the form's
// member list (bkfamilyproduct) as the person edits, and the row is stored
// at OK only when the swap image was changed or removed; every other edit
// waits for the family's save. Made with the member list.
class bkwFamilyMemberForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(bool lSaved READ lSaved)
    Q_PROPERTY(bool lSwapImageUpdated READ lSwapImageUpdated)
    Q_PROPERTY(bool lSaveQty MEMBER m_lSaveQty)

public:
    explicit bkwFamilyMemberForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void ok() override { save(); }
    void cancel() override;
    // The panels' and controls' saves, the quantity stamp, the swap image;
    // the row stored when the image changed.
    Q_INVOKABLE bool save();

    QObject* oCursorObject() const;
    bool lSaved() const { return m_lSaved; }
    bool lSwapImageUpdated() const { return m_lSwapImageUpdated; }
    bool lSaveQty() const { return m_lSaveQty; }
    // The rows of option values the family asks for.
    int visibleOptionRows() const;

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 560;
    static constexpr int kOptionRow = 30;

    bkPageFrame* pgfMember = nullptr;
    bkPage* pageOptions = nullptr;
    bkPage* pageImage = nullptr;
    bkPage* pagePrice = nullptr;
    bkPage* pageQuantity = nullptr;
    bkPage* pageShipping = nullptr;
    bkPage* pageMarketplace = nullptr;
    bkPage* pageStatus = nullptr;

    // Options page.
    QLabel* lblFamilyName = nullptr;
    QLabel* lblMemberName = nullptr;
    std::array<QLabel*, 3> lblOption{};
    std::array<bkCombobox*, 3> cboOption{};
    bkTextBox* txtBrief = nullptr;
    bkCheckBox* chkAlwaysSyncAsProduct = nullptr;
    bkCheckBox* chkActive = nullptr;
    bkTextBox* txtSKU = nullptr;
    bkCheckBox* chkDoNotHideZeroQty = nullptr;
    bkCheckBox* chkDropShip = nullptr;
    bkTextBox* txtUPC = nullptr;
    bkTextBox* txtBackOfficeName = nullptr;
    bkCheckBox* chkPurge = nullptr;
    // Image page.
    bkTextBox* txtSwapImage = nullptr;
    bkCommandButton* cmdGetImage = nullptr;
    QLabel* lblImage = nullptr;
    QLabel* imgPreview = nullptr;
    QWidget* cmdHelp = nullptr;
    // Price page.
    bkCheckBox* chkUseFamilyPrice = nullptr;
    bkTextBox* txtPrice = nullptr;
    bkTextBox* txtCost = nullptr;
    QWidget* ctrSalePrice = nullptr;
    // Quantity page.
    QWidget* ctrThreshold = nullptr;
    bkTextBox* txtQuantity = nullptr;
    bkCheckBox* chkIgnoreBOQty = nullptr;
    // Shipping page.
    bkCheckBox* chkUseFamilyShippingMetrics = nullptr;
    QWidget* ctrShipping = nullptr;
    // Marketplace and Status pages.
    QWidget* ctrMarketplace = nullptr;
    QWidget* ctrStatus = nullptr;
    QWidget* cmdLastSync = nullptr;
    QWidget* cmdAuditLog = nullptr;

    // The selection dialog for the swap image; its path in the box.
    Q_INVOKABLE void chooseSwapImage();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOptionsPage();
    void buildImagePage();
    void buildPricePage();
    void buildQuantityPage();
    void buildShippingPage();
    void buildStatusPage();
    QWidget* panel(const QString& className, QWidget* page);
    void layOut();
    void refreshControls();
    void showPreview();
    // An empty box, a bare name in the source images folder, or a file that exists.
    bool swapImageAccepted(const QString& text) const;
    QString field(const char* name) const;

    QPointer<bkwFamilyProductCursorAdapter> m_cursor;
    int m_hiddenRows = 0;
    bool m_lSaved = false;
    bool m_lSwapImageUpdated = false;
    bool m_lSaveQty = false;
};
