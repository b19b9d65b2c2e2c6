// The family form's Members and Options pages: products added by exact SKU
// or through the picker, the store question of a new family, what a new
// member hands to its family, Remove, the member editor opened from the
// page with the swap-image question and the option picker, the option
// controls, and "Clear options" over the grid page.

#include "FamilyFormSupport.h"

#include "FieldBinding.h"
#include "ModalDriver.h"
#include "bkCommandButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkGrid.h"
#include "bkOKCancelButtons.h"
#include "bkTextControls.h"
#include "bkwValuePickers.h"
#include "bkwFamilyMemberForm.h"
#include "bkwProductPicker.h"

#include <QLabel>

namespace {

using namespace familytest;

// The person answering the store question of a new family as the test says.
class AskingServices : public RecordingServices {
public:
    // Each question is kept as text plus its type, so a prompt of type L ends in " [L]" when a
    // test compares it. The default value that comes in third is ignored, and the reply is
    // whatever answer holds, which is No until a test changes it.
    QVariant getUserValue(const QString& prompt, const QString& type, const QVariant&) override
    {
        prompts << prompt + QStringLiteral(" [") + type + QLatin1Char(']');
        return answer;
    }
    QStringList prompts;
    bool answer = false;
};

// Every test here runs with AskingServices installed in place of the base fixture's services.
// Messages and questions the form raises must therefore be read from asking, not from services.
class FamilyMembers : public FamilyFormTest {
protected:
    void SetUp() override
    {
        FamilyFormTest::SetUp();
        // A fatal failure or a skip inside the base SetUp() ends that function but not this one,
        // so it has to be tested here before the rest relies on what the base prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        // The replacement starts out empty, so the images folder the base fixture chose is handed
        // over before the replacement is installed.
        asking.imagesFolder = services.imagesFolder;
        bk::AppServices::install(&asking);
    }
    void TearDown() override
    {
        // The base's services go back in before the base cleans up. asking is a member of this
        // fixture and is destroyed before the base part, so nothing may still point to it by then.
        bk::AppServices::install(&services);
        FamilyFormTest::TearDown();
    }
    static bkCursorAdapter* members(bkwFamilyForm* f) { return f->cursorAdapter(QStringLiteral("bkfamilyproduct")); }
    // Reads the rows visible through the adapter, in their listed order, with padding trimmed.
    // This is the member list the form holds; the table behind it is checked separately through
    // stored(), and the two can differ until the family is saved.
    static QStringList memberSkus(bkwFamilyForm* f)
    {
        QStringList out;
        bkCursorAdapter* m = members(f);
        bk::CursorPtr c = m->cursor();
        for (bk::RecNo r : m->visibleRows()) out << QString::fromStdString(c->value(r, "sku").toString()).trimmed();
        return out;
    }
    // The Members page's Add with that text in the SKU/Filter box.
    static void add(bkwFamilyForm* f, const QString& typed)
    {
        // Goes the way a user does: the page in front, the text in the box, then the button. Tests
        // that want the result of the add itself call addProduct() directly instead.
        f->pgfFamily->setCurrentWidget(f->pageMembers);
        f->txtSKUFilter->setText(typed);
        bk::test::press(f->cmdAdd);
    }
    // Between the cases of a table: the catalogue planted again from nothing.
    void emptyCatalogue()
    {
        // The tests address rows by fixed keys, such as product 3 and family 12, so a second
        // planting needs empty tables. The loops release their form first, so that no open form is
        // left on rows that vanish.
        for (const char* t : {"family", "product", "catlink", "category2", "photo", "textTemplate"})
            store().exec(std::string("delete from ") + t, {});
    }
    AskingServices asking;
};

TEST_F(FamilyMembers, AnExactSkuInAnyCaseIsAddedWithoutThePickerAndTheEditorOpensOnIt)
{
    catalogue();
    app.setProperty("lUseFamilyPrice", true);
    // The product starts inactive so that the later check of its active flag proves that joining
    // the family switches it on.
    store().exec("update product set active = 0 where pk = 3", {});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    // The picker is not expected here. Should it open all the same, the handler closes it and the
    // count shows it, so the test fails instead of waiting on a modal dialog.
    bk::test::WhenShown<bkwProductPicker> picker([](bkwProductPicker* p) { p->cancel(); });
    QString caption, current;
    // This runs while the editor is open, so it sees which member row the form had made current
    // for it. The values are copied out because the dialog is gone by the time they are compared.
    bk::test::WhenShown<bkwFamilyMemberForm> editor([&](bkwFamilyMemberForm* d) {
        caption = d->windowTitle();
        current = QString::fromStdString(members(f)->getValue(QStringLiteral("sku")).toString()).trimmed();
        bk::test::press(d->ctrOKCancel->cmdCancel);
    });
    add(f, QStringLiteral("rs-3"));
    EXPECT_EQ(picker.times, 0);
    EXPECT_EQ(editor.times, 1);
    EXPECT_EQ(caption, QStringLiteral("Edit Family Member: Red Shoe"));
    EXPECT_EQ(current, QStringLiteral("RS-3"));
    EXPECT_TRUE(f->txtSKUFilter->text().isEmpty());
    EXPECT_TRUE(bar.contains(QStringLiteral("Adding member...")));
    // The editor was cancelled, yet the product is in family 12: the add is stored before the
    // editor opens, and Cancel there does not take it back.
    EXPECT_EQ(stored("select fkFamily from product where pk = 3").toInt(), 12);
    EXPECT_TRUE(stored("select active from product where pk = 3").toBool());
    // The new member takes its price setting from the application's lUseFamilyPrice, which was set
    // before the form was opened.
    EXPECT_TRUE(stored("select useFamilyPrice from product where pk = 3").toBool());
    EXPECT_EQ(memberSkus(f), (QStringList{"MEM-1", "MEM-2", "RS-3"}));
    EXPECT_TRUE(f->cmdRemove->isEnabled());
    EXPECT_TRUE(asking.messages.isEmpty()) << asking.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(FamilyMembers, AnEmptyBoxOpensThePickerWithEveryProductThatSyncsByItself)
{
    catalogue();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    QStringList offered;
    bk::test::WhenShown<bkwProductPicker> picker([&](bkwProductPicker* p) {
        // The choices are collected before one is picked. Product 3 is RS-3, which the stored
        // family key below confirms.
        for (const auto& c : p->choices()) offered << c.text;
        p->setNPK(3);
        p->ok();
    });
    bk::test::WhenShown<bkwFamilyMemberForm> editor([](bkwFamilyMemberForm* d) { d->cancel(); });
    add(f, QString());
    EXPECT_EQ(picker.times, 1);
    // Members of families are left out unless they also sync as products.
    EXPECT_EQ(offered, (QStringList{"GM-4 - Garden Mat", "RS-3 - Red Shoe"}));
    EXPECT_EQ(stored("select fkFamily from product where pk = 3").toInt(), 12);
    EXPECT_EQ(editor.times, 1);
}

TEST_F(FamilyMembers, APartOfANameFiltersThePickerAndCancelAddsNothing)
{
    catalogue();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    QStringList offered;
    bk::test::WhenShown<bkwProductPicker> picker([&](bkwProductPicker* p) {
        for (const auto& c : p->choices()) offered << c.text;
        p->cancel();
    });
    bk::test::WhenShown<bkwFamilyMemberForm> editor([](bkwFamilyMemberForm* d) { d->cancel(); });
    add(f, QStringLiteral("shoe"));
    EXPECT_EQ(offered, (QStringList{"RS-3 - Red Shoe"}));
    EXPECT_EQ(editor.times, 0);
    EXPECT_EQ(stored("select fkFamily from product where pk = 3").toInt(), 0);
    // The typed text survives a cancelled picker, so the user can correct it; after a successful
    // add the box is emptied.
    EXPECT_EQ(f->txtSKUFilter->text(), QStringLiteral("shoe"));
    // A text nothing matches shows no picker at all: the picker said so.
    add(f, QStringLiteral("nothing like it"));
    // The count runs over both adds. It was 1 after "shoe", and staying at 1 shows that the second
    // text opened no picker.
    EXPECT_EQ(picker.times, 1);
    EXPECT_TRUE(asking.messages.contains(QStringLiteral("No records match filter.")));
}

TEST_F(FamilyMembers, AnotherFamilysMemberIsRefusedByExactSkuAndBothFamiliesStayAsTheyWere)
{
    catalogue();
    // These values give the refused product something to lose. Without them, a refusal that had
    // already reset the member's own fields would look the same as one that changed nothing.
    store().exec("update product set attributeID = 41, familyProductNumber = 600 where pk = 4", {});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    bk::test::WhenShown<bkwProductPicker> picker([](bkwProductPicker* p) { p->cancel(); });
    bk::test::WhenShown<bkwFamilyMemberForm> editor([](bkwFamilyMemberForm* d) { d->cancel(); });
    add(f, QStringLiteral("gm-4"));
    EXPECT_EQ(asking.messages,
              QStringList{QStringLiteral("SKU \"GM-4\" belongs to family \"Garden Set\". Remove it from that family first.")});
    EXPECT_EQ(picker.times, 0);
    EXPECT_EQ(editor.times, 0);
    EXPECT_EQ(stored("select fkFamily from product where pk = 4").toInt(), 5);
    EXPECT_EQ(stored("select attributeID from product where pk = 4").toInt(), 41);
    EXPECT_EQ(memberSkus(f), (QStringList{"MEM-1", "MEM-2"}));
    EXPECT_EQ(stored("select count(*) from product where fkFamily = 12").toInt(), 2);
    // The picker offers it, as it also syncs as a product: taken from there it is refused all the same.
    asking.messages.clear();
    // The call skips the filter box and hands over the SKU as the picker would, which shows that
    // the ownership check sits in addProduct() and not in the lookup of typed text.
    EXPECT_FALSE(f->addProduct(QStringLiteral("GM-4")));
    EXPECT_EQ(asking.messages,
              QStringList{QStringLiteral("SKU \"GM-4\" belongs to family \"Garden Set\". Remove it from that family first.")});
    EXPECT_EQ(stored("select fkFamily from product where pk = 4").toInt(), 5);
}

TEST_F(FamilyMembers, ABrandlessFamilyTakesTheProductsBrandAndDescriptionAndTheTemplatesFollow)
{
    catalogue();
    brands({"Acme", "Other"});
    store().exec("update product set fkOEM = 1, oem = 'Acme', description = '<p>Red</p>' where pk = 3", {});
    // One template for each of the two brands and one with brand 0, which belongs to none. Once
    // the family takes brand 1, "Acme care" and "General" must remain and "Other care" must drop
    // out.
    insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value("Acme care"), bk::Value(1)});
    insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value("Other care"), bk::Value(2)});
    insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value("General"), bk::Value(0)});
    bkwFamilyForm* f = editing(67890);
    ASSERT_NE(f, nullptr);
    // The adapter is fetched before the add, so the checks below look at the same list the form
    // already had, with its filter changed by the add.
    bkCursorAdapter* templates = f->cursorAdapter(QStringLiteral("bktexttemplate"));
    ASSERT_TRUE(f->addProduct(QStringLiteral("rs-3")));
    EXPECT_EQ(stored("select fkOEM from family where pk = 67890").toInt(), 1);
    EXPECT_EQ(storedText("select description from family where pk = 67890"), "<p>Red</p>");
    EXPECT_EQ(templates->nFilterCount(), 2);
    QStringList names;
    bk::CursorPtr c = templates->cursor();
    for (bk::RecNo r : templates->visibleRows()) names << QString::fromStdString(c->value(r, "name").toString()).trimmed();
    // Sorted because the test is about which templates are offered, not about their order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Acme care", "General"}));
    // The product list is not read again: the stored member is still there as it was read.
    bkCursorAdapter* products = f->cursorAdapter(QStringLiteral("bkproduct"));
    EXPECT_TRUE(products->seek(bk::Value("RS-3"), QStringLiteral("sku")));
}

TEST_F(FamilyMembers, ANewFamilyMustBeStoredFirstAndAnUnknownSkuIsUnavailable)
{
    struct Case {
        const char* label;
        bool answer;
        const char* sku;
        bool added;
        const char* message;
    } cases[] = {
        {"No to the store question", false, "RS-3", false, "Add cancelled."},
        {"Yes, then added", true, "RS-3", true, nullptr},
        {"Yes, an unknown SKU", true, "nope-9", false, "SKU \"nope-9\" unavailable or does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue();
        asking.prompts.clear();
        asking.messages.clear();
        asking.answer = c.answer;
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        // Puts the form on a family that is not in the table yet. Such a family has no stored key
        // for a member to point to, hence the store question.
        f->add();
        set(f, "name", bk::Value("Autumn Set"));
        EXPECT_EQ(f->addProduct(QString::fromLatin1(c.sku)), c.added);
        EXPECT_EQ(asking.prompts,
                  QStringList{QStringLiteral("Family record must be saved to add members.  Do you wish to save? [L]")});
        // Yes stores the family and ends adding even when the SKU turns out to be unknown. In the
        // third case the family row therefore exists although no product joined it.
        EXPECT_EQ(f->lAdding(), !c.answer);
        EXPECT_EQ(stored("select count(*) from family where name = 'Autumn Set'").toInt(), c.answer ? 1 : 0);
        EXPECT_EQ(asking.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        const int64_t key = stored("select pk from family where name = 'Autumn Set'").toInt();
        // The key is looked up by name because the family gets it when it is stored. In the cases
        // without an add, product 3 must still have family 0.
        EXPECT_EQ(stored("select fkFamily from product where pk = 3").toInt(), c.added ? key : 0);
        f->release();
        emptyCatalogue();
    }
}

TEST_F(FamilyMembers, RemoveRereadsTheGridAndEmptiesTheBox)
{
    catalogue();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    f->pgfFamily->setCurrentWidget(f->pageMembers);
    // Remove acts on the current row of the member list, so the seek decides which product leaves
    // the family.
    ASSERT_TRUE(members(f)->seek(bk::Value("MEM-2"), QStringLiteral("sku")));
    f->txtSKUFilter->setText(QStringLiteral("left over"));
    bk::test::press(f->cmdRemove);
    EXPECT_EQ(memberSkus(f), QStringList{QStringLiteral("MEM-1")});
    EXPECT_EQ(f->grdMembers->model()->rowCount(), 1);
    EXPECT_TRUE(f->txtSKUFilter->text().isEmpty());
    EXPECT_EQ(stored("select fkFamily from product where pk = 2").toInt(), 0);
    EXPECT_TRUE(asking.messages.isEmpty());
    // The list was read again by the first Remove, so the row is chosen anew instead of relying on
    // where the cursor came to rest.
    ASSERT_TRUE(members(f)->seek(bk::Value("MEM-1"), QStringLiteral("sku")));
    bk::test::press(f->cmdRemove);
    EXPECT_TRUE(memberSkus(f).isEmpty());
    // With no member left there is nothing for Remove or Edit to act on, and both are switched
    // off.
    EXPECT_FALSE(f->cmdRemove->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
}

TEST_F(FamilyMembers, ARemoveTheCatalogueRefusesSaysSoAndLeavesTheMemberInTheFamily)
{
    catalogue();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    f->pgfFamily->setCurrentWidget(f->pageMembers);
    // The trigger aborts an update of product 2 and lets other products through, so the failure
    // comes from the database at the moment the member is written, after the form has opened
    // normally.
    store().exec("create trigger refuse before update on product when old.pk = 2 begin select raise(abort, 'refused'); end", {});
    ASSERT_TRUE(members(f)->seek(bk::Value("MEM-2"), QStringLiteral("sku")));
    f->txtSKUFilter->setText(QStringLiteral("left over"));
    bk::test::press(f->cmdRemove);
    EXPECT_EQ(asking.messages, QStringList{QStringLiteral("Remove failed.")});
    EXPECT_EQ(stored("select fkFamily from product where pk = 2").toInt(), 12);
    // The option text is checked along with the family key, since a Remove that failed halfway
    // could leave the member in the family but without its options.
    EXPECT_EQ(storedText("select attributeText1 from product where pk = 2"), "Blue");
    // The member list is not read again: the grid still shows both members.
    EXPECT_EQ(f->grdMembers->model()->rowCount(), 2);
    EXPECT_TRUE(f->txtSKUFilter->text().isEmpty());
    EXPECT_TRUE(bar.contains(QStringLiteral("Removing member...")));
    // The wait message has to go on the failure path too, or it would stay over the form after
    // "Remove failed.".
    EXPECT_TRUE(f->oWait->isHidden());
    store().exec("drop trigger refuse", {});
}

TEST_F(FamilyMembers, TheMembersGridShowsDropShipOnlyWhileItIsOn)
{
    for (bool dropShip : {false, true}) {
        SCOPED_TRACE(dropShip);
        catalogue();
        // The setting is in place before the form is opened, because the grid's columns are
        // compared as they are on opening. A new form is opened for each value.
        remote->set("lDropShipEnabled", bk::Value(dropShip));
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        QStringList headers;
        for (int i = 0; i < f->grdMembers->model()->columnCount(); ++i)
            headers << f->grdMembers->model()->headerData(i, Qt::Horizontal).toString();
        QStringList expected{"Active", "SKU", "UPC", "Option 1", "Option 2", "Option 3", "Qty", "Price"};
        // The DS column comes second, so the order is Active, DS, SKU and so on; without drop
        // shipping the remaining eight columns keep their order.
        if (dropShip) expected.insert(1, QStringLiteral("DS"));
        EXPECT_EQ(headers, expected);
        EXPECT_EQ(f->grdMembers->model()->rowCount(), 2);
        if (dropShip) {
            f->show();
            f->pgfFamily->setCurrentWidget(f->pageMembers);
            f->txtSKUFilter->setText(QStringLiteral("RS-3"));
            screenshot(f, QStringLiteral("forms_family_members"));
            f->hide();
        }
        f->release();
        emptyCatalogue();
    }
}

// ---------------------------------------------------------------- the editor from the page

class FamilyMemberEdit : public FamilyMembers {
protected:
    // MEM-1 (Red) with a swap image, MEM-2 (Blue), MEM-3 (Red).
    void members3()
    {
        // MEM-1 and MEM-3 share the option value Red but have different swap images. A MEM-3 that
        // was left alone still says old.jpg, while one that was matched takes over MEM-1's value.
        catalogue();
        insertRow("product", {"pk", "sku", "name", "active", "fkFamily", "attributeText1", "photoImageSource"},
                  {bk::Value(9), bk::Value("MEM-3"), bk::Value("Summer Red Two"), bk::Value(true), bk::Value(12),
                   bk::Value("Red"), bk::Value("old.jpg")});
        store().exec("update product set photoImageSource = 'red.jpg', photoImageName = 'red-web.jpg' where pk = 1", {});
    }
    // Reads the table, not the form's member list, so it tells what has really been stored.
    std::string swapOf(int64_t pk) { return storedText("select photoImageSource from product where pk = " + std::to_string(pk)); }
};

TEST_F(FamilyMemberEdit, ClosingTheEditorWithoutStoringAsksNothing)
{
    members3();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(members(f)->seek(bk::Value("MEM-1"), QStringLiteral("sku")));
    // OK without a change counts the same as Cancel: editProduct() answers false, and the
    // swap-image question is not asked.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        bk::test::WhenShown<bkwFamilyMemberForm> editor([cancel](bkwFamilyMemberForm* d) {
            if (cancel) bk::test::press(d->ctrOKCancel->cmdCancel);
            else bk::test::press(d->ctrOKCancel->cmdOK);
        });
        EXPECT_FALSE(f->editProduct());
        EXPECT_EQ(editor.times, 1);
        EXPECT_TRUE(asking.questions.isEmpty());
    }
}

TEST_F(FamilyMemberEdit, AnEditorWhoseStoreIsRefusedAnswersFalseAndAsksNothing)
{
    members3();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(members(f)->seek(bk::Value("MEM-1"), QStringLiteral("sku")));
    store().exec("create trigger refuse before update on product when old.pk = 1 begin select raise(abort, 'refused'); end", {});
    // Starts as true so that the false expected below can only have come from the dialog.
    bool saved = true;
    bk::test::WhenShown<bkwFamilyMemberForm> editor([&](bkwFamilyMemberForm* d) {
        d->txtSwapImage->clear();
        bk::test::press(d->ctrOKCancel->cmdOK);
        // Read inside the handler, while the dialog still exists and right after OK has tried to
        // store.
        saved = d->lSaved();
    });
    EXPECT_FALSE(f->editProduct());
    EXPECT_EQ(editor.times, 1);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(asking.questions.isEmpty()) << asking.questions.join(QLatin1Char('|')).toStdString();
    // The table and the list part ways here: the refused update leaves red.jpg stored, while the
    // member list already holds the empty image.
    EXPECT_EQ(swapOf(1), "red.jpg");
    // The edit stays in the member list for the family's save.
    EXPECT_EQ(bk::catalog::alltrim(members(f)->getValue(QStringLiteral("photoImageSource")).toString()), "");
    store().exec("drop trigger refuse", {});
}

TEST_F(FamilyMemberEdit, ARemovedSwapImageOffersTheMatchingMembersThroughTheOptionPicker)
{
    struct Case {
        const char* label;
        bool yes;
        bool pickerCancelled;
        int pickerShown;
        std::string mem3After;
    } cases[] = {
        {"No to the question", false, false, 0, "old.jpg"},
        {"Yes, then Cancel in the picker", true, true, 1, "old.jpg"},
        {"Yes, then option 1", true, false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        members3();
        asking.questions.clear();
        asking.answerYes = c.yes;
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(members(f)->seek(bk::Value("MEM-1"), QStringLiteral("sku")));
        bk::test::WhenShown<bkwFamilyMemberForm> editor([](bkwFamilyMemberForm* d) {
            d->txtSwapImage->clear();
            bk::test::press(d->ctrOKCancel->cmdOK);
        });
        QString shownValue;
        bk::test::WhenShown<bkwFamilyOptionPicker> picker([&](bkwFamilyOptionPicker* p) {
            // Leaves the handler at once, so a cancelled picker has no option chosen and ok() is
            // not reached.
            if (c.pickerCancelled) return p->cancel();
            p->setNOption(1);
            // Choosing option 1 makes the picker show the edited member's own value for it. MEM-1
            // has Red there, and that is the value the other members are matched against.
            shownValue = p->property("cOptionValue").toString().trimmed();
            p->ok();
        });
        // True in all three cases: the result says that the editor stored the member, whatever is
        // answered to the question and in the picker afterwards.
        EXPECT_TRUE(f->editProduct());
        EXPECT_EQ(asking.questions, QStringList{QStringLiteral("The swap image for this product was changed. Do you\n"
                                                               "wish to update swap images for matching members?")});
        EXPECT_EQ(picker.times, c.pickerShown);
        // The member itself was stored by the editor.
        EXPECT_EQ(swapOf(1), "");
        EXPECT_EQ(storedText("select photoImageName from product where pk = 1"), "");
        EXPECT_TRUE(stored("select photoChanged from product where pk = 1").toBool());
        // The matching member takes the image in the member list, for the family's save.
        bkCursorAdapter* m = members(f);
        ASSERT_TRUE(m->seek(bk::Value("MEM-3"), QStringLiteral("sku")));
        // In the third case MEM-3 is Red like MEM-1, so it takes MEM-1's now empty image and
        // old.jpg is gone from the list. After No or Cancel it still reads old.jpg.
        EXPECT_EQ(bk::catalog::alltrim(m->getValue(QStringLiteral("photoImageSource")).toString()), c.mem3After);
        if (c.pickerShown && !c.pickerCancelled) EXPECT_EQ(shownValue, QStringLiteral("Red"));
        ASSERT_TRUE(m->seek(bk::Value("MEM-2"), QStringLiteral("sku")));
        EXPECT_EQ(bk::catalog::alltrim(m->getValue(QStringLiteral("photoImageSource")).toString()), "");
        if (c.mem3After == "old.jpg") EXPECT_EQ(swapOf(9), "old.jpg");
        f->release();
        emptyCatalogue();
    }
}

// ---------------------------------------------------------------- Options page

TEST_F(FamilyMembers, TheOptionsPageOffersDisplayTypesAndTheGoogleCaptionOnBigCommerceOnly)
{
    for (const char* webApp : {"BigCommerce", "Shopify"}) {
        SCOPED_TRACE(webApp);
        catalogue();
        // Set before the form is opened, since the platform decides which option controls are
        // created at all.
        app.setProperty("cWebApp", QString::fromLatin1(webApp));
        const bool bc = QString::fromLatin1(webApp) == QLatin1String("BigCommerce");
        store().exec("update family set attribute1DisplayType = 'RT', googleAttribute1 = 'Color', googleAttribute2 = 'Size', "
                     "googleAttribute3 = 'None' where pk = 12",
                     {});
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        f->show();
        f->pgfFamily->setCurrentWidget(f->pageOptions);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(f->txtLabel[i], nullptr);
            EXPECT_NE(f->edtValues[i], nullptr);
            EXPECT_NE(f->cmdSortValues[i], nullptr);
            // On Shopify the display-type list does not exist, so its pointer is null. Code that
            // uses cboDisplayType has to test for that first, unlike cboGoogle, which is there on
            // both platforms.
            EXPECT_EQ(f->cboDisplayType[i] != nullptr, bc) << i;
            ASSERT_NE(f->cboGoogle[i], nullptr);
            EXPECT_TRUE(f->cboGoogle[i]->isVisible());
        }
        // The Google caption may be either absent or hidden off BigCommerce; the pointer is tested
        // first so that both count as not shown.
        EXPECT_EQ(f->lblGoogle != nullptr && f->lblGoogle->isVisible(), bc);
        EXPECT_EQ(f->txtLabel[0]->text(), QStringLiteral("Color"));
        EXPECT_EQ(f->edtValues[0]->toPlainText(), QStringLiteral("Red,Blue"));
        // The lists show the family's own choices.
        QStringList google;
        for (QWidget* w : f->cboGoogle) google << qobject_cast<QComboBox*>(w)->currentText();
        EXPECT_EQ(google, (QStringList{"Color", "Size", "None"}));
        // The row stores the code RT, and the list translates it into the text Rectangle.
        if (bc) EXPECT_EQ(qobject_cast<QComboBox*>(f->cboDisplayType[0])->currentText(), QStringLiteral("Rectangle"));
        if (bc) screenshot(f, QStringLiteral("forms_family_options"));
        f->hide();
        f->release();
        emptyCatalogue();
    }
}

TEST_F(FamilyMembers, TheSortButtonAndTheGoogleListWriteIntoTheFamilyRow)
{
    catalogue();
    store().exec("update family set attribute2Values = 'Red,Green,Blue' where pk = 12", {});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    f->show();
    f->pgfFamily->setCurrentWidget(f->pageOptions);
    f->edtValues[1]->setFocus();
    f->edtValues[1]->selectAll();
    bk::test::press(f->cmdSortValues[1]);
    EXPECT_EQ(f->edtValues[1]->toPlainText(), QStringLiteral("Blue,Green,Red"));
    // Nothing has been saved at this point: the button writes the sorted text into the form's
    // current row, not just into the box.
    EXPECT_EQ(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("attribute2Values")).toString()), "Blue,Green,Red");
    auto* google = qobject_cast<QComboBox*>(f->cboGoogle[2]);
    ASSERT_NE(google, nullptr);
    const int size = google->findText(QStringLiteral("Size"));
    ASSERT_GE(size, 0);
    google->setCurrentIndex(size);
    // Qt sends activated() when a user picks an entry, not when code changes the index, so the
    // signal is sent by hand to have the choice written into the row.
    emit google->activated(size);
    EXPECT_EQ(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("googleAttribute3")).toString()), "Size");
    f->hide();
}

// The application with a caption table of one row: the family's label 2.
class CaptioningApp : public QObject {
    Q_OBJECT
public:
    // Invokable, so it can be called by name through Qt's meta-object system. A field without a
    // caption of its own gets the caller's default back, which is why "Label 1" stays while label
    // 2 becomes "Fit".
    Q_INVOKABLE QString getCaption(const QString& field, const QString& defaultText = {})
    {
        asked << field;
        return field == QLatin1String("family.attribute2Label") ? QStringLiteral("Fit") : defaultText;
    }
    QStringList asked;
};

TEST_F(FamilyMembers, TheOptionCaptionsAreTheApplicationsWhereItHasOne)
{
    catalogue();
    CaptioningApp captions;
    // The form reads its settings from the application object, so the replacement needs the
    // properties the fixture has set on the usual one.
    for (const QByteArray& name : app.dynamicPropertyNames()) captions.setProperty(name, app.property(name));
    // From here to the end of the test oApp means captions. The form is opened inside this scope
    // and released before it ends, so it does not outlive the object it asks for captions.
    bk::GlobalScope scope("oApp", bk::QObjectAdapter::wrap(&captions));
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    QStringList shown;
    for (auto* l : f->pageOptions->findChildren<QLabel*>()) shown << l->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Fit"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Label 2")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Label 1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Values 3")));
    EXPECT_TRUE(captions.asked.contains(QStringLiteral("family.googleAttribute1")));
    f->release();
}

// ---------------------------------------------------------------- Clear options

TEST_F(FamilyMembers, ClearOptionsNeedsAWebKeyAndOptionKeys)
{
    struct Case {
        const char* label;
        int64_t productNumber;
        int64_t optionSet, option1;
        bool enabled;
    } cases[] = {
        {"a web key but no option keys", 800, 0, 0, false},
        {"option keys but no web key", 0, 31, 32, false},
        {"a web key and an option key", 800, 0, 32, true},
    };
    catalogue();
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store().exec("update family set productNumber = " + std::to_string(c.productNumber) +
                         ", webFKOptionSet = " + std::to_string(c.optionSet) + ", webFKOption1 = " + std::to_string(c.option1) +
                         " where pk = 12",
                     {});
        // The form stays open across the cases, so the family is selected again after each update
        // to bring the changed keys into the form.
        select(f, 12);
        QEvent enter(QEvent::Enter);
        // The extra button appears when the mouse enters Sync. The event is sent directly, so the
        // test does not depend on where the real pointer is.
        QCoreApplication::sendEvent(f->cmdSync, &enter);
        ASSERT_NE(f->cmdClearOptions, nullptr);
        EXPECT_TRUE(f->cmdClearOptions->isVisible());
        // Needs the web key and at least one option key. In the last case the option set is 0 and
        // option 1 is 32, which is enough; 31 and 32 without a web key are not.
        EXPECT_EQ(f->cmdClearOptions->isEnabled(), c.enabled);
        EXPECT_EQ(f->cmdClearOptions->text(), QStringLiteral("Clear options"));
        EXPECT_EQ(f->cmdClearOptions->property("nTimeout").toInt(), 500);
    }
    f->hide();
}

} // namespace

#include "bkwFamilyMembersTest.moc"
