#pragma once

#include "Record.h"
#include "bkwMaintForm.h"

#include <QVariantList>

#include <array>
#include <memory>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkCursorAdapter;
class bkDisappearingCommandButton;
class bkCommaDelimitedEditBox;
class bkEditBox;
class bkGrid;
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

// The product families: a light grid list to browse with status, "Missing"
// and category filters, the full family row edited on its pages, the
// family's save checks, the push of its members after the family and the
// delete of a family with its members. A new family is stored as soon as
// its description page is left, so members, images and links can point at
// its key.
class bkwFamilyForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKCategory READ nFKCategory WRITE setNFKCategory)
    Q_PROPERTY(QString cLastEditSession MEMBER m_cLastEditSession)
    Q_PROPERTY(QVariantList aCategoryList READ aCategoryList)
    Q_PROPERTY(QVariantList aCollectionList READ aCollectionList)

public:
    explicit bkwFamilyForm(QWidget* parent = nullptr);
    ~bkwFamilyForm() override;
    bool init(const QVariantList& values = {}) override;

    qint64 nFKCategory() const { return m_nFKCategory; }
    // A new value re-reads the grid for that category; the same one does nothing.
    void setNFKCategory(qint64 key);
    QVariantList aCategoryList() const { return m_aCategoryList; }
    QVariantList aCollectionList() const { return m_aCollectionList; }

    QString statusFilter() const;
    Q_INVOKABLE void resetFormState();
    Q_INVOKABLE void refreshGridPage() override;
    Q_INVOKABLE void edit(bool adding = false) override;
    // The image copy and the SKU rule, then the framework's save.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void copyImages();
    // The family's web object first; only when the store no longer has it
    // are the members deleted or detached and the family row deleted, in
    // one transaction.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});
    // Detaches the current member from the family (its web keys stay for the
    // next sync, which removes the variant); true when the member was stored.
    Q_INVOKABLE bool removeProduct();
    // The stored row of a new family: members, images and links need its key.
    Q_INVOKABLE bool storeNewFamily();

    // ---- the refresh operations, each for the current family ----
    Q_INVOKABLE void refreshCursors() override;
    Q_INVOKABLE void refreshCategoryArrays();
    Q_INVOKABLE void refreshCatLinkCursor();
    Q_INVOKABLE QObject* refreshMemberCursor(QObject* grid = nullptr, const QString& sku = {});
    Q_INVOKABLE void refreshCollProdLinkCursor();
    Q_INVOKABLE void refreshCollectionArray();
    Q_INVOKABLE void refreshTextTemplateCursor();

    // ---- members and options (bkwFamilyFormMembers.cpp) ----
    // Makes the product of that SKU a member of the current family.
    Q_INVOKABLE bool addProduct(const QString& sku);
    // The member editor on the current member; true when it stored the member.
    Q_INVOKABLE bool editProduct();
    // The Members page's buttons.
    Q_INVOKABLE void addMember();
    Q_INVOKABLE void removeMember();
    Q_INVOKABLE void editMember();
    // Takes the family's options off the store so that the next sync rebuilds them.
    Q_INVOKABLE void clearOptions();

    // ---- offered to the hosted panels ----
    Q_INVOKABLE void setOtherImageToMatch(QObject* picker);
    Q_INVOKABLE QObject* refreshImageCursor(QObject* imageList, bool keepPosition = false);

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
    bkTextBox* txtSKU = nullptr;
    bkCheckBox* chkActive = nullptr;
    QWidget* cmdViewOnlineEdit = nullptr;
    bkPageFrame* pgfFamily = nullptr;

    // ---- the pages (null when the page was not made) ----
    bkPage* pageDescription = nullptr;
    bkPage* pageImages = nullptr;
    bkPage* pagePrice = nullptr;
    bkPage* pageCategory = nullptr;
    bkPage* pageSetup = nullptr;
    bkPage* pageShipping = nullptr;
    bkPage* pageMetaData = nullptr;
    bkPage* pageCollection = nullptr;
    bkPage* pageOptions = nullptr;
    bkPage* pageMembers = nullptr;
    bkPage* pageCustom = nullptr;
    bkPage* pageStatus = nullptr;

    // ---- the pages' panels and controls (null when not made) ----
    QWidget* ctrImages = nullptr;
    QWidget* ctrAltImage = nullptr;
    bkTextBox* txtBasePrice = nullptr;
    bkTextBox* txtRetailPrice = nullptr;
    bkTextBox* txtSalePrice = nullptr;
    bkTextBox* txtOrderQtyMin = nullptr;
    bkTextBox* txtOrderQtyMax = nullptr;
    bkwCategoryLinkTreeContainer* ctrCategories = nullptr;
    bkwCategoryLinkTree* tvCategories = nullptr;
    QWidget* ctrSetup = nullptr;
    QWidget* ctrShipping = nullptr;
    QWidget* ctrShipperHQ = nullptr;
    bkEditBox* edtNaturalSearch = nullptr;
    QLineEdit* txtCharacterCount = nullptr;
    QWidget* ctrGoogle = nullptr;
    bkTextBox* txtPageTitle = nullptr;
    QWidget* ctrCollection = nullptr;
    QWidget* ctrCustom = nullptr;
    QWidget* ctrStatus = nullptr;
    bkLabelControl* lnkURL = nullptr;
    bkCommandButton* cmdCopyURL = nullptr;
    QWidget* cmdAuditLog = nullptr;

    // ---- Members and Options pages, "Clear options" over the grid page ----
    bkGrid* grdMembers = nullptr;
    bkTextBox* txtSKUFilter = nullptr;
    bkCommandButton* cmdAdd = nullptr;
    bkCommandButton* cmdRemove = nullptr;
    bkCommandButton* cmdEdit = nullptr;
    std::array<bkTextBox*, 3> txtLabel{};
    std::array<bkCommaDelimitedEditBox*, 3> edtValues{};
    std::array<bkCommandButton*, 3> cmdSortValues{};
    std::array<QWidget*, 3> cboDisplayType{};
    std::array<QWidget*, 3> cboGoogle{};
    QLabel* lblGoogle = nullptr;
    bkDisappearingCommandButton* cmdClearOptions = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    QString filterGridHook() override { return statusFilter(); }
    bool validate() override;
    void preSave() override;
    void postSave() override;
    // The members after the family, unless the store sends both in one pass.
    bool postsync(bkCursorAdapter* main, bkwSyncEngine* engine) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bkCursorAdapter* table(const char* alias) const;
    int64_t familyKey() const;
    QString text(const char* field) const;
    bool flagOf(const char* field) const;
    // Grid page.
    void buildGridPage();
    void placeGridControls();
    void refilter();
    void fillCategoryCombo();
    void syncWithQuantity();
    // The save checks after the dates: members, duplicates, the seven cases.
    bool membersMapped();
    bool optionsComplete() const;
    void bringForward(bkPage* page);
    // Edit page (bkwFamilyFormPages.cpp).
    void buildEditPage();
    void buildPages();
    void buildPricePage(bkPage* page);
    void buildCategoryPage(bkPage* page);
    void buildShippingPage(bkPage* page);
    void buildMetaDataPage(bkPage* page);
    void buildStatusPage(bkPage* page);
    QWidget* panel(const QString& className, QWidget* page);
    void editPageShown();
    void familyPageShown(int index);
    void refreshEditPage();
    // Members and Options pages (bkwFamilyFormMembers.cpp).
    void buildMembersPage(bkPage* page);
    void buildOptionsPage(bkPage* page);
    void refreshMemberButtons();
    void clearOptionsHover(const QEvent* event);
    void placeClearOptions();
    // The SKU of a product typed exactly, or taken from the picker; empty for none.
    QString pickProduct(const QString& typed);

    std::unique_ptr<bk::forms::CatalogGridFilters> m_filters;
    qint64 m_nFKCategory = 0;
    QString m_cLastEditSession;
    QVariantList m_aCategoryList;
    QVariantList m_aCollectionList;
    QWidget* m_lastPage = nullptr;
    int64_t m_categoryCountBefore = 0;
    bool m_syncWatched = false;
};
