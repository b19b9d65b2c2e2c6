// The product form's edit: the one question a save asks, the pre-save and
// post-save rules, the category links the tree writes, the first-sync rule
// and the family-member delete rule.

#include "ProductFormSupport.h"

#include "bkTextBox.h"

#include <QEnterEvent>
#include <QTest>
#include <QTimer>

namespace {

using namespace producttest;

// Cases in this fixture share one seeded store within a test, so a save accepted early changes
// what later cases in the same table meet.
class ProductEdit : public ProductFormTest {
protected:
    // Writes straight into the form's main cursor, so a case can change a field without opening
    // its page or driving its control. Rules that hang on typing need real key events instead, as
    // the quantity test sends.
    static void set(bkwProductForm* f, const char* field, const bk::Value& v) { f->oCursor()->replace(QString::fromLatin1(field), v); }
    std::string storedText(const std::string& sql) { return bk::catalog::alltrim(stored(sql).toString()); }
};

TEST_F(ProductEdit, ASaveAsksOneQuestionInTheRulesOrder)
{
    catalogue();
    // Product 3 already has an empty SKU. Blanking product 2's as well makes the two equal, which
    // lets the fourth case show that an empty SKU does not count as a duplicate.
    store().exec("update product set sku = '' where pk = 2", {});
    const QString name = QStringLiteral("A product with the name \"%1\" already exists. Save anyway?");
    const QString sku = QStringLiteral("A product with the SKU \"%1\" already exists. Save anyway?");
    const QString noCategory = QStringLiteral("No category assigned. Save anyway?");
    struct Case {
        const char* label;
        int64_t pk;
        std::function<void(bkwProductForm*)> change;
        bool answer;
        QStringList questions;
        bool saved;
    } cases[] = {
        {"a family's name in another case", 1, [](bkwProductForm* f) { set(f, "name", bk::Value("summer SET")); },
         false, {name.arg("summer SET")}, false},
        {"another product's name, no category: the name only", 2,
         [](bkwProductForm* f) { set(f, "name", bk::Value(" red shoe ")); }, true, {name.arg("red shoe")}, true},
        {"another product's SKU", 1, [](bkwProductForm* f) { set(f, "sku", bk::Value("ds-5")); }, false,
         {sku.arg("ds-5")}, false},
        {"an empty SKU shared with another product", 3, [](bkwProductForm*) {}, true, {}, true},
        {"a family member's name is no product's", 1, [](bkwProductForm* f) { set(f, "name", bk::Value("Member Tee")); },
         true, {}, true},
        {"no category, answered Yes", 2, [](bkwProductForm*) {}, true, {noCategory}, true},
        // The tree takes a tick off the top node as it is clicked; one that
        // is there all the same counts as a choice and is never saved.
        {"a new product with only the top node ticked", 0,
         [](bkwProductForm* f) {
             set(f, "name", bk::Value("Garden Hose"));
             // With the tree's signals blocked, its own handler cannot take the tick off again, so
             // the top node is still checked when save looks for a category.
             const QSignalBlocker quiet(f->tvCategories);
             tick(f, QStringLiteral("Store"), true);
         },
         true, {}, true},
    };
    // The order of the cases matters because accepted saves stay in the store. The second names
    // product 2 "red shoe", the same as product 1 but for case. The fifth renames product 1 to
    // "Member Tee", so by the sixth the name is unique and only the category question is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        services.questions.clear();
        // One answer serves whatever the save asks. A Yes to the name question in the second case
        // must therefore save at once, without the category question following it.
        services.answerYes = c.answer;
        // A key of 0 stands for a new product: the plain form is opened and add() starts the
        // record, where the other cases open an existing one for editing.
        bkwProductForm* f = c.pk ? editing(c.pk) : openForm();
        ASSERT_NE(f, nullptr);
        if (!c.pk) f->add();
        c.change(f);
        EXPECT_EQ(f->save(), c.saved);
        // Joining both lists compares number, order and wording in one check. No question at all
        // gives an empty string on both sides.
        EXPECT_EQ(services.questions.join(QLatin1Char('|')).toStdString(), c.questions.join(QLatin1Char('|')).toStdString());
        // Called whatever save() returned, so a refused change is dropped before the next case
        // starts.
        f->cancelEdit();
    }
    // The top node stood for no category: it never became a link.
    const int64_t added = stored("select pk from product where name = 'Garden Hose'").toInt();
    // Without a real key the empty link list checked next would prove nothing, since a product
    // that was never stored has no links either.
    EXPECT_NE(added, 0);
    EXPECT_TRUE(storedLinks(added).empty());
    EXPECT_EQ(stored("select count(*) from catlink where fkCategory = 0").toInt(), 0);
    EXPECT_EQ(storedText("select name from product where pk = 2"), "red shoe");
    // The rename accepted in the fifth case is what remains; "summer SET" from the first was
    // declined and must not have reached the table.
    EXPECT_EQ(storedText("select name from product where pk = 1"), "Member Tee");
}

TEST_F(ProductEdit, DecliningASaveWithoutACategoryShowsTheCategoryPage)
{
    catalogue();
    services.answerYes = false;
    // Product 2 has no category, and "Blue Cap" belongs to no other product, so the only question
    // left to decline is the one about the category.
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    set(f, "name", bk::Value("Blue Cap"));
    EXPECT_FALSE(f->save());
    EXPECT_EQ(f->pgfProduct->currentWidget(), f->pageCategory);
    // Page 2 of the outer page frame is the edit page, page 1 the grid. The refused save has to
    // stay in the edit while the inner frame moves to the category page.
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(storedText("select name from product where pk = 2"), "Blue Hat");
}

TEST_F(ProductEdit, ByDateNeedsAtLeastOneOfTheDates)
{
    catalogue();
    struct Case {
        const char* label;
        bool byDate;
        bool start, expire;
        bool saved;
    } cases[] = {
        {"by date, no dates", true, false, false, false},
        {"by date, start only", true, true, false, true},
        {"by date, expire only", true, false, true, true},
        {"not by date", false, false, false, true},
    };
    // Both date fields are written in each case, an empty bk::Date meaning no date, because
    // product 1 keeps what an earlier case saved. Otherwise the start date stored by the second
    // case would still be there in the third, which is meant to have an expire date alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        services.messages.clear();
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        set(f, "availabilityDescByDate", bk::Value(c.byDate));
        set(f, "availabilityDescStartDate", c.start ? bk::Value(bk::Date::fromYmd(2027, 1, 4)) : bk::Value(bk::Date()));
        set(f, "availabilityDescExpireDate", c.expire ? bk::Value(bk::Date::fromYmd(2027, 2, 4)) : bk::Value(bk::Date()));
        EXPECT_EQ(f->save(), c.saved);
        EXPECT_EQ(services.messages.contains(QStringLiteral("You must enter start and expire dates if you select \"By date\"")),
                  !c.saved);
        // Only a refused save leaves an edit to close here.
        if (!c.saved) f->cancelEdit();
    }
}

TEST_F(ProductEdit, EmptyMetaTagsAreWarnedAboutWhereTheStoreAsksAndTheSaveGoesOn)
{
    catalogue();
    app.setProperty("lWarnIfMetaDataEmpty", true);
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->save());
    // Asserted rather than expected, because first() on an empty list is undefined. The count also
    // shows that the warning comes once and that no other message joins it.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.first().startsWith(QStringLiteral("WARNING: Meta tags are empty or incomplete.")));
}

TEST_F(ProductEdit, TheTreeShowsTheLinksAndASaveWritesOnlyWhatChanged)
{
    catalogue();
    link(1, 4, "Garden");
    // The key of the link row is kept so that the test can tell a row left alone from one deleted
    // and inserted again with the same content.
    const int64_t gardenLink = stored("select pk from catlink where fkParent = 1 and fkCategory = 4").toInt();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tvCategories->node(categoryKey(2))->checkState(0), Qt::Checked);
    // A ticked child leaves its parent unticked: product 1 is linked to category 2, and category 1
    // above it stays clear.
    EXPECT_EQ(f->tvCategories->node(categoryKey(1))->checkState(0), Qt::Unchecked);
    // Three levels under the top node.
    EXPECT_EQ(f->tvCategories->node(categoryKey(3))->parent(), f->tvCategories->node(categoryKey(2)));
    EXPECT_EQ(f->tvCategories->node(categoryKey(2))->parent(), f->tvCategories->node(categoryKey(1)));
    EXPECT_EQ(f->tvCategories->rootNode()->text(0), QStringLiteral("Ridgeline"));

    // The three changes cover a link to remove, a link to add and the top node, which must produce
    // no link. Category 4 is left untouched. From links 2 and 4 the save should arrive at 3 and 4.
    tick(f, categoryKey(2), false);
    tick(f, categoryKey(3), true);
    tick(f, QStringLiteral("Store"), true);
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedLinks(1), (std::vector<std::pair<int64_t, std::string>>{{3, "Apparel/Shoes/Boots"}, {4, "Garden"}}));
    // The same key as before the save means the Garden row was never rewritten.
    EXPECT_EQ(stored("select pk from catlink where fkParent = 1 and fkCategory = 4").toInt(), gardenLink);
    // The count stored on the product follows the links: one removed, one added and one kept make
    // 2. The top node is not counted.
    EXPECT_EQ(stored("select categoryCount from product where pk = 1").toInt(), 2);
    // Another product's links are its own.
    EXPECT_EQ(storedLinks(3), (std::vector<std::pair<int64_t, std::string>>{{1, "Apparel"}}));
}

TEST_F(ProductEdit, AChangedThresholdMarksTheQuantitySavedAfterTheSave)
{
    catalogue();
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    // The tick gives product 2 its first category, so the save has no reason to ask about a
    // missing one, and categoryCount should come out as 1.
    tick(f, categoryKey(1), true);
    // The flag is raised by hand here in place of a threshold change. The save has to stamp the
    // time and then lower the flag, or the next save would stamp again with no change behind it.
    f->setProperty("lSaveQty", true);
    ASSERT_TRUE(f->save());
    EXPECT_FALSE(f->lSaveQty());
    EXPECT_EQ(storedTime("select lastQtySave from product where pk = 2"), clock);
    EXPECT_EQ(stored("select categoryCount from product where pk = 2").toInt(), 1);
}

TEST_F(ProductEdit, TypingAQuantityStampsTheQuantitySave)
{
    catalogue();
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    f->show();
    // The box gets real key events in this test, so the form is shown and the price page brought
    // forward before typing.
    f->pgfProduct->setCurrentWidget(f->pagePrice);
    // The stamp must be empty beforehand, or the check after the key press could pass on an old
    // value.
    EXPECT_TRUE(f->oCursor()->getValue(QStringLiteral("lastQtySave")).isEmpty());
    QTest::keyClicks(f->txtQuantity, QStringLiteral("7"));
    // Read from the cursor with no save in between: the keystroke itself sets the stamp, to the
    // fixture's clock.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("lastQtySave")).toString(), bk::Value(clock).toString());
    f->hide();
}

TEST_F(ProductEdit, CollectionKeysAreClearedWhereTheRoleHasNone)
{
    catalogue();
    remote->set("lCollectionEnabled", bk::Value(true));
    struct Case {
        int64_t type;
        int64_t product, group;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 7, 8}, {3, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both keys are put back for each case, since the save of the case before may have cleared
        // them. With type 3 the row goes in as 7 and 8 and comes out as 7 and 0.
        store().exec("update product set fkCollectionType = ?1, fkCollectionProduct = 7, fkGroup = 8 where pk = 1",
                     {bk::Value(c.type)});
        bkwProductForm* f = editing(1);
        ASSERT_NE(f, nullptr);
        // No field is changed between opening and saving, so the clearing is the form's own work.
        ASSERT_TRUE(f->save());
        EXPECT_EQ(stored("select fkCollectionProduct from product where pk = 1").toInt(), c.product);
        EXPECT_EQ(stored("select fkGroup from product where pk = 1").toInt(), c.group);
    }
}

TEST_F(ProductEdit, AnEditIsTracedWithTheRecordForVerboseTracing)
{
    catalogue();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    const QStringList edits = services.verboseTraces.filter(QStringLiteral("--Editing Product--"));
    // Exactly one trace per edit; the size is asserted because first() is read next.
    ASSERT_EQ(edits.size(), 1);
    EXPECT_TRUE(edits.first().startsWith(QStringLiteral("--Editing Product--\n")));
    EXPECT_TRUE(edits.first().contains(QStringLiteral("Red Shoe"))) << edits.first().toStdString();
}

TEST_F(ProductEdit, TheBrandsCurrentNameComesIntoTheEdit)
{
    catalogue();
    brands({"Acme Renamed"});
    // The product row still carries the old brand name beside the brand's key. The edit must look
    // the name up by the key and show the new one, even before a save.
    store().exec("update product set fkOEM = 1, oem = 'Acme' where pk = 1", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("oem")).toString()), "Acme Renamed");
}

TEST_F(ProductEdit, ANeverSyncedInactiveProductSyncsOnlyWhereTheStoreAllowsIt)
{
    catalogue();
    struct Case {
        const char* label;
        int64_t webKey;
        bool allowInactive;
        bool sent;
    } cases[] = {
        {"never synced, not allowed", 0, false, false},
        {"never synced, allowed", 0, true, true},
        {"already on the store", 41, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh script drops the calls and the key recorded by the case before, which would
        // otherwise make an unsent sync look sent.
        engine() = EngineScript{};
        services.messages.clear();
        // A product number of 0 means the store has never seen the product. With 41 it has, so the
        // first-sync rule no longer applies even though inactive products are not allowed.
        store().exec("update product set productNumber = ?1 where pk = 3", {bk::Value(c.webKey)});
        oWebApp->set("lSyncNewInactiveProducts", bk::Value(c.allowInactive));
        bkwProductForm* f = openForm();
        ASSERT_NE(f, nullptr);
        select(f, 3);
        EXPECT_EQ(f->sync(), c.sent);
        EXPECT_EQ(engine().calls.contains(QStringLiteral("syncProducts")), c.sent);
        if (c.sent) {
            EXPECT_EQ(engine().key.toLongLong(), 3);
        }
        EXPECT_EQ(services.messages.contains(QStringLiteral("Product must be active to sync for the first time.")), !c.sent);
    }
}

TEST_F(ProductEdit, AFamilyMemberIsNotDeletedHere)
{
    catalogue();
    // Without this setting the member is not listed in the grid and could not be selected for
    // deletion.
    app.setProperty("lShowFamilyMembersAsProducts", true);
    app.setProperty("lConfirmDeletes", false);
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    select(f, 4);
    EXPECT_FALSE(f->delete_());
    EXPECT_TRUE(services.messages.contains(QStringLiteral(
        "This product is also a family member.  The product must be removed from the family before it can be deleted.")));
    // The refusal has to come before the store is contacted, not only before the local row goes.
    EXPECT_EQ(web().deletes, 0);
    EXPECT_EQ(stored("select count(*) from product where pk = 4").toInt(), 1);

    // An ordinary product is the contrast: it goes from the local table and from the web store,
    // and the count of 1 confirms that the refused attempt added nothing.
    select(f, 2);
    EXPECT_TRUE(f->delete_());
    EXPECT_EQ(web().deletes, 1);
    EXPECT_EQ(stored("select count(*) from product where pk = 2").toInt(), 0);
}

} // namespace

namespace {

using namespace producttest;

class ProductHost : public ProductFormTest {};

TEST_F(ProductHost, SyncWithQuantityShowsOverSyncAndSendsTheQuantity)
{
    catalogue();
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    select(f, 1);
    EXPECT_TRUE(f->cmdSyncQty->isHidden());
    // Enter and leave events are sent directly to the button, so the test does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(f->cmdSync, &enter);
    EXPECT_TRUE(f->cmdSyncQty->isVisible());
    EXPECT_TRUE(f->cmdSyncQty->isEnabled());
    EXPECT_EQ(f->cmdSyncQty->x(), f->cmdSync->x());
    // The button may cover the one it belongs to, sharing its left edge, but must end at or above
    // the top of the image sync button so that one stays reachable.
    EXPECT_LE(f->cmdSyncQty->y() + f->cmdSyncQty->height(), f->cmdSyncImages->y());
    // Leaving starts its hide timer; it hides when the timer fires.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f->cmdSync, &leave);
    QTimer* hide = f->cmdSyncQty->oHideTimer();
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->isActive());
    EXPECT_EQ(hide->interval(), 250);
    // The timer's signal is raised by name, which runs the hide at once instead of waiting the 250
    // milliseconds.
    QMetaObject::invokeMethod(hide, "timeout");
    EXPECT_TRUE(f->cmdSyncQty->isHidden());

    // click() works on a hidden button as long as it is enabled, so there is no need to bring it
    // back first.
    f->cmdSyncQty->click();
    EXPECT_TRUE(engine().calls.contains(QStringLiteral("syncProducts")));
    EXPECT_EQ(engine().key.toLongLong(), 1);
    EXPECT_TRUE(engine().lForceQty);
    EXPECT_TRUE(engine().lNoImages);
    // The optional separates "seen as off" from "never recorded". With the next check it shows
    // that the timer is stopped while the engine works and runs again afterwards.
    EXPECT_EQ(engine().timerOn, std::optional<bool>(false));
    EXPECT_TRUE(timer.isActive());
    f->hide();

    // An empty grid has nothing to send.
    f->chkActiveProducts->setChecked(false);
    f->chkInactiveProducts->setChecked(false);
    EXPECT_FALSE(f->cmdSyncQty->isEnabled());
}

TEST_F(ProductHost, TheTemplatesOfferedAreTheBrandlessOnesAndThoseOfTheProductsBrand)
{
    catalogue();
    brands({"Acme", "Bolt"});
    // Brand 0 marks a template without a brand. Product 1 is then given brand 2, so "Care" and
    // "Bolt care" qualify and "Acme care" does not.
    for (const auto& [name, brand] : {std::pair{"Care", 0}, std::pair{"Acme care", 1}, std::pair{"Bolt care", 2}})
        insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value(name), bk::Value(int64_t(brand))});
    store().exec("update product set fkOEM = 2 where pk = 1", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* templates = f->cursorAdapter(QStringLiteral("bktexttemplate"));
    QStringList names;
    bk::CursorPtr c = templates->cursor();
    // Only the visible rows are read, because the cursor may also hold rows that the adapter's
    // filter hides.
    for (bk::RecNo r : templates->visibleRows()) names << QString::fromStdString(bk::catalog::alltrim(c->value(r, "name").toString()));
    names.sort();
    EXPECT_EQ(names, (QStringList{"Bolt care", "Care"}));
}

TEST_F(ProductHost, TheTreeIsRebuiltOncePerEdit)
{
    catalogue();
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    tick(f, categoryKey(4), true);
    // Coming back to the page in the same edit keeps what was ticked.
    f->pgfData->setActivePage(1);
    f->pgfData->setActivePage(2);
    EXPECT_EQ(f->tvCategories->node(categoryKey(4))->checkState(0), Qt::Checked);
    f->cancelEdit();
    // A second edit of the same product has to read the stored links again. The tick on category 4
    // was cancelled, so it must not survive from the edit before.
    f->edit();
    EXPECT_EQ(f->tvCategories->node(categoryKey(4))->checkState(0), Qt::Unchecked);
}

TEST_F(ProductHost, APickedPhotoFillsAnEmptyThumbnailAndNeverAFilledOne)
{
    catalogue();
    // With the multi-image setting off, the images page hosts the two legacy name fields that this
    // rule works on.
    oWebApp->set("lUseMultiImage", bk::Value(false));
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->ctrImages, nullptr);
    EXPECT_STREQ(f->ctrImages->metaObject()->className(), "bkwLegacyImageFields");
    QObject* photo = f->ctrImages->findChild<QObject*>(QStringLiteral("ctrPhotoImageName"));
    QObject* thumb = f->ctrImages->findChild<QObject*>(QStringLiteral("ctrThumbnailImageName"));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(thumb, nullptr);
    auto* photoBox = photo->findChild<QLineEdit*>();
    auto* thumbBox = thumb->findChild<QLineEdit*>();
    photoBox->setText(QStringLiteral("lamp.jpg"));
    thumbBox->clear();
    // The argument is the control that was just filled; the form copies its name to the other one
    // if that is empty.
    f->setOtherImageToMatch(photo);
    EXPECT_EQ(thumbBox->text(), QStringLiteral("lamp.jpg"));
    photoBox->setText(QStringLiteral("other.jpg"));
    f->setOtherImageToMatch(photo);
    EXPECT_EQ(thumbBox->text(), QStringLiteral("lamp.jpg"));
    // The reverse way, and any other control, the same rule.
    photoBox->clear();
    f->setOtherImageToMatch(thumb);
    EXPECT_EQ(photoBox->text(), QStringLiteral("lamp.jpg"));
    // The photo box is emptied again so that there is room for a copy. It staying empty shows that
    // a control outside the pair copies nothing.
    photoBox->clear();
    f->setOtherImageToMatch(f->txtName);
    EXPECT_EQ(photoBox->text(), QString());
}

} // namespace
