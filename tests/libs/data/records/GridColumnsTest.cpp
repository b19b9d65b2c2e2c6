/*
 * Checks three helpers: the fixed-width tree key, the column list replayed onto a grid, and the
 * removal of rows that repeat a field's value. RecordingGrid keeps each call as a line of text, so
 * a test compares the whole sequence at once. The duplicate test needs the application object in
 * place before its record object is built.
 */
#include "GridColumns.h"
#include "RecordingTargets.h"
#include "bkBizObj.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace bk;

namespace {
void ensureApp()
{
    // Qt keeps a reference to argc and uses argv for the application's whole life, so these must
    // be static.
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

using datatest::RecordingGrid;
} // namespace

TEST(GridColumns, TreeKeys)
{
    EXPECT_EQ(getTVKey(42), "K0000000000000000042");
    EXPECT_EQ(getTVKey(42).size(), 20);
    EXPECT_EQ(getTVKey(1234567890123456789LL), "K1234567890123456789");
}

TEST(GridColumns, SetupSelectGrid)
{
    GridColumns cols;
    RecordingGrid empty;
    cols.setupSelectGrid(empty, "product");
    EXPECT_TRUE(empty.calls.isEmpty());

    cols.addGridColumn("sku", "SKU", 80, "textBox");
    cols.addGridColumn("active", "Active", 40, "checkBox", "activeTag");
    RecordingGrid grid;
    cols.setupSelectGrid(grid, "product");
    EXPECT_EQ(grid.calls, (QStringList{"1 product.sku SKU 80 bkGridtextBox bkcctrls",
                                       "2 product.active Active 40 bkGridcheckBox bkcctrls", "tag 2 activeTag"}));
}

TEST(GridColumns, DedupeKeepsLowestPkAndTraces)
{
    ensureApp();
    bkBizObj o;
    o.setAlias("dupes");
    o.init();
    o.createCursor("pk I,code C(5)");
    // Codes A and B keep pk 2 and 3; pks 5, 9 and 7 go, one trace each.
    const std::pair<int, const char*> rows[] = {{5, "A"}, {2, "A"}, {9, "B"}, {3, "B"}, {7, "B"}};
    for (const auto& [pk, code] : rows) {
        auto r = Record::make();
        r->set("pk", Value(pk));
        r->set("code", Value(code));
        o.insert(r);
    }
    QStringList traces;
    QObject::connect(&o, &bkRecordInterface::trace, [&](const QString& m, const QString&, bool, bool) { traces << m; });

    EXPECT_EQ(dedupe(o, "code"), 3);
    EXPECT_EQ(o.nFilterCount(), 2);
    EXPECT_EQ(o.countFor("pk = 2 OR pk = 3"), 2);
    ASSERT_EQ(traces.size(), 3);
    EXPECT_TRUE(traces[0].contains("pk 5"));
    EXPECT_EQ(dedupe(o, "code"), 0);
    EXPECT_EQ(dedupe(o, ""), -1);
}
