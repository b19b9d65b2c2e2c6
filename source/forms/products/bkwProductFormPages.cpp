// The edit page of the product form: the fields above the page frame and the
// ten pages, each made only where its condition holds, their panels made by
// class name (a class the build does not have leaves its page without it).

#include "bkwProductForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCopyButton.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwCategoryLinkTree.h"
#include "bkwCursorAdapter.h"
#include "bkwEditPageParts.h"
#include "bkwHostedParts.h"
#include "bkwStorefrontText.h"
#include "bkwWebFormParts.h"
#include "textutils.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The bindings made here, the marketplace object and the status panel all take this one alias, so
// they change together.
const QString kAlias = QStringLiteral("bkproduct");

// The full source name that a binding takes: field("sku") gives "bkproduct.sku".
QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

// A setting read by the build methods is applied once, when the page is made. One that must follow
// the current product is read again in refreshEditPage, as lPriceQtyEnabled is for the price
// boxes.
bool flag(const char* object, const char* name) { return bk::catalog::settingFlag(object, name); }

// Makes a control, names it so that findChild and other panels can reach it, and ties it to a
// product field. refreshEditPage finds it again through that binding, so it needs no list of
// controls, but the parent must lie within bkPage2.
template <typename T>
T* bound(QWidget* parent, const char* name, const char* source)
{
    auto* t = new T(parent);
    t->setObjectName(QString::fromLatin1(name));
    bk::editors::bindField(t, field(source));
    return t;
}

// The name is given only to some labels; the returned pointer is kept where a label is shown and
// hidden later.
QLabel* caption(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Returns the page's grid, making it on first use. The page must have either a grid or no layout
// at all, because Qt does not replace a layout that is already installed.
QGridLayout* gridOf(QWidget* page)
{
    if (auto* g = qobject_cast<QGridLayout*>(page->layout())) return g;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 8, 8, 8);
    return g;
}

} // namespace

// The panel is made in the form's private session. The result can be null, so callers test it
// before they set a property or place it in a layout.
QWidget* bkwProductForm::panel(const QString& className, QWidget* page)
{
    return bk::forms::makePanel(*privateSession(), className, page);
}

// Makes the controls above the page frame, lays them out, then adds the frame and its pages. No
// record values are loaded here; that is the work of refreshEditPage, which relies on the controls
// made here and in buildPages.
void bkwProductForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = bound<bkTextBox>(bkPage2, "txtName", "name");
    txtName->setMaxLength(240);
    // The name cannot be typed over while lResyncProdName is on.
    txtName->setEnabled(!flag("oBackOfficeApp", "lResyncProdName"));
    // Sets both the box and its bound field, so the screen and the record hold the same converted
    // name.
    cmdProper = new bk::forms::FormButton(bkPage2, QStringLiteral("Proper"), [this] {
        const QString proper = QString::fromStdString(bk::proper(txtName->text().toStdString()));
        txtName->setText(proper);
        bk::editors::writeField(txtName, proper);
    });
    cmdProper->setObjectName(QStringLiteral("cmdProper"));
    cmdProper->setMinimumSize(84, 26);
    cmdProper->init();
    lblSKU = caption(bkPage2, QStringLiteral("SKU"), "lblSKU");
    txtSKU = bound<bkTextBox>(bkPage2, "txtSKU", "sku");
    txtSKU->setMaxLength(80);
    txtSKU->setEnabled(flag("oApp", "lAllowProductSKUEdit"));
    chkActive = bound<bkCheckBox>(bkPage2, "chkActive", "active");
    chkActive->setText(QStringLiteral("Active"));
    chkDropShip = bound<bkCheckBox>(bkPage2, "chkDropShip", "isDropShip");
    chkDropShip->setText(QStringLiteral("Drop Ship"));
    // Display only. The field behind it still matters: refreshEditPage reads isDropShip to decide
    // which price boxes are open and whether the cost button shows.
    chkDropShip->setEnabled(false);
    chkDropShip->setVisible(flag("oRemoteConfig", "lDropShipEnabled"));
    chkPurge = bound<bkCheckBox>(bkPage2, "chkPurge", "purge");
    chkPurge->setText(QStringLiteral("Purge"));
    chkPurge->setEnabled(false);
    // The button is made only if the product cursor has a url field. Without a cursor, the field
    // or the class, its cell in the second row stays empty.
    if (bkCursorAdapter* main = oCursor(); main && main->isField(QStringLiteral("url")))
        if ((cmdViewOnlineEdit = panel(QStringLiteral("bkwViewOnlineButton"), bkPage2))) {
            cmdViewOnlineEdit->setObjectName(QStringLiteral("cmdViewOnlineEdit"));
            cmdViewOnlineEdit->setMinimumSize(96, 26);
        }
    // Made for each product form, but refreshEditPage shows it only while the product has no
    // description, photos or category links.
    cmdRetrieve = new bk::forms::FormButton(bkPage2, QStringLiteral("Retrieve description, images and categories from another product"),
                                 [this] { retrieveFromProduct(); });
    cmdRetrieve->setObjectName(QStringLiteral("cmdRetrieve"));
    cmdRetrieve->setMinimumHeight(26);
    cmdRetrieve->init();

    grid->addWidget(caption(bkPage2, QStringLiteral("Name")), 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 3);
    grid->addWidget(cmdProper, 0, 4);
    grid->addWidget(chkActive, 0, 5);
    grid->addWidget(chkDropShip, 0, 6);
    grid->addWidget(chkPurge, 0, 7);
    grid->addWidget(lblSKU, 1, 0);
    grid->addWidget(txtSKU, 1, 1);
    if (cmdViewOnlineEdit) grid->addWidget(cmdViewOnlineEdit, 1, 2);
    grid->addWidget(cmdRetrieve, 1, 3, 1, 5, Qt::AlignLeft);

    pgfProduct = new bkPageFrame(bkPage2);
    pgfProduct->setObjectName(QStringLiteral("pgfProduct"));
    // Spans all eight columns of the top row: the caption in 0, the name in 1 to 3, Proper in 4
    // and the check boxes in 5 to 7. Another column above needs a wider span here.
    grid->addWidget(pgfProduct, 2, 0, 1, 8);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    bkPage2->setLayout(grid);
    buildPages();
    // Connected after the pages exist, because QTabWidget already signals a change when its first
    // tab is added, and productPageShown would then run on a half-built frame. The first page
    // therefore gets its call by hand below.
    connect(pgfProduct, &QTabWidget::currentChanged, this, [this](int index) { productPageShown(index); });
    pgfProduct->init();
    productPageShown(0);
}

// The order of the addPage calls is the order of the tabs. Collection and Custom are optional and
// come before Status, so Status has index 7 without them and 9 with both. Code that needs a
// certain page must compare page pointers, as productPageShown does, and not indexes.
void bkwProductForm::buildPages()
{
    pageDescription = pgfProduct->addPage(QStringLiteral("&Description"));
    pageDescription->setObjectName(QStringLiteral("pageDescription"));
    // Its editors cost a rich-text control each: made on the first visit.
    if (bkObjectFactory::isRegistered(QStringLiteral("ctrDescriptionPage")))
        pageDescription->setProperty("cMemberClass", QStringLiteral("ctrDescriptionPage"));
    // The layout starts empty and waits for productPageShown to add the panel once the page has
    // made it.
    auto* description = new QVBoxLayout(pageDescription);
    description->setContentsMargins(0, 0, 0, 0);

    pageImages = pgfProduct->addPage(QStringLiteral("&Images"));
    pageImages->setObjectName(QStringLiteral("pageImages"));
    auto* images = new QVBoxLayout(pageImages);
    // The two image styles exclude each other, and the alternate image panel belongs to the older
    // style only. Either pointer can be null, so the loop below adds just what was made.
    if (flag("oWebApp", "lUseMultiImage")) {
        ctrImages = panel(QStringLiteral("wxMultiImage"), pageImages);
        if (ctrImages) ctrImages->setProperty("cParent", QStringLiteral("Product"));
    } else {
        ctrImages = panel(QStringLiteral("bkwLegacyImageFields"), pageImages);
        if (flag("oWebApp", "lPluginMultipleImage")) ctrAltImage = panel(QStringLiteral("bkwAltImage"), pageImages);
    }
    for (QWidget* w : {ctrImages, ctrAltImage})
        if (w) images->addWidget(w);
    images->addStretch(1);

    pagePrice = pgfProduct->addPage(QStringLiteral("&Price && Quantity"));
    pagePrice->setObjectName(QStringLiteral("pagePrice"));
    buildPricePage(pagePrice);

    pageCategory = pgfProduct->addPage(QStringLiteral("&Category"));
    pageCategory->setObjectName(QStringLiteral("pageCategory"));
    buildCategoryPage(pageCategory);

    pageSetup = pgfProduct->addPage(QStringLiteral("Se&tup"));
    pageSetup->setObjectName(QStringLiteral("pageSetup"));
    buildSetupPage(pageSetup);

    pageShipping = pgfProduct->addPage(QStringLiteral("Shipping"));
    pageShipping->setObjectName(QStringLiteral("pageShipping"));
    buildShippingPage(pageShipping);

    pageMetaData = pgfProduct->addPage(QStringLiteral("&Meta Data"));
    pageMetaData->setObjectName(QStringLiteral("pageMetaData"));
    buildMetaDataPage(pageMetaData);

    // With the flag on, the tab exists even if its panel could not be made; the page is then
    // blank.
    if (flag("oRemoteConfig", "lCollectionEnabled")) {
        pageCollection = pgfProduct->addPage(QStringLiteral("Co&llection"));
        pageCollection->setObjectName(QStringLiteral("pageCollection"));
        auto* box = new QVBoxLayout(pageCollection);
        ctrCollection = panel(QStringLiteral("bkwCollection"), pageCollection);
        if (ctrCollection) {
            ctrCollection->setProperty("cParent", QStringLiteral("PRODUCT"));
            ctrCollection->setProperty("lShowPlusSign", true);
            box->addWidget(ctrCollection);
        }
        box->addStretch(1);
    }

    // Either flag brings the page, and linked fields win: with both on, the panel is
    // bkwNewCustomText; with only lShowCustomFields on, it is bkwBCCustomText.
    if (flag("oApp", "lUseLinkedCustomFields") || flag("oApp", "lShowCustomFields")) {
        pageCustom = pgfProduct->addPage(QStringLiteral("C&ustom"));
        pageCustom->setObjectName(QStringLiteral("pageCustom"));
        auto* box = new QVBoxLayout(pageCustom);
        ctrCustom = panel(flag("oApp", "lUseLinkedCustomFields") ? QStringLiteral("bkwNewCustomText") : QStringLiteral("bkwBCCustomText"),
                          pageCustom);
        if (ctrCustom) {
            ctrCustom->setProperty("cParent", QStringLiteral("PRODUCT"));
            box->addWidget(ctrCustom);
        }
    }

    pageStatus = pgfProduct->addPage(QStringLiteral("Status"));
    pageStatus->setObjectName(QStringLiteral("pageStatus"));
    buildStatusPage(pageStatus);
}

// The row counter moves on only when something is placed, so optional parts leave no gaps: Base
// Price is on row 1 below a sale price panel and on row 0 without one. In a row of several widgets
// the last one placed does the increment.
void bkwProductForm::buildPricePage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    if (flag("oApp", "lShowSalePrice"))
        if ((ctrSalePrice = panel(QStringLiteral("bkwSalePriceFields"), page))) g->addWidget(ctrSalePrice, row++, 0, 1, 4);
    // Settles cost and quantity for good. Base price and retail price also depend on the product,
    // so refreshEditPage enables those.
    const bool priceQty = flag("oApp", "lPriceQtyEnabled");
    txtBasePrice = bound<bkTextBox>(page, "txtBasePrice", "basePrice");
    g->addWidget(caption(page, QStringLiteral("Base Price")), row, 0);
    g->addWidget(txtBasePrice, row, 1);
    // Shown by refreshEditPage for drop-ship products only.
    cmdRefreshCost = new bk::forms::FormButton(page, QStringLiteral("\u21bb"), [this] { refreshDropShipCost(); });
    cmdRefreshCost->setObjectName(QStringLiteral("cmdRefreshCost"));
    cmdRefreshCost->setToolTip(QStringLiteral("Refresh drop ship cost"));
    cmdRefreshCost->setFixedSize(26, 24);
    cmdRefreshCost->init();
    g->addWidget(cmdRefreshCost, row++, 2);
    txtCost = bound<bkTextBox>(page, "txtCost", "cost");
    txtCost->setEnabled(priceQty);
    g->addWidget(caption(page, QStringLiteral("Cost")), row, 0);
    g->addWidget(txtCost, row++, 1);
    txtQuantity = bound<bkTextBox>(page, "txtQuantity", "quantity");
    txtQuantity->setEnabled(priceQty);
    // textEdited fires for the user's typing and not for setText, so loading a record does not
    // count as a change of quantity.
    connect(txtQuantity, &QLineEdit::textEdited, this, [this] { quantityTyped(); });
    g->addWidget(caption(page, QStringLiteral("Quantity")), row, 0);
    g->addWidget(txtQuantity, row++, 1);
    txtRetailPrice = bound<bkTextBox>(page, "txtRetailPrice", "retailPrice");
    g->addWidget(caption(page, QStringLiteral("Suggested Retail Price")), row, 0);
    g->addWidget(txtRetailPrice, row++, 1);
    if ((ctrThreshold = panel(QStringLiteral("bkwThreshold"), page))) {
        // The panel is told the quantity box by object name; renaming the box means changing this
        // text too.
        ctrThreshold->setProperty("cQuantityControl", QStringLiteral("txtQuantity"));
        g->addWidget(ctrThreshold, row++, 0, 1, 4);
    }
    if (bk::editors::webStoreIsBigCommerce()) {
        txtOrderQtyMin = bound<bkTextBox>(page, "txtOrderQtyMin", "orderQtyMin");
        txtOrderQtyMax = bound<bkTextBox>(page, "txtOrderQtyMax", "orderQtyMax");
        g->addWidget(caption(page, QStringLiteral("Order Qty Min"), "lblOrderQtyMin"), row, 0);
        g->addWidget(txtOrderQtyMin, row++, 1);
        g->addWidget(caption(page, QStringLiteral("Order Qty Max"), "lblOrderQtyMax"), row, 0);
        g->addWidget(txtOrderQtyMax, row++, 1);
    }
    chkIgnoreBOQty = bk::forms::supplierStockBox(page, field("ignoreBOQty"));
    g->addWidget(chkIgnoreBOQty, row++, 1);
    // The counter now stands one past the last used row, and that empty row takes the spare height
    // so the fields stay at the top.
    g->setRowStretch(row, 1);
    g->setColumnStretch(3, 1);
}

// The filter properties and the parent type are set before init, so they are in place when the
// container starts up. The tree belongs to the container; tvCategories is only a shortcut to it,
// used to reload the links after a copy.
void bkwProductForm::buildCategoryPage(bkPage* page)
{
    auto* box = new QVBoxLayout(page);
    ctrCategories = new bkwCategoryLinkTreeContainer(page);
    ctrCategories->setObjectName(QStringLiteral("ctrCategories"));
    ctrCategories->setProperty("cFilterField", QStringLiteral("name"));
    ctrCategories->setProperty("cFilterTag", QStringLiteral("fullname"));
    tvCategories = ctrCategories->tree();
    tvCategories->setCParent(QStringLiteral("PRODUCT"));
    ctrCategories->init();
    box->addWidget(ctrCategories);
}

void bkwProductForm::buildSetupPage(bkPage* page)
{
    auto* box = new QVBoxLayout(page);
    ctrSetup = panel(QStringLiteral("ctrSetupPage"), page);
    // Everything below works on children of this panel, so without it the page stays empty and no
    // status selection is made.
    if (!ctrSetup) return;
    box->addWidget(ctrSetup);
    // The marketplace object may be a child of the panel or be held in its oMarketplace property.
    // Both places are tried, and the one found gets the product alias.
    if (QObject* market = ctrSetup->findChild<QObject*>(QStringLiteral("oMarketplace")))
        market->setProperty("cCursorAlias", kAlias);
    else if (QObject* m = bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(ctrSetup, "oMarketplace")))
        m->setProperty("cCursorAlias", kAlias);
    // The date control may wrap a line edit. The inner edit is then the one bound, since it holds
    // the text; otherwise the control itself is bound.
    for (const auto& [name, source] : {std::pair{"txtAvailabilityDescStartDate", "availabilityDescStartDate"},
                                        std::pair{"txtAvailabilityDescExpireDate", "availabilityDescExpireDate"}})
        if (auto* w = ctrSetup->findChild<QWidget*>(QString::fromLatin1(name))) {
            QWidget* target = w;
            if (auto* inner = w->findChild<QLineEdit*>()) target = inner;
            bk::editors::bindField(target, field(source));
        }
    const bool bc = bk::editors::webStoreIsBigCommerce();
    // The panel creates these two itself, so they are hidden for other web stores instead of being
    // left out as on the price page.
    for (const char* name : {"chkAvailabilityDescByDate", "lblAvailabilityDescription"})
        if (auto* w = ctrSetup->findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(bc);
    if (auto* general = ctrSetup->findChild<QWidget*>(QStringLiteral("pageGeneral")))
        if ((ctrStatusSelection = panel(QStringLiteral("ctrStatusSelection"), general)))
            if (general->layout()) general->layout()->addWidget(ctrStatusSelection);
}

// Up to three optional parts, stacked without gaps by the same running row counter as on the price
// page.
void bkwProductForm::buildShippingPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    if ((ctrShipping = panel(QStringLiteral("ctrShippingMetrics"), page))) g->addWidget(ctrShipping, row++, 0, 1, 3);
    if ((ctrShipperHQ = panel(QStringLiteral("bkwShipperHQ"), page))) g->addWidget(ctrShipperHQ, row++, 0, 1, 3);
    // The label is made only together with the combo box, so both exist or neither does.
    // refreshEditPage shows them only when isFFLShipOnly is set.
    if ((cboFFLFee = panel(QStringLiteral("bkwFFLFeeComboBox"), page))) {
        cboFFLFee->setObjectName(QStringLiteral("cboFFLFee"));
        bk::editors::bindField(cboFFLFee, field("fkFFLFee"));
        lblFFLFee = caption(page, QStringLiteral("FFL Transfer Fee"), "lblFFLFee");
        g->addWidget(lblFFLFee, row, 0);
        g->addWidget(cboFFLFee, row++, 1);
    }
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

// Holds the search description with its live character count, then the optional parts below it.
void bkwProductForm::buildMetaDataPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    edtNaturalSearch = bound<bkEditBox>(page, "edtNaturalSearch", "naturalSearchDescription");
    edtNaturalSearch->setMaximumHeight(90);
    g->addWidget(caption(page, QStringLiteral("Natural Search Description")), row, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(edtNaturalSearch, row++, 1, 1, 2);
    // The lambda reads txtCharacterCount when the signal fires, not at this connect. The box is
    // made just below, before any text is loaded, and that order has to stay.
    connect(edtNaturalSearch, &QPlainTextEdit::textChanged, this,
            [this] { bk::forms::showCharacterCount(txtCharacterCount, edtNaturalSearch->toPlainText()); });
    txtCharacterCount = new QLineEdit(page);
    txtCharacterCount->setObjectName(QStringLiteral("txtCharacterCount"));
    txtCharacterCount->setReadOnly(true);
    // Keeps the Tab key from stopping at a box that only shows a number.
    txtCharacterCount->setFocusPolicy(Qt::NoFocus);
    txtCharacterCount->setMaximumWidth(60);
    g->addWidget(caption(page, QStringLiteral("Character count:")), row, 0);
    g->addWidget(txtCharacterCount, row++, 1, Qt::AlignLeft);
    if ((ctrGoogle = panel(QStringLiteral("ctrGoogle"), page))) g->addWidget(ctrGoogle, row++, 0, 1, 3);
    if (bk::editors::webStoreIsBigCommerce()) {
        txtPageTitle = bound<bkTextBox>(page, "txtPageTitle", "pageTitle");
        txtPageTitle->setMaxLength(240);
        g->addWidget(caption(page, QStringLiteral("Page Title"), "lblPageTitle"), row, 0);
        g->addWidget(txtPageTitle, row++, 1, 1, 2);
    }
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

// Puts the status panel on top and a row with the URL and the buttons beneath it. The row is made
// even if the panel is not, and then sits directly on the page.
void bkwProductForm::buildStatusPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    ctrStatus = panel(QStringLiteral("bkwStatus"), page);
    if (ctrStatus) {
        bk::forms::bindStatusPanel(ctrStatus, kAlias, "productNumber");
        g->addWidget(ctrStatus, 0, 0, 1, 4);
    }
    // The buttons live on the status panel: the sync button finds its log box there.
    QWidget* host = ctrStatus ? ctrStatus : page;
    auto* row = new QWidget(host);
    row->setObjectName(QStringLiteral("ctrStatusExtras"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("URL"), row));
    // The factory is asked only for a registered class, and the cast leaves null for an object of
    // another type. The row is then built without the link.
    lnkURL = qobject_cast<bkLabelControl*>(bkObjectFactory::isRegistered(QStringLiteral("bkHyperlinkLabel"))
                                               ? bkObjectFactory::createInstance(QStringLiteral("bkHyperlinkLabel"), {})
                                               : nullptr);
    if (lnkURL) {
        // Setting the parent places the label in the row and lets Qt delete it together with the
        // row.
        lnkURL->setParent(row);
        lnkURL->setObjectName(QStringLiteral("lnkURL"));
        // The copy button below refers to this label by the text "lnkURL.caption", so the name and
        // that text must stay the same.
        lnkURL->setName(QStringLiteral("lnkURL"));
        line->addWidget(lnkURL, 1);
    }
    cmdCopyURL = qobject_cast<bkCommandButton*>(bkObjectFactory::isRegistered(QStringLiteral("bkCopyToClipboardButton"))
                                                    ? bkObjectFactory::createInstance(QStringLiteral("bkCopyToClipboardButton"), {})
                                                    : nullptr);
    if (cmdCopyURL) {
        cmdCopyURL->setParent(row);
        cmdCopyURL->setObjectName(QStringLiteral("cmdCopyURL"));
        cmdCopyURL->setText(QStringLiteral("Copy to clipboard"));
        cmdCopyURL->setProperty("cValue", QStringLiteral("lnkURL.caption"));
        line->addWidget(cmdCopyURL);
    }
    if ((cmdLastSync = panel(QStringLiteral("bkwLastSyncButton"), row))) line->addWidget(cmdLastSync);
    if ((cmdAuditLog = panel(QStringLiteral("cmdAuditLog"), row))) line->addWidget(cmdAuditLog);
    for (QWidget* b : {static_cast<QWidget*>(cmdCopyURL), cmdLastSync, cmdAuditLog})
        if (b) b->setMinimumSize(96, 26);
    // rowCount is the first index past the panel's last row: a grid of 6 rows and 4 columns gets
    // the buttons at row 6 across all 4. If the panel has no grid, the row goes into the page's
    // own grid at row 1, below the panel.
    if (auto* sg = ctrStatus ? qobject_cast<QGridLayout*>(ctrStatus->layout()) : nullptr)
        sg->addWidget(row, sg->rowCount(), 0, 1, std::max(1, sg->columnCount()));
    else
        g->addWidget(row, 1, 0, 1, 4);
    g->setRowStretch(2, 1);
}

// Runs at each change of tab, and once from buildEditPage for the first page. It finishes the
// description page on its first visit and refreshes the custom panel on each visit. The indexOf
// test keeps the description panel from being added again later.
void bkwProductForm::productPageShown(int index)
{
    QWidget* page = pgfProduct->widget(index);
    // The page makes its panel on the first visit; the panel then fills the page.
    if (page == pageDescription)
        if (auto* made = qobject_cast<QWidget*>(pageDescription->oMember()); made && pageDescription->layout() &&
                                                                               pageDescription->layout()->indexOf(made) < 0)
            pageDescription->layout()->addWidget(made);
    // The custom page can hold either of two classes, so the method is looked for before it is
    // called.
    if (page == pageCustom && ctrCustom && bk::QObjectAdapter::hasMethod(ctrCustom, "refreshCursor"))
        QMetaObject::invokeMethod(ctrCustom, "refreshCursor");
}

// Stamps the time of the user's last quantity edit into the record with each change of the text.
// The m_showing test keeps the stamp unchanged while refreshEditPage is filling the controls.
void bkwProductForm::quantityTyped()
{
    if (m_showing) return;
    if (bkCursorAdapter* main = oCursor(); main && main->isOpen())
        main->replace(QStringLiteral("lastQtySave"), bk::Value(bkwCursorAdapter::now()));
}

// Brings the whole edit page in line with the current record: first the values of the bound
// controls, then the pages, then what is enabled or visible for this product. With no open cursor
// it changes nothing. copyFactorsFromProduct calls it at the end to show what was copied.
void bkwProductForm::refreshEditPage()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return;
    // Set before the first control is filled and cleared after the last step, so quantityTyped
    // ignores the whole refresh.
    m_showing = true;
    // findChildren goes through all levels, so bound controls inside the panels are refreshed too;
    // widgets without a binding are skipped.
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    // page() counts from 1, unlike the widget(index) of productPageShown, which counts from 0.
    for (int n = 1; n <= pgfProduct->count(); ++n)
        if (bkPage* p = pgfProduct->page(n)) p->refresh();
    // An empty or non-logical value counts as off.
    const auto on = [&](const char* f) {
        const bk::Value v = main->getValue(QString::fromLatin1(f));
        return v.isLogical() && v.logical();
    };
    const bool dropShip = on("isDropShip");
    const bool priceQty = flag("oApp", "lPriceQtyEnabled");
    lblSKU->setVisible(!lAdding());
    // Any one reason opens the box: a drop-ship product can be priced even with lPriceQtyEnabled
    // off, and so can a QuickBooks group.
    txtBasePrice->setEnabled(on("isQBGroup") || priceQty || dropShip);
    txtRetailPrice->setEnabled(bk::catalog::settingText("oApp", "cPOSSystem") == QLatin1String("QuickBooks") || priceQty || dropShip);
    cmdRefreshCost->setVisible(dropShip);
    if (ctrSetup)
        if (auto* firearm = ctrSetup->findChild<QWidget*>(QStringLiteral("chkIsFFLShipOnly"))) firearm->setEnabled(dropShip);
    // Tested for null below, because the combo box and its label are missing when the class could
    // not be made.
    const bool fflOnly = on("isFFLShipOnly");
    if (cboFFLFee) cboFFLFee->setVisible(fflOnly);
    if (lblFFLFee) lblFFLFee->setVisible(fflOnly);
    // Called directly so that the count is right even if the new description equals the old one
    // and no textChanged is sent.
    bk::forms::showCharacterCount(txtCharacterCount, edtNaturalSearch->toPlainText());
    if (lnkURL)
        lnkURL->setText(bk::forms::storefrontAddress(text("url"), bk::catalog::settingText("oWebApp", "cStoreFrontURL")));
    // Retrieve is for a product that has nothing of its own yet.
    bkCursorAdapter* photo = table("bkphoto");
    bkCursorAdapter* links = table("bkcatlink");
    // The category links are refreshed before they are counted below; an earlier product's rows
    // would give the wrong answer.
    refreshCatLinkCursor();
    // A table that is missing or not open counts as having no rows, here and for the links.
    const bool noPhoto = !photo || !photo->isOpen() || photo->reccount() == 0;
    const bool noLinks = !links || !links->isOpen() || links->reccount() == 0;
    // All three must be empty: a product with no description and no photos but one category link
    // does not get the button. It therefore disappears after a copy that brought anything over.
    cmdRetrieve->setVisible(text("description").isEmpty() && noPhoto && noLinks);
    m_showing = false;
}
