// The family form's Members and Options pages and its "Clear options"
// command: products become members and are detached again, each member is
// edited in the member editor, and the family's options are kept and, on
// the store, cleared for the next sync to rebuild.

#include "bkwFamilyForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "DataSession.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "StoredRows.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditorButton.h"
#include "bkGrid.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkWaitMessage.h"
#include "bkwEditPageParts.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwModalDialog.h"
#include "bkwProductCursorAdapter.h"
#include "bkwWebFormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The Options page joins this alias with a dot and a field name to form the source a control is
// bound to, so n = 1 gives "bkfamily.attribute1Label".
const QString kAlias = QStringLiteral("bkfamily");

// A value that is not text, such as a number, comes back as an empty string, so callers can
// compare the result or test it with isEmpty without checking its type first.
QString trimmedText(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.toString()).trimmed() : QString(); }

bool isBigCommerce() { return bk::catalog::settingText("oApp", "cWebApp").trimmed() == QLatin1String("BigCommerce"); }

// The application's caption for a family field, else the one given.
QString captionFor(const QString& field, const QString& fallback)
{
    QObject* app = bk::QObjectAdapter::globalObject("oApp");
    // The signature has to be spelled in Qt's normalized form, without spaces, for indexOfMethod
    // to find it. An application object without the method gives -1 and the fallback is used; an
    // invocation that fails leaves caption empty and ends at the fallback too.
    if (!app || app->metaObject()->indexOfMethod("getCaption(QString,QString)") < 0) return fallback;
    QString caption;
    QMetaObject::invokeMethod(app, "getCaption", Q_RETURN_ARG(QString, caption), Q_ARG(QString, QStringLiteral("family.") + field),
                              Q_ARG(QString, fallback));
    return caption.isEmpty() ? fallback : caption;
}

} // namespace

// ====================================================================== Members page

void bkwFamilyForm::buildMembersPage(bkPage* page)
{
    auto* box = new QVBoxLayout(page);
    grdMembers = new bkGrid(page);
    grdMembers->setObjectName(QStringLiteral("grdMembers"));
    grdMembers->setProperty("name", QStringLiteral("grdMembers"));
    grdMembers->init();
    connect(grdMembers, &QAbstractItemView::doubleClicked, this, [this] { editMember(); });
    box->addWidget(grdMembers, 1);
    auto* row = new QHBoxLayout();
    row->addWidget(bk::forms::caption(page, QStringLiteral("SKU/Filter")));
    txtSKUFilter = new bkTextBox(page);
    txtSKUFilter->setObjectName(QStringLiteral("txtSKUFilter"));
    txtSKUFilter->setMaxLength(80);
    row->addWidget(txtSKUFilter, 1);
    // The helper borrows page and row by reference and lives only while the page is built. What
    // stays with a button is its action, which captures nothing but the form. Buttons line up in
    // the order of the calls below.
    const auto button = [&](const char* name, const QString& caption, std::function<void()> action) {
        auto* b = new bk::forms::FormButton(page, caption, std::move(action));
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(84, 26);
        b->init();
        row->addWidget(b);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("Add"), [this] { addMember(); });
    cmdAdd->setVisible(m_lCanAdd);
    cmdRemove = button("cmdRemove", QStringLiteral("Remove"), [this] { removeMember(); });
    cmdEdit = button("cmdEdit", QStringLiteral("Edit"), [this] { editMember(); });
    box->addLayout(row);
    // Runs last because it needs cmdRemove and cmdEdit to exist; from here on the two are enabled
    // according to the member list.
    refreshMemberButtons();
}

void bkwFamilyForm::refreshMemberButtons()
{
    // cmdRemove stands for the whole page: before buildMembersPage has run there is nothing to
    // enable. cmdEdit needs no test of its own, as it is set right after cmdRemove and before the
    // first call from there.
    if (!cmdRemove) return;
    bkCursorAdapter* members = table("bkfamilyproduct");
    // Visible rows are what counts: a member cursor that is missing, closed or without a visible
    // row turns both buttons off, so they go grey once the last member is removed.
    const bool any = members && members->isOpen() && !members->visibleRows().empty();
    cmdRemove->setEnabled(any);
    cmdEdit->setEnabled(any);
}

// Turns the typed text into a SKU. An exact match among the visible products wins at once and the
// picker never opens; otherwise the text becomes the picker's filter. An empty result means that
// nothing was chosen, and addMember then adds nothing.
QString bkwFamilyForm::pickProduct(const QString& typed)
{
    auto* products = table("bkproduct");
    const QString wanted = typed.trimmed().toUpper();
    if (!wanted.isEmpty() && products && products->isOpen()) {
        bk::CursorPtr c = products->cursor();
        for (bk::RecNo r : products->visibleRows()) {
            // Both sides are trimmed and upper-cased, so "ab-1 " finds "AB-1", while "AB" does not
            // and goes on to the picker. The filter box is cleared only on such a match, and the
            // SKU is returned as the product row spells it, not as it was typed.
            if (trimmedText(c->value(r, "sku")).toUpper() != wanted) continue;
            txtSKUFilter->clear();
            return trimmedText(c->value(r, "sku"));
        }
    }
    // The picker offers only products that sync by themselves: members of
    // families are left out by its own filter.
    DialogPtr picker(bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("bkwProductPicker2")));
    if (!picker) return {};
    picker->setProperty("oProducts", QVariant::fromValue<QObject*>(products));
    picker->setProperty("cFilter", typed.trimmed());
    // The tally is read after the products and the filter are set, since it tells whether the
    // picker has anything to offer. With zero the dialog is not shown and the result is empty.
    if (picker->property("nTally").toInt() <= 0) return {};
    QMetaObject::invokeMethod(picker.get(), "show", Q_ARG(int, 1));
    return picker->property("cSKU").toString().trimmed();
}

// Finds a SKU, makes that product a member and opens it in the member editor. addProduct has
// already saved the membership when the editor opens, so leaving the editor without saving keeps
// the product in the family.
void bkwFamilyForm::addMember()
{
    guard("addMember", [&] {
        const QString sku = pickProduct(txtSKUFilter->text().toUpper());
        if (!sku.isEmpty() && addProduct(sku)) {
            // editProduct takes no SKU and opens the row the member cursor stands on, so the list
            // is refreshed with the new SKU before it. The second refresh is needed only when the
            // editor saved something.
            refreshMemberCursor(grdMembers, sku);
            if (editProduct()) refreshMemberCursor(grdMembers, sku);
            refreshMemberButtons();
        }
        txtSKUFilter->setFocus();
    });
}

// Makes an existing product a member by writing the family's key into it. The refusals come first
// and return before the product is touched: a family still unsaved, an unknown SKU, a product
// owned by another family. False means that no member was added.
bool bkwFamilyForm::addProduct(const QString& sku)
{
    return guardOr("addProduct", false, [&] {
        bk::AppServices& app = bk::AppServices::current();
        // Members point at the family through its key, so a family still being added is stored
        // first, if the user agrees.
        if (lAdding()) {
            if (app.getUserValue(QStringLiteral("Family record must be saved to add members.  Do you wish to save?"),
                                 QStringLiteral("L"), false)
                    .toBool())
                storeNewFamily();
            refreshEditPage();
        }
        // The state is asked again rather than the answer remembered: this catches both a user who
        // declined and a save that left the family still in adding mode.
        if (lAdding()) {
            app.postMessage(QStringLiteral("Add cancelled."));
            return false;
        }
        auto* products = qobject_cast<bkwProductCursorAdapter*>(table("bkproduct"));
        // With a field width of 10, "ab-1" becomes "AB-1" and six spaces, which "AB-10" cannot
        // match. leftJustified does not cut a text already longer than the width. Because of the
        // padding, the test for a blank SKU below has to trim again.
        QString wanted = sku.trimmed().toUpper();
        // Padded to the field's width: the seek matches the whole SKU, never a longer one it begins.
        if (products && products->isOpen())
            if (bk::CursorPtr c = products->cursor(); c && c->schema().has("sku"))
                wanted = wanted.leftJustified(c->schema().field(std::size_t(c->schema().indexOf("sku"))).width, QLatin1Char(' '));
        if (!products || !products->isOpen() || wanted.trimmed().isEmpty() ||
            !products->seek(bk::Value(wanted.toStdString()), QStringLiteral("sku"))) {
            app.postMessage(QStringLiteral("SKU \"") + sku + QStringLiteral("\" unavailable or does not exist."));
            return false;
        }
        // A member of another family would keep that family's variant keys
        // and be written into its variant on the store.
        if (const int64_t owner = products->getValue(QStringLiteral("fkFamily")).toInt(); owner != 0 && owner != familyKey()) {
            // Reached only for a product owned by some other family. Owner 0 and this family's own
            // key pass, so adding a SKU that is already a member goes through the same writes
            // again. If the owner's row is not found, the name stays empty and the message shows
            // empty quotes.
            QString name;
            if (bk::CursorPtr f = bk::catalog::readStored(*oCursor(), "select name from family where pk = ?1", {bk::Value(owner)});
                f && f->reccount() > 0)
                name = bk::catalog::storedText(f->value(1, 0)).trimmed();
            app.postMessage(QStringLiteral("SKU \"") + trimmedText(products->getValue(QStringLiteral("sku"))) +
                            QStringLiteral("\" belongs to family \"") + name + QStringLiteral("\". Remove it from that family first."));
            return false;
        }
        oWait->waitMessage(QStringLiteral("Adding member..."));
        // The seek above left the cursor on the product, and these values go into that row.
        // updateFromProduct is handed the record after them, so it gets the product with its new
        // family key, and save follows once the form is refreshed.
        products->replace(QStringLiteral("fkFamily"), bk::Value(familyKey()));
        products->replace(QStringLiteral("active"), bk::Value(true));
        products->replace(QStringLiteral("useFamilyPrice"), bk::Value(bk::catalog::settingFlag("oApp", "lUseFamilyPrice")));
        if (auto* families = qobject_cast<bkwFamilyCursorAdapter*>(oCursor())) families->updateFromProduct(products->getRecord());
        refreshTextTemplateCursor();
        if (bk::catalog::settingFlag("oWebApp", "lUseMultiImage") || bk::catalog::settingFlag("oWebApp", "lPluginMultipleImage"))
            refreshImageCursor(ctrImages && bk::QObjectAdapter::hasMethod(ctrImages, "setupList") ? ctrImages : nullptr, false);
        refreshEditPage();
        products->save();
        products->goTop();
        oWait->clear();
        return true;
    });
}

// The refresh is given no SKU because the row it would name has just left the list. The filter box
// is emptied and takes the focus whether or not the removal worked.
void bkwFamilyForm::removeMember()
{
    guard("removeMember", [&] {
        if (removeProduct()) {
            refreshMemberCursor(grdMembers);
            refreshMemberButtons();
            refreshEditPage();
        } else {
            bk::AppServices::current().postMessage(QStringLiteral("Remove failed."));
        }
        txtSKUFilter->clear();
        txtSKUFilter->setFocus();
    });
}

void bkwFamilyForm::editMember()
{
    guard("editMember", [&] {
        bkCursorAdapter* members = table("bkfamilyproduct");
        // Noted before the editor opens, so that the refresh after a save can be told which member
        // to return to. It is empty when there is no current row, but then editProduct returns
        // false and the refresh is skipped.
        const QString sku = members && members->isOpen() && !members->eof() ? trimmedText(members->getValue(QStringLiteral("sku"))) : QString();
        if (editProduct()) refreshMemberCursor(grdMembers, sku);
        refreshMemberButtons();
        grdMembers->setFocus();
    });
}

// Opens the current member in the member editor and returns whether it was saved. After a save
// that changed the swap image, the user may carry that image over to members sharing an option
// value.
bool bkwFamilyForm::editProduct()
{
    return guardOr("editProduct", false, [&] {
        auto* members = qobject_cast<bkwFamilyProductCursorAdapter*>(table("bkfamilyproduct"));
        if (!members || !members->isOpen() || members->eof()) return false;
        members->recordRefresh();
        // Declared outside the block because the editor and the session scope both end with it.
        // The editor is created after the scope and so destroyed before it, still inside the
        // member list's session. The question about swap images comes once both are gone.
        bool saved = false, swapped = false;
        {
            // The editor's controls find the member list by its alias in this session.
            bk::SessionScope scope(members->workSession());
            DialogPtr editor(bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("bkwFamilyMemberForm"),
                                                        {QVariant::fromValue<QObject*>(members)}));
            if (!editor) return false;
            QMetaObject::invokeMethod(editor.get(), "show", Q_ARG(int, 1));
            saved = editor->property("lSaved").toBool();
            swapped = editor->property("lSwapImageUpdated").toBool();
        }
        if (!saved) return false;
        bk::AppServices& app = bk::AppServices::current();
        if (swapped && app.yesNo(QStringLiteral("The swap image for this product was changed. Do you\n"
                                                "wish to update swap images for matching members?"))) {
            DialogPtr picker(bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("bkwFamilyOptionPicker")));
            if (picker) {
                const bk::RecordPtr member = members->getRecord();
                picker->setProperty("oMemberRecord", QVariant::fromValue(member));
                picker->setProperty("oFamilyRecord", QVariant::fromValue(oCursor()->getRecord()));
                QMetaObject::invokeMethod(picker.get(), "show", Q_ARG(int, 1));
                // An option of 0 or less counts as no choice, just like a cancelled picker: the
                // other members' swap images are left alone. The method still returns true, as the
                // member itself was saved.
                const int option = picker->property("nOption").toInt();
                if (!picker->property("lCancelled").toBool() && option > 0)
                    members->updateAllSwapImageSource(option, picker->property("cOptionValue").toString(),
                                                      trimmedText(member->get("photoImageSource")));
            }
        }
        return true;
    });
}

// ====================================================================== Options page

void bkwFamilyForm::buildOptionsPage(bkPage* page)
{
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 8, 8, 8);
    const bool bc = isBigCommerce();
    // An option takes two grid rows, the second one for its type and Google boxes: n = 1 uses rows
    // 0 and 1, n = 2 rows 2 and 3, n = 3 rows 4 and 5. The counter moves on even when a panel is
    // missing, and ends at 6, the row that takes the spare height.
    int row = 0;
    for (int n = 1; n <= 3; ++n) {
        // Field, control and caption names count from 1, the member arrays from 0: n = 2 binds
        // "attribute2Label" to txtLabel[1].
        const int i = n - 1;
        const QString num = QString::number(n);
        const QString labelField = QStringLiteral("attribute%1Label").arg(n);
        const QString valuesField = QStringLiteral("attribute%1Values").arg(n);
        txtLabel[i] = bk::forms::boundControl<bkTextBox>(page, ("txtLabel" + num.toStdString()).c_str(), kAlias + QLatin1Char('.') + labelField);
        txtLabel[i]->setMaxLength(50);
        g->addWidget(bk::forms::caption(page, captionFor(labelField, QStringLiteral("Label ") + num)), row, 0);
        g->addWidget(txtLabel[i], row, 1);
        edtValues[i] = bk::forms::boundControl<bkCommaDelimitedEditBox>(page, ("edtValues" + num.toStdString()).c_str(),
                                                                        kAlias + QLatin1Char('.') + valuesField);
        // The sort button gets this same name in cEditBox below, so the two strings must stay
        // equal for the button to find its box.
        edtValues[i]->setName(QStringLiteral("edtValues") + num);
        edtValues[i]->setMaximumHeight(48);
        // The tidy on leaving and the sort button replace the text without
        // typing: the list reaches the family row all the same.
        connect(edtValues[i], &QPlainTextEdit::textChanged, this, [box = edtValues[i]] {
            // Writing only on a difference keeps a text that was just loaded from the row from
            // being written straight back. With "Red,Blue" stored, a sort to "Blue,Red" differs
            // and is written. When the stored value is not text, nothing is written.
            const bk::Value stored = bk::editors::fieldValue(box);
            if (stored.isText() && QString::fromStdString(stored.text()) != box->toPlainText())
                bk::editors::writeField(box, box->toPlainText());
        });
        g->addWidget(bk::forms::caption(page, captionFor(valuesField, QStringLiteral("Values ") + num)), row, 2);
        g->addWidget(edtValues[i], row, 3);
        auto* sort = new bkEditorSortButton(page);
        sort->setObjectName(QStringLiteral("cmdSortValues") + num);
        sort->setProperty("cEditBox", QStringLiteral("edtValues") + num);
        sort->init();
        cmdSortValues[i] = sort;
        g->addWidget(sort, row, 4);
        ++row;
        if (bc) {
            const QString typeField = QStringLiteral("attribute%1DisplayType").arg(n);
            if ((cboDisplayType[i] = panel(QStringLiteral("bkwAttributeDisplayTypeComboBox"), page))) {
                cboDisplayType[i]->setObjectName(QStringLiteral("cboDisplayType") + num);
                bk::editors::bindField(cboDisplayType[i], kAlias + QLatin1Char('.') + typeField);
                g->addWidget(bk::forms::caption(page, captionFor(typeField, QStringLiteral("Type ") + num)), row, 0);
                g->addWidget(cboDisplayType[i], row, 1);
            }
        }
        const QString googleField = QStringLiteral("googleAttribute%1").arg(n);
        if ((cboGoogle[i] = panel(QStringLiteral("cboGoogleAttribute"), page))) {
            cboGoogle[i]->setObjectName(QStringLiteral("cboGoogle") + num);
            cboGoogle[i]->setMinimumWidth(120);
            bk::editors::bindField(cboGoogle[i], kAlias + QLatin1Char('.') + googleField);
            if (bc) {
                auto* caption = bk::forms::caption(page, captionFor(googleField, QStringLiteral("Google Attrib")));
                if (n == 1) lblGoogle = caption;
                g->addWidget(caption, row, 2);
            }
            g->addWidget(cboGoogle[i], row, 3, Qt::AlignLeft);
        }
        ++row;
    }
    g->setRowStretch(row, 1);
    g->setColumnStretch(3, 1);
}

// ====================================================================== Clear options

void bkwFamilyForm::placeClearOptions()
{
    // The button is made once, hidden, and only moved on later calls, so this can run again
    // whenever the page changes size. On a page 600 high its top edge lands at 600 - 34 - 84 =
    // 482, in line with the left edge of cmdSync.
    if (!cmdClearOptions) {
        cmdClearOptions = new bk::forms::PopupButton(bkPage1, QStringLiteral("Clear options"), [this] { clearOptions(); });
        cmdClearOptions->setObjectName(QStringLiteral("cmdClearOptions"));
        cmdClearOptions->setProperty("nTimeout", 500);
        cmdClearOptions->init();
        cmdClearOptions->hide();
    }
    if (cmdSync) cmdClearOptions->setGeometry(cmdSync->x(), bkPage1->height() - 34 - 84, 84, 26);
}

// Entering shows the button and stops its timeout; leaving only starts the timeout, so the button
// is not hidden here at once.
void bkwFamilyForm::clearOptionsHover(const QEvent* event)
{
    if (!cmdClearOptions) return;
    if (event->type() == QEvent::Enter) {
        bkCursorAdapter* main = oCursor();
        // The four store keys are added up, so one that is set is enough: an option set of 12 and
        // three zeros give 12. A product number above 0 is needed as well. Without these the
        // button still appears, but disabled.
        int64_t keys = 0;
        const bool open = main && main->isOpen() && !main->eof();
        if (open)
            for (const char* f : {"webFKOptionSet", "webFKOption1", "webFKOption2", "webFKOption3"})
                keys += main->getValue(QString::fromLatin1(f)).toInt();
        cmdClearOptions->setEnabled(open && main->getValue(QStringLiteral("productNumber")).toInt() > 0 && keys > 0);
        cmdClearOptions->show();
        cmdClearOptions->raise();
        cmdClearOptions->stopTimeout();
    } else if (event->type() == QEvent::Leave) {
        cmdClearOptions->startTimeout();
    }
}

// Clears the options on the store first and the local keys after it. If the store does not
// confirm, the keys stay in the family row, so the command remains available for another try.
void bkwFamilyForm::clearOptions()
{
    guard("clearOptions", [&] {
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen() || main->eof()) return;
        bk::AppServices& app = bk::AppServices::current();
        oWait->waitMessage(QStringLiteral("Clearing options..."));
        bool cleared = false;
        if (QObject* web = bk::editors::makeInSession(nullptr, *privateSession(), QStringLiteral("bcFamily"))) {
            web->setProperty("oLocalRecord", QVariant::fromValue(main->getRecord()));
            // Only a logical true counts as success. An answer of another type, or a bcFamily
            // object that could not be made, leaves cleared false and ends in the failure message.
            const bk::Value answer = bk::QObjectAdapter::invoke(web, "clearOptions", {});
            cleared = answer.isLogical() && answer.logical();
            bk::MemberKit::release(web);
        }
        if (cleared) {
            // With the four keys at 0 their sum in clearOptionsHover is 0 too, so the button is
            // disabled the next time it is shown for this family.
            for (const char* f : {"webFKOption1", "webFKOption2", "webFKOption3", "webFKOptionSet"})
                main->replace(QString::fromLatin1(f), bk::Value(int64_t(0)));
            main->save();
            app.postMessage(QStringLiteral("Options cleared. Sync family to rebuild options."));
        } else {
            app.postMessage(QStringLiteral("Options failed to clear. Contact Wexmora support for assistance."));
        }
        oWait->clear();
    });
}
