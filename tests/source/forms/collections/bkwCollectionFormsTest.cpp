// The collection and collection-type forms over a catalogue of collection
// types, groups, global collections and products, and the collection panel's
// "+" signs opening them the way a product editor does.

#include "../FormsTestSupport.h"

#include "FieldBinding.h"
#include "ModalDriver.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkListBox.h"
#include "bkMaintForm.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwCollection.h"
#include "bkwCollectionForm.h"
#include "bkwCollectionTypeForm.h"
#include "bkwMover.h"
#include "bkwSmallControls.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace formstest;
using bk::Value;

//   types: 1 Global, 2 Member, 3 Gold Club
//   groups: 1 Shoes, 2 Boots, 3 Socks
//   products: 10 "Summer Sale" (global collection), 11 "Trail Boot",
//             12 "Hidden Member" (a family member)
class CollectionForms : public FormsTest {
protected:
    // The base SetUp comes first because store() is used right after it. Emptying collectionType
    // frees the keys 1 to 3 and lets the tests compare whole lists of types. GROUP is quoted
    // because it is a reserved word in SQL.
    void SetUp() override
    {
        FormsTest::SetUp();
        store().exec("delete from collectionType", {});
        for (const auto& [pk, name] : std::initializer_list<std::pair<int64_t, const char*>>{{1, "Global"}, {2, "Member"}, {3, "Gold Club"}})
            insertRow("collectionType", {"pk", "name"}, {Value(pk), Value(name)});
        for (const auto& [pk, name] : std::initializer_list<std::pair<int64_t, const char*>>{{1, "Shoes"}, {2, "Boots"}, {3, "Socks"}})
            insertRow("\"GROUP\"", {"pk", "name"}, {Value(pk), Value(name)});
        product(10, "Summer Sale", 1);
        product(11, "Trail Boot", 0);
        product(12, "Hidden Member", 0, 9);
    }
    // A type of 0 makes an ordinary product and type 1 a global collection; a nonzero family makes
    // the row a family member, which the duplicate name check passes over. The SKU comes from the
    // key, so product 10 gets "sku10".
    void product(int64_t pk, const char* name, int64_t type, int64_t family = 0)
    {
        insertRow("product", {"pk", "name", "fkCollectionType", "fkFamily", "SKU"},
                  {Value(pk), Value(name), Value(type), Value(family), Value(std::string("sku") + std::to_string(pk))});
    }
    bkwCollectionForm* openCollections() { return open(new bkwCollectionForm()); }
    bkwCollectionTypeForm* openTypes() { return open(new bkwCollectionTypeForm()); }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    static QStringList texts(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // The choice made as the person makes it.
    static void choose(QComboBox* c, qlonglong key)
    {
        // findData() gives -1 for a key that isn't offered. The assertion then leaves only this
        // helper, and the calling test runs on with the failure recorded.
        const int row = c->findData(key);
        ASSERT_GE(row, 0) << key;
        c->setCurrentIndex(row);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so handlers
        // tied to that signal would otherwise not run.
        emit c->activated(row);
    }
    // Works through key events, so the box reacts as it does to a person typing. An empty text
    // still deletes what was there, which is how the tests blank a name.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        if (!text.isEmpty()) QTest::keyClicks(box, text);
    }
    // A null column reads as an empty string, so callers can't tell the two apart.
    std::string text(const std::string& sql)
    {
        const Value v = stored(sql);
        return v.isNull() ? std::string() : v.toString();
    }
};

// ====================================================================== collections

TEST_F(CollectionForms, CollectionsAreAddedButNeverDeletedNorSyncedHere)
{
    auto* f = openCollections();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Collections"));
    EXPECT_EQ(f->aFilterFields(), (QStringList{"sku", "name"}));
    // isHidden() tells whether the control itself was hidden, whether or not the form is on
    // screen; isVisible() would be false for every control of a form not yet shown.
    EXPECT_FALSE(f->cmdAdd->isHidden());
    EXPECT_TRUE(f->cmdDelete->isHidden());
    // Sync has no button at all here, whereas Delete has one that is hidden.
    EXPECT_EQ(f->cmdSync, nullptr);
    EXPECT_EQ(f->aCursorAdapters().size(), 3);
    // The table class refuses too, whoever asks.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(10)), QStringLiteral("pk")));
    EXPECT_FALSE(f->oCursor()->delete_());
    EXPECT_EQ(stored("select count(*) from product where pk = 10").toInt(), 1);
}

TEST_F(CollectionForms, TheTypesOfferedAreGlobalAndThePreferredOnes)
{
    auto* f = openCollections();
    f->add();
    // Member is in the table too but must not be offered, so the list isn't simply all of
    // collectionType.
    EXPECT_EQ(items(f->cboCollectionType), (QStringList{"Global", "Gold Club"}));
    EXPECT_EQ(f->cboCollectionType->currentText(), QStringLiteral("Global")) << "a new row is global";
    EXPECT_TRUE(f->txtName->isEnabled());
    EXPECT_FALSE(f->txtSKU->isEnabled());
    EXPECT_TRUE(f->cboGlobalCollection->isHidden());
    EXPECT_TRUE(f->lblGlobalCollection->isHidden());
    EXPECT_EQ(f->lblGlobalCollection->text(), QStringLiteral("Global Collection"));
}

// The SKU is "_col", a part for the type and the name without its spaces. "Global" and "Global
// Collection" both shorten to "G", even with a leading space; other types keep their whole name
// without spaces, so "Gold Club" with "Summer Sale" gives "_colGoldClubSummerSale". "Globe
// Trotters" shows that a similar beginning isn't enough for the short form.
TEST_F(CollectionForms, TheSkuRuleJoinsTheTypesPartAndTheNamesPart)
{
    const struct {
        const char* typeName;
        const char* namePart;
        const char* sku;
    } cases[] = {
        {"Global", "Summer Sale", "_colGSummerSale"},
        {"Global Collection", "Summer  Sale ", "_colGSummerSale"},
        {"Gold Club", "Summer Sale", "_colGoldClubSummerSale"},
        {"Globe Trotters", "Summer Sale", "_colGlobeTrottersSummerSale"},
        {" Global", "A", "_colGA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bkwCollectionForm::sku(QString::fromLatin1(c.typeName), QString::fromLatin1(c.namePart)),
                  QString::fromLatin1(c.sku))
            << c.typeName << " / " << c.namePart;
}

TEST_F(CollectionForms, AGlobalCollectionIsNamedByTheUserAndAPreferredOneByItsGlobalAndType)
{
    auto* f = openCollections();
    f->add();
    type(f->txtName, QStringLiteral("Winter Deals"));
    EXPECT_EQ(f->txtSKU->text(), QStringLiteral("_colGWinterDeals"));

    choose(f->cboCollectionType, 3);
    EXPECT_FALSE(f->cboGlobalCollection->isHidden());
    // Product 10 is the only one of type 1, so neither the ordinary product nor the family member
    // may appear.
    EXPECT_EQ(items(f->cboGlobalCollection), (QStringList{"Summer Sale"}));
    choose(f->cboGlobalCollection, 10);
    EXPECT_FALSE(f->txtName->isEnabled());
    // The typed "Winter Deals" is replaced by a name built from the global's name, the type's name
    // and "Collection". The SKU, however, uses only the global's name, not this longer one.
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Summer Sale Gold Club Collection"));
    EXPECT_EQ(f->txtSKU->text(), QStringLiteral("_colGoldClubSummerSale"));
    ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
    const std::string where = " from product where name = 'Summer Sale Gold Club Collection'";
    EXPECT_EQ(text("select SKU" + where), "_colGoldClubSummerSale");
    EXPECT_EQ(stored("select fkCollectionType" + where).toInt(), 3);
    // The chosen global is stored by key in fkCollectionProduct, beside the type's key, so the
    // link doesn't depend on the generated name.
    EXPECT_EQ(stored("select fkCollectionProduct" + where).toInt(), 10);
}

TEST_F(CollectionForms, SwitchingBackToGlobalEmptiesTheNameAndEnablesIt)
{
    auto* f = openCollections();
    f->add();
    choose(f->cboCollectionType, 3);
    choose(f->cboGlobalCollection, 10);
    ASSERT_FALSE(f->txtName->text().isEmpty());
    // The name generated for the preferred collection must not survive as the name of a global
    // one, so both the box and the cursor's record are checked after the switch.
    choose(f->cboCollectionType, 1);
    EXPECT_TRUE(f->txtName->text().isEmpty());
    EXPECT_TRUE(f->txtName->isEnabled());
    EXPECT_TRUE(f->cboGlobalCollection->isHidden());
    EXPECT_EQ(QString::fromStdString(f->oCursor()->getValue(QStringLiteral("name")).toString()).trimmed(), QString())
        << "the record's name too";
    // With the name empty, only the prefix and the type's part remain of the SKU.
    EXPECT_EQ(f->txtSKU->text(), QStringLiteral("_colG"));
}

TEST_F(CollectionForms, WithoutAnyGlobalCollectionTheComboOffersOneEmptyEntry)
{
    // Deleted before the form opens, so the form never sees a global collection.
    store().exec("delete from product where pk = 10", {});
    auto* f = openCollections();
    f->add();
    choose(f->cboCollectionType, 3);
    ASSERT_EQ(f->cboGlobalCollection->count(), 1);
    EXPECT_EQ(f->cboGlobalCollection->itemText(0), QString());
    // Key 0 means that no global is chosen. toLongLong() also gives 0 for an entry without data.
    EXPECT_EQ(f->cboGlobalCollection->itemData(0).toLongLong(), 0);
}

TEST_F(CollectionForms, TheChecksRunInOrderAndTheNameCheckOnlyWhileAdding)
{
    // A null typed leaves the name box alone, while "" blanks it by keystrokes. A null message
    // means that the save must succeed. The rename comes last because it takes the name "Summer
    // Sale" from product 10, and an earlier case needs that name as a duplicate.
    const struct {
        const char* name;
        bool adding;
        qlonglong type;
        qlonglong global;
        const char* typed;
        const char* message;
    } cases[] = {
        {"global without a name", true, 1, 0, "", "You must provide a name for this Global Collection."},
        {"blank name", true, 1, 0, "   ", "You must provide a name for this Global Collection."},
        {"preferred without its global", true, 3, 0, nullptr, "You must select a Global Collection."},
        {"a product's name, any case", true, 1, 0, "trail BOOT", "A collection with this name already exists."},
        {"a collection's name", true, 1, 0, "Summer Sale", "A collection with this name already exists."},
        {"a family member's name", true, 1, 0, "Hidden Member", nullptr},
        {"a new name", true, 1, 0, "Autumn Picks", nullptr},
        {"renamed to a product's name", false, 1, 0, "Trail Boot", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages would otherwise pile up over the cases, and the exact comparison below would
        // fail.
        services.messages.clear();
        auto* f = openCollections();
        if (c.adding) {
            f->add();
        } else {
            ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(10)), QStringLiteral("pk")));
            f->edit();
        }
        choose(f->cboCollectionType, c.type);
        if (c.typed) type(f->txtName, QString::fromLatin1(c.typed));
        // Counted anew in each case because accepted adds stay in the table. Only an accepted add
        // raises the count by one; a refused save and the rename leave it as it was.
        const int64_t before = stored("select count(*) from product").toInt();
        EXPECT_EQ(f->save(), c.message == nullptr);
        EXPECT_EQ(services.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        EXPECT_EQ(stored("select count(*) from product").toInt(), before + (c.adding && !c.message ? 1 : 0));
    }
    // Product 11 has this name as well, so the edit got past the check that refused "trail BOOT"
    // during an add.
    EXPECT_EQ(text("select name from product where pk = 10"), "Trail Boot");
}

// ====================================================================== collection types

TEST_F(CollectionForms, TheGroupOrderIsStoredAsTheKeysInTheOrderChosen)
{
    auto* f = openTypes();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Collection Types"));
    EXPECT_EQ(f->aFilterFields(), (QStringList{"transform(pk)", "name"}));
    EXPECT_EQ(f->cmdSync, nullptr);
    EXPECT_FALSE(f->cmdDelete->isHidden());
    f->add();
    type(f->txtName, QStringLiteral("Platinum"));
    bkwMover* m = f->moverGroupOrder;
    // The groups are listed by name, not by key: Boots is 2, Shoes 1 and Socks 3. moveRight()
    // counts positions from 1, so taking 3, 2, 1 always moves the last one left.
    EXPECT_EQ(texts(m->lstAvailable), (QStringList{"Boots", "Shoes", "Socks"}));
    EXPECT_TRUE(texts(m->lstSelected).isEmpty());
    // Socks (3), Shoes (1), Boots (2): each moved as it is listed then.
    for (int item : {3, 2, 1}) m->moveRight(item);
    ASSERT_EQ(texts(m->lstSelected), (QStringList{"Socks", "Shoes", "Boots"}));
    ASSERT_TRUE(f->save()) << services.messages.join('|').toStdString();
    // These are group keys, not list positions, in the order of the selected list: Socks 3, Shoes
    // 1, Boots 2.
    EXPECT_EQ(text("select groupOrder from collectionType where name = 'Platinum'"), "3,1,2");

    // The next edit shows that order again, and a group added meanwhile.
    insertRow("\"GROUP\"", {"pk", "name"}, {Value(int64_t(4)), Value("Laces")});
    // The key was assigned by the save, so it is looked up by name.
    const int64_t platinum = stored("select pk from collectionType where name = 'Platinum'").toInt();
    ASSERT_TRUE(f->oCursor()->seek(Value(platinum), QStringLiteral("pk")));
    f->edit();
    // It is still the same form and mover, so edit() must have filled both lists again: the
    // selected one in the stored order, not by name, and the available one with the groups whose
    // keys aren't stored.
    EXPECT_EQ(texts(m->lstSelected), (QStringList{"Socks", "Shoes", "Boots"}));
    EXPECT_EQ(texts(m->lstAvailable), (QStringList{"Laces"}));
}

TEST_F(CollectionForms, ATypeSavedWithoutGroupsStoresAnEmptyOrder)
{
    // The order "2,1" is the reverse of the key order and must load as Boots, Shoes. Clearing it
    // then shows that a save overwrites an earlier order with nothing instead of leaving it.
    store().exec("update collectionType set groupOrder = '2,1' where pk = 3", {});
    auto* f = openTypes();
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(3)), QStringLiteral("pk")));
    f->edit();
    EXPECT_EQ(texts(f->moverGroupOrder->lstSelected), (QStringList{"Boots", "Shoes"}));
    f->moverGroupOrder->moveLeftAll();
    ASSERT_TRUE(f->save());
    // Trimmed so that a column padded with blanks counts as empty too.
    EXPECT_EQ(QString::fromStdString(text("select groupOrder from collectionType where pk = 3")).trimmed(), QString());

    // A new type, for which no group was ever moved, must be stored with an empty order as well.
    f->add();
    type(f->txtName, QStringLiteral("Bronze"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(QString::fromStdString(text("select groupOrder from collectionType where name = 'Bronze'")).trimmed(), QString());
}

TEST_F(CollectionForms, ATypeIsDeletedHereOnly)
{
    auto* f = openTypes();
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(3)), QStringLiteral("pk")));
    EXPECT_TRUE(f->delete_());
    // The local row goes without a single delete call to the web side.
    EXPECT_EQ(web().deletes, 0);
    EXPECT_EQ(stored("select count(*) from collectionType where pk = 3").toInt(), 0);
}

// ====================================================================== the collection panel's "+"

// A product editor's edit page with the collection panel on it.
class ProductHost : public bkMaintForm {
public:
    ProductHost() { setHideOnClose(false); }

protected:
    // The host needs this one cursor: find() and edit() put it on product 11, and the panel is
    // given the same name as its cParent.
    void addCursorAdapters() override { addCursorAdapter(QStringLiteral("product")); }
};

TEST_F(CollectionForms, ThePanelsPlusSignsAddThroughTheRealFormsAndSelectWhatWasAdded)
{
    const struct {
        const char* name;
        bool type;
        bool cancel;
        const char* typed;
    } cases[] = {
        {"a collection type", true, false, "Platinum"},
        {"a global collection", false, false, "Autumn Picks"},
        {"a cancelled add", true, true, "Never"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts product 11 back on Gold Club before each case, since the loop uses the same product
        // throughout and a case may leave another type behind.
        store().exec("update product set fkCollectionType = 3 where pk = 11", {});
        auto host = std::make_unique<ProductHost>();
        ASSERT_TRUE(host->init());
        host->find(qlonglong(11), QStringLiteral("pk"));
        host->edit();
        auto* p = new bkwCollection(host->bkPage2);
        ASSERT_TRUE(p->init());
        p->setProperty("cParent", QStringLiteral("product"));
        p->setProperty("lShowPlusSign", true);
        // Refreshed only after cParent and lShowPlusSign are set, so the panel is brought up to
        // date with its parent cursor and plus signs known.
        p->refresh();
        bkCombobox* combo = c.type ? p->cboCollectionType : p->cboCollection;
        const QString before = combo->currentText();

        int shown = 0;
        // Plays the user in whichever form opens; both derive from bkMaintForm and name their box
        // txtName, so one routine serves them. The panel must have put the form in adding mode and
        // set it to close after a save or a cancel, as that is what hands control back to the
        // panel.
        const auto act = [&](bkMaintForm* f) {
            ++shown;
            EXPECT_TRUE(f->property("lCloseAfterSave").toBool());
            EXPECT_TRUE(f->property("lCloseAfterCancel").toBool());
            EXPECT_TRUE(f->lAdding());
            auto* name = f->findChild<bkTextBox*>(QStringLiteral("txtName"));
            ASSERT_NE(name, nullptr);
            type(name, QString::fromLatin1(c.typed));
            if (c.cancel)
                f->cancelEdit();
            else
                EXPECT_TRUE(f->save()) << services.messages.join('|').toStdString();
        };
        // Both watchers must be in place before the click, because the form is opened, filled in
        // and closed while click() is still running. That is why shown can be checked straight
        // after it.
        bk::test::WhenShown<bkwCollectionTypeForm> types([&](bkwCollectionTypeForm* f) { act(f); });
        bk::test::WhenShown<bkwCollectionForm> collections([&](bkwCollectionForm* f) { act(f); });
        (c.type ? p->lblPlusType : p->lblPlusCollection)->click();
        EXPECT_EQ(shown, 1);
        if (c.cancel) {
            // A cancelled add must leave the earlier choice selected, not an empty or new entry,
            // and store no row.
            EXPECT_EQ(combo->currentText(), before);
            EXPECT_EQ(stored("select count(*) from collectionType where name = 'Never'").toInt(), 0);
        } else {
            // The combo must have been filled again after the save, as the new entry didn't exist
            // when the panel was refreshed.
            EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.typed));
        }
    }
}

// ====================================================================== pictures

TEST_F(CollectionForms, Screenshots)
{
    // Created by class name, so this also needs the class to be registered with the factory; the
    // cast gives null if the object is missing or of another type.
    auto* f = qobject_cast<bkwCollectionForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwCollectionForm"), {}));
    ASSERT_NE(f, nullptr);
    opened << f;
    f->show();
    f->add();
    choose(f->cboCollectionType, 3);
    // Choosing the global fills in the name and SKU, so the picture shows the generated values
    // with the name box disabled.
    choose(f->cboGlobalCollection, 10);
    screenshot(f, QStringLiteral("forms_collection_edit"));

    auto* t = qobject_cast<bkwCollectionTypeForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwCollectionTypeForm"), {}));
    ASSERT_NE(t, nullptr);
    opened << t;
    t->show();
    t->add();
    type(t->txtName, QStringLiteral("Platinum"));
    // Position 3 is Socks and position 1 is Boots, which leaves Shoes available, so both lists
    // have something to show in the picture.
    t->moverGroupOrder->moveRight(3);
    t->moverGroupOrder->moveRight(1);
    screenshot(t, QStringLiteral("forms_collection_type_mover"));
}

} // namespace
