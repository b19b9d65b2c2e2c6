/*
 * Shows the categories as a tree and edits the selected one on a tabbed page whose controls are
 * bound to fields of the category cursor adapter. The constructor sets the framework's options,
 * and init() builds the page, runs the framework's init and then adds the parts that depend on the
 * profile. Control pointers stay null when a setting leaves their part out, so later code tests
 * them before use. refreshCursors() brings the record into the controls with m_showing raised,
 * which keeps the photo handler from taking a load for a user's pick. Saving goes through
 * validate(), save() and postSave(), which reloads the rows and selects the saved category again.
 */
#include "bkwCategory2TVForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "FormControls.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRefreshMaintFormButton.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkTreeview.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwEditor.h"
#include "bkwPricePanels.h"
#include "bkwShippingPanels.h"
#include "textutils.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QRect>

#include <algorithm>

namespace {

const QString kAlias = QStringLiteral("bkcategory2");

// Joins the alias and a column into the source name used for binding: "photo" gives
// "bkcategory2.photo".
QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

// A null value reads as empty text, so callers can trim and compare without a test of their own.
QString text(const bk::Value& v) { return v.isNull() ? QString() : QString::fromStdString(v.toString()); }

bool onBigCommerce() { return bk::catalog::settingText("oApp", "cWebApp").trimmed() == QLatin1String("BigCommerce"); }

template <typename T>
T* bound(QWidget* parent, const char* name, const char* source)
{
    return bk::forms::boundControl<T>(parent, name, field(source));
}

QLabel* caption(QWidget* parent, const QString& text) { return bk::forms::fieldCaption(parent, text); }

// The label of a field of the category.
QLabel* caption(QWidget* parent, const QString& text, const char* source)
{
    return bk::forms::fieldCaption(parent, text, field(source));
}

// Makes a control by its class name through the object factory and hands it to the parent. The
// result is null when the factory gives no widget, so callers test it before placing it in a
// layout.
QWidget* panel(QWidget* parent, const char* className)
{
    auto* w = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QString::fromLatin1(className), {}));
    if (w) w->setParent(parent);
    return w;
}

} // namespace

bkwCategory2TVForm::bkwCategory2TVForm(QWidget* parent) : bkwMaintFormTreeView(parent)
{
    setWindowTitle(QStringLiteral("Categories"));
    m_cFilterField = QStringLiteral("name");
    m_cFilterTag = QStringLiteral("fullname");
    m_cSyncClass = QStringLiteral("webAppCategory");
    m_syncCall = bkwSyncCall{QStringLiteral("syncCategories"), {bkwSyncCall::recordKey}};
    m_lCanAdd = true;
    m_lCanDelete = true;
}

bool bkwCategory2TVForm::init(const QVariantList& values)
{
    // The page's controls are made before the framework's init runs. The tree choice and the
    // status selection wait until it has succeeded; when it fails, neither is built and false goes
    // back to the caller.
    buildEditPage();
    if (!bkwMaintFormTreeView::init(values)) return false;
    buildTreeChoice();
    buildStatusSelection();
    resize(760, 520);
    return true;
}

void bkwCategory2TVForm::addCursorAdapters()
{
    // The adapter starts on the first storefront's tree.
    addCursorAdapter(QStringLiteral("category2"), {}, QStringLiteral("fullName"));
    addCursorAdapter(QStringLiteral("status"), {}, QStringLiteral("Name"));
}

void bkwCategory2TVForm::addFilterFields() { addFilterField(QStringLiteral("fullname")); }

bool bkwCategory2TVForm::multipleTrees() const
{
    // Both conditions are needed: the multi-storefront flag counts for nothing while another web
    // app is the active one.
    return onBigCommerce() && bk::catalog::settingFlag("oWebApp", "lEnableMultiStorefront");
}

// ====================================================================== the storefronts' trees

void bkwCategory2TVForm::buildTreeChoice()
{
    // With a single tree nothing is made and cboTree stays null, which is what placeTreeChoice()
    // tests on each resize.
    if (!multipleTrees()) return;
    lblTree = new QLabel(QStringLiteral("Tree"), bkPage1);
    lblTree->setObjectName(QStringLiteral("lblTree"));
    lblTree->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboTree = new bkCombobox(bkPage1);
    cboTree->setObjectName(QStringLiteral("cboTree"));
    m_aCategoryTrees.clear();
    QObject* trees = bkObjectFactory::instance().make(QStringLiteral("bcCategoryTree"));
    if (trees) {
        // The array is fetched only when the query reports at least one row. Otherwise the list
        // stays empty, as cleared above, and the box has no entries. The helper object is released
        // in both cases.
        if (bk::QObjectAdapter::invoke(trees, "query", {}).toInt() > 0)
            QMetaObject::invokeMethod(trees, "getCategoryTreeArray", Q_RETURN_ARG(QVariantList, m_aCategoryTrees));
        bk::MemberKit::release(trees);
    }
    for (const QVariant& row : m_aCategoryTrees) {
        const QVariantList r = row.toList();
        // A row holds the text shown first and the tree's id second. The id becomes the item's
        // data, which chooseTree() receives later; a row with fewer than two values is skipped.
        if (r.size() >= 2) cboTree->addItem(r.value(0).toString(), r.value(1).toLongLong());
    }
    // Tree 1 is preselected when it is listed. This does not query again, because activated is
    // emitted for a choice by the user and not for setCurrentIndex().
    const int first = cboTree->findData(qlonglong(1));
    if (first >= 0) cboTree->setCurrentIndex(first);
    connect(cboTree, &QComboBox::activated, this, [this](int row) {
        bk::atBoundary([this, row] { chooseTree(int(cboTree->itemData(row).toLongLong())); }, "cboTree.activated");
    });
    // Widgets added to a parent that is already on screen stay hidden until shown, so both are
    // shown explicitly.
    lblTree->show();
    cboTree->show();
    placeTreeChoice();
}

void bkwCategory2TVForm::chooseTree(int treeId)
{
    guard("chooseTree", [&] {
        auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(oCursor());
        // An item without usable data converts to 0 and is dropped here, so the adapter keeps its
        // present tree.
        if (!categories || treeId <= 0) return;
        // The tree's id has to be set before the query, which then reads that tree's rows. The
        // click on Refresh comes last, so that the tree is rebuilt from the new rows and not from
        // the old ones.
        categories->setNWebFKTree(treeId);
        categories->query();
        cmdRefresh->click();
    });
}

bool bkwCategory2TVForm::storeDrop()
{
    auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(oCursor());
    if (!categories) return false;
    // Two kinds of target are checked before the framework stores the drop. A storefront node must
    // carry the id of the tree now loaded, read from its key after the first two characters; with
    // tree 3 loaded, a node of tree 5 is refused. A category node must be found in the adapter by
    // its pk. A target that is neither goes straight to the framework.
    const QString target = bkTreeview::nodeKey(tvSelect->targetNode());
    // The adapter holds the chosen tree's categories only: a target it does
    // not hold, or another tree's node, would give the branch a parent of
    // another storefront while it stays filed under its own.
    if (bkTreeview::isStorefrontKey(target) && target.mid(2).toInt() != categories->nWebFKTree()) return false;
    if (bkTreeview::isRecordKey(target) &&
        !categories->seek(bk::Value(bkTreeview::keyValue(target)), QStringLiteral("pk")))
        return false;
    return bkwMaintFormTreeView::storeDrop();
}

// Takes a strip of 28 pixels off the top of the tree for the label and the box. It starts from the
// tree's present geometry, so a second call without a fresh layout in between would move the tree
// down again. With the top at 60, the row sits at 60 and the tree begins at 88.
void bkwCategory2TVForm::placeTreeChoice()
{
    if (!cboTree) return;
    // A row of its own between the search row and the tree: the search
    // row is full at the form's smallest width.
    QRect tree = tvSelect->geometry();
    const int top = tree.top();
    lblTree->setGeometry(tree.left(), top, 34, 22);
    // The box takes the tree's width less the 40 pixels kept for the label, held between 80 and
    // 220: a tree 200 wide gives 160, one 400 wide gives 220 and one 100 wide gives 80.
    cboTree->setGeometry(tree.left() + 40, top, std::min(220, std::max(80, tree.width() - 40)), 22);
    // setTop() moves the upper edge only, so the tree gets shorter and its bottom stays where it
    // was.
    tree.setTop(top + 28);
    tvSelect->setGeometry(tree);
}

void bkwCategory2TVForm::resizeEvent(QResizeEvent* e)
{
    // The framework lays out first, since placeTreeChoice() works from the geometry it finds on
    // the tree.
    bkwMaintFormTreeView::resizeEvent(e);
    placeTreeChoice();
}

// ====================================================================== the edit page

void bkwCategory2TVForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = bound<bkTextBox>(bkPage2, "txtName", "name");
    txtName->setMaxLength(85);
    cmdProper = bk::forms::addNameRow(grid, bkPage2, txtName);

    pgfCategory = new bkPageFrame(bkPage2);
    pgfCategory->setObjectName(QStringLiteral("pgfCategory"));
    pageGeneral = pgfCategory->addPage(QStringLiteral("&General"));
    // The editor's page is made only while descriptions go to the store.
    if (!bk::catalog::settingFlag("oWebApp", "lDisableCategoryDescSync"))
        pageDescription = pgfCategory->addPage(QStringLiteral("&Description"));
    pageMeta = pgfCategory->addPage(QStringLiteral("&Meta Data"));
    pageStatus = pgfCategory->addPage(QStringLiteral("&Status"));
    grid->addWidget(pgfCategory, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    bkPage2->setLayout(grid);

    // The pages exist by now, and each builder fills its own. buildDescription() returns at once
    // when its page was left out above.
    buildGeneral();
    buildDescription();
    buildMeta();
    buildStatus();
}

void bkwCategory2TVForm::buildGeneral()
{
    auto* g = new QGridLayout(pageGeneral);
    int row = 0;
    chkHideOnStoreFront = bound<bkCheckBox>(pageGeneral, "chkHideOnStoreFront", "hideOnStoreFront");
    chkHideOnStoreFront->setText(QStringLiteral("Hide on storefront"));
    g->addWidget(chkHideOnStoreFront, row++, 1, 1, 3);

    lblPhoto = caption(pageGeneral, QStringLiteral("Photo"), "photoSource");
    ctrPhoto = bk::forms::makePicturePicker(pageGeneral, QStringLiteral("ctrPhoto"));
    // The picker's edit box is the part that is bound, not the panel around it. Its textChanged
    // signal also fires when code sets the text, so photoTextChanged() has to tell a load from a
    // pick.
    if (QLineEdit* box = bk::forms::pickerBox(ctrPhoto)) {
        bk::editors::bindField(box, field("photoSource"));
        connect(box, &QLineEdit::textChanged, this, [this] { photoTextChanged(); });
    }
    g->addWidget(lblPhoto, row, 0);
    if (ctrPhoto) g->addWidget(ctrPhoto, row, 1, 1, 3);
    ++row;
    txtPhoto = bound<bkTextBox>(pageGeneral, "txtPhoto", "photo");
    // The name in this box is not typed. It comes from the record, and the box is handed to
    // notePickedImage() when a photo is picked.
    txtPhoto->setEnabled(false);
    g->addWidget(txtPhoto, row++, 1, 1, 3);

    spnPriority = bound<bkSpinner>(pageGeneral, "spnPriority", "priority");
    spnPriority->setRange(-99999, 99999);
    g->addWidget(caption(pageGeneral, QStringLiteral("Priority"), "priority"), row, 0);
    g->addWidget(spnPriority, row++, 1);

    // A profile without the setting sends templates.
    if (!bk::catalog::settingFlag("oWebApp", "lDisableCategoryTemplateSync")) {
        lblTemplate = caption(pageGeneral, QStringLiteral("Template"), "template");
        lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
        cboTemplate = qobject_cast<bkCombobox*>(panel(pageGeneral, "bkwCategoryTemplateComboBox"));
        if (cboTemplate) {
            cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
            cboTemplate->setToolTip(QStringLiteral(
                "The list of values for this control is configurable. Contact Wexmora support for assistance."));
            bk::editors::bindField(cboTemplate, field("template"));
            g->addWidget(lblTemplate, row, 0);
            g->addWidget(cboTemplate, row++, 1, 1, 3);
        }
    }

    txtTaxProviderTaxCode = bound<bkTextBox>(pageGeneral, "txtTaxProviderTaxCode", "taxProviderTaxCode");
    txtTaxProviderTaxCode->setMaxLength(50);
    txtTaxProviderTaxCode->setToolTip(
        QStringLiteral("Tax Provider Tax Code\n\nThe code tells the tax provider how the products of this category are "
                       "taxed at checkout."));
    g->addWidget(caption(pageGeneral, QStringLiteral("Tax Provider Code"), "taxProviderTaxCode"), row, 0);
    g->addWidget(txtTaxProviderTaxCode, row++, 1, 1, 3);

    const struct {
        bkTextBox** box;
        const char* name;
        const char* source;
        const char* label;
    } defaults[] = {{&txtDefaultWeight, "txtDefaultWeight", "defaultWeight", "Default Weight"},
                    {&txtDefaultHeight, "txtDefaultHeight", "defaultHeight", "Default Height"},
                    {&txtDefaultWidth, "txtDefaultWidth", "defaultWidth", "Default Width"},
                    {&txtDefaultLength, "txtDefaultLength", "defaultLength", "Default Length"}};
    // The four fields fill a grid of two by two, each a label and a box. Index 0 goes to columns 0
    // and 1 of the first row, index 1 to columns 2 and 3, and indexes 2 and 3 repeat this one row
    // lower. The pointer in each entry lets the loop set the form's own member.
    for (int i = 0; i < 4; ++i) {
        const auto& d = defaults[i];
        *d.box = bound<bkTextBox>(pageGeneral, d.name, d.source);
        (*d.box)->setMaximumWidth(110);
        g->addWidget(caption(pageGeneral, QString::fromLatin1(d.label), d.source), row + i / 2, (i % 2) * 2);
        g->addWidget(*d.box, row + i / 2, (i % 2) * 2 + 1);
    }
    // Steps past the two rows the loop has used, so the stretch below falls under the last field.
    row += 2;
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(row + 1, 1);
}

void bkwCategory2TVForm::buildDescription()
{
    if (!pageDescription) return;
    auto* l = new QGridLayout(pageDescription);
    l->setContentsMargins(4, 4, 4, 4);
    // The setting picks the editor's class by its suffix: without one the name is
    // "bkwEditorXStandard".
    const QString variant = bk::catalog::settingText("oApp", "cRichTextControl", QStringLiteral("XStandard")).trimmed();
    // Made without its template row: categories have no description templates.
    QObject* made = bkObjectFactory::createInstance(QStringLiteral("bkwEditor") + variant, {true});
    auto* editor = qobject_cast<bkwEditor*>(made);
    // When the factory returns something else or nothing, the object is released and the page
    // stays empty. oEditor then remains null, and refreshCursors() passes over it.
    if (!editor) {
        bk::MemberKit::release(made);
        return;
    }
    editor->setParent(pageDescription);
    editor->setObjectName(QStringLiteral("oEditor"));
    editor->setControlSource(field("description"));
    if (editor->cmdPreview) editor->cmdPreview->hide();
    l->addWidget(editor, 0, 0);
    oEditor = editor;
}

void bkwCategory2TVForm::buildMeta()
{
    auto* g = new QGridLayout(pageMeta);
    txtTagTitle = bound<bkTextBox>(pageMeta, "txtTagTitle", "tagTitle");
    txtTagTitle->setMaxLength(240);
    txtTagMetaDescription = bound<bkTextBox>(pageMeta, "txtTagMetaDescription", "tagMetaDescription");
    txtTagMetaKeywords = bound<bkTextBox>(pageMeta, "txtTagMetaKeywords", "tagMetaKeywords");
    txtTagMetaKeywords->setMaxLength(254);
    g->addWidget(caption(pageMeta, QStringLiteral("Title"), "tagTitle"), 0, 0);
    g->addWidget(txtTagTitle, 0, 1, 1, 3);
    g->addWidget(caption(pageMeta, QStringLiteral("Meta Description"), "tagMetaDescription"), 1, 0);
    g->addWidget(txtTagMetaDescription, 1, 1, 1, 3);
    g->addWidget(caption(pageMeta, QStringLiteral("Char count:")), 2, 0);
    txtCharCount = new bkTextBox(pageMeta);
    txtCharCount->setObjectName(QStringLiteral("txtCharCount"));
    txtCharCount->setReadOnly(true);
    // The count is for reading only, so it is kept out of the Tab order and cannot take the focus
    // on a click.
    txtCharCount->setFocusPolicy(Qt::NoFocus);
    txtCharCount->setMaximumWidth(60);
    g->addWidget(txtCharCount, 2, 1);
    // textEdited fires only for the user's typing. The count for a newly shown record comes from
    // the call in refreshCursors().
    connect(txtTagMetaDescription, &QLineEdit::textEdited, this, [this] { refreshCharCount(); });
    g->addWidget(caption(pageMeta, QStringLiteral("Meta Keywords"), "tagMetaKeywords"), 3, 0);
    g->addWidget(txtTagMetaKeywords, 3, 1, 1, 3);

    // The feed panel binds what the category table has and leaves the rest
    // out of the Tab order.
    ctrGoogle = panel(pageMeta, "ctrGoogle");
    if (ctrGoogle) {
        ctrGoogle->setObjectName(QStringLiteral("ctrGoogle"));
        g->addWidget(ctrGoogle, 4, 0, 1, 4);
    }
    chkIsRestricted = bound<bkCheckBox>(pageMeta, "chkIsRestricted", "isRestricted");
    chkIsRestricted->setText(QStringLiteral("Contains restricted product"));
    g->addWidget(chkIsRestricted, 5, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
}

void bkwCategory2TVForm::buildStatus()
{
    auto* s = new QGridLayout(pageStatus);
    ctrStatus = panel(pageStatus, "bkwStatus");
    if (auto* status = qobject_cast<bkwStatus*>(ctrStatus)) {
        bk::forms::bindStatusPanel(status, kAlias, "webPK");
        // The audit button is made as a child of the status panel, and placeButton() lets the
        // panel position it. Without a status panel there is no button either.
        cmdAuditLog = panel(status, "cmdAuditLog");
        if (cmdAuditLog) {
            cmdAuditLog->setObjectName(QStringLiteral("cmdAuditLog"));
            status->placeButton(cmdAuditLog);
        }
        s->addWidget(status, 0, 0, 1, 2);
    }
    ctrFullName = qobject_cast<bkDisplayTextBoxWithCopyButton*>(panel(pageStatus, "bkDisplayTextBoxWithCopyButton"));
    // Should the factory not supply this control, it is constructed directly and its init() is
    // called here, so ctrFullName is set from this point on.
    if (!ctrFullName) {
        ctrFullName = new bkDisplayTextBoxWithCopyButton(pageStatus);
        ctrFullName->init();
    }
    ctrFullName->setObjectName(QStringLiteral("ctrFullName"));
    ctrFullName->setMinimumHeight(26);
    s->addWidget(caption(pageStatus, QStringLiteral("Category Fullname"), "fullName"), 1, 0);
    s->addWidget(ctrFullName, 1, 1);
    s->setColumnStretch(1, 1);
    s->setRowStretch(2, 1);
}

void bkwCategory2TVForm::buildStatusSelection()
{
    // Only B2B Wave keeps statuses of categories; the panel binds to the
    // form's adapter, so it is made once the adapters are there.
    if (bk::catalog::settingText("oApp", "cWebApp").trimmed() != QLatin1String("B2BWave")) return;
    // The leading colons name the class: inside this form the plain name means the member pointer
    // of the same name.
    auto* selection = new ::ctrStatusSelection(pageGeneral);
    selection->setObjectName(QStringLiteral("ctrStatusSelection"));
    // A panel that cannot initialise is deleted and the member stays null, so the page simply goes
    // without it.
    if (!selection->init()) {
        delete selection;
        return;
    }
    // rowCount() gives the first row after all those buildGeneral() used, so the panel cannot land
    // on top of another field.
    if (auto* g = qobject_cast<QGridLayout*>(pageGeneral->layout())) g->addWidget(selection, g->rowCount(), 0, 1, 4);
    ctrStatusSelection = selection;
}

// ====================================================================== showing the record

void bkwCategory2TVForm::refreshCursors()
{
    // The values shown are the record's, not a change by the user.
    m_showing = true;
    // The search covers widgets at every depth of the page, and those without a bound source, such
    // as captions, are passed over.
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    // These panels are held as plain widgets, so their refresh is called by name. The ones a
    // setting or a failed creation left out are null and skipped.
    for (QWidget* p : {ctrGoogle, ctrStatus, oEditor, ctrStatusSelection})
        if (p) QMetaObject::invokeMethod(p, "refresh");
    // The full name's control is not bound to a field, so its text is set by hand from the
    // adapter.
    if (bkCursorAdapter* main = oCursor(); main && ctrFullName)
        ctrFullName->txtDisplay->setText(text(main->getValue(QStringLiteral("fullName"))).trimmed());
    refreshPhotoControls();
    // Setting the text from code does not emit textEdited, so the count has to be refreshed here.
    refreshCharCount();
    m_showing = false;
}

void bkwCategory2TVForm::refreshPhotoControls()
{
    // Shows or hides the photo's label, picker and name together. On a BigCommerce store without
    // Stencil, an fkParent of 0 hides them and an fkParent of 12 shows them; on other stores they
    // are visible whatever the parent is.
    bkCursorAdapter* main = oCursor();
    const bool hasParent = main && main->getValue(QStringLiteral("fkParent")).toInt() != 0;
    // A top-level category of a BigCommerce store has a photo only with the
    // Stencil templates.
    const bool shown = !onBigCommerce() || bk::catalog::settingFlag("oWebApp", "lStencilTemplate") || hasParent;
    for (QWidget* w : {static_cast<QWidget*>(lblPhoto), ctrPhoto, static_cast<QWidget*>(txtPhoto)})
        if (w) w->setVisible(shown);
}

// The bands are: black for 0, amber for 1 to 49, green for 50 to 149, amber again for 150 to 160,
// and red from 161 on. The order of the tests matters, as each relies on the smaller counts having
// returned already.
QColor bkwCategory2TVForm::countColour(int characters)
{
    const QColor amber(216, 153, 7), green(0, 170, 0);
    if (characters <= 0) return Qt::black;
    if (characters < 50) return amber;
    if (characters < 150) return green;
    // At the store's limit of 160 it still fits: a warning, not an error.
    if (characters <= 160) return amber;
    return QColor(255, 0, 0);
}

void bkwCategory2TVForm::refreshCharCount()
{
    if (!txtCharCount) return;
    // Blanks at the end are not counted, while those at the start and between words are: "Blue
    // shoes" followed by two blanks counts 10. Only this local copy is cut, so the user can go on
    // typing after a blank.
    QString typed = txtTagMetaDescription->text();
    while (!typed.isEmpty() && typed.back().isSpace()) typed.chop(1);
    const int count = int(typed.size());
    txtCharCount->setText(QString::number(count));
    QPalette p = txtCharCount->palette();
    p.setColor(QPalette::Text, countColour(count));
    txtCharCount->setPalette(p);
}

void bkwCategory2TVForm::photoTextChanged()
{
    // Loading a record changes the box's text as well; without this test, merely showing a
    // category could mark its photo as changed.
    if (m_showing) return;
    bk::forms::notePickedImage(oCursor(), ctrPhoto, "photoChanged", "photo", txtPhoto);
}

// ====================================================================== editing

void bkwCategory2TVForm::edit(bool add)
{
    guard("edit", [&] {
        if (!add) {
            bkMaintForm::edit(false);
            return;
        }
        // The root and the storefronts carry no record: key 0, the top. So
        // does a category of another storefront's tree, which the adapter
        // does not hold: the new one belongs to the tree chosen.
        bkCursorAdapter* main = oCursor();
        int64_t parent = bkTreeview::keyValue(bkTreeview::nodeKey(tvSelect->currentItem()));
        // The parent is looked up before the add begins, so the seek cannot move the adapter off
        // the new record that replace() writes to further down.
        if (parent != 0 && (!main || !main->seek(bk::Value(parent), QStringLiteral("pk")))) parent = 0;
        bkMaintForm::edit(true);
        // If the framework did not go into adding, there is no new record, and writing fkParent
        // would change an existing category.
        if (!main || !lAdding()) return;
        main->replace(QStringLiteral("fkParent"), bk::Value(parent));
        // The parent was set after the framework's add, and the photo controls depend on it, so
        // the page is shown again.
        refreshCursors();
    });
}

void bkwCategory2TVForm::find(const QVariant& value, const QString& tag)
{
    // The search text is trimmed and put in upper case before the framework looks it up: " shoes "
    // is searched as "SHOES".
    bkMaintForm::find(value.toString().trimmed().toUpper(), tag);
}

bool bkwCategory2TVForm::validate()
{
    // The colon is tested on the text as typed, the blank name on its trimmed form, so a name of
    // spaces alone is refused too. The first reason found is posted, the focus goes to the name
    // and false is returned.
    const QString name = txtName->text();
    QString refusal;
    if (name.contains(QLatin1Char(':')))
        refusal = QStringLiteral("Category names cannot contain a colon.");
    else if (name.trimmed().isEmpty())
        refusal = QStringLiteral("Category names cannot be blank.");
    if (refusal.isEmpty()) return true;
    bk::AppServices::current().postMessage(refusal);
    txtName->setFocus();
    return false;
}

bool bkwCategory2TVForm::save()
{
    if (bkCursorAdapter* main = oCursor()) {
        const QString source = text(main->getValue(QStringLiteral("photoSource"))).trimmed();
        const QString copy = bk::forms::copyPickedImage(source, oWait);
        // The record is written only when copying gave another name than the one it holds. This
        // comes before the framework's save, so that the new name is stored along with the other
        // changes.
        if (copy != source) main->replace(QStringLiteral("photoSource"), bk::Value(copy.toStdString()));
        // Every saved category with a photo sends it again at its next sync.
        if (onBigCommerce() && !copy.isEmpty()) main->replace(QStringLiteral("photoChanged"), bk::Value(true));
    }
    return bkMaintForm::save();
}

void bkwCategory2TVForm::postSave()
{
    bkCursorAdapter* main = oCursor();
    // The key is noted before the query below, which reloads the rows and need not leave the
    // adapter on the saved record. With no current record it is 0, and nothing is selected again
    // afterwards.
    const int64_t key = main && !main->eof() ? main->getPK() : 0;
    // Full names the save changed are read back.
    if (main) main->query();
    bkwMaintFormTreeView::postSave();
    if (!main || key == 0) return;
    // This object must stay a named local: it holds until the function ends, and so covers both
    // the seek and the selection in the tree.
    bk::ui::RefreshTimerOff off;
    main->seek(bk::Value(key), QStringLiteral("pk"));
    tvSelect->selectKey(main->getTVKey(key));
}
