#pragma once

#include "Record.h"
#include "bkwMaintForm.h"

#include <QVariantList>

#include <memory>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkCursorAdapter;
class bkDisappearingCommandButton;
class bkEditBox;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkRefreshMaintFormButton;
class bkTextBox;
class bkwCategoryLinkTree;
class bkwCategoryLinkTreeContainer;
class QLabel;
namespace bk::forms {
class CatalogGridFilters;
}
class QLineEdit;

// The products (and, where the store shows them so, family members): a light
// grid table to browse with status, "Missing" and category filters, the full
// product row edited on ten pages of panels, the product rules of a save,
// copying description, links and images from another product, and the
// drop-ship cost refresh.
class bkwProductForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKCategory READ nFKCategory WRITE setNFKCategory)
    Q_PROPERTY(bool lSaveQty MEMBER m_lSaveQty)
    Q_PROPERTY(QString cLastEditSession MEMBER m_cLastEditSession)
    Q_PROPERTY(QVariantList aCategoryList READ aCategoryList)
    Q_PROPERTY(QVariantList aCollectionList READ aCollectionList)

public:
    explicit bkwProductForm(QWidget* parent = nullptr);
    ~bkwProductForm() override;
    bool init(const QVariantList& values = {}) override;

    qint64 nFKCategory() const { return m_nFKCategory; }
    // A new value re-reads the grid for that category; the same one does nothing.
    void setNFKCategory(qint64 key);
    QVariantList aCategoryList() const { return m_aCategoryList; }
    QVariantList aCollectionList() const { return m_aCollectionList; }
    bool lSaveQty() const { return m_lSaveQty; }

    // The check boxes' condition: status and "Missing" parts joined by AND;
    // ".F." when neither status box is ticked.
    QString statusFilter() const;
    static QString statusCondition(bool active, bool inactive, bool missingDescription, bool missingImages,
                                   bool missingCategories);
    Q_INVOKABLE void resetFormState();
    Q_INVOKABLE void refreshGridPage() override;
    Q_INVOKABLE void edit(bool adding = false) override;
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});

    // ---- the refresh operations, each for the current product ----
    Q_INVOKABLE void refreshCursors() override;
    Q_INVOKABLE void refreshCategoryArrays();
    Q_INVOKABLE void refreshCatLinkCursor();
    Q_INVOKABLE void refreshProductRelatedCursor();
    Q_INVOKABLE void refreshCollProdLinkCursor();
    Q_INVOKABLE void refreshCollectionArray();
    Q_INVOKABLE void refreshTextTemplateCursor();

    // ---- offered to the hosted panels ----
    Q_INVOKABLE void setOtherImageToMatch(QObject* picker);
    // The photo table pointed at the product and read, the list filled from
    // it; keepPosition keeps the row number the table was on when it still has it.
    Q_INVOKABLE QObject* refreshImageCursor(QObject* imageList, bool keepPosition = false);

    // Description, category links and images of the source product.
    Q_INVOKABLE void copyFactorsFromProduct(qint64 sourceKey);
    // The Retrieve button: a new product is saved first so that it has a key.
    Q_INVOKABLE void retrieveFromProduct();
    // The small refresh button of the Price & Quantity page.
    Q_INVOKABLE void refreshDropShipCost();

    // ---- grid page ----
    bkLabelControl* lblShow = nullptr;
    bkCheckBox* chkActiveProducts = nullptr;
    bkCheckBox* chkInactiveProducts = nullptr;
    bkCheckBox* chkMissingDescription = nullptr;
    bkCheckBox* chkMissingImages = nullptr;
    bkCheckBox* chkMissingCategories = nullptr;
    bkLabelControl* lblCategory = nullptr;
    bkCombobox* cboCategory = nullptr;
    bkCommandButton* cmdResetFilters = nullptr;
    bkDisappearingCommandButton* cmdSyncQty = nullptr;
    bkRefreshMaintFormButton* cmdRefresh = nullptr;

    // ---- edit page, above the frame ----
    bkTextBox* txtName = nullptr;
    bkCommandButton* cmdProper = nullptr;
    QLabel* lblSKU = nullptr;
    bkTextBox* txtSKU = nullptr;
    bkCheckBox* chkActive = nullptr;
    bkCheckBox* chkDropShip = nullptr;
    bkCheckBox* chkPurge = nullptr;
    QWidget* cmdViewOnlineEdit = nullptr;
    bkCommandButton* cmdRetrieve = nullptr;
    bkPageFrame* pgfProduct = nullptr;

    // ---- the pages (null when the page was not made) ----
    bkPage* pageDescription = nullptr;
    bkPage* pageImages = nullptr;
    bkPage* pagePrice = nullptr;
    bkPage* pageCategory = nullptr;
    bkPage* pageSetup = nullptr;
    bkPage* pageShipping = nullptr;
    bkPage* pageMetaData = nullptr;
    bkPage* pageCollection = nullptr;
    bkPage* pageCustom = nullptr;
    bkPage* pageStatus = nullptr;

    // ---- the pages' panels and controls (null when not made) ----
    QWidget* ctrImages = nullptr;
    QWidget* ctrAltImage = nullptr;
    QWidget* ctrSalePrice = nullptr;
    bkTextBox* txtBasePrice = nullptr;
    bkTextBox* txtCost = nullptr;
    bkTextBox* txtQuantity = nullptr;
    bkTextBox* txtRetailPrice = nullptr;
    QWidget* ctrThreshold = nullptr;
    bkTextBox* txtOrderQtyMin = nullptr;
    bkTextBox* txtOrderQtyMax = nullptr;
    bkCommandButton* cmdRefreshCost = nullptr;
    bkCheckBox* chkIgnoreBOQty = nullptr;
    bkwCategoryLinkTreeContainer* ctrCategories = nullptr;
    bkwCategoryLinkTree* tvCategories = nullptr;
    QWidget* ctrSetup = nullptr;
    QWidget* ctrStatusSelection = nullptr;
    QWidget* ctrShipping = nullptr;
    QWidget* ctrShipperHQ = nullptr;
    QLabel* lblFFLFee = nullptr;
    QWidget* cboFFLFee = nullptr;
    bkEditBox* edtNaturalSearch = nullptr;
    QLineEdit* txtCharacterCount = nullptr;
    QWidget* ctrGoogle = nullptr;
    bkTextBox* txtPageTitle = nullptr;
    QWidget* ctrCollection = nullptr;
    QWidget* ctrCustom = nullptr;
    QWidget* ctrStatus = nullptr;
    bkLabelControl* lnkURL = nullptr;
    bkCommandButton* cmdCopyURL = nullptr;
    QWidget* cmdLastSync = nullptr;
    QWidget* cmdAuditLog = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    QString filterGridHook() override { return statusFilter(); }
    bool validate() override;
    void preSave() override;
    void postSave() override;
    bool presync(bkCursorAdapter* main, bkwSyncEngine* engine) override;
    // The keys and stamps the engine wrote, shown on the pages.
    bool postsync(bkCursorAdapter* main, bkwSyncEngine* engine) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bkCursorAdapter* table(const char* alias) const;
    int64_t productKey() const;
    QString text(const char* field) const;
    // Grid page.
    void buildGridPage();
    void placeGridControls();
    void refilter();
    void fillCategoryCombo();
    void syncWithQuantity();
    // Edit page (bkwProductFormPages.cpp).
    void buildEditPage();
    void buildPages();
    void buildPricePage(bkPage* page);
    void buildCategoryPage(bkPage* page);
    void buildSetupPage(bkPage* page);
    void buildShippingPage(bkPage* page);
    void buildMetaDataPage(bkPage* page);
    void buildStatusPage(bkPage* page);
    QWidget* panel(const QString& className, QWidget* page);
    void editPageShown();
    void productPageShown(int index);
    // The bound controls and the rules that follow the product.
    void refreshEditPage();
    void quantityTyped();
    void fillImageList();

    std::unique_ptr<bk::forms::CatalogGridFilters> m_filters;
    qint64 m_nFKCategory = 0;
    bool m_lSaveQty = false;
    QString m_cLastEditSession;
    QVariantList m_aCategoryList;
    QVariantList m_aCollectionList;
    bool m_showing = false;
    bool m_syncWatched = false;
};
