/*
 * Runs the product and quantity cursor adapters against product rows on a test PostgreSQL, through
 * both the QPSQL and the QODBC driver. The fixture fills the product table before a test starts. A
 * test then makes an adapter, gives it a feed and looks a product up or counts rows. What a save
 * did is checked with direct SQL on the table, not through the adapter that wrote it.
 */
#include "CacheWorld.h"

#include "bkwCacheProductCursorAdapter.h"
#include "bkwProductQuantityCursorAdapter.h"

using bk::Value;
using cachetest::Adapter;

namespace {

class CacheProductsPg : public cachetest::CacheWorld {
protected:
    void SetUp() override
    {
        CacheWorld::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here; otherwise the products would be filled into a world that was never
        // opened.
        if (IsSkipped() || HasFatalFailure()) return;
        fillProducts();
    }
};

} // namespace

TEST_P(CacheProductsPg, LookupsBySKUAndUPC)
{
    auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
    ASSERT_TRUE(p);
    p->setNFKFeed(1);
    struct Case { const char* how; QVariant value; int rows; qint64 pk; };
    // An 11-digit UPC is completed before the lookup: 01234567890 weighs 3 * 20 + 25 = 85, so its
    // check digit is 5. 03600029145 gives 3 * 14 + 16 = 58 and the digit 2, which is why it finds
    // the same row as the 12-digit form. Values that are no text find nothing.
    const Case cases[] = {
        {"sku", QStringLiteral("ACU-100"), 1, 1},
        {"sku", QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"), 1, 2}, // 21 characters: the first 20
        {"sku", QStringLiteral("SS-1"), 0, 0},                  // another feed
        {"sku", QVariant(42), 0, 0},
        {"upc", QStringLiteral("01234567890"), 1, 1},            // 11: the check digit appended
        {"upc", QStringLiteral(" 036000291452 "), 1, 2},        // 12: as it is, trimmed
        {"upc", QStringLiteral("03600029145"), 1, 2},
        {"upc", QVariant(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.value.toString().toStdString());
        const int rows = std::string(c.how) == "sku" ? p->queryBySKU(c.value) : p->queryByUPC(c.value);
        EXPECT_EQ(rows, c.rows) << p->cErrorText().toStdString();
        if (c.rows) { EXPECT_EQ(p->getPK(), c.pk); }
    }
    // The condition was bound, not pasted, and stays for the next query.
    EXPECT_FALSE(p->cWhere().contains(QLatin1String("0360")));
    // The last lookup was the null UPC, which found nothing, yet one row comes back: the condition
    // still in force is that of 03600029145. A null that cleared the condition would give all
    // three products of feed 1.
    EXPECT_EQ(p->query(), 1);
}

TEST_P(CacheProductsPg, FeedAndCategoryConditions)
{
    auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
    ASSERT_TRUE(p);
    struct Case { qint64 feed; bool all; qint64 category; int rows; };
    // A category of 0 sets no condition, while -1 is taken as a real one and matches nothing. The
    // one adapter serves all cases, so each setting must fully replace the one before, as when
    // feed 2 follows all feeds.
    const Case cases[] = {{1, false, 0, 3}, {1, false, 3, 2}, {1, false, -1, 0}, {0, true, 0, 4}, {2, false, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.feed) + "/" + std::to_string(c.category));
        p->setNFKFeed(c.feed);
        p->setLAllFeeds(c.all);
        p->setNFKCategory(c.category);
        // No query() comes before this, so the count itself has to follow the three settings.
        EXPECT_EQ(p->reccount(), c.rows);
    }
}

TEST_P(CacheProductsPg, SelectionMarkIsNeverWrittenAndNullsGoBackBlank)
{
    // Filled in beforehand, so that the blank and the 0 found after the save can only come from
    // the save.
    backend().exec("UPDATE Product SET itemClass = 'OLD', itemGroup = 7 WHERE pk = 3");
    auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
    ASSERT_TRUE(p);
    p->setNFKFeed(1);
    ASSERT_EQ(p->queryBySKU(QStringLiteral("ACU-300")), 1);
    EXPECT_EQ(p->getValue(QStringLiteral("Slctd")).toInt(), 0);
    // Changed together with a real column: the save must leave the mark out and still write the
    // quantity.
    p->replace(QStringLiteral("Slctd"), Value(int64_t(1)));
    p->replace(QStringLiteral("quantity"), Value(int64_t(6)));
    // A null put into the row goes to the shared table as a blank.
    p->replace(QStringLiteral("itemClass"), Value());
    p->replace(QStringLiteral("itemGroup"), Value());
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    EXPECT_EQ(number("SELECT quantity FROM Product WHERE pk = 3"), 6);
    EXPECT_EQ(number("SELECT count(*) FROM Product WHERE pk = 3 AND itemClass = '' AND itemGroup = 0"), 1);
    EXPECT_EQ(text("SELECT attributeJSON FROM Product WHERE pk = 1"), "{\"Caliber\":\"308\"}");
}

TEST_P(CacheProductsPg, IsChangedPadsTextsAndSkipsOtherProperties)
{
    auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
    ASSERT_TRUE(p);
    p->setNFKFeed(1);
    ASSERT_EQ(p->queryBySKU(QStringLiteral("ACU-100")), 1);
    struct Case { const char* field; Value value; bool changed; };
    const Case cases[] = {
        {"sku", Value("ACU-100"), false},      // the cursor's blanks do not count
        {"sku", Value("ACU-100   "), false},
        {"sku", Value("ACU-10"), true},
        {"quantity", Value(int64_t(4)), false},
        {"quantity", Value(int64_t(5)), true},
        {"notAField", Value("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto r = bk::Record::make();
        // Equal to the stored name, so only the second field can decide the answer.
        r->set("name", Value("Bolt rifle"));
        r->set(c.field, c.value);
        EXPECT_EQ(p->isChanged(r), c.changed);
    }
}

TEST_P(CacheProductsPg, AQuantitySaveLeavesTheOtherColumnsAsTheyWere)
{
    auto q = make<bkwProductQuantityCursorAdapter>("cacheProdQty");
    ASSERT_TRUE(q);
    q->setNFKFeed(1);
    ASSERT_EQ(q->queryBySKU(QStringLiteral("ACU-100")), 1);
    q->replace(QStringLiteral("quantity"), Value(int64_t(17)));
    // These two changes sit in the cursor when it is saved, but only the quantity may reach the
    // table.
    q->replace(QStringLiteral("sku"), Value("CHANGED"));
    q->replace(QStringLiteral("active"), Value(false));
    ASSERT_TRUE(q->save()) << q->cErrorText().toStdString();
    EXPECT_EQ(number("SELECT quantity FROM Product WHERE pk = 1"), 17);
    EXPECT_EQ(text("SELECT sku FROM Product WHERE pk = 1"), "ACU-100");
    EXPECT_EQ(number("SELECT count(*) FROM Product WHERE pk = 1 AND active AND lastSave IS NULL AND "
                     "name = 'Bolt rifle' AND retailPrice = 499.99"),
              1);
    EXPECT_EQ(q->queryByUPC(QStringLiteral("01234567890")), 1);
    EXPECT_EQ(q->queryByUPC(QVariant(7)), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CacheProductsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
