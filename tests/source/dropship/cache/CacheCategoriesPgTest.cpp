/*
 * Runs the category and feed adapters of the supplier cache against a PostgreSQL database, once
 * through each of two Qt drivers. A test fills the tables with SQL, works through an adapter, and
 * often reads the result back with SQL, so it checks what was stored and not only what the adapter
 * holds. Categories form a tree through fkParent, and fullName keeps the path with five blanks of
 * indent per level. That path has to follow renames, missing parents and rings. Rows must be in
 * the tables before the adapter that is to see them is made.
 */
#include "CacheWorld.h"

#include "bkwCacheCategoryCursorAdapter.h"
#include "bkwFeedCursorAdapter.h"

using bk::Value;
using cachetest::Adapter;

namespace {

class CacheCategoriesPg : public cachetest::CacheWorld {
protected:
    Adapter<bkwCacheCategoryCursorAdapter> categories(qint64 feed = 1)
    {
        // The adapter shows the rows of one feed, so the feed is set before it is handed out. It
        // may come back empty, which is why each test asserts on it first.
        auto a = make<bkwCacheCategoryCursorAdapter>("cacheCategory");
        if (a) a->setNFKFeed(feed);
        return a;
    }
    // Reads the column from the database, past the adapter and any value it still holds.
    std::string fullName(int key) { return text("SELECT fullName FROM Category WHERE pk = " + std::to_string(key)); }
};

QString padded(int blanks, const char* path) { return QString(blanks, QLatin1Char(' ')) + QString::fromLatin1(path); }

} // namespace

TEST_P(CacheCategoriesPg, QueryTakesTheFeedsNamedRowsAndLooksUpByKeyAndVendorID)
{
    fillTree();
    auto c = categories();
    ASSERT_TRUE(c);
    // The nameless row of feed 1 and the row of feed 2 are left out.
    EXPECT_EQ(c->reccount(), 3);
    EXPECT_EQ(c->getName(2), QStringLiteral("Rifles"));
    // A key that is not among the rows taken gives an empty name, and an unknown vendor id below
    // gives 0, neither of them an error.
    EXPECT_EQ(c->getName(4), QString());
    EXPECT_EQ(c->getPKByVendorID(QStringLiteral("ba7")), 3);
    EXPECT_EQ(c->getPKByVendorID(QStringLiteral("XX")), 0);
    EXPECT_EQ(c->getFullName(3), padded(10, "Guns:Rifles:Bolt Action"));
    // Switching to all feeds renews the rows at once: the row of feed 2 joins the three, while the
    // nameless row stays out.
    c->setLAllFeeds(true);
    EXPECT_EQ(c->reccount(), 4);
    // Forms find the first by its alias; a second takes one of its own.
    EXPECT_EQ(c->alias(), QStringLiteral("wxcachecategory"));
    // The first adapter is still open, so its alias is taken. The second starts with 3 rows again,
    // as the switch to all feeds belongs to the first alone.
    auto second = categories();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->reccount(), 3);
    EXPECT_NE(second->alias(), c->alias());
    EXPECT_TRUE(second->alias().startsWith(QLatin1String("wxcachecategory")));
}

TEST_P(CacheCategoriesPg, GetPKByNameMakesTheMissingLevelsAndAlwaysANewLeaf)
{
    auto c = categories(2);
    ASSERT_TRUE(c);
    // With false as the last argument a missing path gives 0 and makes nothing; the count of 3
    // after the next call confirms it.
    EXPECT_EQ(c->getPKByName(QStringLiteral("Optics:Scopes:Rifle Scopes"), QStringLiteral("V1"), false), 0);
    const qint64 leaf = c->getPKByName(QStringLiteral("Optics:Scopes:Rifle Scopes"), QStringLiteral("V1"), true);
    ASSERT_GT(leaf, 0) << c->cErrorText().toStdString();
    EXPECT_EQ(number("SELECT count(*) FROM Category"), 3);
    const std::string leafRow = " FROM Category WHERE pk = " + std::to_string(leaf);
    EXPECT_EQ(text("SELECT vendorID" + leafRow), "V1");
    EXPECT_EQ(text("SELECT fullName" + leafRow), "          Optics:Scopes:Rifle Scopes");
    EXPECT_EQ(number("SELECT fkFeed" + leafRow), 2);
    // Top, middle under top, leaf under middle; only the leaf keeps the id.
    EXPECT_EQ(number("SELECT count(*) FROM Category c JOIN Category m ON c.fkParent = m.pk JOIN Category t ON "
                     "m.fkParent = t.pk WHERE t.fkParent = 0 AND t.name = 'Optics' AND m.name = 'Scopes' AND "
                     "c.pk = " + std::to_string(leaf)),
              1);
    EXPECT_EQ(number("SELECT count(*) FROM Category WHERE vendorID <> ''"), 1);

    // Path and vendor id are compared without regard to case, so the same leaf comes back and no
    // row is added.
    EXPECT_EQ(c->getPKByName(QStringLiteral("optics:scopes:rifle scopes"), QStringLiteral("v1"), true), leaf);
    EXPECT_EQ(number("SELECT count(*) FROM Category"), 3);

    // The same path with another vendor id is another leaf. The upper levels are shared: one row
    // is added, 3 becoming 4, and both leaves have the same parent.
    const qint64 other = c->getPKByName(QStringLiteral("Optics:Scopes:Rifle Scopes"), QStringLiteral("V2"), true);
    EXPECT_NE(other, leaf);
    EXPECT_EQ(number("SELECT count(*) FROM Category"), 4);
    EXPECT_EQ(number("SELECT fkParent FROM Category WHERE pk = " + std::to_string(other)),
              number("SELECT fkParent" + leafRow));

    // A name without levels is the top category itself, never with the id.
    const qint64 top = number("SELECT pk FROM Category WHERE name = 'Optics'");
    EXPECT_EQ(c->getPKByName(QStringLiteral("Optics"), QStringLiteral("V9"), true), top);
    EXPECT_EQ(number("SELECT count(*) FROM Category"), 4);
}

TEST_P(CacheCategoriesPg, RenamingTheTopReSavesChildrenAndGrandchildrenWithTheirIndent)
{
    fillTree();
    auto c = categories();
    ASSERT_TRUE(c);
    // save() works on the current row, so the row must be found first. The rename is made on the
    // top row only; the paths of rows 2 and 3 have to follow from its save.
    ASSERT_TRUE(c->seek(Value(int64_t(1)), QStringLiteral("PK")));
    c->replace(QStringLiteral("name"), Value("Firearms"));
    ASSERT_TRUE(c->save()) << c->cErrorText().toStdString();
    EXPECT_EQ(fullName(1), "Firearms");
    EXPECT_EQ(fullName(2), "     Firearms:Rifles");
    EXPECT_EQ(fullName(3), "          Firearms:Rifles:Bolt Action");
    EXPECT_EQ(c->getPK(), 1); // back on the renamed row
    EXPECT_FALSE(c->property("lUpdateChildren").toBool());
}

TEST_P(CacheCategoriesPg, AMissingParentGivesAnEmptyFullNameListedFirst)
{
    fillTree();
    // Parent 99 does not exist. The stored 'x' shows that save() works the path out again even
    // when no field was changed.
    backend().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES (6, 99, 1, 'Orphan', 'x')");
    auto c = categories();
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->seek(Value(int64_t(6)), QStringLiteral("PK")));
    ASSERT_TRUE(c->save()) << c->cErrorText().toStdString();
    EXPECT_EQ(fullName(6), "");
    const QVariantList list = c->getListArray();
    ASSERT_EQ(list.size(), 4);
    // A list entry is a pair of display name and key. The empty path sorts before the others, so
    // the orphan comes first.
    EXPECT_EQ(list[0].toList()[1].toLongLong(), 6);
    // Every name is filled to the longest path, indentation kept.
    const QString longest = padded(10, "Guns:Rifles:Bolt Action");
    for (const QVariant& row : list) EXPECT_EQ(row.toList()[0].toString().size(), longest.size());
    EXPECT_EQ(list[3].toList()[0].toString(), longest);
}

TEST_P(CacheCategoriesPg, ParentsAndLineage)
{
    fillTree();
    backend().exec("INSERT INTO Category (pk, fkParent, fkFeed, name) VALUES (7, 2, 1, 'Lever')");
    auto c = categories();
    ASSERT_TRUE(c);
    struct Case { qint64 parent, child; bool is; };
    // A parent here is an ancestor at any depth: 1 is over 3 by way of 2. A category is not its
    // own parent, and an unknown child such as 42 has none.
    const Case cases[] = {{1, 3, true}, {2, 3, true}, {3, 1, false}, {1, 1, false}, {1, 42, false}, {4, 3, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.parent) + " over " + std::to_string(k.child));
        EXPECT_EQ(c->isParent(k.parent, k.child), k.is);
    }
    // The list starts with the key asked for, followed by what lies below it.
    QVariantList lineage = c->getLineageArray(2);
    ASSERT_EQ(lineage.size(), 3);
    EXPECT_EQ(lineage[0].toLongLong(), 2);
    EXPECT_EQ(lineage[1].toLongLong(), 3);
    EXPECT_EQ(lineage[2].toLongLong(), 7);
}

// The cache is filled by other programs: a ring of parents there must end
// every walk, and its members have no path.
TEST_P(CacheCategoriesPg, AParentRingEndsEveryWalk)
{
    // The ring is 1 under 3, 3 under 2 and 2 under 1. Row 4 hangs below it without being part of
    // it, so it has no path to a top category either.
    backend().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
                   "(1, 3, 1, 'A', 'A'), (2, 1, 1, 'B', 'B'), (3, 2, 1, 'C', 'C'), (4, 3, 1, 'Leaf', 'Leaf')");
    auto c = categories();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getFullName(1), QString());
    EXPECT_EQ(c->getFullName(4), QString());
    // The climb from 4 goes 3, 2, 1 and then meets 3 again. Key 9 is not met, so the walk must
    // stop there with false, while key 1 is found on the way.
    EXPECT_FALSE(c->isParent(9, 4));
    EXPECT_TRUE(c->isParent(1, 4));
    EXPECT_EQ(c->getLineageArray(1).size(), 4); // itself and the other three
    ASSERT_TRUE(c->seek(Value(int64_t(1)), QStringLiteral("PK")));
    c->replace(QStringLiteral("name"), Value("A2"));
    ASSERT_TRUE(c->save()) << c->cErrorText().toStdString();
    EXPECT_EQ(fullName(1), "");
    EXPECT_EQ(fullName(2), "");
    EXPECT_EQ(fullName(4), "");
    // Nothing is compared here: the check is that the call returns at all.
    c->updateChildren(2);

    // Going down from 2 the delete reaches 3, then 1 and 4, and must not start again at 2. The
    // whole table is empty afterwards.
    c->setProperty("lCascadeDeletes", true);
    ASSERT_TRUE(c->seek(Value(int64_t(2)), QStringLiteral("PK")));
    ASSERT_TRUE(c->delete_()) << c->cErrorText().toStdString();
    EXPECT_EQ(number("SELECT count(*) FROM Category"), 0);
}

TEST_P(CacheCategoriesPg, CascadeDeletesOnlyWhenSwitchedOn)
{
    fillTree();
    auto c = categories();
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->seek(Value(int64_t(2)), QStringLiteral("PK")));
    ASSERT_TRUE(c->delete_());
    // Without the switch the child stays, although its parent is gone. That leaves row 3 out of
    // reach when the cascade later starts at row 1.
    EXPECT_EQ(number("SELECT count(*) FROM Category WHERE pk = 3"), 1);
    c->setProperty("lCascadeDeletes", true);
    ASSERT_TRUE(c->seek(Value(int64_t(1)), QStringLiteral("PK")));
    ASSERT_TRUE(c->delete_());
    EXPECT_EQ(number("SELECT count(*) FROM Category WHERE fkFeed = 1 AND name <> ''"), 1); // 3 lost its parent first
}

TEST_P(CacheCategoriesPg, FeedNamesAndLists)
{
    auto empty = make<bkwFeedCursorAdapter>("cacheFeed");
    ASSERT_TRUE(empty);
    QVariantList none = empty->getListArray();
    // With no feeds the list still has one entry, a blank name with key 0, so a caller does not
    // get an empty list.
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].toList()[0].toString(), QString());
    EXPECT_EQ(none[0].toList()[1].toLongLong(), 0);
    empty.reset();

    fillFeeds();
    auto f = make<bkwFeedCursorAdapter>("cacheFeed");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getFeedName(2), QStringLiteral("Sports South"));
    EXPECT_EQ(f->getShortName(1), QStringLiteral("Acu"));
    EXPECT_EQ(f->getShortName(9), QString());
    const QVariantList list = f->getListArray();
    ASSERT_EQ(list.size(), 3);
    // Names are filled with blanks to the longest one: "Sports South" has 12 characters, so
    // "AcuSport" gets four blanks.
    EXPECT_EQ(list[0].toList()[0].toString(), QStringLiteral("AcuSport    "));
    EXPECT_EQ(list[1].toList()[1].toLongLong(), 3);
    EXPECT_EQ(list[2].toList()[0].toString(), QStringLiteral("Sports South"));
}

// Each test above runs once per driver, and driverName gives the runs their names.
INSTANTIATE_TEST_SUITE_P(Drivers, CacheCategoriesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
