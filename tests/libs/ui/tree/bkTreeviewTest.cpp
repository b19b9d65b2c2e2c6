/*
 * Exercises a tree control that fills itself from a category cursor, ticks linked records, groups
 * branches by storefront and stores moves made by dragging. The fixture puts a HostTree on a plain
 * widget; load() hands it a cursor and reloads, and drag() plays a whole drag through the
 * control's own entry points. The control then calls save(), which HostTree counts and passes to
 * onSave, so a test decides whether the move reaches the table. Storefronts come from the shared
 * list behind categoryTrees() or, in one test, from a fake web store. Results are checked in the
 * tree and, for moves, in the database as well.
 */
#include "TreeTestSupport.h"

#include "BigCommerceFake.h"
#include "bkShape.h"
#include "bkTreeview.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace treetest {
namespace {

// Serves the storefront list like a cursor: query() rewinds and returns the number of rows, then
// eof(), getRecord() and skip() walk them. The methods are invokable, so they can be called by
// name without knowing this type.
class CategoryTreesStandIn : public QObject {
    Q_OBJECT
public:
    // A reference to the shared list, not a copy, so a change a test makes between two reloads is
    // seen even by an instance that already exists.
    QList<QPair<int, QString>>& trees = categoryTrees();
    bool init(const QVariantList&) { return true; }
    Q_INVOKABLE int query()
    {
        m_row = 0;
        return int(trees.size());
    }
    Q_INVOKABLE bool eof() const { return m_row >= trees.size(); }
    // Valid while eof() is false; past the end the list index would be out of range.
    Q_INVOKABLE bk::RecordPtr getRecord() const
    {
        auto r = bk::Record::make();
        r->set("webPK", bk::Value(int64_t(trees[m_row].first)));
        // The name is padded with two blanks, yet the tests expect "Outlet" on the node, so the
        // tree has to trim what it reads.
        r->set("name", bk::Value(trees[m_row].second.toStdString() + "  "));
        return r;
    }
    Q_INVOKABLE void skip() { ++m_row; }

private:
    int m_row = 0;
};

// A host whose tree stores a drop the way the maintenance form does.
class HostTree : public bkTreeview {
public:
    using bkTreeview::bkTreeview;
    // Left empty, it lets save() fall through to the base class, which stores nothing and shows a
    // message.
    std::function<bool(bool)> onSave;
    int saves = 0;
    int clicks = 0;
    bool save(bool fromDragDrop) override
    {
        ++saves;
        return onSave ? onSave(fromDragDrop) : bkTreeview::save(fromDragDrop);
    }
    void Click() override
    {
        // Counted before the base runs, so the count covers calls made by the control itself as
        // well as those from the mouse.
        ++clicks;
        bkTreeview::Click();
    }
    // Writes the moved record's new parent.
    bool storeMove(bool)
    {
        // The moved record is the selected node and its new parent is the target node. Dragging
        // record 3 onto K1 writes FKParent 1; dropping onto the root writes 0, because the key
        // "Store" reads as 0. A node without a record, or one the cursor cannot find, returns true
        // with nothing written.
        const int64_t moved = keyValue(nodeKey(selectedNode()));
        if (moved == 0 || !oCursor()->seek(bk::Value(moved), QStringLiteral("pk"))) return true;
        oCursor()->replace(QStringLiteral("FKParent"), bk::Value(keyValue(nodeKey(targetNode()))));
        return oCursor()->save();
    }
};

class Treeview : public TreeTest {
protected:
    // The storefronts Outlet (tree 2) and Main store (tree 1), each with the
    // top categories of its own tree.
    void showsTheStorefronts()
    {
        // Outlet comes first although both its name and its number sort after Main store: the
        // storefronts keep the order in which they were delivered.
        EXPECT_EQ(childTexts(QStringLiteral("Store")), (QStringList{"Outlet", "Main store"}));
        EXPECT_EQ(childTexts(QStringLiteral("BC2")), QStringList{"Tools"});
        EXPECT_EQ(childTexts(QStringLiteral("BC1")), QStringList{"Hardware"});
        EXPECT_EQ(childTexts(K(2)), (QStringList{"Zulu", "Alpha"}));
        EXPECT_TRUE(tree->node(QStringLiteral("BC1"))->isExpanded());
    }
    void SetUp() override
    {
        TreeTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(300, 400);
        tree = new HostTree(host.get());
        tree->setGeometry(10, 10, 280, 380);
    }
    void TearDown() override
    {
        // Deletes the tree along with its parent widget before the base fixture is taken down.
        host.reset();
        TreeTest::TearDown();
    }
    bkCursorAdapter* load(const char* key = "tvCategories")
    {
        bkCursorAdapter* a = adapter(key);
        tree->setOCursor(a);
        EXPECT_TRUE(tree->reloadTreeview());
        return a;
    }
    // A missing node gives an empty list, just like a node without children, so a test that must
    // tell them apart has to look the node up itself.
    QStringList childTexts(const QString& key) const
    {
        QStringList out;
        QTreeWidgetItem* n = tree->node(key);
        for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }
    QString K(int64_t pk) const { return bk::getTVKey(pk); }
    // Plays press, drag over, drop and completion in the order the control meets them; from = 0
    // stands for the root. The assertions leave this helper but not the calling test, which goes
    // on with its own checks.
    void drag(int64_t from, const QString& onto)
    {
        QTreeWidgetItem* source = from ? tree->node(K(from)) : tree->rootNode();
        ASSERT_NE(source, nullptr);
        QTreeWidgetItem* target = tree->node(onto);
        ASSERT_NE(target, nullptr);
        // An item below a closed parent has no rectangle, so everything is opened before the two
        // points are worked out.
        tree->expandAll();
        tree->mouseDownAt(tree->visualItemRect(source).center());
        ASSERT_EQ(tree->selectedNode(), source);
        tree->dragOverAt(tree->visualItemRect(target).center());
        ASSERT_EQ(tree->targetNode(), target);
        tree->dragDrop();
        tree->dragComplete();
    }

    std::unique_ptr<QWidget> host;
    HostTree* tree = nullptr;
};

// A tree key and the record number it must read back as; keys that stand for no record give 0.
struct KeyCase {
    const char* key;
    int64_t value;
};
// BC12 carries digits but names a storefront, so it must give 0 and not 12.
const KeyCase kKeyCases[] = {
    {"K0000000000000000042", 42},
    {"Store", 0},
    {"BC12", 0},
    {"K0000000000000000007", 7},
    {"", 0},
};

TEST_F(Treeview, RecordKeysAreTwentyCharactersAndReadBackAsTheirNumber)
{
    // The letter K and the number padded with zeros to 19 digits, which is as many as the largest
    // 64-bit signed value has.
    EXPECT_EQ(bk::getTVKey(42), QStringLiteral("K0000000000000000042"));
    EXPECT_EQ(bk::getTVKey(42).size(), 20);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(bkTreeview::keyValue(QString::fromLatin1(c.key)), c.value);
    }
}

TEST_F(Treeview, ReloadShowsTheBranchesUnderTheCompanyInPriorityThenNameOrder)
{
    load();
    QTreeWidgetItem* root = tree->rootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Acme Outdoor"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(childTexts(QStringLiteral("Store")), (QStringList{"Hardware", "Tools"}));
    EXPECT_EQ(childTexts(K(1)), (QStringList{"<blank>", "Hammers"}));
    // Zulu has Priority 1 and Alpha Priority 2, so priority wins over the alphabet.
    EXPECT_EQ(childTexts(K(2)), (QStringList{"Zulu", "Alpha"}));
    EXPECT_EQ(childTexts(K(5)), QStringList{"Claw hammers"});
    EXPECT_EQ(childTexts(K(3)), QStringList{"Hammer files"});
    // A record whose parent chain never reaches the top is not shown.
    EXPECT_EQ(tree->node(K(7)), nullptr);
    // The root and eight records: keys 1 to 9 without 7, whose parent chain is broken.
    EXPECT_EQ(tree->allNodes().size(), 9);
    EXPECT_TRUE(services.traces.contains(QStringLiteral("Adding Alpha to treeview as key K3 under K2")));
    EXPECT_TRUE(services.traces.contains(QStringLiteral("Adding Tools to treeview as key K2 under K0")));
    // Every level read into a result set of its own and closed it.
    for (const std::string& alias : bk::DataSession::current().aliases()) EXPECT_NE(alias.front(), 'T') << alias;
}

TEST_F(Treeview, WithoutPriorityTheNameAloneOrders)
{
    load("tvPlainCategories");
    EXPECT_EQ(childTexts(QStringLiteral("Store")), (QStringList{"Brass", "Zinc"}));
    EXPECT_EQ(childTexts(K(2)), QStringList{"Rods"});
}

TEST_F(Treeview, WithoutCursorEveryFillRefusesAndLeavesTheTree)
{
    load();
    const int nodes = int(tree->allNodes().size());
    tree->setOCursor(nullptr);
    EXPECT_FALSE(tree->reloadTreeview());
    EXPECT_FALSE(tree->addTopNodes());
    EXPECT_FALSE(tree->addChildren(QVariant(qint64(1))));
    EXPECT_FALSE(tree->refreshNode(tree->node(K(1))));
    // One message for each of the four refused calls above. The call without arguments comes
    // afterwards because it gives a different message and would blur this count.
    EXPECT_EQ(boxCount(QStringLiteral("The treeview's oCursor property hasn't been initialized")), 4);
    EXPECT_EQ(tree->allNodes().size(), nodes);
    EXPECT_FALSE(tree->addChildren());
    EXPECT_TRUE(boxHas(QStringLiteral("The ParentPK and cursor object reference must be passed to addChildren")));
}

// A parent type and an owner key select the links; checked lists the records that must then carry
// a tick.
struct CheckCase {
    const char* parent;
    int64_t owner;
    std::vector<int64_t> checked;
};
// Owner 10 is linked to record 8 as PRODUCT and to record 4 as FAMILY, so the empty type brings
// both. The same owner under another type must not pick up the wrong link.
const CheckCase kCheckCases[] = {
    {"PRODUCT", 10, {8}},
    {"", 10, {8, 4}}, // an empty parent type matches every link
    {"FAMILY", 10, {4}},
    {"PRODUCT", 11, {3}},
    {"PRODUCT", 12, {}},
};

TEST_F(Treeview, LinkedRecordsAreCheckedAndOpenedWithTheirAncestors)
{
    bkCursorAdapter* links = adapter("tvCatLinks");
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(std::string(c.parent) + " " + std::to_string(c.owner));
        tree->setShowCheckboxes(true);
        tree->setCParent(QString::fromLatin1(c.parent));
        // The cursor is set in the first round and then kept, so the later rounds also show that a
        // reload drops the ticks of the case before.
        if (!tree->oCursor()) tree->setOCursor(adapter("tvCategories"));
        ASSERT_TRUE(tree->reloadTreeview(links, QVariant(qint64(c.owner))));
        std::vector<int64_t> checked;
        for (QTreeWidgetItem* n : tree->allNodes())
            if (n->checkState(0) == Qt::Checked) checked.push_back(bkTreeview::keyValue(bkTreeview::nodeKey(n)));
        // The nodes come in tree order, so both lists are sorted before they are compared.
        std::sort(checked.begin(), checked.end());
        std::vector<int64_t> want = c.checked;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(checked, want);
        // Starts at the linked node itself, so that node has to be open too. For record 8 the walk
        // is 8, 5, 1 and the root.
        for (int64_t pk : c.checked)
            for (QTreeWidgetItem* n = tree->node(K(pk)); n; n = n->parent()) EXPECT_TRUE(n->isExpanded());
    }
    // Without the parent key no mark is read.
    ASSERT_TRUE(tree->reloadTreeview(links));
    for (QTreeWidgetItem* n : tree->allNodes()) EXPECT_EQ(n->checkState(0), Qt::Unchecked);
}

TEST_F(Treeview, TheRootAndAStorefrontNeverStayChecked)
{
    webProfile({{"lEnableMultiStorefront", true}});
    categoryTrees() = {{1, QStringLiteral("Main store")}};
    tree->setShowCheckboxes(true);
    load();
    for (const QString& key : {QStringLiteral("Store"), QStringLiteral("BC1")}) {
        SCOPED_TRACE(key.toStdString());
        // The tick must be taken back before setCheckState() returns, since the next line reads it
        // at once. Neither node stands for a record, so there would be nothing to link.
        tree->node(key)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(tree->node(key)->checkState(0), Qt::Unchecked);
    }
    // A record's node keeps its tick, which shows that the refusal is limited to the two keys
    // above.
    tree->node(K(5))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tree->node(K(5))->checkState(0), Qt::Checked);
}

TEST_F(Treeview, SeveralStorefrontsEachShowTheirOwnTree)
{
    webProfile({{"lEnableMultiStorefront", true}});
    // Listed in an order that is neither by name nor by number, so any sorting by the tree would
    // show.
    categoryTrees() = {{2, QStringLiteral("Outlet")}, {1, QStringLiteral("Main store")}};
    load();
    showsTheStorefronts();
    EXPECT_EQ(bkTreeview::keyValue(QStringLiteral("BC2")), 0);

    // A store without category trees: the root alone.
    categoryTrees().clear();
    // The category records are still in the cursor, but with the switch on and no storefront to
    // hang them under, none is shown.
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(tree->allNodes().size(), 1);

    // A table without storefront trees has nothing for any storefront.
    categoryTrees() = {{1, QStringLiteral("Main store")}};
    tree->setOCursor(adapter("tvPlainCategories"));
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(childTexts(QStringLiteral("Store")), QStringList{"Main store"});
    EXPECT_TRUE(childTexts(QStringLiteral("BC1")).isEmpty());

    // Switched off: no storefront nodes.
    webObject->setProperty("lEnableMultiStorefront", false);
    // The cursor is swapped back as well, because the plain table holds other records than the two
    // names expected here.
    tree->setOCursor(adapter("tvCategories"));
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(childTexts(QStringLiteral("Store")), (QStringList{"Hardware", "Tools"}));
}

TEST_F(Treeview, SeveralStorefrontsEachShowTheirOwnTreeFromTheStore)
{
    bigcommercetest::FakeStore store;
    ASSERT_TRUE(store.start()) << store.why().toStdString();
    bigcommercetest::TestHost web;
    // The web host must point at the fake store before load(), which is when the trees are
    // fetched.
    web.setAPIHost(store.base());
    // The same two storefronts in the same order as in the test before, so the same helper can
    // check the result.
    store.control("seed/v3/catalog/trees", nlohmann::json::array({{{"id", 2}, {"name", "Outlet"}, {"channels", {2}}},
                                                                  {{"id", 1}, {"name", "Main store"}, {"channels", {1}}}}));
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    // The controls' class lookup has no rows for the web objects' members:
    // their keys name the program's classes directly.
    for (const auto& [key, cls] : {std::pair{"dataMap", "bkDataMapper"}, std::pair{"http", "bkHTTP"},
                                   std::pair{"json", "bkwJSONSerializer"}}) {
        const QString name = QString::fromLatin1(cls);
        // The lambda captures the class name by value because the factory keeps it after this
        // round of the loop has ended. It passes the arguments on to the class registered under
        // that name.
        bkObjectFactory::registerClass(QString::fromLatin1(key), [name](const QVariantList& v) {
            return bkObjectFactory::createInstance(name, v);
        });
    }
    webProfile({{"lEnableMultiStorefront", true}});
    load();
    showsTheStorefronts();

    // A store without category trees: the root alone.
    store.control("reset", nlohmann::json::object());
    // The reset took the seeded trees away, so this reload has to ask the store again and cannot
    // live on the first answer.
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(tree->allNodes().size(), 1);
    EXPECT_TRUE(web.messages.isEmpty()) << web.messages.join("\n").toStdString();
}

TEST_F(Treeview, AReloadSelectsTheOldPositionOrTheFirstNodeWhileTheHostAdds)
{
    tree->setAllowDragDrop(true);
    load();
    // Reload selected the first node below the root and ran Click.
    EXPECT_EQ(tree->currentItem(), tree->node(K(1)));
    EXPECT_EQ(tree->clicks, 1);
    tree->setCurrentItem(tree->node(K(5)));
    // The position is kept as an index, since an item pointer taken before a reload may not
    // outlive it.
    const int index = int(tree->allNodes().indexOf(tree->node(K(5))));
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(tree->allNodes().indexOf(tree->currentItem()), index);
    // Still 1: neither setCurrentItem() nor restoring the old position runs Click. With lAdding
    // set below, the first node is chosen anew and Click runs again.
    EXPECT_EQ(tree->clicks, 1);

    host->setProperty("lAdding", true);
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(tree->currentItem(), tree->node(K(1)));
    EXPECT_EQ(tree->clicks, 2);
}

TEST_F(Treeview, MouseDownRunsClickAndRecordsTheNodeUnderThePointer)
{
    load();
    host->show();
    QTreeWidgetItem* hammers = tree->node(K(5));
    tree->expandAll();
    int signalled = 0;
    // Counts the signal separately from the Click override, so both paths out of a mouse press are
    // covered.
    QObject::connect(tree, &bkTreeview::nodeClick, [&] { ++signalled; });
    const int before = tree->clicks;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(hammers).center());
    EXPECT_EQ(tree->selectedNode(), hammers);
    EXPECT_EQ(tree->clicks, before + 1);
    EXPECT_EQ(signalled, 1);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(hammers).center());
    // The release runs Click a second time, so one full mouse click gives two calls. Code placed
    // in Click has to bear that.
    EXPECT_EQ(tree->clicks, before + 2);
}

// One drop that must be turned down, with the parent the source record must still have afterwards.
struct DropCase {
    const char* what;
    int64_t source;        // 0: the root
    const char* target;    // a key; "K" + pk written as "#pk"
    bool saveCalled;
    int64_t storedParent;  // FKParent of the source afterwards, -1: unchanged
};

TEST_F(Treeview, DropsThatChangeNothing)
{
    const DropCase cases[] = {
        {"onto itself", 3, "#3", false, 2},
        {"the root dragged", 0, "#1", false, -1},
        {"onto a grandchild", 2, "#9", false, 0},
        {"onto a child", 1, "#5", false, 0},
    };
    tree->setAllowDragDrop(true);
    bkCursorAdapter* a = load();
    // A save that really writes, so a drop that slipped through would show up in the table too.
    tree->onSave = [this](bool d) { return tree->storeMove(d); };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tree->reloadTreeview());
        const int saves = tree->saves;
        // "#9" becomes the full key of record 9; any other text is taken as the key itself.
        const QString target = c.target[0] == '#' ? K(atoi(c.target + 1)) : QString::fromLatin1(c.target);
        drag(c.source, target);
        EXPECT_EQ(tree->saves, saves);
        // The root has neither a parent nor a record, so only the save count and the number of
        // nodes are checked for it.
        if (c.source) {
            QTreeWidgetItem* n = tree->node(K(c.source));
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(bkTreeview::nodeKey(n->parent()), c.storedParent ? K(c.storedParent) : QStringLiteral("Store"));
            EXPECT_EQ(stored("SELECT fkparent FROM category2 WHERE pk = " + std::to_string(c.source)).toInt(), c.storedParent);
        }
        EXPECT_EQ(tree->allNodes().size(), 9);
    }
    (void)a;
}

TEST_F(Treeview, ADropIsStoredAndTheTargetRebuiltByName)
{
    tree->setAllowDragDrop(true);
    load();
    tree->onSave = [this](bool d) { return tree->storeMove(d); };
    // Alpha under Hardware: the target's children come back by name alone,
    // the empty name as it is.
    drag(3, K(1));
    // One save for the whole drag, although the control went through drop and completion.
    EXPECT_EQ(tree->saves, 1);
    EXPECT_EQ(stored("SELECT fkparent FROM category2 WHERE pk = 3").toInt(), 1);
    EXPECT_EQ(childTexts(K(1)), (QStringList{"", "Alpha", "Hammers"}));
    // The moved node brings its children along; their own records still point at Alpha and need no
    // change.
    EXPECT_EQ(childTexts(K(3)), QStringList{"Hammer files"});
    EXPECT_TRUE(tree->node(K(3))->isExpanded());
    EXPECT_EQ(tree->dropHighlight(), nullptr);

    // Zulu (Priority 1) stood before Alpha (Priority 2); a drop onto their
    // parent orders them by name.
    ASSERT_TRUE(tree->reloadTreeview());
    drag(3, K(2));
    EXPECT_EQ(childTexts(K(2)), (QStringList{"Alpha", "Zulu"}));
}

TEST_F(Treeview, ADropOnTheRootIsSavedWithoutRebuildingTheRoot)
{
    tree->setAllowDragDrop(true);
    load();
    tree->onSave = [this](bool d) { return tree->storeMove(d); };
    drag(5, QStringLiteral("Store"));
    EXPECT_EQ(tree->saves, 1);
    // The root's key reads as 0, which is what a top category holds as its parent.
    EXPECT_EQ(stored("SELECT fkparent FROM category2 WHERE pk = 5").toInt(), 0);
    // The node stays where the control put it: last, although Hammers sorts first.
    EXPECT_EQ(childTexts(QStringLiteral("Store")), (QStringList{"Hardware", "Tools", "Hammers"}));
    EXPECT_EQ(childTexts(K(5)), QStringList{"Claw hammers"});
}

TEST_F(Treeview, AMoveThatWasNotStoredIsPutBack)
{
    tree->setAllowDragDrop(true);
    load();
    // The base save stores nothing and says so.
    drag(3, K(1));
    EXPECT_EQ(tree->saves, 1);
    EXPECT_TRUE(boxHas(QStringLiteral("save method must be customized for this form")));
    // The node is back under Tools even though the control had already moved it on screen.
    EXPECT_EQ(bkTreeview::nodeKey(tree->node(K(3))->parent()), K(2));
    // The empty name still shows as "<blank>". After a rebuild by name it would be "", so the
    // target was not rebuilt.
    EXPECT_EQ(childTexts(K(1)), (QStringList{"<blank>", "Hammers"}));

    // A host whose save is refused: the same.
    tree->onSave = [](bool) { return false; };
    drag(4, QStringLiteral("Store"));
    EXPECT_EQ(bkTreeview::nodeKey(tree->node(K(4))->parent()), K(2));
    EXPECT_EQ(stored("SELECT fkparent FROM category2 WHERE pk = 4").toInt(), 2);
}

TEST_F(Treeview, NearTheEdgesTheDragRevealsTheNeighbour)
{
    load();
    tree->expandAll();
    // Above: the previous sibling's last open descendant, or the parent.
    EXPECT_EQ(bkTreeview::nodeAbove(tree->node(K(2))), tree->node(K(8)));
    EXPECT_EQ(bkTreeview::nodeAbove(tree->node(K(6))), tree->node(K(1)));
    tree->node(K(5))->setExpanded(false);
    EXPECT_EQ(bkTreeview::nodeAbove(tree->node(K(2))), tree->node(K(5)));
    EXPECT_EQ(bkTreeview::nodeAbove(tree->rootNode()), nullptr);
    // Below: the first child of an open node, else the next sibling.
    EXPECT_EQ(bkTreeview::nodeBelow(tree->node(K(1))), tree->node(K(6)));
    // Hammers is closed by now and is the last child of Hardware. The search does not climb to the
    // parent's next sibling, so the answer is null and not Tools.
    EXPECT_EQ(bkTreeview::nodeBelow(tree->node(K(5))), nullptr);
    EXPECT_EQ(bkTreeview::nodeBelow(tree->node(K(4))), tree->node(K(3)));
    tree->node(K(1))->setExpanded(false);
    EXPECT_EQ(bkTreeview::nodeBelow(tree->node(K(1))), tree->node(K(2)));

    // A drag over a node in a short tree at its top edge scrolls the node above into view.
    tree->setGeometry(10, 10, 280, 60);
    host->show();
    tree->expandAll();
    // Hammer files is the last row, which leaves rows hidden above the top edge.
    tree->scrollToItem(tree->node(K(9)));
    QTreeWidgetItem* top = tree->itemAt(QPoint(5, 3));
    ASSERT_NE(top, nullptr);
    QTreeWidgetItem* above = bkTreeview::nodeAbove(top);
    ASSERT_NE(above, nullptr);
    // The neighbour must be out of sight before the drag; otherwise the check after it would prove
    // nothing.
    EXPECT_FALSE(tree->viewport()->rect().intersects(tree->visualItemRect(above)));
    tree->dragOverAt(QPoint(5, 3));
    EXPECT_EQ(tree->dropHighlight(), top);
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(above)));

    // At the bottom edge the node below comes into view.
    tree->scrollToTop();
    const QPoint low(5, tree->viewport()->height() - 3);
    QTreeWidgetItem* bottom = tree->itemAt(low);
    ASSERT_NE(bottom, nullptr);
    QTreeWidgetItem* below = bkTreeview::nodeBelow(bottom);
    ASSERT_NE(below, nullptr);
    // The row below may be cut off by the edge, so this part asks for full containment where the
    // upper part asks for overlap.
    EXPECT_FALSE(tree->viewport()->rect().contains(tree->visualItemRect(below)));
    tree->dragOverAt(low);
    EXPECT_EQ(tree->dropHighlight(), bottom);
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(below)));
}

TEST_F(Treeview, CreationDrawsTheBorderShapeAroundTheTree)
{
    tree->setAllowDragDrop(true);
    ASSERT_TRUE(tree->init());
    auto* shape = host->findChild<bkShape*>(QStringLiteral("shpTreeview"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->geometry(), QRect(10, 10, 280, 380));
    // The shape takes the tree's old rectangle and the tree gives way by one pixel on each side:
    // 10 becomes 11 and 280 becomes 278.
    EXPECT_EQ(tree->geometry(), QRect(11, 11, 278, 378));
    EXPECT_TRUE(tree->dragEnabled());
    EXPECT_TRUE(tree->acceptDrops());
    // Qt's own sorting would reorder the nodes and undo both the priority order and the place a
    // dropped node gets.
    EXPECT_FALSE(tree->isSortingEnabled());
}

TEST_F(Treeview, ScreenshotWithCheckBoxes)
{
    tree->setShowCheckboxes(true);
    tree->setCParent(QStringLiteral("PRODUCT"));
    ASSERT_TRUE(tree->init());
    tree->setOCursor(adapter("tvCategories"));
    ASSERT_TRUE(tree->reloadTreeview(adapter("tvCatLinks"), QVariant(qint64(10))));
    host->show();
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // Checks that the picture could be written, not what it shows; that is left to the eye.
    EXPECT_TRUE(host->grab().save(folder + QStringLiteral("/treeview-checkboxes.png")));
}

} // namespace

// One list for the whole test program, built on the first call. It keeps its contents until
// someone changes them. It stands outside the unnamed namespace so that other test files can link
// to it.
QList<QPair<int, QString>>& categoryTrees()
{
    static QList<QPair<int, QString>> trees;
    return trees;
}

void registerCategoryTrees() { bkObjectFactory::registerClass<CategoryTreesStandIn>(QStringLiteral("bcCategoryTree")); }

} // namespace treetest

#include "bkTreeviewTest.moc"
