// The pickers: what each lists, what it answers after OK, a double click or
// Cancel, and the dialogs that refuse to be made.

#include "EditorsTestSupport.h"

#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCatalogPickers.h"
#include "bkwListPicker.h"
#include "bkwProductLookupForm.h"
#include "bkwProductPicker.h"
#include "bkwValuePickers.h"

#include <QTest>

using namespace editorstest;
using bk::Value;

namespace {

// Drives the picker dialogs against rows seeded into tables, with the shared fixture collecting
// the messages they raise. A test seeds its rows first, then makes a dialog by its factory key,
// because several pickers fill their lists while being made. It then sets a filter, key or text
// and compares the list and the answer properties. OK and Cancel are either called directly or
// pressed through a hook that is set up before show(1). The answers are read from the dialog after
// it closes, so each test keeps the dialog alive until its last check.
class Pickers : public EditorsTest {
protected:
    // Seven rows chosen so that the tests can tell name matches from SKU matches: "ab" sits inside
    // the names Table lamp and Slab of oak, and inside the SKU xab, while AB1, AB2 and XAB hold it
    // in capitals. Changing a name or SKU here shifts the expected lists of several tests.
    void products()
    {
        const struct {
            int pk;
            const char* sku;
            const char* name;
            // Zero means the product belongs to no family. Rows 4, 6 and 7 share family 9.
            int family;
            // Matters for family members: of the three in family 9, AB2 alone has it set, which
            // keeps it in the second picker's list while Q1 and Q3 drop out.
            bool asProduct;
        } rows[] = {
            {1, "AB1", "Garden hose", 0, false},  {2, "xab", "Table lamp", 0, false},
            {3, "XAB", "Lamp shade", 0, false},   {4, "Q1", "Slab of oak", 9, false},
            {5, "Q2", "Chair", 0, false},         {6, "AB2", "Bench", 9, true},
            {7, "Q3", "Member", 9, false},
        };
        for (const auto& r : rows)
            row("product", {"pk", "sku", "name", "fkfamily", "alwayssyncasproduct"},
                {Value(int64_t(r.pk)), Value(r.sku), Value(r.name), Value(int64_t(r.family)), Value(r.asProduct)});
    }
    // Reads the texts in list order, so comparing the result checks the sorting as well as the
    // content.
    static QStringList shown(const KeyedListPicker& p)
    {
        QStringList texts;
        for (const auto& c : p.choices()) texts << c.text;
        return texts;
    }
};

// A stand-in for the web store's order statuses until the store's class lands.
class OrderStatuses : public QObject {
    Q_OBJECT
public:
    bool init(const QVariantList&) { return true; }
    // Invokable, like getStatusList(), so both can be called by name through the meta-object
    // system by code that does not know this class.
    Q_INVOKABLE void query() { ++queried; }
    // Each entry is a pair of caption and ID, both text. The first caption has ID "7" at index 0,
    // which lets a test tell an answered ID from a row number.
    Q_INVOKABLE QVariantList getStatusList()
    {
        return {QVariantList{QStringLiteral("Awaiting Payment"), QStringLiteral("7")},
                QVariantList{QStringLiteral("Pending"), QStringLiteral("1")},
                QVariantList{QStringLiteral("Shipped"), QStringLiteral("2")}};
    }
    // Static, so it counts over the whole test process, and nothing here sets it back. The check
    // for exactly 1 in OrderStatusPickerStartsAtTwo needs that test to be the first to make the
    // picker; EveryDialogIsDrawn, which makes it again, comes later.
    static inline int queried = 0;
};

} // namespace

TEST_F(Pickers, ProductFilterMatchesNamesInAnyCaseAndSkusAsTyped)
{
    products();
    DialogPtr owner(dialog<bkwProductPicker>(QStringLiteral("productPicker")));
    auto* p = static_cast<bkwProductPicker*>(owner.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Select Product"));
    EXPECT_EQ(p->nTally(), 7) << "made with every product";
    // For "ab", Q1 and xab match by name and xab also by SKU, but XAB does not, since SKUs are
    // compared as typed. " AB " loses its blanks and then finds the same two names plus the SKUs
    // AB1, AB2 and XAB, five rows in all. The expected order is by SKU, with XAB ahead of xab.
    const struct {
        const char* filter;
        QStringList rows;
        bool message;
    } cases[] = {
        {"ab", {"Q1 - Slab of oak", "xab - Table lamp"}, false},
        {" AB ", {"AB1 - Garden hose", "AB2 - Bench", "Q1 - Slab of oak", "XAB - Lamp shade", "xab - Table lamp"}, false},
        {"lamp", {"XAB - Lamp shade", "xab - Table lamp"}, false},
        {"nothing", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // Emptied for each case, so that a message from an earlier filter cannot satisfy or spoil
        // the check below.
        services.messages.clear();
        p->setProperty("cFilter", QString::fromLatin1(c.filter));
        EXPECT_EQ(shown(*p), c.rows);
        EXPECT_EQ(p->nTally(), c.rows.size());
        EXPECT_EQ(services.messages, c.message ? QStringList{"No records match filter."} : QStringList{});
    }
    // The last case left the filter at "nothing" and the list empty. Filtering by "ab" again
    // brings back product 2, so the key set next belongs to a listed row.
    p->setProperty("cFilter", QStringLiteral("ab"));
    p->setNPK(2);
    // Set up ahead of show(1), so that OK is pressed while the dialog is up and the lines below
    // see the state after it closed.
    bk::test::WhenShown<bkwProductPicker> ok([](bkwProductPicker* d) { press(d->ctrOKCancel->cmdOK); });
    p->show(1);
    EXPECT_EQ(p->property("nPK").toLongLong(), 2);
    EXPECT_EQ(p->property("cSKU").toString(), QStringLiteral("xab"));
    screenshot(p, QStringLiteral("productPicker"));
    // Since the SKU survives Cancel, a key of 0 is what tells a caller that nothing was chosen.
    p->cancel();
    EXPECT_EQ(p->nPK(), 0);
    EXPECT_EQ(p->cSKU(), QStringLiteral("xab")) << "Cancel keeps the SKU";
}

TEST_F(Pickers, SecondProductPickerOffersOnlyProductsThatSyncAlone)
{
    products();
    // The test owns this table and the picker merely receives a pointer to it, so the table has to
    // outlive the dialog.
    catalogtest::Owned<bkwCursorAdapter> table(static_cast<bkwCursorAdapter*>(bkObjectFactory::instance().make(QStringLiteral("product"))));
    ASSERT_TRUE(table);
    table->setProperty("lAllProducts", true);
    table->query();
    DialogPtr owner(dialog<bkwProductPicker2>(QStringLiteral("bkwProductPicker2")));
    auto* p = static_cast<bkwProductPicker2*>(owner.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nTally(), 0) << "nothing before the caller hands its table";
    p->setOProducts(table.get());
    // With no filter text the base condition works alone. Q1 and Q3 fall out as members of family
    // 9 without the flag, AB2 stays because its flag is set, and the four products with family 0
    // stay as well.
    p->setCFilter(QString());
    EXPECT_EQ(shown(*p), (QStringList{"AB1 - Garden hose", "AB2 - Bench", "Q2 - Chair", "XAB - Lamp shade",
                                      "xab - Table lamp"}));
    // In the first picker "ab" also finds Q1 by its name. Here Q1 must stay away, because a row
    // has to meet both the filter and the base condition.
    p->setCFilter(QStringLiteral("ab"));
    EXPECT_EQ(shown(*p), QStringList{"xab - Table lamp"}) << "the filter joins the base condition";
    // Ends the dialog while the table it was handed still exists.
    owner.reset();
}

// The list picker: five items in a drop-down, six in a list box; quoted
// items keep their commas; OK only while something is picked.
TEST_F(Pickers, ListPickerLaysOutByTheNumberOfItems)
{
    DialogPtr owner(dialog<bkwListPicker>(QStringLiteral("listPicker")));
    auto* p = static_cast<bkwListPicker*>(owner.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Select one"));
    // Five items are the most a drop-down gets here, and the sixth switches to the list box. The
    // last two cases would count wrongly if the text were split at every comma: "Smith, John" is
    // one item, and doubled quotes inside a quoted item stand for one quote.
    const struct {
        const char* list;
        bool listBox;
        int items;
    } cases[] = {
        {"A,B,C,D,E", false, 5},
        {"A, B ,C,D,E,F", true, 6},
        {"\"Smith, John\",Jones", false, 2},
        {"\"Smith, John\",\"Say \"\"hi\"\"\",C,D,E,F", true, 6},
    };
    // One dialog goes through all the cases, from drop-down to list box and back again, so each
    // layout has to undo the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        p->setCList(QString::fromLatin1(c.list));
        EXPECT_EQ(p->usesListBox(), c.listBox);
        EXPECT_EQ(c.listBox ? p->lstPicker->count() : p->cboPicker->count(), c.items);
        QWidget* used = c.listBox ? static_cast<QWidget*>(p->lstPicker) : p->cboPicker;
        // The unused control is judged by its geometry, not by its visibility: its rectangle must
        // lie wholly outside the form's own.
        QWidget* other = c.listBox ? static_cast<QWidget*>(p->cboPicker) : p->lstPicker;
        EXPECT_EQ(used->pos(), QPoint(12, 12));
        EXPECT_FALSE(p->rect().intersects(other->geometry())) << "the other control is out of sight";
        // The form's height follows the control in use, with a fixed 61 pixels beyond it for the
        // margins and buttons.
        EXPECT_EQ(p->height(), used->height() + 61);
        // Filling the list must not pick an item by itself, so OK starts disabled and the answer
        // empty.
        EXPECT_FALSE(p->ctrOKCancel->cmdOK->isEnabled());
        EXPECT_TRUE(p->cPicked().isEmpty());
    }
    p->setCList(QStringLiteral("\"Smith, John\",Jones"));
    EXPECT_EQ(p->cboPicker->itemText(0), QStringLiteral("Smith, John"));
    screenshot(p, QStringLiteral("listPicker-combo"));
    p->cboPicker->setCurrentIndex(0);
    EXPECT_EQ(p->cPicked(), QStringLiteral("Smith, John")) << "one choice, not two";
    EXPECT_TRUE(p->ctrOKCancel->cmdOK->isEnabled());
    // One pick from the list box is the item as shown, not quoted again.
    p->setCList(QStringLiteral("\"Smith, John\",\"Say \"\"hi\"\"\",C,D,E,F"));
    // Row 0 holds a comma and row 1 holds quotes, the two kinds of text that a comma list would
    // have to quote.
    for (int row : {0, 1}) {
        p->lstPicker->setCurrentRow(row);
        EXPECT_EQ(p->cPicked(), p->lstPicker->item(row)->text());
    }
    EXPECT_EQ(p->cPicked(), QStringLiteral("Say \"hi\""));

    p->setWindowTitle(QStringLiteral("Select order statuses to sync"));
    // From here on the answer may hold several items, so its form changes from plain item text to
    // a comma list.
    p->setLMultiSelect(true);
    p->setCList(QStringLiteral("Pending,Shipped,Completed,Cancelled,Refunded,Declined"));
    // Picked in the order 4, 1 on purpose: the answer still names Shipped (1) before Refunded (4).
    p->lstPicker->item(4)->setSelected(true);
    p->lstPicker->item(1)->setSelected(true);
    EXPECT_EQ(p->cPicked(), QStringLiteral("Shipped,Refunded")) << "in list order";
    // Items 1 and 4 were selected under the previous list. The answer below holds just items 0 and
    // 2, which shows that a new list starts without the old picks.
    p->setCList(QStringLiteral("\"Smith, John\",B,C,D,E,F"));
    p->lstPicker->item(0)->setSelected(true);
    p->lstPicker->item(2)->setSelected(true);
    // The item with a comma gets its quotes back while C stays bare, so the answer can be split
    // into the same two items again.
    EXPECT_EQ(p->cPicked(), QStringLiteral("\"Smith, John\",C")) << "several picks are a comma list again";
    p->setCList(QStringLiteral("Pending,Shipped,Completed,Cancelled,Refunded,Declined"));
    p->lstPicker->item(4)->setSelected(true);
    p->lstPicker->item(1)->setSelected(true);
    screenshot(p, QStringLiteral("listPicker-list"));

    {
        // The enclosing braces end this hook before the OK hook for the same form type is made, so
        // one hook at a time answers a show.
        bk::test::WhenShown<bkwListPicker> cancel([](bkwListPicker* d) { press(d->ctrOKCancel->cmdCancel); });
        p->show(1);
        EXPECT_TRUE(p->lCancelled());
    }
    bk::test::WhenShown<bkwListPicker> ok([](bkwListPicker* d) {
        EXPECT_FALSE(d->lCancelled()) << "showing clears it";
        press(d->ctrOKCancel->cmdOK);
    });
    p->show(1);
    EXPECT_FALSE(p->lCancelled());
}

TEST_F(Pickers, CategoryBrandAndSubcategoryPickers)
{
    // The name "Shoes" and the full name "shoes" differ in case to show that the list takes its
    // text from fullName.
    row("category2", {"pk", "name", "fullName", "webFKTree"}, {Value(int64_t(1)), Value("Shoes"), Value("shoes"), Value(int64_t(1))});
    row("category2", {"pk", "name", "fullName", "webFKTree"},
        {Value(int64_t(2)), Value("Boots"), Value("Apparel:Boots"), Value(int64_t(1))});
    DialogPtr cats(dialog<bkwCategoryPicker>(QStringLiteral("categoryPicker")));
    auto* c = static_cast<bkwCategoryPicker*>(cats.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Select Category"));
    EXPECT_EQ(shown(*c), (QStringList{"Apparel:Boots", "shoes"})) << "by the upper-cased path";
    // OK without a row is accepted and answers key 0 with an empty name, so callers have to check
    // the key even after OK.
    c->ok();
    EXPECT_EQ(c->nPK(), 0) << "OK with no row chosen";
    EXPECT_EQ(c->property("cName").toString(), QString());
    c->setNPK(2);
    c->ok();
    // The answer is the full path and not the short name "Boots".
    EXPECT_EQ(c->property("cName").toString(), QStringLiteral("Apparel:Boots"));
    c->cancel();
    EXPECT_EQ(c->nPK(), 0);
    EXPECT_EQ(c->property("cName").toString(), QString());

    // Zeta comes first and has the lower key, so the expected order can come neither from
    // insertion nor from keys. Its trailing blank has to be gone both in the list and in the
    // answer.
    row("OEM", {"pk", "name"}, {Value(int64_t(3)), Value("Zeta ")});
    row("OEM", {"pk", "name"}, {Value(int64_t(4)), Value("Acme")});
    DialogPtr brands(dialog<bkwOEMPicker>(QStringLiteral("bkwOEMPicker")));
    auto* b = static_cast<bkwOEMPicker*>(brands.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(shown(*b), (QStringList{"Acme", "Zeta"}));
    b->ok();
    EXPECT_EQ(b->property("cName").toString(), QString()) << "no row chosen";
    b->setNPK(3);
    b->ok();
    EXPECT_EQ(b->property("cName").toString(), QStringLiteral("Zeta"));

    // Trail and Road sit under the exact parent, Kids under a parent that merely begins with the
    // same word, and Caps under an unrelated one.
    for (auto [pk, parent, name] : {std::tuple{5, "Shoes", "Trail"}, std::tuple{6, "Shoes", "Road"},
                                    std::tuple{7, "Shoes Extra", "Kids"}, std::tuple{8, "Hats", "Caps"}})
        row("SUBCATEGORY", {"pk", "parent", "name"}, {Value(int64_t(pk)), Value(parent), Value(name)});
    // The first value is the parent name, trimmed before use, and the second is the key of the
    // subcategory to leave out, here Road.
    DialogPtr subs(dialog<bkwSubCategoryPicker>(QStringLiteral("bkwSubCategoryPicker"),
                                                QVariantList{QStringLiteral(" Shoes "), qint64(6)}));
    auto* s = static_cast<bkwSubCategoryPicker*>(subs.get());
    ASSERT_TRUE(s);
    // The order follows the joined text: after "Shoes" a blank sorts before a colon, so "Shoes
    // Extra:Kids" precedes "Shoes:Trail". Sorting by parent first would turn the two round.
    EXPECT_EQ(shown(*s), (QStringList{"Shoes Extra:Kids", "Shoes:Trail"})) << "parents that begin with the name, one left out";
    EXPECT_TRUE(services.messages.isEmpty());
    // Caps is the one subcategory of Hats and is also the one left out, so nothing remains to
    // choose. The dialog is then not made at all: the caller gets a null result and the user a
    // message.
    EXPECT_FALSE(dialog<bkwSubCategoryPicker>(QStringLiteral("bkwSubCategoryPicker"), QVariantList{QStringLiteral("Hats"), qint64(8)}));
    EXPECT_EQ(services.messages, QStringList{"No SubCategories available to select."});
}

// Typing AB among AB1 and AB2 finds two: OK stays off; AB1 or ab1 finds one.
TEST_F(Pickers, ProductLookupNeedsExactlyOneSkuBeginningWithTheText)
{
    products();
    // A SKU with a percent sign, to prove that typed text is taken literally and not as a search
    // pattern.
    row("product", {"pk", "sku", "name"}, {Value(int64_t(8)), Value("A%1"), Value("Percent")});
    catalogtest::Owned<bkwCursorAdapter> table(static_cast<bkwCursorAdapter*>(bkObjectFactory::instance().make(QStringLiteral("product"))));
    ASSERT_TRUE(table);
    // Narrows the caller's table to product 5. The lookup still has to find AB1, which is not
    // among those rows, and must leave the one row in place.
    table->setCWhere(QStringLiteral("pk = 5"));
    table->query();
    DialogPtr owner(dialog<bkwProductLookupForm>(QStringLiteral("bkwProductLookupForm"),
                                                 QVariantList{QVariant::fromValue<QObject*>(table.get())}));
    auto* f = static_cast<bkwProductLookupForm*>(owner.get());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled());
    EXPECT_TRUE(f->txtName->isReadOnly());
    // "AB" begins both AB1 and AB2, so it gives no key. "A%" finds just A%1; read as a pattern it
    // would also match AB1 and AB2. No SKU begins with "A_1", and empty text gives no product
    // either.
    const struct {
        const char* typed;
        qint64 pk;
        const char* name;
    } cases[] = {
        {"AB", 0, ""}, {"AB1", 1, "Garden hose"}, {"ab1", 1, "Garden hose"}, {"A%", 8, "Percent"},
        {"A_1", 0, ""}, {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->txtSKU->clear();
        // Real key events, one for each character, so "ab1" passes through the ambiguous "ab"
        // before it settles on one product. Key, name and OK button have to follow the text down
        // to its last character.
        QTest::keyClicks(f->txtSKU, QString::fromLatin1(c.typed));
        EXPECT_EQ(f->property("nPK").toLongLong(), c.pk);
        EXPECT_EQ(f->txtName->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(f->ctrOKCancel->cmdOK->isEnabled(), c.pk != 0);
    }
    EXPECT_EQ(table->reccount(), 1) << "the caller's rows are left as they were";
    f->txtSKU->setText(QStringLiteral("AB1"));
    f->ok();
    EXPECT_EQ(f->property("nPK").toLongLong(), 1);
    // Cancel takes back the key even though OK had already confirmed it.
    f->cancel();
    EXPECT_EQ(f->property("nPK").toLongLong(), 0);
}

TEST_F(Pickers, OrderStatusPickerStartsAtTwo)
{
    // Registered before the dialog is made, because the picker asks for its statuses while being
    // made, as the count of 1 below shows.
    bkObjectFactory::registerClass<OrderStatuses>(QStringLiteral("bcOrderStatus"));
    DialogPtr owner(dialog<bkwOrderStatusPicker>(QStringLiteral("orderStatusPicker")));
    auto* p = static_cast<bkwOrderStatusPicker*>(owner.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(OrderStatuses::queried, 1);
    EXPECT_EQ(p->cboStatus->count(), 3);
    // The starting choice is the status whose ID is "2", which is Shipped, and not the first
    // entry.
    EXPECT_EQ(p->cboStatus->currentText(), QStringLiteral("Shipped"));
    bk::test::WhenShown<bkwOrderStatusPicker> ok([](bkwOrderStatusPicker* d) { press(d->ctrOKCancel->cmdOK); });
    p->show(1);
    EXPECT_EQ(p->cStatusID(), QStringLiteral("2")) << "untouched";
    EXPECT_FALSE(p->lCancelled());
    p->cboStatus->setCurrentIndex(0);
    // Index 0 answers "7", so the result is the status ID and not the position in the list.
    EXPECT_EQ(p->cStatusID(), QStringLiteral("7"));
    p->cancel();
    EXPECT_TRUE(p->lCancelled());
}

TEST_F(Pickers, FamilyOptionPickerOffersLabelsUpToTheFirstEmptyOne)
{
    // Labels are read in order and the first empty one ends the list: with "Size", "", "Color" the
    // picker offers Size alone, and an empty first label leaves nothing to offer.
    const struct {
        const char* labels[3];
        QStringList offered;
    } cases[] = {
        {{"", "Size", "Color"}, {}},
        {{"Size", "", "Color"}, {"Size"}},
        {{"Size", "Color", "Fit"}, {"Size", "Color", "Fit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered.join(',').toStdString());
        auto family = bk::Record::make();
        auto member = bk::Record::make();
        for (int n = 0; n < 3; ++n) {
            family->set("attribute" + std::to_string(n + 1) + "Label", Value(c.labels[n]));
            // The trailing blank is deliberate; the answer checked below must come without it.
            member->set("attributeText" + std::to_string(n + 1), Value("value " + std::to_string(n + 1) + " "));
        }
        DialogPtr owner(dialog<bkwFamilyOptionPicker>(QStringLiteral("bkwFamilyOptionPicker")));
        auto* p = static_cast<bkwFamilyOptionPicker*>(owner.get());
        ASSERT_TRUE(p);
        // The family record supplies the labels and the member record the values, so the picker
        // needs both before an option can be answered.
        p->setFamilyRecord(Value(std::shared_ptr<bk::Object>(family)));
        p->setMemberRecord(Value(std::shared_ptr<bk::Object>(member)));
        QStringList offered;
        for (int i = 0; i < p->cboOption->count(); ++i) offered << p->cboOption->itemText(i);
        EXPECT_EQ(offered, c.offered);
        // Nothing has been chosen yet, so OK answers option 0 with no value.
        p->ok();
        EXPECT_EQ(p->nOption(), 0);
        EXPECT_EQ(p->property("cOptionValue").toString(), QString());
        if (!offered.isEmpty()) {
            // Options count from 1 while the list counts from 0. In the last case index 2 is
            // chosen, which gives option 3 and "value 3".
            p->cboOption->setCurrentIndex(int(offered.size()) - 1);
            EXPECT_EQ(p->nOption(), int(offered.size()));
            EXPECT_EQ(p->property("cOptionValue").toString(), QStringLiteral("value %1").arg(offered.size()));
            EXPECT_EQ(p->txtOptionValue->text(), p->property("cOptionValue").toString());
        }
    }
}

TEST_F(Pickers, SessionIdPickerTakesTextDefaultsAndUpperCase)
{
    // Text given on creation is kept in its own case, "ab12", whereas the number 42 is ignored and
    // leaves the box empty.
    for (auto [given, box] : {std::pair{QVariant(QStringLiteral("ab12")), QStringLiteral("ab12")},
                              std::pair{QVariant(42), QString()}}) {
        DialogPtr owner(dialog<bkwSessionIDPicker>(QStringLiteral("bkwSessionIDPicker"), QVariantList{given}));
        auto* p = static_cast<bkwSessionIDPicker*>(owner.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->cSessionID(), box);
        EXPECT_TRUE(p->lHideOnClose());
    }
    DialogPtr owner(dialog<bkwSessionIDPicker>(QStringLiteral("bkwSessionIDPicker")));
    auto* p = static_cast<bkwSessionIDPicker*>(owner.get());
    // Typing behaves differently from a given value: "k00a" becomes "K00A".
    QTest::keyClicks(p->txtSessionID, QStringLiteral("k00a"));
    EXPECT_EQ(p->cSessionID(), QStringLiteral("K00A"));
}

TEST_F(Pickers, FacetPickerReloadsValuesForTheChosenName)
{
    int pk = 1;
    // Braced lists are evaluated from left to right, so fkParent receives the key after its
    // increment: the first row has pk 1 and fkParent 2. Color has the text Red twice and Blue
    // once, the latter from a FAMILY row, so both parents have to be read.
    for (auto [parent, name, text] : {std::tuple{"PRODUCT", "Color", "Red"}, std::tuple{"FAMILY", "Color", "Blue"},
                                      std::tuple{"PRODUCT", "Color", "Red"}, std::tuple{"PRODUCT", "Fit", "Slim"}})
        row("CustomField", {"pk", "parent", "fkParent", "name", "text"},
            {Value(int64_t(pk++)), Value(parent), Value(int64_t(pk)), Value(name), Value(text)});
    DialogPtr owner(dialog<bkwFacetPicker>(QStringLiteral("bkwFacetPicker")));
    auto* p = static_cast<bkwFacetPicker*>(owner.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cboFacetName->count(), 2);
    EXPECT_FALSE(p->cboFacetValue->isEnabled()) << "no name chosen, no values";
    p->cboFacetName->setCurrentText(QStringLiteral("Color"));
    EXPECT_EQ(p->cboFacetValue->count(), 2) << "distinct texts";
    EXPECT_EQ(p->cboFacetValue->itemText(0), QStringLiteral("Blue"));
    // Values are sorted, Blue then Red, so index 1 is Red.
    p->cboFacetValue->setCurrentIndex(1);
    EXPECT_EQ(p->property("cFacetValue").toString(), QStringLiteral("Red"));
    // Red belongs to Color, so it must not remain as the answer once Fit is chosen.
    p->cboFacetName->setCurrentText(QStringLiteral("Fit"));
    EXPECT_EQ(p->property("cFacetValue").toString(), QString()) << "a new name empties the value";
    p->cancel();
    EXPECT_EQ(p->cFacetName(), QString());
}

// Every other dialog of the editors, drawn as a person first sees it.
TEST_F(Pickers, EveryDialogIsDrawn)
{
    products();
    bkObjectFactory::registerClass<OrderStatuses>(QStringLiteral("bcOrderStatus"));
    row("category2", {"pk", "name", "fullName", "webFKTree"}, {Value(int64_t(1)), Value("Shoes"), Value("Apparel:Shoes"), Value(int64_t(1))});
    row("OEM", {"pk", "name"}, {Value(int64_t(3)), Value("Acme")});
    // The subcategory picker refuses to be made without anything to offer, so this row is needed
    // for its case below.
    row("SUBCATEGORY", {"pk", "parent", "name"}, {Value(int64_t(5)), Value("Shoes"), Value("Trail")});
    row("textTemplate", {"pk", "name", "active"}, {Value(int64_t(1)), Value("Warranty"), Value(true)});
    row("CustomField", {"pk", "parent", "fkParent", "name", "text"},
        {Value(int64_t(1)), Value("PRODUCT"), Value(int64_t(1)), Value("Color"), Value("Red")});
    const struct {
        // The factory key also names the screenshot, so keys have to be unique within the table.
        const char* key;
        // Creation values, empty where the dialog manages without any. The 0 for the subcategory
        // picker matches no row, so none is left out, and the product lookup is made here without
        // a caller's table.
        QVariantList values;
        const char* caption;
    } cases[] = {
        {"categoryPicker", {}, "Select Category"},
        {"bkwOEMPicker", {}, "Select OEM"},
        {"bkwSubCategoryPicker", {QStringLiteral("Shoes"), 0}, "Select SubCategory"},
        {"bkwTextTemplatePicker", {}, "Select Text Template"},
        {"bkwFacetPicker", {}, "Select facet"},
        {"bkwFamilyOptionPicker", {}, "Update images that match option:"},
        {"orderStatusPicker", {}, "Select Order Status"},
        {"bkwSessionIDPicker", {QStringLiteral("SESSION1")}, "Select Session ID"},
        {"bkwProductLookupForm", {}, "Select Product"},
        {"bkwImagePreview", {}, "Image Preview"},
        {"embedYouTube", {}, "Generate YouTube embed code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The dialogs are of different classes, so the loop works through their common form type.
        DialogPtr d(dialog<bkForm>(QString::fromLatin1(c.key), c.values));
        auto* w = static_cast<bkForm*>(d.get());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        screenshot(w, QString::fromLatin1(c.key));
    }
}

#include "bkwPickersTest.moc"
