/*
 * Imports CSV fixtures through one importer and checks which columns it takes, how it types them
 * and what it reports when none fit. The fixture opens the target first and hands its address to
 * the importer, which needs it to type the header's columns. Results are then read from the
 * importer's own cursor. The last test stands apart: it wraps a cursor already open in a session
 * and checks who owns it.
 */
#include "DataTestSupport.h"
#include "TextCompare.h"
#include "bkBizObj.h"
#include "bkImportCSV.h"
#include "bkObjectFactory.h"
#include "tobizobj.h"

#include <gtest/gtest.h>

using namespace bk;

namespace {

class bkImportCSVTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.init());
        target.setAlias(QStringLiteral("product"));
        target.createCursor(QStringLiteral("sku C(40),name C(120),price N(12,2),active L"));
        ASSERT_TRUE(imp.init());
        imp.m_oTargetCursor = &target;
    }
    bkBizObj target;
    bkImportCSV imp;
};

TEST_F(bkImportCSVTest, FieldsTypedFromTheTarget)
{
    imp.m_cImportFile = QString::fromStdString(datatest::fixture("products_header.csv"));
    // The header decides the columns and the target helps with the types: price widens from
    // N(12,2) to N(17,4), WebImage comes in as a memo though the target lacks it, and active is
    // not listed.
    EXPECT_EQ(imp.getFields(), QStringLiteral("sku C(40),name C(120),WebImage M,price N(17,4)"));
    EXPECT_TRUE(imp.alias().startsWith(QStringLiteral("imp_")));
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(imp.nFilterCount(), 2);
    Cursor& c = *imp.cursor();
    // NAME is a fixed-width C(120), so its padding has to go before the comparison.
    EXPECT_EQ(rtrim(c.value(1, "NAME").text()), "Blue<br>Pen");
    EXPECT_DOUBLE_EQ(c.value(1, "PRICE").toDouble(), 1234.5);
    EXPECT_EQ(c.value(1, "WEBIMAGE"), Value("http://x/a.jpg"));
    EXPECT_DOUBLE_EQ(c.value(2, "PRICE").toDouble(), 3);
    // A second import starts from a new cursor.
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(imp.cursor()->reccount(), 2);
}

TEST_F(bkImportCSVTest, EmptyHeaderCellKeepsItsPlace)
{
    imp.m_cImportFile = QString::fromStdString(datatest::fixture("products_gap.csv"));
    ASSERT_TRUE(imp.import()) << imp.cErrorText().toStdString();
    Cursor& c = *imp.cursor();
    ASSERT_EQ(c.schema().size(), 3u);
    // Cuts the name off by its length, so the check covers the type alone and does not fix what a
    // column with an empty header is called.
    EXPECT_EQ(c.schema()[1].definition().substr(c.schema()[1].name.size()), " C(1)");
    // Had the empty cell been dropped, the values after it would sit one column too far left and
    // PRICE would not be 2.5.
    EXPECT_DOUBLE_EQ(c.value(1, "PRICE").toDouble(), 2.5);
}

TEST_F(bkImportCSVTest, NoMatchingColumnFails)
{
    for (const char* file : {"products_nomatch.csv", "no_such_file.csv"}) {
        SCOPED_TRACE(file);
        imp.m_cImportFile = QString::fromStdString(datatest::fixture(file));
        EXPECT_TRUE(imp.getFields().isEmpty());
        EXPECT_FALSE(imp.import());
        EXPECT_EQ(imp.cErrorText(), QStringLiteral("No valid columns in header. Import failed."));
        EXPECT_FALSE(imp.cursor());
    }
}

TEST(tobizobj, WrapsTheCallersCursor)
{
    bkObjectFactory::registerClass<bkBizObj>(QStringLiteral("bkBizObj"));
    DataSession session;
    SessionScope scope(session);
    CursorPtr c = Cursor::create("name C(30),qty I,price N(10,2)", "stock");
    session.open(c);
    c->append({Value("a"), Value(int64_t(1)), Value(1.5)});
    c->append({Value("b"), Value(int64_t(2)), Value(2.5)});
    // Leaves the pointer on record 2, so that recno() of 1 further down shows it was moved.
    c->goBottom();

    bkBizObj* o = tobizobj(QStringLiteral("stock"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->getFields().toLower(), QStringLiteral("name c(30),qty i,price n(10,2)"));
    EXPECT_EQ(o->nFilterCount(), 2);
    EXPECT_EQ(c->recno(), 1);
    EXPECT_EQ(rtrim(o->getValue(QStringLiteral("name")).text()), "a");
    o->release();
    // Releasing the wrapper must not close a cursor that the caller opened.
    EXPECT_TRUE(session.used("stock"));
}

} // namespace
