#include "TreeTestSupport.h"

#include "bkContainers.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkMaintFormTreeview.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRefreshMaintFormButton.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkTreeSearchButtons.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"

#include <QTest>

#include <gtest/gtest.h>

namespace treetest {
namespace {

// The category form: the category table, searched by name in fullname order.
class CategoryForm : public bkMaintFormTreeview {
public:
    CategoryForm()
    {
        m_cFilterField = QStringLiteral("name");
        m_cFilterTag = QStringLiteral("fullname");
        setHideOnClose(false);
    }
    bool addingAtPostSave = false;

protected:
    void addCursorAdapters() override { addCursorAdapter(QStringLiteral("tvCategories")); }
    void postSave() override
    {
        addingAtPostSave = lAdding();
        bkMaintFormTreeview::postSave();
    }
};

class TreeForm : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        f = new CategoryForm();
        QObject::connect(f->oWait, &QLineEdit::textChanged, [this](const QString& t) { bar << t; });
        ASSERT_TRUE(f->init());
        f->show();
    }
    void TearDown() override
    {
        if (f) f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TreeTest::TearDown();
    }
    QTreeWidgetItem* node(int64_t pk) const { return f->tvSelect->node(bk::getTVKey(pk)); }
    void clickNode(QTreeWidgetItem* n)
    {
        f->tvSelect->setCurrentItem(n);
        f->tvSelect->Click();
    }
    void drag(QTreeWidgetItem* source, QTreeWidgetItem* target)
    {
        f->tvSelect->expandAll();
        f->tvSelect->mouseDownAt(f->tvSelect->visualItemRect(source).center());
        f->tvSelect->dragOverAt(f->tvSelect->visualItemRect(target).center());
        f->tvSelect->dragDrop();
    }
    int64_t storedInt(const char* field, int64_t pk)
    {
        return stored(std::string("SELECT ") + field + " FROM category2 WHERE pk = " + std::to_string(pk)).toInt();
    }
    int64_t selectedPK() const { return bkTreeview::keyValue(bkTreeview::nodeKey(f->tvSelect->currentItem())); }
    // Typed, then the timer's tick given rather than waited for.
    void search(const QString& text)
    {
        f->oFind->txtFind->setValue(text);
        ASSERT_TRUE(f->oFind->tmrFind->isActive());
        ASSERT_TRUE(QMetaObject::invokeMethod(f->oFind->tmrFind, "timeout"));
    }
    QStringList expanded() const
    {
        QStringList out;
        for (QTreeWidgetItem* n : f->tvSelect->allNodes())
            if (n->isExpanded()) out << n->text(0);
        return out;
    }

    QPointer<CategoryForm> f;
};

TEST_F(TreeForm, TheGridIsRefusedAndTheTreeListsTheRecords)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(f->grdSelect, nullptr);
    EXPECT_EQ(f->findChild<QObject*>(QStringLiteral("grdSelect")), nullptr);
    EXPECT_EQ(f->tvSelect->cParent(), QStringLiteral("PRODUCT"));
    EXPECT_TRUE(f->tvSelect->lAllowDragDrop());
    EXPECT_EQ(f->tvSelect->oCursor(), f->oCursor());
    EXPECT_EQ(f->tvSelect->allNodes().size(), 9);
    for (QWidget* b : std::initializer_list<QWidget*>{f->cmdExpand, f->cmdCollapse, f->cmdNext, f->cmdPrevious, f->cmdRefresh})
        EXPECT_EQ(b->parentWidget(), f->bkPage1);
    EXPECT_EQ(f->cmdExpand->text(), QStringLiteral("+"));
    EXPECT_EQ(f->cmdCollapse->text(), QStringLiteral("-"));
    // The load selected the first record below the root and went to it.
    EXPECT_EQ(selectedPK(), 1);
    EXPECT_EQ(f->oCursor()->getPK(), 1);
    // The tree form never filters the main adapter.
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("9"));
}

TEST_F(TreeForm, AClickSeeksTheRecordAndADoubleClickEdits)
{
    clickNode(node(8));
    EXPECT_EQ(f->oCursor()->getPK(), 8);
    // The root and a storefront find no record.
    clickNode(f->tvSelect->rootNode());
    EXPECT_TRUE(f->oCursor()->eof());
    clickNode(node(4));
    emit f->tvSelect->itemDoubleClicked(node(4), 0);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->oCursor()->getPK(), 4);
}

TEST_F(TreeForm, ADropStoresTheNewParentAndPriorityZeroAtOnce)
{
    drag(node(3), node(1));
    EXPECT_EQ(storedInt("fkparent", 3), 1);
    EXPECT_EQ(storedInt("priority", 3), 0);
    EXPECT_EQ(bkTreeview::nodeKey(node(3)->parent()), bk::getTVKey(1));
    // Onto the root: a top-level record.
    drag(node(8), f->tvSelect->rootNode());
    EXPECT_EQ(storedInt("fkparent", 8), 0);
    EXPECT_EQ(storedInt("priority", 8), 0);
    // The form's own save reaches the tree's save with false: nothing to write, no failure.
    EXPECT_TRUE(f->tvSelect->save(false));
}

TEST_F(TreeForm, AStorefrontDragStoresNothing)
{
    webProfile({{"lEnableMultiStorefront", true}});
    categoryTrees() = {{1, QStringLiteral("Main store")}, {2, QStringLiteral("Outlet")}};
    ASSERT_TRUE(f->tvSelect->reloadTreeview());
    drag(f->tvSelect->node(QStringLiteral("BC2")), node(1));
    EXPECT_EQ(storedInt("fkparent", 2), 0);
    EXPECT_EQ(storedInt("priority", 2), 2);
    // Nothing stored, nothing shown moved.
    EXPECT_EQ(f->tvSelect->node(QStringLiteral("BC2"))->parent(), f->tvSelect->rootNode());
}

TEST_F(TreeForm, ASaveRenamesInPlaceOrReloads)
{
    struct Case {
        const char* what;
        const char* newName;
        const char* nodeName;
        bool inPlace;
    };
    const Case cases[] = {
        {"same first letter", "Hammer drills", "Hammer drills", true},
        {"another first letter", "Mallets", "Mallets", false},
        {"no node name", "Hammers", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickNode(node(5));
        // A reload makes new items, which may well sit at the old item's
        // address: the node is told apart by a mark only the old item has.
        constexpr int kMarkRole = Qt::UserRole + 1000;
        node(5)->setData(0, kMarkRole, true);
        f->edit();
        f->oCursor()->replace(QStringLiteral("name"), bk::Value(std::string(c.newName)));
        f->setCNodeName(QString::fromLatin1(c.nodeName));
        ASSERT_TRUE(f->save());
        EXPECT_EQ(node(5)->text(0), QString::fromLatin1(c.newName));
        EXPECT_EQ(node(5)->data(0, kMarkRole).toBool(), c.inPlace);
        node(5)->setData(0, kMarkRole, QVariant());
        EXPECT_TRUE(f->cNodeName().isEmpty() || !c.inPlace);
    }
    // An added record reloads the tree, which then shows it.
    f->add();
    f->oCursor()->replace(QStringLiteral("name"), bk::Value(std::string("Ladders")));
    f->setCNodeName(QStringLiteral("Ladders"));
    ASSERT_TRUE(f->save());
    EXPECT_TRUE(f->addingAtPostSave);
    EXPECT_EQ(f->tvSelect->allNodes().size(), 10);
}

TEST_F(TreeForm, ThreeMatchesAndTheNextAndPreviousRules)
{
    search(QStringLiteral("hammer"));
    EXPECT_EQ(f->nFilterCount(), 3);
    EXPECT_EQ(selectedPK(), 5);
    EXPECT_FALSE(f->cmdNext->isHidden());
    EXPECT_TRUE(f->cmdNext->isEnabled());
    EXPECT_FALSE(f->cmdPrevious->isEnabled());
    f->cmdNext->click();
    f->cmdNext->click();
    EXPECT_EQ(selectedPK(), 9);
    EXPECT_FALSE(f->cmdNext->isEnabled());
    EXPECT_TRUE(f->cmdPrevious->isEnabled());
    f->cmdPrevious->click();
    EXPECT_EQ(selectedPK(), 8);
    // Found by its record, not by the node: the adapter stands on it.
    EXPECT_EQ(f->oCursor()->getPK(), 8);
}

TEST_F(TreeForm, NoMatchShowsNotFoundCollapsesAndEmptiesTheBox)
{
    f->tvSelect->expandAll();
    search(QStringLiteral("zz"));
    EXPECT_TRUE(bar.contains(QStringLiteral("Not found.")));
    EXPECT_EQ(f->nFilterCount(), 0);
    EXPECT_TRUE(f->oFind->txtFind->text().isEmpty());
    EXPECT_FALSE(f->oFind->tmrFind->isActive());
    EXPECT_EQ(expanded(), QStringList{"Acme Outdoor"});
    EXPECT_TRUE(f->cmdNext->isHidden());
    EXPECT_TRUE(f->cmdPrevious->isHidden());
}

TEST_F(TreeForm, AnOccurrenceAskedWithoutMatchesEmptiesTheBoxAndSaysNotFound)
{
    f->oFind->txtFind->setValue(QStringLiteral("ham"));
    f->selectOccurrence(QStringLiteral("HAM"), 1);
    EXPECT_TRUE(boxHas(QStringLiteral("Not found.")));
    EXPECT_TRUE(f->oFind->txtFind->text().isEmpty());
    EXPECT_FALSE(f->oFind->tmrFind->isActive());
    EXPECT_EQ(f->nFilterOccurrence(), 1);
}

TEST_F(TreeForm, TheFactoryMakesTheTreeClasses)
{
    for (const char* name : {"bkTreeview", "bkTreeviewContainer", "bkMover", "bkMoverBound", "bkMoverBoundFilterable",
                             "bkMoverMoveRightButton", "bkMoverMoveLeftAllButton"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QObject> made(bkObjectFactory::instance().make(QString::fromLatin1(name)));
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->inherits(name));
    }
}

TEST_F(TreeForm, ClearingTheBoxCollapsesOnceAndRunsNoFurtherSearch)
{
    webProfile({{"lEnableMultiStorefront", true}});
    categoryTrees() = {{1, QStringLiteral("Main store")}, {2, QStringLiteral("Outlet")}};
    ASSERT_TRUE(f->tvSelect->reloadTreeview());
    search(QStringLiteral("hammer"));
    ASSERT_EQ(f->nFilterCount(), 3);
    bar.clear();
    QTest::mouseClick(f->oFind->imgX, Qt::LeftButton);
    EXPECT_EQ(bar.count(QStringLiteral("Refreshing...")), 1);
    EXPECT_FALSE(bar.contains(QStringLiteral("Searching")));
    EXPECT_FALSE(f->oFind->tmrFind->isActive());
    EXPECT_TRUE(f->cmdNext->isHidden());
    // The root and the storefront stay open.
    EXPECT_EQ(expanded(), (QStringList{"Acme Outdoor", "Main store", "Outlet"}));

    // Cleared by code without a refresh: the timer stops, no search follows.
    f->oFind->txtFind->setValue(QStringLiteral("ham"));
    ASSERT_TRUE(f->oFind->tmrFind->isActive());
    bar.clear();
    f->clearTextbox(true);
    EXPECT_FALSE(f->oFind->tmrFind->isActive());
    EXPECT_TRUE(bar.isEmpty());
}

TEST_F(TreeForm, ExpandAndCollapse)
{
    f->cmdExpand->click();
    EXPECT_EQ(expanded().size(), f->tvSelect->allNodes().size());
    EXPECT_EQ(f->tvSelect->currentItem(), f->tvSelect->rootNode());
    EXPECT_EQ(bar, QStringList{"Refreshing..."});
    EXPECT_TRUE(f->oWait->isHidden());
    f->oWait->setText(QString());
    bar.clear();
    f->cmdCollapse->click();
    EXPECT_EQ(expanded(), QStringList{"Acme Outdoor"});
    EXPECT_EQ(bar, QStringList{"Refreshing..."});
}

TEST_F(TreeForm, DeleteReloadsAndRefreshReadsNewRecords)
{
    clickNode(node(9));
    f->setProperty("lDeleteConfirmed", true);
    ASSERT_TRUE(f->delete_());
    EXPECT_EQ(node(9), nullptr);
    EXPECT_EQ(f->tvSelect->allNodes().size(), 8);
    EXPECT_TRUE(f->oFind->txtFind->hasFocus() || !f->isActiveWindow());

    {
        auto db = bk::SqliteDatabase::open(path.toStdString(), 0, {}, false);
        db->exec("INSERT INTO category2 (pk, fkparent, name, fullname, priority, webfktree, lastsave) VALUES "
                 "(20, 2, 'Saws', 'Tools:Saws', 0, 2, '')");
    }
    f->cmdRefresh->click();
    ASSERT_NE(node(20), nullptr);
    EXPECT_EQ(bkTreeview::nodeKey(node(20)->parent()), bk::getTVKey(2));
    EXPECT_TRUE(bar.contains(QStringLiteral("Reloading data...")));
}

} // namespace
} // namespace treetest
