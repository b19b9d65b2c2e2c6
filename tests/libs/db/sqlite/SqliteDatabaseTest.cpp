#include "DataSession.h"
#include "Expr.h"
#include "SqlSelect.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "SqliteTypes.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include "errorNumber.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace bk;

namespace {

class SqliteSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wexmora-sql-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        db = SqliteDatabase::open((dir / "riRadUdira.wxdb").string(), session.id(), {}, true);
        db->execScript("CREATE TABLE products (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "\"SKU\" TEXT C(12) DEFAULT '', \"NAME\" TEXT C(30) DEFAULT '', "
                       "\"PRICE\" REAL Y DEFAULT 0, \"ADDED\" TEXT D DEFAULT '')");
        const struct {
            const char* sku;
            const char* name;
            int64_t units;
            const char* added;
        } rows[] = {{"00123", "Hat", 125000, "2024-02-29"}, {"A-1", "Coat", 990000, ""}, {"B-2", "Sock", 15000, "2023-12-31"}};
        for (const auto& r : rows)
            db->exec("INSERT INTO products (sku, name, price, added) VALUES (?, ?, ?, ?)",
                     {Value(r.sku), Value(r.name), Value(Currency::fromUnits(r.units)), Value(r.added)});
    }
    void TearDown() override
    {
        db.reset();
        std::filesystem::remove_all(dir);
    }

    CursorPtr openCursor(const char* fields, const char* alias, const std::vector<std::vector<Value>>& rows)
    {
        auto c = Cursor::create(fields, alias);
        for (const auto& r : rows) c->append(r);
        session.open(c);
        return c;
    }

    std::filesystem::path dir;
    DataSession session;
    std::unique_ptr<SqliteDatabase> db;
};

} // namespace

TEST_F(SqliteSelectTest, TableColumnsKeepTheirDeclaredFieldsAndValues)
{
    SessionScope scope(session);
    auto c = db->select("SELECT sku, price, added FROM products ORDER BY pk", {}, nullptr, "q");
    EXPECT_EQ(c->schema().fieldList(), "SKU C(12),PRICE Y,ADDED D");
    ASSERT_EQ(c->reccount(), 3);
    EXPECT_EQ(c->value(1, 0), Value("00123       "));
    EXPECT_EQ(c->value(1, 1), Value(Currency::fromUnits(125000)));
    EXPECT_EQ(c->value(1, 2), Value(Date::fromYmd(2024, 2, 29)));
    EXPECT_EQ(c->value(2, 2), Value(Date{})); // empty date, not null
}

// Each stored value comes back in the form of its column's field, whatever
// kind SQLite holds it as (an amount as an integer or a number, a blob as
// text), and a null stays null.
TEST_F(SqliteSelectTest, StoredValuesComeBackInTheFormOfTheirFields)
{
    SessionScope scope(session);
    db->execScript("CREATE TABLE kinds (\"pk\" INTEGER PRIMARY KEY, \"ok\" INTEGER L, \"amt\" NUMERIC N(8,2),"
                   " \"fee\" NUMERIC Y, \"day\" TEXT D, \"at\" TEXT T, \"qty\" INTEGER I, \"code\" TEXT C(5),"
                   " \"note\" TEXT M);"
                   "INSERT INTO kinds VALUES (1, 0, 2, 3, '', '', 5, 'ab', 'x');"
                   "INSERT INTO kinds VALUES (2, 7, 1.005, 1.23456, '2024-02-29', '2024-02-29 10:11:12', -7, '', '');"
                   "INSERT INTO kinds VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                   "INSERT INTO kinds VALUES (4, 1, -0.004, -2, '', '2024-03-01 00:00:00', 0, 'abcde', x'00ff');");
    auto c = db->select("SELECT * FROM kinds ORDER BY pk", {}, nullptr, "k");
    EXPECT_EQ(c->schema().fieldList(), "PK I,OK L,AMT N(8,2),FEE Y,DAY D,AT T,QTY I,CODE C(5),NOTE M");
    const Value null;
    const std::vector<std::vector<Value>> expected = {
        {Value(int64_t{1}), Value(false), Value(2.0), Value(Currency::fromUnits(30000)), Value(Date{}),
         Value(DateTime{}), Value(int64_t{5}), Value("ab   "), Value("x")},
        {Value(int64_t{2}), Value(true), Value(1.01), Value(Currency::fromUnits(12346)),
         Value(Date::fromYmd(2024, 2, 29)), Value(DateTime::fromParts(2024, 2, 29, 10, 11, 12)), Value(int64_t{-7}),
         Value("     "), Value("")},
        {Value(int64_t{3}), null, null, null, null, null, null, null, null},
        {Value(int64_t{4}), Value(true), Value(0.0), Value(Currency::fromUnits(-20000)), Value(Date{}),
         Value(DateTime::fromParts(2024, 3, 1)), Value(int64_t{0}), Value("abcde"), Value(std::string("\0\xff", 2))},
    };
    ASSERT_EQ(c->reccount(), 4);
    for (RecNo r = 1; r <= 4; ++r)
        for (int f = 0; f < 9; ++f)
            EXPECT_EQ(c->value(r, f), expected[std::size_t(r - 1)][std::size_t(f)])
                << "row " << r << " " << c->schema()[std::size_t(f)].name;
}

// A select's cursor holds each cell as appending the cell, read by itself and
// converted to its field, would hold it: for columns holding one kind of
// value and for columns holding several, declared or typed from their
// values; and a number its field cannot hold fails the select as it fails
// the append.
TEST_F(SqliteSelectTest, EachCellComesBackAsAppendingItConvertedWouldHoldIt)
{
    SessionScope scope(session);
    db->execScript("CREATE TABLE mixed (\"pk\" INTEGER PRIMARY KEY, \"ok\" INTEGER L, \"amt\" NUMERIC N(8,2),"
                   " \"fee\" NUMERIC Y, \"day\" TEXT D, \"at\" TEXT T, \"qty\" INTEGER I, \"code\" TEXT C(5),"
                   " \"note\" TEXT M, \"pic\" BLOB G);"
                   "INSERT INTO mixed VALUES (1, 0, 2, 3, '', '', 5, 'ab', 'x', x'');"
                   "INSERT INTO mixed VALUES (2, 7, 1.005, 1.23456, '2024-02-29', '2024-02-29 10:11:12', -7, '', '',"
                   " x'0001');"
                   "INSERT INTO mixed VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                   "INSERT INTO mixed VALUES (4, 2.5, '12.5x', '7', 20240101, '2024-03-01', 3.75, 12.5, 42, 'text');"
                   "INSERT INTO mixed VALUES (5, 'yes', -0.004, x'01', '2024-13-01', 1.5, 9000000000, 'toolong', x'00ff',"
                   " 3);"
                   "INSERT INTO mixed VALUES (6, -1, 99999.994, -2.00005, '', '2024-02-29 24:00:00', 0, 'abcde', NULL,"
                   " NULL);"
                   "CREATE TABLE wide (\"amt\" NUMERIC N(10,2));"
                   "INSERT INTO wide VALUES (1.5), (9999999.995);"
                   // Numbers met again, in runs and apart, as integers and as
                   // numbers, rounded by their field or kept as they are.
                   "CREATE TABLE again (\"r\" REAL N(8,2), \"n\" NUMERIC N(6,1));"
                   "INSERT INTO again VALUES (1.005, 2), (1.005, 2), (0.0, 2.0), (-0.0, 0.25), (0.0, 0.25), (1.005, 0),"
                   " (NULL, 0.0), (0.0, -0.0), (-0.0, 7), (2, 7.0), (2.0, 0.25), (0.125, NULL), (0.125, 99999.94);");
    const char* queries[] = {
        "SELECT * FROM mixed WHERE pk <= 3 OR pk = 6 ORDER BY pk",
        "SELECT * FROM mixed WHERE pk <> 4 ORDER BY pk",
        "SELECT * FROM mixed ORDER BY pk",
        "SELECT pk * 1.5 AS half, pk % 2 = 0 AS even, code || '' AS code2, '2024-01-0' || pk AS day2,"
        " '2024-01-01 0' || pk || ':00:00' AS at2, CASE WHEN amt > 0 THEN amt ELSE 0 END AS top, note || pk AS long,"
        " CASE WHEN pk < 3 THEN NULL ELSE pk END AS late, pk = 2 OR NULL AS maybe FROM mixed ORDER BY pk",
        "SELECT amt, fee FROM mixed WHERE pk <= 2 UNION ALL SELECT 123.456, 7",
        "SELECT amt FROM wide",
        "SELECT amt FROM wide WHERE amt < 2",
        // Date columns holding empty texts and nulls only.
        "SELECT day, at FROM mixed WHERE pk IN (1, 3, 6) ORDER BY pk",
        // An integer too wide for I after one that fits and has as many digits.
        "SELECT 1000000000 AS n UNION ALL SELECT 3000000000",
        "SELECT * FROM again ORDER BY rowid",
        "SELECT r, n, CASE WHEN rowid % 3 = 0 THEN 2 ELSE 2.0 END AS two, n * 1 AS expr FROM again ORDER BY rowid",
    };
    for (const char* sql : queries) {
        SCOPED_TRACE(sql);
        // The cells as SQLite answers them, one by one.
        std::vector<std::vector<Value>> raw;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db->handle(), sql, -1, &st, nullptr), SQLITE_OK);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto& row = raw.emplace_back();
            for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(SqliteTypes::readRaw(st, i));
        }
        sqlite3_finalize(st);
        ASSERT_EQ(rc, SQLITE_DONE);

        // The cells converted one by one and appended; or the error number
        // of the append that fails.
        const auto appended = [&](const Schema& schema) -> std::pair<CursorPtr, int> {
            const auto out = Cursor::create(schema, "e");
            try {
                for (std::vector<Value> row : raw) {
                    for (std::size_t i = 0; i < row.size(); ++i) row[i] = SqliteTypes::toField(schema[i], row[i]);
                    out->append(std::move(row));
                }
            } catch (const bkRuntimeError& e) {
                return {nullptr, e.number()};
            }
            return {out, 0};
        };
        CursorPtr c;
        try {
            c = db->select(sql, {}, nullptr, "q");
        } catch (const bkRuntimeError& e) {
            // The select fails only where appending the converted cells fails.
            const auto [none, failed] = appended(db->select(std::string(sql) + " LIMIT 0", {}, nullptr, "t")->schema());
            EXPECT_EQ(failed, e.number()) << e.what();
            continue;
        }
        const auto [expected, failed] = appended(c->schema());
        ASSERT_TRUE(expected) << "appending failed with " << failed << " where the select did not";
        ASSERT_EQ(c->reccount(), expected->reccount());
        for (RecNo r = 1; r <= c->reccount(); ++r)
            for (int f = 0; f < int(c->schema().size()); ++f) {
                const Value got = c->value(r, f), want = expected->value(r, f);
                EXPECT_EQ(got, want) << "row " << r << " " << c->schema()[std::size_t(f)].definition();
                if (got.kind() == Value::Kind::Number && want.kind() == Value::Kind::Number)
                    EXPECT_EQ(std::signbit(got.number()), std::signbit(want.number()))
                        << "row " << r << " " << c->schema()[std::size_t(f)].name;
            }
    }
}

// A declared logical, currency, date or date-time column comes back as its
// cells read one by one and converted would, whichever row first holds a
// value its field type does not take as it is (the first, one in the middle,
// the last) and whether the column keeps its declared type or is typed from
// its values; an edit keeps the cell read as the row's old value, and a
// column written back and read again holds the same cells.
TEST_F(SqliteSelectTest, DeclaredColumnsComeBackAsTheirCellsConvertedWhereverAnOddValueFalls)
{
    SessionScope scope(session);
    const struct {
        const char* declared;
        const char* values;
        const char* field;
    } cases[] = {
        {"INTEGER L", "(0), (1), (NULL), (1)", "V L"},
        {"INTEGER L", "(7), (0), (1)", "V L"},
        {"INTEGER L", "(0), (1), (-1), (1)", "V L"},
        {"INTEGER L", "(0), (1), (2.5)", "V N(3,1)"},
        {"INTEGER L", "(0), (7), (1), (2.5)", "V N(3,1)"},
        {"INTEGER L", "(1), ('yes'), (0)", "V C(3)"},
        {"INTEGER L", "(NULL), (NULL)", "V L"},
        {"NUMERIC Y", "(3), (1.25), (NULL), (-2)", "V Y"},
        {"NUMERIC Y", "(1.25), (1.23456), (7)", "V Y"},
        {"NUMERIC Y", "(0.1), (0.3), (99999.9999)", "V Y"},
        {"NUMERIC Y", "(3), (2000000000000), (1.5)", "V Y"},
        {"NUMERIC Y", "(3), (123456789012345.5)", "V Y"},
        {"REAL Y", "(1.5), (-0.0), (0.0), (2)", "V Y"},
        {"NUMERIC Y", "(3), (1.5), ('7'), ('x7')", "V C(3)"},
        {"NUMERIC Y", "(x'01'), (1.5)", "V C(3)"},
        // Values met again, in runs and apart.
        {"REAL Y", "(1.25), (1.25), (7.5), (NULL), (7.5), (1.25), (3), (1.25)", "V Y"},
        {"NUMERIC Y", "(1.25), (2), (1.25), (2), (1.23456), (1.25)", "V Y"},
        {"TEXT D", "('2024-02-29'), (''), (NULL), ('0001-01-01')", "V D"},
        {"TEXT D", "('2024-02-29'), ('2024-13-01')", "V C(10)"},
        {"TEXT D", "('2024-02-29'), (20240101), ('')", "V C(10)"},
        {"TEXT D", "(''), ('2024-02-29'), (x'01')", "V C(10)"},
        {"TEXT D", "('2024-02-29 10:11:12'), ('2024-02-29')", "V C(19)"},
        {"TEXT D", "('2024-02-29'), ('2024-02-29'), (''), ('2023-01-31'), ('2024-02-29'), ('2023-01-31')", "V D"},
        {"TEXT D", "('2024-02-29'), ('2024-02-29'), ('2024-02-30'), ('2024-02-29')", "V C(10)"},
        {"TEXT T", "('2024-02-29 10:11:12'), (''), (NULL), ('9999-12-31 23:59:59')", "V T"},
        {"TEXT T", "('2024-02-29 10:11:12'), ('2024-03-01')", "V C(19)"},
        {"TEXT T", "('2024-03-01'), ('2024-03-02'), ('')", "V T"},
        {"TEXT T", "('2024-02-29 10:11:12'), ('2024-02-29 24:00:00')", "V C(19)"},
        {"TEXT T", "(''), (1.5)", "V C(3)"},
        {"TEXT T", "('2024-02-29 10:11:12'), ('2024-02-29 10:11:12'), ('2024-02-29 10:11:13'), ('2024-02-29 10:11:12')",
         "V T"},
        {"TEXT T", "('2024-02-29 10:11:12'), ('2024-02-29 10:11:12'), ('2024-02-29 24:00:00')", "V C(19)"},
        {"TEXT C(5)", "('ab'), ('2024-01-01'), (NULL)", "V C(10)"},
        {"TEXT C(2)", "('ab'), (123.25), ('')", "V C(6)"},
        {"TEXT M", "('x'), (42), (x'00ff')", "V M"},
        {"NUMERIC N(8,2)", "(1.5), (-12345.125), (3)", "V N(9,2)"},
        {"NUMERIC N(8,2)", "(1.5), ('x'), (2.125)", "V C(5)"},
        {"INTEGER I", "(3), (3.75), (NULL)", "V N(4,2)"},
        {"INTEGER I", "(3), (9000000000)", "V N(10,0)"},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.declared) + " " + c.values;
        SCOPED_TRACE(where);
        db->execScript(std::string("DROP TABLE IF EXISTS odd; CREATE TABLE odd (\"v\" ") + c.declared +
                       "); INSERT INTO odd VALUES " + c.values + ";");
        const char* sql = "SELECT v FROM odd ORDER BY rowid";
        std::vector<Value> raw;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db->handle(), sql, -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) raw.push_back(SqliteTypes::readRaw(st, 0));
        sqlite3_finalize(st);

        const CursorPtr got = db->select(sql, {}, nullptr, "q");
        EXPECT_EQ(got->schema().fieldList(), c.field);
        ASSERT_EQ(got->reccount(), RecNo(raw.size()));
        const Field& f = got->schema()[0];
        for (RecNo r = 1; r <= got->reccount(); ++r) {
            const Value want = SqliteTypes::toField(f, raw[std::size_t(r - 1)]);
            const Value cell = got->value(r, 0);
            EXPECT_EQ(cell.kind(), want.kind()) << "row " << r;
            EXPECT_EQ(cell, want) << "row " << r;
            if (cell.isNumber() && want.isNumber()) EXPECT_EQ(std::signbit(cell.number()), std::signbit(want.number()));
        }

        // An edit of the last row that holds another value than the one put in.
        got->setBuffering(Buffering::Table);
        const bool text = f.type == FieldType::Character || f.type == FieldType::Memo;
        const Value blank = Schema::coerce(f, text ? Value("z") : Value::emptyOf(f.type));
        RecNo edited = got->reccount();
        while (edited > 0 && (got->value(edited, 0).isNull() || got->value(edited, 0) == blank)) --edited;
        if (edited > 0) {
            const Value read = got->value(edited, 0);
            got->goTo(edited);
            got->replace(0, blank);
            EXPECT_EQ(got->rowState(edited), RowState::Modified);
            EXPECT_EQ(got->oldValue(edited, 0), read);
            got->revertAll();
            EXPECT_EQ(got->value(edited, 0), read);
        }

        if (f.type == FieldType::Character || f.type == FieldType::Memo) continue;
        db->execScript(std::string("DROP TABLE IF EXISTS back; CREATE TABLE back (\"v\" ") + c.declared + ");");
        for (RecNo r = 1; r <= got->reccount(); ++r) db->exec("INSERT INTO back VALUES (?)", {got->value(r, 0)});
        const CursorPtr again = db->select("SELECT v FROM back ORDER BY rowid", {}, nullptr, "b");
        ASSERT_EQ(again->reccount(), got->reccount());
        for (RecNo r = 1; r <= got->reccount(); ++r) EXPECT_EQ(again->value(r, 0), got->value(r, 0)) << "row " << r;
    }
}

TEST_F(SqliteSelectTest, CurrencyColumnsCountAsAmountsInSql)
{
    SessionScope scope(session);
    auto all = db->select("SELECT sum(price) AS total, count(*) AS n FROM products", {}, nullptr, "t");
    auto cheap = db->select("SELECT sku FROM products WHERE price > 10 AND price < 13", {}, nullptr, "c");
    double expected = 0;
    auto rows = db->select("SELECT price FROM products", {}, nullptr, "p");
    for (RecNo r = 1; r <= rows->reccount(); ++r) expected += rows->value(r, 0).toDouble();
    EXPECT_NEAR(all->value(1, 0).toDouble(), expected, 1e-9);
    EXPECT_EQ(cheap->reccount(), 1); // 12.50, compared as an amount, not as 125000 units
}

TEST_F(SqliteSelectTest, JoinOfTableAndCursorMatchesOnTrimmedText)
{
    SessionScope scope(session);
    // Padded in the cursor, digits only: must still meet the table's text.
    openCursor("sku C(20), qty N(8,2)", "incoming", {{"00123", 2.5}, {"B-2", 10.0}, {"nope", 1.0}});
    auto c = db->select("SELECT p.sku, p.name, i.qty FROM products p JOIN incoming i ON i.sku = p.sku ORDER BY p.sku");
    EXPECT_EQ(c->schema().fieldList(), "SKU C(12),NAME C(30),QTY N(8,2)");
    ASSERT_EQ(c->reccount(), 2);
    EXPECT_EQ(c->value(1, 1), Value(std::string("Hat") + std::string(27, ' ')));
    EXPECT_EQ(c->value(1, 2), Value(2.5));
    EXPECT_EQ(c->value(2, 0), Value("B-2         "));
}

TEST_F(SqliteSelectTest, UnionAllOfTwoCursorsKeepsDeclaredTypes)
{
    SessionScope scope(session);
    openCursor("code C(5), amount N(10,2), day D, ok L, fee Y", "a",
               {{"x", 1.25, Date::fromYmd(2024, 1, 2), true, Currency::fromUnits(5)}});
    openCursor("code C(5), amount N(10,2), day D, ok L, fee Y", "b",
               {{"yy", -3.5, Date{}, false, Currency::fromUnits(-70000)}, {"zzz", Value(), Value(), Value(), Value()}});
    auto c = db->select("SELECT code, amount, day, ok, fee FROM a UNION ALL SELECT code, amount, day, ok, fee FROM b");
    EXPECT_EQ(c->schema().fieldList(), "CODE C(5),AMOUNT N(10,2),DAY D,OK L,FEE Y");
    ASSERT_EQ(c->reccount(), 3);
    EXPECT_EQ(c->value(1, 2), Value(Date::fromYmd(2024, 1, 2)));
    EXPECT_EQ(c->value(1, 3), Value(true));
    EXPECT_EQ(c->value(2, 2), Value(Date{}));
    EXPECT_EQ(c->value(2, 4), Value(Currency::fromUnits(-70000)));
    EXPECT_TRUE(c->value(3, 1).isNull());
    EXPECT_TRUE(c->value(3, 2).isNull());
}

TEST_F(SqliteSelectTest, UnionWidensACharacterColumnRatherThanCutting)
{
    SessionScope scope(session);
    openCursor("code C(3)", "a", {{"abc"}});
    openCursor("code C(8)", "b", {{"abcdefgh"}});
    auto c = db->select("SELECT code FROM a UNION ALL SELECT code FROM b");
    EXPECT_EQ(c->schema().fieldList(), "CODE C(8)");
    EXPECT_EQ(c->value(2, 0), Value("abcdefgh"));
}

// Each numeric column takes the widest width and the most decimals of its parts.
TEST_F(SqliteSelectTest, UnionAllTakesTheWidestNumericOfItsParts)
{
    SessionScope scope(session);
    openCursor("n N(5,0), q N(4,1)", "a", {{2.0, 1.5}});
    openCursor("n N(10,2), q N(3,0)", "b", {{3.75, 100.0}});
    auto c = db->select("SELECT n, q FROM a UNION ALL SELECT n, q FROM b");
    EXPECT_EQ(c->schema().fieldList(), "N N(10,2),Q N(5,1)"); // 100 needs the whole digits of N(3,0)
    ASSERT_EQ(c->reccount(), 2);
    EXPECT_EQ(c->value(2, 0), Value(3.75));
    EXPECT_EQ(c->value(2, 1), Value(100.0));
    // Also when the part with more decimals has no row.
    openCursor("n N(12,3)", "none", {});
    auto d = db->select("SELECT n FROM a UNION ALL SELECT n FROM none ORDER BY 1");
    EXPECT_EQ(d->schema().fieldList(), "N N(12,3)");
    // A count that outgrows 32 bits is a number, not an integer field it could not fit.
    auto big = db->select("SELECT 5000000000 AS n UNION ALL SELECT 1");
    EXPECT_EQ(big->schema()[0].type, FieldType::Numeric);
    EXPECT_EQ(big->value(1, 0), Value(5000000000.0));
}

TEST_F(SqliteSelectTest, ExpressionColumnsAreTypedFromTheirValues)
{
    SessionScope scope(session);
    struct Case {
        const char* expr;
        const char* fields;
    } const cases[] = {
        {"count(*)", "EXP_1 I"},
        {"max(pk) AS top", "TOP I"},
        {"sku || '/' || name", "EXP_1 C(9)"},
        {"pk * 1.5", "EXP_1 N(3,1)"},
        {"max(added)", "EXP_1 D"},
        {"NULL AS blank", "BLANK C(1)"},
        {"substr(name, 1, 2) AS nm", "NM C(2)"},
        {"upper(name) AS big", "BIG C(4)"},
        // Integers beyond I take the digits and sign of the widest, on either side of zero.
        {"CASE pk WHEN 1 THEN 5000000000 WHEN 2 THEN -9000000000 ELSE 7 END AS wide", "WIDE N(11,0)"},
        {"CASE pk WHEN 1 THEN 'ab' WHEN 2 THEN -12345 ELSE 99 END AS mixed", "MIXED C(6)"},
        {"CASE pk WHEN 2 THEN 2.25 ELSE 0.0 END AS amount", "AMOUNT N(4,2)"},
        {"CASE pk WHEN 1 THEN 'a' ELSE 0.0 END AS zero", "ZERO C(1)"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.expr);
        auto c = db->select(std::string("SELECT ") + cs.expr + " FROM products");
        EXPECT_EQ(c->schema().fieldList(), cs.fields);
    }
    auto longText = db->select("SELECT printf('%300s', 'x') AS t");
    EXPECT_EQ(longText->schema()[0].type, FieldType::Memo);
}

TEST_F(SqliteSelectTest, LanguageFunctionsRunInSql)
{
    SessionScope scope(session);
    struct Case {
        const char* sql;
        Value want;
    } const cases[] = {
        {"SELECT alltrim('  ab  ')", Value("ab")},
        {"SELECT padl('7', 3, '0')", Value("007")},
        {"SELECT year(added) FROM products WHERE sku = 'B-2'", Value(int64_t{2023})},
        {"SELECT dtos(added) FROM products WHERE sku = '00123'", Value("20240229")},
        {"SELECT strtran(name, 'o', '0') FROM products WHERE sku = 'A-1'", Value("C0at")},
        {"SELECT max(3, 9, 4)", Value(int64_t{9})},
        {"SELECT max(pk) FROM products", Value(int64_t{3})}, // the aggregate stays SQL's
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.sql);
        auto c = db->select(cs.sql);
        ASSERT_EQ(c->reccount(), 1);
        Value got = c->value(1, 0);
        if (got.isText()) got = Value(std::string(rtrimView(got.text())));
        EXPECT_EQ(got, cs.want);
    }
    // Over a cursor len() of a C(n) field is n, as over the cursor itself.
    openCursor("sku C(10), note M", "items", {{"AB", "x  "}});
    auto lens = db->select("SELECT len(sku) AS n, len(alltrim(sku)) AS t, len(note) AS m, "
                           "length(sku) AS sqlite FROM items");
    EXPECT_EQ(lens->value(1, 0), Value(int64_t{10}));
    EXPECT_EQ(lens->value(1, 1), Value(int64_t{2}));
    EXPECT_EQ(lens->value(1, 2), Value(int64_t{3}));
    EXPECT_EQ(lens->value(1, 3), Value(int64_t{2})); // SQLite's own sees the stored text
    EXPECT_EQ(db->scalar("SELECT count(*) FROM items WHERE sku = 'AB'"), Value(int64_t{1}));
    // SQLite's built-ins keep their meaning where the language's take other counts.
    EXPECT_EQ(db->scalar("SELECT date('now')"), Value(dtos(Date::today()).insert(4, "-").insert(7, "-")));
    EXPECT_EQ(db->scalar("SELECT date('2024-01-31', '+1 day')"), Value("2024-02-01"));
    EXPECT_EQ(db->scalar("SELECT dtos(date(2024, 1, 31))"), Value("20240131"));
    EXPECT_EQ(db->scalar("SELECT datetime('2024-01-31 10:00:00', '+1 hour')"), Value("2024-01-31 11:00:00"));
    EXPECT_EQ(db->scalar("SELECT trim('xxabxx', 'x')"), Value("ab"));
    EXPECT_EQ(db->scalar("SELECT round(2.5)"), Value(3.0));
    // A fault inside a function comes back with its own number.
    EXPECT_EQ(test::errorNumber([&] { db->select("SELECT left('abc')"); }), err::SyntaxError);
    EXPECT_NE(test::errorNumber([&] { db->select("SELECT chr('x')"); }), 0);
}

// A function may run a statement whose functions take more arguments than
// it did: each call still sees its own arguments, after the inner ones too.
TEST_F(SqliteSelectTest, AFunctionRunningAStatementKeepsItsOwnArguments)
{
    SessionScope scope(session);
    auto joined = [](const std::vector<Value>& a) {
        std::string out;
        for (const Value& v : a) out += (out.empty() ? "" : "+") + std::string(rtrimView(v.toString()));
        return out;
    };
    Functions::add({"wxJoinArgs", 0, -1, [joined](const std::vector<Value>& a) { return Value(joined(a)); }});
    SqliteDatabase* database = db.get();
    Functions::add({"wxOuterArgs", 2, 2, [database, joined](const std::vector<Value>& a) {
                        const Value inner = database->scalar("SELECT wxJoinArgs('x', 'y', 'z', 'w', wxJoinArgs(1, 2, 3))");
                        return Value(joined(a) + "/" + inner.text());
                    }});
    auto c = db->select("SELECT wxOuterArgs(name, sku), wxJoinArgs(sku) FROM products ORDER BY pk");
    ASSERT_EQ(c->reccount(), 3);
    const char* want[][2] = {{"Hat+00123/x+y+z+w+1+2+3", "00123"}, {"Coat+A-1/x+y+z+w+1+2+3", "A-1"},
                             {"Sock+B-2/x+y+z+w+1+2+3", "B-2"}};
    for (RecNo r = 1; r <= 3; ++r) {
        EXPECT_EQ(rtrim(c->value(r, 0).text()), want[r - 1][0]);
        EXPECT_EQ(rtrim(c->value(r, 1).text()), want[r - 1][1]);
    }
    // A call that fails leaves the next ones their arguments.
    EXPECT_NE(test::errorNumber([&] { db->select("SELECT wxOuterArgs(left('abc'), sku) FROM products"); }), 0);
    EXPECT_EQ(rtrim(db->scalar("SELECT wxOuterArgs('p', 'q')").text()), "p+q/x+y+z+w+1+2+3");
}

// A function added by a library above may read what changes from row to
// row: a call of it runs for every row even with constant arguments, however
// it was described; the language's own give the same on every row.
TEST_F(SqliteSelectTest, AnAddedFunctionRunsForEveryRowEvenWithConstantArguments)
{
    SessionScope scope(session);
    auto calls = std::make_shared<int>(0);
    FunctionDef counted{"wxCountedCall", 1, 1, [calls](const std::vector<Value>&) { return Value(int64_t{++*calls}); }};
    counted.deterministic = true;
    Functions::add(counted);
    auto c = db->select("SELECT wxCountedCall('x') AS n, padr('', 3) AS blank, upper('ab') AS u FROM products ORDER BY pk");
    ASSERT_EQ(c->reccount(), 3);
    EXPECT_EQ(*calls, 3);
    for (RecNo r = 1; r <= 3; ++r) {
        EXPECT_EQ(c->value(r, 0), Value(int64_t{r}));
        EXPECT_EQ(c->value(r, 1).text(), "   ");
        EXPECT_EQ(c->value(r, 2).text(), "AB");
    }
}

TEST_F(SqliteSelectTest, DeletedRowsOfACursorAreHiddenWhileTheSessionHidesThem)
{
    SessionScope scope(session);
    auto c = openCursor("n I", "nums", {{1}, {2}, {3}});
    c->deleteRow(2);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM nums"), Value(int64_t{2}));
    session.settings().deleted = false;
    EXPECT_EQ(db->scalar("SELECT count(*) FROM nums"), Value(int64_t{3}));
}

TEST_F(SqliteSelectTest, CursorsFollowTheSessionsWorkAreas)
{
    SessionScope scope(session);
    openCursor("n I", "tmp", {{1}});
    EXPECT_EQ(db->scalar("SELECT sum(n) FROM tmp"), Value(int64_t{1}));
    // Replaced by a cursor of another structure under the same alias.
    session.close("tmp");
    openCursor("n I, m I", "tmp", {{5, 6}, {7, 8}});
    EXPECT_EQ(db->scalar("SELECT sum(m) FROM tmp"), Value(int64_t{14}));
    session.close("tmp");
    EXPECT_EQ(test::errorNumber([&] { db->scalar("SELECT * FROM tmp"); }), err::SyntaxError);
    // A table of the catalogue wins over a cursor of the same name.
    openCursor("x I", "products", {{1}});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM products"), Value(int64_t{3}));
}

TEST_F(SqliteSelectTest, ValuesAreBoundNeverPasted)
{
    SessionScope scope(session);
    Params named;
    named.set("sku", Value("A-1  "));         // padded as a cursor gives it
    named.set("evil", Value("x' OR '1'='1")); // stays a value
    EXPECT_EQ(db->scalar("SELECT name FROM products WHERE sku = :sku", {}, &named), Value("Coat"));
    EXPECT_TRUE(db->scalar("SELECT name FROM products WHERE sku = :evil", {}, &named).isNull());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM products WHERE added > ?", {Value(Date::fromYmd(2024, 1, 1))}),
              Value(int64_t{1}));
    EXPECT_EQ(test::errorNumber([&] { db->scalar("SELECT :missing", {}, &named); }), err::VariableNotFound);
    EXPECT_EQ(test::errorNumber([&] { db->scalar("SELECT ?, ?", {Value(1)}); }), err::VariableNotFound);
}

// Texts and needles on which holds_text and holds_text_mask are judged
// against the library's LIKE: case variants, links sharing their beginning,
// a NUL inside a text, blobs, bytes that are not UTF-8, accented letters,
// numbers, empty texts and nulls.
const char* const kTextsAndNeedles =
    "CREATE TABLE texts (t);"
    "INSERT INTO texts VALUES ('@templateGun@'), ('x @TEMPLATEgun@ y'), ('@templateGunsmith@'),"
    " ('@templateGu'), ('<p>Made here.</p>@templateOther@<p>End.</p>'), (''), (NULL), (12345), (1.5),"
    " ('aaab'), ('Ab'), (CAST(x'61620063' AS TEXT)), (x'4775e6'), (x'616263'),"
    " (CAST(x'c0c147554e' AS TEXT)), ('caf' || char(233) || ' GUN'), ('@templateGun@@templateGun@'),"
    " ('x' || char(223) || 'GUN' || char(223)), (' '), (CAST(x'6162004067' AS TEXT));"
    "CREATE TABLE needles (n);"
    "INSERT INTO needles VALUES ('@templateGun@'), ('gun'), ('GUN'), ('G'), (''), ('ab'), ('aab'),"
    " ('c'), ('5'), ('1.5'), ('23'), ('Made here.'), ('[x]'), ('@'), (' '), ('@templateGun@@'),"
    " ('End.</p>'), ('@templateGunsmith@x'), (NULL);";

// holds_text answers exactly as the library's LIKE '%needle%' does, or'd
// over its texts, for every needle of plain characters: ASCII letters in
// either case, other bytes as they are, a text only up to a NUL, blobs,
// nulls and numbers as LIKE takes them.
TEST_F(SqliteSelectTest, HoldsTextAnswersAsLikeDoesForAPlainNeedle)
{
    SessionScope scope(session);
    db->execScript(kTextsAndNeedles);
    const auto count = [&](const std::string& where) {
        return db->scalar("SELECT count(*) FROM texts a, texts b, needles WHERE " + where).toInt();
    };
    EXPECT_EQ(count("holds_text(n, a.t) IS NOT (a.t LIKE '%' || n || '%')"), 0);
    EXPECT_EQ(count("holds_text(n, a.t, b.t) IS NOT (a.t LIKE '%' || n || '%' OR b.t LIKE '%' || n || '%')"), 0);
    // Each answer comes up, so that the comparisons say something.
    for (const char* answer : {"= 1", "= 0", "IS NULL"}) EXPECT_GT(count("holds_text(n, a.t) " + std::string(answer)), 0) << answer;

    // A needle LIKE would read otherwise is refused, and one too long for
    // LIKE fails as LIKE does.
    for (const char* needle : {"Gun%", "Gun_1", "caf\xc3\xa9", "a\tb"}) {
        SCOPED_TRACE(needle);
        EXPECT_THROW(db->scalar("SELECT holds_text(?, 'x')", {Value(needle)}), bkRuntimeError);
    }
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    for (const char* sql : {"SELECT holds_text(?, 'x')", "SELECT 'x' LIKE '%' || ? || '%'"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db->scalar(sql, {Value("12345678")}), Value(int64_t{0}));
        EXPECT_THROW(db->scalar(sql, {Value("123456789")}), bkRuntimeError);
    }
}

// holds_text_mask sets the bit of each needle that one of the texts holds
// as LIKE '%needle%' finds it, whatever the other needles are and whichever
// text holds it; a null needle is held nowhere.
TEST_F(SqliteSelectTest, HoldsTextMaskSetsTheBitOfEachNeedleLikeFinds)
{
    SessionScope scope(session);
    db->execScript(kTextsAndNeedles);
    const auto count = [&](const std::string& where) {
        return db->scalar("SELECT count(*) FROM texts a, texts b, needles x, needles y WHERE " + where).toInt();
    };
    const std::string mask = "holds_text_mask(2, x.n, y.n, a.t, b.t)";
    for (const auto& [bit, needle] : {std::pair{"1", "x.n"}, std::pair{"2", "y.n"}}) {
        SCOPED_TRACE(needle);
        const std::string like = std::string("coalesce(a.t LIKE '%' || ") + needle + " || '%' OR b.t LIKE '%' || " +
                                 needle + " || '%', 0)";
        EXPECT_EQ(count("(" + mask + " & " + bit + " <> 0) IS NOT " + like), 0);
    }
    EXPECT_EQ(count(mask + " & ~3 <> 0"), 0);
    // Both bits, either and none come up, so that the comparisons say something.
    for (const char* answer : {"= 3", "= 1", "= 2", "= 0"}) EXPECT_GT(count(mask + " " + answer), 0) << answer;
    // Needles bound once for the whole statement, as a rename binds its
    // links, are kept from row to row: every row still gets its own answer.
    for (const auto& [first, second] : {std::pair{"@templateGun@", "@templateGunsmith@"}, std::pair{"@", "gun"},
                                        std::pair{"", "ab"}, std::pair{"G", "@templateGun@@"}}) {
        SCOPED_TRACE(std::string(first) + " / " + second);
        EXPECT_EQ(db->scalar("SELECT count(*) FROM texts a, texts b WHERE holds_text_mask(2, ?1, ?2, a.t, b.t) IS NOT"
                             " (coalesce(a.t LIKE '%' || ?1 || '%' OR b.t LIKE '%' || ?1 || '%', 0) +"
                             " 2 * coalesce(a.t LIKE '%' || ?2 || '%' OR b.t LIKE '%' || ?2 || '%', 0))",
                             {Value(first), Value(second)})
                      .toInt(),
                  0);
    }
    // Three needles over one text: each bit on its own.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM texts a, needles x, needles y, needles z WHERE"
                         " holds_text_mask(3, x.n, y.n, z.n, a.t) IS NOT"
                         " (coalesce(a.t LIKE '%' || x.n || '%', 0) + 2 * coalesce(a.t LIKE '%' || y.n || '%', 0) +"
                         " 4 * coalesce(a.t LIKE '%' || z.n || '%', 0))")
                  .toInt(),
              0);

    // A count that does not say how many needles come first, and a needle
    // LIKE would read otherwise, are refused; one too long for LIKE fails as
    // LIKE does.
    for (const char* sql :
         {"SELECT holds_text_mask(0, 'x')", "SELECT holds_text_mask(3, 'a', 'x')", "SELECT holds_text_mask(63, 'a', 'x')",
          "SELECT holds_text_mask('1', 'a', 'x')", "SELECT holds_text_mask(NULL, 'a', 'x')",
          "SELECT holds_text_mask(1, 'Gun%', 'x')", "SELECT holds_text_mask(2, 'Gun', 'a\tb', 'x')"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db->scalar(sql), bkRuntimeError);
    }
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    EXPECT_EQ(db->scalar("SELECT holds_text_mask(1, ?, 'x')", {Value("12345678")}), Value(int64_t{0}));
    EXPECT_THROW(db->scalar("SELECT holds_text_mask(1, ?, 'x')", {Value("123456789")}), bkRuntimeError);
}

TEST(SqliteDatabase, JournalModeFollowsTheFileSystem)
{
    struct Case {
        long fsType;
        bool network;
    } const cases[] = {{0x6969, true}, {0x517B, true}, {static_cast<long>(0xFF534D42), true},
                       {static_cast<long>(0xFE534D42), true}, {0xEF53, false}, {0x01021994, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fsType);
        EXPECT_EQ(SqliteDatabase::isNetworkFileSystem(c.fsType), c.network);
    }
    char tmpl[] = "/tmp/wexmora-jm-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    DataSession s;
    {
        auto db = SqliteDatabase::open(std::string(tmpl) + "/x.wxdb", s.id(), {}, true);
        EXPECT_EQ(db->journalMode(), JournalMode::Wal);
        EXPECT_EQ(db->scalar("PRAGMA journal_mode"), Value("wal"));
    }
    std::filesystem::remove_all(tmpl);
}

TEST(SqliteDatabase, BusyDatabaseFailsAfterTheTimeLimit)
{
    char tmpl[] = "/tmp/wexmora-busy-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/x.wxdb";
    DataSession a, b;
    {
        SqliteOptions quick;
        quick.busyTimeoutMs = 50;
        auto first = SqliteDatabase::open(path, a.id(), quick, true);
        first->execScript("CREATE TABLE t (x INTEGER)");
        auto second = SqliteDatabase::open(path, b.id(), quick);
        SqliteDatabase::Transaction hold(*first);
        first->exec("INSERT INTO t VALUES (1)");
        EXPECT_EQ(test::errorNumber([&] { second->exec("INSERT INTO t VALUES (2)"); }), err::FileInUse);
    }
    std::filesystem::remove_all(tmpl);
}

TEST(SqliteTypes, DeclaredTypesRoundTrip)
{
    for (const char* def : {"A C(30)", "B N(10,2)", "C I", "D L", "E D", "F T", "G Y", "H M"}) {
        SCOPED_TRACE(def);
        const Field f = Schema::parse(def)[0];
        const auto back = SqliteTypes::fieldFromDeclaredType(SqliteTypes::declaredType(f), f.name);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->definition(), f.definition());
    }
    EXPECT_FALSE(SqliteTypes::fieldFromDeclaredType("TEXT", "x").has_value());
    EXPECT_EQ(SqliteTypes::fieldFromDeclaredType("INTEGER", "pk")->type, FieldType::Integer);
}

TEST(SqliteTypes, DatesAndStampsAreWrittenAsIsoText)
{
    const struct {
        Date date;
        const char* text;
    } dates[] = {
        {Date::fromYmd(2026, 12, 28), "2026-12-28"},
        {Date::fromYmd(1, 1, 1), "0001-01-01"},
        {Date::fromYmd(987, 6, 5), "0987-06-05"},
        {Date::fromYmd(9999, 12, 31), "9999-12-31"},
        {Date{}, ""},
    };
    for (const auto& k : dates) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(SqliteTypes::isoDate(k.date), k.text);
        if (!k.date.isEmpty())
            EXPECT_EQ(SqliteTypes::isoDateTime(DateTime::fromDate(k.date)), std::string(k.text) + " 00:00:00");
    }
    const struct {
        DateTime stamp;
        const char* text;
    } stamps[] = {
        {DateTime::fromParts(2026, 3, 4, 5, 6, 7), "2026-03-04 05:06:07"},
        {DateTime::fromParts(1999, 12, 31, 23, 59, 59), "1999-12-31 23:59:59"},
        {DateTime::fromParts(1970, 1, 1, 12, 0, 30), "1970-01-01 12:00:30"},
        {DateTime{}, ""},
    };
    for (const auto& k : stamps) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(SqliteTypes::isoDateTime(k.stamp), k.text);
    }
    // Past the four-digit years the year is written whole.
    Date far;
    far.days = 3'000'000;
    const std::string text = SqliteTypes::isoDate(far);
    EXPECT_EQ(text.rfind(std::to_string(far.year()) + "-", 0), 0u) << text;
    EXPECT_EQ(text.size(), std::to_string(far.year()).size() + 6);
}

// A date or date-time parameter is stored as its ISO text, whether numbered
// or named, each parameter's own text even when one statement binds several
// and runs again with others; an empty one is the empty text, not NULL.
TEST_F(SqliteSelectTest, StampParametersAreStoredAsTheirIsoText)
{
    SessionScope scope(session);
    db->execScript("CREATE TABLE stamps (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, \"d\" TEXT D, \"t\" TEXT T,"
                   " \"e\" TEXT D)");
    Date far;
    far.days = 3'000'000;
    const struct {
        Date d;
        DateTime t;
        Date e;
    } cases[] = {
        {Date::fromYmd(2026, 12, 28), DateTime::fromParts(2026, 3, 4, 5, 6, 7), Date::fromYmd(1999, 1, 2)},
        {Date{}, DateTime{}, Date::fromYmd(2024, 2, 29)},
        {Date::fromYmd(987, 6, 5), DateTime::fromParts(1970, 1, 1, 12, 0, 30), Date{}},
        {far, DateTime::fromDate(far), far},
    };
    const std::string insert = "INSERT INTO stamps (d, t, e) VALUES (?1, ?2, :e)";
    for (const auto& k : cases) {
        Params named;
        named.set("e", Value(k.e));
        db->exec(insert, {Value(k.d), Value(k.t)}, &named);
    }
    int64_t pk = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(SqliteTypes::isoDate(k.d));
        ++pk;
        const auto read = [&](const char* column) {
            return db->scalar(std::string("SELECT ") + column + " FROM stamps WHERE pk = ?", {Value(pk)});
        };
        EXPECT_EQ(read("d"), Value(SqliteTypes::isoDate(k.d)));
        EXPECT_EQ(read("t"), Value(SqliteTypes::isoDateTime(k.t)));
        EXPECT_EQ(read("e"), Value(SqliteTypes::isoDate(k.e)));
        EXPECT_EQ(read("typeof(d) || typeof(t) || typeof(e)"), Value("texttexttext"));
        EXPECT_EQ(read("length(d) || ',' || length(t) || ',' || length(e)"),
                  Value(std::to_string(SqliteTypes::isoDate(k.d).size()) + "," +
                        std::to_string(SqliteTypes::isoDateTime(k.t).size()) + "," +
                        std::to_string(SqliteTypes::isoDate(k.e).size())));
    }
    // A stamp compared in a select is its text as well.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM stamps WHERE d = ? AND t = ?",
                         {Value(Date::fromYmd(2026, 12, 28)), Value(DateTime::fromParts(2026, 3, 4, 5, 6, 7))}),
              Value(int64_t{1}));
}

// ---- statements kept for their text ----

TEST_F(SqliteSelectTest, AKeptStatementRunsWithEachCallsValues)
{
    SessionScope scope(session);
    const std::string bySku = "SELECT name FROM products WHERE sku = ?1";
    const struct {
        const char* sku;
        Value name;
    } cases[] = {{"A-1", Value("Coat")}, {"B-2", Value("Sock")}, {"none", Value()}, {"00123", Value("Hat")}};
    for (const auto& c : cases) EXPECT_EQ(db->scalar(bySku, {Value(c.sku)}), c.name) << c.sku;
    // The values of one run are gone in the next: a missing one is refused,
    // not taken from before.
    EXPECT_EQ(test::errorNumber([&] { db->scalar(bySku); }), err::VariableNotFound);

    const std::string insert = "INSERT INTO products (sku, name) VALUES (?1, ?2)";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db->exec(insert, {Value("N-" + std::to_string(i)), Value("New " + std::to_string(i))}), 1);
    auto added = db->select("SELECT sku, name FROM products WHERE sku LIKE 'N-%' ORDER BY sku", {}, nullptr, "n");
    ASSERT_EQ(added->reccount(), 3);
    EXPECT_EQ(rtrim(added->value(3, 1).text()), "New 2");
    db->scalar(bySku, {Value("A-1")});
    const std::size_t kept = db->cachedStatements();
    for (int i = 0; i < 5; ++i) db->scalar(bySku, {Value("A-1")});
    EXPECT_EQ(db->cachedStatements(), kept);
}

TEST_F(SqliteSelectTest, AKeptStatementBindsNamedAndNumberedValuesOnEveryRun)
{
    SessionScope scope(session);
    // Numbered parameters out of their order, and a named one after them.
    const std::string sql = "SELECT count(*) FROM products WHERE (name = ?2 OR sku = :sku) AND price >= ?1";
    const struct {
        const char* sku;
        const char* name;
        double price;
        int64_t count;
    } runs[] = {{"A-1", "Sock", 0, 2}, {"A-1", "Sock", 50, 1}, {"none", "Hat", 0, 1}, {"none", "none", 0, 0}};
    for (const auto& run : runs) {
        Params named;
        named.set("sku", Value(run.sku));
        EXPECT_EQ(db->scalar(sql, {Value(run.price), Value(run.name)}, &named), Value(run.count)) << run.sku << run.name;
    }
    // The names stay known with the statement; their values do not.
    Params other;
    other.set("name", Value("Hat"));
    EXPECT_EQ(test::errorNumber([&] { db->scalar(sql, {Value(0.0), Value("Hat")}, &other); }), err::VariableNotFound);
    EXPECT_EQ(test::errorNumber([&] { db->scalar(sql, {Value(0.0)}, &other); }), err::VariableNotFound);
}

TEST_F(SqliteSelectTest, AKeptStatementFollowsSchemaChanges)
{
    SessionScope scope(session);
    const std::string row = "SELECT * FROM products WHERE pk = ?1";
    EXPECT_EQ(db->select(row, {Value(1)})->schema().size(), 5u);

    // A column added on this connection, and one by another connection to the file.
    db->execScript("ALTER TABLE products ADD COLUMN \"NOTE\" TEXT C(10) DEFAULT ''");
    EXPECT_EQ(db->select(row, {Value(1)})->schema().size(), 6u);
    {
        DataSession other;
        auto second = SqliteDatabase::open((dir / "riRadUdira.wxdb").string(), other.id());
        second->execScript("ALTER TABLE products ADD COLUMN \"SHELF\" TEXT C(4) DEFAULT 'B7'");
    }
    auto c = db->select(row, {Value(2)});
    ASSERT_EQ(c->schema().size(), 7u);
    EXPECT_EQ(rtrim(c->value(1, 6).text()), "B7");

    // The table made anew with other columns; then gone, which is a fault again.
    db->exec("DROP TABLE products");
    db->execScript("CREATE TABLE products (\"pk\" INTEGER PRIMARY KEY, \"CODE\" TEXT C(4) DEFAULT '')");
    db->exec("INSERT INTO products (pk, code) VALUES (1, 'X1')");
    c = db->select(row, {Value(1)});
    ASSERT_EQ(c->schema().size(), 2u);
    EXPECT_EQ(rtrim(c->value(1, 1).text()), "X1");
    db->execScript("DROP TABLE products");
    EXPECT_EQ(test::errorNumber([&] { db->select(row, {Value(1)}); }), err::SyntaxError);
}

TEST_F(SqliteSelectTest, AKeptStatementTypesEachRunsResultAnew)
{
    SessionScope scope(session);
    // One text run again and again: the bound value decides its column at
    // each run, the declared NAME keeps its field until the table declares
    // another one (here from another connection, unseen by this one).
    const std::string text = "SELECT ?1 AS v, name FROM products WHERE pk = ?2";
    const struct {
        Value v;
        const char* fields;
    } runs[] = {
        {Value("ab"), "V C(2),NAME C(30)"},      {Value("abcdef"), "V C(6),NAME C(30)"},
        {Value(int64_t(12)), "V I,NAME C(30)"},  {Value(1.25), "V N(4,2),NAME C(30)"},
        {Value("ab"), "V C(2),NAME C(30)"},
    };
    for (const auto& r : runs) {
        auto c = db->select(text, {r.v, Value(1)});
        EXPECT_EQ(c->schema().fieldList(), r.fields) << r.fields;
        ASSERT_EQ(c->reccount(), 1);
        EXPECT_EQ(rtrim(c->value(1, 1).text()), "Hat");
    }
    {
        DataSession other;
        auto second = SqliteDatabase::open((dir / "riRadUdira.wxdb").string(), other.id());
        second->execScript("DROP TABLE products");
        second->execScript("CREATE TABLE products (\"pk\" INTEGER PRIMARY KEY, \"NAME\" TEXT C(40) DEFAULT '')");
        second->exec("INSERT INTO products (pk, name) VALUES (1, 'Cap')");
    }
    auto c = db->select(text, {Value("ab"), Value(1)});
    EXPECT_EQ(c->schema().fieldList(), "V C(2),NAME C(40)");
    ASSERT_EQ(c->reccount(), 1);
    EXPECT_EQ(rtrim(c->value(1, 1).text()), "Cap");
}

TEST_F(SqliteSelectTest, AKeptStatementReadsTheCursorNowUnderItsAlias)
{
    SessionScope scope(session);
    const std::string all = "SELECT * FROM tmp";
    openCursor("n I", "tmp", {{1}, {2}});
    EXPECT_EQ(db->select(all)->reccount(), 2);
    session.close("tmp");
    openCursor("n I, m C(3)", "tmp", {{5, "x"}});
    auto c = db->select(all);
    ASSERT_EQ(c->schema().size(), 2u);
    ASSERT_EQ(c->reccount(), 1);
    EXPECT_EQ(c->value(1, 0), Value(int64_t{5}));
    session.close("tmp");
    EXPECT_EQ(test::errorNumber([&] { db->select(all); }), err::SyntaxError);
}

TEST_F(SqliteSelectTest, FaultsOfKeptStatementsAreStillReported)
{
    SessionScope scope(session);
    db->execScript("CREATE UNIQUE INDEX ix_products_sku ON products (sku)");
    const std::string insert = "INSERT INTO products (sku, name) VALUES (?1, ?2)";
    const struct {
        const char* sku;
        int error; // 0: written
    } runs[] = {{"A-1", err::FileAccessDenied}, {"C-3", 0}, {"C-3", err::FileAccessDenied}, {"D-4", 0}};
    for (const auto& r : runs) {
        const int n = test::errorNumber([&] { db->exec(insert, {Value(r.sku), Value("Any")}); });
        EXPECT_EQ(n, r.error) << r.sku;
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM products"), Value(int64_t{5}));

    // A fault of the language inside the statement keeps its own number at
    // every run, and the same text runs with good values after it.
    const std::string chr = "SELECT chr(?1)";
    const int first = test::errorNumber([&] { db->scalar(chr, {Value("x")}); });
    EXPECT_NE(first, 0);
    EXPECT_NE(first, err::FileAccessDenied);
    EXPECT_EQ(test::errorNumber([&] { db->scalar(chr, {Value("y")}); }), first);
    EXPECT_EQ(db->scalar(chr, {Value(65)}), Value("A"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(test::errorNumber([&] { db->scalar("SELECT nosuchcolumn FROM products"); }), err::SyntaxError);
}

TEST_F(SqliteSelectTest, AnInsertAnswersTheKeyOfTheRowItPutIn)
{
    SessionScope scope(session);
    // "products" holds rows 1 to 3; "log" is filled by a trigger with keys far above them.
    db->execScript("CREATE TABLE log (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, \"WHAT\" TEXT);"
                   "INSERT INTO log (pk, what) VALUES (900, 'start');"
                   "CREATE TRIGGER logged AFTER INSERT ON products BEGIN INSERT INTO log (what) VALUES (new.sku); END;"
                   "CREATE TABLE plain (\"pk\" INT PRIMARY KEY, \"NAME\" TEXT);"
                   "CREATE TABLE numbered (\"pk\" INTEGER PRIMARY KEY, \"NAME\" TEXT);"
                   "INSERT INTO numbered (pk, name) VALUES (40, 'first');"
                   "CREATE TABLE coded (\"pk\" TEXT PRIMARY KEY, \"NAME\" TEXT);"
                   "CREATE TABLE refused (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, \"NAME\" TEXT);"
                   "CREATE TRIGGER refuse BEFORE INSERT ON refused BEGIN SELECT RAISE(IGNORE); END;"
                   "CREATE TABLE shadowed (\"pk\" INTEGER PRIMARY KEY AUTOINCREMENT, \"NAME\" TEXT);"
                   "CREATE TEMP TABLE shadowed (\"pk\" INT, \"NAME\" TEXT);");
    struct Case {
        const char* what;
        const char* table;
        const char* sql;
        std::vector<Value> args;
        Value key;           // the answer
        const char* stored;  // the row's key as the table holds it
    };
    const Case cases[] = {
        {"a new key of its own, a trigger writing elsewhere", "products",
         "INSERT INTO products (sku, name) VALUES (?1, ?2)", {Value("C-3"), Value("Cap")}, Value(int64_t(4)),
         "SELECT pk FROM products WHERE sku = 'C-3'"},
        {"a key given by the caller", "products", "INSERT INTO products (pk, sku) VALUES (?1, ?2)",
         {Value(int64_t(70)), Value("D-4")}, Value(int64_t(70)), "SELECT pk FROM products WHERE sku = 'D-4'"},
        {"default values", "products", "INSERT INTO products DEFAULT VALUES", {}, Value(int64_t(71)),
         "SELECT max(pk) FROM products"},
        {"a row number key without AUTOINCREMENT", "numbered", "INSERT INTO numbered (name) VALUES (?1)",
         {Value("second")}, Value(int64_t(41)), "SELECT pk FROM numbered WHERE name = 'second'"},
        {"a key that is not the row number, left out", "plain", "INSERT INTO plain (name) VALUES (?1)",
         {Value("x")}, Value(), "SELECT pk FROM plain WHERE name = 'x'"},
        {"a text key", "coded", "INSERT INTO coded (pk, name) VALUES (?1, ?2)", {Value("A7"), Value("y")},
         Value("A7"), "SELECT pk FROM coded WHERE name = 'y'"},
        {"a row a trigger refuses", "refused", "INSERT INTO refused (name) VALUES (?1)", {Value("z")}, Value(),
         "SELECT pk FROM refused"},
        {"a temporary table in front of the file's", "shadowed", "INSERT INTO shadowed (name) VALUES (?1)",
         {Value("t")}, Value(), "SELECT pk FROM temp.shadowed WHERE name = 't'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db->insertKey(c.table, "pk", c.sql, c.args), c.key);
        EXPECT_EQ(db->scalar(c.stored), c.key);
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM log WHERE pk > 900"), Value(int64_t(3)));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM main.shadowed"), Value(int64_t(0)));
}

TEST_F(SqliteSelectTest, ATablesVersionMovesWheneverItsRowsMayHaveChanged)
{
    SessionScope scope(session);
    db->execScript("CREATE TABLE notes (\"pk\" INTEGER PRIMARY KEY, \"TEXT\" TEXT C(10) DEFAULT '')");
    const std::string file = (dir / "riRadUdira.wxdb").string();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool productsMove;
        bool notesMove;
    };
    const Case cases[] = {
        {"a read", [&] { db->scalar("SELECT count(*) FROM products"); }, false, false},
        {"a row of the other table", [&] { db->exec("INSERT INTO notes (text) VALUES ('x')"); }, false, true},
        {"an update", [&] { db->exec("UPDATE products SET name = 'Cap' WHERE sku = 'A-1'"); }, true, false},
        {"a delete without condition", [&] { db->exec("DELETE FROM notes"); }, false, true},
        {"a rollback to a savepoint",
         [&] {
             SqliteDatabase::Transaction outer(*db);
             {
                 SqliteDatabase::Transaction inner(*db);
             }
             outer.commit();
         },
         true, true},
        {"a commit by another connection",
         [&] {
             DataSession other;
             auto second = SqliteDatabase::open(file, other.id());
             second->exec("INSERT INTO notes (text) VALUES ('y')");
         },
         true, true},
        {"a commit by another connection between two write transactions of this one",
         [&] {
             {
                 SqliteDatabase::Transaction mine(*db);
                 db->exec("INSERT INTO notes (text) VALUES ('a')");
                 db->tableVersion("products");
                 mine.commit();
             }
             {
                 DataSession other;
                 auto second = SqliteDatabase::open(file, other.id());
                 second->exec("UPDATE products SET name = 'Hat' WHERE sku = 'A-1'");
             }
             SqliteDatabase::Transaction mine(*db);
             db->exec("INSERT INTO notes (text) VALUES ('b')");
             db->tableVersion("products");
             mine.commit();
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t products = db->tableVersion("products");
        const uint64_t notes = db->tableVersion("NOTES");
        c.change();
        EXPECT_EQ(db->tableVersion("Products") != products, c.productsMove);
        EXPECT_EQ(db->tableVersion("notes") != notes, c.notesMove);
    }
}

// Inside this connection's write transaction nobody else can commit, but a
// commit made before the transaction took the lock, or between two of them,
// still moves every table's version.
TEST_F(SqliteSelectTest, ATablesVersionSeesOtherCommitsAroundThisConnectionsTransactions)
{
    SessionScope scope(session);
    db->execScript("CREATE TABLE notes (\"pk\" INTEGER PRIMARY KEY, \"TEXT\" TEXT C(10) DEFAULT '')");
    const std::string file = (dir / "riRadUdira.wxdb").string();
    DataSession other;
    auto second = SqliteDatabase::open(file, other.id());
    const auto othersCommit = [&] { second->exec("INSERT INTO notes (text) VALUES ('o')"); };

    uint64_t products = db->tableVersion("products");
    othersCommit();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SqliteDatabase::Transaction tx(*db);
        const uint64_t locked = db->tableVersion("products");
        EXPECT_NE(locked, products) << "a commit before the lock was taken";
        EXPECT_EQ(db->tableVersion("products"), locked);
        db->exec("INSERT INTO notes (text) VALUES ('m')");
        EXPECT_EQ(db->tableVersion("products"), locked);
        const uint64_t notes = db->tableVersion("notes");
        db->exec("INSERT INTO notes (text) VALUES ('n')");
        EXPECT_NE(db->tableVersion("notes"), notes) << "this connection's own write";
        tx.commit();
        // Another commit between this transaction and the next, with no
        // look at the version in between.
        products = locked;
        othersCommit();
    }
}

// An integer column's width is that of its widest value, whatever the order
// the values come in and across the powers of ten and the sign.
TEST(SqlSelectColumnStats, IntegerWidthsAreThoseOfTheWidestValues)
{
    const int64_t big = int64_t(1) << 53;
    const struct {
        const char* name;
        std::vector<int64_t> values;
        int digits;    // the widest text, a sign included
        int intDigits; // as counted on the values' doubles
    } cases[] = {
        {"rising", {1, 2, 9, 10, 11, 99, 100, 101}, 3, 3},
        {"falling", {100000, 99999, 5, 0}, 6, 6},
        {"zero only", {0, 0}, 1, 1},
        {"a negative one wider", {5, -5, 7, -120}, 4, 4},
        {"negatives then a wider positive", {-9, -99, 1000}, 4, 4},
        // 9999999999999999 is 1e16 as a double.
        {"past 2^53", {big - 1, big, big + 1, 9999999999999999LL}, 16, 17},
        {"the largest", {std::numeric_limits<int64_t>::max(), 1}, 19, 19},
        {"the smallest", {std::numeric_limits<int64_t>::min()}, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlSelect::ColumnStats s;
        for (int64_t v : c.values) s.add(Value(v));
        EXPECT_EQ(s.maxNumberTextLen, c.digits);
        EXPECT_EQ(s.intDigits, c.intDigits);
        int naive = 1;
        for (int64_t v : c.values) naive = std::max(naive, int(std::to_string(v).size()));
        EXPECT_EQ(s.maxNumberTextLen, naive);
    }
}
