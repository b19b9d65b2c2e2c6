/*
 * Maintains product families: a filtered grid page, an edit page with members, options, categories
 * and images, and the sync and delete against the store. The list runs on its own grid table,
 * apart from the table that is edited. Category links, members and photos follow the key of the
 * current family, so they are read again through refreshCursors when that family changes. A save
 * copies images first and then runs the base save, with validate, preSave and postSave adding this
 * form's rules. A delete goes to the store first and then to the local rows in one transaction.
 */
#include "bkwFamilyForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "DrawingHold.h"
#include "EditorKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "RefreshTimerOff.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkErrorMgr.h"
#include "bkGridCells.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkLabelControl.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRefreshMaintFormButton.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "CatalogTransactions.h"
#include "GridColumns.h"
#include "bkwCatalogGridFilters.h"
#include "bkwCategoryLinkTree.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwHostedParts.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwSyncEngine.h"

#include <QDir>
#include <QEvent>
#include <QSignalBlocker>

using bk::ui::DrawingHold;

namespace {

// Owner kind given to the photo, category link and collection link tables. The family key they
// receive later completes the owner.
const QString kParent = QStringLiteral("FAMILY");

bool isBigCommerce() { return bk::catalog::settingText("oApp", "cWebApp").trimmed() == QLatin1String("BigCommerce"); }

// Handles text only: a null, a number or a date comes back empty, so a key or a count must be read
// another way.
QString trimmed(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.toString()).trimmed() : QString(); }

} // namespace

bkwFamilyForm::bkwFamilyForm(QWidget* parent) : bkwMaintForm(parent)
{
    setName(QStringLiteral("bkwFamilyForm"));
    setWindowTitle(QStringLiteral("Product Families"));
    m_cSyncClass = QStringLiteral("webAppFamily");
    m_syncCall = bkwSyncCall{QStringLiteral("syncProducts"), {true, bkwSyncCall::recordKey}};
    m_cDeleteNotFoundMessage = QStringLiteral("unable to locate the requested product");
    m_lCanAdd = true;
    m_lCanDelete = true;
    // Makes getGridCursorAdapter and oCursor two different tables. A change stored through the
    // second shows in the list after the first is refreshed.
    m_lUseGridCursor = true;
    setHideOnClose(false);
}

// Defined here, where the type that m_filters holds is complete, because std::unique_ptr needs the
// complete type to delete it.
bkwFamilyForm::~bkwFamilyForm() = default;

bool bkwFamilyForm::init(const QVariantList& values)
{
    // Comes before the base init so that the filter boxes already exist if the list is filtered
    // during it. fillCategoryCombo also relies on m_filters being set.
    buildGridPage();
    if (!bkwMaintForm::init(values)) return false;
    // After the tables: the panels bind to them as they are made.
    buildEditPage();
    // The rows are kept in m_aCategoryList and the combo is filled from them, so these two calls
    // have to stay in this order.
    refreshCategoryArrays();
    fillCategoryCombo();
    connect(pgfData, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) editPageShown();
    });
    if (cmdSyncImages) cmdSyncImages->setProperty("nTimeout", 500);
    resize(900, 620);
    refreshGridPage();
    return true;
}

// ====================================================================== tables

void bkwFamilyForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("bkwFamilyCursorAdapter"), {}, QStringLiteral("sku"), false, false, true);
    addCursorAdapter(QStringLiteral("bkwFamilyGridCursorAdapter"), {}, QStringLiteral("sku"), true, true, false, true);
    addCursorAdapter(QStringLiteral("bkwProductCursorAdapter"), {}, QStringLiteral("sku"));
    addCursorAdapter(QStringLiteral("bkwFamilyProductCursorAdapter"), {}, QStringLiteral("sku"), false, false, true);
    if (auto* photo = addCursorAdapter(QStringLiteral("bkwPhotoCursorAdapter"), {}, {}, false, true, true))
        photo->setProperty("cParent", kParent);
    if (auto* links = addCursorAdapter(QStringLiteral("bkwCatLinkCursorAdapter"), {}, QStringLiteral("fkParent")))
        links->setProperty("cParent", kParent);
    addCursorAdapter(QStringLiteral("bkwTextTemplateCursorAdapter"), {}, QStringLiteral("nameList"), false, true);
    // The category table's class comes from the settings of the connected store, with category2 as
    // the fallback.
    addCursorAdapter(bk::catalog::settingText("oWebApp", "cClassLocalCategory", QStringLiteral("category2")).trimmed(), {},
                     QStringLiteral("fullname"), false, true);
    addCursorAdapter(QStringLiteral("bkwOEMCursorAdapter"), {}, {}, false, true, true);
    // The table is added only when collections are switched on, so code that uses it has to allow
    // for its absence, as refreshCollProdLinkCursor does.
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled"))
        if (auto* c = addCursorAdapter(QStringLiteral("bkwCollProdLinkCursorAdapter"), {}, QStringLiteral("fkParent"), false,
                                       false, true))
            c->setProperty("cParent", kParent);
}

void bkwFamilyForm::addFilterFields()
{
    // transform turns the numeric fields into text, so the find text can be compared with them as
    // with the others.
    for (const char* f : {"name", "sku", "upc", "oem", "transform(productNumber)", "url", "transform(pk)"})
        addFilterField(QString::fromLatin1(f));
}

bkCursorAdapter* bkwFamilyForm::table(const char* alias) const { return cursorAdapter(QString::fromLatin1(alias)); }

// 0 stands for no current family: no table, a closed one or a cursor at its end. The child tables
// are then given 0 as their owner.
int64_t bkwFamilyForm::familyKey() const
{
    bkCursorAdapter* main = oCursor();
    return main && main->isOpen() && !main->eof() ? main->getValue(QStringLiteral("pk")).toInt() : 0;
}

QString bkwFamilyForm::text(const char* field) const
{
    bkCursorAdapter* main = oCursor();
    return main && main->isOpen() ? trimmed(main->getValue(QString::fromLatin1(field))) : QString();
}

bool bkwFamilyForm::flagOf(const char* field) const
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return false;
    const bk::Value v = main->getValue(QString::fromLatin1(field));
    // A null flag, or a field of another type, counts as not set.
    return v.isLogical() && v.logical();
}

// ====================================================================== grid page

void bkwFamilyForm::buildGridPage()
{
    // The filter bar calls back into this form through these actions. The members set below only
    // point at the bar's controls, so they must not be used before this line has run.
    m_filters = std::make_unique<bk::forms::CatalogGridFilters>(
        bkPage1,
        bk::forms::CatalogGridFilters::Actions{[this] { refilter(); }, [this](qint64 key) { setNFKCategory(key); },
                                               [this] { resetFormState(); }, [this] { syncWithQuantity(); }},
        500);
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
    bkPage1->installEventFilter(this);
}

void bkwFamilyForm::placeGridControls()
{
    // A resize can arrive before the filter bar is made.
    if (!m_filters) return;
    placeWebButtons(bkPage1);
    m_filters->place(grdSelect, cmdSync, cmdActivate, cmdViewOnline);
    placeClearOptions();
}

void bkwFamilyForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    placeGridControls();
}

void bkwFamilyForm::refreshGridPage()
{
    bkwMaintForm::refreshGridPage();
    // Without the filter bar's button the grid page is not built yet, so there is nothing to
    // enable or place.
    if (!cmdSyncQty) return;
    bkCursorAdapter* grid = getGridCursorAdapter();
    cmdSyncQty->setEnabled(grid && grid->isOpen() && grid->nFilterCount() > 0);
    placeGridControls();
    // The Sync button may be missing on an early call, so the watch is set up when it is first
    // seen. The flag keeps later refreshes from installing it again.
    if (cmdSync && !m_syncWatched) {
        cmdSync->installEventFilter(this);
        m_syncWatched = true;
    }
}

bool bkwFamilyForm::eventFilter(QObject* watched, QEvent* event)
{
    // The page takes its size after the window's: the grid page is laid out again then.
    if (watched == bkPage1 && event->type() == QEvent::Resize && chkActiveProducts) refreshGridPage();
    // Both the filter bar and the clear options react to the pointer over Sync. Neither ends the
    // handling: the event still goes on to the base.
    if (cmdSync && watched == cmdSync && m_filters) {
        m_filters->syncHover(event);
        clearOptionsHover(event);
    }
    return bkwMaintForm::eventFilter(watched, event);
}

void bkwFamilyForm::syncWithQuantity()
{
    bk::ui::RefreshTimerOff off;
    sync(false, true);
    refreshGridPage();
}

QString bkwFamilyForm::statusFilter() const { return m_filters ? m_filters->condition() : QString(); }


// The find text is read from its box each time, so a change of check box or category keeps the
// search in force.
void bkwFamilyForm::refilter() { filterGrid(bk::ui::filterText(oFind->txtFind->text()).trimmed()); }

void bkwFamilyForm::fillCategoryCombo() { m_filters->fillCategories(m_aCategoryList, m_nFKCategory); }

void bkwFamilyForm::setNFKCategory(qint64 key)
{
    // A repeated key does nothing, so a second call for the category already shown does not read
    // the tables again.
    if (key == m_nFKCategory) return;
    bk::AppServices& app = bk::AppServices::current();
    app.postMessage(QStringLiteral("Refreshing..."), true);
    {
        // Drawing is held for the whole block, so the list is not painted between the new query
        // and the new filter. It resumes before the message is cleared.
        DrawingHold hold(this);
        bk::forms::requeryForCategory(getGridCursorAdapter(), oCursor(), key, QStringLiteral("sku"), true);
        m_nFKCategory = key;
        refilter();
        refreshGridPage();
    }
    app.clearMessage();
}

void bkwFamilyForm::resetFormState()
{
    // The boxes go back first, so the refilter inside setNFKCategory already works with their
    // default state.
    m_filters->resetBoxes();
    if (m_nFKCategory != 0) {
        // Moves the combo; the next call reads the rows. Both are needed to keep the control and
        // the list in step.
        m_filters->chooseCategory(0);
        setNFKCategory(0);
    }
    bkwMaintForm::resetFormState();
}

// ====================================================================== editing

void bkwFamilyForm::edit(bool adding)
{
    guard("edit", [&] {
        DrawingHold hold(this);
        // Back to the first page without the early store: nothing was entered yet.
        m_lastPage = nullptr;
        {
            // The page change must not reach the handler of currentChanged, so signals are blocked
            // for it. familyPageShown is called by hand below instead, with m_lastPage already
            // null.
            const QSignalBlocker quiet(pgfFamily);
            pgfFamily->setCurrentIndex(0);
        }
        familyPageShown(0);
        bkwMaintForm::edit(adding);
        // activePage counts from 1, unlike the tab index in init, so 2 here and index 1 there are
        // the same edit page. If the base did not get there, the rest is skipped.
        if (pgfData->activePage() != 2) return;
        bkCursorAdapter* main = oCursor();
        if (main && main->isOpen() && !lAdding()) {
            const int64_t brand = main->getValue(QStringLiteral("fkOEM")).toInt();
            // The record keeps the brand's name beside its key. The name is taken again from the
            // brand table, so a brand renamed since shows its present name.
            if (brand != 0)
                if (auto* oem = qobject_cast<bkwOEMCursorAdapter*>(table("bkoem")))
                    main->replace(QStringLiteral("oem"), bk::Value(oem->getName(brand).trimmed().toStdString()));
        }
        refreshEditPage();
        txtName->setFocus();
    });
}

void bkwFamilyForm::editPageShown()
{
    // The links are loaded once in each edit session. Loading them again on a return to this page
    // would replace ticks made since.
    if (cEditSession() == m_cLastEditSession) return;
    if (tvCategories) tvCategories->reloadLinks();
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) refreshCollectionArray();
    m_cLastEditSession = cEditSession();
}

bool bkwFamilyForm::storeNewFamily()
{
    auto* main = qobject_cast<bkwFamilyCursorAdapter*>(oCursor());
    if (!main || !main->isOpen()) return false;
    oWait->waitMessage(QStringLiteral("Saving..."));
    // Goes straight to the table and past this form's save, so neither copyImages nor the SKU rule
    // there has run at this point.
    const bool stored = main->save();
    // Done whether or not the save worked, so the side tables follow the family key as it now
    // stands.
    refreshCursors();
    if (!stored) {
        oWait->clear();
        return false;
    }
    // From here the family counts as an existing one. The form's save, for instance, applies the
    // SKU rule only when not adding.
    setProperty("lAdding", false);
    // The stored family is listed now: the later Save re-reads its grid row.
    if (bkCursorAdapter* grid = getGridCursorAdapter()) {
        grid->cursorRefresh();
        grid->seek(bk::Value(familyKey()), QStringLiteral("pk"));
    }
    oWait->waitMessage(QStringLiteral("Data saved"), 1);
    return true;
}

bool bkwFamilyForm::save()
{
    return guardOr("save", false, [&] {
        // Comes first because it writes imageCount into the family record, which the base save
        // then stores.
        copyImages();
        if (auto* main = qobject_cast<bkwFamilyCursorAdapter*>(oCursor());
            main && main->isOpen() && !main->eof() && !lAdding() && !bk::catalog::settingFlag("oApp", "lAllowFamilySKUEdit")) {
            // Unless the settings let users edit it, an existing family's SKU goes back to the one
            // made from its key. It is replaced only when it differs, so an untouched record stays
            // unchanged.
            const QString sku = bkwFamilyCursorAdapter::familySKU(familyKey());
            if (text("sku") != sku) main->replace(QStringLiteral("sku"), bk::Value(sku.toStdString()));
        }
        return bkwMaintForm::save();
    });
}

void bkwFamilyForm::copyImages()
{
    bkCursorAdapter* main = oCursor();
    bkCursorAdapter* photo = table("bkphoto");
    if (!main || !main->isOpen() || !photo || !photo->isOpen()) return;
    QString base;
    QObject* image = nullptr;
    bk::CursorPtr c = photo->cursor();
    for (bk::RecNo r : photo->visibleRows()) {
        const QString source = trimmed(c->value(r, "imageSource"));
        // A bare name is a file already in the source images folder.
        if (!source.contains(QLatin1Char('/')) && !source.contains(QLatin1Char('\\'))) continue;
        // The image object and the base name are made at the first photo that needs copying and
        // reused for the rest. A family whose photos are all bare names makes neither.
        if (!image) {
            oWait->waitMessage(QStringLiteral("Copying images..."));
            // The name the store's images of this family are given.
            if (QObject* sync = bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("imageSync"))) {
                base = trimmed(bk::QObjectAdapter::invoke(
                    sync, "getProductImageName", {bk::Value(std::static_pointer_cast<bk::Object>(main->getRecord()))}));
                bk::MemberKit::release(sync);
            }
            image = bkObjectFactory::instance().make(QStringLiteral("image"));
            // Without the image object no file can be copied. The loop ends, but the image count
            // below is still written.
            if (!image) break;
        }
        QString copy;
        QMetaObject::invokeMethod(image, "copySourceImage", Q_RETURN_ARG(QString, copy), Q_ARG(QString, source),
                                  Q_ARG(QString, base));
        // The loop reads by record number without moving the table. replace works on the current
        // row, so the table has to be moved there first.
        photo->goto_(bk::Value(int64_t(r)));
        photo->replace(QStringLiteral("imageSource"), bk::Value(copy.toStdString()));
    }
    if (image) bk::MemberKit::release(image);
    // The count is taken from the visible photo rows, whether or not a file had to be copied.
    main->replace(QStringLiteral("imageCount"), bk::Value(int64_t(photo->visibleRows().size())));
    oWait->clear();
}

void bkwFamilyForm::bringForward(bkPage* page)
{
    if (!page) return;
    pgfFamily->setCurrentWidget(page);
    page->setFocus();
}

bool bkwFamilyForm::membersMapped()
{
    bkCursorAdapter* main = oCursor();
    bkCursorAdapter* members = table("bkfamilyproduct");
    // With no member table open there is nothing to object to, so the check passes.
    if (!main || !members || !members->isOpen()) return true;
    bk::CursorPtr c = members->cursor();
    for (bk::RecNo r : members->visibleRows())
        for (int n = 1; n <= 3; ++n) {
            // An option is checked only when it has a label and is marked as required. With
            // attribute2Label "Size" and attribute2Required set, a member with a blank
            // attributeText2 fails the whole check. The pointer from constData lasts only for this
            // one call and must not be kept.
            const QString label = text(QStringLiteral("attribute%1Label").arg(n).toLatin1().constData());
            if (label.isEmpty() || !flagOf(QStringLiteral("attribute%1Required").arg(n).toLatin1().constData())) continue;
            if (trimmed(c->value(r, QStringLiteral("attributeText%1").arg(n).toStdString())).isEmpty()) return false;
        }
    return true;
}

bool bkwFamilyForm::optionsComplete() const
{
    for (int n = 1; n <= 3; ++n) {
        const bool label = !text(QStringLiteral("attribute%1Label").arg(n).toLatin1().constData()).isEmpty();
        const bool values = !text(QStringLiteral("attribute%1Values").arg(n).toLatin1().constData()).isEmpty();
        // A label and its values are given together or not at all: a label "Size" without values
        // fails, and so do values without a label. An option with neither is fine.
        if (label != values) return false;
    }
    return true;
}

bool bkwFamilyForm::validate()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return false;
    bk::AppServices& app = bk::AppServices::current();
    const bool category = tvCategories && tvCategories->anyTicked();
    if (flagOf("availabilityDescByDate") && main->getValue(QStringLiteral("availabilityDescStartDate")).isEmpty() &&
        main->getValue(QStringLiteral("availabilityDescExpireDate")).isEmpty()) {
        app.messageBox(QStringLiteral("You must enter start and expire dates if you select \"By date\""), windowTitle(), 0);
        return false;
    }
    if (!membersMapped()) {
        app.messageBox(QStringLiteral("At least one member has at least one unmapped option."), windowTitle(), 0);
        bringForward(pageMembers);
        return false;
    }
    const int64_t pk = familyKey();
    const QString name = text("name");
    const QString sku = text("sku");
    auto* products = qobject_cast<bkwProductCursorAdapter*>(table("bkproduct"));
    auto* families = qobject_cast<bkwFamilyCursorAdapter*>(main);
    // Looks among both products and families. The product check is given key 0, as this family is
    // not a product row; the family check is given its own key, so a family does not clash with
    // itself.
    const auto dupe = [&](const char* field, const QString& value) {
        return (products && products->isDupe(QString::fromLatin1(field), bk::Value(value.toStdString()), 0)) ||
               (families && families->isDupe(QString::fromLatin1(field), value, pk));
    };
    if (name.isEmpty()) {
        app.messageBox(QStringLiteral("Family name cannot be blank."), windowTitle(), 0);
        txtName->setFocus();
        return false;
    }
    if (dupe("name", name))
        return app.yesNo(QStringLiteral("A product with the name \"") + name + QStringLiteral("\" already exists. Save anyway?"));
    // A blank SKU is not compared. Unlike a name in use, a SKU in use cannot be confirmed away.
    if (!sku.isEmpty() && dupe("sku", sku)) {
        app.messageBox(QStringLiteral("A product with the SKU \"") + sku + QStringLiteral("\" already exists."), windowTitle(), 0);
        return false;
    }
    if (!category) {
        if (app.yesNo(QStringLiteral("No categories specified. The family will not sync to ") +
                      bk::catalog::settingText("oApp", "cWebApp").trimmed() +
                      QStringLiteral(" without at least one category. Save anyway?")))
            return true;
        bringForward(pageCategory);
        return false;
    }
    if (!optionsComplete()) {
        app.messageBox(QStringLiteral("Options are incomplete."), windowTitle(), 0);
        bringForward(pageOptions);
        return false;
    }
    // A reminder only: the save goes on after it.
    if (bk::catalog::settingFlag("oApp", "lWarnIfMetaDataEmpty") && text("naturalSearchDescription").isEmpty())
        app.messageBox(QStringLiteral("WARNING: Meta tags are empty or incomplete.  Supplying values is recommended.  Use "
                                      "Tools>Product Maintenance to fill automatically."),
                       windowTitle(), 0);
    return true;
}

void bkwFamilyForm::preSave()
{
    bkCursorAdapter* main = oCursor();
    if (main && bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) {
        // Type 1 and below clears both the collection product and the group, type 2 keeps both,
        // and type 3 and above keeps the product and clears the group.
        const int64_t type = main->getValue(QStringLiteral("fkCollectionType")).toInt();
        // Written only when not already 0: an unchanged record stays unchanged.
        if (type <= 1 && main->getValue(QStringLiteral("fkCollectionProduct")).toInt() != 0)
            main->replace(QStringLiteral("fkCollectionProduct"), bk::Value(int64_t(0)));
        if (type != 2 && main->getValue(QStringLiteral("fkGroup")).toInt() != 0)
            main->replace(QStringLiteral("fkGroup"), bk::Value(int64_t(0)));
    }
    if (tvCategories) tvCategories->untickNonCategories(bk::AppServices::current().cCompanyName());
    // Kept for postSave, which compares it with the number of links found after the save.
    m_categoryCountBefore = main ? main->getValue(QStringLiteral("categoryCount")).toInt() : 0;
}

void bkwFamilyForm::postSave()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return;
    // The links are read again first, because the count on the next line is taken from this
    // table's rows.
    refreshCatLinkCursor();
    const int links = bk::forms::ownerLinkCount(table("bkcatlink"), familyKey());
    // The table's own count after its save is held but not written: the
    // count is written when it is not what was stored.
    if (m_categoryCountBefore != links || main->getValue(QStringLiteral("categoryCount")).toInt() != links) {
        main->replace(QStringLiteral("categoryCount"), bk::Value(int64_t(links)));
        // Saves the table and not the form, so postSave is not run a second time.
        main->save();
    }
}

bool bkwFamilyForm::postsync(bkCursorAdapter* main, bkwSyncEngine* engine)
{
    refreshEditPage();
    // Without an engine there is nothing to call, and a store that takes families in one pass
    // needs no separate step for the members.
    if (!engine || bk::catalog::settingFlag("oWebApp", "lSyncFamiliesOnePass")) return true;
    bool pushed = false;
    const qlonglong key = main && main->isOpen() && !main->eof() ? main->getPK() : 0;
    // invokeMethod returns false when the call could not be made, for example because the engine
    // has no such method. That counts as a failed push.
    if (!QMetaObject::invokeMethod(engine, "syncFamilyProducts", Q_RETURN_ARG(bool, pushed), Q_ARG(qlonglong, key)))
        pushed = false;
    // Taken over from the engine so that the reason is still at hand after this method returns
    // false.
    if (!pushed) m_cSyncErrorText = engine->cErrorText();
    return pushed;
}

// ====================================================================== delete

bool bkwFamilyForm::delete_(const bk::RecordPtr& record)
{
    return guardOr("delete", false, [&] {
        // Runs on each way out, early returns and exceptions included, so a confirmation given for
        // one delete does not carry over to the next.
        struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{m_lDeleteConfirmed};
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen() || main->eof()) return false;
        if (!bk::forms::confirmDelete(m_lDeleteConfirmed, m_cDeleteMessage)) return false;
        bk::AppServices& app = bk::AppServices::current();
        // Asked before anything is changed. Answering no still deletes the family, but its members
        // stay as products without a family.
        const bool withMembers = app.yesNo(QStringLiteral("Delete family member records too?"));
        // Read again here so that the loop below goes through the members of the current family.
        auto* members = qobject_cast<bkCursorAdapter*>(refreshMemberCursor());
        auto* products = table("bkproduct");
        const bk::RecordPtr target = record ? record : main->getRecord();
        bool detached = false;
        bool alsoProducts = false;
        oWait->waitMessage(QStringLiteral("Deleting..."));
        // The family stays on the store when its web delete fails: its members
        // are only touched once the store no longer has it.
        const bool ok = bk::forms::deleteWebThenLocal(
            m_cSyncClass, m_cSyncLib, target, m_cDeleteNotFoundMessage, oWait, [&] {
                bk::CatalogTransactions& tx = bk::CatalogTransactions::of(*privateSession());
                // Members and family go in one transaction, so a failure at one member also undoes
                // those handled before it.
                tx.begin();
                bool done = true;
                try {
                    if (members && members->isOpen()) {
                        bk::CursorPtr c = members->cursor();
                        for (bk::RecNo r : members->visibleRows()) {
                            members->goto_(bk::Value(int64_t(r)));
                            const bk::Value also = c->value(r, "alwaysSyncAsProduct");
                            // A member that also syncs as a product is detached and not deleted,
                            // even when the user agreed to delete the members. alsoProducts
                            // remembers this for the message at the end.
                            const bool keep = also.isLogical() && also.logical();
                            alsoProducts = alsoProducts || keep;
                            if (keep || !withMembers) {
                                detached = true;
                                // removeProduct works on the current member row, which is why the
                                // table was moved to this row first.
                                done = removeProduct();
                            } else {
                                done = members->delete_();
                            }
                            if (!done) break;
                        }
                    }
                    // The question was asked above: the framework's delete does not ask again.
                    m_lDeleteConfirmed = true;
                    // Calls bkMaintForm directly and so passes over bkwMaintForm, since
                    // deleteWebThenLocal has already dealt with the store.
                    done = done && bkMaintForm::delete_();
                } catch (...) {
                    tx.rollback();
                    // Thrown on after the rollback, so the guard around the whole method still
                    // learns of the error.
                    throw;
                }
                // The transaction's own failed mark is asked as well as done, so a failure that no
                // return value showed also leads to the rollback.
                if (done && !tx.levelFailed()) {
                    tx.commit();
                } else {
                    tx.rollback();
                    done = false;
                    // The rollback undoes the stored changes. The adapters keep deletes of their
                    // own that are still pending, and those have to be dropped too.
                    if (members && members->isOpen()) members->revertPendingDeletes();
                    if (products && products->isOpen()) products->revertPendingDeletes();
                }
                return done;
            });
        if (bkCursorAdapter* grid = getGridCursorAdapter()) grid->cursorRefresh();
        // Detached members were changed through the member table, so the product table is read
        // again to pick up the change.
        if (ok && detached && products) products->query();
        refreshGridPage();
        if (ok && alsoProducts)
            app.postMessage(QStringLiteral("Some members of this family also sync as products. These must be deleted from the "
                                           "Product form."));
        return ok;
    });
}

bool bkwFamilyForm::removeProduct()
{
    auto* members = table("bkfamilyproduct");
    if (!members || !members->isOpen() || members->eof()) return false;
    oWait->waitMessage(QStringLiteral("Removing member..."));
    // Key 0 takes the member out of the family. Its three option texts are emptied with it, as
    // they are matched against that family's options.
    members->replace(QStringLiteral("fkFamily"), bk::Value(int64_t(0)));
    for (int n = 1; n <= 3; ++n)
        members->replace(QStringLiteral("attributeText%1").arg(n), bk::Value(""));
    // 0 means the family has no product number from the store. There is then no variant to remove
    // there, and the web part is skipped.
    const int64_t webFamily = oCursor() && oCursor()->isOpen() ? oCursor()->getValue(QStringLiteral("productNumber")).toInt() : 0;
    const bk::Value variant = members->getValue(QStringLiteral("attributeID"));
    if (isBigCommerce() && webFamily != 0 && variant.toInt() != 0)
        if (QObject* made = bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("webappProductAttr"))) {
            if (auto* web = qobject_cast<bkRecordInterface*>(made)) {
                web->setProperty("nWebFKProduct", qlonglong(webFamily));
                bk::RecordPtr row = web->appendBlank();
                if (row) {
                    row->set("attributeID", variant);
                    // The blank record is given the variant's key and handed back, so that the
                    // delete below applies to that variant.
                    web->setRecord(row);
                }
                // A variant the store keeps is removed by the next sync: its key stays.
                if (web->delete_()) members->replace(QStringLiteral("attributeID"), bk::Value(int64_t(0)));
            }
            bk::MemberKit::release(made);
        }
    // The result is that of the local save alone: a web delete that failed does not keep the
    // member in the family.
    const bool stored = members->save();
    oWait->clear();
    return stored;
}

// ====================================================================== refresh operations

void bkwFamilyForm::refreshCursors()
{
    refreshCatLinkCursor();
    refreshTextTemplateCursor();
    refreshMemberCursor(grdMembers);
    refreshMemberButtons();
    // The image control is passed on only when it has a setupList method; otherwise
    // refreshImageCursor is called without a list.
    if (bk::catalog::settingFlag("oWebApp", "lUseMultiImage") || bk::catalog::settingFlag("oWebApp", "lPluginMultipleImage"))
        refreshImageCursor(ctrImages && bk::QObjectAdapter::hasMethod(ctrImages, "setupList") ? ctrImages : nullptr, false);
    if (bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) refreshCollProdLinkCursor();
}

void bkwFamilyForm::refreshCategoryArrays() { m_aCategoryList = bk::forms::categoryListRows(table("bkcategory2")); }

void bkwFamilyForm::refreshCatLinkCursor()
{
    if (bkCursorAdapter* links = table("bkcatlink")) {
        // The owner key has to be set before the query, or the rows of the family shown before
        // would be read again.
        links->setProperty("nParentPK", qint64(familyKey()));
        links->query();
    }
}

QObject* bkwFamilyForm::refreshMemberCursor(QObject* grid, const QString& sku)
{
    auto* members = qobject_cast<bkwFamilyProductCursorAdapter*>(table("bkfamilyproduct"));
    if (!members) return nullptr;
    members->setNFamilyPK(familyKey());
    members->query();
    // A null grid, or one that is no GridTarget, skips the set-up. delete_ relies on this when it
    // asks only for the rows.
    if (auto* target = dynamic_cast<bk::GridTarget*>(grid)) {
        bk::SessionScope scope(members->workSession());
        members->setupSelectGrid(*target);
    }
    // Puts the table on the member with this SKU. A blank SKU leaves it where the query put it.
    if (!sku.trimmed().isEmpty() && members->isOpen()) members->seek(bk::Value(sku.trimmed().toStdString()), QStringLiteral("sku"));
    return members;
}

void bkwFamilyForm::refreshCollProdLinkCursor()
{
    if (bkCursorAdapter* links = table("bkcplink")) {
        links->setProperty("nFKParent", qint64(familyKey()));
        links->query();
    }
}

void bkwFamilyForm::refreshCollectionArray()
{
    // Cleared before the table is looked up, so without a product table the list is empty and not
    // left over from an earlier session.
    m_aCollectionList.clear();
    if (auto* products = qobject_cast<bkwProductCursorAdapter*>(table("bkproduct")))
        products->getPreferredCollectionArray(m_aCollectionList);
}

void bkwFamilyForm::refreshTextTemplateCursor()
{
    bkCursorAdapter* main = oCursor();
    // With no current family the templates are filtered for brand 0.
    const int64_t brand = main && main->isOpen() && !main->eof() ? main->getValue(QStringLiteral("fkOEM")).toInt() : 0;
    bk::forms::filterTemplatesForBrand(table("bktexttemplate"), brand);
}

void bkwFamilyForm::setOtherImageToMatch(QObject* picker) { bk::forms::matchTwinImage(picker); }

QObject* bkwFamilyForm::refreshImageCursor(QObject* imageList, bool keepPosition)
{
    return bk::forms::refreshImageList(table("bkphoto"), familyKey(), imageList, keepPosition);
}
