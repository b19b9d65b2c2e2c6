/*
 * Builds the option panels of five back offices (ARS, Ascend, AXiS, Celerant and Keystroke) as
 * rows of label and control, each control bound by name to a setting such as "oApp.cPOSName". A
 * panel's build() lays the rows on a page frame, or straight on the panel when it has no pages.
 * Where one control depends on another, applyRules() works the state out again from the settings
 * and controls as they then are, so it can run any number of times. Controls are often found again
 * by object name, so a name given in build() has to match the one looked up later.
 */
#include "bkwBackOfficeGroups.h"

#include "AppServices.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSettingBinding.h"
#include "bkSpinner.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::options;

// ---- ARS ----

bkwARSOptionFieldComboBox::bkwARSOptionFieldComboBox(QWidget* parent) : bkCombobox(parent)
{
    m_name = QStringLiteral("bkwARSOptionFieldComboBox");
    addItems(fields());
    // Qt selects the first item when items are added to an empty combo box. Going back to -1 keeps
    // "Color" from looking like a choice when no field has been set.
    setCurrentIndex(-1);
}

// The item text itself is what gets stored, so respelling an entry here would leave settings saved
// under the old text without a matching choice.
QStringList bkwARSOptionFieldComboBox::fields()
{
    return choices({"Color", "Size", "Color after comma", "ItemUDFC1", "ItemUDFC2", "ItemUDFC3", "ItemUDFC4", "ItemUDFC5",
                 "Notes"});
}

bkwBackOfficeARSOptions::bkwBackOfficeARSOptions(QWidget* parent)
    : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeARSOptions"))
{
    // Filled in the constructor because buildData() hands these rows to the list. The first row
    // takes its value from webStoreItem(), which the rules compare against, so the two cannot
    // drift apart.
    aList = {{QStringLiteral("Web Store Item"), webStoreItem()},
             {QStringLiteral("UDF C1"), QStringLiteral("itemUDFC1")},
             {QStringLiteral("UDF C2"), QStringLiteral("itemUDFC2")},
             {QStringLiteral("UDF C3"), QStringLiteral("itemUDFC3")},
             {QStringLiteral("UDF C4"), QStringLiteral("itemUDFC4")},
             {QStringLiteral("UDF C5"), QStringLiteral("itemUDFC5")}};
}

// Empties the data path alone; the other settings bound on the ARS pages keep their values.
void bkwBackOfficeARSOptions::clearOptions() { setAppSetting("cPOSDataPath", QString()); }

// Worded so that "yes" means going ahead with turning the feature off; salePriceClicked() relies
// on that sense of the answer.
QString bkwBackOfficeARSOptions::salePriceQuestion()
{
    // The text is broken by hand into short lines, and the double break sets the question apart
    // from the warning.
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("Turning off this feature will cause any previously ") + br +
           QStringLiteral("activated ARS promotions to remain in effect. They ") + br +
           QStringLiteral("will not be automatically deactivated unless this ") + br +
           QStringLiteral("feature is turned on in the future.") + br + br +
           QStringLiteral("Do you wish to turn off ARS promotion integration?");
}

void bkwBackOfficeARSOptions::build()
{
    // The frame counts its pages from 1, so the order of the captions decides the numbers: "Data"
    // is page 1, "Options" 2 and "Sales Order" 3. A caption inserted in between shifts the calls
    // below.
    m_frame = addPageFrame(this, QStringLiteral("pgfARS"),
                           {QStringLiteral("Data"), QStringLiteral("Options"), QStringLiteral("Sales Order")});
    buildData(m_frame->page(1));
    buildOptions(m_frame->page(2));
    buildSalesOrder(m_frame->page(3));
    // Has to stay last, since the frame's set-up expects the controls to be on the pages already.
    finishPageFrame(m_frame);
}

void bkwBackOfficeARSOptions::buildData(QWidget* page)
{
    // The row counter starts at 0 and moves on with each control, so the order of the calls below
    // is the order on the page.
    GroupRows r{page, groupGrid(page)};
    r.folder("lblPOSDataPath", QStringLiteral("POS data path"), "getPOSDataPath", "oApp.cPOSDataPath");
    r.choice("lblBasePrice", QStringLiteral("Base price field"), "cboBasePrice",
             choices({"Price1", "Price2", "Price3", "Price4", "Price5", "Retail"}), "oBackOfficeApp.cBasePrice");
    r.choice("lblKeywords", QStringLiteral("In-store Keywords"), "cboKeywords",
             choices({"Style", "ItemUDFC1", "ItemUDFC2", "ItemUDFC3", "ItemUDFC4", "ItemUDFC5"}), "oApp.cKeywords");
    r.choice("lblPOSName", QStringLiteral("Name"), "cboPOSName",
             choices({"Desc1", "Desc2", "Desc1 + Desc2", "Desc1 + ItemUDFC1", "WebDesc", "ItemUDFC1", "ItemUDFC2",
                   "ItemUDFC3", "ItemUDFC4", "ItemUDFC5"}),
             "oApp.cPOSName");
    // Kept in a member because salePriceClicked() has to put the tick back when the user answers
    // no.
    m_salePrice = r.check("chkUseBackOfficeSalePrice", QStringLiteral("Use ARS sale price"), "oApp.lUseBackOfficeSalePrice");
    // After the binding has written the entry: a refused one is put back.
    connect(m_salePrice, &QCheckBox::clicked, this, [this](bool on) { salePriceClicked(on); });
    r.choice("lblSKU", QStringLiteral("SKU"), "cboSKU",
             choices({"ItemCode", "ItemUDFC1", "ItemUDFC2", "ItemUDFC3", "ItemUDFC4", "ItemUDFC5"}), "oBackOfficeApp.cSKU");
    // The list shows the first text of a row and stores the second: "UDF C1" is shown, "itemUDFC1"
    // is stored.
    m_nominate = r.twoColumns("lblNominateField", QStringLiteral("Specify products with"), "cboNominateField", aList,
                              "oBackOfficeApp.cNominateField");
    // activated comes from a choice made by the user, not from one set by code, so refreshing the
    // list in applyRules() does not lead back into nominateChosen().
    connect(m_nominate, &QComboBox::activated, this, [this](int) { nominateChosen(); });
    r.text("lblNominateString", QStringLiteral("Contains"), "txtNominateString", "oBackOfficeApp.cNominateString");
    // From the stored setting while the list is still being made.
    enableNamed(page, {QStringLiteral("lblNominateString"), QStringLiteral("txtNominateString")},
                bk::ui::readSetting(m_nominate, QStringLiteral("oBackOfficeApp.cNominateField")).toString() != webStoreItem());
    // The empty first item lets the user leave the marketplace price without a field.
    r.choice("lblMarketplacePrice", QStringLiteral("Marketplace price field"), "cboMarketplacePrice",
             choices({"", "Price2", "Price3", "Price4", "Price5", "Retail"}), "oBackOfficeApp.cMarketplacePrice");
    // Label and box are hidden together when the marketplace is off. applyRules() repeats this
    // test, so a change of lShowMarketplace takes effect at the next refresh.
    showNamed(page, {QStringLiteral("lblMarketplacePrice"), QStringLiteral("cboMarketplacePrice")},
              appSetting("lShowMarketplace").toBool());
    // The captions speak of department and class while the settings speak of category and
    // subcategory: the department field goes to cCategoryName and the class field below to
    // cSubcategoryName.
    r.choice("lblCategoryName", QStringLiteral("Department name"), "cboCategoryName",
             choices({"desc", "deptUDFC1", "deptUDFC2", "deptUDFC3", "deptUDFC4", "deptUDFC5"}), "oBackOfficeApp.cCategoryName");
    r.choice("lblSubcategoryName", QStringLiteral("Class name"), "cboSubcategoryName",
             choices({"desc", "classUDFC1", "classUDFC2", "classUDFC3", "classUDFC4", "classUDFC5"}),
             "oBackOfficeApp.cSubcategoryName");
}

void bkwBackOfficeARSOptions::buildOptions(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    // One entry makes one row, so a further option field needs another entry here and no new code
    // in the loop.
    const struct {
        const char* label;
        const char* caption;
        const char* name;
        const char* binding;
    } fields[] = {
        {"lblOption1Field", "Option 1 field", "cboOption1Field", "oBackOfficeApp.cOption1Field"},
        {"lblOption2Field", "Option 2 field", "cboOption2Field", "oBackOfficeApp.cOption2Field"},
        {"lblOption3Field", "Option 3 field", "cboOption3Field", "oBackOfficeApp.cOption3Field"},
    };
    for (const auto& f : fields) {
        // The label takes the current row without moving on; the row advances when the box is
        // added. The first label and box both land in row 0, the next pair in row 1.
        r.label(f.label, QString::fromLatin1(f.caption));
        // Made by hand rather than through r.choice() because the box is of its own class and
        // brings its own items. The name, init() and the binding therefore have to be given here
        // too.
        auto* box = new bkwARSOptionFieldComboBox(page);
        box->setObjectName(QString::fromLatin1(f.name));
        box->setProperty("name", QString::fromLatin1(f.name));
        box->init();
        bk::ui::bindSetting(box, QString::fromLatin1(f.binding));
        r.grid->addWidget(box, r.row++, 1);
    }
}

void bkwBackOfficeARSOptions::buildSalesOrder(QWidget* page)
{
    GroupRows r{page, groupGrid(page)};
    r.text("lblCustTax", QStringLiteral("Taxable cust #"), "txtCustTax", "oApp.cCustTax");
    r.text("lblCustNonTax", QStringLiteral("Non-taxable cust #"), "txtCustNonTax", "oApp.cCustNonTax");
    r.text("lblClerk", QStringLiteral("Clerk #"), "txtClerk", "oBackOfficeApp.cClerk");
    bkCheckBox* freight = r.check("chkUseHeaderShipping", QStringLiteral("Enter shipping as Freight"),
                                  "oBackOfficeApp.lUseHeaderShipping");
    // Ticking or clearing the box changes whether the shipping item can be entered, so the rules
    // run at once instead of waiting for the next refresh.
    onUserChange(freight, [this] { applyRules(); });
    r.text("lblShippingItem", QStringLiteral("Enter shipping as item #"), "txtShippingItem", "oBackOfficeApp.cShippingItem")
        ->setToolTip(QStringLiteral("The ARS item code of the shipping line: a non-stock item, taxable where the "
                                    "state taxes shipping"));
    r.text("lblTerms", QStringLiteral("Terms"), "txtTerms", "oBackOfficeApp.cTerms");
    r.text("lblCreditItem", QStringLiteral("Enter credits as item #"), "txtCreditItem", "oApp.cCreditItem")
        ->setToolTip(QStringLiteral("The ARS item code of the credit lines: a non-stock, non-taxable item"));
    r.text("lblSalesOrderPrefix", QStringLiteral("Sales Order Prefix"), "txtSalesOrderPrefix", "oApp.cSalesOrderPrefix");
}

// Each rule sets its state in both directions, on as well as off, so nothing is left over from an
// earlier setting.
void bkwBackOfficeARSOptions::applyRules()
{
    // Comes first because the next line reads the current choice; without it the rule could be
    // worked out from a choice the setting no longer holds.
    refreshTwoColumnLists(this);
    // Web store items are picked by their flag, so the "Contains" text has no use then. With
    // "arsWeb" chosen the text is disabled; with "itemUDFC1" it is enabled.
    const bool web = m_nominate && m_nominate->currentStored() == webStoreItem();
    enableNamed(this, {QStringLiteral("lblNominateString"), QStringLiteral("txtNominateString")}, !web);
    showNamed(this, {QStringLiteral("lblMarketplacePrice"), QStringLiteral("cboMarketplacePrice")},
              appSetting("lShowMarketplace").toBool());
    auto* freight = findChild<QCheckBox*>(QStringLiteral("chkUseHeaderShipping"));
    // Shipping entered as freight needs no item line, so a tick disables the item number. If the
    // check box is not found it counts as unticked and the number stays open.
    enableNamed(this, {QStringLiteral("lblShippingItem"), QStringLiteral("txtShippingItem")},
                !(freight && freight->isChecked()));
}

void bkwBackOfficeARSOptions::nominateChosen()
{
    // The old search text is emptied in the setting as well as in the box, since the box is about
    // to be disabled and the user could no longer clear it. Choosing a UDF row leaves the text
    // alone.
    if (m_nominate->currentStored() == webStoreItem())
        if (auto* contains = findChild<QLineEdit*>(QStringLiteral("txtNominateString"))) enterText(contains, QString());
    applyRules();
}

// Turning the feature on needs no question. Turning it off is already stored when this runs, so a
// "no" has to undo it in both the box and the setting.
void bkwBackOfficeARSOptions::salePriceClicked(bool on)
{
    if (on) return;
    if (bk::AppServices::current().yesNo(salePriceQuestion(), 0, false)) return;
    // setChecked() does not emit clicked, so the question is not asked a second time. For the same
    // reason the setting is written explicitly below.
    m_salePrice->setChecked(true);
    bk::ui::writeSetting(m_salePrice, bk::ui::settingOf(m_salePrice), true);
}

// ---- Ascend ----

bkwBackOfficeAscendOptions::bkwBackOfficeAscendOptions(QWidget* parent)
    : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeAscendOptions"))
{
}

void bkwBackOfficeAscendOptions::build()
{
    // Without pages the panel itself is both the parent of the controls and the owner of the grid.
    GroupRows r{this, groupGrid(this)};
    r.folder("lblImportPath", QStringLiteral("Import path"), "getImportPath", "oBackOfficeApp.cImportPath");
    r.choice("lblImportExt", QStringLiteral("Import file extension"), "cboImportExt", choices({"CSV", "TXT"}),
             "oBackOfficeApp.cImportExt");
}

// ---- AXiS ----

bkwBackOfficeAxisOptions::bkwBackOfficeAxisOptions(QWidget* parent)
    : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeAxisOptions"))
{
}

QString bkwBackOfficeAxisOptions::cleanedApiPath(const QString& typed)
{
    QString path = typed.trimmed();
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

void bkwBackOfficeAxisOptions::build()
{
    m_frame = addPageFrame(this, QStringLiteral("pgfAxis"), {QStringLiteral("General"), QStringLiteral("Other")});
    GroupRows g{m_frame->page(1), groupGrid(m_frame->page(1))};
    g.text("lblStoreID", QStringLiteral("Store ID"), "txtStoreID", "oBackOfficeApp.nStoreID");
    g.text("lblAPIUsername", QStringLiteral("API Username"), "txtAPIUsername", "oBackOfficeApp.cAPIUsername", 254);
    bkTextBox* path = g.text("lblAPIPath", QStringLiteral("API Path (URL)"), "txtAPIPath", "oBackOfficeApp.cAPIPath", 254);
    path->setMinimumWidth(260);
    // Runs when the user leaves the box or presses Enter. The text is entered again only if
    // cleaning changed it, so a path already in form causes no second write.
    connect(path, &QLineEdit::editingFinished, this, [path] {
        const QString cleaned = cleanedApiPath(path->text());
        if (cleaned != path->text()) enterText(path, cleaned);
    });
    g.text("lblAPIPassword", QStringLiteral("API Password"), "txtAPIPassword", "oBackOfficeApp.cAPIPassword", 254)
        ->setPasswordChar(QStringLiteral("*"));

    GroupRows o{m_frame->page(2), groupGrid(m_frame->page(2))};
    // Made with no rows; they follow at the end of build(), once aBackOfficeNames is filled.
    m_productName = o.twoColumns("lblBackOfficeName", QStringLiteral("Product name"), "cboBackOfficeName", {},
                                 "oBackOfficeApp.cBackOfficeName");
    o.choice("lblNominateField", QStringLiteral("Nominate field"), "cboNominateField", choices({"Is Web", "Wexmora=Yes"}),
             "oBackOfficeApp.cNominateField");
    o.choice("lblPriceField", QStringLiteral("Price field"), "cboPriceField", choices({"Web Price", "WXPrice"}),
             "oBackOfficeApp.cPriceField");
    m_linkFamilies = o.twoColumns("lblLinkFamiliesBy", QStringLiteral("Link Families by"), "cboLinkFamiliesBy", {},
                                  "oBackOfficeApp.cLinkFamiliesBy");
    // The tooltip goes on the labels, not the boxes. A label that is not found is passed over.
    for (const char* label : {"lblBackOfficeName", "lblNominateField", "lblPriceField", "lblLinkFamiliesBy"})
        if (auto* l = findChild<QWidget*>(QString::fromLatin1(label))) l->setToolTip(QStringLiteral("Used for family auto-linking"));

    aBackOfficeNames = {{QStringLiteral("Receipt Description"), QStringLiteral("productDescription")},
                        {QStringLiteral("Short Description"), QStringLiteral("shortDescription")},
                        {QStringLiteral("Manufacturer #"), QStringLiteral("manufacturerReference")}};
    // Both lists get the same rows in the same order. applyRules() depends on this when it copies
    // an index from one list to the other.
    m_productName->setRows(aBackOfficeNames);
    m_linkFamilies->setRows(aBackOfficeNames);
    finishPageFrame(m_frame);
}

void bkwBackOfficeAxisOptions::applyRules()
{
    // Both lists have to show their settings before their indexes are compared and copied.
    refreshTwoColumnLists(this);
    // No link chosen yet: families link by the product name.
    if (m_linkFamilies && m_productName && m_linkFamilies->currentIndex() < 0 &&
        bk::ui::readSetting(m_linkFamilies, m_linkFamilies->storedSetting()).toString().trimmed().isEmpty()) {
        // Shows the default without storing it: signals are blocked, so nothing connected to the
        // list takes this for a user's choice. With "Short Description" as product name, index 1
        // is shown here too, while the setting stays empty and the default keeps following the
        // product name. A stored value that no row has is not empty, so it is left without a
        // choice.
        const QSignalBlocker quiet(m_linkFamilies);
        m_linkFamilies->setCurrentIndex(m_productName->currentIndex());
    }
}

// ---- Celerant ----

bkwBackOfficeCelerantOptions::bkwBackOfficeCelerantOptions(QWidget* parent)
    : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeCelerantOptions"))
{
}

void bkwBackOfficeCelerantOptions::build()
{
    // Page 1 holds what is needed to reach the database and the two stores, page 2 how prices and
    // codes are read.
    m_frame = addPageFrame(this, QStringLiteral("pgfCelerant"), {QStringLiteral("Connection"), QStringLiteral("Settings")});
    GroupRows c{m_frame->page(1), groupGrid(m_frame->page(1))};
    c.text("lblDBAppServerAddress", QStringLiteral("DBApp Server Address"), "txtDBAppServerAddress",
           "oBackOfficeApp.cDBAppServerAddress")
        ->setMinimumWidth(260);
    c.text("lblSQLUsername", QStringLiteral("SQL Username"), "txtSQLUsername", "oBackOfficeApp.cSQLUsername");
    c.text("lblSQLPassword", QStringLiteral("SQL Password"), "txtSQLPassword", "oBackOfficeApp.cSQLPassword")
        ->setPasswordChar(QStringLiteral("*"));
    // Inventory and orders have separate store numbers, so stock can be read for one store and
    // orders entered for another.
    c.spinner("lblInventoryStoreID", QStringLiteral("Inventory Store ID"), "spnInventoryStoreID",
              "oBackOfficeApp.nInventoryStoreID");
    c.spinner("lblOrderStoreID", QStringLiteral("Order Store ID"), "spnOrderStoreID", "oBackOfficeApp.nOrderStoreID");

    GroupRows s{m_frame->page(2), groupGrid(m_frame->page(2))};
    s.check("chkTermSaleOverridesWebPrice", QStringLiteral("Allow term sales to override web price"),
            "oBackOfficeApp.lTermSaleOverridesWebPrice");
    s.choice("lblUPCMap", QStringLiteral("UPC"), "cboUPCMap", choices({"First 12/13", "Prime Lookup"}), "oBackOfficeApp.cUPCMap");
    s.choice("lblSKU", QStringLiteral("SKU"), "cboSKU", choices({"ProductNumber", "UPC", "Prime Lookup"}), "oBackOfficeApp.cSKU");
    finishPageFrame(m_frame);
}

// ---- Keystroke ----

bkwBackOfficeKeystrokeOptions::bkwBackOfficeKeystrokeOptions(QWidget* parent)
    : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeKeystrokeOptions"))
{
}

void bkwBackOfficeKeystrokeOptions::build()
{
    GroupRows r{this, groupGrid(this)};
    // The setting is numeric, so the box is held to digits.
    digitsOnly(r.text("lblClerkNumber", QStringLiteral("Clerk Number"), "txtClerkNumber", "oBackOfficeApp.nClerkNumber"), 5);
    r.folder("lblKeystrokePath", QStringLiteral("Keystroke path"), "getKeystrokePath", "oBackOfficeApp.cKeystrokePath");
    r.text("lblKeystrokeData", QStringLiteral("Keystroke data folder"), "txtKeystrokeData", "oBackOfficeApp.cKeystrokeData");
    r.text("lblKSCueID", QStringLiteral("Product export Cue ID"), "txtKSCueID", "oBackOfficeApp.cKSCueID");
    // This prefix is stored under oApp and not in the Keystroke profile; the ARS and QuickBooks
    // panels bind the same setting, so a change here shows there as well.
    r.text("lblSalesOrderPrefix", QStringLiteral("Web Order Prefix"), "txtSalesOrderPrefix", "oApp.cSalesOrderPrefix");
    r.text("lblShippingItem", QStringLiteral("Shipping Product Code"), "txtShippingItem", "oBackOfficeApp.cShippingItem");
}
