/*
 * Builds the data and sync settings page as a frame of four tabs and keeps the dependent controls
 * in step with the ticked boxes and the configured back office. build() makes each control with an
 * object name and a binding to a setting. applyRules() later finds the controls again by those
 * names and sets captions, visibility and enabling. A name changed in one place only is therefore
 * missed silently, because the lookups skip what they do not find. Clearing the family prompt
 * history stands apart from the bound settings: it works on the stored table directly and takes
 * effect at once.
 */
#include "bkwOptionsPages.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkwFamiliesPromptedCursorAdapter.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <memory>

using namespace bk::options;

namespace {

// Searches all levels below root, so a control is found whichever tab it sits on. The result is
// null when no child has both the name and the type T, and callers must test for that.
template <typename T>
T* named(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

// A missing control is skipped without a message, so one rule set can run whether or not every
// control exists.
void enableNamed(QWidget* root, const char* name, bool on)
{
    if (auto* w = named<QWidget>(root, name)) w->setEnabled(on);
}

void showNamed(QWidget* root, const char* name, bool on)
{
    // Hidden on a page not shown yet must stay hidden when the page shows.
    if (auto* w = named<QWidget>(root, name)) w->setVisible(on);
}

// The grid is installed on the page by its constructor, and the page then owns it. Controls on
// these tabs use columns 0 to 3, which leaves column 9 empty to take the stretch. A control placed
// in column 9 would be widened with the window.
QGridLayout* pageGrid(bkPage* page)
{
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The space left over goes to a column of its own, not to the controls.
    grid->setColumnStretch(9, 1);
    return grid;
}

} // namespace

// Compares the whole name after trimming, without regard to case: " ascend " matches, while
// "Ascend 2" and an empty name do not. applyRules() uses the answer to show or hide the family
// linking controls.
bool bkwOptionsDataSyncPage::linksFamilies(const QString& backOffice)
{
    static const QStringList five{QStringLiteral("Ascend"), QStringLiteral("ARS"), QStringLiteral("AXiS"),
                                  QStringLiteral("Keystroke"), QStringLiteral("QuickBooksPOS")};
    return five.contains(backOffice.trimmed(), Qt::CaseInsensitive);
}

// Only creates and binds the controls. Captions that depend on the back office and all enabling
// are left to applyRules(), which the change handlers set here call again.
void bkwOptionsDataSyncPage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new bkPageFrame(this);
    m_frame->setObjectName(QStringLiteral("pgfDataSync"));
    layout->addWidget(m_frame);

    bkPage* presentation = m_frame->addPage(QStringLiteral("Presentation"));
    bkPage* sync = m_frame->addPage(QStringLiteral("Sync"));
    bkPage* resync = m_frame->addPage(QStringLiteral("Resync from back office"));
    bkPage* maintenance = m_frame->addPage(QStringLiteral("Maintenance"));

    QGridLayout* g = pageGrid(presentation);
    // Each row holds the object name, the caption and the setting it is bound to. All are plain
    // Latin-1 text, converted when the box is made.
    const struct {
        const char* name;
        const char* caption;
        const char* binding;
    } shown[] = {
        {"chkAllowFamilySKUEdit", "Allow Family SKU editing", "oApp.lAllowFamilySKUEdit"},
        {"chkShowSalePrice", "Show sale price fields", "oApp.lShowSalePrice"},
        {"chkUseFamilyPrice", "Default family members to use family price", "oApp.lUseFamilyPrice"},
        {"chkConfirmDeletes", "Confirm deletes", "oApp.lConfirmDeletes"},
        {"chkWarnIfMetaDataEmpty", "Warn if Product or Family meta data is empty", "oApp.lWarnIfMetaDataEmpty"},
        {"chkShowCustomFields", "Show custom fields", "oApp.lShowCustomFields"},
        {"chkProductCanAdd", "Allow Product adds", "oApp.lProductCanAdd"},
        {"chkAllowProductSKUEdit", "Allow Product SKU editing", "oApp.lAllowProductSKUEdit"},
        {"chkPriceQtyEnabled", "Allow price and quantity editing", "oApp.lPriceQtyEnabled"},
        {"chkUseLinkedCustomFields", "Use linked custom fields", "oApp.lUseLinkedCustomFields"},
        {"chkAssignShippingMetrics", "Assign shipping metrics from category defaults",
         "oApp.lAssignShippingMetricsFromCategoryDefaults"},
        {"chkShowMarketplace", "Show marketplace fields", "oApp.lShowMarketplace"},
    };
    // The running number fills two columns from left to right: entry 5 goes to row 5 / 2 = 2,
    // column 5 % 2 = 1. The twelve entries take rows 0 to 5. The increment follows the comma, so
    // it happens after the call has used the number.
    int row = 0;
    for (const auto& c : shown)
        addCheck(presentation, g, row / 2, row % 2, QString::fromLatin1(c.name), QString::fromLatin1(c.caption),
                 QString::fromLatin1(c.binding)), ++row;

    g = pageGrid(sync);
    addLabel(sync, g, 0, 0, QStringLiteral("lblMatchProductsBy"), QStringLiteral("Match products by"));
    auto* match = addList(sync, g, 0, 1, QStringLiteral("cboMatchProductsBy"),
                          {QStringLiteral("SKU"), QStringLiteral("UPC"), QStringLiteral("Name")},
                          QStringLiteral("oApp.cMatchProductsBy"));
    // A change here refreshes the whole panel, whereas the three boxes wired at the end of this
    // tab only run applyRules().
    onUserChange(match, [this] { refresh(); });
    addCheck(sync, g, 1, 0, QStringLiteral("chkSyncCustomers"), QStringLiteral("Sync customers"),
             QStringLiteral("oApp.lSyncCustomers"), 2);
    // This box and the next are made without a caption, because the text contains the back office
    // name and applyRules() fills it in.
    addCheck(sync, g, 2, 0, QStringLiteral("chkSyncCategoriesFromPOS"), {}, QStringLiteral("oApp.lSyncCategoriesFromPOS"), 2);
    addCheck(sync, g, 3, 0, QStringLiteral("chkSyncOEMsFromPOS"), {}, QStringLiteral("oApp.lSyncOEMsFromPOS"), 2);
    auto* autoLink = addCheck(sync, g, 4, 0, QStringLiteral("chkAutoLinkFamilies"), QStringLiteral("Auto-link families"),
                              QStringLiteral("oApp.lAutoLinkFamilies"), 2);
    // The box, "as", the list and "member price" share row 5 in four columns and read as one
    // sentence. The rules enable the last three by this box.
    auto* maintainPrice = addCheck(sync, g, 5, 0, QStringLiteral("chkAutoMaintainFamilyPrice"),
                                   QStringLiteral("Auto-maintain family price"), QStringLiteral("oApp.lAutoMaintainFamilyPrice"));
    addLabel(sync, g, 5, 1, QStringLiteral("lblAs"), QStringLiteral("as"));
    addList(sync, g, 5, 2, QStringLiteral("cboFamilyPriceType"), {QStringLiteral("LOWEST"), QStringLiteral("HIGHEST")},
            QStringLiteral("oApp.cFamilyPriceType"));
    addLabel(sync, g, 5, 3, QStringLiteral("lblMemberPrice"), QStringLiteral("member price"));
    addCheck(sync, g, 6, 0, QStringLiteral("chkAutoProperCase"), QStringLiteral("Auto-proper case product names"),
             QStringLiteral("oApp.lAutoProperCaseProductName"), 2);
    auto* prompt = addCheck(sync, g, 7, 0, QStringLiteral("chkPromptForFamilies"), QStringLiteral("Ask to create new Families"),
                            QStringLiteral("oApp.lPromptForFamilies"));
    addSpinner(sync, g, 7, 1, QStringLiteral("spnFamilyPrompts"), QStringLiteral("oApp.nFamilyPrompts"));
    addLabel(sync, g, 7, 2, QStringLiteral("lblTimes"), QStringLiteral("time(s)"));
    auto* clear = new bkCommandButton(sync);
    clear->setObjectName(QStringLiteral("cmdClearFamilyPrompts"));
    clear->setText(QStringLiteral("Clear all Family prompt history"));
    g->addWidget(clear, 8, 0, 1, 2);
    // The page is passed as the context object, so the connection ends with the page and the
    // lambda cannot run on a destroyed one.
    connect(clear, &QPushButton::clicked, this, [this] { clearFamilyPromptHistory(); });
    auto* help = new bkHelpButton(sync);
    help->setObjectName(QStringLiteral("hlpFamilyPrompts"));
    // The address is set before init() so that it is already there when the button sets itself up.
    // It is read here only; applyRules() does not renew it.
    help->setProperty("cHelpURL", appSetting("cSupportSiteURL").toString());
    help->init();
    g->addWidget(help, 8, 2);
    addCheck(sync, g, 9, 0, QStringLiteral("chkAddSingleValueOptions"), QStringLiteral("Sync Single-Value Family Options"),
             QStringLiteral("oApp.lAddSingleValueOptions"), 2);
    addLabel(sync, g, 10, 0, QStringLiteral("lblDoNotEscape"), QStringLiteral("Do not escape these characters"));
    addText(sync, g, 10, 1, QStringLiteral("txtDoNotEscape"), QStringLiteral("oApp.cDoNotEscape"))->setMaximumWidth(160);
    // The dependants follow the boxes they depend on at once.
    onUserChange(autoLink, [this] { applyRules(); });
    onUserChange(prompt, [this] { applyRules(); });
    onUserChange(maintainPrice, [this] { applyRules(); });

    g = pageGrid(resync);
    addLabel(resync, g, 0, 0, QStringLiteral("lblProduct"), QStringLiteral("Product:"));
    const struct {
        const char* name;
        const char* caption;
        const char* binding;
    } product[] = {
        {"chkResyncProdName", "Name", "oBackOfficeApp.lResyncProdName"},
        {"chkResyncProdDescription", "Description", "oBackOfficeApp.lResyncProdDescription"},
        {"chkResyncProdBrief", "Brief Description", "oBackOfficeApp.lResyncProdBrief"},
        {"chkResyncProdKeywords", "Keywords", "oBackOfficeApp.lResyncProdKeywords"},
        {"chkResyncNaturalSearchKeywords", "Natural Search Keywords", "oBackOfficeApp.lResyncNaturalSearchKeywords"},
        {"chkResyncProdShippingMetrics", "Shipping Metrics", "oBackOfficeApp.lResyncProdShippingMetrics"},
        {"chkResyncAttributes", "Attributes", "oBackOfficeApp.lResyncAttributes"},
    };
    // Headings stand in column 0 and boxes in column 1. The seven product boxes take rows 0 to 6
    // and leave row at 7 for the next group.
    row = 0;
    for (const auto& c : product)
        addCheck(resync, g, row++, 1, QString::fromLatin1(c.name), QString::fromLatin1(c.caption), QString::fromLatin1(c.binding));
    // The heading does not advance row, so it shares row 7 with the first category box, whose call
    // does. The subcategory box then takes row 8 and the OEM pair row 9.
    addLabel(resync, g, row, 0, QStringLiteral("lblCategory"), QStringLiteral("Category:"));
    addCheck(resync, g, row++, 1, QStringLiteral("chkResyncCatName"), QStringLiteral("Category Name"),
             QStringLiteral("oBackOfficeApp.lResyncCatName"));
    addCheck(resync, g, row++, 1, QStringLiteral("chkResyncSubCatName"), QStringLiteral("SubCategory Name"),
             QStringLiteral("oBackOfficeApp.lResyncSubCatName"));
    // Made by hand instead of through addLabel() because this label is of another class and
    // carries the same setting name as the box beside it. If the setting is renamed, both places
    // must change.
    auto* oem = new bkFieldCaptionLabel(resync);
    oem->setObjectName(QStringLiteral("lblOEM"));
    oem->setText(QStringLiteral("OEM:"));
    oem->setProperty("controlsource", QStringLiteral("oBackOfficeApp.lResyncOEMName"));
    g->addWidget(oem, row, 0);
    addCheck(resync, g, row++, 1, QStringLiteral("chkResyncOEMName"), QStringLiteral("Name"),
             QStringLiteral("oBackOfficeApp.lResyncOEMName"));

    g = pageGrid(maintenance);
    addCheck(maintenance, g, 0, 0, QStringLiteral("chkUnFeatureOutOfStock"), QStringLiteral("Auto-disable Featured if out of stock"),
             QStringLiteral("oApp.lUnFeatureOutOfStock"), 3);
    auto* purge = addCheck(maintenance, g, 1, 0, QStringLiteral("chkAutoPurge"), QStringLiteral("Auto-purge products after"),
                           QStringLiteral("oApp.lAutoPurge"));
    auto* days = addText(maintenance, g, 1, 1, QStringLiteral("txtAutoPurgeDays"), QStringLiteral("oApp.nAutoPurgeDays"), 3);
    // The limit of 3 is given both to addText() and here, so the two numbers should be changed
    // together.
    digitsOnly(days, 3);
    days->setMaximumWidth(50);
    addLabel(maintenance, g, 1, 2, QStringLiteral("lblDays"), QStringLiteral("days"));
    onUserChange(purge, [this] { applyRules(); });
    // Called last, once all four tabs hold their controls.
    m_frame->init();
}

// Derives every state afresh from two settings and the boxes, and changes no setting itself. It
// can therefore run any number of times, in any order with user changes.
void bkwOptionsDataSyncPage::applyRules()
{
    // Before build() has made the frame there is nothing to adjust.
    if (!m_frame) return;
    const QString backOffice = appSetting("cPOSSystem").toString().trimmed();
    const bool bigCommerce = appSetting("cWebApp").toString().trimmed().compare(QStringLiteral("BigCommerce"), Qt::CaseInsensitive) == 0;
    // With "Ascend" configured the text becomes "Sync categories from Ascend". The name was
    // trimmed above, so no stray blanks reach the caption.
    if (auto* c = named<QCheckBox>(this, "chkSyncCategoriesFromPOS")) c->setText(QStringLiteral("Sync categories from ") + backOffice);
    if (auto* c = named<QCheckBox>(this, "chkSyncOEMsFromPOS")) c->setText(QStringLiteral("Sync manufacturers from ") + backOffice);
    if (auto* c = named<QCheckBox>(this, "chkResyncAttributes"))
        c->setText(bigCommerce ? QStringLiteral("Options") : QStringLiteral("Attributes"));

    const bool five = linksFamilies(backOffice);
    // Reads the box as it stands on screen, so a tick counts before it is saved. A box that is not
    // found counts as unticked.
    const auto checked = [this](const char* name) {
        auto* c = named<QCheckBox>(this, name);
        return c && c->isChecked();
    };
    const bool autoLink = checked("chkAutoLinkFamilies");
    const bool prompt = checked("chkPromptForFamilies");
    // Visibility depends on the back office alone and enabling on the boxes, so the two can be set
    // independently. A hidden box keeps its tick.
    for (const char* name : {"chkAutoLinkFamilies", "chkPromptForFamilies", "spnFamilyPrompts", "lblTimes", "cmdClearFamilyPrompts"})
        showNamed(this, name, five);
    // The conditions build on each other. With auto-link off and the prompt box still ticked, the
    // prompt box is disabled, and so are the spinner and the clear button, since they need both
    // ticks. The label needs auto-link only.
    enableNamed(this, "chkPromptForFamilies", autoLink);
    enableNamed(this, "spnFamilyPrompts", autoLink && prompt);
    enableNamed(this, "lblTimes", autoLink);
    enableNamed(this, "cmdClearFamilyPrompts", autoLink && prompt);
    // Every string contains the empty string, so without the first test the box would also show
    // when no back office is configured.
    showNamed(this, "chkAddSingleValueOptions",
             !backOffice.isEmpty() && QStringLiteral("Ascend,ARS,AXiS,Keystroke,QuickBooksPOS").contains(backOffice));

    // The price list follows the box alone. The two words around it stay disabled for BigCommerce
    // even when the box is ticked.
    const bool maintain = checked("chkAutoMaintainFamilyPrice");
    enableNamed(this, "cboFamilyPriceType", maintain);
    enableNamed(this, "lblAs", maintain && !bigCommerce);
    enableNamed(this, "lblMemberPrice", maintain && !bigCommerce);

    const bool purge = checked("chkAutoPurge");
    enableNamed(this, "txtAutoPurgeDays", purge);
    enableNamed(this, "lblDays", purge);
}

// Runs inside guard() under its own name, and can be invoked by name as well as from the button.
void bkwOptionsDataSyncPage::clearFamilyPromptHistory()
{
    guard("clearFamilyPromptHistory", [this] {
        // The table reads all its rows when made. The dialog keeps the catalogue closed while it is open; the clear
        // takes effect at once all the same, so it opens it for the moment.
        const bool reopen = dataMgr() && !catalogueOpen();
        // Opened only if there is a data manager and the catalogue was closed. One that was
        // already open is left open afterwards, since reopen also decides the closing.
        if (reopen) openCatalogue();
        {
            // The inner block releases the table object before the catalogue is closed below. The
            // object goes back through MemberKit::release() instead of delete, and the pointer
            // skips that call when nothing was made.
            std::unique_ptr<QObject, void (*)(QObject*)> prompts(makeIfBuilt(QStringLiteral("familiesPrompted")),
                                                                 [](QObject* o) { bk::MemberKit::release(o); });
            // The cast gives null for no object or one of another class, and then nothing is
            // cleared or saved. The clearing must come before save(), which writes it out.
            if (auto* table = qobject_cast<bkwFamiliesPromptedCursorAdapter*>(prompts.get())) {
                table->clearHistory();
                table->save(QVariant(true));
            }
        }
        if (reopen) closeCatalogue();
        bk::AppServices::current().postMessage(QStringLiteral("Family prompt history cleared."));
    });
}
