#include "CursorVTable.h"

#include "DataSession.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bk;

namespace {

// Two session cursors and a catalogue table in a database of its own.
class CursorVTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wexmora-vtab-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        db = SqliteDatabase::open((dir / "join.wxdb").string(), session.id(), {}, true);
        db->execScript("CREATE TABLE codes (\"N\" INTEGER, \"LABEL\" TEXT C(8))");
        db->exec("INSERT INTO codes VALUES (123, 'digits'), (7, 'seven')");
        orders = Cursor::create("sku C(10), qty I, price N(8,2)", "orders");
        for (const auto& r : std::vector<std::vector<Value>>{{"AB", 1, 2.5},
                                                             {"ABC", 2, 3.0},
                                                             {"00123", 3, 7.0},
                                                             {"AB", 4, 2.5},
                                                             {"X", 5, 9.0}})
            orders->append(r);
        orders->deleteRow(5);
        items = Cursor::create("sku C(12), name C(10), price N(8,2)", "items");
        for (const auto& r : std::vector<std::vector<Value>>{{"AB", "Belt", 2.5},
                                                             {"abc", "lower", 3.0},
                                                             {"00123", "Digits", 7.0},
                                                             {"X", "Gone", 9.0}})
            items->append(r);
        session.open(orders);
        session.open(items);
    }
    void TearDown() override
    {
        db.reset();
        std::filesystem::remove_all(dir);
    }

    std::vector<std::string> rows(const std::string& sql)
    {
        auto c = db->select(sql);
        std::vector<std::string> out;
        for (RecNo r = 1; r <= c->reccount(); ++r) {
            std::string line;
            for (int f = 0; f < static_cast<int>(c->schema().size()); ++f)
                line += (f ? "|" : "") + rtrim(c->value(r, f).toString());
            out.push_back(line);
        }
        return out;
    }

    // Whether the plan reads a cursor through one of its constraints.
    bool planUsesConstraint(const std::string& sql)
    {
        auto plan = db->select("EXPLAIN QUERY PLAN " + sql);
        for (RecNo r = 1; r <= plan->reccount(); ++r) {
            const std::string detail = plan->value(r, "detail").text();
            if (detail.find("VIRTUAL TABLE INDEX") != std::string::npos && detail.find("INDEX 0:") == std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path dir;
    DataSession session;
    SessionScope scope{session};
    std::unique_ptr<SqliteDatabase> db;
    CursorPtr orders, items;
};

using Lines = std::vector<std::string>;

} // namespace

// The join gives what a scan of every pair gives, with a tag on the column or without.
TEST_F(CursorVTableTest, JoinOfTwoCursorsReadsThroughTheEqualityConstraint)
{
    const std::string sql =
        "SELECT o.qty, i.name FROM orders o JOIN items i ON i.sku = o.sku ORDER BY o.qty";
    const Lines want = {"1|Belt", "3|Digits", "4|Belt"};
    EXPECT_TRUE(planUsesConstraint(sql));
    EXPECT_EQ(rows(sql), want);
    items->addTag("sku", "sku");
    EXPECT_TRUE(planUsesConstraint(sql));
    EXPECT_EQ(rows(sql), want);
    // A tag over another expression is no index of the column.
    items->addTag("sku", "upper(sku)");
    EXPECT_EQ(rows(sql), want);
    // Rows changed between statements are seen by the next one.
    items->goTo(2);
    items->replace("sku", Value("ABC"));
    EXPECT_EQ(rows(sql), (Lines{"1|Belt", "2|lower", "3|Digits", "4|Belt"}));
}

// What the constraint cannot look up exactly, SQLite's own comparison decides.
TEST_F(CursorVTableTest, ConstraintsKeepSqlitesComparisonRules)
{
    struct Case { const char* sql; Lines want; };
    const Case cases[] = {
        {"SELECT o.qty FROM orders o JOIN items i ON i.sku = o.sku COLLATE NOCASE WHERE i.name = 'lower'", {"2"}},
        {"SELECT i.name FROM codes c JOIN items i ON i.sku = c.n", {"Digits"}}, // '00123' = 123 by affinity
        {"SELECT o.qty FROM orders o JOIN items i ON i.price = o.price ORDER BY 1", {"1", "2", "3", "4"}},
        {"SELECT name FROM items WHERE sku = 'AB  '", {}},
        {"SELECT name FROM items WHERE sku = 'AB'", {"Belt"}},
        {"SELECT name FROM items WHERE price = 3", {"lower"}},
        {"SELECT name FROM items WHERE sku = NULL", {}},
        {"SELECT qty FROM orders WHERE sku = 'X'", {}}, // deleted
        // Enough values that the statement goes from comparing rows to keys.
        {"SELECT name FROM items WHERE sku IN ('AB', 'n1', 'n2', 'n3', 'n4', 'n5', 'n6', 'n7', 'n8', '00123', 'abc') "
         "ORDER BY name",
         {"Belt", "Digits", "lower"}},
        {"SELECT name FROM items WHERE price IN (1, 2, 4, 5, 6, 8, 10, 11, 2.5, 3, 7, 9) ORDER BY name",
         {"Belt", "Digits", "Gone", "lower"}},
        {"SELECT o.qty FROM orders o JOIN items i ON i.sku = o.sku WHERE i.name = 'Gone'", {}}, // deleted order
    };
    for (bool tagged : {false, true}) {
        if (tagged) {
            items->addTag("sku", "sku");
            items->addTag("price", "price");
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (tagged ? " (tagged)" : ""));
            EXPECT_EQ(rows(c.sql), c.want);
        }
    }
}

// len() of a C(n) field is n however the statement reads the cursor.
TEST_F(CursorVTableTest, LenOfACharacterFieldIsItsWidth)
{
    struct Case { const char* sql; Lines want; };
    const Case cases[] = {
        {"SELECT len(sku) FROM items WHERE name = 'Belt'", {"12"}},
        {"SELECT len(i.sku) FROM orders o JOIN items i ON i.sku = o.sku WHERE o.qty = 1", {"12"}},
        {"SELECT count(*) FROM items WHERE len(sku) = 12", {"4"}},
        {"SELECT len(sku) FROM items ORDER BY name LIMIT 1", {"12"}},
        {"SELECT len(s) FROM (SELECT sku AS s FROM items) WHERE s = 'AB'", {"12"}},
        {"SELECT len(max(sku)) FROM items", {"12"}}, // the greatest value of the field is one of its values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rows(c.sql), c.want);
    }
}

// Each statement reads the session's cursors as they stand when it runs:
// one opened, replaced under its alias or closed since the last is seen so.
TEST_F(CursorVTableTest, EachStatementSeesTheSessionsCursorsAsTheyStandThen)
{
    const std::string sql = "SELECT code FROM extras ORDER BY code";
    EXPECT_THROW(rows(sql), bkRuntimeError) << "no such cursor yet";
    auto first = Cursor::create("code I", "extras");
    first->append({Value(int64_t(5))});
    session.open(first);
    EXPECT_EQ(rows(sql), Lines{"5"});
    EXPECT_EQ(rows(sql), Lines{"5"}) << "the same again while nothing changed";

    auto second = Cursor::create("code I, label C(4)", "extras");
    second->append({Value(int64_t(9)), Value("nine")});
    second->append({Value(int64_t(7)), Value("svn")});
    session.openReplacing(second);
    EXPECT_EQ(rows(sql), (Lines{"7", "9"}));
    EXPECT_EQ(rows("SELECT label FROM extras WHERE code = 9"), Lines{"nine"}) << "with the new cursor's fields";

    session.close("extras");
    EXPECT_THROW(rows(sql), bkRuntimeError);
    EXPECT_EQ(rows("SELECT name FROM items WHERE sku = 'AB'"), Lines{"Belt"}) << "the others stay readable";

    session.closeAll();
    EXPECT_THROW(rows("SELECT name FROM items"), bkRuntimeError);
    session.open(items);
    EXPECT_EQ(rows("SELECT name FROM items WHERE sku = 'AB'"), Lines{"Belt"});
}

// A select reads a character cell without its trailing blanks and leaves the
// cell as the cursor holds it: a wide table read once through SQL is not
// widened to its full width in memory. Reading it from the cursor still pads.
TEST_F(CursorVTableTest, ASelectReadsCharacterCellsAsHeldAndLeavesThemSo)
{
    items->append({Value("LONGSKU   "), Value("  Spaced"), Value(1.0)});
    EXPECT_EQ(rows("SELECT sku || '|' || name FROM items WHERE price = 1"), Lines{"LONGSKU|  Spaced"});
    EXPECT_EQ(rows("SELECT count(*) FROM items WHERE sku = 'LONGSKU' AND name = '  Spaced'"), Lines{"1"});
    for (RecNo r = 1; r <= items->reccount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_LT(items->heldValue(r, 0).text().size(), 12u) << "the select padded the cell in place";
        EXPECT_EQ(items->value(r, 0).text().size(), 12u);
    }
}

// Every byte of a text reaches SQL and comes back, from a cell and from a
// function's result alike: a zero byte inside a text does not end it, a
// character cell loses its trailing blanks only, a memo keeps them.
TEST_F(CursorVTableTest, TextsReachSqlAndComeBackWholeWhateverTheirBytes)
{
    auto notes = Cursor::create("n I, code C(6), memo M", "notes");
    session.open(notes);
    const struct {
        std::string cell; // written to both fields
        std::string code; // the code as SQL sees it
    } cases[] = {
        {"Belt", "Belt"},
        {std::string("A\0B", 3), std::string("A\0B", 3)},
        {"ta  ", "ta"},
        {std::string("x\0  ", 4), std::string("x\0", 2)},
        {"", ""},
        {std::string(6, 'w'), std::string(6, 'w')},
        {std::string(300, 'm') + "  ", std::string(6, 'm')},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        notes->append({Value(static_cast<int64_t>(i)), Value(cases[i].cell), Value(cases[i].cell)});
    auto hexOf = [](const std::string& s) {
        static const char* digits = "0123456789ABCDEF";
        std::string h;
        for (unsigned char ch : s) h += {digits[ch >> 4], digits[ch & 15]};
        return h;
    };
    auto c = db->select("SELECT n, hex(code), hex(memo), hex(padr(code, 8)), hex(padr(memo, 3)), "
                        "length(CAST(memo AS BLOB)) FROM notes ORDER BY n");
    ASSERT_EQ(c->reccount(), static_cast<RecNo>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const RecNo r = static_cast<RecNo>(i + 1);
        const std::string& cell = cases[i].cell;
        const std::string& code = cases[i].code;
        EXPECT_EQ(rtrim(c->value(r, 1).text()), hexOf(code));
        EXPECT_EQ(rtrim(c->value(r, 2).text()), hexOf(cell));
        EXPECT_EQ(rtrim(c->value(r, 3).text()), hexOf(code + std::string(8 - code.size(), ' ')));
        EXPECT_EQ(rtrim(c->value(r, 4).text()), hexOf((cell + "   ").substr(0, 3)));
        EXPECT_EQ(c->value(r, 5).toInt(), static_cast<int64_t>(cell.size()));
    }
}
