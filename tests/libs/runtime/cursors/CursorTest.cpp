#include "Cursor.h"
#include "DataSession.h"
#include "Expr.h"
#include "Names.h"
#include "TextCompare.h"
#include "istag.h"
#include "errorNumber.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace bk;

namespace {

// Runs each test in a session of its own with the framework's settings
// (deleted rows hidden, exact off).
class CursorTest : public ::testing::Test {
protected:
    DataSession session;
    SessionScope scope{session};

    CursorPtr products()
    {
        auto c = Cursor::create("sku C(10),name C(20),price N(10,2),qty I,added D", "products");
        c->append({Value("ABCD"), Value("Shirt"), Value(12.5), Value(3), Value(Date::fromYmd(2024, 1, 5))});
        c->append({Value("ABC"), Value("Cap"), Value(7.0), Value(0), Value(Date{})});
        c->append({Value("B100"), Value("Boots"), Value(99.99), Value(1), Value(Date::fromYmd(2023, 12, 1))});
        c->append({Value("AB"), Value("Belt"), Value(15.0), Value(8), Value(Date::fromYmd(2024, 2, 1))});
        return c;
    }

    static std::vector<std::string> walk(Cursor& c)
    {
        std::vector<std::string> seen;
        for (c.goTop(); !c.eof(); c.skip()) seen.push_back(rtrim(c.get("sku").text()));
        return seen;
    }
};

using Skus = std::vector<std::string>;

} // namespace

// A row read from a table keeps its texts as they came; whether a field
// changed is judged on the texts as padded to the field's width.
TEST_F(CursorTest, AChangeIsJudgedOnTheTextsAsPaddedToTheWidth)
{
    struct Case {
        const char* stored;
        const char* written;
        bool changed;
    };
    const Case cases[] = {
        {"AB", "AB", false},           {"AB", "AB   ", false},     {"AB", "ABC", true},
        {"", "  ", false},             {"", "A", true},            {"AB    ", "AB", false},
        {"ABCDEF", "ABCDE", true},     {"AB  x", "AB", true},      {"ab", "AB", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.stored) + " -> " + k.written);
        auto c = Cursor::create("sku C(6), qty I", "padcheck");
        std::vector<std::vector<Value>> rows{{Value(std::string(k.stored)), Value(int64_t(1))}};
        c->appendRows(std::move(rows));
        c->setBuffering(Buffering::Table);
        c->goTo(1);
        // The row is taken as it was read before any of its fields is read again.
        c->replace("qty", Value(int64_t(2)));
        c->replace("sku", Value(k.written));
        EXPECT_EQ(c->fieldChanged(1, c->fieldIndex("sku")), k.changed);
        EXPECT_TRUE(c->fieldChanged(1, c->fieldIndex("qty")));
        std::string before = k.stored;
        if (before.size() < 6) before.resize(6, ' ');
        EXPECT_EQ(c->oldValue(1, c->fieldIndex("sku")), Value(before)) << "the value as read, padded";
        EXPECT_EQ(c->oldValue(1, c->fieldIndex("qty")), Value(int64_t(1)));
    }
    // Never read again either side: the texts still compare as padded.
    auto c = Cursor::create("sku C(6), qty I", "padcheck");
    std::vector<std::vector<Value>> rows{{Value("AB"), Value(int64_t(1))}};
    c->appendRows(std::move(rows));
    c->setBuffering(Buffering::Table);
    c->goTo(1);
    c->replace("qty", Value(int64_t(2)));
    EXPECT_FALSE(c->fieldChanged(1, c->fieldIndex("sku")));
}

TEST_F(CursorTest, TextFieldsArePaddedToTheirWidth)
{
    auto c = products();
    c->goTo(4);
    EXPECT_EQ(c->get("sku").text(), "AB        ");
    c->replace("sku", Value("A-VERY-LONG-SKU"));
    EXPECT_EQ(c->get("SKU").text(), "A-VERY-LON");
    EXPECT_EQ(c->get("price").number(), 15.0);
    c->replace("price", Value(1.005));
    EXPECT_DOUBLE_EQ(c->get("price").number(), 1.01);
}

TEST_F(CursorTest, ACursorTakesOverWhatAnEqualOneCompiledAndKeysItsOwnRows)
{
    auto before = products();
    const std::string key = "upper(alltrim(name)) + str(qty, 2)";
    before->addTag("named", key);
    const auto compiled = before->compile(key);

    // The next fill of the same table: other rows, the same fields.
    auto again = Cursor::create("sku C(10),name C(20),price N(10,2),qty I,added D", "products");
    again->append({Value("Z1"), Value("zebra"), Value(1.0), Value(4), Value(Date{})});
    again->append({Value("Y2"), Value("yak"), Value(2.0), Value(12), Value(Date{})});
    again->adoptCompiled(*before);
    const auto adopted = again->compile(key);
    EXPECT_NE(adopted, compiled);
    EXPECT_EQ(adopted->schema(), &again->schema());
    again->addTag("named", key);
    EXPECT_TRUE(again->seek(Value("YAK12")));
    EXPECT_EQ(rtrim(again->get("sku").text()), "Y2");
    EXPECT_EQ(again->eval(key, 1), Value("ZEBRA 4"));
    // The first cursor keys its rows as before.
    EXPECT_TRUE(before->seek(Value("BOOTS 1"), "named"));
    EXPECT_EQ(rtrim(before->get("sku").text()), "B100");

    // Fields in another order: nothing is taken over, the key is compiled
    // for the cursor's own fields.
    auto other = Cursor::create("qty I,name C(20),sku C(10)", "products");
    other->append({Value(5), Value("owl"), Value("X3")});
    other->adoptCompiled(*before);
    other->addTag("named", key);
    EXPECT_TRUE(other->seek(Value("OWL 5")));
    EXPECT_EQ(rtrim(other->get("sku").text()), "X3");
}

TEST_F(CursorTest, PrefixSeekOnCharacterTag)
{
    auto c = products();
    c->addTag("sku", "sku");
    struct Case { const char* key; bool exact; bool found; RecNo recno; };
    const Case cases[] = {
        {"ABC", false, true, 2},   // "ABC" itself sorts before "ABCD"
        {"ABC", true, true, 2},
        {"ABCD", true, true, 1},
        {"AB", false, true, 4},
        {"A", false, true, 4},     // first key that begins with "A"
        {"ABCDE", false, false, 0},
        {"B1", false, true, 3},
        {"B1", true, false, 0},    // exact: no "B1" alone
        {"ab", false, false, 0},   // keys keep their case
        {"ABC   ", true, true, 2}, // trailing blanks of the value do not count
        {"", false, false, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(std::string(cs.key) + (cs.exact ? " exact" : ""));
        session.settings().exact = cs.exact;
        const bool found = c->seek(Value(cs.key));
        EXPECT_EQ(found, cs.found);
        if (cs.found) {
            EXPECT_EQ(c->recno(), cs.recno);
        } else {
            EXPECT_TRUE(c->eof());
            EXPECT_EQ(c->recno(), c->reccount() + 1);
        }
    }
}

TEST_F(CursorTest, SeekSkipsDeletedRowsAndChecksTheKeyType)
{
    auto c = products();
    c->addTag("sku", "sku");
    c->deleteRow(2);
    EXPECT_TRUE(c->seek(Value("ABC")));
    EXPECT_EQ(c->recno(), 1); // "ABCD" is the first visible key beginning with ABC
    EXPECT_THROW(c->seek(Value(5)), bkRuntimeError);
    c->addTag("qty", "qty");
    EXPECT_TRUE(c->seek(Value(8)));
    EXPECT_EQ(c->recno(), 4);
    EXPECT_TRUE(c->seek(Value(Currency::fromDouble(3))));
    EXPECT_EQ(c->recno(), 1);
    EXPECT_EQ(test::errorNumber([&] { c->seek(Value("x"), "nosuchtag"); }), err::TagNotFound);
}

TEST_F(CursorTest, SeekInDescendingOrderFindsFirstInThatOrder)
{
    auto c = Cursor::create("code C(5),n I", "t");
    c->append({Value("AA"), Value(1)});
    c->append({Value("AB"), Value(2)});
    c->append({Value("AC"), Value(3)});
    c->append({Value("B"), Value(4)});
    c->addTag("code", "code", "", true);
    EXPECT_TRUE(c->seek(Value("A")));
    EXPECT_EQ(c->get("n").integer(), 3);
    c->skip();
    EXPECT_EQ(c->get("n").integer(), 2);
}

TEST_F(CursorTest, SkipAcrossFilterWithDescendingTag)
{
    auto c = products();
    c->addTag("price", "price", "", true);
    EXPECT_EQ(walk(*c), (Skus{"B100", "AB", "ABCD", "ABC"}));

    c->setFilter("qty > 0");
    EXPECT_EQ(walk(*c), (Skus{"B100", "AB", "ABCD"}));

    // Backwards from the end, and past the first row.
    c->goBottom();
    EXPECT_EQ(rtrim(c->get("sku").text()), "ABCD");
    c->skip(-1);
    EXPECT_EQ(rtrim(c->get("sku").text()), "AB");
    c->skip(-5);
    EXPECT_TRUE(c->bof());
    EXPECT_FALSE(c->eof());
    EXPECT_EQ(rtrim(c->get("sku").text()), "B100"); // before the first row names the first row
    c->skip(1);
    EXPECT_FALSE(c->bof());
    EXPECT_EQ(rtrim(c->get("sku").text()), "B100");
    c->skip(10);
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->get("price").number(), 0.0); // past the last row fields read empty
    c->skip(-1);
    EXPECT_EQ(rtrim(c->get("sku").text()), "ABCD");

    // Setting the order descending on an ascending tag reverses it as well.
    c->addTag("sku", "sku");
    c->setOrder("sku", true);
    EXPECT_EQ(walk(*c), (Skus{"B100", "ABCD", "AB"}));
    c->setOrder("");
    EXPECT_EQ(walk(*c), (Skus{"ABCD", "B100", "AB"}));
}

TEST_F(CursorTest, ForConditionLimitsTheOrder)
{
    auto c = products();
    c->addTag("instock", "name", "qty > 0");
    EXPECT_EQ(walk(*c), (Skus{"AB", "B100", "ABCD"})); // Belt, Boots, Shirt
    EXPECT_EQ(c->count(), 3);
    c->goTo(1);
    c->replace("qty", Value(0)); // leaves the tag
    EXPECT_EQ(walk(*c), (Skus{"AB", "B100"}));
    c->setOrder("");
    EXPECT_EQ(c->count(), 4);
}

TEST_F(CursorTest, KeysFollowReplacedValues)
{
    auto c = products();
    c->addTag("name", "upper(name)");
    c->goTo(2);
    c->replace("name", Value("zebra"));
    EXPECT_EQ(walk(*c), (Skus{"AB", "B100", "ABCD", "ABC"}));
    EXPECT_TRUE(c->seek(Value("ZEB")));
    EXPECT_EQ(c->recno(), 2);
}

TEST_F(CursorTest, ReccountCountsDeletedRowsVisibleCountDoesNot)
{
    auto c = products();
    c->deleteRow(1);
    c->deleteRow(3);
    EXPECT_EQ(c->reccount(), 4);
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->countFor(""), 2);
    EXPECT_EQ(c->countFor("price > 10"), 1); // Belt only: Shirt and Boots are deleted
    EXPECT_EQ(walk(*c), (Skus{"ABC", "AB"}));

    session.settings().deleted = false;
    EXPECT_EQ(c->count(), 4);
    EXPECT_EQ(c->countFor("price > 10"), 3);
    session.settings().deleted = true;

    c->recall(3);
    EXPECT_EQ(c->count(), 3);
    c->pack();
    EXPECT_EQ(c->reccount(), 3);
    EXPECT_EQ(walk(*c), (Skus{"ABC", "B100", "AB"}));
}

TEST_F(CursorTest, CountForIgnoresTheFilter)
{
    auto c = products();
    c->setFilter("qty > 2");
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->countFor("price < 20"), 3);
}

TEST_F(CursorTest, AFilterReadsItsBoundValuesAsData)
{
    const struct {
        const char* value;
        Skus rows;
    } cases[] = {{"AB", {"ABCD", "ABC", "AB"}},
                 {"B1", {"B100"}},
                 // Text that would read as a condition stays a value.
                 {"' OR .T. OR '", {}},
                 {"A\" .OR. .T. .OR. \"", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto rows = products();
        auto params = std::make_shared<Params>();
        params->set("cStart", Value(c.value));
        rows->setFilter("LEFT(sku, LEN(m.cStart)) == m.cStart", params);
        EXPECT_EQ(walk(*rows), c.rows);
        // A filter set again without values drops the old ones.
        rows->setFilter("qty > 2");
        EXPECT_EQ(walk(*rows), (Skus{"ABCD", "AB"}));
        rows->setFilter("");
        EXPECT_EQ(rows->count(), 4);
    }
}

TEST_F(CursorTest, LocateAndContinueFollowOrderAndFilter)
{
    auto c = products();
    c->addTag("name", "name");
    ASSERT_TRUE(c->locate("price > 10"));
    EXPECT_EQ(rtrim(c->get("name").text()), "Belt");
    ASSERT_TRUE(c->continueLocate());
    EXPECT_EQ(rtrim(c->get("name").text()), "Boots");
    ASSERT_TRUE(c->continueLocate());
    EXPECT_EQ(rtrim(c->get("name").text()), "Shirt");
    EXPECT_FALSE(c->continueLocate());
    EXPECT_TRUE(c->eof());

    c->setFilter("qty < 5");
    ASSERT_TRUE(c->locate("price > 10"));
    EXPECT_EQ(rtrim(c->get("name").text()), "Boots");
    EXPECT_FALSE(c->locate("sku = 'ZZ'"));
    EXPECT_TRUE(c->eof());
}

TEST_F(CursorTest, SumAndReplaceAllOverScope)
{
    auto c = products();
    EXPECT_NEAR(c->sum("price").toDouble(), 134.49, 1e-9);
    EXPECT_EQ(c->sum("qty").integer(), 12);
    EXPECT_DOUBLE_EQ(c->sum("price * qty", "qty > 1").toDouble(), 12.5 * 3 + 15.0 * 8);
    c->goTo(2);
    EXPECT_EQ(c->replaceAll("qty", Value(5), "price < 50"), 3);
    EXPECT_EQ(c->recno(), 2);
    EXPECT_EQ(c->sum("qty").integer(), 16);
}

TEST_F(CursorTest, EmptyDateIsDistinctFromNull)
{
    auto c = products();
    c->goTo(2);
    EXPECT_TRUE(c->get("added").isDate());
    EXPECT_TRUE(c->get("added").date().isEmpty());
    c->replace("added", Value());
    EXPECT_TRUE(c->get("added").isNull());
    EXPECT_EQ(c->countFor("isnull(added)"), 1);
    c->replace("added", Value(Date{}));
    EXPECT_EQ(c->countFor("isnull(added)"), 0);
    EXPECT_EQ(c->countFor("empty(added)"), 1);
}

TEST_F(CursorTest, TypeMismatchOnReplaceIsAnError)
{
    auto c = products();
    c->goTop();
    EXPECT_EQ(test::errorNumber([&] { c->replace("price", Value("abc")); }), err::DataTypeMismatch);
    EXPECT_EQ(c->get("price").number(), 12.5);
    EXPECT_THROW(c->replace("nosuch", Value(1)), bkRuntimeError);
    c->goBottom();
    c->skip();
    EXPECT_THROW(c->replace("qty", Value(1)), bkRuntimeError); // past the last row
}

TEST_F(CursorTest, RevertPutsRowsBackAsTheyWere)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    c->addTag("sku", "sku");

    c->goTo(1);
    c->replace("name", Value("Changed"));
    c->deleteRow(3);
    const RecNo added = c->append({Value("NEW"), Value("New one")});
    EXPECT_EQ(c->rowState(1), RowState::Modified);
    EXPECT_EQ(c->rowState(3), RowState::Deleted);
    EXPECT_EQ(c->rowState(added), RowState::Added);
    EXPECT_EQ(c->pendingRows(), (std::vector<RecNo>{1, 3, 5}));
    EXPECT_EQ(rtrim(c->oldValue(1, "name").text()), "Shirt");

    struct Case { RecNo row; };
    const Case cases[] = {{5}, {3}, {1}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.row);
        c->revertRow(cs.row);
    }
    EXPECT_FALSE(c->hasPendingChanges());
    EXPECT_EQ(c->reccount(), 4);
    EXPECT_EQ(rtrim(c->value(1, "name").text()), "Shirt");
    EXPECT_FALSE(c->isDeleted(3));
    EXPECT_FALSE(c->seek(Value("NEW")));
    EXPECT_TRUE(c->seek(Value("B100")));
}

TEST_F(CursorTest, RevertAllAfterSeveralAppends)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    c->append({Value("N1")});
    c->append({Value("N2")});
    c->goTo(2);
    c->replace("qty", Value(42));
    c->revertAll();
    EXPECT_EQ(c->reccount(), 4);
    EXPECT_EQ(c->value(2, "qty").integer(), 0);
    EXPECT_FALSE(c->hasPendingChanges());
}

// Whether anything is pending is known without a look at every row; it must
// still agree with the rows at each step, whichever way a row got or lost its
// change: appends one by one and at once, edits, deletes, commits (refused
// ones too, and a handler that changes another row), reverts, marks, zap.
TEST_F(CursorTest, PendingChangesAgreeWithTheRowsAfterEveryKindOfChange)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    bool refuse = false;
    c->commitHandler = [&](Cursor& cur, RecNo r) {
        // Writing row 1 also stamps row 2, as a save that touches a second row does.
        if (r == 1 && cur.reccount() >= 2) cur.setValue(2, 3, Value(int64_t(77)));
        return !refuse;
    };
    struct Step {
        const char* what;
        std::function<void(Cursor&)> run;
        std::vector<RecNo> pending;
    };
    const std::vector<Step> steps = {
        {"edit", [](Cursor& x) { x.setValue(1, 1, Value("Edited")); }, {1}},
        {"edit again", [](Cursor& x) { x.setValue(1, 1, Value("Twice")); }, {1}},
        {"delete", [](Cursor& x) { x.deleteRow(3); }, {1, 3}},
        {"append", [](Cursor& x) { x.append({Value("NEW")}); }, {1, 3, 5}},
        {"refused commit", [&](Cursor& x) { refuse = true; EXPECT_FALSE(x.commitRow(1)); refuse = false; }, {1, 2, 3, 5}},
        {"commit that changes another row", [](Cursor& x) { EXPECT_TRUE(x.commitRow(1)); }, {2, 3, 5}},
        {"commit of an unchanged row", [](Cursor& x) { EXPECT_TRUE(x.commitRow(4)); }, {2, 3, 5}},
        {"revert a delete", [](Cursor& x) { x.revertRow(3); }, {2, 5}},
        {"revert an append", [](Cursor& x) { x.revertRow(5); }, {2}},
        {"delete an appended row", [](Cursor& x) { x.deleteRow(x.append({Value("GONE")})); }, {2, 5}},
        {"commit an appended deleted row", [](Cursor& x) { EXPECT_TRUE(x.commitRow(5)); }, {2}},
        {"mark a committed row added", [](Cursor& x) { x.markAdded(4); }, {2, 4}},
        {"mark a changed row added", [](Cursor& x) { x.markAdded(2); }, {2, 4}},
        {"append at once", [](Cursor& x) { x.appendRows({{Value("R1")}, {Value("R2")}, {Value("R3")}, {Value("R4")},
                                                          {Value("R5")}, {Value("R6")}, {Value("R7")}}); },
         {2, 4, 6, 7, 8, 9, 10, 11, 12}},
        {"revert all", [](Cursor& x) { x.revertAll(); }, {}},
        {"edit after all reverted", [](Cursor& x) { x.setValue(3, 3, Value(int64_t(5))); }, {3}},
        {"commit all", [](Cursor& x) { EXPECT_TRUE(x.commitAll()); }, {}},
        {"pack with nothing pending", [](Cursor& x) { x.commitHandler = nullptr; x.deleteRow(1); x.commitAll(); x.pack(); }, {}},
        {"append then zap", [](Cursor& x) { x.append({Value("Z")}); x.zap(); }, {}},
        {"append after zap", [](Cursor& x) { x.append({Value("A")}); }, {1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(*c);
        std::vector<RecNo> seen;
        for (RecNo r = 1; r <= c->reccount(); ++r)
            if (c->rowState(r) != RowState::Unchanged) seen.push_back(r);
        EXPECT_EQ(seen, step.pending);
        EXPECT_EQ(c->pendingRows(), step.pending);
        EXPECT_EQ(c->hasPendingChanges(), !step.pending.empty());
    }
    // Nothing pending: the buffering may change again; with a change it may not.
    c->commitAll();
    EXPECT_NO_THROW(c->setBuffering(Buffering::Row));
    c->setValue(1, 1, Value("Row"));
    EXPECT_THROW(c->setBuffering(Buffering::Table), bkRuntimeError);
}

// A tag's number is its place among tags(), found by name with case ignored.
TEST_F(CursorTest, ATagsNumberIsItsPlaceInTheListOfTags)
{
    auto c = products();
    c->addTag("sku", "sku");
    c->addTag("Name", "upper(name)");
    c->addTag("qty", "qty");
    struct Case { const char* name; int want; };
    for (const Case& k : {Case{"sku", 0}, Case{"NAME", 1}, Case{"name", 1}, Case{"Qty", 2}, Case{"price", -1},
                          Case{"", -1}, Case{"na", -1}}) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c->tagNumber(k.name), k.want);
        if (k.want >= 0) {
            EXPECT_TRUE(iequals(c->tags()[std::size_t(k.want)].name, k.name));
        }
    }
    c->addTag("NAME", "name"); // replaces the tag in its place
    EXPECT_EQ(c->tagNumber("name"), 1);
    EXPECT_TRUE(c->deleteTag("sku"));
    EXPECT_EQ(c->tagNumber("name"), 0);
    EXPECT_EQ(c->tagNumber("qty"), 1);
    EXPECT_EQ(c->tagNumber("sku"), -1);
    const std::vector<RecNo> rows = c->rowsWithKey(c->tagNumber("qty"), Value(int64_t(8)));
    EXPECT_EQ(rows, std::vector<RecNo>{4});
}

// The held value of a character cell is the text as it came; value() pads it.
TEST_F(CursorTest, AHeldCharacterCellIsTheTextAsItCame)
{
    auto c = products();
    EXPECT_EQ(c->heldValue(2, 0).text(), "ABC");
    EXPECT_EQ(c->heldValue(2, 2).toDouble(), 7.0);
    EXPECT_EQ(c->value(2, 0).text(), "ABC       ");
    EXPECT_EQ(c->heldValue(2, 0).text(), "ABC       ") << "read padded once, it is held padded";
    EXPECT_TRUE(c->heldValue(9, 0).isText() && c->heldValue(9, 0).text().empty()) << "out of range: the empty value";
    EXPECT_THROW(c->heldValue(1, 9), bkRuntimeError);

    // A row read whole as a record gets padded texts; its cells stay as held.
    c->goTo(1);
    const RecordPtr whole = c->toRecord();
    EXPECT_EQ(whole->get("sku").text(), "ABCD      ");
    EXPECT_EQ(whole->get("name").text(), std::string("Shirt") + std::string(15, ' '));
    EXPECT_EQ(c->rowRecord(3)->get("sku").text(), "B100      ");
    EXPECT_EQ(c->heldValue(1, 0).text(), "ABCD");
    EXPECT_EQ(c->heldValue(1, 1).text(), "Shirt");
    EXPECT_EQ(c->heldValue(3, 0).text(), "B100");
    EXPECT_EQ(c->toRecord(true)->get("sku").text(), "") << "a blank record as before";
}

TEST_F(CursorTest, MarkAddedMakesACommittedRowPendingInPlace)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    c->markAdded(2);
    EXPECT_EQ(c->rowState(2), RowState::Added);
    EXPECT_EQ(c->pendingRows(), (std::vector<RecNo>{2}));
    EXPECT_TRUE(c->oldValue(2, "sku").isNull()); // nothing stored yet
    c->revertRow(2);                             // an appended row reverts by leaving
    EXPECT_EQ(c->reccount(), 3);
}

// The whole row as last committed: written back, each field reads as
// oldValue gives it, padded texts included.
TEST_F(CursorTest, TheRowsOldValuesAreItsFieldsAtTheLastCommit)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    c->append({Value("N2")});
    c->goTo(1);
    c->replace("name", Value("Renamed"));
    c->replace("qty", Value(9));
    const struct {
        RecNo row;
        const char* what;
    } rows[] = {{1, "changed"}, {2, "unchanged"}, {5, "added"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Value> old = c->oldValues(r.row);
        ASSERT_EQ(old.size(), c->schema().size());
        for (std::size_t i = 0; i < old.size(); ++i) {
            SCOPED_TRACE(c->schema()[i].name);
            if (r.row == 5) {
                EXPECT_TRUE(old[i].isNull());
                continue;
            }
            EXPECT_EQ(Schema::coerce(c->schema()[i], old[i]), c->oldValue(r.row, int(i)));
        }
    }
    // Put back into the row, they are the row as stored again.
    const std::vector<Value> old = c->oldValues(1);
    for (std::size_t i = 0; i < old.size(); ++i) c->setValue(1, int(i), old[i]);
    EXPECT_EQ(c->value(1, "name"), Value("Shirt" + std::string(15, ' ')));
    EXPECT_EQ(c->value(1, "qty"), Value(int64_t(3)));
    for (std::size_t i = 0; i < old.size(); ++i) EXPECT_FALSE(c->fieldChanged(1, int(i))) << c->schema()[i].name;
}

TEST_F(CursorTest, RowBufferingCommitsWhenThePointerLeaves)
{
    auto c = products();
    c->setBuffering(Buffering::Row);
    std::vector<RecNo> written;
    c->commitHandler = [&](Cursor&, RecNo r) {
        written.push_back(r);
        return true;
    };
    c->goTo(1);
    c->replace("qty", Value(9));
    c->replace("name", Value("Two changes, one write"));
    EXPECT_TRUE(written.empty());
    c->skip();
    EXPECT_EQ(written, (std::vector<RecNo>{1}));
    EXPECT_FALSE(c->isPending(1));

    // A refused write keeps the row pending with its old values known.
    c->commitHandler = [&](Cursor&, RecNo) { return false; };
    c->replace("qty", Value(77));
    c->skip();
    EXPECT_TRUE(c->isPending(2));
    EXPECT_EQ(c->oldValue(2, "qty").integer(), 0);
    c->revertRow(2);
    EXPECT_EQ(c->value(2, "qty").integer(), 0);
}

TEST_F(CursorTest, TableBufferingHoldsUntilCommit)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    int writes = 0;
    c->commitHandler = [&](Cursor&, RecNo) {
        ++writes;
        return true;
    };
    c->goTo(1);
    c->replace("qty", Value(1));
    c->skip();
    c->replace("qty", Value(2));
    c->goTop();
    EXPECT_EQ(writes, 0);
    const RecNo r = c->append();
    c->deleteRow(r); // appended and deleted again: nothing to write
    EXPECT_EQ(c->rowState(r), RowState::AddedDeleted);
    EXPECT_TRUE(c->commitAll());
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(c->hasPendingChanges());
}

TEST_F(CursorTest, PointerEventsAndRecnoPastTheEnd)
{
    auto c = products();
    int moves = 0;
    c->onMove = [&](Cursor&) { ++moves; };
    c->goTop();
    const int afterTop = moves;
    c->skip(0);
    EXPECT_EQ(moves, afterTop);
    c->goBottom();
    c->skip();
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->recno(), 5);
    EXPECT_GT(moves, afterTop);
    EXPECT_THROW(c->goTo(9), bkRuntimeError);
}

TEST_F(CursorTest, RecordsInAndOut)
{
    auto c = products();
    c->goTo(3);
    auto rec = c->toRecord();
    EXPECT_EQ(rec->nameAt(0), "SKU");
    EXPECT_EQ(rec->get("Sku").text(), "B100      ");
    auto blank = c->toRecord(true);
    EXPECT_EQ(blank->get("price").number(), 0.0);

    auto in = Record::make();
    in->set("name", Value("From record"));
    in->set("qty", Value(4));
    in->set("notafield", Value(1));
    c->fromRecord(*in, {"qty"});
    EXPECT_EQ(rtrim(c->get("name").text()), "From record");
    EXPECT_EQ(c->get("qty").integer(), 1);

    const RecNo r = c->appendRecord(*in);
    EXPECT_EQ(c->value(r, "qty").integer(), 4);
}

TEST_F(CursorTest, ReadOnlyCursorRefusesChanges)
{
    auto c = products();
    c->setReadOnly(true);
    c->goTop();
    EXPECT_EQ(test::errorNumber([&] { c->replace("qty", Value(1)); }), err::CannotUpdateCursor);
    EXPECT_THROW(c->append(), bkRuntimeError);
    EXPECT_THROW(c->deleteRow(1), bkRuntimeError);
}

TEST_F(CursorTest, AliasFieldsAcrossWorkAreas)
{
    auto p = products();
    session.open(p);
    auto o = Cursor::create("sku C(10),qty I", "orders");
    o->append({Value("B100"), Value(2)});
    session.open(o);
    p->goTo(3);
    EXPECT_EQ(o->countFor("sku == products.sku"), 1);
    p->goTo(1);
    EXPECT_EQ(o->countFor("sku == products.sku"), 0);
    EXPECT_THROW(session.open(Cursor::create("a I", "PRODUCTS")), bkRuntimeError);
    EXPECT_EQ(session.cursor("Products"), p);
    EXPECT_THROW(session.cursor("nosuch"), bkRuntimeError);
}

TEST_F(CursorTest, IsTagByPrefixInTheAliasSession)
{
    DataSession other;
    auto c = products();
    c->addTag("skuUpper", "upper(sku)");
    other.open(c);
    EXPECT_THROW(istag("sku", "products"), bkRuntimeError); // not open in the current session
    EXPECT_TRUE(istag("SKU", "products", other.id()));
    EXPECT_EQ(&DataSession::current(), &other); // the session stays switched
    EXPECT_TRUE(istag("skuu", "products"));
    EXPECT_FALSE(istag("name", "products"));
    DataSession::setCurrent(&session);
}

// "=" with exact off compares up to the end of the right side, blanks and all.
TEST_F(CursorTest, EqualsCountsTheRightSidesTrailingBlanks)
{
    auto c = products();
    EXPECT_EQ(c->countFor("sku = 'AB'"), 3);       // ABCD, ABC and AB begin with it
    EXPECT_EQ(c->countFor("sku = 'AB      '"), 1); // only AB is blank after it
    ASSERT_TRUE(c->locate("sku = 'AB        '"));
    EXPECT_EQ(c->recno(), 4);

    auto pair = Cursor::create("a C(10),b C(10)");
    pair->append({Value("ABC"), Value("AB")});
    pair->append({Value("AB"), Value("AB")});
    EXPECT_EQ(pair->countFor("a = b"), 1);
    session.settings().exact = true;
    EXPECT_EQ(c->countFor("sku = 'AB  '"), 1);
    EXPECT_EQ(pair->countFor("a = b"), 1);
}

// A value that does not fit its field is refused whole: nothing is written.
TEST_F(CursorTest, ValueThatDoesNotFitItsFieldIsOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* field; Value value; };
    const Case cases[] = {
        {"qty", Value(1e30)},
        {"qty", Value(int64_t{5000000000})},
        {"cost", Value(1e20)},
        {"price", Value(123456789.12)},
        {"price", Value(-9999999.99)},
        {"price", Value(inf)},
        {"price", Value(std::nan(""))},
        {"qty", Value(-inf)},
        {"cost", Value(std::nan(""))},
    };
    auto c = Cursor::create("price N(10,2),qty I,cost Y");
    c->append({Value(1.5), Value(2), Value(Currency::fromDouble(3))});
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.value.toString());
        EXPECT_EQ(test::errorNumber([&] { c->replace(k.field, k.value); }), err::NumericOverflow);
        EXPECT_EQ(test::errorNumber([&] { c->append({k.value, k.value, k.value}); }), err::NumericOverflow);
    }
    EXPECT_EQ(c->reccount(), 1);
    EXPECT_EQ(c->value(1, "price").number(), 1.5);
    EXPECT_EQ(c->value(1, "qty").integer(), 2);
    EXPECT_EQ(c->value(1, "cost").currency(), Currency::fromDouble(3));

    // What fits is written: the widest values of each field.
    c->replace("price", Value(9999999.99));
    c->replace("qty", Value(int64_t{-2147483647}));
    c->replace("cost", Value(922337203685477.0));
    EXPECT_EQ(c->get("price").number(), 9999999.99);
    EXPECT_EQ(c->get("qty").integer(), -2147483647);
}

// A number goes into a numeric field rounded to the field's decimals, and
// it is the rounded number that must fit the width.
TEST_F(CursorTest, NumberIsRoundedToItsFieldBeforeItsWidthIsJudged)
{
    struct Case {
        Value value;
        double stored; // NaN: refused as an overflow
    };
    const double refused = std::nan("");
    const Case cases[] = {
        {Value(1.005), 1.01},
        {Value(2.345), 2.35},
        {Value(-2.345), -2.35},
        {Value(1.994999), 1.99},
        {Value(12.3), 12.3},
        {Value(int64_t{5}), 5.0},
        {Value(9999999.994), 9999999.99},
        {Value(9999999.995), refused}, // rounds up to 10000000.00: one digit too many
        {Value(-9999999.994), refused}, // the sign takes a place
        {Value(0.004), 0.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value.toString());
        auto c = Cursor::create("price N(10,2)");
        if (std::isnan(k.stored)) {
            EXPECT_EQ(test::errorNumber([&] { c->append({k.value}); }), err::NumericOverflow);
            EXPECT_EQ(c->reccount(), 0);
            continue;
        }
        c->append({k.value});
        ASSERT_EQ(c->value(1, "price").kind(), Value::Kind::Number);
        EXPECT_EQ(c->value(1, "price").number(), k.stored);
        c->replace("price", k.value);
        EXPECT_EQ(c->value(1, "price").number(), k.stored);
    }
    // A negative zero stays what it is.
    auto c = Cursor::create("price N(10,2)");
    c->append({Value(-0.0)});
    EXPECT_TRUE(std::signbit(c->value(1, "price").number()));
}

// The key of a blank row may not be computable; the rows' keys are.
TEST_F(CursorTest, TagWhoseKeyFailsOnABlankRow)
{
    auto c = Cursor::create("sku C(10),q I");
    c->append({Value("AB-1"), Value(4)});
    c->append({Value("C-22"), Value(50)});
    c->addTag("per", "100 / q");
    EXPECT_EQ(c->tagInfo("per").keyType, 'N');
    ASSERT_TRUE(c->seek(Value(2)));
    EXPECT_EQ(c->recno(), 2);
    c->addTag("stem", "substr(sku, 1, at('-', sku) - 1)");
    EXPECT_EQ(c->tagInfo("stem").keyType, 'C');
    ASSERT_TRUE(c->seek(Value("AB")));
    EXPECT_EQ(c->recno(), 1);

    // Without rows the type is the blank row's, once a row gives one.
    auto empty = Cursor::create("sku C(10),q I");
    empty->addTag("per", "100 / q");
    empty->append({Value("X-1"), Value(5)});
    ASSERT_TRUE(empty->seek(Value(20)));
    EXPECT_EQ(empty->tagInfo("per").keyType, 'N');
    EXPECT_EQ(test::errorNumber([&] { empty->seek(Value("20")); }), err::DataTypeMismatch);
    empty->addTag("name", "sku");
    EXPECT_EQ(empty->tagInfo("name").keyType, 'C');

    // A first row without a key leaves the type to the blank row.
    auto nulls = Cursor::create("q I");
    nulls->append({Value()});
    nulls->append({Value(7)});
    nulls->addTag("q", "q");
    EXPECT_EQ(nulls->tagInfo("q").keyType, 'N');
    ASSERT_TRUE(nulls->seek(Value(7)));
    EXPECT_EQ(nulls->recno(), 2);
}

// A skip that starts past the last row forward, or before the first backward,
// fails and leaves the pointer where it was; one that runs over an end stops
// there.
TEST_F(CursorTest, SkipFromAnEndOutwardsIsAnError)
{
    struct Case {
        const char* name;
        std::function<void(Cursor&)> place; // from the top
        int64_t count;
        int error;
        bool bof, eof;
        const char* sku; // of the row named afterwards, empty past the last row
    };
    const auto pastLast = [](Cursor& c) { c.goBottom(); c.skip(); };
    const auto beforeFirst = [](Cursor& c) { c.skip(-1); };
    const Case cases[] = {
        {"forward past the last row", pastLast, 1, err::EndOfFile, false, true, ""},
        {"far forward past the last row", pastLast, 5, err::EndOfFile, false, true, ""},
        {"backward before the first row", beforeFirst, -1, err::BeginningOfFile, true, false, "ABCD"},
        {"far backward before the first row", beforeFirst, -3, err::BeginningOfFile, true, false, "ABCD"},
        {"backward from past the last row", pastLast, -1, 0, false, false, "AB"},
        {"forward from before the first row", beforeFirst, 1, 0, false, false, "ABCD"},
        {"over the last row", [](Cursor&) {}, 10, 0, false, true, ""},
        {"over the first row", [](Cursor& c) { c.goBottom(); }, -10, 0, true, false, "ABCD"},
        {"nowhere at an end", pastLast, 0, 0, false, true, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = products();
        c->goTop();
        k.place(*c);
        const RecNo before = c->recno();
        int moves = 0;
        c->onMove = [&](Cursor&) { ++moves; };
        EXPECT_EQ(test::errorNumber([&] { c->skip(k.count); }), k.error);
        if (k.error) {
            EXPECT_EQ(c->recno(), before);
            EXPECT_EQ(moves, 0);
        }
        EXPECT_EQ(c->bof(), k.bof);
        EXPECT_EQ(c->eof(), k.eof);
        EXPECT_EQ(rtrim(c->get("sku").text()), k.sku);
    }
    // The texts the error log and scripts show with the numbers.
    const auto message = [](Cursor& c, int64_t count) {
        try {
            c.skip(count);
        } catch (const bkRuntimeError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    auto none = Cursor::create("sku C(10)");
    none->goTop();
    EXPECT_EQ(message(*none, 1), "End of file encountered.");
    EXPECT_EQ(message(*none, -1), "Beginning of file encountered.");
}

TEST_F(CursorTest, NoVisibleRowIsBofAndEofAtOnce)
{
    auto none = Cursor::create("sku C(10)");
    auto hidden = products();
    hidden->setFilter("sku = 'ZZ'");
    auto deleted = products();
    for (RecNo r = 1; r <= deleted->reccount(); ++r) deleted->deleteRow(r);
    for (Cursor* c : {none.get(), hidden.get(), deleted.get()}) {
        c->goTop();
        EXPECT_TRUE(c->bof());
        EXPECT_TRUE(c->eof());
        c->goBottom();
        EXPECT_TRUE(c->bof());
        EXPECT_TRUE(c->eof());
        // At both ends at once, neither way is open.
        EXPECT_EQ(test::errorNumber([&] { c->skip(); }), err::EndOfFile);
        EXPECT_EQ(test::errorNumber([&] { c->skip(-1); }), err::BeginningOfFile);
        EXPECT_TRUE(c->bof() && c->eof());
    }
    // A cursor with rows is at neither after goTop, and only at eof past the last.
    hidden->setFilter("");
    hidden->goTop();
    EXPECT_FALSE(hidden->bof() || hidden->eof());
    hidden->goBottom();
    hidden->skip();
    EXPECT_FALSE(hidden->bof());
    EXPECT_TRUE(hidden->eof());
}

namespace {

// Rows of one cursor in the order of a tag, deleted rows hidden.
std::vector<RecNo> order(Cursor& c, const std::string& tag, bool descending = false)
{
    c.setOrder(tag, descending);
    std::vector<RecNo> rows;
    for (c.goTop(); !c.eof(); c.skip()) rows.push_back(c.recno());
    return rows;
}

// Names with duplicates once case and trailing blanks are ignored, a null,
// and a blank.
CursorPtr namesWithDuplicates()
{
    auto c = Cursor::create("name C(12) NULL,note M,qty I,added D", "names");
    for (const char* n : {"cap", "Belt", "CAP", "Cap  ", "", "boots", "Belt"})
        c->append({Value(n), Value(std::string(n) + "  "), Value(int(std::strlen(n)) % 3), Value(Date::fromYmd(2024, 1, 1 + int(std::strlen(n))))});
    c->append({Value(), Value("x"), Value(7), Value(Date{})});
    return c;
}

} // namespace

// A key that is a field, or its text trimmed or upper-cased, is read from
// the row without the expression; it must order, seek and follow changes as
// the expression does. The same key in parentheses is evaluated.
TEST_F(CursorTest, FieldKeysOrderAndSeekAsTheirExpressions)
{
    const std::vector<std::string> keys{"name",       "rtrim(name)", "upper(rtrim(name))", "rtrim(upper(name))",
                                        "upper(name)", "trim(note)",  "note",               "qty",
                                        "added"};
    auto c = namesWithDuplicates();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        c->addTag("f" + std::to_string(i), keys[i]);
        c->addTag("e" + std::to_string(i), "(" + keys[i] + ")");
    }
    auto sameAsExpression = [&](const std::string& step) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(step + ": " + keys[i]);
            const std::string f = "f" + std::to_string(i), e = "e" + std::to_string(i);
            EXPECT_EQ(order(*c, f), order(*c, e));
            EXPECT_EQ(order(*c, f, true), order(*c, e, true));
            EXPECT_EQ(c->tagInfo(f).keyType, c->tagInfo(e).keyType);
        }
        for (const char* text : {"CAP", "cap", "Cap ", "Be", "B", "", "boots      x"})
            for (int exact : {0, 1}) {
                SCOPED_TRACE(step + ": seek '" + std::string(text) + "' exact " + std::to_string(exact));
                for (std::size_t i : {0, 1, 2, 4}) {
                    const bool found = c->seek(Value(text), "e" + std::to_string(i), exact);
                    const RecNo at = c->recno();
                    EXPECT_EQ(c->seek(Value(text), "f" + std::to_string(i), exact), found) << keys[i];
                    EXPECT_EQ(c->recno(), at) << keys[i];
                }
            }
    };
    sameAsExpression("filled");
    c->append({Value("Apron"), Value("a"), Value(1), Value(Date::fromYmd(2020, 5, 5))});
    c->goTo(2);
    c->replace("name", Value("cap"));
    c->replace("qty", Value(0));
    c->deleteRow(3);
    c->goTo(8);
    c->replace("name", Value("Zed"));
    sameAsExpression("after an append, replaces and a delete");
    c->pack();
    sameAsExpression("packed");
}

TEST_F(CursorTest, EqualKeysKeepRecordOrderAndSeekFindsTheFirstInTheOrder)
{
    auto c = namesWithDuplicates();
    c->addTag("name", "upper(rtrim(name))");
    // "cap", "CAP" and "Cap  " are one key: record order among them.
    EXPECT_EQ(order(*c, "name"), (std::vector<RecNo>{8, 5, 2, 7, 6, 1, 3, 4}));
    EXPECT_EQ(order(*c, "name", true), (std::vector<RecNo>{4, 3, 1, 6, 7, 2, 5, 8}));
    c->setOrder("name");
    ASSERT_TRUE(c->seek(Value("CAP")));
    EXPECT_EQ(c->recno(), 1);
    c->setOrder("name", true);
    ASSERT_TRUE(c->seek(Value("CAP")));
    EXPECT_EQ(c->recno(), 4) << "the first of the equal keys in descending order";
    c->deleteRow(4);
    ASSERT_TRUE(c->seek(Value("CAP "), {}, 1));
    EXPECT_EQ(c->recno(), 3);
    EXPECT_FALSE(c->seek(Value("cap"))) << "keys are upper case";
    c->setOrder("name");
    c->goTo(2);
    c->replace("name", Value("Cap"));
    EXPECT_EQ(order(*c, "name"), (std::vector<RecNo>{8, 5, 7, 6, 1, 2, 3}));
    ASSERT_TRUE(c->seek(Value("CAP")));
    EXPECT_EQ(c->recno(), 1);
    EXPECT_EQ(c->rowsWithKey(0, Value("CAP")), (std::vector<RecNo>{1, 2, 3, 4}));
}

// Rows added and keys changed in every kind of order: past the last key,
// before the first, between, and equal to an end's key, where the row number
// decides. The tag's order is always the rows sorted by key, then row.
TEST_F(CursorTest, ATagKeepsItsOrderWhereverAddedRowsAndChangedKeysGo)
{
    struct Step {
        const char* what;
        int row; // 0: a new row
        int key;
    };
    const std::vector<Step> steps = {
        {"first row", 0, 50},  {"past the last", 0, 60}, {"before the first", 0, 40},
        {"between", 0, 55},    {"equal to the last", 0, 60}, {"equal to the first", 0, 40},
        {"below every key", 0, 0}, {"its key filled past the last", 7, 70},
        {"a row moved before the first", 2, 10}, {"a row moved to the last key", 1, 70},
        {"the last row moved between", 7, 45}, {"a row moved to the first key", 4, 10},
        {"a row kept where it is", 5, 55}, {"a row moved to its own place", 3, 41},
    };
    auto c = Cursor::create("n I,tail C(4)", "keys");
    c->addTag("n", "n");
    c->addTag("d", "n", "", true);
    c->addTag("odd", "n", "n % 2 = 1");
    std::vector<int> keys;
    auto expected = [&](bool oddOnly) {
        std::vector<RecNo> rows;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!oddOnly || keys[i] % 2 == 1) rows.push_back(RecNo(i + 1));
        std::stable_sort(rows.begin(), rows.end(),
                         [&](RecNo a, RecNo b) { return keys[std::size_t(a - 1)] < keys[std::size_t(b - 1)]; });
        return rows;
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.row == 0) {
            c->append({Value(int64_t(s.key))});
            keys.push_back(s.key);
        } else {
            c->goTo(s.row);
            c->replace("n", Value(int64_t(s.key)));
            keys[std::size_t(s.row - 1)] = s.key;
        }
        const std::vector<RecNo> up = expected(false);
        EXPECT_EQ(order(*c, "n"), up);
        EXPECT_EQ(order(*c, "d", true), up);
        EXPECT_EQ(order(*c, "odd"), expected(true));
        c->setOrder("n");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(c->seek(Value(int64_t(keys[i]))));
            EXPECT_EQ(keys[std::size_t(c->recno() - 1)], keys[i]);
        }
    }
}

// A cell of a character field comes in as given and is padded when read:
// every way of reading it, comparing it or telling a change sees the padded
// text.
TEST_F(CursorTest, CharacterCellsReadPaddedHoweverTheyCameIn)
{
    auto c = Cursor::create("sku C(6),name C(4),qty I", "short");
    c->append({Value("AB"), Value("Cap")});       // qty missing
    c->append(std::vector<Value>{Value("AB    ")}); // padded already, the rest missing
    auto rec = Record::make();
    rec->set("SKU", Value("AB"));
    c->appendRecord(*rec);
    for (RecNo r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(c->value(r, "sku").text(), "AB    ");
        EXPECT_EQ(c->eval("len(sku)", r).toInt(), 6);
        EXPECT_TRUE(c->eval("sku == 'AB    '", r).toBool());
        EXPECT_EQ(c->rowRecord(r)->get("NAME").text().size(), 4u);
    }
    c->setBuffering(Buffering::Table);
    c->goTo(1);
    c->replace("sku", Value("AB"));
    c->replace("name", Value("Cap "));
    EXPECT_EQ(c->rowState(1), RowState::Unchanged) << "the same text padded or not is no change";
    // A row none of whose text cells was read yet when it changed.
    c->commitAll();
    c->append({Value("CD")});
    c->commitAll();
    c->replace("qty", Value(5));
    EXPECT_EQ(c->rowState(4), RowState::Modified);
    EXPECT_FALSE(c->fieldChanged(4, c->fieldIndex("sku")));
    EXPECT_FALSE(c->fieldChanged(4, c->fieldIndex("name")));
    EXPECT_EQ(c->oldValue(4, "name").text(), "    ");
    c->replace("sku", Value("XY"));
    EXPECT_TRUE(c->fieldChanged(4, c->fieldIndex("sku")));
    EXPECT_EQ(c->oldValue(4, "sku").text(), "CD    ");
    c->revertAll();
    EXPECT_EQ(c->value(4, "sku").text(), "CD    ");
    EXPECT_EQ(c->countFor("sku = 'AB    '"), 3);
}

// A text cell a row was appended with is widened when it is read; one
// written over before anybody read it compares as the padded text it stands
// for, so that only a different value marks the row changed.
TEST_F(CursorTest, AnUnreadTextCellWrittenOverChangesItsRowOnlyWhenTheValueDiffers)
{
    const struct {
        const char* label;
        Value appended; // null: the field left out, a blank cell
        bool leftOut;
        Value written;
        bool changed;
        const char* read;
    } cases[] = {
        {"same text", Value("AB"), false, Value("AB"), false, "AB    "},
        {"same text padded", Value("AB"), false, Value("AB    "), false, "AB    "},
        {"padded cell, text unpadded", Value("AB    "), false, Value("AB"), false, "AB    "},
        {"longer text", Value("AB"), false, Value("ABC"), true, "ABC   "},
        {"shorter text", Value("AB"), false, Value("A"), true, "A     "},
        {"blanks over a blank cell", Value(), true, Value("   "), false, "      "},
        {"empty over a blank cell", Value(), true, Value(""), false, "      "},
        {"text over a blank cell", Value(), true, Value("X"), true, "X     "},
        {"blanks over a text", Value("AB"), false, Value(""), true, "      "},
        {"null over a text", Value("AB"), false, Value(), true, nullptr},
        {"text cut to the width", Value("ABCDEF"), false, Value("ABCDEFGH"), false, "ABCDEF"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.label);
        auto c = Cursor::create("sku C(6),qty I", "cells");
        if (cs.leftOut) c->append(std::vector<Value>{});
        else c->append({cs.appended, Value(1)});
        c->setBuffering(Buffering::Table);
        c->goTo(1);
        c->replace("sku", cs.written);
        EXPECT_EQ(c->rowState(1), cs.changed ? RowState::Modified : RowState::Unchanged);
        if (cs.read) EXPECT_EQ(c->value(1, "sku").text(), cs.read);
        else EXPECT_TRUE(c->value(1, "sku").isNull());
        if (cs.changed) {
            c->revertAll();
            EXPECT_EQ(c->value(1, "sku"), cs.leftOut ? Value("      ") : Schema::coerce(c->schema()[0], cs.appended));
        }
    }
}

// Texts written shorter than their field read padded, find their place in
// an order on the field and are found by a seek, with the key padded or not;
// written again in either form they change nothing, and the value before the
// change reads padded too.
TEST_F(CursorTest, ShortTextsWrittenReadPaddedAndKeepTheirPlaceInAnOrder)
{
    auto c = Cursor::create("sku C(6),qty I", "cells");
    for (const char* sku : {"MM", "ZZ", "AA"}) c->append({Value(std::string(sku) + "    "), Value(1)});
    c->addTag("sku", "sku");
    c->addTag("lsku", "LOWER(sku)");
    c->setOrder("sku");
    // Both orders are built before the writes, so that each write moves its key.
    ASSERT_TRUE(c->seek(Value("zz"), "lsku"));
    ASSERT_TRUE(c->seek(Value("MM"), "sku"));
    c->setBuffering(Buffering::Table);
    const struct { RecNo row; const char* written; } writes[] = {{1, "B"}, {2, "A\x01"}, {3, "C  "}, {1, "BB"}};
    for (const auto& w : writes) {
        c->goTo(w.row);
        c->replace("sku", Value(w.written));
    }
    EXPECT_EQ(c->value(1, "sku").text(), "BB    ");
    EXPECT_EQ(c->value(2, "sku").text(), std::string("A\x01    "));
    EXPECT_EQ(c->value(3, "sku").text(), "C     ");
    EXPECT_EQ(c->oldValue(1, "sku").text(), "MM    ");
    EXPECT_TRUE(c->fieldChanged(3, 0));
    std::vector<RecNo> order;
    for (c->goTop(); !c->eof(); c->skip()) order.push_back(c->recno());
    EXPECT_EQ(order, (std::vector<RecNo>{2, 1, 3}));
    for (const char* key : {"BB", "BB    "}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(c->seek(Value(key), "sku"));
        EXPECT_EQ(c->recno(), 1);
    }
    ASSERT_TRUE(c->seek(Value("c     "), "lsku"));
    EXPECT_EQ(c->recno(), 3);
    c->commitAll();
    for (const char* again : {"BB", "BB    "}) {
        SCOPED_TRACE(again);
        c->goTo(1);
        c->replace("sku", Value(again));
        EXPECT_EQ(c->rowState(1), RowState::Unchanged);
    }
    c->goTo(3);
    c->replace("sku", Value("D"));
    c->revertAll();
    EXPECT_EQ(c->value(3, "sku").text(), "C     ");
}

// The count without a condition is kept as rows are deleted, recalled,
// reverted, packed and removed; it must stay what counting the rows gives.
TEST_F(CursorTest, CountWithoutAConditionFollowsDeletes)
{
    auto c = products();
    c->setBuffering(Buffering::Table);
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"delete", [&] { c->deleteRow(1); }},
        {"delete again", [&] { c->deleteRow(1); }},
        {"delete another", [&] { c->deleteRow(3); }},
        {"recall", [&] { c->recall(3); }},
        {"append and delete", [&] { c->deleteRow(c->append()); }},
        {"revert the deleted append", [&] { c->revertRow(5); }},
        {"delete then revert", [&] { c->deleteRow(2); c->revertRow(2); }},
        {"commit", [&] { c->commitAll(); }},
        {"revert a committed delete's recall", [&] { c->recall(1); c->revertRow(1); }},
        {"pack", [&] { c->pack(); }},
        {"delete after the pack", [&] { c->deleteRow(1); }},
        {"zap", [&] { c->commitAll(); c->zap(); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        for (bool hide : {true, false}) {
            session.settings().deleted = hide;
            EXPECT_EQ(c->countFor(""), c->countFor(".T.")) << what << (hide ? ", deleted hidden" : ", deleted shown");
        }
        session.settings().deleted = true;
    }
    EXPECT_EQ(c->countFor(""), 0);
}

// A blank row holds each cell as appending the empty values themselves
// would, of every type, and still after the fields changed.
TEST_F(CursorTest, ABlankRowHoldsWhatAppendingTheEmptyValuesHolds)
{
    auto c = Cursor::create("code C(6),amt N(8,2),qty I,ok L,fee Y,day D,at T,note M,pic G", "blanks");
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<Value> empty;
        for (std::size_t i = 0; i < c->schema().size(); ++i) empty.push_back(c->value(0, static_cast<int>(i)));
        const RecNo blank = c->append();
        EXPECT_EQ(c->recno(), blank);
        const RecNo given = c->append(empty);
        for (std::size_t i = 0; i < c->schema().size(); ++i) {
            SCOPED_TRACE(c->schema()[i].name);
            const int f = static_cast<int>(i);
            const Value& a = c->heldValue(blank, f);
            const Value& b = c->heldValue(given, f);
            EXPECT_EQ(a.kind(), b.kind());
            EXPECT_EQ(a, b);
            if (a.isText() && b.isText()) EXPECT_EQ(a.text(), b.text());
            EXPECT_EQ(c->value(blank, f), c->value(given, f));
        }
    };
    same("at first");
    c->appendFields({Field{"extra", FieldType::Numeric, 6, 1}, Field{"tag", FieldType::Character, 3}},
                    {Value(1.5), Value("x")});
    same("after fields were added");
    c->setCharacterField(1, 4);
    same("after a number field became a character field");
    EXPECT_EQ(c->heldValue(c->reccount(), 1).kind(), Value::Kind::Text);
}

TEST_F(CursorTest, FieldsAddedInPlaceKeepRowsTagsAndOriginals)
{
    auto c = products();
    c->addTag("sku", "sku");
    c->setOrder("sku");
    c->setBuffering(Buffering::Table);
    c->goTo(3);
    c->appendFields({Field{"onWeb", FieldType::Logical}, Field{"brand", FieldType::Character, 6}, Field{"cost", FieldType::Numeric, 8, 2}},
                    {Value(true), Value("Acme"), Value(1.234)});
    EXPECT_EQ(c->recno(), 3) << "the pointer stays";
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABC", "ABCD", "B100"})) << "the order stays";
    ASSERT_TRUE(c->seek(Value("B100")));
    EXPECT_EQ(c->get("name").text(), "Boots               ");
    EXPECT_TRUE(c->get("ONWEB").logical());
    EXPECT_EQ(c->get("brand").text(), "Acme  ");
    EXPECT_DOUBLE_EQ(c->get("cost").number(), 1.23);
    // A later change of a new field is a change like any other.
    c->replace("brand", Value("Other"));
    c->revertAll();
    EXPECT_EQ(c->get("brand").text(), "Acme  ");
    EXPECT_EQ(c->schema().size(), 8u);

    c->replace("qty", Value(5));
    EXPECT_THROW(c->appendFields({Field{"late", FieldType::Integer}}, {Value(1)}), bkRuntimeError) << "a change is pending";
    c->revertAll();
    EXPECT_THROW(c->appendFields({Field{"SKU", FieldType::Integer}}, {Value(1)}), bkRuntimeError) << "a field of that name";
    EXPECT_EQ(c->schema().size(), 8u) << "a refused field adds none";
}

TEST_F(CursorTest, EveryTagFollowsAReplaceOfTheFieldsItsKeyOrConditionReads)
{
    auto c = products();
    c->addTag("sku", "sku");
    c->addTag("uname", "upper(name)");
    c->addTag("byqty", "str(qty,3)+sku");
    c->addTag("stock", "sku", "qty > 0");
    c->goTo(2); // ABC, Cap, qty 0
    c->replace("qty", Value(9));
    c->replace("name", Value("Zip"));
    c->setOrder("byqty");
    EXPECT_EQ(walk(*c), (Skus{"B100", "ABCD", "AB", "ABC"}));
    c->setOrder("stock");
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABC", "ABCD", "B100"})) << "the row met the condition";
    c->setOrder("uname");
    EXPECT_EQ(walk(*c), (Skus{"AB", "B100", "ABCD", "ABC"}));
    c->goTo(2);
    c->replace("sku", Value("ZZ"));
    c->setOrder("sku");
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABCD", "B100", "ZZ"}));
    EXPECT_TRUE(c->seek(Value("ZZ")));
    EXPECT_EQ(c->recno(), 2);
    c->setOrder("stock");
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABCD", "B100", "ZZ"}));
}

TEST_F(CursorTest, RowsAppendedAtOnceAreOrderedAndFoundAsRowsAppendedOneByOne)
{
    const auto rowsOf = [](int n) {
        std::vector<std::vector<Value>> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({Value("K" + std::to_string((i * 7919) % n)), Value(i % 3 ? "Hat" : "Cap"), Value(1.5 * i), Value(i % 4)});
        return rows;
    };
    for (const int existing : {0, 40}) {
        SCOPED_TRACE(existing);
        auto one = Cursor::create("sku C(10),name C(20),price N(10,2),qty I", "one");
        auto all = Cursor::create("sku C(10),name C(20),price N(10,2),qty I", "all");
        for (auto* c : {one.get(), all.get()}) {
            for (auto& r : rowsOf(existing)) c->append(std::move(r));
            c->addTag("sku", "sku");
            c->addTag("names", "upper(name)+sku", "qty > 0");
            c->setBuffering(Buffering::Table);
        }
        std::vector<std::vector<Value>> more = rowsOf(existing ? 5 : 30); // few into many, many into none
        for (auto r : more) one->append(std::move(r));
        EXPECT_EQ(all->appendRows(std::move(more)), one->reccount());
        EXPECT_EQ(all->recno(), all->reccount()) << "the last row is current";
        EXPECT_EQ(all->rowState(all->reccount()), RowState::Added);
        for (const char* tag : {"sku", "names"}) {
            one->setOrder(tag);
            all->setOrder(tag);
            std::vector<RecNo> a, b;
            for (one->goTop(); !one->eof(); one->skip()) a.push_back(one->recno());
            for (all->goTop(); !all->eof(); all->skip()) b.push_back(all->recno());
            EXPECT_EQ(a, b) << tag;
        }
        all->setOrder("sku");
        ASSERT_TRUE(all->seek(Value("K3")));
        EXPECT_EQ(rtrim(all->get("sku").text()), "K3");
        all->revertAll();
        EXPECT_EQ(all->reccount(), existing) << "the appended rows were pending like any others";
    }
    auto c = products();
    c->addTag("sku", "sku");
    std::vector<std::vector<Value>> bad{{Value("X1")}, {Value("X2"), Value("n"), Value(1.0), Value(1), Value(Date{}), Value(1)}};
    EXPECT_THROW(c->appendRows(std::move(bad)), bkRuntimeError);
    EXPECT_EQ(c->reccount(), 4) << "a row with too many values appends none";
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABC", "ABCD", "B100"}));
}

TEST_F(CursorTest, ARowWrittenWholeMovesItsKeysAndAValueThatDoesNotFitWritesNothing)
{
    auto c = products();
    c->addTag("sku", "sku");
    c->setBuffering(Buffering::Table);
    c->setRowValues(2, {Value("ZZ"), Value("Cap"), Value(8.0)});
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABCD", "B100", "ZZ"}));
    c->goTo(2);
    EXPECT_EQ(c->get("qty").integer(), 0) << "fields after the values stay";
    EXPECT_DOUBLE_EQ(c->get("price").number(), 8.0);
    EXPECT_EQ(c->rowState(2), RowState::Modified);
    EXPECT_EQ(c->rowState(3), RowState::Unchanged);
    EXPECT_THROW(c->setRowValues(3, {Value("NEW"), Value("Boot"), Value("abc")}), bkRuntimeError) << "a text into a price";
    c->goTo(3);
    EXPECT_EQ(rtrim(c->get("sku").text()), "B100");
    EXPECT_EQ(c->rowState(3), RowState::Unchanged);
    c->revertAll();
    EXPECT_EQ(walk(*c), (Skus{"AB", "ABC", "ABCD", "B100"}));
}

TEST_F(CursorTest, ATagFirstUsedAfterChangesOrdersAndSeeksByWhatTheRowsHoldThen)
{
    auto c = products();
    c->addTag("name", "upper(rtrim(name))");
    c->addTag("sku", "sku");
    // The name tag is not used while the rows change under it.
    c->append({Value("C9"), Value("Apron"), Value(1.0), Value(1), Value(Date{})});
    c->goTo(3);
    c->replace("name", Value("Zebra boots"));
    c->goTo(2);
    c->deleteCurrent();
    c->pack();
    c->setOrder("name");
    EXPECT_EQ(walk(*c), (Skus{"C9", "AB", "ABCD", "B100"}));
    ASSERT_TRUE(c->seek(Value("ZEBRA BOOTS")));
    EXPECT_EQ(rtrim(c->get("sku").text()), "B100");
    EXPECT_FALSE(c->seek(Value("CAP"))) << "the deleted row is gone from the tag";
    // Used once, then changed again: the keys follow.
    c->goTo(1);
    c->replace("name", Value("Aardvark"));
    EXPECT_EQ(walk(*c), (Skus{"ABCD", "C9", "AB", "B100"}));
    // A tag first used by a seek of its own name, not the order.
    ASSERT_TRUE(c->seek(Value("C9"), "sku"));
    EXPECT_EQ(rtrim(c->get("name").text()), "Apron");
}

TEST_F(CursorTest, ACharacterFieldSetInPlaceCutsWhatIsLongerAndBlanksWhatIsNotText)
{
    auto c = Cursor::create("pk I,url M", "urls");
    const struct {
        int64_t pk;
        Value url;
        const char* read; // as the field of width 6 reads it
    } rows[] = {
        {1, Value("/a"), "/a    "},
        {2, Value("/abcdefgh"), "/abcde"},
        {3, Value(), "      "},
        {4, Value("/b    "), "/b    "},
    };
    for (const auto& r : rows) c->append({Value(r.pk), r.url});
    c->addTag("url", "upper(rtrim(url))");
    c->setOrder("url");
    c->setCharacterField(1, 6);
    EXPECT_EQ(c->schema()[1].type, FieldType::Character);
    EXPECT_EQ(c->schema()[1].width, 6);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pk);
        EXPECT_EQ(c->value(r.pk, 1).text(), r.read);
    }
    // The tag orders by the cut values; a new row is held at the new width.
    c->append({Value(int64_t(5)), Value("/abcdeZ")});
    ASSERT_TRUE(c->seek(Value("/ABCDE")));
    EXPECT_EQ(c->get("pk").toInt(), 2);
    EXPECT_EQ(c->value(5, 1).text(), "/abcde");
    EXPECT_EQ(c->eval("len(url)", 1).toInt(), 6);

    c->setBuffering(Buffering::Table);
    c->goTo(1);
    c->replace("url", Value("/c"));
    EXPECT_THROW(c->setCharacterField(1, 4), bkRuntimeError) << "a change is pending";
    EXPECT_EQ(c->schema()[1].width, 6);
    EXPECT_THROW(c->setCharacterField(2, 4), bkRuntimeError) << "no such field";
}

TEST_F(CursorTest, ATagOnTextsOrdersTextsThatBeginAlikeOrDifferPastTheirFirstBytes)
{
    // Each row's text, already in the tag's order: the same first eight
    // bytes with more after them, shorter texts before longer ones they
    // begin, bytes above 127 after the letters, and equal keys by row.
    const std::vector<std::string> ordered{"",         "A",         "AB",         "ABCDEFGH",  "ABCDEFGH1",
                                           "ABCDEFGH2", "ABCDEFGHA", "ABCDEFGHAB", "ABCDEFGI",  "B",
                                           "SKU-1",    "SKU-10",    "SKU-100000", "SKU-2",     "Z\xC3\xA9",
                                           "\xC3\xA9"};
    auto c = Cursor::create("pk I,code C(12)", "codes");
    // Appended in another order, one key twice.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ordered.size(); ++i) order.push_back((i * 7) % ordered.size());
    int64_t pk = 0;
    for (std::size_t i : order) c->append({Value(++pk), Value(ordered[i])});
    c->append({Value(++pk), Value("SKU-10")});
    c->addTag("code", "upper(rtrim(code))");
    c->setOrder("code");
    std::vector<std::string> walked;
    std::vector<int64_t> twice;
    for (c->goTop(); !c->eof(); c->skip()) {
        walked.push_back(rtrim(c->get("code").text()));
        if (walked.back() == "SKU-10") twice.push_back(c->get("pk").toInt());
    }
    std::vector<std::string> expected = ordered;
    expected.insert(expected.begin() + 12, "SKU-10");
    EXPECT_EQ(walked, expected);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_LT(twice[0], twice[1]) << "equal keys in row order";
}
