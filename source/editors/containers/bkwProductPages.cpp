/*
 * Builds the description, shopping-feed and set-up pages of a product editor and ties their
 * controls to fields of the host's record. What depends on the host is put off: a rich-text editor
 * is made when its tab is first needed, and the feed panel tries again to bind at each refresh
 * until the host has a main cursor. The pickers share one course: make the object in the host's
 * session, show it, read its answer, release it, then write the field. Several set-up controls
 * exist only for BigCommerce stores or when their own `init` agrees, so their pointers are tested
 * before use.
 */
#include "bkwProductPages.h"

#include "ControlKit.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkErrorMgr.h"
#include "bkGetButton.h"
#include "bkLabels.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwChoiceComboBoxes.h"
#include "bkwEditor.h"
#include "bkwPricePanels.h"
#include "bkwShippingPanels.h"
#include "bkwTemplateComboBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

using bk::editors::settingFlag;
using bk::editors::settingText;
using bk::editors::webStoreIsBigCommerce;

namespace {

QString fieldText(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

// A value into a field of the host's record; nothing without a record.
void writeTo(const QObject* control, const QString& source, const bk::Value& value)
{
    // Without an open cursor, on a cursor past its last row, or with a field the table lacks,
    // nothing is written and nothing is reported, so callers need not test first.
    const auto bound = bk::editors::fieldOf(control, source);
    if (bound.cursor && !bound.cursor->eof() && bound.cursor->fieldIndex(bound.field) >= 0)
        bound.cursor->replace(bound.field, value);
}

// A read-only box with its "..." button beside it, in one cell.
QWidget* withButton(QWidget* box, QWidget* button)
{
    // Both widgets change parent to the new cell, which takes them out of the grid where `place`
    // had put them. The caller has to add the returned cell to the grid, or neither would be laid
    // out.
    auto* cell = new QWidget(box->parentWidget());
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    box->setParent(cell);
    button->setParent(cell);
    h->addWidget(box, 1);
    h->addWidget(button);
    button->setFixedWidth(28);
    return cell;
}

// Used for the page's own grid and for the panels set into it; both need the same value for their
// columns to agree.
constexpr int kCaptionWidth = 150;

} // namespace

// ---- description and warranty ----

ctrDescriptionPage::ctrDescriptionPage(QWidget* parent)
    : bkContainerControl(parent), pgfDescription(bk::ui::namedMember<bkPageFrame>(this, "pgfDescription"))
{
    setName(QStringLiteral("ctrDescriptionPage"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pgfDescription);
}

bool ctrDescriptionPage::init(const QVariantList& values)
{
    pageDescription = pgfDescription->addPage(QStringLiteral("Description"));
    pageDescription->setObjectName(QStringLiteral("pageDescription"));
    if (webStoreIsBigCommerce()) {
        pageWarranty = pgfDescription->addPage(QStringLiteral("Warranty"));
        pageWarranty->setObjectName(QStringLiteral("pageWarranty"));
    }
    // `ensureEditor` adds the editor to the page's layout without a test, so each page needs one
    // from the start.
    for (bkPage* p : {pageDescription, pageWarranty})
        if (p) new QVBoxLayout(p);
    pgfDescription->init();
    // Connected after the pages are added, because a tab widget reports its first tab as a change
    // of the current one. The first editor is therefore left to `refresh`.
    connect(pgfDescription, &QTabWidget::currentChanged, this,
            bk::boundarySlot([this](int index) { guard("activate", [&] { ensureEditor(index); }); },
                             "ctrDescriptionPage.pgfDescription.activate"));
    return bkContainerControl::init(values);
}

// Chooses the table by the name of the host's form, its `name` property first and its object name
// if that is empty. A name such as "frmFamilyEdit" gives `bkfamily`; any name without "family", or
// no form at all, gives `bkproduct`.
QString ctrDescriptionPage::hostAlias() const
{
    QObject* form = bk::editors::HostEditor(this).form();
    QString name = form ? bk::QObjectAdapter::readProperty(form, "name").toString() : QString();
    if (name.isEmpty() && form) name = form->objectName();
    return name.toLower().contains(QLatin1String("family")) ? QStringLiteral("bkfamily") : QStringLiteral("bkproduct");
}

// Makes the editor of one tab on demand and can be called repeatedly: the page's `oEditor`
// property records that it is there. When creation fails the property stays unset, so the next
// activation or refresh tries again.
void ctrDescriptionPage::ensureEditor(int index)
{
    // An index of -1, as reported for an empty tab widget, gives no widget and ends in the return
    // below.
    auto* page = qobject_cast<bkPage*>(pgfDescription->widget(index));
    // Made with a host only: the editor binds by the host's name.
    if (!page || !bk::editors::HostEditor(this).form()) return;
    if (bk::QObjectAdapter::objectOf(page->property("oEditor"))) return;
    const QString variant = settingText("oApp", "cRichTextControl", QStringLiteral("XStandard")).trimmed();
    // The class name is composed from the setting: the default "XStandard" asks for
    // `bkwEditorXStandard`.
    QObject* made = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("bkwEditor") + variant);
    auto* editor = qobject_cast<bkwEditor*>(made);
    // Covers both a class that could not be made and one that is not a `bkwEditor`; the object is
    // released here because no parent owns it yet.
    if (!editor) {
        bk::MemberKit::release(made);
        return;
    }
    editor->setParent(page);
    editor->setObjectName(QStringLiteral("oEditor"));
    page->setProperty("oEditor", QVariant::fromValue<QObject*>(editor));
    page->layout()->setContentsMargins(4, 4, 4, 4);
    page->layout()->addWidget(editor);
    // The source must be set before the refresh below, which is what loads the text. On a product
    // form the warranty tab gets "bkproduct.warranty".
    editor->setControlSource(hostAlias() + (page == pageWarranty ? QStringLiteral(".warranty") : QStringLiteral(".description")));
    editor->show();
    editor->refresh();
}

void ctrDescriptionPage::refresh()
{
    guard("refresh", [this] {
        // The tab that is current from the start gives no change signal, and an earlier attempt
        // may have found no host, so the editor is made here if it is still missing. Only the
        // current tab's editor is then refreshed.
        ensureEditor(pgfDescription->currentIndex());
        if (auto* page = qobject_cast<bkPage*>(pgfDescription->currentWidget()))
            if (QObject* editor = bk::QObjectAdapter::objectOf(page->property("oEditor"))) bk::ui::callRefresh(editor);
    });
}

// ---- shopping feeds ----

ctrGoogle::ctrGoogle(QWidget* parent) : bkwPanel(parent)
{
    setName(QStringLiteral("ctrGoogle"));
    auto* g = static_cast<QGridLayout*>(layout());
    g->setColumnMinimumWidth(0, 170);
    caption("lblGoogleCategory", QStringLiteral("Google Category"), 0);
    txtGoogleCategory = place<bkTextBox>("txtGoogleCategory", 0, 1, QStringLiteral("googleCategory"));
    cmdGoogleCategory = place<bkGetButton>("cmdGoogleCategory", 0, 2);
    // The cell takes the place of the box in column 1. The button, placed in column 2 a line
    // earlier, moves into the cell with it.
    g->addWidget(withButton(txtGoogleCategory, cmdGoogleCategory), 0, 1);
    caption("lblGoogleAgeGroup", QStringLiteral("Google/Bing Age Group"), 1);
    cboGoogleAgeGroup = place<bkwGoogleAgeGroupComboBox>("cboGoogleAgeGroup", 1, 1, QStringLiteral("googleAgeGroup"));
    caption("lblGoogleGender", QStringLiteral("Google/Bing Gender"), 2);
    cboGoogleGender = place<bkwGoogleGenderComboBox>("cboGoogleGender", 2, 1, QStringLiteral("googleGender"));
    caption("lblGoogleShipping", QStringLiteral("Google/Bing Shipping"), 3);
    txtGoogleShipping = place<bkTextBox>("txtGoogleShipping", 3, 1, QStringLiteral("googleShipping"));
    caption("lblGoogleType", QStringLiteral("Google/Bing Type"), 4);
    txtGoogleType = place<bkTextBox>("txtGoogleType", 4, 1, QStringLiteral("googleType"));
    chkGoogleInclude = place<bkCheckBox>("chkGoogleInclude", 5, 1, QStringLiteral("googleInclude"));
    chkGoogleInclude->setText(QStringLiteral("Include in Google/Bing Shopping Feed"));
    caption("lblBingCategory", QStringLiteral("Bing Category"), 6);
    txtBingCategory = place<bkTextBox>("txtBingCategory", 6, 1, QStringLiteral("bingCategory"));
    cmdBingCategory = place<bkGetButton>("cmdBingCategory", 6, 2);
    g->addWidget(withButton(txtBingCategory, cmdBingCategory), 6, 1);
    g->setRowStretch(7, 1);
    // The picker is the only way to change either category.
    for (bkTextBox* box : {txtGoogleCategory, txtBingCategory}) box->setReadOnly(true);
    connect(cmdGoogleCategory, &QPushButton::clicked, this,
            bk::boundarySlot([this] { pickCategory(QStringLiteral("Google")); }, "ctrGoogle.cmdGoogleCategory.click"));
    connect(cmdBingCategory, &QPushButton::clicked, this,
            bk::boundarySlot([this] { pickCategory(QStringLiteral("Bing")); }, "ctrGoogle.cmdBingCategory.click"));
}

bool ctrGoogle::init(const QVariantList& values)
{
    for (bkCommandButton* b : {cmdGoogleCategory, cmdBingCategory}) b->init();
    bindToHost();
    return bkwPanel::init(values);
}

// Turns the field names remembered by `place` into real bindings, once. Without a main cursor it
// answers false and leaves `m_bound` unset, so `refresh` can try again after an `init` that came
// too early.
bool ctrGoogle::bindToHost()
{
    if (m_bound) return true;
    bk::editors::HostEditor host(this);
    QObject* main = host.cursorAdapter();
    if (!main) return false;
    m_bound = true;
    m_alias = bk::editors::HostEditor::aliasOf(main);
    const bk::CursorPtr rows = bk::editors::hostSession(this).find(m_alias.toStdString());
    // The search goes through all levels, so it also reaches the boxes that `withButton` moved
    // into cells of their own.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString field = w->property("_wxField").toString();
        if (field.isEmpty()) continue;
        // With the alias `bkproduct`, a box remembering "googleType" is bound to
        // "bkproduct.googleType", provided the open table has that field. If the cursor is not
        // found in the session, no control is bound.
        if (rows && rows->fieldIndex(field.toStdString()) >= 0) {
            bk::editors::bindField(w, m_alias + QLatin1Char('.') + field);
        } else {
            // Left unbound: it neither shows nor changes this table's rows.
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
    return true;
}

void ctrGoogle::refresh()
{
    guard("refresh", [this] {
        bindToHost();
        bkwPanel::refresh();
        // The texts are in place only after the panel's refresh. The tooltip lets a long category
        // be read in full in its narrow box.
        for (bkTextBox* box : {txtGoogleCategory, txtBingCategory}) box->setToolTip(box->text().trimmed());
    });
}

// Serves both category buttons. Only the Bing mode is written into the picker; for Google the
// picker keeps the mode it starts with. If no picker can be made, the field stays as it was.
void ctrGoogle::pickCategory(const QString& mode)
{
    guard("pickCategory", [&] {
        QObject* picker =
            bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("bkwGoogleCategoryPicker"));
        if (!picker) return;
        if (mode.compare(QLatin1String("Bing"), Qt::CaseInsensitive) == 0)
            bk::QObjectAdapter::writeProperty(picker, "cMode", QStringLiteral("Bing"));
        bk::QObjectAdapter::invoke(picker, "show", {bk::Value(int64_t(1))});
        // The answer lives in the picker, so it is read after `show` returns and before the picker
        // is released.
        const QString category = bk::QObjectAdapter::readProperty(picker, "cCategory").toString();
        bk::MemberKit::release(picker);
        bkTextBox* box = mode.compare(QLatin1String("Bing"), Qt::CaseInsensitive) == 0 ? txtBingCategory : txtGoogleCategory;
        // Cancel answers an empty category, which clears the field.
        bk::editors::writeField(box, category);
        bk::editors::showField(box);
        box->setToolTip(box->text().trimmed());
    });
}

// ---- set-up ----

ctrSetupPage::ctrSetupPage(QWidget* parent) : bkwPanel(parent) { setName(QStringLiteral("ctrSetupPage")); }

QString ctrSetupPage::availabilityTip()
{
    return QStringLiteral("available - The product can be purchased in the store front.\r\n"
                          "disabled - The product is listed in the store front but can not be purchased.\r\n"
                          "preorder - The product is listed for pre-orders.");
}

QString ctrSetupPage::taxCodeTip()
{
    return QStringLiteral("Tax Provider Tax Code\r\n\r\nA Tax Code is an identifier that is assigned to a \r\n"
                          "product that indicates the tax obligations and\r\n"
                          "exemption when the items is purchased by the customer.\r\n\r\n"
                          "Mapping products to tax codes will inform your tax\r\nprovider of the product's taxability when\r\n"
                          "calculating sales tax within the checkout.");
}

// The controls are made here and not in the constructor, and before the base `init`, so that the
// base finds them in place. Each call builds a full set, so it must run once per page.
bool ctrSetupPage::init(const QVariantList& values)
{
    build();
    return bkwPanel::init(values);
}

void ctrSetupPage::build()
{
    pgfSetup = place<bkPageFrame>("pgfSetup", 0, 0);
    // Adds the frame a second time to widen it over both columns of the panel's grid.
    static_cast<QGridLayout*>(layout())->addWidget(pgfSetup, 0, 0, 1, 2);
    layout()->setContentsMargins(0, 0, 0, 0);
    pageGeneral = pgfSetup->addPage(QStringLiteral("General"));
    pageGeneral->setObjectName(QStringLiteral("pageGeneral"));
    pageMarketplace = pgfSetup->addPage(QStringLiteral("Marketplace"));
    pageMarketplace->setObjectName(QStringLiteral("pageMarketplace"));
    auto* pageBox = new QVBoxLayout(pageGeneral);
    m_general = new QWidget(pageGeneral);
    pageBox->addWidget(m_general);
    pageBox->addStretch();
    auto* g = new QGridLayout(m_general);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    g->setColumnMinimumWidth(0, kCaptionWidth);
    g->setColumnStretch(1, 1);
    QWidget* const on = m_general;
    const bool big = webStoreIsBigCommerce();
    // The next free row of the grid, shared by the lambdas and the code below. A caption takes `r`
    // as it is and the control beside it advances it, so the caption has to be made first or it
    // would land one row lower.
    int r = 0;
    // Without a field name the box is placed with an empty source and stays unbound; its state
    // then has to be set and stored by code, as for the digital download box.
    const auto check = [&](const char* name, const char* text, const char* field) {
        auto* c = place<bkCheckBox>(name, r++, 1, field ? QString::fromLatin1(field) : QString(), on);
        c->setText(QString::fromLatin1(text));
        return c;
    };
    chkDoNotHideZeroQty = check("chkDoNotHideZeroQty", "Do not track inventory", "doNotHideZeroQty");
    chkFeatured = check("chkFeatured", "Featured", "featured");
    chkDoNotPurge = check("chkDoNotPurge", "Do not purge", "doNotPurge");

    lblOEM = caption("lblOEM", QStringLiteral("OEM"), r, QStringLiteral("OEM"), on);
    txtOEM = place<bkTextBox>("txtOEM", r, 1, QStringLiteral("oem"), on);
    txtOEM->setReadOnly(true);
    cmdOEM = place<bkGetButton>("cmdOEM", r, 2, {}, on);
    g->addWidget(withButton(txtOEM, cmdOEM), r++, 1);
    cmdOEM->init();
    connect(cmdOEM, &QPushButton::clicked, this, bk::boundarySlot([this] { pickBrand(); }, "ctrSetupPage.cmdOEM.click"));

    chkTaxable = check("chkTaxable", "Taxable", "taxable");
    lblUPC = caption("lblUPC", QStringLiteral("UPC"), r, {}, on);
    txtUPC = place<bkTextBox>("txtUPC", r++, 1, QStringLiteral("upc"), on);
    lblISBN = caption("lblISBN", QStringLiteral("ISBN"), r, QStringLiteral("isbn"), on);
    txtISBN = place<bkTextBox>("txtISBN", r++, 1, QStringLiteral("isbn"), on);

    // A combo that may decline to exist, with its caption; neither is made
    // when it declines.
    const auto optional = [&](bkCombobox* combo, const char* name, const char* field, bkFieldCaptionLabel*& label,
                              const char* labelName, const char* text, const QString& labelField = {}) -> bkCombobox* {
        // A declined combo uses up no row, and its label pointer is left untouched, so the
        // following controls close the gap.
        if (!combo->init()) {
            delete combo;
            return nullptr;
        }
        label = caption(labelName, QString::fromLatin1(text), r, labelField, on);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setName(QString::fromLatin1(name));
        remember(combo, QString::fromLatin1(field));
        g->addWidget(combo, r++, 1);
        return combo;
    };
    if (big) {
        cboAvailability = optional(new bkwAvailabilityComboBox(m_general), "cboAvailability", "availability", lblAvailability,
                                   "lblAvailability", "Availability", QStringLiteral("availability"));
        if (cboAvailability) {
            lblAvailability->setToolTip(availabilityTip());
            // The pre-order and hide-price panels follow the choice at once.
            connect(cboAvailability, &QComboBox::activated, this, bk::boundarySlot([this] {
                        // Both panels are made further down and may be dropped again. The slot
                        // reads the members when the user makes a choice, not when it is
                        // connected, and so finds the final pointers. `activated` is not sent when
                        // code sets the choice.
                        guard("cboAvailability.interactiveChange", [this] {
                            if (oPreorder) oPreorder->refresh();
                            if (oHidePrice) oHidePrice->refresh();
                        });
                    }, "ctrSetupPage.cboAvailability.change"));
        }
        cboTemplate = optional(new bkwProductTemplateComboBox(m_general), "cboTemplate", "templateName", lblTemplate,
                               "lblTemplate", "Template");
        lblSortOrder = caption("lblSortOrder", QStringLiteral("Sort Order"), r, {}, on);
        txtSortOrder = place<bkTextBox>("txtSortOrder", r++, 1, QStringLiteral("sortOrder"), on);
    }
    // Building the list creates both panels and sets both members before the first turn of the
    // loop, so comparing with `oPreorder` tells which one is in hand.
    for (auto* panel : std::initializer_list<bkwPanel*>{oPreorder = new bkwPreorder(m_general), oHidePrice = new bkwHidePrice(m_general)}) {
        // A panel that declines has its member emptied before it is deleted, as the availability
        // slot and `refreshGeneral` take a non-null pointer for a live panel.
        if (!panel->init()) {
            if (panel == oPreorder) oPreorder = nullptr;
            else oHidePrice = nullptr;
            delete panel;
            continue;
        }
        panel->setObjectName(QLatin1String(panel == oPreorder ? "oPreorder" : "oHidePrice"));
        panel->layout()->setContentsMargins(0, 0, 0, 0);
        // Their boxes line up with the page's own.
        static_cast<QGridLayout*>(panel->layout())->setColumnMinimumWidth(0, kCaptionWidth);
        g->addWidget(panel, r++, 0, 1, 2);
    }
    // Apart from the first BigCommerce block so that the pre-order and hide-price panels come
    // between the availability choice and its description.
    if (big) {
        cboAvailabilityDescription = optional(new bkwAvailabilityDescriptionComboBox(m_general), "cboAvailabilityDescription",
                                              "availabilityDescription", lblAvailabilityDescription,
                                              "lblAvailabilityDescription", "Availability description");
        chkAvailabilityDescByDate = check("chkAvailabilityDescByDate", "By Date", "availabilityDescByDate");
        connect(chkAvailabilityDescByDate, &QCheckBox::clicked, this,
                bk::boundarySlot([this](bool on) { byDateClicked(on); }, "ctrSetupPage.chkAvailabilityDescByDate.click"));
        auto* dates = new QWidget(m_general);
        auto* h = new QHBoxLayout(dates);
        h->setContentsMargins(0, 0, 0, 0);
        // Each entry carries the address of the member to fill. The field names begin with a dot
        // for the date property, and `mid(1)` removes it for the binding:
        // ".availabilityDescStartDate" is remembered as "availabilityDescStartDate". The
        // properties are set before the box's `init`.
        for (auto [box, name, label, field] :
             {std::tuple{&txtAvailabilityDescStartDate, "txtAvailabilityDescStartDate", "Start", ".availabilityDescStartDate"},
              std::tuple{&txtAvailabilityDescExpireDate, "txtAvailabilityDescExpireDate", "Expire", ".availabilityDescExpireDate"}}) {
            *box = bk::ui::namedMember<bkTextBoxSelfLabeling>(dates, name);
            (*box)->setProperty("cLabelCaption", QString::fromLatin1(label));
            (*box)->setProperty("_wxDateField", QString::fromLatin1(field));
            (*box)->init();
            (*box)->setFixedSize(120, 24);
            // The date box of the date field, so a typed date is stored as a date.
            remember((*box)->txtSelfLabeling, QString::fromLatin1(field).mid(1));
            h->addWidget(*box);
        }
        h->addStretch();
        g->addWidget(dates, r++, 1);
    }
    chkIsFFLShipOnly = check("chkIsFFLShipOnly", "Firearm", "isFFLShipOnly");
    chkIsFFLShipOnly->setVisible(settingFlag("oApp", "lEnableFFLFeatures"));
    // Shown for information only: the box cannot be changed here, even when the setting makes it
    // visible.
    chkIsFFLShipOnly->setEnabled(false);

    lblKeywords = caption("lblKeywords", QStringLiteral("Keywords"), r, {}, on);
    edtKeywords = place<bkEditBox>("edtKeywords", r++, 1, QStringLiteral("keywords"), on);
    edtKeywords->setFixedHeight(60);
    if (big) lblCondition = caption("lblCondition", QStringLiteral("Condition"), r, {}, on);
    cboCondition = place<bkCombobox>("cboCondition", r++, 1, QStringLiteral("condition"), on);
    cboCondition->addItems({QStringLiteral("New"), QStringLiteral("Used"), QStringLiteral("Refurbished")});
    lblTaxProviderTaxCode = caption("lblTaxProviderTaxCode", QStringLiteral("Tax Provider Code"), r, {}, on);
    edtTaxProviderTaxCode = place<bkEditBox>("edtTaxProviderTaxCode", r++, 1, QStringLiteral("taxProviderTaxCode"), on);
    edtTaxProviderTaxCode->setFixedHeight(40);
    // Mouse presses on a scrolling text box arrive at its viewport, so a filter on the box itself
    // would not see them.
    edtTaxProviderTaxCode->viewport()->installEventFilter(this);
    // Bound to no field, because the record holds a word in `type` and not a flag.
    // `refreshGeneral` derives the tick from it and `digitalClicked` writes it back.
    chkDigitalDownload = check("chkDigitalDownload", "Digital download", nullptr);
    connect(chkDigitalDownload, &QCheckBox::clicked, this,
            bk::boundarySlot([this](bool on) { digitalClicked(on); }, "ctrSetupPage.chkDigitalDownload.click"));

    if (settingFlag("oApp", "lShowMarketplace", true)) {
        oMarketplace = new bkwMarketplace(pageMarketplace);
        oMarketplace->setObjectName(QStringLiteral("oMarketplace"));
        oMarketplace->setProperty("cCursorAlias", QStringLiteral("bkproduct"));
        // If the panel declines, only the panel goes and the Marketplace tab stays; the tab is
        // removed only when the setting turns the marketplace off.
        if (oMarketplace->init()) {
            (new QVBoxLayout(pageMarketplace))->addWidget(oMarketplace);
            static_cast<QVBoxLayout*>(pageMarketplace->layout())->addStretch();
        } else {
            delete oMarketplace;
            oMarketplace = nullptr;
        }
    } else {
        // One tab remains, and it shows no caption.
        pgfSetup->removeTab(pgfSetup->indexOf(pageMarketplace));
        // `removeTab` takes the page out of the frame without deleting it.
        delete pageMarketplace;
        pageMarketplace = nullptr;
        pgfSetup->setTabText(0, QString());
        pageGeneral->setProperty("caption", QString());
    }
    pgfSetup->init();
    // Comes last because it covers the controls remembered so far; one added after this line would
    // miss the binding.
    rebind(m_alias);
}

// The tooltip itself marks the first click: once set it is not set again. The press is passed on,
// so it still places the cursor in the text.
bool ctrSetupPage::eventFilter(QObject* watched, QEvent* event)
{
    // The first click into the tax code box explains it.
    if (edtTaxProviderTaxCode && watched == edtTaxProviderTaxCode->viewport() && event->type() == QEvent::MouseButtonPress &&
        edtTaxProviderTaxCode->toolTip().isEmpty())
        edtTaxProviderTaxCode->setToolTip(taxCodeTip());
    return bkwPanel::eventFilter(watched, event);
}

void ctrSetupPage::refresh()
{
    guard("refresh", [this] {
        bkwPanel::refresh();
        refreshGeneral();
    });
}

// Brings up to date what the plain field bindings do not cover: the inner panels, what may be
// edited, the derived tick and the date boxes. Also called by `byDateClicked`, so that a click
// takes effect without a full refresh.
void ctrSetupPage::refreshGeneral()
{
    if (!m_general) return;
    for (QObject* panel : std::initializer_list<QObject*>{oPreorder, oHidePrice, oMarketplace})
        if (panel) bk::ui::callRefresh(panel);
    // Taxable can be changed only when the point-of-sale setting is "axis", in any case and with
    // blanks around it ignored; otherwise the box just shows the field.
    chkTaxable->setEnabled(settingText("oApp", "cPOSSystem").trimmed().toLower() == QLatin1String("axis"));
    // The boxes take no more than their fields hold.
    for (bkTextBox* box : {txtUPC, txtISBN}) {
        const bk::Value v = bk::editors::fieldValue(box);
        if (v.isText()) box->setMaxLength(std::max(1, int(v.text().size())));
    }
    // Only the exact word "digital", apart from surrounding blanks, ticks the box; an empty type
    // or any other word leaves it clear.
    chkDigitalDownload->setChecked(bk::editors::trimmedText(bk::editors::fieldOf(this, m_alias + QStringLiteral(".type")).value()) ==
                                   QLatin1String("digital"));
    // This check box is made for BigCommerce only, together with the two date boxes, so one test
    // covers all three.
    if (chkAvailabilityDescByDate) {
        // Read from the record and not from the check box, which is why `byDateClicked` must write
        // the field before it calls this method.
        const bool byDate = bk::editors::fieldOf(this, m_alias + QStringLiteral(".availabilityDescByDate")).value().toBool();
        for (bkTextBoxSelfLabeling* box : {txtAvailabilityDescStartDate, txtAvailabilityDescExpireDate}) {
            box->setVisible(byDate);
            box->refreshLabel();
        }
    }
}

void ctrSetupPage::byDateClicked(bool on)
{
    guard("chkAvailabilityDescByDate.interactiveChange", [&] {
        // The box's own write may come after this one; the field is set first.
        writeTo(this, m_alias + QStringLiteral(".availabilityDescByDate"), bk::Value(on));
        // Switching off also empties both dates, so no hidden date stays in the record. Switching
        // on leaves them as they are.
        if (!on)
            for (const char* field : {".availabilityDescStartDate", ".availabilityDescExpireDate"})
                writeTo(this, m_alias + QLatin1String(field), bk::Value::emptyOf(bk::FieldType::Date));
        // The boxes are reloaded from the record first, so they show the emptied dates;
        // `refreshGeneral` then shows or hides them.
        bk::editors::showField(txtAvailabilityDescStartDate->txtSelfLabeling);
        bk::editors::showField(txtAvailabilityDescExpireDate->txtSelfLabeling);
        refreshGeneral();
    });
}

// Writes "digital" when ticked and "physical" when cleared, replacing whatever other word was
// there. It hangs on `clicked`, so showing a record does not write its type.
void ctrSetupPage::digitalClicked(bool on)
{
    guard("chkDigitalDownload.interactiveChange",
          [&] { writeTo(this, m_alias + QStringLiteral(".type"), bk::Value(on ? "digital" : "physical")); });
}

void ctrSetupPage::pickBrand()
{
    guard("pickBrand", [this] {
        bk::DataSession& session = bk::editors::hostSession(this);
        // The host's selected work area is its own again afterwards.
        const std::string workArea = session.selected();
        QObject* picker = bk::editors::makeInSession(nullptr, session, QStringLiteral("bkwOEMPicker"));
        // Nothing has been written yet, so a picker that cannot be made leaves the brand as it
        // was.
        if (!picker) return;
        bk::QObjectAdapter::invoke(picker, "show", {bk::Value(int64_t(1))});
        // Name and key are both taken before the release, as they go with the picker.
        const QString name = bk::QObjectAdapter::readProperty(picker, "cName").toString();
        const qlonglong key = bk::QObjectAdapter::readProperty(picker, "nPK").toLongLong();
        bk::MemberKit::release(picker);
        // Cancel answers no brand: the product is left without one.
        writeTo(this, m_alias + QStringLiteral(".oem"), bk::Value(name.toStdString()));
        // Written together with the name above, so that the shown brand and the key it refers to
        // stay a pair.
        writeTo(this, m_alias + QStringLiteral(".fkOEM"), bk::Value(int64_t(key)));
        bk::editors::showField(txtOEM);
        // The picker may have selected another area. The old one is selected again only if there
        // was one and it is still open, and before the host's operation below, which then runs
        // with its own area selected.
        if (!workArea.empty() && session.find(workArea)) session.select(workArea);
        bk::editors::HostEditor(this).call("refreshTextTemplateCursor");
    });
}
