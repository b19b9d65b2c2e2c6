// The shipping metrics, status selection, marketplace and mover panels:
// late binding to the host's table object, the controls each web store
// gets, the status list with its blank choice, and the mover's key order.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkListBox.h"
#include "bkMoverButtons.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkwMover.h"
#include "bkwShippingPanels.h"
#include "bkwSmallControls.h"

#include <QListWidgetItem>

using namespace editorstest;
using bk::Value;

namespace {

// The search goes through children at any depth, so controls nested in inner containers count too.
// A control counts only while it has a bound source, so 0 means the panel exists but nothing in it
// is tied to a table yet.
int boundControls(QWidget* panel)
{
    int n = 0;
    for (QWidget* w : panel->findChildren<QWidget*>()) n += !bk::editors::boundSource(w).isEmpty();
    return n;
}

// The status editor the "+" opens: saves a new status or is cancelled.
class StatusEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lCloseAfterSave MEMBER closeAfterSave)
    Q_PROPERTY(bool lCloseAfterCancel MEMBER closeAfterCancel)
    Q_PROPERTY(bool lCanceled MEMBER canceled)
public:
    // Static, because the factory makes the editor and the test never holds the instance. It must
    // be set before the "+" is clicked, as calling an empty std::function throws.
    static inline std::function<bool()> saving; // false: cancelled
    Q_INVOKABLE void add() { adding = true; }
    // The conditions are tested from left to right and saving() comes last. It runs only if add()
    // was called and both close flags were set; otherwise the editor reports itself as cancelled
    // and no row is written.
    Q_INVOKABLE void show(int) { canceled = !(adding && closeAfterSave && closeAfterCancel && saving()); }
    bool closeAfterSave = false, closeAfterCancel = false, canceled = true, adding = false;
};

class ShippingPanels : public HostTest {};

} // namespace

TEST_F(ShippingPanels, MetricsBindLateToTheHostsTableAndPerStore)
{
    product(1, {"weight", "containerCode"}, {Value(2.5), Value("tube")});
    for (const char* store : {"BigCommerce", "B2BWave"}) {
        SCOPED_TRACE(store);
        // The store is set before the host and the panel are made, because it decides which
        // controls the panel gets.
        oApp->set("cWebApp", Value(store));
        auto h = host(1);
        auto* p = new ctrShippingMetrics(h->bkPage2);
        ASSERT_TRUE(p->init());
        const bool big = std::string(store) == "BigCommerce";
        // The container box and its label come and go together: neither exists for BigCommerce,
        // both do for B2BWave.
        EXPECT_EQ(p->cboContainer == nullptr, big);
        EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("lblContainer")) == nullptr, big);
        EXPECT_EQ(boundControls(p), 0) << "nothing bound before the first refresh";
        p->refresh();
        // The container box is the seventh bound control, so the count drops by one where it is
        // not made.
        EXPECT_EQ(boundControls(p), big ? 6 : 7);
        EXPECT_EQ(p->txtWeight->text(), QStringLiteral("2.5"));
        if (!big) EXPECT_EQ(p->cboContainer->currentText(), QStringLiteral("tube"));
    }
}

TEST_F(ShippingPanels, MetricsPreferTheHostsOCursorAndFollowTheDisabledPanel)
{
    // The family and the product share key 3, so the key alone does not tell which table the panel
    // uses. The bound source, which names the alias, does.
    row("family", {"pk", "name", "weight"}, {Value(int64_t(3)), Value("Boots"), Value(9.0)});
    product(3, {"weight"}, {Value(1.0)});
    auto h = host(3, QStringLiteral("family"));
    auto* p = new ctrShippingMetrics(h->bkPage2);
    ASSERT_TRUE(p->init());
    // Disabled before the refresh, so that the refresh meets a panel that is already off.
    p->setEnabled(false);
    p->refresh();
    EXPECT_EQ(bk::editors::boundSource(p->txtWeight), QStringLiteral("bkfamily.weight")) << "the main table without oCursor";
    for (QWidget* w : std::initializer_list<QWidget*>{p->txtWeight, p->txtShippingCost, p->chkExcludeFromShipping})
        EXPECT_FALSE(w->isEnabled()) << "the whole block follows the panel";
    p->setEnabled(true);
    // Qt keeps a child that was disabled by itself disabled when its parent is enabled again. The
    // second refresh must therefore leave the box usable, not only the panel.
    p->refresh();
    EXPECT_TRUE(p->txtWeight->isEnabled());
}

TEST_F(ShippingPanels, StatusSelectionOnB2BWaveOnly)
{
    product(4);
    for (const char* store : {"BigCommerce", "Shopify"}) {
        oApp->set("cWebApp", Value(store));
        // A fresh host for each store, made after the setting, so that the second round takes
        // nothing over from the first.
        auto h = host(4);
        EXPECT_FALSE(panel<ctrStatusSelection>(*h, false)) << store;
    }
}

TEST_F(ShippingPanels, StatusChoicesStartBlankAndPlusSelectsTheNewStatus)
{
    oApp->set("cWebApp", Value("B2BWave"));
    // Sale is added first and has the lower key, so both insertion order and key order would list
    // it before New. Finding New in row 1 therefore shows that the list is sorted by name.
    row("status", {"pk", "name"}, {Value(int64_t(7)), Value("Sale")});
    row("status", {"pk", "name"}, {Value(int64_t(8)), Value("New")});
    product(5, {"fkStatus"}, {Value(int64_t(7))});
    auto h = host(5);
    auto* p = panel<ctrStatusSelection>(*h);
    ASSERT_TRUE(p);
    EXPECT_EQ(bk::editors::boundSource(p->cboStatus), QStringLiteral("bkproduct.fkStatus"));
    // The blank choice plus the two statuses.
    ASSERT_EQ(p->cboStatus->count(), 3);
    EXPECT_EQ(p->cboStatus->itemText(0), QString());
    // The blank row carries key 0 as its data, and that is the value written to fkStatus when it
    // is chosen.
    EXPECT_EQ(p->cboStatus->itemData(0).toInt(), 0);
    EXPECT_EQ(p->cboStatus->itemText(1), QStringLiteral("New")) << "by name";
    EXPECT_EQ(p->cboStatus->currentText(), QStringLiteral("Sale"));
    // Qt emits activated only for a choice by the user, not when code changes the index, so the
    // test emits it by hand.
    emit p->cboStatus->activated(0);
    // This reads the host's table object. The stored row keeps 7, as no save has run; the check
    // after the cancelled editor relies on that.
    EXPECT_EQ(field(*h, "bkproduct", "fkStatus").toInt(), 0) << "the blank choice stores 0";

    // The panel gets its status editor from the factory under this name, so registering the name
    // puts the test's editor behind the "+". Each request makes a new one, with its flags back at
    // their defaults.
    bkObjectFactory::registerClass(QStringLiteral("bkwStatuses"), [](const QVariantList&) -> QObject* { return new StatusEditor; });
    StatusEditor::saving = [] { return false; };
    p->lblPlus->click();
    EXPECT_EQ(p->cboStatus->count(), 3) << "cancelled: nothing changes";
    EXPECT_EQ(stored("product", "fkStatus", 5).toInt(), 7);
    // The row is added while the editor is showing, so the panel has to read the statuses again
    // afterwards to find key 9.
    StatusEditor::saving = [this] {
        row("status", {"pk", "name"}, {Value(int64_t(9)), Value("Clearance")});
        return true;
    };
    p->lblPlus->click();
    // Blank, Clearance, New and Sale.
    EXPECT_EQ(p->cboStatus->count(), 4);
    EXPECT_EQ(p->cboStatus->currentText(), QStringLiteral("Clearance"));
    EXPECT_EQ(stored("product", "fkStatus", 5).toInt(), 9) << "stored at once, before the editor's Save";
}

TEST_F(ShippingPanels, MarketplaceBindsToTheHostsAlias)
{
    product(6, {"ASIN"}, {Value("B00PROD")});
    // Both cases use a product host and differ only in the alias given to the panel. The second
    // has no ASIN to compare, so there only the binding is checked.
    const struct {
        const char* key;
        const char* alias;
        const char* asin;
    } cases[] = {{"product", "bkproduct", "B00PROD"}, {"product", "bkfamilyproduct", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        auto h = host(6, QString::fromLatin1(c.key));
        for (const char* pos : {"ARS", "QuickBooks"}) {
            oApp->set("cPOSSystem", Value(pos));
            auto* p = new bkwMarketplace(h->bkPage2);
            // The alias must be in place before init and refresh, since the controls are bound
            // under it.
            p->setProperty("cCursorAlias", QString::fromLatin1(c.alias));
            ASSERT_TRUE(p->init());
            p->refresh();
            // The dot is part of the prefix, so an alias that merely starts with the same letters
            // does not pass.
            for (QWidget* w : p->findChildren<QWidget*>())
                if (const QString s = bk::editors::boundSource(w); !s.isEmpty())
                    EXPECT_TRUE(s.startsWith(QString::fromLatin1(c.alias) + QLatin1Char('.'))) << s.toStdString();
            // The loop above would also pass with nothing bound; the fixed count rules that out.
            EXPECT_EQ(boundControls(p), 9);
            if (c.asin) EXPECT_EQ(p->txtASIN->text(), QString::fromLatin1(c.asin));
            // With ARS as the point of sale system the price box is locked; with QuickBooks it can
            // be edited.
            EXPECT_EQ(p->txtMarketplacePrice->isEnabled(), std::string(pos) != "ARS");
            // The same host serves both systems, so the first panel is removed before the second
            // is put on its page.
            delete p;
        }
    }
}

TEST_F(ShippingPanels, MoverKeepsTheKeysInListOrder)
{
    bkwMover mover;
    mover.resize(400, 200);
    // Each row is a caption followed by its key.
    mover.setProperty("aSelections", QVariantList{QVariantList{QStringLiteral("Two"), 2}, QVariantList{QStringLiteral("Three"), 3},
                                                  QVariantList{QStringLiteral("Five"), 5}});
    // The keys are given against the order of the rows, so the selected list shows whether it
    // follows cSelected or aSelections.
    mover.setProperty("cSelected", QStringLiteral("5,2"));
    mover.refresh();
    const auto captions = [](bkListBox* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    };
    // Key 5 comes first in cSelected, so Five stands above Two. Three is not named there and stays
    // available.
    EXPECT_EQ(captions(mover.lstSelected), (QStringList{"Five", "Two"}));
    EXPECT_EQ(captions(mover.lstAvailable), (QStringList{"Three"}));
    // 43 percent of the width, in whole numbers: 400 * 43 / 100 = 172.
    EXPECT_EQ(mover.lstAvailable->width(), 400 * 43 / 100);
    // The right-hand list ends flush with the mover's edge.
    EXPECT_EQ(mover.lstSelected->x() + mover.lstSelected->width(), 400);
    mover.lstAvailable->setCurrentRow(0);
    press(mover.cmdMoveRight);
    // A moved item goes to the end of the selection, so key 3 follows 5 and 2.
    EXPECT_EQ(mover.property("cSelected").toString(), QStringLiteral("5,2,3"));
    // Three was the last available item, so nothing is left to move right and both buttons go off.
    EXPECT_FALSE(mover.cmdMoveRight->isEnabled());
    EXPECT_FALSE(mover.cmdMoveRightAll->isEnabled());
    EXPECT_TRUE(mover.cmdMoveLeft->isEnabled());
    // A drag by the mover bars: the last item to the top.
    mover.lstSelected->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0);
    // Row 2 of 5,2,3 goes to row 0, which gives 3,5,2. The property follows a change made directly
    // in the list's model, without a call to the mover.
    EXPECT_EQ(mover.property("cSelected").toString(), QStringLiteral("3,5,2"));
    // The list does have a row 0, holding Three, but the argument 0 does not stand for it.
    mover.moveLeft(0);
    EXPECT_EQ(mover.property("cSelected").toString(), QStringLiteral("3,5,2")) << "item 0 moves nothing";
    mover.moveLeftAll();
    EXPECT_EQ(mover.property("cSelected").toString(), QString());
    // The items arrive in the order they had in the selection; the order of aSelections (Two,
    // Three, Five) is not restored.
    EXPECT_EQ(captions(mover.lstAvailable), (QStringList{"Three", "Five", "Two"})) << "each to the end";
}

TEST_F(ShippingPanels, MoverEdgeCases)
{
    bkwMover mover;
    // No rows at all, and a single row with an empty caption and key 0. Both leave the two lists
    // empty although cSelected names a key.
    for (const QVariantList& rows : {QVariantList{}, QVariantList{QVariantList{QString(), 0}}}) {
        mover.setProperty("aSelections", rows);
        mover.setProperty("cSelected", QStringLiteral("1"));
        mover.refresh();
        EXPECT_EQ(mover.lstAvailable->count(), 0);
        EXPECT_EQ(mover.lstSelected->count(), 0);
    }
    mover.setProperty("aSelections", QVariantList{QVariantList{QStringLiteral("One"), 1}});
    // Key 9 has no row in aSelections and key 1 has, so one item is left.
    mover.setProperty("cSelected", QStringLiteral("9,1"));
    mover.refresh();
    EXPECT_EQ(mover.lstSelected->count(), 1) << "a key without a row is dropped";
    // Items are compared whole and without the blanks around them: "2" is found in "5, 2 ,3" and "
    // 3" in "5,2,3", but "2" is not found in "12,22", where it is only part of each item.
    const struct {
        const char* value;
        const char* list;
        bool in;
    } cases[] = {{"2", "5, 2 ,3", true}, {" 3", "5,2,3", true}, {"2", "12,22", false}, {"", "5,,2", true}, {"1", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(bkwMover::isInList(QString::fromLatin1(c.value), QString::fromLatin1(c.list)), c.in) << c.value << " in " << c.list;
}


// The family-member editor hands its member's table object over in oCursor
// only after its panels are made.
TEST_F(ShippingPanels, MetricsBindToOCursorOnceTheHostSetsIt)
{
    product(8, {"weight"}, {Value(4.0)});
    QWidget memberEditor;
    // The property exists but holds a null pointer. The panel has to wait in this case and may not
    // treat it as a table object.
    memberEditor.setProperty("oCursor", QVariant::fromValue<QObject*>(nullptr));
    auto* p = new ctrShippingMetrics(&memberEditor);
    ASSERT_TRUE(p->init());
    p->refresh();
    EXPECT_EQ(boundControls(p), 0) << "no table object yet: unbound, no fault";
    QObject* member = bkObjectFactory::instance().make(QStringLiteral("product"));
    ASSERT_TRUE(member);
    // The table object is queried before it is handed over, so that the refresh finds a row to
    // show.
    bk::editors::queryTable(member);
    memberEditor.setProperty("oCursor", QVariant::fromValue<QObject*>(member));
    p->refresh();
    // Six, as for a store without the container box.
    EXPECT_EQ(boundControls(p), 6);
    EXPECT_EQ(bk::editors::boundSource(p->txtWeight), QStringLiteral("bkproduct.weight"));
    EXPECT_EQ(p->txtWeight->text(), QStringLiteral("4"));
    // The panel goes before the table object, so that no bound control outlives the table it
    // points to.
    delete p;
    bk::MemberKit::release(member);
}

#include "bkwShippingPanelsTest.moc"
