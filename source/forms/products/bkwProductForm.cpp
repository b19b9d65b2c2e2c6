/*
 * Runs the product form on top of bkwMaintForm, with a light grid table to browse and the main
 * table for the row in edit. init() builds the grid page, lets the base set up, then builds the
 * edit page, whose panels bind to the tables. The filter controls live in m_filters and call back
 * into the form, which filters or queries the grid again. The tables of links, photos and related
 * products hang on productKey(): the refresh methods hand them that key and query them. Saving and
 * syncing are shaped by the overridden hooks, from validate() to postsync().
 */
#include "bkwProductForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "DrawingHold.h"
#include "FieldBinding.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkErrorMgr.h"
#include "bkGridCells.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRefreshMaintFormButton.h"
#include "bkWaitMessage.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCatalogGridFilters.h"
#include "bkwCategoryLinkTree.h"
#include "bkwHostedParts.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCollProdLinkCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductRelatedCursorAdapter.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "nameobj.h"

#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>

using bk::ui::DrawingHold;

namespace {

// Owner kind set as cParent on the photo, category link, related product and collection link
// tables. Category links of families carry "FAMILY" instead, so this text must stay exactly as it
// is.
const QString kParent = QStringLiteral("PRODUCT");

} // namespace

bkwProductForm::bkwProductForm(QWidget* parent) : bkwMaintForm(parent)
{
    setName(QStringLiteral("bkwProductForm"));
    setWindowTitle(QStringLiteral("Products"));
    m_cSyncClass = QStringLiteral("webAppProduct");
    m_syncCall = bkwSyncCall{QStringLiteral("syncProducts"), {false, bkwSyncCall::recordKey}};
    m_cDeleteNotFoundMessage = QStringLiteral("unable to locate the requested product");
    m_lCanAdd = bk::catalog::settingFlag("oApp", "lProductCanAdd");
    m_lCanDelete = true;
    m_lUseGridCursor = true;
    setHideOnClose(false);
}

bkwProductForm::~bkwProductForm() = default;

bool bkwProductForm::init(const QVariantList& values)
{
    // Made before the base runs, because statusFilter() and placeGridControls() depend on
    // m_filters: without it the first gives no condition and the second places nothing.
    buildGridPage();
    if (!bkwMaintForm::init(values)) return false;
    // After the tables: the panels bind to them as they are made.
    buildEditPage();
    // The list has to be read before the combo, which is filled from m_aCategoryList.
    refreshCategoryArrays();
    fillCategoryCombo();
    // currentChanged counts from 0, so index 1 is the second tab, the edit page. Connected only
    // after that page has been built.
    connect(pgfData, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) editPageShown();
    });
    resize(900, 620);
    refreshGridPage();
    return true;
}

// ====================================================================== tables

void bkwProductForm::addCursorAdapters()
{
    // The same flag goes to the main table and the grid table, so that both agree on whether
    // family members count as products.
    const bool all = bk::catalog::settingFlag("oApp", "lShowFamilyMembersAsProducts");
    if (auto* p = addCursorAdapter(QStringLiteral("bkwProductCursorAdapter"), {}, QStringLiteral("sku")))
        p->setProperty("lAllProducts", all);
    if (auto* g = addCursorAdapter(QStringLiteral("bkwProductGridCursorAdapter"), {}, QStringLiteral("sku"), false, true,
                                   false, true))
        g->setProperty("lAllProducts", all);
    if (auto* photo = addCursorAdapter(QStringLiteral("bkwPhotoCursorAdapter"), {}, {}, false, true, true))
        photo->setProperty("cParent", kParent);
    if (auto* links = addCursorAdapter(QStringLiteral("bkwCatLinkCursorAdapter"), {}, QStringLiteral("fkParent"), false,
                                       false, true))
        links->setProperty("cParent", kParent);
    addCursorAdapter(QStringLiteral("bkwTextTemplateCursorAdapter"), {}, QStringLiteral("nameList"), false, true);
    // The store's settings name the category class, with "category2" as the fallback. Code that
    // needs more than a plain table must therefore test what it got, as categoryListRows() does
    // with getListArray.
    addCursorAdapter(bk::catalog::settingText("oWebApp", "cClassLocalCategory", QStringLiteral("category2")).trimmed(), {},
                     QStringLiteral("fullname"), false, true);
    if (auto* related = addCursorAdapter(QStringLiteral("bkwProductRelatedCursorAdapter"), {}, {}, false, true, true))
        related->setProperty("cParent", kParent);
    addCursorAdapter(QStringLiteral("bkwOEMCursorAdapter"), {}, {}, false, true, true);
    // Added only when collections are enabled, which is why refreshCollProdLinkCursor() tests for
    // the table before using it.
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled"))
        if (auto* c = addCursorAdapter(QStringLiteral("bkwCollProdLinkCursorAdapter"), {}, QStringLiteral("fkParent"), false,
                                       false, true))
            c->setProperty("cParent", kParent);
    addCursorAdapter(QStringLiteral("bkwFamilyCursorAdapter"), {}, {}, false, true, true);
}

void bkwProductForm::addFilterFields()
{
    // transform() turns the numeric fields into text, so that typed text can be matched against
    // them as against the name or SKU.
    for (const char* f : {"name", "sku", "upc", "oem", "transform(productNumber)", "url", "posPK", "transform(pk)"})
        addFilterField(QString::fromLatin1(f));
}

bkCursorAdapter* bkwProductForm::table(const char* alias) const { return cursorAdapter(QString::fromLatin1(alias)); }

// Key of the current product, or 0 when the main table is missing, closed or past its last row.
// The refresh methods pass that 0 on to the linked tables as the owner.
int64_t bkwProductForm::productKey() const
{
    bkCursorAdapter* main = oCursor();
    return main && main->isOpen() && !main->eof() ? main->getValue(QStringLiteral("pk")).toInt() : 0;
}

// Gives the trimmed text of a field of the current product. A closed table and a value that is not
// text both come back as an empty string, so callers need only one test for "nothing entered".
QString bkwProductForm::text(const char* field) const
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return {};
    const bk::Value v = main->getValue(QString::fromLatin1(field));
    return v.isText() ? QString::fromStdString(v.toString()).trimmed() : QString();
}

// ====================================================================== grid page

void bkwProductForm::buildGridPage()
{
    // The four callbacks are how the controls reach the form: filter again, choose a category,
    // reset, and sync with quantities. They capture this, and m_filters belongs to the form.
    m_filters = std::make_unique<bk::forms::CatalogGridFilters>(
        bkPage1,
        bk::forms::CatalogGridFilters::Actions{[this] { refilter(); }, [this](qint64 key) { setNFKCategory(key); },
                                               [this] { resetFormState(); }, [this] { syncWithQuantity(); }},
        250);
    // These public members point to the controls made by m_filters; they are not a second set and
    // must not be deleted through here.
    lblShow = m_filters->lblShow;
    chkActiveProducts = m_filters->chkActive;
    chkInactiveProducts = m_filters->chkInactive;
    chkMissingDescription = m_filters->chkMissingDescription;
    chkMissingImages = m_filters->chkMissingImages;
    chkMissingCategories = m_filters->chkMissingCategories;
    lblCategory = m_filters->lblCategory;
    cboCategory = m_filters->cboCategory;
    cmdResetFilters = m_filters->cmdResetFilters;
    cmdSyncQty = m_filters->cmdSyncQty;
    cmdRefresh = m_filters->cmdRefresh;
    // Lets eventFilter() see the page's own resize events, which the form's resizeEvent() does not
    // receive.
    bkPage1->installEventFilter(this);
}

void bkwProductForm::placeGridControls()
{
    // A resize can arrive before buildGridPage() has run, when there is nothing to place yet.
    if (!m_filters) return;
    placeWebButtons(bkPage1);
    m_filters->place(grdSelect, cmdSync, cmdActivate, cmdViewOnline);
}

void bkwProductForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    placeGridControls();
}

void bkwProductForm::refreshGridPage()
{
    bkwMaintForm::refreshGridPage();
    if (!cmdSyncQty) return;
    bkCursorAdapter* grid = getGridCursorAdapter();
    // Syncing quantities makes sense only while the filtered grid has rows; an empty or closed
    // grid disables the button.
    cmdSyncQty->setEnabled(grid && grid->isOpen() && grid->nFilterCount() > 0);
    placeGridControls();
    // cmdSync is looked for on each refresh, as it may not exist at an earlier one. The flag keeps
    // the filter from being installed again once the button has been found.
    if (cmdSync && !m_syncWatched) {
        cmdSync->installEventFilter(this);
        m_syncWatched = true;
    }
}

bool bkwProductForm::eventFilter(QObject* watched, QEvent* event)
{
    // The page takes its size after the window's: the grid page is laid out again then.
    if (watched == bkPage1 && event->type() == QEvent::Resize && chkActiveProducts) refreshGridPage();
    // syncHover() only looks at the event; it still goes on to the base, so the button keeps
    // working as usual.
    if (cmdSync && watched == cmdSync && m_filters) m_filters->syncHover(event);
    return bkwMaintForm::eventFilter(watched, event);
}

void bkwProductForm::syncWithQuantity()
{
    // Lives to the end of the method and so covers both the sync and the grid refresh after it.
    bk::ui::RefreshTimerOff off;
    sync(false, true);
    refreshGridPage();
}

QString bkwProductForm::statusFilter() const { return m_filters ? m_filters->condition() : QString(); }

QString bkwProductForm::statusCondition(bool active, bool inactive, bool missingDescription, bool missingImages,
                                        bool missingCategories)
{
    return bk::forms::CatalogGridFilters::condition(active, inactive, missingDescription, missingImages, missingCategories);
}


// Starts from the text now in the find box. The part for the check boxes is not added here but
// offered to the base through filterGridHook().
void bkwProductForm::refilter() { filterGrid(bk::ui::filterText(oFind->txtFind->text()).trimmed()); }

void bkwProductForm::fillCategoryCombo() { m_filters->fillCategories(m_aCategoryList, m_nFKCategory); }

// Moves the grid to another category: both tables are handed to requeryForCategory(), then the
// find text and check boxes are applied to the new rows. Key 0 stands for no category filter, as
// resetFormState() uses it.
void bkwProductForm::setNFKCategory(qint64 key)
{
    if (key == m_nFKCategory) return;
    bk::AppServices& app = bk::AppServices::current();
    app.postMessage(QStringLiteral("Refreshing..."), true);
    {
        // The inner block ends the drawing hold before the message is cleared, so the grid is
        // shown with its new rows in one step.
        DrawingHold hold(this);
        bk::forms::requeryForCategory(getGridCursorAdapter(), oCursor(), key, QStringLiteral("sku"), false);
        m_nFKCategory = key;
        refilter();
        refreshGridPage();
    }
    app.clearMessage();
}

void bkwProductForm::resetFormState()
{
    m_filters->resetBoxes();
    if (m_nFKCategory != 0) {
        // The combo is set first and the grid follows. Should the combo's own callback already
        // have set the key to 0, the second call finds it unchanged and returns at once.
        m_filters->chooseCategory(0);
        setNFKCategory(0);
    }
    bkwMaintForm::resetFormState();
}

// ====================================================================== editing

void bkwProductForm::edit(bool adding)
{
    guard("edit", [&] {
        DrawingHold hold(this);
        bkwMaintForm::edit(adding);
        // The base may leave the form on another page; the photo list, the brand name and the edit
        // controls are brought up to date only when the edit page is in front.
        if (pgfData->activePage() != 2) return;
        fillImageList();
        bkCursorAdapter* main = oCursor();
        if (main && main->isOpen())
            bk::AppServices::current().trace(QStringLiteral("--Editing Product--\n") +
                                                  QString::fromStdString(bk::objecttostr(main->getRecord())),
                                              QStringLiteral("bkwProductForm.edit"), true, true);
        if (main && main->isOpen()) {
            // The brand's name is looked up by its key and written into the row's oem field. Key 0
            // means no brand, and the text in the row is then left alone.
            const int64_t brand = main->getValue(QStringLiteral("fkOEM")).toInt();
            if (brand != 0)
                if (auto* oem = qobject_cast<bkwOEMCursorAdapter*>(table("bkoem")))
                    main->replace(QStringLiteral("oem"), bk::Value(oem->getName(brand).trimmed().toStdString()));
        }
        // Comes last, so that the controls show the brand name just written.
        refreshEditPage();
    });
}

void bkwProductForm::editPageShown()
{
    // The product page in front is shown again with the edit page, for the
    // product now in edit.
    if (pgfProduct) productPageShown(pgfProduct->currentIndex());
    // Links and collections are read once per edit session. Going to the grid and back within a
    // session keeps the ticks the user has changed but not saved; reading again would drop them.
    if (cEditSession() == m_cLastEditSession) return;
    if (tvCategories) tvCategories->reloadLinks();
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) refreshCollectionArray();
    m_cLastEditSession = cEditSession();
}

// Decides whether the save may go on. Missing dates for "By date" refuse it outright; a duplicate
// name, a duplicate SKU or a missing category leaves the choice to the user. The first of these
// questions that applies gives the result, and the checks below it are not run.
bool bkwProductForm::validate()
{
    bkCursorAdapter* main = oCursor();
    if (!main) return false;
    bk::AppServices& app = bk::AppServices::current();
    const int64_t pk = productKey();
    const QString name = text("name");
    const QString sku = text("sku");
    auto* products = qobject_cast<bkwProductCursorAdapter*>(main);
    auto* families = qobject_cast<bkwFamilyCursorAdapter*>(table("bkfamily"));
    // The product's own key goes along so that the row is not taken for its own duplicate. A
    // product key means nothing among the families, so 0 is passed there and a family of the same
    // name counts as a duplicate.
    const bool dupName = (products && products->isDupe(QStringLiteral("name"), bk::Value(name.toStdString()), pk)) ||
                         (families && families->isDupe(QStringLiteral("name"), name, 0));
    // An empty SKU is never a duplicate, so several products may go without one.
    const bool dupSKU = !sku.isEmpty() && products && products->isDupe(QStringLiteral("sku"), bk::Value(sku.toStdString()), pk);
    const bool category = tvCategories && tvCategories->anyTicked();
    if (main->getValue(QStringLiteral("availabilityDescByDate")).isLogical() &&
        main->getValue(QStringLiteral("availabilityDescByDate")).logical() &&
        main->getValue(QStringLiteral("availabilityDescStartDate")).isEmpty() &&
        main->getValue(QStringLiteral("availabilityDescExpireDate")).isEmpty()) {
        app.messageBox(QStringLiteral("You must enter start and expire dates if you select \"By date\""), windowTitle(), 0);
        return false;
    }
    if (dupName)
        return app.yesNo(QStringLiteral("A product with the name \"") + name + QStringLiteral("\" already exists. Save anyway?"));
    if (dupSKU)
        return app.yesNo(QStringLiteral("A product with the SKU \"") + sku + QStringLiteral("\" already exists. Save anyway?"));
    if (!category) {
        if (app.yesNo(QStringLiteral("No category assigned. Save anyway?"))) return true;
        // After a refusal the category page is brought to the front, where the tick can be set.
        if (pageCategory) pgfProduct->setCurrentWidget(pageCategory);
        return false;
    }
    // Only a warning: the save goes ahead whatever is shown here.
    if (bk::catalog::settingFlag("oApp", "lWarnIfMetaDataEmpty") && text("naturalSearchDescription").isEmpty())
        app.messageBox(QStringLiteral("WARNING: Meta tags are empty or incomplete.  Supplying values is recommended.  Use "
                                      "Tools>Product Maintenance to fill automatically."),
                       windowTitle(), 0);
    return true;
}

void bkwProductForm::preSave()
{
    bkCursorAdapter* main = oCursor();
    if (main && bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) {
        // The collection type decides which references are kept. Type 0 or 1 clears both the
        // collection product and the group, type 2 keeps both, and type 3 keeps the product but
        // clears the group.
        const int64_t type = main->getValue(QStringLiteral("fkCollectionType")).toInt();
        // Written only when not already 0: an unchanged record stays unchanged.
        if (type <= 1 && main->getValue(QStringLiteral("fkCollectionProduct")).toInt() != 0)
            main->replace(QStringLiteral("fkCollectionProduct"), bk::Value(int64_t(0)));
        if (type != 2 && main->getValue(QStringLiteral("fkGroup")).toInt() != 0)
            main->replace(QStringLiteral("fkGroup"), bk::Value(int64_t(0)));
    }
    // The company and storefront nodes lose their ticks here, so that the tree's save() finds
    // ticks on category nodes only.
    if (tvCategories) tvCategories->untickNonCategories(bk::AppServices::current().cCompanyName());
}

void bkwProductForm::postSave()
{
    auto* main = qobject_cast<bkwProductCursorAdapter*>(oCursor());
    if (!main) return;
    // Quantities are saved only when something has set lSaveQty; clearing it keeps the next save
    // from writing them again.
    if (m_lSaveQty) {
        main->saveQty(nullptr, true);
        m_lSaveQty = false;
    }
    const int links = bk::forms::ownerLinkCount(table("bkcatlink"), productKey());
    // The stored count follows the link rows. With 2 stored and 3 links found, 3 is written and
    // the table saved once more; when they agree, the second save is left out. It is the table's
    // own save, not the form's.
    if (main->getValue(QStringLiteral("categoryCount")).toInt() != links) {
        main->replace(QStringLiteral("categoryCount"), bk::Value(int64_t(links)));
        main->save();
    }
}

bool bkwProductForm::presync(bkCursorAdapter* main, bkwSyncEngine*)
{
    if (!main || !main->isOpen()) return false;
    // A product number other than 0 marks a product the store already has. Such a product syncs
    // even when inactive; only a new inactive one is held back, unless the setting allows it.
    const bool onStore = main->getValue(QStringLiteral("productNumber")).toInt() != 0;
    const bk::Value active = main->getValue(QStringLiteral("active"));
    // A value that is not logical counts as inactive.
    const bool isActive = active.isLogical() && active.logical();
    if (!onStore && !isActive && !bk::catalog::settingFlag("oWebApp", "lSyncNewInactiveProducts")) {
        bk::AppServices::current().postMessage(QStringLiteral("Product must be active to sync for the first time."));
        return false;
    }
    return true;
}

bool bkwProductForm::postsync(bkCursorAdapter*, bkwSyncEngine*)
{
    refreshEditPage();
    return true;
}

bool bkwProductForm::delete_(const bk::RecordPtr& record)
{
    bkCursorAdapter* main = oCursor();
    // Without a record the current row is meant. With no open table the target stays empty, the
    // family test is skipped and the base gets the empty record.
    const bk::RecordPtr target = record ? record : (main && main->isOpen() ? main->getRecord() : bk::RecordPtr());
    // A key other than 0 in fkFamily ties the product to a family, and the delete stops here
    // before the base is called.
    if (target && target->get("fkFamily").toInt() != 0) {
        bk::AppServices::current().postMessage(QStringLiteral("This product is also a family member.  The product must be "
                                                              "removed from the family before it can be deleted."));
        return false;
    }
    return bkwMaintForm::delete_(target);
}

// ====================================================================== refresh operations

void bkwProductForm::refreshCursors()
{
    // Brings the linked tables in step with the current product. Each helper sets the key before
    // it queries, since the query reads for the owner set at that moment.
    refreshCatLinkCursor();
    refreshProductRelatedCursor();
    refreshTextTemplateCursor();
    // Either of the two image settings is enough to have the photos read here.
    if (bk::catalog::settingFlag("oWebApp", "lUseMultiImage") || bk::catalog::settingFlag("oWebApp", "lPluginMultipleImage"))
        if (bkCursorAdapter* photo = table("bkphoto")) {
            photo->setProperty("nFK", qint64(productKey()));
            photo->query();
        }
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) refreshCollProdLinkCursor();
}

void bkwProductForm::refreshCategoryArrays() { m_aCategoryList = bk::forms::categoryListRows(table("bkcategory2")); }

void bkwProductForm::refreshCatLinkCursor()
{
    if (bkCursorAdapter* links = table("bkcatlink")) {
        links->setProperty("nParentPK", qint64(productKey()));
        links->query();
    }
}

void bkwProductForm::refreshProductRelatedCursor()
{
    if (bkCursorAdapter* related = table("bkprodrelated")) {
        related->setProperty("nFKParent", qint64(productKey()));
        related->query();
    }
}

void bkwProductForm::refreshCollProdLinkCursor()
{
    if (bkCursorAdapter* links = table("bkcplink")) {
        links->setProperty("nFKParent", qint64(productKey()));
        links->query();
    }
}

void bkwProductForm::refreshCollectionArray()
{
    // Emptied first, so a main table of another class leaves no collections of an earlier product
    // behind.
    m_aCollectionList.clear();
    if (auto* main = qobject_cast<bkwProductCursorAdapter*>(oCursor())) main->getPreferredCollectionArray(m_aCollectionList);
}

void bkwProductForm::refreshTextTemplateCursor()
{
    bkCursorAdapter* main = oCursor();
    // Templates follow the product's brand, not its key. Without a current row the brand is 0, the
    // same value as for a product without a brand.
    const int64_t brand = main && main->isOpen() && !main->eof() ? main->getValue(QStringLiteral("fkOEM")).toInt() : 0;
    bk::forms::filterTemplatesForBrand(table("bktexttemplate"), brand);
}

// ====================================================================== offered to the panels

void bkwProductForm::setOtherImageToMatch(QObject* picker) { bk::forms::matchTwinImage(picker); }

QObject* bkwProductForm::refreshImageCursor(QObject* imageList, bool keepPosition)
{
    return bk::forms::refreshImageList(table("bkphoto"), productKey(), imageList, keepPosition);
}

void bkwProductForm::fillImageList()
{
    // ctrImages is null when the panel was not made, and a panel without setupList cannot take the
    // rows. The position is not kept, so a product opens on its first photo.
    if (ctrImages && bk::QObjectAdapter::hasMethod(ctrImages, "setupList")) refreshImageCursor(ctrImages, false);
}
