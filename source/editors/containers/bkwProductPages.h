#pragma once

#include "bkwPanel.h"

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkEditBox;
class bkFieldCaptionLabel;
class bkPage;
class bkPageFrame;
class bkTextBox;
class bkTextBoxSelfLabeling;
class bkwHidePrice;
class bkwMarketplace;
class bkwPreorder;

// The description and warranty of a product or a family, one rich-text
// editor per page, each made on its page's first activation (a page the
// person never opens costs nothing). A host whose name holds "family" edits
// the family's fields, every other the product's. The warranty page is a
// BigCommerce page.
class ctrDescriptionPage : public bkContainerControl {
    Q_OBJECT
public:
    explicit ctrDescriptionPage(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    // The alias of the host's table: bkfamily or bkproduct.
    QString hostAlias() const;

    bkPageFrame* pgfDescription;
    bkPage* pageDescription = nullptr;
    bkPage* pageWarranty = nullptr;

private:
    void ensureEditor(int index);
};

// The shopping-feed fields, bound once to the host's main table. A field the
// host's table does not have (the category editor's table has no age group,
// gender, shipping or include flag) leaves its control unbound and out of
// the Tab order.
class ctrGoogle : public bkwPanel {
    Q_OBJECT
public:
    explicit ctrGoogle(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    // The picker in its mode; its answer goes into the box, Cancel's too.
    Q_INVOKABLE void pickCategory(const QString& mode);

    bkTextBox* txtGoogleCategory;
    bkCommandButton* cmdGoogleCategory;
    bkCombobox* cboGoogleAgeGroup;
    bkCombobox* cboGoogleGender;
    bkTextBox* txtGoogleShipping;
    bkTextBox* txtGoogleType;
    bkCheckBox* chkGoogleInclude;
    bkTextBox* txtBingCategory;
    bkCommandButton* cmdBingCategory;

private:
    // False while no host is there to bind to.
    bool bindToHost();
    bool m_bound = false;
};

// The product editor's Setup tab: the web-store settings of the product on
// "General" and the marketplace panel on "Marketplace". What the web store
// does not offer is not made at all.
class ctrSetupPage : public bkwPanel {
    Q_OBJECT
public:
    explicit ctrSetupPage(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    // The brand picker's answer, Cancel's too, then the host's template
    // lists follow the brand.
    Q_INVOKABLE void pickBrand();

    bkPageFrame* pgfSetup = nullptr;
    bkPage* pageGeneral = nullptr;
    bkPage* pageMarketplace = nullptr;
    bkwMarketplace* oMarketplace = nullptr;

    bkCheckBox *chkDoNotHideZeroQty = nullptr, *chkFeatured = nullptr, *chkDoNotPurge = nullptr, *chkTaxable = nullptr;
    bkFieldCaptionLabel *lblOEM = nullptr, *lblUPC = nullptr, *lblISBN = nullptr, *lblAvailability = nullptr,
                        *lblTemplate = nullptr, *lblSortOrder = nullptr, *lblAvailabilityDescription = nullptr,
                        *lblKeywords = nullptr, *lblCondition = nullptr, *lblTaxProviderTaxCode = nullptr;
    bkTextBox *txtOEM = nullptr, *txtUPC = nullptr, *txtISBN = nullptr, *txtSortOrder = nullptr;
    bkCommandButton* cmdOEM = nullptr;
    bkCombobox *cboAvailability = nullptr, *cboTemplate = nullptr, *cboAvailabilityDescription = nullptr,
               *cboCondition = nullptr;
    bkwPreorder* oPreorder = nullptr;
    bkwHidePrice* oHidePrice = nullptr;
    bkCheckBox* chkAvailabilityDescByDate = nullptr;
    bkTextBoxSelfLabeling *txtAvailabilityDescStartDate = nullptr, *txtAvailabilityDescExpireDate = nullptr;
    bkCheckBox* chkIsFFLShipOnly = nullptr;
    bkEditBox *edtKeywords = nullptr, *edtTaxProviderTaxCode = nullptr;
    bkCheckBox* chkDigitalDownload = nullptr;

    static QString availabilityTip();
    static QString taxCodeTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void byDateClicked(bool on);
    void digitalClicked(bool on);
    void refreshGeneral();
    QWidget* m_general = nullptr;
};
