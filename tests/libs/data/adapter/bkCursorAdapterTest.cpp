/*
 * Checks the catalogue adapter against a fresh SQLite file for each fixture test: merging of
 * conditions, aliases, records, editing, buffering and transactions. Products supplies what a
 * table class sets and overrides, with counters and switches that let a test steer the hooks. An
 * adapter reads rows into a cursor that the data session holds under its alias, and edits stay in
 * that cursor until a save, or a pointer move with row buffering, writes them. stored() reads the
 * file over a separate connection, which tells pending from written changes. Session and
 * transactions are closed after each test, so aliases and levels start anew.
 */
#include "bkCursorAdapter.h"
#include "bkSQLCursorAdapter.h"

#include "CatalogTransactions.h"
#include "DataTestSupport.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "registerDataClasses.h"

#include <functional>
#include <memory>

using namespace bk;


namespace {

using datatest::ensureApp;

// A catalogue table class as the catalogue writes them: alias, table, select
// and schema set before the creation runs.
class Products : public bkCursorAdapter {
public:
    // The application object has to exist before the adapter is used, so it is ensured first. The
    // select can be replaced by a test, while alias, table and schema stay the same.
    explicit Products(const std::string& db, const QString& select = QStringLiteral("select * from products"))
    {
        ensureApp();
        m_alias = QStringLiteral("products");
        m_tables = QStringLiteral("products");
        m_selectCmd = select;
        m_cursorSchema = QStringLiteral("PK I, SKU C(20), NAME C(40), PRICE N(10, 2), LASTSAVE T");
        m_cDatabase = QString::fromStdString(db);
    }
    // The flag is protected in the adapter, and this opens it to the tests.
    void setAutoQuery(bool on) { m_lAutoQuery = on; }
    // When set, its answer decides whether a query or count may run; when empty, everything is
    // allowed.
    std::function<bool()> preQuery;
    int preQueryCalls = 0;
    int cascadeDeletesCalls = 0;
    bool pendingAtCascade = false;
    QString connectionString;

protected:
    // Calls are counted before the answer is worked out, so refused attempts count as well.
    bool preQueryHook() override
    {
        ++preQueryCalls;
        return preQuery ? preQuery() : true;
    }
    void addTags() override
    {
        // A select need not deliver the key. The grouped select further down yields only "dear"
        // and "n", and tags on pk and sku would then name columns the cursor lacks.
        if (!cursor()->schema().has("pk")) return;
        addTag(QStringLiteral("pk"), QStringLiteral("pk"));
        addTag(QStringLiteral("sku"), QStringLiteral("sku"));
    }
    void cascadeDeletes(int64_t) override
    {
        ++cascadeDeletesCalls;
        pendingAtCascade = cursor()->isPending(cursor()->current());
    }
    QString buildConnectionString() override { return connectionString; }
    // The extra field marks records that went through this hook, so a test can tell a shaped
    // record from a bare one. It is off by default and leaves the other tests' records alone.
    void getRecordHook(const RecordPtr& record) override
    {
        if (shapeRecords) record->set("SHAPED", Value(true));
    }

public:
    bool shapeRecords = false;
};

struct Releaser {
    void operator()(bkCursorAdapter* a) const { a->release(); }
};
using AdapterPtr = std::unique_ptr<Products, Releaser>;

// One catalogue file per test, three products, and a data session of the
// test's own so no cursor is left for the next one.
class CursorAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's session is made current before anything else, because cursors and
        // transactions are looked up through the current session.
        m_scope = std::make_unique<SessionScope>(m_session);
        path = dir.file("catalogue.wxdb");
        SqliteBackend b(path, {}, true);
        TableDef def{"products",
                     {Field{"SKU", FieldType::Character, 20}, Field{"NAME", FieldType::Character, 40},
                      Field{"PRICE", FieldType::Numeric, 10, 2}, Field{"LASTSAVE", FieldType::DateTime, 8}},
                     {}};
        b.createTable(def);
        b.createTag("products", TagDef{"sku", "sku"});
        // The tag alone would not refuse a duplicate; this index does, and the refused-save test
        // needs it.
        b.exec("CREATE UNIQUE INDEX ux_products_sku ON products (sku)");
        // The keys are left to the database, which gives 1, 2 and 3 in this order. LASTSAVE starts
        // as empty text, so a stamp written later can be recognised.
        b.exec("INSERT INTO products (sku, name, price, lastsave) VALUES ('A1', 'Anvil', 10, ''), "
               "('B2', 'Bucket', 2.5, ''), ('C3', 'Chisel', 7, '')");
    }
    void TearDown() override
    {
        // Cursors go first, then the transactions they may have taken part in, and the session
        // stops being current last.
        m_session.closeAll();
        CatalogTransactions::closeAll();
        m_scope.reset();
    }
    AdapterPtr make(const QString& select = QStringLiteral("select * from products"))
    {
        AdapterPtr a(new Products(path, select));
        EXPECT_TRUE(a->init());
        return a;
    }
    // What the file holds, read on a connection of its own.
    Value stored(const std::string& sql)
    {
        // A separate connection does not see what another one has left uncommitted, so an open
        // transaction on the adapter's side stays invisible here.
        auto db = SqliteDatabase::open(path, 0, {}, false);
        return db->scalar(sql);
    }

    datatest::TempDir dir;
    std::string path;
    DataSession m_session;
    std::unique_ptr<SessionScope> m_scope;
};

// ---------------------------------------------------------------- query

struct MergeCase {
    // One select command, the condition to be merged into it, and the exact text that must come
    // out.
    const char* command;
    const char* condition;
    const char* expected;
};
// The new condition goes first and the old one is put in brackets after it. The cases vary what
// follows or surrounds the where: nothing, an order by, a subquery, a quoted text.
const MergeCase kMergeCases[] = {
    {"select * from products where price > 1", "sku = 'A1'",
     "select * from products where sku = 'A1' and (price > 1)"},
    {"select * from products", "sku = 'A1'", "select * from products where sku = 'A1'"},
    // The clauses after the condition stay after it.
    {"select * from products order by sku", "pk = 1", "select * from products where pk = 1 order by sku"},
    {"select * from products where price > 1 order by sku", "pk = 1",
     "select * from products where pk = 1 and (price > 1) order by sku"},
    // A where of a subquery or inside a text is not the select's own.
    {"select * from products where pk in (select pk from products where price > 5)", "pk = 1",
     "select * from products where pk = 1 and (pk in (select pk from products where price > 5))"},
    {"select * from products p where name <> 'where x'", "pk = 1",
     "select * from products p where pk = 1 and (name <> 'where x')"},
    // A condition that only looks contained is still applied.
    {"select * from products where pk = 10", "pk = 1", "select * from products where pk = 1 and (pk = 10)"},
};

TEST(CursorAdapterSelect, WhereIsMergedAsTheFirstTopLevelCondition)
{
    for (const auto& c : kMergeCases) {
        SCOPED_TRACE(c.command);
        // The comparison is on exact text, so spacing and brackets matter as well as meaning.
        EXPECT_EQ(bkCursorAdapter::mergeWhere(QString::fromLatin1(c.command), QString::fromLatin1(c.condition)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(CursorAdapterSelect, CleanupSelectFlattensTheCommand)
{
    // The semicolon at the line end is a continuation mark and is dropped. The line break and tab
    // after it become one blank, and runs of blanks shrink to one, which gives "a, b".
    EXPECT_EQ(bkCursorAdapter::cleanupSelect(QStringLiteral("select a,;\r\n\tb  from   t")),
              QStringLiteral("select a, b from t"));
}

TEST_F(CursorAdapterTest, QueryWithWhereSelectsTheRightRowsAndRestoresTheCommand)
{
    auto a = make(QStringLiteral("select * from products where pk = 2 or pk = 3"));
    // "pk = 1" is text of the old condition but not part of it.
    a->setCWhere(QStringLiteral("pk = 1"));
    // The merged condition is pk = 1 and (pk = 2 or pk = 3), which no row meets. Without the
    // brackets "and" would bind first and row 3 would be found.
    EXPECT_EQ(a->query(), 0);
    a->setCWhere(QStringLiteral("price > 5"));
    // Rows 2 and 3 pass the old condition with prices 2.5 and 7, and only 7 is above 5, so C3
    // remains.
    EXPECT_EQ(a->query(), 1);
    EXPECT_EQ(a->getValueTrim(QStringLiteral("sku")), Value("C3"));
    // Both property names must show the command as it was given. If a merged condition were kept
    // there, the next query would still be narrowed by it.
    EXPECT_EQ(a->property("selectCmd").toString(), QStringLiteral("select * from products where pk = 2 or pk = 3"));
    EXPECT_EQ(a->property("cSelectCMD").toString(), a->property("selectCmd").toString());

    a->setCWhere(QString());
    // An empty condition takes the filter off again and leaves the command's own where, which
    // finds rows 2 and 3.
    EXPECT_EQ(a->query(), 2);
}

TEST_F(CursorAdapterTest, QueryByPKKeepsItsConditionUntilChanged)
{
    auto a = make();
    EXPECT_EQ(a->queryByPK(2), 1);
    // A plain query() after queryByPK() repeats the key condition, so it answers 1 and not 3.
    EXPECT_EQ(a->query(), 1);
    EXPECT_EQ(a->getPK(), 2);
    EXPECT_EQ(a->cWhere(), QStringLiteral("pk = 2"));
    EXPECT_EQ(a->queryByPK(99), 0);
}

TEST_F(CursorAdapterTest, TopRecordsFetchesTheFirstKeysOnce)
{
    auto a = make(QStringLiteral("select * from products order by sku desc"));
    // The limit holds for one query: the first takes 2 of 3 rows and sets the property back to 0,
    // so the second reads all three.
    a->setProperty("nTopRecords", 2);
    EXPECT_EQ(a->query(), 2);
    EXPECT_EQ(a->property("nTopRecords").toInt(), 0);
    EXPECT_EQ(a->query(), 3);

    auto b = make();
    // This command has no order by, unlike the one above, so the limit has to bring an order of
    // its own.
    b->setProperty("nTopRecords", 2);
    EXPECT_EQ(b->query(), 2);
    EXPECT_EQ(b->countFor(QStringLiteral("pk = 3")), 0); // the lowest keys come first
}

TEST_F(CursorAdapterTest, GroupByIsAppendedOnce)
{
    auto a = make(QStringLiteral("select price > 5 as dear, count(*) as n from products"));
    a->setProperty("cGroupBy", QStringLiteral("1"));
    // Prices 10 and 7 are above 5 and 2.5 is not, so grouping by the first column gives two rows.
    // Without the group by, count(*) would fold the table into one.
    EXPECT_EQ(a->query(), 2);
}

TEST_F(CursorAdapterTest, RefusedPreQueryHookClosesTheCursor)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    const RecordPtr before = a->oRecord();
    a->preQuery = [] { return false; };
    // A refusal answers -1, which keeps it apart from a query that ran and found 0 rows. The
    // cursor of the earlier query is closed, but the record taken from it stays.
    EXPECT_EQ(a->query(), -1);
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(a->oRecord(), before);
}

TEST_F(CursorAdapterTest, FailedFillAnswersMinusOneWithoutRecord)
{
    auto a = make(QStringLiteral("select * from nosuchtable"));
    EXPECT_EQ(a->query(), -1);
    EXPECT_FALSE(a->isOpen());
    // A fill that fails leaves no record, in contrast to the refused hook above, where the old one
    // is kept.
    EXPECT_EQ(a->oRecord(), nullptr);
}

TEST_F(CursorAdapterTest, AliasInUseAndMemberAdaptersGetUniqueAliases)
{
    auto first = make();
    ASSERT_EQ(first->query(), 3);
    // The alias is already open in the session when this adapter is made, which is what earns it a
    // name of its own.
    auto second = make();
    const QString alias = second->alias();
    EXPECT_TRUE(alias.startsWith(QLatin1String("products_")));
    // The ten added characters are the underscore and nine more after it.
    EXPECT_EQ(alias.size(), QStringLiteral("products").size() + 10);
    EXPECT_EQ(second->cInstanceAlias(), alias);
    EXPECT_EQ(second->alias(), alias); // made once
    EXPECT_EQ(second->query(), 3);
    EXPECT_EQ(first->alias(), QStringLiteral("products"));
}

// An adapter that is to have an alias of its own, because the name was taken
// when it was made or because it was made a member, closes only its own
// cursor, never the one of the adapter that has the name.
TEST_F(CursorAdapterTest, AnAdapterDueAnAliasOfItsOwnClosesOnlyItsOwnCursor)
{
    // This one is made while the alias is still free, so nothing but the property set below
    // entitles it to a different alias.
    auto member = make();
    auto first = make();
    ASSERT_EQ(first->query(), 3);
    const CursorPtr read = first->cursor();
    // Made after the first adapter's query, so here the name is already taken at creation.
    auto taken = make();
    member->setProperty("lGenerateUniqueAlias", true);
    // Both adapters close before their alias has been read. A close that went by the plain name
    // "products" would hit the first adapter's cursor.
    for (bkCursorAdapter* other : {taken.get(), member.get()}) {
        other->cursorClose();
        EXPECT_NE(other->alias(), first->alias());
        EXPECT_EQ(first->cursor(), read);
    }
    // The first adapter's cursor still writes through it.
    ASSERT_TRUE(first->goto_(Value(int64_t(2))));
    first->replace(QStringLiteral("name"), Value("Pail"));
    ASSERT_TRUE(first->save());
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 2"), Value("Pail"));
}

TEST_F(CursorAdapterTest, AutoQueryFillsOnceOnTheFirstAliasRead)
{
    auto a = make();
    a->setAutoQuery(true);
    // Asking whether the cursor is open does not set off the automatic query; reading the alias
    // does.
    EXPECT_FALSE(a->isOpen());
    a->alias();
    a->alias();
    EXPECT_TRUE(a->isOpen());
    // The alias was read twice, but the hook ran once, so the second read did not fill again.
    EXPECT_EQ(a->preQueryCalls, 1);
    EXPECT_EQ(a->nFilterCount(), 3);
}

TEST_F(CursorAdapterTest, CountRowsAnswersAsAQueryWouldAndLeavesTheCursorAsItIs)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->skip(1);
    // A changed row is written first, as before a query, so the count sees it.
    a->replace(QStringLiteral("price"), Value(9.0));
    Params p;
    p.set("least", Value(5.0));
    a->setCWhere(QStringLiteral("price > :least"), p);
    // The prices are now 10, 9 and 7, all above 5. Counting before the write would give 2.
    EXPECT_EQ(a->countRows(), 3);
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 2"), Value(9.0));
    EXPECT_EQ(a->reccount(), 3) << "the rows read before stay";
    EXPECT_EQ(rtrim(a->getValue(QStringLiteral("sku")).toString()), "B2") << "and the pointer with them";

    a->preQuery = [] { return false; };
    // Refused and failed counts both answer -1, so 0 always means a count that found nothing.
    EXPECT_EQ(a->countRows(), -1);
    EXPECT_TRUE(a->isOpen()) << "a refused count closes nothing";

    auto broken = make(QStringLiteral("select * from nosuchtable"));
    EXPECT_EQ(broken->countRows(), -1);
    EXPECT_FALSE(broken->cErrorText().isEmpty());
}

TEST_F(CursorAdapterTest, AnAdapterThatOnlyCountsNeverClosesAnotherOnesCursor)
{
    auto reader = make();
    ASSERT_EQ(reader->query(), 3);
    auto counter = make();
    EXPECT_EQ(counter->countRows(), 3);
    // The counter never opened a cursor of its own. Closing it must find nothing to close rather
    // than fall back on the reader's cursor of the same table.
    counter->cursorClose();
    EXPECT_TRUE(reader->isOpen());
    EXPECT_EQ(reader->reccount(), 3);
}

TEST_F(CursorAdapterTest, AChangedUpdatableListIsFollowedByTheNextWrite)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    // Only the name may be written now. The price change below is accepted by the cursor but kept
    // out of the update, so the file still has 10.
    a->setProperty("updatableFieldList", QStringLiteral("name"));
    a->replace(QStringLiteral("name"), Value("Heavy anvil"));
    a->replace(QStringLiteral("price"), Value(99.0));
    ASSERT_TRUE(a->save());
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1"), Value("Heavy anvil"));
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 1"), Value(10.0)) << "not in the list";

    // An empty list lifts the restriction instead of forbidding every field, and the next save
    // writes the price again.
    a->setProperty("updatableFieldList", QString());
    a->replace(QStringLiteral("price"), Value(12.0));
    ASSERT_TRUE(a->save());
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 1"), Value(12.0));
}

// ---------------------------------------------------------------- record interface

TEST_F(CursorAdapterTest, AWriteFollowsTheFieldsOfTheCursorItWrites)
{
    // One adapter reading the table with its columns in other orders and
    // numbers: each save writes the changed columns of the cursor it has.
    auto a = make();
    struct Case {
        const char* select;
        const char* field;
        Value value;
    };
    // The changed column sits at a different position from one select to the next: price is
    // fourth, then name is second, then price is first, then sku is third. Positions remembered
    // from an earlier cursor would write the wrong column.
    const Case cases[] = {
        {"select pk, sku, name, price, lastsave from products", "price", Value(11.0)},
        {"select lastsave, price, pk, name, sku from products", "name", Value("Heavy anvil")},
        {"select price, sku, pk from products", "price", Value(13.0)},
        {"select name, pk, sku from products", "sku", Value("A9")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.select);
        // The same adapter is kept and only its command changes, so whatever it prepared for the
        // previous cursor is still around when the next save comes.
        a->setProperty("selectCmd", QString::fromLatin1(k.select));
        ASSERT_EQ(a->query(), 3);
        a->replace(QString::fromLatin1(k.field), k.value);
        ASSERT_TRUE(a->save());
        const Value got = stored(std::string("SELECT ") + k.field + " FROM products WHERE pk = 1");
        // Text may be padded to the column width and is trimmed before comparing; numbers are
        // compared as they are.
        EXPECT_EQ(got.isText() ? Value(rtrim(got.text())) : got, k.value);
    }
    // The values written in earlier rounds must still stand at the end, which shows that later
    // saves touched no other column.
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 1"), Value(13.0));
    EXPECT_EQ(rtrim(stored("SELECT name FROM products WHERE pk = 1").text()), "Heavy anvil");
    EXPECT_EQ(rtrim(stored("SELECT sku FROM products WHERE pk = 2").text()), "B2") << "no other row written";
}

TEST_F(CursorAdapterTest, TheCursorIsTheOneTheSessionHoldsUnderTheAliasNow)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    const std::string alias = a->alias().toStdString();
    const CursorPtr read = a->cursor();
    ASSERT_TRUE(read);
    EXPECT_EQ(a->cursor(), read);
    // Closed by someone else, replaced under the alias, the alias changed:
    // the adapter sees each at once.
    m_session.close(alias);
    // The adapter must not go on handing out the closed cursor, even though the test still holds a
    // pointer to it.
    EXPECT_EQ(a->cursor(), nullptr);
    auto other = Cursor::create("PK I, SKU C(20)", alias);
    other->append({Value(int64_t(7)), Value("Z9")});
    m_session.open(other);
    EXPECT_EQ(a->cursor(), other);
    auto third = Cursor::create("PK I, SKU C(20)", alias);
    // The alias is in use by the second cursor, so this one has to replace it rather than be
    // opened beside it.
    m_session.openReplacing(third);
    EXPECT_EQ(a->cursor(), third);
    a->setAlias(QStringLiteral("elsewhere"));
    // No cursor is open under the new alias yet. The one under the old alias no longer belongs to
    // this adapter.
    EXPECT_EQ(a->cursor(), nullptr);
    auto moved = Cursor::create("PK I", "elsewhere");
    m_session.open(moved);
    EXPECT_EQ(a->cursor(), moved);
    m_session.closeAll();
    EXPECT_EQ(a->cursor(), nullptr);
}

TEST_F(CursorAdapterTest, TheTableIsTheFirstOfTheListedTablesWithoutBlanks)
{
    auto a = make();
    struct TablesCase { const char* tables; const char* table; };
    // Blanks around a name are dropped, but an empty first entry is not passed over: ",photos"
    // gives an empty name and not "photos".
    const TablesCase cases[] = {
        {"products", "products"},
        {" products ", "products"},
        {"products,photos", "products"},
        {" products , photos", "products"},
        {",photos", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        a->setProperty("tables", QString::fromLatin1(c.tables));
        EXPECT_EQ(a->getTable(), QString::fromLatin1(c.table));
    }
}

TEST_F(CursorAdapterTest, NeutralResults)
{
    auto a = make();
    // Before the first query there is no cursor, and the calls answer with fixed values instead of
    // failing: 0 rows, -1 for tags and lengths, and an invalid variant for isTag().
    EXPECT_EQ(a->reccount(), 0);
    EXPECT_EQ(a->tagCount(), -1);
    EXPECT_FALSE(a->isTag(QStringLiteral("pk")).isValid());
    EXPECT_EQ(a->getFieldLen(QStringLiteral("sku")), -1);

    ASSERT_EQ(a->query(), 3);
    // An unknown field reads as null, so a caller cannot tell it from a field that holds null.
    EXPECT_TRUE(a->getValue(QStringLiteral("nosuchfield")).isNull());
    EXPECT_EQ(a->getFieldLen(QStringLiteral("sku")), 20);
    EXPECT_EQ(a->getFieldLen(QStringLiteral("nosuchfield")), -1);
    EXPECT_EQ(a->tagCount(), 2);
    // Tag names are matched without regard to case: the tag was added as "sku".
    EXPECT_TRUE(a->isTag(QStringLiteral("SKU")).toBool());
    EXPECT_EQ(a->getFieldList(), QStringLiteral("PK,SKU,NAME,PRICE,LASTSAVE"));
    EXPECT_EQ(a->getTable(), QStringLiteral("products"));
    // A failed seek from the first row: past the last row recno is the
    // count, and the pointer event makes nRecno null.
    EXPECT_EQ(a->nRecno().toInt(), 1);
    EXPECT_FALSE(a->seek(Value("ZZ"), QStringLiteral("sku")));
    EXPECT_EQ(a->recno(), a->reccount());
    EXPECT_EQ(a->oRecord(), nullptr);
    EXPECT_TRUE(a->nRecno().isNull());
}

TEST_F(CursorAdapterTest, KeyedValuesComeFromTheTable)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("name"), Value("Changed"));
    struct Case {
        int64_t key;
        Value expected;
    };
    // Key 1 has a pending change in the cursor, yet its stored name is expected. Key 99 does not
    // exist and gives a blank text rather than null.
    const Case cases[] = {{1, Value("Anvil")}, {99, Value(std::string(40, ' '))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Value v = a->getValue(QStringLiteral("name"), Value(c.key));
        // A value that is not text turns into "?", which matches neither expectation, so a null
        // answer for the missing key would fail here.
        EXPECT_EQ(v.isText() ? rtrim(v.text()) : std::string("?"), rtrim(c.expected.text()));
    }
    // Without a key the value comes from the current cursor row, with its pending change.
    EXPECT_EQ(a->getValueTrim(QStringLiteral("name")), Value("Changed"));
}

TEST_F(CursorAdapterTest, GetRecordBlankTrimAndByKey)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    const RecordPtr current = a->oRecord();
    // Asking for a blank record neither moves the pointer nor replaces the adapter's current
    // record, as the SKU comparison below shows.
    RecordPtr blank = a->getRecord(true);
    EXPECT_EQ(rtrim(blank->get("SKU").text()), "");
    EXPECT_EQ(blank->get("PRICE").toDouble(), 0.0);
    EXPECT_EQ(a->oRecord()->get("SKU"), current->get("SKU"));

    RecordPtr trimmed = a->getRecord(false, true);
    EXPECT_EQ(trimmed->get("SKU"), Value("A1"));
    // The trimmed record is a separate one: the adapter's own still has SKU at its full width of
    // 20.
    EXPECT_EQ(a->oRecord()->get("SKU").text().size(), 20u);

    RecordPtr byKey = a->getRecord(false, false, 3);
    EXPECT_EQ(rtrim(byKey->get("SKU").text()), "C3");
    // A record fetched by key becomes the adapter's current record while the cursor stays on row
    // 1. After such a call oRecord() and getPK() speak of different rows.
    EXPECT_EQ(rtrim(a->oRecord()->get("SKU").text()), "C3");
    EXPECT_EQ(a->getPK(), 1); // the pointer stays

    // A missing key gives no record at all, so a caller has to test the result before using it.
    EXPECT_EQ(a->getRecordByPK(99), nullptr);
    EXPECT_EQ(rtrim(a->getRecordByPK(2, true)->get("NAME").text()), "Bucket");
    EXPECT_EQ(a->getPK(), 1);
}

TEST_F(CursorAdapterTest, SetRecordLeavesIgnoredFieldsAlone)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    RecordPtr r = Record::make();
    // The key and the stamp are fields of the cursor but are ignored, and the last name is no
    // field at all. Only NAME may arrive in the row.
    r->set("PK", Value(int64_t(77)));
    r->set("LASTSAVE", Value(DateTime::fromParts(2020, 1, 1)));
    r->set("NAME", Value("Renamed"));
    r->set("NOTAFIELD", Value("x"));
    a->setRecord(r);
    EXPECT_EQ(a->getPK(), 1);
    EXPECT_TRUE(a->getValue(QStringLiteral("lastsave")).dateTime().isEmpty());
    EXPECT_EQ(a->getValueTrim(QStringLiteral("name")), Value("Renamed"));
}

TEST_F(CursorAdapterTest, FindTriesTheTagsAndRestoresTheOrderWhenNothingIsFound)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->setOrder(QStringLiteral("sku"));
    // The search fails under both tags, so the order set before it must be back afterwards.
    EXPECT_FALSE(a->find(Value("ZZ")));
    EXPECT_EQ(a->order(), QStringLiteral("sku"));
    EXPECT_TRUE(a->find(Value("2"))); // a number in text finds the numeric key
    // A successful search leaves the order on the tag that found the row, here pk instead of the
    // sku set before.
    EXPECT_EQ(a->order(), QStringLiteral("pk"));
    EXPECT_EQ(a->getPK(), 2);
}

// ---------------------------------------------------------------- editing

TEST_F(CursorAdapterTest, NewThenSaveStoresTheRowUnderTheGeneratedKey)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->new_();
    EXPECT_TRUE(a->lAdd());
    EXPECT_EQ(a->nFilterCount(), 4);
    // The new row carries key 0 until the save brings the generated one.
    EXPECT_EQ(a->getPK(), 0);
    a->replace(QStringLiteral("sku"), Value("D4"));
    a->replace(QStringLiteral("name"), Value("Drill"));
    ASSERT_TRUE(a->save());
    EXPECT_FALSE(a->lAdd());
    EXPECT_EQ(a->getPK(), 4);
    // The current record has to follow the save as well, or a form reading it would still see key
    // 0.
    EXPECT_EQ(a->oRecord()->get("PK").toInt(), 4);
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 4"), Value("Drill"));
    // The stamp went to the file with the row.
    EXPECT_NE(stored("SELECT lastsave FROM products WHERE pk = 4"), Value(""));
}

TEST_F(CursorAdapterTest, AnInsertHandsOutItsRowAndAnInsertRowOnlyWhetherItWorked)
{
    auto a = make();
    // With the hook switched on, every record the adapter hands out below can be checked for the
    // mark.
    a->shapeRecords = true;
    ASSERT_EQ(a->query(), 3);
    auto given = Record::make();
    given->set("sku", Value("D4"));
    given->set("name", Value("Drill"));
    // insert() answers with the record of the new row, so a caller need not ask for it. The fields
    // were set in lower case and are read back in upper case.
    const RecordPtr answer = a->insert(given);
    ASSERT_TRUE(answer);
    EXPECT_EQ(rtrim(answer->get("SKU").text()), "D4");
    EXPECT_EQ(rtrim(answer->get("NAME").text()), "Drill");
    EXPECT_TRUE(answer->get("SHAPED").toBool());
    ASSERT_TRUE(a->save());
    // The record of the saved row holds its key and stamp, shaped as any.
    ASSERT_TRUE(a->oRecord());
    EXPECT_EQ(a->oRecord()->get("PK").toInt(), 4);
    EXPECT_TRUE(a->oRecord()->get("LASTSAVE").isDateTime());
    EXPECT_FALSE(a->oRecord()->get("LASTSAVE").isEmpty());
    EXPECT_TRUE(a->oRecord()->get("SHAPED").toBool());

    given->set("sku", Value("E5"));
    given->set("name", Value("Edger"));
    // insertRow() tells only whether the row went in. The row becomes the current one all the
    // same, as the value read next shows.
    ASSERT_TRUE(a->insertRow(given));
    EXPECT_EQ(rtrim(a->getValue(QStringLiteral("sku")).text()), "E5");
    // What is asked for after it is the row as it stands.
    const RecordPtr row = a->getRecord();
    EXPECT_EQ(rtrim(row->get("NAME").text()), "Edger");
    EXPECT_TRUE(row->get("SHAPED").toBool());
    EXPECT_EQ(rtrim(a->oRecord()->get("SKU").text()), "E5");
    ASSERT_TRUE(a->save());
    EXPECT_EQ(stored("SELECT name FROM products WHERE sku = 'E5'"), Value("Edger"));
    // A second row of the same fields goes in by the same statement.
    given->set("sku", Value("F6"));
    ASSERT_TRUE(a->insertRow(given));
    ASSERT_TRUE(a->save());
    // Three rows from the set-up plus D4, E5 and F6 make 6.
    EXPECT_EQ(stored("SELECT count(*) FROM products"), Value(int64_t(6)));
    EXPECT_EQ(stored("SELECT name FROM products WHERE sku = 'F6'"), Value("Edger"));
}

TEST_F(CursorAdapterTest, NewThenMovingAwayLeavesAddMode)
{
    auto a = make();
    // With row buffering on, the move to the top would write the new row; switched off, the row
    // stays pending and the file keeps its 3 rows.
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->new_();
    a->goTop();
    EXPECT_FALSE(a->lAdd());
    EXPECT_EQ(stored("SELECT count(*) FROM products"), Value(int64_t(3)));
    // Still pending: the adapter is not released over it.
    a->goto_(Value(int64_t(4)));
    // The answer 1 counts the reverted row. The pointer has to be back on it first, because
    // cancel() works on the current row.
    EXPECT_EQ(a->cancel(), 1);
}

TEST_F(CursorAdapterTest, RefusedSaveKeepsItsChangesPending)
{
    auto a = make();
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->new_();
    a->replace(QStringLiteral("sku"), Value("A1")); // taken
    // The unique index refuses the second 'A1'. The adapter stays in add mode on the same row, so
    // the user can correct it.
    EXPECT_FALSE(a->save());
    EXPECT_TRUE(a->lAdd());
    Cursor& c = *a->cursor();
    // The cursor is looked at directly, because the pending state belongs to the row and not to
    // the adapter.
    ASSERT_TRUE(c.isPending(c.current()));
    EXPECT_EQ(a->nFilterCount(), 4);
    EXPECT_FALSE(a->getValue(QStringLiteral("lastsave")).dateTime().isEmpty()); // the stamp stays pending too

    a->replace(QStringLiteral("sku"), Value("E5"));
    EXPECT_TRUE(a->save());
    // The corrected save settles the row completely; a leftover pending mark would have it written
    // again by the next save.
    EXPECT_FALSE(c.hasPendingChanges());
    EXPECT_EQ(stored("SELECT count(*) FROM products WHERE sku = 'E5'"), Value(int64_t(1)));
}

TEST_F(CursorAdapterTest, RowBufferingCommitsWhenThePointerLeaves)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("name"), Value("Heavy anvil"));
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1"), Value("Anvil"));
    // Leaving the row is what saves it; no save() is called in this test.
    a->skip(1);
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1"), Value("Heavy anvil"));
    EXPECT_FALSE(a->cursor()->hasPendingChanges());
}

TEST_F(CursorAdapterTest, TableBufferingHoldsChangesUntilSave)
{
    auto a = make();
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("price"), Value(11.0));
    a->skip(1);
    a->replace(QStringLiteral("price"), Value(3.0));
    a->skip(1);
    // The file still holds 10 + 2.5 + 7 = 19.5, although two prices were changed and the pointer
    // has left both rows.
    EXPECT_EQ(stored("SELECT sum(price) FROM products"), Value(19.5));
    // The pointer stands on the unchanged third row, so the argument is what makes the save reach
    // the two changed ones. Then 11 + 3 + 7 gives 21.
    ASSERT_TRUE(a->save(true));
    EXPECT_EQ(stored("SELECT sum(price) FROM products"), Value(21.0));
}

TEST_F(CursorAdapterTest, CancelRevertsTheCurrentRow)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    // With nothing changed there is nothing to revert, and 0 is a normal answer.
    EXPECT_EQ(a->cancel(), 0);
    a->replace(QStringLiteral("name"), Value("Oops"));
    EXPECT_EQ(a->cancel(), 1);
    EXPECT_EQ(a->getValueTrim(QStringLiteral("name")), Value("Anvil"));
}

TEST_F(CursorAdapterTest, DeleteRunsTheCascadeFirstAndCommits)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    // The cascade hook runs only for adapters that ask for it, so the flag has to be set before
    // the delete.
    a->setProperty("lCascadeDeletes", true);
    a->skip(1);
    EXPECT_TRUE(a->delete_());
    EXPECT_EQ(a->cascadeDeletesCalls, 1);
    EXPECT_EQ(a->nFilterCount(), 2);
    // No save() follows the delete: the row is gone from the file as soon as delete_() has
    // returned.
    EXPECT_EQ(stored("SELECT count(*) FROM products WHERE pk = 2"), Value(int64_t(0)));
}

TEST_F(CursorAdapterTest, DeleteByCascadeBindsTheKey)
{
    {
        auto db = SqliteDatabase::open(path, 0, {}, false);
        // The doubled quote is SQL's way of writing one quote, so the stored key is O'Brien, just
        // as it is passed to the delete below.
        db->exec("INSERT INTO products (sku, name) VALUES ('O''Brien', 'Quote'), ('x', 'Other')");
    }
    auto a = make();
    // No query comes first, so the delete must not depend on rows in a cursor.
    a->deleteByCascade(QStringLiteral("sku"), Value("O'Brien"));
    EXPECT_EQ(stored("SELECT count(*) FROM products"), Value(int64_t(4)));
    EXPECT_EQ(stored("SELECT count(*) FROM products WHERE sku = 'O''Brien'"), Value(int64_t(0)));
    // The condition needed for the delete must not stay behind, or the next query would be
    // narrowed by it.
    EXPECT_TRUE(a->cWhere().isEmpty());

    // A key written to widen the condition is only a key.
    a->deleteByCascade(QStringLiteral("sku"), Value("x' or '1'='1"));
    EXPECT_EQ(stored("SELECT count(*) FROM products"), Value(int64_t(4)));
    EXPECT_EQ(a->query(), 4);
}

TEST_F(CursorAdapterTest, ChangePKOnlyWhenAllowed)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    // The flag is off by default, and a refused change is reported as false.
    EXPECT_FALSE(a->changePK(50));
    a->setProperty("lAllowPKChange", true);
    ASSERT_TRUE(a->changePK(50));
    EXPECT_EQ(a->getPK(), 50);
    // Changing the key writes to the file at once; the row keeps its other values, and only its
    // key goes from 1 to 50.
    EXPECT_EQ(stored("SELECT sku FROM products WHERE pk = 50"), Value("A1"));
    a->new_();
    a->replace(QStringLiteral("sku"), Value("N1"));
    ASSERT_TRUE(a->save());
    // The next key follows the highest in the table, 50, and not the number of rows.
    EXPECT_EQ(a->getPK(), 51);
}

TEST_F(CursorAdapterTest, RefreshReadsWhatOthersStored)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    {
        auto db = SqliteDatabase::open(path, 0, {}, false);
        db->exec("UPDATE products SET name = 'Elsewhere' WHERE pk = 1");
        db->exec("INSERT INTO products (sku) VALUES ('F6')");
    }
    // Rereads the current row only: the row added elsewhere does not appear until cursorRefresh()
    // reads the whole select again.
    ASSERT_TRUE(a->recordRefresh());
    EXPECT_EQ(rtrim(a->oRecord()->get("NAME").text()), "Elsewhere");
    // Values taken over from the file are not edits, so the refreshed row must not count as
    // changed.
    EXPECT_FALSE(a->cursor()->hasPendingChanges());
    ASSERT_TRUE(a->cursorRefresh());
    EXPECT_EQ(a->reccount(), 4);
    // The cursor was filled anew, so its tags have to be there again too.
    EXPECT_TRUE(a->isTag(QStringLiteral("sku")).toBool());
}

// ---------------------------------------------------------------- transactions

TEST_F(CursorAdapterTest, RollbackPutsCommittedRowsBackAsPending)
{
    auto a = make();
    // Row buffering is off so that rows put back as pending are not written by a mere pointer
    // move.
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->beginTransaction();
    EXPECT_EQ(a->transactionLevel(), 1);
    a->replace(QStringLiteral("name"), Value("Renamed"));
    ASSERT_TRUE(a->save());
    a->new_();
    a->replace(QStringLiteral("sku"), Value("N1"));
    ASSERT_TRUE(a->save());
    EXPECT_EQ(a->getPK(), 4);

    a->rollbackTransaction();
    EXPECT_EQ(a->transactionLevel(), 0);
    EXPECT_EQ(stored("SELECT count(*) FROM products"), Value(int64_t(3)));
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1"), Value("Anvil"));
    Cursor& c = *a->cursor();
    // One changed row and one new row, both saved inside the transaction, are pending again after
    // the rollback.
    EXPECT_EQ(c.pendingRows().size(), 2u);
    EXPECT_EQ(c.countFor("pk = 0 and sku = 'N1'"), 1); // the new row has no key again
    // The old value must be the one from the file, padded to the width of 40 (5 letters and 35
    // blanks). The next save compares against it, not against "Renamed".
    EXPECT_EQ(c.oldValue(1, "name"), Value(std::string("Anvil") + std::string(35, ' ')));

    // The form saves again and everything reaches the file.
    ASSERT_TRUE(a->save(2));
    // The argument 2 makes the save cover both pending rows, wherever the pointer stands.
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1"), Value("Renamed"));
    EXPECT_EQ(stored("SELECT count(*) FROM products WHERE sku = 'N1'"), Value(int64_t(1)));
    EXPECT_FALSE(c.hasPendingChanges());
}

TEST_F(CursorAdapterTest, AQueryInsideATransactionFindsItsRowsByTag)
{
    // Both adapters work in the same session, so the reader shares the writer's transaction and
    // can see rows that are not committed yet.
    auto writer = make();
    auto reader = make();
    ASSERT_EQ(writer->query(), 3);
    writer->beginTransaction();
    writer->new_();
    writer->replace(QStringLiteral("sku"), Value("N1"));
    ASSERT_TRUE(writer->save());
    // The second row gets a new sku, so the tag has to find it under B9 and no longer under B2.
    writer->goto_(Value(int64_t(2)));
    writer->replace(QStringLiteral("sku"), Value("B9"));
    ASSERT_TRUE(writer->save());

    // Filled at level 1 and again at level 2: each fill has its tags.
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner level" : "outer level");
        if (inner) reader->beginTransaction();
        // The three rows of the set-up and the uncommitted N1 make 4.
        ASSERT_EQ(reader->query(), 4);
        EXPECT_TRUE(reader->isTag(QStringLiteral("sku")).toBool());
        ASSERT_TRUE(reader->seek(Value("N1"), QStringLiteral("sku")));
        EXPECT_EQ(reader->getPK(), 4);
        EXPECT_TRUE(reader->seek(Value("B9"), QStringLiteral("sku")));
        EXPECT_FALSE(reader->seek(Value("B2"), QStringLiteral("sku")));
        // A number given as text reaches the numeric key here as well, which needs the pk tag of
        // this fill.
        EXPECT_TRUE(reader->find(Value("4")));
    }
    // Two levels are open after the loop, one begun by each adapter. This ends the inner one, and
    // the writer's call commits the outer one to the file.
    reader->endTransaction();
    writer->endTransaction();
    EXPECT_EQ(stored("SELECT count(*) FROM products WHERE sku IN ('N1', 'B9')"), Value(int64_t(2)));
}

TEST_F(CursorAdapterTest, InnerLevelsAreSavepoints)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->beginTransaction();
    a->replace(QStringLiteral("price"), Value(1.0));
    ASSERT_TRUE(a->save());
    a->beginTransaction();
    // The pointer moves to row 2 inside the inner level, so each level holds the change of a
    // different row.
    a->skip(1);
    a->replace(QStringLiteral("price"), Value(1.0));
    ASSERT_TRUE(a->save());
    // Takes back row 2 alone. The outer level lives on and is committed by the next call, so row 1
    // keeps 1.0 and row 2 returns to 2.5.
    a->rollbackTransaction();
    a->endTransaction();
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 1"), Value(1.0));
    EXPECT_EQ(stored("SELECT price FROM products WHERE pk = 2"), Value(2.5));
}

TEST_F(CursorAdapterTest, TheErrorManagerSeesTheSessionsLevels)
{
    auto a = make();
    ASSERT_EQ(a->query(), 3);
    a->beginTransaction();
    const auto all = TransactionLevels::all();
    // The list may hold entries of other sessions, so the match is made on the session's address
    // together with its level.
    const auto it = std::find_if(all.begin(), all.end(), [&](TransactionLevels* t) {
        return t->session() == &m_session && t->transactionLevel() == 1;
    });
    ASSERT_NE(it, all.end());
    (*it)->rollbackLevel();
    // Rolling back through the list entry lowers the level the adapter reports, so both look at
    // the same count.
    EXPECT_EQ(a->transactionLevel(), 0);
}

// ---------------------------------------------------------------- server flavour

TEST_F(CursorAdapterTest, ServerAdapterIsNotMadeWithoutAServerBackEnd)
{
    ensureApp();
    // The factory creates by class name, so the classes have to be registered before it is asked.
    bk::data::registerClasses();
    // The server class comes back as null when no connection can be made, while the native class
    // below is created without further settings.
    EXPECT_EQ(bkObjectFactory::createInstance(QStringLiteral("bkSQLCursorAdapter"), {}), nullptr);
    QObject* native = bkObjectFactory::createInstance(QStringLiteral("bkCursorAdapter"), {});
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->property("cDBType").toString(), QStringLiteral("native"));
    static_cast<bkCustom*>(native)->release();
}

TEST_F(CursorAdapterTest, DumpNeverShowsTheConnectionString)
{
    auto a = make();
    a->connectionString = QStringLiteral("Driver=x;Uid=sa;Pwd=hunter2");
    // The connection fails, but the string has been handed to the adapter by then. The dump is
    // searched afterwards for the password in it.
    EXPECT_FALSE(a->sqlconnect());
    EXPECT_FALSE(a->getObjectDump().contains(QLatin1String("hunter2")));
}

} // namespace
