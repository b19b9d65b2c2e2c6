/*
 * Takes the category form through its trees, edit page, saves and drags, using the six seeded
 * categories in two storefront trees. The usual path is to set the profile, call openForm(),
 * select() a node, edit(), type() and save(), then read the row back with storedInt() or
 * storedText(). Profile settings are put in place before the form is opened, and tests that vary
 * them open a new form for each case. The form, its cursor and the tree widget must agree after
 * every such step, so many tests check more than one of them. Rows of a case table share one
 * catalogue, so a later row starts from what the earlier ones stored unless the loop resets it.
 */
#include "CategoryFormSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwEditor.h"
#include "bkwPricePanels.h"
#include "bkwProductPages.h"
#include "bkwWebFormParts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

namespace {

using namespace formstest;

// Collects the keys by walking the cursor from its first record to the end, which leaves it past
// the last record; select a node again before relying on the current one. Sorting makes the result
// independent of the order the cursor is in.
std::vector<int64_t> keysOf(bkCursorAdapter* a)
{
    std::vector<int64_t> keys;
    for (a->goTop(); !a->eof(); a->skip()) keys.push_back(a->getPK());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// ====================================================================== opening and the trees

TEST_F(CategoryFormTest, OpensOnTheFirstTreeWithOneNodePerStorefront)
{
    auto* f = openForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Categories"));
    EXPECT_EQ(f->property("cFilterField").toString(), QStringLiteral("name"));
    EXPECT_EQ(f->property("cFilterTag").toString(), QStringLiteral("fullname"));
    EXPECT_EQ(f->property("cSyncClass").toString(), QStringLiteral("webAppCategory"));
    EXPECT_EQ(f->cSyncMethodCall(), QStringLiteral("syncCategories(key)"));
    EXPECT_EQ(f->aFilterFields(), QStringList{QStringLiteral("fullname")});
    ASSERT_NE(f->cursorAdapter(2), nullptr) << "the status adapter feeds the selection";
    EXPECT_STREQ(f->cursorAdapter(2)->metaObject()->className(), "wxStatusCursorAdapter");

    ASSERT_NE(f->cboTree, nullptr);
    EXPECT_EQ(f->lblTree->text(), QStringLiteral("Tree"));
    EXPECT_EQ(f->cboTree->count(), 2);
    EXPECT_EQ(f->cboTree->currentText(), QStringLiteral("Main"));
    EXPECT_EQ(f->cboTree->currentData().toLongLong(), 1);
    // The cursor holds the categories of tree 1 alone, although the tree control shows both
    // storefronts.
    EXPECT_EQ(keysOf(f->oCursor()), (std::vector<int64_t>{1, 2, 3, 4}));

    QTreeWidgetItem* root = f->tvSelect->rootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Ridgeline"));
    EXPECT_EQ(childTexts(root), (QStringList{"Main", "Outlet"}));
    // Siblings stand in order of name: Paint (4) comes before Tools (1), with every priority
    // seeded as 0. A storefront's node has the key "BC" followed by its tree's number.
    EXPECT_EQ(childTexts(f->tvSelect->node(QStringLiteral("BC1"))), (QStringList{"Paint", "Tools"}));
    EXPECT_EQ(childTexts(f->tvSelect->node(QStringLiteral("BC2"))), (QStringList{"Outdoor"}));

    // A click makes the node's category current; a double click edits it.
    select(f, node(f, 2));
    EXPECT_EQ(f->oCursor()->getPK(), 2);
    select(f, node(f, 4));
    // Emitting the signal replaces a real double click; the select() before it has already made
    // category 4 the current record.
    emit f->tvSelect->itemDoubleClicked(node(f, 4), 0);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->txtName->text().trimmed(), QStringLiteral("Paint"));
}

TEST_F(CategoryFormTest, AnotherTreeHoldsOnlyItsCategoriesAndTakesItsNewOnes)
{
    auto* f = openForm();
    // The lookup goes by the tree's number held as item data, not by its label, and gives -1 when
    // the tree is not in the list.
    const int row = f->cboTree->findData(qlonglong(2));
    ASSERT_GE(row, 0);
    f->cboTree->setCurrentIndex(row);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    emit f->cboTree->activated(row);
    auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(f->oCursor());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->nWebFKTree(), 2);
    EXPECT_EQ(keysOf(categories), (std::vector<int64_t>{5, 6}));
    EXPECT_TRUE(bar.contains(QStringLiteral("Reloading data..."))) << "Refresh was pressed";

    select(f, f->tvSelect->node(QStringLiteral("BC2")));
    f->add();
    type(f->txtName, QStringLiteral("Canoes"));
    ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
    const int64_t pk = stored("select pk from category2 where name = 'Canoes'").toInt();
    // The fixture uses keys 1 to 6, so a larger one proves that a new row was made.
    ASSERT_GT(pk, 6);
    EXPECT_EQ(storedInt("webFKTree", pk), 2);
    // The selected node is a storefront and not a category, so the new category is stored at the
    // top level of tree 2 with no parent.
    EXPECT_EQ(storedInt("fkParent", pk), 0);
    EXPECT_EQ(childTexts(f->tvSelect->node(QStringLiteral("BC2"))), (QStringList{"Canoes", "Outdoor"}));
}

TEST_F(CategoryFormTest, TheTreeChoiceIsOnlyForSeveralStorefrontsOfBigCommerce)
{
    // The choice of tree is built when BigCommerce and several storefronts come together. The
    // third case meets both conditions while the store lists no trees, so the combo exists with no
    // entries.
    const struct {
        const char* name;
        const char* webApp;
        bool multi;
        bool emptyStore;
        bool combo;
    } cases[] = {
        {"another web store", "B2BWave", true, false, false},
        {"one storefront", "BigCommerce", false, false, false},
        {"the store reports no tree", "BigCommerce", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.setProperty("cWebApp", QString::fromLatin1(c.webApp));
        webApp.setProperty("lEnableMultiStorefront", c.multi);
        storeTrees() = c.emptyStore ? QList<QPair<int, QString>>{} : QList<QPair<int, QString>>{{1, "Main"}, {2, "Outlet"}};
        auto* f = openForm();
        // Controls that do not apply are not created at all, so their pointers are null and must
        // be tested before use.
        EXPECT_EQ(f->cboTree != nullptr, c.combo);
        EXPECT_EQ(f->lblTree != nullptr, c.combo);
        if (f->cboTree) EXPECT_EQ(f->cboTree->count(), 0);
        // With no tree to choose, the cursor falls back to tree 1 in all three cases and keys 1 to
        // 4 are loaded.
        EXPECT_EQ(qobject_cast<bkwCategory2CursorAdapter*>(f->oCursor())->nWebFKTree(), 1);
        EXPECT_EQ(keysOf(f->oCursor()), (std::vector<int64_t>{1, 2, 3, 4}));
    }
}

// ====================================================================== adding, finding, validating

TEST_F(CategoryFormTest, ANewCategoryGoesUnderTheSelectedNode)
{
    // The parent comes from the selected node. The root and a storefront both give 0 and category
    // 2 gives 2. Category 5 belongs to tree 2 while the form is on tree 1, so it is not taken as
    // the parent and the new row gets parent 0 in tree 1.
    const struct {
        const char* name;
        QString nodeKey;
        int64_t parent;
    } cases[] = {
        {"the root", QStringLiteral("Store"), 0},
        {"a storefront", QStringLiteral("BC1"), 0},
        {"a category", bk::getTVKey(2), 2},
        {"a category of another storefront's tree", bk::getTVKey(5), 0},
    };
    auto* f = openForm();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(f, f->tvSelect->node(c.nodeKey));
        f->add();
        ASSERT_EQ(f->pgfData->activePage(), 2);
        // The counter gives each round its own name, by which the new row is then found.
        const QString name = QStringLiteral("New %1").arg(++n);
        type(f->txtName, name);
        ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
        const int64_t pk = stored("select pk from category2 where name = '" + name.toStdString() + "'").toInt();
        ASSERT_GT(pk, 0);
        EXPECT_EQ(storedInt("fkParent", pk), c.parent);
        EXPECT_EQ(storedInt("webFKTree", pk), 1);
        EXPECT_EQ(engine().made, 0) << "saving a new category does not sync it";
    }
}

TEST_F(CategoryFormTest, AColonIsRefusedBeforeABlankAndTheCursorGoesBackToName)
{
    // The colon is looked for first, so " : " gets the colon message. A name of blanks alone
    // counts as blank, just like an empty one.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"Hand:Tools", "Category names cannot contain a colon."},
        {"Tools:", "Category names cannot contain a colon."},
        {" : ", "Category names cannot contain a colon."},
        {"   ", "Category names cannot be blank."},
        {"", "Category names cannot be blank."},
    };
    auto* f = openForm();
    f->show();
    // The form is shown and made the active window so that moving the focus between its controls
    // has an effect.
    QApplication::setActiveWindow(f);
    select(f, node(f, 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The whole message list is compared below, so messages from the previous case have to go
        // first.
        services.messages.clear();
        f->edit();
        type(f->txtName, QString::fromLatin1(c.typed));
        // The focus is moved to another page's control on purpose: finding it on the name box
        // afterwards shows that the refused save put it there.
        f->pgfCategory->setActivePage(2);
        f->txtTagTitle->setFocus();
        EXPECT_FALSE(f->save());
        EXPECT_EQ(services.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(f->focusWidget(), f->txtName);
        EXPECT_EQ(f->pgfData->activePage(), 2) << "the entered values stay";
        EXPECT_EQ(f->txtName->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(storedText("name", 4), "Paint");
        // The refused text is still in the form, so the edit is dropped before the next case
        // starts from the stored "Paint".
        f->cancelEdit();
    }
}

TEST_F(CategoryFormTest, FindTrimsAndUpperCasesWhatItLooksFor)
{
    auto* f = openForm();
    // The blanks around the text and its lower case must not matter: the search still lands on
    // "Claw hammers", key 3.
    f->find(QStringLiteral("  claw hammers  "), QStringLiteral("name"));
    EXPECT_EQ(f->oCursor()->getPK(), 3);
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
}

// ====================================================================== the edit page

TEST_F(CategoryFormTest, PhotoControlsFollowTheStoreStencilAndParent)
{
    // The photo controls are hidden in one combination: a top-level category on BigCommerce
    // without Stencil. Changing any one of the three, as the other rows do, brings them back.
    const struct {
        const char* name;
        const char* webApp;
        bool stencil;
        int64_t category;
        bool shown;
    } cases[] = {
        {"top level without Stencil", "BigCommerce", false, 1, false},
        {"child without Stencil", "BigCommerce", false, 2, true},
        {"top level with Stencil", "BigCommerce", true, 1, true},
        {"top level on another store", "B2BWave", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.setProperty("cWebApp", QString::fromLatin1(c.webApp));
        webApp.setProperty("lStencilTemplate", c.stencil);
        webApp.setProperty("lEnableMultiStorefront", false);
        auto* f = openForm();
        select(f, node(f, c.category));
        f->edit();
        // The form itself is not shown here, so isVisible() would be false for every control;
        // isHidden() tells whether the control was hidden explicitly. The casts give the braced
        // list a single element type, which the loop needs.
        for (QWidget* w : {static_cast<QWidget*>(f->lblPhoto), f->ctrPhoto, static_cast<QWidget*>(f->txtPhoto)})
            EXPECT_EQ(!w->isHidden(), c.shown) << w->objectName().toStdString();
        // The name box stays disabled even in the cases where it is shown.
        EXPECT_FALSE(f->txtPhoto->isEnabled());
    }
}

TEST_F(CategoryFormTest, PagesAndPanelsFollowTheProfile)
{
    // An invalid QVariant passed to setProperty() removes a dynamic property, so the first case is
    // a profile that lacks the template setting altogether. A missing setting behaves like false
    // and the template box is built.
    const struct {
        const char* name;
        const char* webApp;
        QVariant disableTemplate;
        bool disableDescription;
        bool templateShown, descriptionPage, statusSelection;
    } cases[] = {
        {"profile without the template setting", "BigCommerce", QVariant(), false, true, true, false},
        {"templates not sent", "BigCommerce", QVariant(true), false, false, true, false},
        {"descriptions not sent", "BigCommerce", QVariant(false), true, true, false, false},
        {"B2B Wave", "B2BWave", QVariant(false), false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.setProperty("cWebApp", QString::fromLatin1(c.webApp));
        webApp.setProperty("lDisableCategoryTemplateSync", c.disableTemplate);
        webApp.setProperty("lDisableCategoryDescSync", c.disableDescription);
        auto* f = openForm();
        // A part that is switched off is left out when the form is built, so these checks are for
        // null pointers and not for hidden controls.
        EXPECT_EQ(f->cboTemplate != nullptr, c.templateShown);
        if (f->cboTemplate) {
            EXPECT_EQ(bk::editors::boundSource(f->cboTemplate), QStringLiteral("bkcategory2.template"));
            EXPECT_TRUE(f->cboTemplate->toolTip().contains(QStringLiteral("Contact Wexmora support")));
        }
        EXPECT_EQ(f->pageDescription != nullptr, c.descriptionPage);
        EXPECT_EQ(f->oEditor != nullptr, c.descriptionPage);
        QStringList pages;
        for (int i = 0; i < f->pgfCategory->count(); ++i) pages << f->pgfCategory->tabText(i);
        // Without the description page the later pages move up by one, so a page's number depends
        // on the profile.
        EXPECT_EQ(pages, c.descriptionPage ? QStringList({"&General", "&Description", "&Meta Data", "&Status"})
                                           : QStringList({"&General", "&Meta Data", "&Status"}));
        EXPECT_EQ(f->ctrStatusSelection != nullptr, c.statusSelection);
        EXPECT_TRUE(f->txtTaxProviderTaxCode->toolTip().startsWith(QStringLiteral("Tax Provider Tax Code")));
    }
}

TEST_F(CategoryFormTest, TheDescriptionEditorHasNoTemplateRowNorPreview)
{
    auto* f = openForm();
    auto* editor = qobject_cast<bkwEditor*>(f->oEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->insertVisible());
    EXPECT_TRUE(editor->cmdPreview->isHidden());
    EXPECT_EQ(editor->controlSource(), QStringLiteral("bkcategory2.description"));
}

TEST_F(CategoryFormTest, TheMetaDescriptionCountTakesTheColourOfItsLength)
{
    const QColor black(Qt::black), amber(216, 153, 7), green(0, 170, 0), red(255, 0, 0);
    // Lengths on both sides of each limit are tried: 0 is black, 1 to 49 amber, 50 to 149 green,
    // 150 to 160 amber again and 161 upwards red. Trailing blanks do not count: 49 letters and 2
    // blanks make 51 characters, which would be green, yet the count is 49 and amber.
    const struct {
        int length;
        int trailingBlanks;
        QColor colour;
    } cases[] = {{0, 0, black}, {0, 3, black}, {1, 0, amber},   {49, 2, amber}, {50, 0, green},
                 {149, 0, green}, {150, 0, amber}, {160, 0, amber}, {161, 0, red},  {200, 0, red}};
    auto* f = openForm();
    select(f, node(f, 4));
    f->edit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        type(f->txtTagMetaDescription, QString(c.length, QLatin1Char('m')) + QString(c.trailingBlanks, QLatin1Char(' ')));
        EXPECT_EQ(f->txtCharCount->text(), QString::number(c.length));
        EXPECT_EQ(f->txtCharCount->palette().color(QPalette::Text), c.colour);
    }
    f->cancelEdit();
    // A stored description is counted when the record is shown.
    store().exec("update category2 set tagMetaDescription = ?1 where pk = 1", {bk::Value(std::string(161, 'x'))});
    // Nothing is typed for this record, so the count of 161 has to come from showing it. That is
    // one past the last amber length, hence red.
    select(f, node(f, 1));
    f->edit();
    EXPECT_EQ(f->txtCharCount->text(), QStringLiteral("161"));
    EXPECT_EQ(f->txtCharCount->palette().color(QPalette::Text), red);
}

TEST_F(CategoryFormTest, OnlyTheFeedPanelsThreeCategoryFieldsAreBound)
{
    auto* f = openForm();
    select(f, node(f, 1));
    f->edit();
    auto* google = qobject_cast<ctrGoogle*>(f->ctrGoogle);
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(bk::editors::boundSource(google->txtGoogleCategory), QStringLiteral("bkcategory2.googleCategory"));
    EXPECT_EQ(bk::editors::boundSource(google->txtGoogleType), QStringLiteral("bkcategory2.googleType"));
    EXPECT_EQ(bk::editors::boundSource(google->txtBingCategory), QStringLiteral("bkcategory2.bingCategory"));
    // The panel's other fields have no source in the category table, so they must be unbound and
    // out of reach of the keyboard. The list's type is spelled out because its elements are
    // pointers to different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{google->cboGoogleAgeGroup, google->cboGoogleGender,
                                                      google->txtGoogleShipping, google->chkGoogleInclude}) {
        EXPECT_TRUE(bk::editors::boundSource(w).isEmpty()) << w->objectName().toStdString();
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
    }
}

TEST_F(CategoryFormTest, TheStatusPageShowsTheKeysAndTheTrimmedFullName)
{
    webApp.setProperty("cWebPKType", QStringLiteral("C"));
    // Both key columns are filled, so the check on the box tells which one is shown: with type "C"
    // it must be 'abc-123' and not 77.
    store().exec("update category2 set webPKC = 'abc-123', webPK = 77 where pk = 3", {});
    auto* f = openForm();
    select(f, node(f, 3));
    f->edit();
    auto* status = qobject_cast<bkwStatus*>(f->ctrStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->txtPK->text().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(status->txtWebID->text().trimmed(), QStringLiteral("abc-123"));
    EXPECT_EQ(f->ctrFullName->txtDisplay->text(), QStringLiteral("Tools:Hammers:Claw hammers"));

    // The audit log of this category of table category2.
    QVariantList opened;
    // A viewer that records what it was given, in place of the real one
    // (the class the lookup names for "AuditLogViewer"), whose window is modal.
    bkObjectFactory::registerClass(QStringLiteral("bkwAuditLogViewer"), [&opened](const QVariantList& v) -> QObject* {
        // The arguments are kept in the test's own variable, and returning nullptr means that no
        // viewer is made.
        opened = v;
        return nullptr;
    });
    ASSERT_NE(f->cmdAuditLog, nullptr);
    EXPECT_EQ(f->cmdAuditLog->property("text").toString(), QStringLiteral("Audit Log"));
    // The slot is called by its name through Qt's meta-object system, so renaming it would show up
    // here as an empty argument list and not as a build error.
    QMetaObject::invokeMethod(f->cmdAuditLog, "showLog", Q_ARG(QObject*, nullptr));
    ASSERT_EQ(opened.size(), 2);
    // The table's name is compared in lower case, so the spelling the form passes does not matter.
    EXPECT_EQ(opened[0].toString().toLower(), QStringLiteral("category2"));
    EXPECT_EQ(opened[1].toLongLong(), 3);
}

TEST_F(CategoryFormTest, ProperCapitalisesEachWordOfTheName)
{
    auto* f = openForm();
    select(f, node(f, 4));
    f->edit();
    // The typed name needs both changes: "oUTDOOR" must lose capitals after its first letter and
    // "paint" must gain one.
    type(f->txtName, QStringLiteral("oUTDOOR paint"));
    f->cmdProper->click();
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Outdoor Paint"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedText("name", 4), "Outdoor Paint");
}

// ====================================================================== saving

TEST_F(CategoryFormTest, APickedPhotoIsCopiedAndABareNameOrAMissingFileCopiesNothing)
{
    services.imagesFolder = QString::fromStdString(dir.file("images/"));
    QDir().mkpath(services.imagesFolder);
    const QString picked = QString::fromStdString(dir.file("pick/tools.png"));
    QDir().mkpath(QFileInfo(picked).path());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picked));
    const QString missing = QString::fromStdString(dir.file("pick/gone.png"));
    const QStringList nothing;

    // A path to an existing file is copied, and the stored source becomes the copy's name. A bare
    // name is kept as it is and copies nothing, yet still counts as a change. A path to a missing
    // file is cleared and leaves the change mark off, while the save itself succeeds.
    const struct {
        const char* name;
        QString source;
        bool copied;
        bool cleared;
        bool changed;
    } cases[] = {
        {"a picked file", picked, true, false, true},
        {"a name already in the folder", QStringLiteral("existing.jpg"), false, false, true},
        {"a picked file that is gone", missing, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied so that the files counted below come from this round alone.
        for (const QString& file : QDir(services.imagesFolder).entryList(QDir::Files)) QDir(services.imagesFolder).remove(file);
        // The mark and the source are reset before the form opens, since all cases use category 2
        // and would otherwise start from the previous case's result.
        store().exec("update category2 set photoSource = '', photoChanged = 0 where pk = 2", {});
        auto* f = openForm();
        select(f, node(f, 2));
        f->edit();
        // The value is written straight to the cursor, without the picker box, so the photoChanged
        // checked below does not depend on the picker.
        f->oCursor()->replace(QStringLiteral("photoSource"), bk::Value(c.source.toStdString()));
        // Earlier status texts are removed, so that "Copying image..." can only come from the save
        // that follows.
        bar.clear();
        ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
        const QStringList files = QDir(services.imagesFolder).entryList(QDir::Files);
        const std::string source = storedText("photoSource", 2);
        if (c.copied) {
            ASSERT_EQ(files.size(), 1);
            EXPECT_EQ(source, files.first().toStdString());
            EXPECT_TRUE(bar.contains(QStringLiteral("Copying image...")));
        } else {
            EXPECT_EQ(files, nothing);
            EXPECT_EQ(source, c.cleared ? std::string() : c.source.toStdString());
        }
        EXPECT_EQ(storedInt("photoChanged", 2) != 0, c.changed);
    }
}

TEST_F(CategoryFormTest, PickingAnotherPhotoMarksItAndClearsTheStoresName)
{
    store().exec("update category2 set photo = 'store-tools.jpg', photoChanged = 0 where pk = 2", {});
    auto* f = openForm();
    select(f, node(f, 2));
    f->edit();
    EXPECT_EQ(f->txtPhoto->text().trimmed(), QStringLiteral("store-tools.jpg"));
    // NULL and false both mean unmarked. The check comes before the pick to show that filling the
    // controls with a record is not taken for a change by the user.
    EXPECT_TRUE(f->oCursor()->getValue(QStringLiteral("photoChanged")).isNull() ||
                !f->oCursor()->getValue(QStringLiteral("photoChanged")).logical())
        << "showing the record marks nothing";
    // The file need not exist: the mark is set and the old name cleared as the text changes, with
    // no save involved.
    bk::forms::pickerBox(f->ctrPhoto)->setText(QStringLiteral("/somewhere/new.png"));
    EXPECT_TRUE(f->oCursor()->getValue(QStringLiteral("photoChanged")).logical());
    EXPECT_TRUE(QString::fromStdString(f->oCursor()->getValue(QStringLiteral("photo")).toString()).trimmed().isEmpty());
    EXPECT_TRUE(f->txtPhoto->text().isEmpty());
}

// After a save the tree is built again: the saved category is the one
// selected, chosen while the main window's timer is off, and the adapter
// holds the full names the save changed.
TEST_F(CategoryFormTest, TheSavedCategoryIsSelectedAgainWithTheTimerHeldOff)
{
    // The first case has child 0, which stands for no child and ends its round after the timer
    // checks. The second renames Hammers, so the full name of its child 3 has to change from
    // "Tools:Hammers:Claw hammers" to "Tools:Mallets:Claw hammers".
    const struct {
        const char* name;
        int64_t pk;
        const char* renamed;
        int64_t child;
        const char* childFullName;
    } cases[] = {
        // The rebuilt tree puts the category last: the row it had is another's.
        {"moved among its siblings", 4, "Zinc", 0, nullptr},
        {"its branch renamed", 2, "Mallets", 3, "Tools:Mallets:Claw hammers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = openForm();
        select(f, node(f, c.pk));
        f->edit();
        type(f->txtName, QString::fromLatin1(c.renamed));
        QList<bool> timerWhenSelected;
        // The connection is made after the node was selected and the name typed, so the list holds
        // the timer's state for the selections made from here on.
        QObject::connect(f->tvSelect, &QTreeWidget::currentItemChanged, f,
                         [&] { timerWhenSelected << timer.property("enabled").toBool(); });
        ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
        ASSERT_NE(f->tvSelect->currentItem(), nullptr);
        EXPECT_EQ(bkTreeview::nodeKey(f->tvSelect->currentItem()), bk::getTVKey(c.pk));
        EXPECT_EQ(f->tvSelect->currentItem()->text(0), QString::fromLatin1(c.renamed));
        EXPECT_EQ(f->oCursor()->getPK(), c.pk);
        // The timer must be running again once save() has returned.
        EXPECT_TRUE(timer.property("enabled").toBool());
        if (!c.child) {
            ASSERT_FALSE(timerWhenSelected.isEmpty());
            // The current item may change more than once while the tree is rebuilt, so the last
            // change is the one checked.
            EXPECT_FALSE(timerWhenSelected.last()) << "selected while the timer was off";
            continue;
        }
        // The adapter holds the full names the save changed.
        EXPECT_EQ(QString::fromStdString(storedText("fullName", c.child)).trimmed(), QString::fromLatin1(c.childFullName));
        // After the save the cursor stands on the renamed category, so it has to be moved to the
        // child before the child's full name can be read from it.
        ASSERT_TRUE(f->oCursor()->seek(bk::Value(c.child), QStringLiteral("pk")));
        EXPECT_EQ(QString::fromStdString(f->oCursor()->getValue(QStringLiteral("fullName")).toString()).trimmed(),
                  QString::fromLatin1(c.childFullName));
    }
}

// ====================================================================== dragging

TEST_F(CategoryFormTest, ADropOntoAGrandchildMovesAndSavesNothing)
{
    auto* f = openForm();
    // The time of the last save is kept to show that the refused drop did not write the row again,
    // which an unchanged parent alone would not prove.
    const std::string before = storedText("lastSave", 1);
    // Claw hammers (3) lies under Hammers (2), which lies under Tools (1). Accepting the drop
    // would give 1 the parent 3 and close a loop with no way up to the root.
    drag(f, node(f, 1), node(f, 3));
    EXPECT_EQ(storedInt("fkParent", 1), 0);
    EXPECT_EQ(storedText("lastSave", 1), before);
    // The nodes are checked as well as the rows, because the tree must not show a move that was
    // not stored.
    EXPECT_EQ(node(f, 1)->parent()->text(0), QStringLiteral("Main"));
    EXPECT_EQ(node(f, 3)->parent()->text(0), QStringLiteral("Hammers"));
}

TEST_F(CategoryFormTest, ADropOntoItsTreesNodeMakesATopLevelCategoryAndAnotherTreeIsRefused)
{
    // The fixture stores priority 0, so a different value is needed to see that the drop sets it
    // back to 0.
    store().exec("update category2 set priority = 5 where pk = 2", {});
    auto* f = openForm();
    // Dropping on the storefront's node takes Hammers out of Tools. Its child keeps its own
    // parent, but its full name loses the first part and becomes "Hammers:Claw hammers".
    drag(f, node(f, 2), f->tvSelect->node(QStringLiteral("BC1")));
    EXPECT_EQ(storedInt("fkParent", 2), 0);
    EXPECT_EQ(storedInt("priority", 2), 0);
    EXPECT_EQ(storedInt("webFKTree", 2), 1);
    EXPECT_EQ(QString::fromStdString(storedText("fullName", 3)).trimmed(), QStringLiteral("Hammers:Claw hammers"))
        << "the children follow";

    // Into the other storefront's tree, onto its node or its category.
    for (const QString& key : {QStringLiteral("BC2"), bk::getTVKey(5)}) {
        SCOPED_TRACE(key.toStdString());
        // The target is looked up by key in each round and not kept as a pointer, since rebuilding
        // the tree replaces its items.
        QTreeWidgetItem* target = f->tvSelect->node(key);
        ASSERT_NE(target, nullptr);
        drag(f, node(f, 4), target);
        // Paint (4) was at the top level of tree 1 and must still be there, both in its row and in
        // the tree control.
        EXPECT_EQ(storedInt("fkParent", 4), 0);
        EXPECT_EQ(storedInt("webFKTree", 4), 1);
        EXPECT_EQ(node(f, 4)->parent()->text(0), QStringLiteral("Main")) << "put back";
    }
}

// ====================================================================== through the factory

TEST_F(CategoryFormTest, Screenshots)
{
    auto* f = qobject_cast<bkwCategory2TVForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwCategory2TVForm"), {}));
    ASSERT_NE(f, nullptr);
    // The form did not come from openForm(), so it is added to the fixture's list of opened forms
    // here.
    opened << f;
    f->resize(760, 520);
    f->show();
    f->tvSelect->expandAll();
    select(f, node(f, 2));
    screenshot(f, QStringLiteral("forms_category_tree"));
    f->edit();
    // The description is written to the row behind the form's back, and edit() is called again
    // before the picture is taken.
    store().exec("update category2 set tagMetaDescription = 'Hammers of every kind' where pk = 2", {});
    f->edit();
    screenshot(f, QStringLiteral("forms_category_edit_general"));
    // Pages are numbered from 1 in the order General, Description, Meta Data, Status, so 3 is the
    // meta page and 4 the status page while the description page is present.
    f->pgfCategory->setActivePage(3);
    screenshot(f, QStringLiteral("forms_category_edit_meta"));
    f->pgfCategory->setActivePage(4);
    screenshot(f, QStringLiteral("forms_category_edit_status"));
}

} // namespace
