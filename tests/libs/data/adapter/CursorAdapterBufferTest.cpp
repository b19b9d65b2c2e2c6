// The adapter's change buffer, pointer events and auto-query against a small
// catalogue file: what happens to pending rows when the cursor closes, is
// queried again, or the adapter goes, and what a rollback leaves.

#include "bkCursorAdapter.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "DataTestSupport.h"
#include "GridColumns.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "RecordingTargets.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"
#include "bkErrorMgr.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace bk;

namespace {

using datatest::ensureApp;

// A catalogue table class whose error hook keeps the faults and continues,
// as the error manager does when the user answers "continue".
class Stock : public bkCursorAdapter {
public:
    // Fills in settings only; make calls init afterwards, and the rows arrive with query or
    // auto-query.
    Stock(const std::string& db, const QString& schema)
    {
        ensureApp();
        m_alias = QStringLiteral("stock");
        m_tables = QStringLiteral("stock");
        m_selectCmd = QStringLiteral("select * from stock");
        m_cursorSchema = schema;
        m_cDatabase = QString::fromStdString(db);
    }
    void setAutoQuery(bool on) { m_lAutoQuery = on; }
    // The expression and the permission are separate, so a test can give the first and still
    // refuse the second.
    void setDedupe(const QString& expr, bool allowed)
    {
        setProperty("cDedupeExpr", expr);
        m_canDedupe = allowed;
    }
    std::vector<std::pair<int, QString>> faults;
    int addGridColumnsCalls = 0;
    int queries = 0;

protected:
    // Returning an empty answer lets the refused call come back to the test with its own result,
    // such as -1 from query.
    QString error(int errorNo, const QString& method, int, const QString& message) override
    {
        faults.emplace_back(errorNo, method + QStringLiteral(": ") + message);
        return {};
    }
    bool preQueryHook() override
    {
        ++queries;
        return true;
    }
    // With the usual schema this makes one tag, which is the count the auto-query cases expect and
    // the tag that the failed seek uses.
    void addTags() override
    {
        if (cursor()->schema().has("pk")) addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    }
    // The last argument, byName, is the tag of the second column. The first column has none, so
    // setupSelectGrid sets a tag for column 2 alone.
    void addGridColumns() override
    {
        ++addGridColumnsCalls;
        addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 80, QStringLiteral("textBox"));
        addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, QStringLiteral("textBox"),
                      QStringLiteral("byName"));
    }
    bool canDedupe() override { return m_canDedupe; }

private:
    bool m_canDedupe = false;
};

// Row buffering is on unless a test calls setRowBuffering(false), and leaving a changed row then
// writes it. With table buffering, changes wait for save or cancel.
class CursorAdapterBuffer : public ::testing::Test {
protected:
    // The session is made current before any adapter opens a cursor in it. The table definition
    // names no pk, yet the tests find keys 1, 2 and 3 in the order of the inserts.
    void SetUp() override
    {
        m_scope = std::make_unique<SessionScope>(m_session);
        path = dir.file("catalogue.wxdb");
        SqliteBackend b(path, {}, true);
        b.createTable(TableDef{"stock",
                               {Field{"SKU", FieldType::Character, 20}, Field{"NAME", FieldType::Character, 40}},
                               {}});
        // Several tests use this index to make a write fail: changing A1 to B2 breaks it.
        b.exec("CREATE UNIQUE INDEX ux_stock_sku ON stock (sku)");
        b.exec("INSERT INTO stock (sku, name) VALUES ('A1', 'Anvil'), ('B2', 'Bucket'), ('C3', 'Chisel')");
    }
    // Cursors close first, then the catalogue's transactions; the session stops being current
    // last, before the members are destroyed.
    void TearDown() override
    {
        m_session.closeAll();
        CatalogTransactions::closeAll();
        m_scope.reset();
    }
    // The schema as a table class may write it, in any case.
    Stock* make(const QString& schema = QStringLiteral("PK I, SKU C(20), NAME C(40)"))
    {
        // A successful release destroys the adapter, so a test must not use the pointer after
        // that.
        auto* a = new Stock(path, schema);
        EXPECT_TRUE(a->init());
        return a;
    }
    // Asks the database and not the adapter's cursor, so it tells what was written from what is
    // still in the buffer.
    Value stored(const std::string& sql)
    {
        auto db = SqliteDatabase::open(path, 0, {}, false);
        return db->scalar(sql);
    }
    static bool mentions(const Stock& a, const char* text)
    {
        for (const auto& f : a.faults)
            if (f.second.contains(QLatin1String(text), Qt::CaseInsensitive)) return true;
        return false;
    }

    datatest::TempDir dir;
    std::string path;
    DataSession m_session;
    std::unique_ptr<SessionScope> m_scope;
};

// ---------------------------------------------------------------- rollback

TEST_F(CursorAdapterBuffer, RollbackFindsTheSavedRowAfterAnEarlierAppendWasCancelled)
{
    Stock* a = make();
    // Table buffering, so that the first new row can stay unsaved while the second is added: N1 is
    // record 4, N2 record 5.
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->new_();
    a->replace(QStringLiteral("sku"), Value("N1"));
    a->new_();
    a->replace(QStringLiteral("sku"), Value("N2"));
    a->beginTransaction();
    ASSERT_TRUE(a->save()); // the current row only: N2
    a->goto_(Value(int64_t(4)));
    ASSERT_EQ(a->cancel(), 1); // N1 goes; N2 moves up to record 4
    // N2 was saved as record 5 and is record 4 now, so the rollback has to find the row itself and
    // cannot go by the old number.
    a->rollbackTransaction();

    EXPECT_EQ(stored("SELECT count(*) FROM stock WHERE sku = 'N2'"), Value(int64_t(0)));
    Cursor& c = *a->cursor();
    ASSERT_EQ(c.reccount(), 4);
    EXPECT_EQ(rtrim(c.value(4, "sku").text()), "N2");
    // The key given by the save is taken back to 0 and the row counts as added again, so a second
    // save inserts it instead of updating a row that is gone.
    EXPECT_EQ(c.value(4, "pk"), Value(int64_t(0)));
    EXPECT_EQ(c.rowState(4), RowState::Added);

    a->goto_(Value(int64_t(4)));
    ASSERT_TRUE(a->save());
    EXPECT_EQ(stored("SELECT count(*) FROM stock WHERE sku = 'N2'"), Value(int64_t(1)));
    a->release();
}

// ---------------------------------------------------------------- pending changes

TEST_F(CursorAdapterBuffer, RowBufferingWritesTheChangedRowBeforeCloseRequeryAndRelease)
{
    struct Case {
        const char* what;
        std::function<void(Stock*)> act;
        const char* name;
    };
    const Case cases[] = {
        {"close", [](Stock* a) { a->cursorClose(); }, "Closed"},
        {"query", [](Stock* a) { EXPECT_EQ(a->query(), 3); }, "Queried"},
        {"release", [](Stock* a) { a->release(); }, "Released"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock* a = make();
        ASSERT_EQ(a->query(), 3);
        a->replace(QStringLiteral("name"), Value(c.name));
        // None of the three cases calls save: the pending row is written by the action itself.
        c.act(a);
        EXPECT_EQ(stored("SELECT name FROM stock WHERE pk = 1"), Value(c.name));
        if (std::string(c.what) == "query") { EXPECT_EQ(a->getValueTrim(QStringLiteral("name")), Value(c.name)); }
        // After release the adapter is gone, so its faults can be read in the other two cases
        // only.
        if (std::string(c.what) != "release") {
            EXPECT_TRUE(a->faults.empty());
            a->release();
        }
    }
}

TEST_F(CursorAdapterBuffer, TableBufferingRefusesToDropPendingChanges)
{
    Stock* a = make();
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("name"), Value("Pending"));

    // Query, close and release each refuse and raise one fault, which makes the three counted
    // below.
    EXPECT_EQ(a->query(), -1);
    a->cursorClose();
    // Turns null when the object is destroyed, so it shows whether release went through without
    // touching a dangling pointer.
    QPointer<Stock> alive(a);
    a->release();
    ASSERT_TRUE(alive);

    ASSERT_EQ(a->faults.size(), 3u);
    for (const auto& f : a->faults) EXPECT_TRUE(f.second.contains(QLatin1String("STOCK"))) << f.second.toStdString();
    ASSERT_TRUE(a->isOpen());
    EXPECT_TRUE(a->cursor()->hasPendingChanges());
    EXPECT_EQ(a->getValueTrim(QStringLiteral("name")), Value("Pending"));

    ASSERT_TRUE(a->save());
    EXPECT_EQ(a->query(), 3);
    a->release();
    EXPECT_FALSE(alive);
}

TEST_F(CursorAdapterBuffer, RefusedWriteOnLeavingARowIsRaisedAndThePointerStays)
{
    Stock* a = make();
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("sku"), Value("B2")); // taken by row 2
    // skip has to write row 1 before it moves. The index refuses a second B2, so the pointer stays
    // on 1 and the change stays pending for correction.
    a->skip(1);
    ASSERT_EQ(a->faults.size(), 1u);
    EXPECT_TRUE(mentions(*a, "STOCK"));
    EXPECT_EQ(a->recno(), 1);
    EXPECT_TRUE(a->cursor()->isPending(1));
    EXPECT_EQ(stored("SELECT sku FROM stock WHERE pk = 1"), Value("A1"));

    // Corrected, the move goes through and writes the row.
    a->replace(QStringLiteral("sku"), Value("A9"));
    a->skip(1);
    EXPECT_EQ(a->recno(), 2);
    EXPECT_EQ(stored("SELECT sku FROM stock WHERE pk = 1"), Value("A9"));
    a->release();
}

TEST_F(CursorAdapterBuffer, RowBufferingKeepsTheCursorWhenTheWriteBeforeCloseIsRefused)
{
    Stock* a = make();
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("sku"), Value("B2")); // taken by row 2
    a->cursorClose();
    EXPECT_EQ(a->query(), -1);
    ASSERT_EQ(a->faults.size(), 2u);
    EXPECT_TRUE(mentions(*a, "STOCK"));
    ASSERT_TRUE(a->isOpen());
    EXPECT_TRUE(a->cursor()->isPending(1));
    // Release would try the same write again, so the change is dropped first.
    EXPECT_EQ(a->cancel(), 1);
    a->release();
}

// ---------------------------------------------------------------- pointer events

TEST_F(CursorAdapterBuffer, LeavingTheLastRowRaisesThePointerChangeWithANullKey)
{
    struct Case {
        const char* what;
        std::function<void(Stock*)> move;
    };
    const Case cases[] = {
        {"skip past the end", [](Stock* a) { a->skip(1); }},
        {"failed seek", [](Stock* a) { EXPECT_FALSE(a->seek(Value(int64_t(99)), QStringLiteral("pk"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock* a = make();
        // Table buffering lets the new row stay pending when the pointer leaves it.
        a->setRowBuffering(false);
        ASSERT_EQ(a->query(), 3);
        std::vector<QVariant> keys;
        // Connected after the query, so pointer moves made while loading are not in the list.
        QObject::connect(a, &bkRecordInterface::onRecordPointerChange, [&](const QVariant& pk) { keys.push_back(pk); });
        a->goBottom();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys.back().toLongLong(), 3);
        a->new_(); // record 4, in add mode
        ASSERT_TRUE(a->lAdd());
        ASSERT_EQ(keys.size(), 2u);
        // A new row has key 0, while having no row at all gives a null key below, so a listener
        // can tell the two apart.
        EXPECT_EQ(keys.back().toLongLong(), 0);
        c.move(a);
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_TRUE(keys.back().isNull());
        EXPECT_TRUE(a->nRecno().isNull());
        EXPECT_FALSE(a->lAdd());
        // The added row is still in the buffer and release would be refused because of it, so the
        // test goes back and drops it.
        a->goto_(Value(int64_t(4)));
        EXPECT_EQ(a->cancel(), 1);
        a->release();
    }
}

// ---------------------------------------------------------------- auto-query

TEST_F(CursorAdapterBuffer, AutoQueryRunsOnTheFirstUseOfTheAliasByAnyRecordOperation)
{
    struct Case {
        const char* what;
        std::function<void(Stock*)> use;
    };
    const Case cases[] = {
        {"reccount", [](Stock* a) { EXPECT_EQ(a->reccount(), 3); }},
        {"goTop", [](Stock* a) { a->goTop(); }},
        {"getValue", [](Stock* a) { EXPECT_EQ(a->getValueTrim(QStringLiteral("sku")), Value("A1")); }},
        {"eof", [](Stock* a) { EXPECT_FALSE(a->eof()); }},
        {"countFor", [](Stock* a) { EXPECT_EQ(a->countFor(QStringLiteral("pk > 1")), 2); }},
        {"getRecord", [](Stock* a) { EXPECT_NE(a->getRecord(), nullptr); }},
        {"tagCount", [](Stock* a) { EXPECT_EQ(a->tagCount(), 1); }},
        {"nFilterCount", [](Stock* a) { EXPECT_EQ(a->property("nFilterCount").toInt(), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock* a = make();
        // Each case gets an adapter that has not queried yet, so its one call has to bring the
        // rows in. The reccount after it shows that an open cursor is not queried again.
        a->setAutoQuery(true);
        EXPECT_FALSE(a->getObjectDump().isEmpty());
        EXPECT_EQ(a->queries, 0); // a dump reads every property and queries nothing
        c.use(a);
        EXPECT_EQ(a->queries, 1);
        a->reccount();
        EXPECT_EQ(a->queries, 1);
        EXPECT_TRUE(a->faults.empty());
        a->release();
    }
}

// ---------------------------------------------------------------- fields

TEST_F(CursorAdapterBuffer, FieldLookupsIgnoreTheCaseOfTheSchema)
{
    Stock* a = make(QStringLiteral("Pk I, Sku C(20), Name C(40)"));
    for (const char* name : {"sku", "SKU", "Sku", "name"}) {
        SCOPED_TRACE(name);
        // No query has run yet, so the field names have to come from the schema text.
        EXPECT_TRUE(a->isField(QString::fromLatin1(name)));
    }
    EXPECT_FALSE(a->isField(QStringLiteral("price")));
    ASSERT_EQ(a->query(), 3);
    a->addExportExcludeField(QStringLiteral("pk"));
    EXPECT_EQ(a->getFieldListForExport().toLower(), QStringLiteral("sku,name"));
    a->release();
}

// ---------------------------------------------------------------- grids, trees, dedupe

using datatest::RecordingGrid;
using datatest::RecordingTree;

// Supplies the company name that the root of the tree shows.
class CompanyServices : public AppServices {
public:
    QString cCompanyName() const override { return QStringLiteral("Smith Hardware"); }
};

TEST_F(CursorAdapterBuffer, GridColumnsAreRegisteredAtCreationAndBuildTheGrid)
{
    Stock* a = make();
    EXPECT_EQ(a->addGridColumnsCalls, 1);
    const QVariantList cols = a->property("aGridColumns").toList();
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[1].toList().value(0).toString(), QStringLiteral("name"));
    EXPECT_EQ(cols[1].toList().value(4).toString(), QStringLiteral("byName"));

    RecordingGrid grid;
    a->setupSelectGrid(grid);
    // Each column call shows its order, alias and field, caption, width and control; the textBox
    // given to addGridColumn has become bkGridtextBox.
    EXPECT_EQ(grid.calls, (QStringList{QStringLiteral("1 stock.sku SKU 80 bkGridtextBox bkcctrls"),
                                       QStringLiteral("2 stock.name Name 200 bkGridtextBox bkcctrls"),
                                       QStringLiteral("tag 2 byName")}));
    a->release();
}

TEST_F(CursorAdapterBuffer, TreeKeysAndTheStoreRoot)
{
    Stock* a = make();
    ASSERT_EQ(a->query(), 3);
    a->skip(1);
    // Without an argument the key comes from the current row, here pk 2; a number passed in is
    // used in its place. Zeros fill both to the same width.
    EXPECT_EQ(a->getTVKey(), QStringLiteral("K0000000000000000002"));
    EXPECT_EQ(a->getTVKey(42), QStringLiteral("K0000000000000000042"));

    CompanyServices services;
    datatest::ServicesScope scope(&services);
    RecordingTree tree;
    a->setupSelectTreeview(tree);
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("Store||Smith Hardware|sorted")});
    a->release();
}

TEST_F(CursorAdapterBuffer, DedupeDeletesRepeatedKeysOnlyWhenAllowed)
{
    {
        // Changed in a block of its own, before the adapter loads. The names are then A for A1 and
        // B2, Chisel for C3, and B for D4, E5 and F6.
        auto db = SqliteDatabase::open(path, 0, {}, false);
        db->exec("UPDATE stock SET name = 'A' WHERE pk = 2");
        db->exec("INSERT INTO stock (sku, name) VALUES ('D4', 'B'), ('E5', 'B'), ('F6', 'B')");
        db->exec("UPDATE stock SET name = 'A' WHERE pk = 1");
    }
    Stock* a = make();
    ASSERT_EQ(a->query(), 6);
    EXPECT_EQ(a->dedupe(), -1); // no expression
    a->setDedupe(QStringLiteral("name"), false);
    // An expression alone is not enough: canDedupe must agree too. -1 marks a run that did
    // nothing, which the row count below confirms.
    EXPECT_EQ(a->dedupe(), -1);
    EXPECT_EQ(stored("SELECT count(*) FROM stock"), Value(int64_t(6)));

    a->setDedupe(QStringLiteral("name"), true);
    a->setFilter(QStringLiteral("sku <> 'C3'")); // A, A, B, B, B
    // C3 is filtered out and so left alone. The lowest key of each name stays, A1 and D4, so one A
    // and two B rows go: 1 + 2 = 3.
    EXPECT_EQ(a->dedupe(), 3);
    EXPECT_EQ(stored("SELECT count(*) FROM stock"), Value(int64_t(3)));
    EXPECT_EQ(stored("SELECT group_concat(sku) FROM (SELECT sku FROM stock ORDER BY pk)"), Value("A1,C3,D4"));

    // A closed cursor is filled first; without auto-query there is nothing to de-duplicate.
    a->setFilter(QString());
    a->cursorClose();
    a->setAutoQuery(true);
    // The rows left are named A, Chisel and B, so the run finds no repeats and gives 0, as against
    // -1 for not running.
    EXPECT_EQ(a->dedupe(), 0);
    a->cursorClose();
    a->setAutoQuery(false);
    EXPECT_EQ(a->dedupe(), -1);
    a->release();
}

// ---------------------------------------------------------------- server settings

TEST_F(CursorAdapterBuffer, EveryAdapterHasAKeepAliveInterval)
{
    Stock* a = make();
    EXPECT_EQ(a->property("nSQLKeepAliveInterval").toInt(), 300000);
    a->setProperty("nSQLKeepAliveInterval", 1000);
    EXPECT_EQ(a->property("nSQLKeepAliveInterval").toInt(), 1000);
    a->release();
}

class OdbcTable : public bkCursorAdapter {
public:
    OdbcTable()
    {
        ensureApp();
        m_alias = QStringLiteral("remote");
        m_tables = QStringLiteral("remote");
        m_selectCmd = QStringLiteral("select * from remote");
        m_cDBType = QStringLiteral("sql");
    }

protected:
    // The driver named here is not expected to be installed. The password part is there so that
    // the test can check that the message leaves it out.
    QString buildConnectionString() override
    {
        return QStringLiteral("DRIVER={Wexmora Missing Driver};SERVER=127.0.0.1;DATABASE=x;UID=u;PWD=secret");
    }
};

TEST_F(CursorAdapterBuffer, AServerAdapterWithoutItsOdbcDriverSaysSoAndIsNotMade)
{
    datatest::MessageCatcher services;
    datatest::ServicesScope scope(&services);
    auto* a = new OdbcTable;
    EXPECT_FALSE(a->init());
    EXPECT_FALSE(a->checkSQLClient());
    EXPECT_TRUE(a->cErrorText().contains(QLatin1String("Wexmora Missing Driver"))) << a->cErrorText().toStdString();
    EXPECT_TRUE(a->cErrorText().contains(QLatin1String("not configured"))) << a->cErrorText().toStdString();
    // init and checkSQLClient both fail, yet the user sees one message.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains(QLatin1String("Wexmora Missing Driver")));
    EXPECT_FALSE(services.messages[0].contains(QLatin1String("secret")));
    delete a;
}

// ---------------------------------------------------------------- destruction

TEST_F(CursorAdapterBuffer, DestroyingReadsTrueWhileAnErrorIsBeingHandled)
{
    Stock* a = make();
    EXPECT_FALSE(a->property("lDestroying").toBool());
    bkErrorMgr em;
    em.setProcessingError(true);
    {
        // em is declared before this scope, so it outlives its entry among the globals.
        GlobalScope global("oErrorMgr", QObjectAdapter::wrap(&em));
        EXPECT_TRUE(a->property("lDestroying").toBool());
        EXPECT_TRUE(a->lDestroying());
        // Nothing in the adapter itself is changed here, so lDestroying has to look at the error
        // manager when it is read.
        em.setProcessingError(false);
        EXPECT_FALSE(a->lDestroying());
    }
    a->release();
}

} // namespace
