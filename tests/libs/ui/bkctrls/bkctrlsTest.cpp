#include "../UiTestSupport.h"
#include "Cursor.h"
#include "DataSession.h"
#include "bkColumn.h"
#include "bkCommandButton.h"
#include "bkContainer.h"
#include "bkContainerControl.h"
#include "bkEditBox.h"
#include "bkGrid.h"
#include "bkHeader.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"

#include <QHeaderView>
#include <QTest>
#include <QPlainTextEdit>

using namespace bk;

namespace {

// A member that answers its save as told and counts the calls.
class Saving : public QWidget {
    Q_OBJECT
public:
    Saving(QWidget* parent, bool ok) : QWidget(parent), m_ok(ok) {}
    Q_INVOKABLE bool save()
    {
        ++saved;
        return m_ok;
    }
    int saved = 0;

private:
    bool m_ok;
};

class CountingTextBox : public bkTextBox {
public:
    void anyChange() override { ++changes; }
    int changes = 0;
};

// A content panel that counts how often one is made.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel() { resize(50, 30); ++made; }
    static inline int made = 0;
};

class Controls : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        Panel::made = 0;
        bkObjectFactory::registerClass(QStringLiteral("pnlCounting"), [](const QVariantList&) -> QObject* { return new Panel(); });
        items = Cursor::create("name C(20),qty I,done L", "items");
        for (auto [n, q] : {std::pair{"pear", 3}, {"apple", 1}, {"melon", 2}}) items->append({Value(n), Value(q), Value(false)});
        items->addTag("name", "name");
        items->addTag("qty", "qty");
        session.open(items);
        scope.emplace(session);
        grid.setupColumn(1, QStringLiteral("items.name"), QStringLiteral("Name"), 120, QStringLiteral("bkTextBox"), QString());
        grid.setupColumn(2, QStringLiteral("items.qty"), QStringLiteral("Qty"), 60, QStringLiteral("bkTextBox"), QString());
    }
    void TearDown() override
    {
        scope.reset();
        uitest::UiTest::TearDown();
    }
    QString shownName(int row) const { return grid.model()->index(row, 0).data().toString(); }

    DataSession session;
    std::optional<SessionScope> scope;
    CursorPtr items;
    bkGrid grid;
};

} // namespace

TEST(ControlKitRules, FontRuleOnlyBelowSixAndOnlyForSegoe)
{
    QFont segoe(QStringLiteral("Segoe UI"));
    QFont arial(QStringLiteral("Arial"));
    EXPECT_EQ(ui::fontRule(segoe, 5).family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(ui::fontRule(arial, 5).family(), QStringLiteral("Arial"));
    EXPECT_EQ(ui::fontRule(segoe, 6).family(), QStringLiteral("Segoe UI"));
    EXPECT_GE(ui::systemMajorVersion(), 6);
    EXPECT_EQ(ui::systemFace(5), QStringLiteral("Tahoma"));
    EXPECT_EQ(ui::systemFace(), QStringLiteral("Segoe UI"));
}

TEST_F(Controls, AnyChangeForUserAndCodeAlike)
{
    CountingTextBox box;
    box.setValue(QStringLiteral("code"));
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.changes, 2);
}

TEST_F(Controls, InsertTextReplacesExactlyTheSelection)
{
    bkEditBox box;
    box.setValue(QStringLiteral("one two three"));
    box.select(4, 3);
    box.insertText(QStringLiteral("2"));
    EXPECT_EQ(box.value(), QStringLiteral("one 2 three"));
    box.select(3, 0);
    box.insertText(QStringLiteral(","));
    EXPECT_EQ(box.value(), QStringLiteral("one, 2 three"));
    EXPECT_EQ(box.selStart(), 4);
}

TEST_F(Controls, FlatButtonLookFollowsNoBorderAndTheEffect)
{
    bkCommandButton b;
    b.init();
    EXPECT_TRUE(b.styleSheet().contains(QStringLiteral("rgb(215,215,215)")));
    EXPECT_TRUE(b.styleSheet().contains(QStringLiteral("rgb(255,152,102)")));
    EXPECT_TRUE(b.styleSheet().contains(QStringLiteral("rgb(0,0,255)")));
    bkCommandButton plainNoBorder;
    plainNoBorder.setProperty("lNoBorder", true);
    plainNoBorder.init();
    EXPECT_TRUE(plainNoBorder.styleSheet().contains(QStringLiteral("border: none")));
    EXPECT_FALSE(plainNoBorder.styleSheet().contains(QStringLiteral("rgb(0,0,255)")));
    bkCommandButton own;
    own.setProperty("nSpecialEffect", 0);
    own.init();
    EXPECT_TRUE(own.styleSheet().isEmpty());
}

TEST_F(Controls, SaveAsksEveryMemberAndFailsWhenOneFails)
{
    struct Case {
        bool firstOk;
        bool secondOk;
        bool expected;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        bkContainerControl panel;
        auto* a = new Saving(&panel, c.firstOk);
        auto* b = new Saving(&panel, c.secondOk);
        new QWidget(&panel); // no save of its own: skipped
        EXPECT_EQ(panel.save(), c.expected);
        EXPECT_EQ(a->saved, 1);
        EXPECT_EQ(b->saved, 1);
    }
    bkContainer holder;
    auto* failing = new bkContainer(&holder);
    new Saving(nullptr, true);
    failing->setParent(&holder);
    EXPECT_TRUE(holder.save());
}

TEST_F(Controls, TwoHeaderClicksSortAscendingThenDescending)
{
    grid.getColumnHeader(1)->click();
    EXPECT_TRUE(grid.lAscending());
    EXPECT_EQ(grid.nTag(), 1);
    EXPECT_EQ(grid.getColumnHeader(1)->picture, QStringLiteral("Up.bmp"));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(shownName(0), QStringLiteral("apple"));
    grid.getColumnHeader(1)->click();
    EXPECT_FALSE(grid.lAscending());
    EXPECT_EQ(grid.getColumnHeader(1)->picture, QStringLiteral("Down.bmp"));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownName(0), QStringLiteral("pear"));
    // Another header: ascending there, the arrow moves.
    grid.getColumnHeader(2)->click();
    EXPECT_TRUE(grid.lAscending());
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_TRUE(grid.getColumnHeader(1)->picture.isEmpty());
    EXPECT_EQ(shownName(0), QStringLiteral("apple"));
}

TEST_F(Controls, CurrentTagFlipsWhateverDescendingSays)
{
    // A fresh grid sorted descending sorts descending.
    grid.setOrder(QStringLiteral("name"), grid.column(1), true);
    EXPECT_FALSE(grid.lAscending());
    EXPECT_EQ(shownName(0), QStringLiteral("pear"));
    grid.setOrder(QStringLiteral("name"), grid.column(1), true);
    EXPECT_TRUE(grid.lAscending());
    grid.setOrder(2, grid.column(2), false);
    EXPECT_EQ(grid.nTag(), 2);
    grid.setOrder(QStringLiteral("nosuchtag"), grid.column(1));
    EXPECT_EQ(grid.nTag(), 2);
}

TEST_F(Controls, SortKeepsTheCurrentRowAndPositionsNoneAfterTheLast)
{
    items->goTo(3); // melon
    grid.Refresh();
    grid.setOrder(QStringLiteral("name"), grid.column(1));
    EXPECT_EQ(items->recno(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 1); // apple, melon, pear
    items->goBottom();
    items->skip();
    ASSERT_TRUE(items->eof());
    grid.setOrder(QStringLiteral("qty"), grid.column(2));
    EXPECT_TRUE(items->eof());
}

TEST_F(Controls, SortedHeaderColourAndBold)
{
    for (bool bold : {false, true}) {
        grid.setProperty("lMakeSortHeaderBold", bold);
        grid.setOrder(QStringLiteral("qty"), grid.column(2));
        EXPECT_EQ(grid.getColumnHeader(2)->fontBold, bold);
        EXPECT_FALSE(grid.getColumnHeader(1)->fontBold);
        EXPECT_EQ(grid.getColumnHeader(2)->foreColor, QColor(0, 0, 255));
        EXPECT_EQ(grid.getColumnHeader(1)->foreColor, QColor(0, 0, 0));
        EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), bold);
    }
    EXPECT_EQ(bkGrid::parseColor(QStringLiteral("RGB(1, 2, 3)"), Qt::black), QColor(1, 2, 3));
    EXPECT_EQ(bkGrid::parseColor(QStringLiteral("255"), Qt::black), QColor(255, 0, 0));
}

TEST_F(Controls, ThirdColumnIsAddedWithItsNames)
{
    bkColumn* c = grid.setupColumn(3, QStringLiteral("items.done"), QStringLiteral("Done"), 40, QStringLiteral("bkCheckBox"), {}, {}, QString());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(c->objectName(), QStringLiteral("coldone"));
    ASSERT_NE(c->cell(), nullptr);
    EXPECT_EQ(c->cell()->objectName(), QStringLiteral("odone"));
    EXPECT_EQ(grid.columnNamed(QStringLiteral("colName")), grid.column(1));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Done"));
}

TEST_F(Controls, EditCellRaisesTheRowHeightAndShowsInEveryRow)
{
    EXPECT_LT(grid.rowHeight(), 40);
    grid.setupColumn(3, QStringLiteral("items.name"), QStringLiteral("Notes"), 100, QStringLiteral("bkEditBox"), QString());
    EXPECT_GE(grid.rowHeight(), 40);
    for (int r = 0; r < 3; ++r) {
        const QModelIndex i = grid.model()->index(r, 2);
        EXPECT_TRUE(grid.isPersistentEditorOpen(i));
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(grid.indexWidget(i)), nullptr);
    }
}

TEST_F(Controls, RebuildAfterRequeryKeepsTheSortState)
{
    grid.setOrder(QStringLiteral("name"), grid.column(1));
    items->zap();
    items->append({Value("kiwi"), Value(9), Value(true)});
    grid.deleteAllColumns();
    EXPECT_EQ(grid.columnCount(), 0);
    grid.setupColumn(1, QStringLiteral("items.name"), QStringLiteral("Name"), 120, QStringLiteral("bkTextBox"), QString());
    grid.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(shownName(0), QStringLiteral("kiwi"));
    EXPECT_EQ(grid.nTag(), 1);
    EXPECT_TRUE(grid.getColumnHeader(1)->picture.isEmpty());
}

TEST_F(Controls, PagePanelIsMadeOnceAndNeverForAnUnvisitedPage)
{
    QWidget form;
    auto* frame = new bkPageFrame(&form);
    frame->resize(300, 200);
    bkPage* first = frame->addPage(QStringLiteral("One"));
    bkPage* second = frame->addPage(QStringLiteral("Two"));
    bkPage* third = frame->addPage(QStringLiteral("Three"));
    for (bkPage* p : {second, third}) p->setProperty("cMemberClass", QStringLiteral("pnlCounting"));
    third->setProperty("lMatchWidth", true);
    frame->setActivePage(3);
    frame->init();
    EXPECT_EQ(frame->activePage(), 1);
    EXPECT_EQ(first->oMember(), nullptr);
    frame->setActivePage(2);
    frame->setActivePage(1);
    frame->setActivePage(2);
    EXPECT_EQ(Panel::made, 1);
    auto* panel = qobject_cast<QWidget*>(second->oMember());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(50, 30));
    EXPECT_EQ(third->oMember(), nullptr);
    // A hold the caller placed on drawing stays.
    form.setUpdatesEnabled(false);
    frame->setActivePage(3);
    EXPECT_FALSE(form.updatesEnabled());
    ASSERT_NE(qobject_cast<QWidget*>(third->oMember()), nullptr);
    EXPECT_EQ(qobject_cast<QWidget*>(third->oMember())->size(), frame->size());
    EXPECT_EQ(Panel::made, 2);
}

TEST_F(Controls, PageFrameSavesEveryMemberPageByPage)
{
    bkPageFrame frame;
    bkPage* one = frame.addPage(QStringLiteral("One"));
    bkPage* two = frame.addPage(QStringLiteral("Two"));
    auto* a = new Saving(one, true);
    auto* b = new Saving(two, true);
    EXPECT_TRUE(frame.save());
    auto* failing = new Saving(two, false);
    EXPECT_FALSE(frame.save());
    EXPECT_EQ(a->saved, 2);
    EXPECT_EQ(b->saved, 2);
    EXPECT_EQ(failing->saved, 1);
}

#include "bkctrlsTest.moc"
