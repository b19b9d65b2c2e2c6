// The edit page of the family form: the fields above the page frame and the
// twelve pages, each made only where its condition holds, their panels made
// by class name (a class the build does not have leaves its page without it).

#include "bkwFamilyForm.h"

#include "CatalogSettings.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkLabelControl.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwCategoryLinkTree.h"
#include "bkwEditPageParts.h"
#include "bkwHostedParts.h"
#include "bkwStorefrontText.h"
#include "bkwWebFormParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Used as the prefix of bound fields and also handed to the setup and status panels, so that they
// work on the family row.
const QString kAlias = QStringLiteral("bkfamily");
// The category tree, the collection panel and the custom field panel take this as their cParent,
// which tells them that the owner is a family.
const QString kParent = QStringLiteral("FAMILY");

// field("name") gives "bkfamily.name", the form of source that boundControl expects.
QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

bool flag(const char* object, const char* name) { return bk::catalog::settingFlag(object, name); }

template <typename T>
T* bound(QWidget* parent, const char* name, const char* source)
{
    return bk::forms::boundControl<T>(parent, name, field(source));
}

// Returns the grid a page already has, or installs a new one. The page must have a grid or no
// layout at all, since Qt does not install a second layout on a widget.
QGridLayout* gridOf(QWidget* page)
{
    if (auto* g = qobject_cast<QGridLayout*>(page->layout())) return g;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 8, 8, 8);
    return g;
}

// Tabs stand in the order of these calls. The object name is set apart from the caption, which
// carries the "&" of the keyboard shortcut.
bkPage* addPage(bkPageFrame* frame, const QString& caption, const char* name)
{
    bkPage* page = frame->addPage(caption);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

// A text box under its caption in the next row of the page's grid.
bkTextBox* addRow(QGridLayout* g, int& row, QWidget* page, const QString& caption, const char* name, const char* source)
{
    // The counter is raised only with the second widget, so caption and box share a row. It is
    // passed by reference: three calls starting at 0 fill rows 0 to 2 and leave 3 for whatever
    // comes next.
    auto* box = bound<bkTextBox>(page, name, source);
    g->addWidget(bk::forms::caption(page, caption), row, 0);
    g->addWidget(box, row++, 1);
    return box;
}

} // namespace

// The result can be null when the class is not available, which is why callers test it before they
// place or set up the panel.
QWidget* bkwFamilyForm::panel(const QString& className, QWidget* page)
{
    return bk::forms::makePanel(*privateSession(), className, page);
}

// Lays out name, active box, SKU and online button above the page frame, then fills the frame. The
// frame spans six columns because the active box stands in column 5.
void bkwFamilyForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = bound<bkTextBox>(bkPage2, "txtName", "name");
    txtName->setMaxLength(240);
    cmdProper = bk::forms::addNameRow(grid, bkPage2, txtName);
    chkActive = bound<bkCheckBox>(bkPage2, "chkActive", "active");
    chkActive->setText(QStringLiteral("Active"));
    grid->addWidget(chkActive, 0, 5);
    txtSKU = bound<bkTextBox>(bkPage2, "txtSKU", "sku");
    txtSKU->setMaxLength(80);
    txtSKU->setEnabled(flag("oApp", "lAllowFamilySKUEdit"));
    grid->addWidget(bk::forms::caption(bkPage2, QStringLiteral("SKU")), 1, 0);
    grid->addWidget(txtSKU, 1, 1);
    if ((cmdViewOnlineEdit = panel(QStringLiteral("bkwViewOnlineButton"), bkPage2))) {
        cmdViewOnlineEdit->setObjectName(QStringLiteral("cmdViewOnlineEdit"));
        cmdViewOnlineEdit->setMinimumSize(96, 26);
        grid->addWidget(cmdViewOnlineEdit, 1, 2);
    }
    pgfFamily = new bkPageFrame(bkPage2);
    pgfFamily->setObjectName(QStringLiteral("pgfFamily"));
    grid->addWidget(pgfFamily, 2, 0, 1, 6);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    bkPage2->setLayout(grid);
    buildPages();
    // Connected only after the pages exist: QTabWidget reports a change as soon as its first tab
    // goes in, when most page pointers are not yet set. That early signal is therefore missed, and
    // the direct call with index 0 below does the work for the first page.
    connect(pgfFamily, &QTabWidget::currentChanged, this, [this](int index) { familyPageShown(index); });
    pgfFamily->init();
    familyPageShown(0);
}

// Creates the tabs from left to right. Collection and Custom depend on settings, so a tab's index
// is not fixed: Options has index 7 without Collection and 8 with it. Code that needs a certain
// page should compare page pointers, as familyPageShown does.
void bkwFamilyForm::buildPages()
{
    pageDescription = addPage(pgfFamily, QStringLiteral("&Description"), "pageDescription");
    // Its editors cost a rich-text control each: made on the first visit.
    if (bkObjectFactory::isRegistered(QStringLiteral("ctrDescriptionPage")))
        pageDescription->setProperty("cMemberClass", QStringLiteral("ctrDescriptionPage"));
    // The layout starts empty. familyPageShown puts the editor panel into it when the page is
    // shown, and relies on this layout being there.
    new QVBoxLayout(pageDescription);
    pageDescription->layout()->setContentsMargins(0, 0, 0, 0);

    pageImages = addPage(pgfFamily, QStringLiteral("&Images"), "pageImages");
    auto* images = new QVBoxLayout(pageImages);
    if (flag("oWebApp", "lUseMultiImage")) {
        if ((ctrImages = panel(QStringLiteral("wxMultiImage"), pageImages))) ctrImages->setProperty("cParent", QStringLiteral("Family"));
    } else {
        ctrImages = panel(QStringLiteral("bkwLegacyImageFields"), pageImages);
        // Without the multi-image list the family offers the alternate images
        // no add, edit or remove: the panel's buttons stay off.
        if (flag("oWebApp", "lPluginMultipleImage") && (ctrAltImage = panel(QStringLiteral("bkwAltImage"), pageImages)))
            for (auto* b : ctrAltImage->findChildren<bkCommandButton*>()) b->setEnabled(false);
    }
    // Either panel may be null: ctrAltImage is made only without the multi-image list and with its
    // own setting on.
    for (QWidget* w : {ctrImages, ctrAltImage})
        if (w) images->addWidget(w);
    images->addStretch(1);

    pagePrice = addPage(pgfFamily, QStringLiteral("&Price"), "pagePrice");
    buildPricePage(pagePrice);
    pageCategory = addPage(pgfFamily, QStringLiteral("&Category"), "pageCategory");
    buildCategoryPage(pageCategory);
    pageSetup = addPage(pgfFamily, QStringLiteral("Se&tup"), "pageSetup");
    // findChildren searches all levels but leaves out ctrSetup itself, so the panel is put in
    // front of the list by hand. Objects without a rebind method are skipped; the marketplace
    // panel is told the alias through a property instead.
    if ((ctrSetup = panel(QStringLiteral("ctrSetupPage"), pageSetup))) {
        (new QVBoxLayout(pageSetup))->addWidget(ctrSetup);
        // The setup panels edit a product unless told otherwise.
        for (QObject* p : QList<QObject*>{ctrSetup} + ctrSetup->findChildren<QObject*>())
            if (bk::QObjectAdapter::hasMethod(p, "rebind")) QMetaObject::invokeMethod(p, "rebind", Q_ARG(QString, kAlias));
        if (QObject* market = ctrSetup->findChild<QObject*>(QStringLiteral("oMarketplace")))
            market->setProperty("cCursorAlias", kAlias);
    }
    pageShipping = addPage(pgfFamily, QStringLiteral("Shipping"), "pageShipping");
    buildShippingPage(pageShipping);
    pageMetaData = addPage(pgfFamily, QStringLiteral("&Meta Data"), "pageMetaData");
    buildMetaDataPage(pageMetaData);

    if (flag("oRemoteConfig", "lCollectionEnabled")) {
        pageCollection = addPage(pgfFamily, QStringLiteral("Co&llection"), "pageCollection");
        auto* box = new QVBoxLayout(pageCollection);
        if ((ctrCollection = panel(QStringLiteral("bkwCollection"), pageCollection))) {
            ctrCollection->setProperty("cParent", kParent);
            box->addWidget(ctrCollection);
        }
        box->addStretch(1);
    }
    pageOptions = addPage(pgfFamily, QStringLiteral("&Options"), "pageOptions");
    buildOptionsPage(pageOptions);
    pageMembers = addPage(pgfFamily, QStringLiteral("Mem&bers"), "pageMembers");
    buildMembersPage(pageMembers);

    if (flag("oApp", "lShowCustomFields")) {
        pageCustom = addPage(pgfFamily, QStringLiteral("C&ustom"), "pageCustom");
        auto* box = new QVBoxLayout(pageCustom);
        // The setting picks one of two classes, but both end up in ctrCustom and get the same
        // parent, so familyPageShown can refresh whichever was made.
        if ((ctrCustom = panel(flag("oApp", "lUseLinkedCustomFields") ? QStringLiteral("bkwNewCustomText")
                                                                      : QStringLiteral("bkwBCCustomText"),
                               pageCustom))) {
            ctrCustom->setProperty("cParent", kParent);
            box->addWidget(ctrCustom);
        }
    }
    pageStatus = addPage(pgfFamily, QStringLiteral("Status"), "pageStatus");
    buildStatusPage(pageStatus);
}

void bkwFamilyForm::buildPricePage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    txtBasePrice = addRow(g, row, page, QStringLiteral("Base Price"), "txtBasePrice", "basePrice");
    txtRetailPrice = addRow(g, row, page, QStringLiteral("Suggested Retail Price"), "txtRetailPrice", "retailPrice");
    txtSalePrice = addRow(g, row, page, QStringLiteral("Sale Price"), "txtSalePrice", "salePrice");
    // The quantity rows exist only for a BigCommerce store. The stretch below follows the counter,
    // so it falls on row 3 without them and on row 5 with them.
    if (bk::editors::webStoreIsBigCommerce()) {
        txtOrderQtyMin = addRow(g, row, page, QStringLiteral("Order Qty Min"), "txtOrderQtyMin", "orderQtyMin");
        txtOrderQtyMax = addRow(g, row, page, QStringLiteral("Order Qty Max"), "txtOrderQtyMax", "orderQtyMax");
    }
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

void bkwFamilyForm::buildCategoryPage(bkPage* page)
{
    auto* box = new QVBoxLayout(page);
    ctrCategories = new bkwCategoryLinkTreeContainer(page);
    ctrCategories->setObjectName(QStringLiteral("ctrCategories"));
    // The filter properties and the tree's parent are set before init, so that they are in place
    // when the container sets itself up.
    ctrCategories->setProperty("cFilterField", QStringLiteral("name"));
    ctrCategories->setProperty("cFilterTag", QStringLiteral("fullname"));
    tvCategories = ctrCategories->tree();
    tvCategories->setCParent(kParent);
    ctrCategories->init();
    box->addWidget(ctrCategories);
}

void bkwFamilyForm::buildShippingPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    // The counter moves only when a panel was made, so if the first one is missing the second
    // takes row 0 and no gap is left.
    if ((ctrShipping = panel(QStringLiteral("ctrShippingMetrics"), page))) g->addWidget(ctrShipping, row++, 0);
    if ((ctrShipperHQ = panel(QStringLiteral("bkwShipperHQ"), page))) g->addWidget(ctrShipperHQ, row++, 0);
    g->setRowStretch(row, 1);
}

void bkwFamilyForm::buildMetaDataPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    int row = 0;
    edtNaturalSearch = bound<bkEditBox>(page, "edtNaturalSearch", "naturalSearchDescription");
    edtNaturalSearch->setMaximumHeight(90);
    g->addWidget(bk::forms::caption(page, QStringLiteral("Natural Search Description")), row, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(edtNaturalSearch, row++, 1, 1, 2);
    // A plain line edit without a bound field: the refresh of bound controls passes it by, so its
    // number comes from the signal below and from the direct call in refreshEditPage.
    txtCharacterCount = new QLineEdit(page);
    txtCharacterCount->setObjectName(QStringLiteral("txtCharacterCount"));
    txtCharacterCount->setReadOnly(true);
    txtCharacterCount->setFocusPolicy(Qt::NoFocus);
    txtCharacterCount->setMaximumWidth(60);
    connect(edtNaturalSearch, &QPlainTextEdit::textChanged, this,
            [this] { bk::forms::showCharacterCount(txtCharacterCount, edtNaturalSearch->toPlainText()); });
    g->addWidget(bk::forms::caption(page, QStringLiteral("Character count:")), row, 0);
    g->addWidget(txtCharacterCount, row++, 1, Qt::AlignLeft);
    if (bk::editors::webStoreIsBigCommerce()) {
        txtPageTitle = bound<bkTextBox>(page, "txtPageTitle", "pageTitle");
        txtPageTitle->setMaxLength(240);
        g->addWidget(bk::forms::caption(page, QStringLiteral("Page Title")), row, 0);
        g->addWidget(txtPageTitle, row++, 1, 1, 2);
    }
    if ((ctrGoogle = panel(QStringLiteral("ctrGoogle"), page))) g->addWidget(ctrGoogle, row++, 0, 1, 3);
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

void bkwFamilyForm::buildStatusPage(bkPage* page)
{
    QGridLayout* g = gridOf(page);
    if ((ctrStatus = panel(QStringLiteral("bkwStatus"), page))) {
        bk::forms::bindStatusPanel(ctrStatus, kAlias, "productNumber");
        g->addWidget(ctrStatus, 0, 0, 1, 4);
    }
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("ctrStatusExtras"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("URL"), row));
    if ((lnkURL = qobject_cast<bkLabelControl*>(panel(QStringLiteral("bkHyperlinkLabel"), row)))) {
        lnkURL->setObjectName(QStringLiteral("lnkURL"));
        lnkURL->setName(QStringLiteral("lnkURL"));
        line->addWidget(lnkURL, 1);
    }
    if ((cmdCopyURL = qobject_cast<bkCommandButton*>(panel(QStringLiteral("bkCopyToClipboardButton"), row)))) {
        cmdCopyURL->setObjectName(QStringLiteral("cmdCopyURL"));
        cmdCopyURL->setText(QStringLiteral("Copy to clipboard"));
        // A path to the label's caption, not the address itself, which is not known until
        // refreshEditPage fills the label. The first part must match the name given to lnkURL
        // above.
        cmdCopyURL->setProperty("cValue", QStringLiteral("lnkURL.caption"));
        cmdCopyURL->setMinimumSize(120, 26);
        line->addWidget(cmdCopyURL);
    }
    if ((cmdAuditLog = panel(QStringLiteral("cmdAuditLog"), row))) {
        cmdAuditLog->setMinimumSize(96, 26);
        line->addWidget(cmdAuditLog);
    }
    g->addWidget(row, 1, 0, 1, 4);
    g->setRowStretch(2, 1);
}

// Runs on a tab change and once at the end of buildEditPage. It stores a new family when its
// description page is left, places the description editors and refreshes the custom fields.
void bkwFamilyForm::familyPageShown(int index)
{
    QWidget* page = pgfFamily->widget(index);
    QWidget* left = m_lastPage;
    // Moved on before the save below, so a page change raised during storeNewFamily would already
    // be compared with the new page.
    m_lastPage = page;
    // A new family gets its key before anything can point at it.
    if (left == pageDescription && page != pageDescription && lAdding()) storeNewFamily();
    // The description editors are made by the page itself, from the class named in buildPages. The
    // indexOf test adds them to the layout once; on later visits they are already in it. Without a
    // member object the cast gives null and the page stays empty.
    if (page == pageDescription)
        if (auto* made = qobject_cast<QWidget*>(pageDescription->oMember());
            made && pageDescription->layout() && pageDescription->layout()->indexOf(made) < 0)
            pageDescription->layout()->addWidget(made);
    if (page == pageCustom && ctrCustom && bk::QObjectAdapter::hasMethod(ctrCustom, "refreshCursor"))
        QMetaObject::invokeMethod(ctrCustom, "refreshCursor");
}

// Shows the family row again in the bound controls, then in the pages and the fields filled by
// hand. It does nothing until the cursor is open and the page frame exists. Call it after code has
// changed the row, as addMember's path and removeMember do.
void bkwFamilyForm::refreshEditPage()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen() || !pgfFamily) return;
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    // The frame's page method counts from 1, unlike the widget index used in familyPageShown, so
    // the loop runs up to and including count.
    for (int n = 1; n <= pgfFamily->count(); ++n)
        if (bkPage* p = pgfFamily->page(n)) p->refresh();
    // No null test is needed for these two: the Meta Data page is built whatever the settings are.
    // The link label comes from a panel that may be missing, so it is tested.
    bk::forms::showCharacterCount(txtCharacterCount, edtNaturalSearch->toPlainText());
    if (lnkURL)
        lnkURL->setText(bk::forms::storefrontAddress(text("url"), bk::catalog::settingText("oWebApp", "cStoreFrontURL")));
}
