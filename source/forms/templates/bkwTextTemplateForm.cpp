/*
 * Edits text templates and keeps the links to them in product and family texts in step with their
 * names. init builds the edit page, runs the base init, then makes the product and family tables,
 * the Rename button and the editor. A rename goes from renameTextTemplate, which asks for the
 * name, through renameTo, which owns the transaction, to rewriteLinks, once for products and once
 * for families. The tables work in the form's private session, so one rollback covers the template
 * and its users.
 */
#include "bkwTextTemplateForm.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "CursorAdapterRows.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "Expr.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "StoredRows.h"
#include "bkCheckBox.h"
#include "bkHTMLEditorButtons.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkInputBoxForm.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwEditor.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "bkwEditPageParts.h"
#include "bkwWebFormParts.h"

#include <QGridLayout>
#include <QLabel>

using bk::Value;
using bk::catalog::storedText;

namespace {

const QString kAlias = QStringLiteral("bktexttemplate");
// A link is this marker, the template's name and a closing at sign: "@templateWinter@" for the
// template Winter. The closing sign keeps that link from matching "@templateWinter Sale@".
const QString kMarker = QStringLiteral("@template");

// field("text") gives "bktexttemplate.text", the source a control is bound to.
QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

// Only the end is trimmed: "Winter  " becomes "Winter", while leading blanks stay part of the
// name.
QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

template <typename T>
T* bound(QWidget* parent, const char* name, const char* source)
{
    return bk::forms::boundControl<T>(parent, name, field(source));
}

// Made in the form's data session beside its own adapters, under an alias of
// its own, so the template table's re-save of the users never moves it.
bkCursorAdapter* tableOf(const QString& key, bk::DataSession& session)
{
    bkCursorAdapter* table = bk::ui::makeCursorAdapter(key, {}, session);
    // The null is passed on to m_products or m_families, and rewriteLinks then fails a rename that
    // has links to rewrite.
    if (!table) return nullptr;
    table->setProperty("lGenerateUniqueAlias", true);
    table->setUniqueAlias();
    table->setProperty("lAutoQuery", true);
    return table;
}

// Whether another template than key has the name, case aside; says so when
// it has. Against the stored templates, not the grid's rows: a filtered grid
// would hide the other one.
bool refuseTakenName(bkCursorAdapter& templates, const QString& name, int64_t key)
{
    // The template's own row is told apart by its key, so a change of case alone, "winter" to
    // "Winter", is not refused.
    const bk::CursorPtr rows = bk::catalog::readStored(templates, "select pk, name from textTemplate");
    for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r)
        if (rows->value(r, "pk").toInt() != key && storedText(rows->value(r, "name")).toLower() == name.toLower()) {
            bk::AppServices::current().postMessage(QStringLiteral("A template called \"") + name +
                                                   QStringLiteral("\" already exists."));
            return true;
        }
    return false;
}

} // namespace

bkwTextTemplateForm::bkwTextTemplateForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Text Templates"));
    m_lAutoDeleteWebObject = false;
    m_lCanAdd = true;
    m_lCanDelete = true;
    // Single shot: renameTo starts it after a commit and stops it when the next rename begins.
    tmrRenameDone = new QTimer(this);
    tmrRenameDone->setObjectName(QStringLiteral("tmrRenameDone"));
    tmrRenameDone->setSingleShot(true);
    tmrRenameDone->setInterval(1000);
    connect(tmrRenameDone, &QTimer::timeout, this, [this] { oWait->clear(); });
}

bool bkwTextTemplateForm::init(const QVariantList& values)
{
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    m_products = tableOf(QStringLiteral("product"), *privateSession());
    // A member's text is its own: a link left in it would name no template.
    if (m_products) m_products->setProperty("lAllProducts", true);
    m_families = tableOf(QStringLiteral("family"), *privateSession());
    // Made only after the base init, so resizeEvent must allow for a form without it. The grid
    // page is refreshed after a failed or cancelled rename as well.
    cmdRename = new bk::forms::FormButton(bkPage1, QStringLiteral("&Rename"), [this] {
        renameTextTemplate();
        refreshGridPage();
    });
    cmdRename->setObjectName(QStringLiteral("cmdRename"));
    cmdRename->init();
    // Uses the private session and the layout buildEditPage made, so it has to come after both.
    makeEditor();
    resize(760, 520);
    return true;
}

QObject* bkwTextTemplateForm::oProductsObject() const { return m_products.data(); }

QObject* bkwTextTemplateForm::oFamiliesObject() const { return m_families.data(); }

void bkwTextTemplateForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("textTemplate"), {}, QStringLiteral("OEM"));
}

void bkwTextTemplateForm::addFilterFields()
{
    addFilterField(QStringLiteral("name"));
    addFilterField(QStringLiteral("oem"));
}

void bkwTextTemplateForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    if (!cmdRename) return;
    // The places are 92 pixels apart from x = 8. Rename takes the fourth, at 284, or the fifth, at
    // 376, when there is an Activate button.
    int x = 8 + 3 * 92;
    if (cmdActivate) x += 92;
    cmdRename->setGeometry(x, bkPage1->height() - 34, 84, 26);
}

void bkwTextTemplateForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = bound<bkTextBox>(bkPage2, "txtName", "name");
    // The box stops at 40 characters; renameTo checks the same limit itself, because its name
    // comes from a prompt or a caller and not from this box.
    txtName->setMaxLength(kNameWidth);
    grid->addWidget(bk::forms::caption(bkPage2, QStringLiteral("Name")), 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);

    txtOEM = bound<bkTextBox>(bkPage2, "txtOEM", "oem");
    txtOEM->setReadOnly(true);
    cmdOEM = new bk::forms::FormButton(bkPage2, QStringLiteral("..."), [this] { pickBrand(); });
    cmdOEM->setObjectName(QStringLiteral("cmdOEM"));
    cmdOEM->setToolTip(QStringLiteral("Select OEM"));
    cmdOEM->setFixedWidth(32);
    cmdOEM->init();
    grid->addWidget(bk::forms::caption(bkPage2, QStringLiteral("OEM")), 1, 0);
    grid->addWidget(txtOEM, 1, 1);
    grid->addWidget(cmdOEM, 1, 2);

    chkAutoStart = bound<bkCheckBox>(bkPage2, "chkAutoStart", "autoStart");
    chkAutoStart->setText(QStringLiteral("Auto-start on"));
    txtAutoStartDate = bound<bkTextBox>(bkPage2, "txtAutoStartDate", "autoStartDate");
    chkAutoExpire = bound<bkCheckBox>(bkPage2, "chkAutoExpire", "autoExpire");
    chkAutoExpire->setText(QStringLiteral("Auto-expire after "));
    txtAutoExpireDate = bound<bkTextBox>(bkPage2, "txtAutoExpireDate", "autoExpireDate");
    for (auto [box, date] : {std::pair{chkAutoStart, txtAutoStartDate}, std::pair{chkAutoExpire, txtAutoExpireDate}}) {
        date->setMaximumWidth(120);
        // clicked reports a user's click only. With toggled, showing another record would run this
        // as well, and a box unticked by code would clear the date of the record.
        connect(box, &QCheckBox::clicked, this, [this, box, date](bool on) { autoDateToggled(box, date, on); });
    }
    int row = 2;
    // The pairs take rows 2 and 3. The flags follow in row 4, and row 5 is left to stretch for the
    // editor that makeEditor adds.
    for (auto [box, date] : {std::pair{chkAutoStart, txtAutoStartDate}, std::pair{chkAutoExpire, txtAutoExpireDate}}) {
        auto* line = new QHBoxLayout();
        box->setMinimumWidth(130);
        line->addWidget(box);
        line->addWidget(date);
        line->addStretch(1);
        grid->addLayout(line, row++, 1, 1, 2);
    }

    chkActive = bound<bkCheckBox>(bkPage2, "chkActive", "active");
    chkActive->setText(QStringLiteral("Active"));
    chkPasteContent = bound<bkCheckBox>(bkPage2, "chkPasteContent", "pasteContent");
    chkPasteContent->setText(QStringLiteral("Paste template content (rather than link)"));
    auto* flags = new QHBoxLayout();
    flags->addWidget(chkActive);
    flags->addSpacing(24);
    flags->addWidget(chkPasteContent);
    flags->addStretch(1);
    grid->addLayout(flags, 4, 1, 1, 2);
    QWidget::setTabOrder(txtAutoExpireDate, chkPasteContent);

    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    bkPage2->setLayout(grid);
}

void bkwTextTemplateForm::makeEditor()
{
    // A template does not take in other templates: no template row.
    oEditor = bk::forms::richTextEditor(*privateSession(), bkPage2, field("text"), true);
    // The page works without an editor: refreshCursors checks for null before it refreshes one.
    if (!oEditor) return;
    oEditor->cmdPreview->hide();
    if (auto* nbit = qobject_cast<bkwEditorNbit*>(oEditor)) nbit->cmdPastePlain->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(bkPage2->layout())) grid->addWidget(oEditor, 5, 0, 1, 3);
}

void bkwTextTemplateForm::refreshCursors()
{
    // Children without a bound source, such as captions and buttons, are left alone.
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    // Open only for a new record. Links refer to an existing template by its name, so typing over
    // it here would leave them behind.
    txtName->setEnabled(lAdding());
    // These follow the loop because the two boxes must already show the current record's flags.
    txtAutoStartDate->setEnabled(chkAutoStart->isChecked());
    txtAutoExpireDate->setEnabled(chkAutoExpire->isChecked());
    if (oEditor) oEditor->refresh();
}

void bkwTextTemplateForm::autoDateToggled(bkCheckBox*, bkTextBox* date, bool on)
{
    date->setEnabled(on);
    if (on) return;
    // The bound field is emptied along with the box, so that a record with its flag off does not
    // keep the old date.
    bk::editors::writeField(date, QString());
    date->clear();
}

void bkwTextTemplateForm::pickBrand()
{
    guard("pickBrand", [this] {
        bkCursorAdapter* main = oCursor();
        if (!main) return;
        QObject* picker = bkObjectFactory::createInstance(QStringLiteral("bkwOEMPicker"), {});
        if (!picker) return;
        bk::QObjectAdapter::invoke(picker, "show", {Value(int64_t(1))});
        // Both answers are read before the picker is released; after that there is nothing left to
        // ask.
        const QString name = bk::QObjectAdapter::readProperty(picker, "cName").toString();
        const qlonglong key = bk::QObjectAdapter::readProperty(picker, "nPK").toLongLong();
        bk::MemberKit::release(picker);
        // Cancel answers no brand: the template is left without one.
        main->replace(QStringLiteral("oem"), Value(name.toStdString()));
        // Name and key are replaced together, so that oem and fkOEM always speak of the same
        // brand. Neither is saved here.
        main->replace(QStringLiteral("fkOEM"), Value(int64_t(key)));
        bk::editors::showField(txtOEM);
    });
}

// Checks the record's values, not the controls. The first check that fails posts its message and
// ends with false, so the user sees one complaint at a time.
bool bkwTextTemplateForm::validate()
{
    bkCursorAdapter* main = oCursor();
    if (!main) return false;
    bk::AppServices& app = bk::AppServices::current();
    const QString name = storedText(main->getValue(QStringLiteral("name")));
    const int64_t key = main->getValue(QStringLiteral("pk")).toInt();
    if (refuseTakenName(*main, name, key)) return false;
    // A date is missing when the flag is true and the date null or empty. A null flag counts as
    // off, and a date without its flag passes.
    const auto dateMissing = [&](const char* flag, const char* date) {
        const Value on = main->getValue(QString::fromLatin1(flag));
        const Value when = main->getValue(QString::fromLatin1(date));
        return on.isLogical() && on.logical() && (when.isNull() || when.isEmpty());
    };
    if (dateMissing("autoStart", "autoStartDate")) {
        app.postMessage(QStringLiteral("Auto-start date is required."));
        return false;
    }
    if (dateMissing("autoExpire", "autoExpireDate")) {
        app.postMessage(QStringLiteral("Auto-expire date is required."));
        return false;
    }
    return true;
}

void bkwTextTemplateForm::activateRecord(bool activate)
{
    oWait->waitMessage(QStringLiteral("Marking records for resync..."));
    bkwMaintForm::activateRecord(activate);
    oWait->clear();
}

// No users is a success with nothing saved, while a lookup that answers nothing is a failure.
// There is no undo here: after a false, the rows already saved stay changed until renameTo rolls
// the transaction back.
bool bkwTextTemplateForm::rewriteLinks(bkCursorAdapter* table, const QString& word, const QString& oldName,
                                       const QString& newName, const std::optional<std::vector<int64_t>>& keys)
{
    if (!table) return false;
    const QString oldLink = kMarker + oldName + QLatin1Char('@');
    const QString newLink = kMarker + newName + QLatin1Char('@');
    const std::optional<std::vector<bk::RecNo>> users = keys
        ? bkwTextTemplateCursorAdapter::readUsers(*table, oldLink, *keys)
        : bkwTextTemplateCursorAdapter::readUsers(*table, oldLink);
    if (!users) return false;
    const QString text = QStringLiteral("Updating ") + word + QStringLiteral(" from template \"") + oldName +
                         QStringLiteral("\" to \"") + newName + QLatin1Char('"');
    bk::AppServices& app = bk::AppServices::current();
    app.logMessage(text, QStringLiteral("bkwTextTemplateForm.renameTextTemplate"));
    oWait->waitMessage(text + QStringLiteral("..."));
    const bkwTextTemplateCursorAdapter::Link from(oldLink), to(newLink);
    for (bk::RecNo r : *users) {
        // The users come as record numbers, so the table is moved to each one before its texts are
        // read and replaced.
        if (!table->goto_(Value(int64_t(r)))) return false;
        // The texts of the row the table now stands on, read in its cursor.
        const bk::CursorPtr now = table->cursor();
        if (!now) return false;
        for (const char* f : {"description", "warranty"}) {
            // A table may lack one of the two fields, which is then passed over; a text for which
            // rewritten answers nothing is left as it stands.
            const int i = now->fieldIndex(f);
            if (i < 0) continue;
            if (std::optional<std::string> after = from.rewritten(now->value(now->current(), i), to))
                table->replace(QString::fromLatin1(f), Value(std::move(*after)));
        }
        // Saved also when neither text was replaced, which is how a rename to the same name sends
        // the users through a save.
        if (!table->save()) return false;
    }
    app.logMessage(QStringLiteral("Update complete."), QStringLiteral("bkwTextTemplateForm.renameTextTemplate"));
    return true;
}

bool bkwTextTemplateForm::renameTextTemplate()
{
    return guardOr("renameTextTemplate", false, [this] {
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen() || main->eof()) return false;
        const QString oldName = storedText(main->getValue(QStringLiteral("name")));
        // The old name is the prompt's starting text. Accepted unchanged, it still leads to a pass
        // over the linked records.
        return renameTo(
            bk::ui::inputbox2(QStringLiteral("New template name:"), QStringLiteral("Rename text template"), oldName));
    });
}

bool bkwTextTemplateForm::renameTo(const QString& typed)
{
    return guardOr("renameTo", false, [&] {
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen() || main->eof()) return false;
        bk::AppServices& app = bk::AppServices::current();
        const QString oldName = storedText(main->getValue(QStringLiteral("name")));
        const QString newName = withoutTrailingBlanks(typed);
        if (newName.isEmpty()) return false;
        if (newName.size() > kNameWidth) {
            app.postMessage(QStringLiteral("A template name has at most 40 characters."));
            return false;
        }
        const int64_t key = main->getValue(QStringLiteral("pk")).toInt();
        // Two templates of one name: the links would take the other's text.
        if (refuseTakenName(*main, newName, key)) return false;
        const Value paste = main->getValue(QStringLiteral("pasteContent"));
        // A template whose content is pasted has no links to follow, so only its name changes and
        // the users are not touched.
        const bool pasted = paste.isLogical() && paste.logical();

        // The name and every rewritten text go together: a name without its
        // links, or links without their name, merge to nothing on the store.
        bk::CatalogTransactions& tx = bk::CatalogTransactions::of(*privateSession());
        // The order counts: the stored rows go back first, then the edits still pending in the
        // three cursors are dropped, and last the main cursor is set on the template again by key
        // and read afresh. It runs on a refused save and on an exception alike.
        const auto undo = [&] {
            tx.rollback();
            // What the rollback put back as pending goes: the stored rows are
            // as they were, and so must the cursors be.
            for (bkCursorAdapter* t : {main, m_products.data(), m_families.data()}) {
                if (!t) continue;
                if (const bk::CursorPtr c = t->cursor())
                    for (bk::RecNo r : c->pendingRows()) c->revertRow(r);
            }
            main->seek(Value(key), QStringLiteral("PK"));
            main->recordRefresh();
            oWait->clear();
        };
        // The bar now carries this rename's texts.
        tmrRenameDone->stop();
        tx.begin();
        bool ok = true;
        const QString oldLink = kMarker + oldName + QLatin1Char('@');
        auto* templates = qobject_cast<bkwTextTemplateCursorAdapter*>(main);
        // They hold nothing until the template's save has searched for the old link. Still without
        // a value below, they make rewriteLinks search the texts itself, as happens when the name
        // is unchanged.
        std::optional<std::vector<int64_t>> productKeys, familyKeys;
        try {
            if (newName != oldName) {
                main->replace(QStringLiteral("name"), Value(newName.toStdString()));
                // The save passes over the texts for the new name's users:
                // it finds the old link's in the same pass.
                if (templates && !pasted) templates->alsoFindHolders(oldLink);
                ok = main->save();
                if (templates) {
                    // Reset as soon as the save returns, and again in the catch, so that the
                    // request does not outlive this rename.
                    templates->alsoFindHolders(QString());
                    productKeys = templates->takeHolderKeys(QStringLiteral("product"), oldLink);
                    familyKeys = templates->takeHolderKeys(QStringLiteral("family"), oldLink);
                }
            }
            // The first failure ends the chain: the families are not started once the products
            // have failed.
            if (ok && !pasted)
                ok = rewriteLinks(m_products, QStringLiteral("Products"), oldName, newName, productKeys) &&
                     rewriteLinks(m_families, QStringLiteral("Families"), oldName, newName, familyKeys);
            // A failure recorded by the transaction counts even when each call here answered true.
            ok = ok && !tx.levelFailed();
        } catch (...) {
            if (templates) templates->alsoFindHolders(QString());
            undo();
            // Passed on only after the undo, so guardOr gets the error with the transaction
            // already closed.
            throw;
        }
        if (!ok) {
            // Undone before the message goes up, so the transaction is not held open while the
            // user reads it.
            undo();
            app.postMessage(QStringLiteral("Rename failed: nothing was changed."));
            return false;
        }
        tx.commit();
        oWait->waitMessage(QStringLiteral("Rename complete."));
        tmrRenameDone->start();
        return true;
    });
}
