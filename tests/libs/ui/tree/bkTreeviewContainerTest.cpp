#include "TreeTestSupport.h"

#include "bkContainers.h"
#include "bkImageControl.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkTreeSearchButtons.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "bkWaitMessage.h"

#include <QTest>

#include <gtest/gtest.h>

namespace treetest {
namespace {

// The product editor as the container sees it: a form that answers its
// category cursor by alias.
class EditorHost : public QWidget {
    Q_OBJECT
public:
    // A QPointer, so the form answers null once the adapter is gone instead of handing out a dead
    // pointer.
    QPointer<bkCursorAdapter> categories;
    QStringList asked;
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& alias)
    {
        asked << alias.toString();
        return alias.toString() == QLatin1String("bkcategory2") ? categories.data() : nullptr;
    }
};

class TreeContainer : public TreeTest {
protected:
    // The filter properties and the wait box connection come before init(), and the cursor goes in
    // before the first reload, which refuses to run without one.
    void SetUp() override
    {
        TreeTest::SetUp();
        host = std::make_unique<EditorHost>();
        host->resize(420, 480);
        box = new bkTreeviewContainer(host.get());
        box->setGeometry(0, 0, 420, 480);
        box->setProperty("cFilterField", QStringLiteral("name"));
        box->setProperty("cFilterTag", QStringLiteral("fullname"));
        // Keeps each text the wait box takes, since a message may be replaced or hidden by the
        // time a test looks.
        QObject::connect(box->oWait, &QLineEdit::textChanged, [this](const QString& t) { bar << t; });
        ASSERT_TRUE(box->init());
        host->categories = adapter("tvCategories");
        box->tvSelect->setOCursor(host->categories);
        ASSERT_TRUE(box->tvSelect->reloadTreeview());
        host->show();
    }
    void TearDown() override
    {
        // Deleting the form deletes box as its child, so box dangles from here on.
        host.reset();
        TreeTest::TearDown();
    }
    // What the timer runs once typing has settled: its tick is given here
    // rather than waited for.
    void type(const QString& text)
    {
        box->oFind->txtFind->setValue(text);
        ASSERT_TRUE(box->oFind->tmrFind->isActive());
        EXPECT_EQ(box->oFind->tmrFind->interval(), 600);
        ASSERT_TRUE(QMetaObject::invokeMethod(box->oFind->tmrFind, "timeout"));
        EXPECT_FALSE(box->oFind->tmrFind->isActive());
    }
    QStringList expanded() const
    {
        QStringList out;
        for (QTreeWidgetItem* n : box->tvSelect->allNodes())
            if (n->isExpanded()) out << n->text(0);
        return out;
    }
    int64_t selectedPK() const { return bkTreeview::keyValue(bkTreeview::nodeKey(box->tvSelect->currentItem())); }
    // isHidden() reports the button's own state, so the result does not depend on whether its
    // parents are on screen.
    bool nextShown() const { return !box->cmdNext->isHidden(); }
    bool previousShown() const { return !box->cmdPrevious->isHidden(); }

    std::unique_ptr<EditorHost> host;
    bkTreeviewContainer* box = nullptr;
};

TEST_F(TreeContainer, ThreeMatchesStepWithNextAndPreviousInTagOrder)
{
    // The trailing space must not count: if it were kept, "hammer " would match Hammer files but
    // neither Hammers nor Claw hammers, and the count would be 1 instead of 3.
    type(QStringLiteral("hammer "));
    EXPECT_EQ(box->nFilterCount(), 3);
    EXPECT_EQ(box->nFilterOccurrence(), 1);
    EXPECT_TRUE(bar.contains(QStringLiteral("Searching")));
    EXPECT_TRUE(box->oWait->isHidden());
    // Fullname order: Hardware:Hammers, Hardware:Hammers:Claw hammers, Tools:Alpha:Hammer files.
    EXPECT_EQ(selectedPK(), 5);
    EXPECT_EQ(host->asked.last(), QStringLiteral("bkcategory2"));
    // The walk starts at the parent: a match must be in sight but need not be open itself.
    for (int64_t pk : {5, 8, 9})
        for (QTreeWidgetItem* n = box->tvSelect->node(bk::getTVKey(pk))->parent(); n; n = n->parent())
            EXPECT_TRUE(n->isExpanded());
    EXPECT_TRUE(nextShown());
    EXPECT_TRUE(previousShown());
    EXPECT_TRUE(box->cmdNext->isEnabled());
    EXPECT_FALSE(box->cmdPrevious->isEnabled());

    box->cmdNext->click();
    EXPECT_EQ(selectedPK(), 8);
    box->cmdNext->click();
    EXPECT_EQ(selectedPK(), 9);
    EXPECT_EQ(box->nFilterOccurrence(), 3);
    EXPECT_FALSE(box->cmdNext->isEnabled());
    EXPECT_TRUE(box->cmdPrevious->isEnabled());
    box->cmdPrevious->click();
    EXPECT_EQ(selectedPK(), 8);
    box->cmdPrevious->click();
    EXPECT_EQ(selectedPK(), 5);
    EXPECT_FALSE(box->cmdPrevious->isEnabled());
    EXPECT_TRUE(box->cmdNext->isEnabled());
}

TEST_F(TreeContainer, NoMatchShowsNotFoundAndCollapses)
{
    // Opened first, so that the collapse down to the root can be seen.
    box->tvSelect->expandAll();
    type(QStringLiteral("zz"));
    EXPECT_TRUE(bar.contains(QStringLiteral("Not found.")));
    EXPECT_TRUE(bar.contains(QStringLiteral("Refreshing...")));
    EXPECT_EQ(expanded(), QStringList{"Acme Outdoor"});
    EXPECT_EQ(box->nFilterCount(), 0);
    EXPECT_TRUE(box->oFind->txtFind->text().isEmpty());
    EXPECT_FALSE(box->oFind->tmrFind->isActive());
    EXPECT_FALSE(nextShown());
    EXPECT_FALSE(previousShown());
}

TEST_F(TreeContainer, TheClearImageCollapsesAtOnceAndHidesNextAndPrevious)
{
    type(QStringLiteral("hammer"));
    ASSERT_TRUE(nextShown());
    bar.clear();
    QTest::mouseClick(box->oFind->imgX, Qt::LeftButton);
    EXPECT_TRUE(box->oFind->txtFind->text().isEmpty());
    EXPECT_FALSE(box->oFind->tmrFind->isActive());
    EXPECT_EQ(box->nFilterCount(), 0);
    EXPECT_FALSE(nextShown());
    EXPECT_FALSE(previousShown());
    EXPECT_FALSE(bar.contains(QStringLiteral("Not found.")));
    EXPECT_EQ(expanded(), QStringList{"Acme Outdoor"});
}

TEST_F(TreeContainer, TheSearchTextIsDataNotCondition)
{
    // Each text holds a character that can end a string literal. Pasted into a condition, the
    // first would read as "or true" and match every record; a count of 0 shows that it is compared
    // as plain text.
    for (const char* typed : {"' .OR. .T. .OR. '", "\" $ name .OR. \"", "]"}) {
        SCOPED_TRACE(typed);
        box->filterTreeview(QString::fromLatin1(typed));
        EXPECT_EQ(box->nFilterCount(), 0);
    }
    // Matched anywhere in the text, case ignored.
    box->filterTreeview(QStringLiteral("ULU"));
    EXPECT_EQ(box->nFilterCount(), 1);
    EXPECT_EQ(selectedPK(), 4);
}

TEST_F(TreeContainer, ExpandOpensEveryNodeAndCollapseKeepsTheCheckedInSight)
{
    box->cmdExpand->click();
    EXPECT_EQ(expanded().size(), box->tvSelect->allNodes().size());
    EXPECT_EQ(box->tvSelect->currentItem(), box->tvSelect->rootNode());
    EXPECT_TRUE(bar.contains(QStringLiteral("Refreshing...")));

    box->tvSelect->setShowCheckboxes(true);
    box->tvSelect->setCParent(QStringLiteral("PRODUCT"));
    ASSERT_TRUE(box->tvSelect->reloadTreeview(adapter("tvCatLinks"), QVariant(qint64(10))));
    box->tvSelect->expandAll();
    box->cmdCollapse->click();
    // Claw hammers is linked: it and its ancestors stay open.
    EXPECT_EQ(expanded(), (QStringList{"Acme Outdoor", "Hardware", "Hammers", "Claw hammers"}));
}

TEST_F(TreeContainer, WithoutTheFormsCursorNothingIsSelected)
{
    box->setProperty("cCategoryCursorAdapter", QStringLiteral("otherCategories"));
    box->tvSelect->setCurrentItem(box->tvSelect->node(bk::getTVKey(1)));
    // The filter still finds Zulu, but the form answers null for this alias, so the occurrence
    // stays 0 and the selection stays on record 1.
    type(QStringLiteral("zulu"));
    EXPECT_EQ(box->nFilterCount(), 1);
    EXPECT_EQ(host->asked.last(), QStringLiteral("otherCategories"));
    EXPECT_EQ(box->nFilterOccurrence(), 0);
    EXPECT_EQ(selectedPK(), 1);
}

} // namespace
} // namespace treetest

#include "bkTreeviewContainerTest.moc"
