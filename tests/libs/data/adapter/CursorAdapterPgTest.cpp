/*
 * Runs server table adapters against a PostgreSQL database, once for each of two Qt SQL drivers,
 * and checks what really reached the server. An adapter gets its table, cursor schema and
 * connection string in the constructor, connects in init() and is given back through release().
 * Edits go into a cursor of the data session, while the checks read through the fixture's backend,
 * so a change that is not yet committed shows in the adapter but not in the check. Tear-down
 * closes the session before the transactions and the database under it.
 */
#include "PgTestSupport.h"

#include "CatalogTransactions.h"
#include "ServerKeepAlive.h"
#include "TextCompare.h"
#include "bkSQLCursorAdapter.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

using namespace bk;
using pgtest::PgFixture;

namespace {

// A table class over the server database, as a back office declares them.
class ServerTable : public bkSQLCursorAdapter {
public:
    // The members are filled here because init() runs later and works from them. The select
    // command is plain, so a test's condition is merged into it by query().
    ServerTable(const QString& table, const QString& schema, std::string connectionString)
        : m_cs(std::move(connectionString))
    {
        m_alias = table;
        m_tables = table;
        m_selectCmd = QStringLiteral("select * from ") + table;
        m_cursorSchema = schema;
    }

protected:
    QString buildConnectionString() override { return QString::fromStdString(m_cs); }

private:
    std::string m_cs;
};

// Adapters end through release() rather than delete, so the smart pointer needs a deleter of its
// own.
struct Releaser {
    void operator()(bkCursorAdapter* a) const { a->release(); }
};
using AdapterPtr = std::unique_ptr<ServerTable, Releaser>;

Field fld(const char* name, FieldType t, int width, int decimals = 0) { return Field{name, t, width, decimals}; }

} // namespace

// Three products and an empty orders table; every adapter works in the
// fixture's data session, and what is stored is read on the fixture's own
// connection, which sees committed rows only.
class CursorAdapterPg : public PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it must
        // be asked for here. Without the check the tables would be created on a backend that was
        // never set up.
        if (IsSkipped() || HasFatalFailure()) return;
        backend().createTable(TableDef{"products",
                                       {fld("SKU", FieldType::Character, 20), fld("NAME", FieldType::Character, 40),
                                        fld("PRICE", FieldType::Numeric, 10, 2), fld("SOLD", FieldType::Date, 8),
                                        fld("LASTSAVE", FieldType::DateTime, 8)},
                                       {}});
        // The unique index is what makes the server refuse a second 'A1' or 'B2', which the
        // refused-save tests depend on.
        backend().exec("CREATE UNIQUE INDEX ux_products_sku ON products (sku)");
        // No key is given, so the server numbers the rows 1, 2 and 3 in this order, and the tests
        // address them by those keys. Only B2 has a sold date; the others hold null.
        backend().exec("INSERT INTO products (sku, name, price, sold) VALUES ('A1', 'Anvil', 10, NULL), "
                       "('B2', 'Bucket', 2.5, '2024-05-06'), ('C3', 'Chisel', 7, NULL)");
        backend().createTable(TableDef{"orders", {fld("NUMBER", FieldType::Character, 10)}, {}});
        backend().exec("CREATE UNIQUE INDEX ux_orders_number ON orders (number)");
    }

    void TearDown() override
    {
        // A skipped set-up (no test server) made no session.
        if (m_session) m_session->closeAll();
        // Transactions are closed after the session that used them and before the base class takes
        // the database down.
        CatalogTransactions::closeAll();
        PgFixture::TearDown();
    }

    std::string cs() const { return pgtest::connectionString(GetParam(), m_database); }

    AdapterPtr products()
    {
        // The cursor schema names the key first, although the table definition above leaves it
        // out: the backend adds that column itself.
        const QString schema = QStringLiteral("PK I, SKU C(20), NAME C(40), PRICE N(10, 2), SOLD D, LASTSAVE T");
        AdapterPtr a(new ServerTable(QStringLiteral("products"), schema, cs()));
        // A helper that returns a value cannot use ASSERT, so a failed init() is recorded with its
        // error text and the test runs on.
        EXPECT_TRUE(a->init()) << a->cErrorText().toStdString();
        return a;
    }

    AdapterPtr orders()
    {
        AdapterPtr a(new ServerTable(QStringLiteral("orders"), QStringLiteral("PK I, NUMBER C(10)"), cs()));
        EXPECT_TRUE(a->init()) << a->cErrorText().toStdString();
        return a;
    }

    CursorPtr read(const std::string& sql) { return backend().select(sql); }
    int64_t count(const std::string& sql) { return read(sql)->value(1, 0).toInt(); }
    // Character values may come back padded to the column width, so they are trimmed before they
    // are compared.
    std::string text(const std::string& sql) { return rtrim(read(sql)->value(1, 0).toString()); }
};

TEST_P(CursorAdapterPg, QueryWithWhereSelectsTheRightRowsAndReadsNullDatesAsEmpty)
{
    auto a = products();
    ASSERT_EQ(a->query(), 3);
    EXPECT_TRUE(a->getValue(QStringLiteral("sold")).date().isEmpty());

    Params p;
    p.set("low", Value(5));
    a->setCWhere(QStringLiteral("price > :low"), p);
    // Of the prices 10, 2.5 and 7, two lie above the bound 5, which leaves A1 and C3 and drops B2.
    ASSERT_EQ(a->query(), 2) << a->cErrorText().toStdString();
    EXPECT_EQ(a->cursor()->countFor("sku = 'B2'"), 0);
    // The condition is merged for the query alone; the adapter's own command must come out
    // unchanged, or the next condition would be added on top of this one.
    EXPECT_EQ(a->property("selectCmd").toString(), QStringLiteral("select * from products"));

    a->setCWhere(QStringLiteral("sku = 'B2'"));
    ASSERT_EQ(a->query(), 1);
    EXPECT_EQ(a->getValue(QStringLiteral("sold")).date(), Date::fromYmd(2024, 5, 6));
}

TEST_P(CursorAdapterPg, NewThenSaveStoresTheRowUnderTheKeyTheServerGave)
{
    backend().exec("DELETE FROM products WHERE sku = 'C3'"); // the server's next key is not the cursor's count
    auto a = products();
    ASSERT_EQ(a->query(), 2);
    a->new_();
    EXPECT_EQ(a->getPK(), 0);
    a->replace(QStringLiteral("sku"), Value("D4"));
    a->replace(QStringLiteral("name"), Value("Drill"));
    ASSERT_TRUE(a->save()) << a->cErrorText().toStdString();
    EXPECT_FALSE(a->lAdd());
    // Keys 1 to 3 were handed out and 3 was deleted, so the server gives 4. Counting cursor rows
    // would give 3, which is the mistake this set-up brings to light.
    EXPECT_EQ(a->getPK(), 4);
    EXPECT_EQ(a->oRecord()->get("PK").toInt(), 4);
    EXPECT_EQ(text("SELECT name FROM products WHERE pk = 4"), "Drill");
    // The empty date went to the server as null, the stamp as a value.
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE pk = 4 AND sold IS NULL AND lastsave IS NOT NULL"), 1);
}

TEST_P(CursorAdapterPg, RefusedSaveKeepsItsChangesPending)
{
    auto a = products();
    a->setRowBuffering(false);
    ASSERT_EQ(a->query(), 3);
    a->new_();
    a->replace(QStringLiteral("sku"), Value("A1")); // taken
    EXPECT_FALSE(a->save());
    EXPECT_TRUE(a->lAdd());
    Cursor& c = *a->cursor();
    ASSERT_TRUE(c.isPending(c.current()));
    // The three rows read plus the new one: the refused row stays in the cursor.
    EXPECT_EQ(a->nFilterCount(), 4);

    // The same pending row is corrected and saved again, so no second new_() is needed after a
    // refusal.
    a->replace(QStringLiteral("sku"), Value("E5"));
    EXPECT_TRUE(a->save());
    EXPECT_FALSE(c.hasPendingChanges());
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE sku = 'E5'"), 1);
}

TEST_P(CursorAdapterPg, RowBufferingCommitsWhenThePointerLeaves)
{
    auto a = products();
    ASSERT_EQ(a->query(), 3);
    a->replace(QStringLiteral("name"), Value("Heavy anvil"));
    // The edit is still held in the cursor, so the server shows the old name until the pointer
    // moves.
    EXPECT_EQ(text("SELECT name FROM products WHERE pk = 1"), "Anvil");
    a->skip(1);
    EXPECT_EQ(text("SELECT name FROM products WHERE pk = 1"), "Heavy anvil");
    EXPECT_FALSE(a->cursor()->hasPendingChanges());
}

TEST_P(CursorAdapterPg, TwoTablesSavedInOneTransactionRollBackAsAWhole)
{
    auto o = orders();
    auto p = products();
    // Without row buffering, pointer moves write nothing and the save() calls alone decide when a
    // row goes to the server.
    o->setRowBuffering(false);
    p->setRowBuffering(false);
    ASSERT_EQ(o->query(), 0);
    ASSERT_EQ(p->query(), 3);

    o->beginTransaction();
    // The level belongs to the data session and not to the adapter that began it, so the products
    // adapter reports it too.
    EXPECT_EQ(p->transactionLevel(), 1);
    o->new_();
    o->replace(QStringLiteral("number"), Value("W101"));
    ASSERT_TRUE(o->save());
    p->replace(QStringLiteral("name"), Value("Renamed"));
    ASSERT_TRUE(p->save());
    p->new_();
    p->replace(QStringLiteral("sku"), Value("B2")); // taken: the level is still usable afterwards
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back to a savepoint. The save that follows can succeed only if this failure was contained.
    EXPECT_FALSE(p->save());
    p->replace(QStringLiteral("sku"), Value("N1"));
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    // Nothing is visible outside the transaction yet.
    EXPECT_EQ(count("SELECT count(*) FROM orders"), 0);

    o->rollbackTransaction();
    EXPECT_EQ(o->transactionLevel(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM orders"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM products"), 3);
    EXPECT_EQ(text("SELECT name FROM products WHERE pk = 1"), "Anvil");
    // The renamed first row and the new N1 row are pending again, although both had been saved
    // inside the transaction.
    EXPECT_EQ(p->cursor()->pendingRows().size(), 2u);
    // The key the server gave went with the rollback, so the row is back at key 0 and counts as
    // new for the next save.
    EXPECT_EQ(o->cursor()->countFor("pk = 0 and number = 'W101'"), 1);

    // The form saves again and everything reaches the server.
    ASSERT_TRUE(o->save(2));
    ASSERT_TRUE(p->save(2));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE number = 'W101'"), 1);
    EXPECT_EQ(text("SELECT name FROM products WHERE pk = 1"), "Renamed");
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE sku = 'N1'"), 1);
}

TEST_P(CursorAdapterPg, InnerLevelsAreSavepointsOnTheServer)
{
    auto a = products();
    ASSERT_EQ(a->query(), 3);
    a->beginTransaction();
    a->replace(QStringLiteral("price"), Value(1.0));
    ASSERT_TRUE(a->save());
    a->beginTransaction();
    // The second begin must open a second level on the connection itself, not just raise a counter
    // in the adapter.
    EXPECT_EQ(a->serverBackend()->connection(*m_session).transactionDepth(), 2);
    a->skip(1);
    a->replace(QStringLiteral("price"), Value(1.0));
    ASSERT_TRUE(a->save());
    // This undoes the inner level only, so the price of row 2 returns to 2.5. The endTransaction()
    // after it commits the outer level with row 1 at 1.0.
    a->rollbackTransaction();
    a->endTransaction();
    EXPECT_EQ(read("SELECT price FROM products WHERE pk = 1")->value(1, 0).toDouble(), 1.0);
    EXPECT_EQ(read("SELECT price FROM products WHERE pk = 2")->value(1, 0).toDouble(), 2.5);
}

TEST_P(CursorAdapterPg, DeleteByCascadeBindsAKeyWithAQuote)
{
    backend().exec("INSERT INTO products (sku, name) VALUES ('O''Brien', 'Quote'), ('x', 'Other')");
    auto a = products();
    a->deleteByCascade(QStringLiteral("sku"), Value("O'Brien"));
    // Three rows from the set-up and two added here, less the one deleted, make 4.
    EXPECT_EQ(count("SELECT count(*) FROM products"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE sku = 'O''Brien'"), 0);
    EXPECT_TRUE(a->cWhere().isEmpty());

    // A key written to widen the condition is only a key.
    a->deleteByCascade(QStringLiteral("sku"), Value("x' or '1'='1"));
    EXPECT_EQ(count("SELECT count(*) FROM products"), 4);
    EXPECT_EQ(a->query(), 4);
}

TEST_P(CursorAdapterPg, KeepAliveReconnectsAConnectionKilledOnTheServer)
{
    auto a = products();
    ASSERT_NE(a->keepAlive(), nullptr);
    EXPECT_TRUE(a->keepAlive()->isActive());
    EXPECT_EQ(a->keepAlive()->interval(), ServerKeepAlive::kDefaultInterval);
    a->setNSQLKeepAliveInterval(30);
    EXPECT_EQ(a->keepAlive()->interval(), 30);
    ASSERT_EQ(a->query(), 3);
    // The process id identifies the server side of the connection. The scope makes the test's
    // session current, so the id comes from the connection the adapter uses.
    const auto pid = [&] {
        SessionScope s(*m_session);
        return a->serverBackend()->select("select pg_backend_pid() as pid")->get("PID").toInt();
    };
    const int64_t before = pid();
    admin("select pg_terminate_backend(" + std::to_string(before) + ")");

    int reconnected = 0;
    QEventLoop loop;
    // A ping reports how many connections it restored. Pings that report 0 leave the loop running,
    // and the timer below ends the wait after 20 seconds so that a missing reconnect fails the
    // test instead of hanging it.
    QObject::connect(a->keepAlive(), &ServerKeepAlive::pinged, &loop, [&](int n) {
        reconnected += n;
        if (reconnected) loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(reconnected, 1);
    // A different process id proves that this is a new connection; the query then shows that the
    // adapter can go on with it.
    EXPECT_NE(pid(), before);
    EXPECT_EQ(a->query(), 3);
}

TEST_P(CursorAdapterPg, UnreachableServerMakesNoAdapterAndShowsNoSecret)
{
    // The two drivers take differently written connection strings. Both point at port 1 of the
    // local machine, where no database server is expected, and both carry a password that can be
    // searched for afterwards.
    const std::string bad = GetParam() == "QPSQL"
        ? "host=127.0.0.1 port=1 dbname=" + m_database + " user=nobody password=hunter2 connect_timeout=2"
        : "DRIVER={" + pgtest::env("WEXMORA_PG_ODBC_DRIVER") + "};SERVER=127.0.0.1;PORT=1;DATABASE=" + m_database +
            ";UID=nobody;PWD=hunter2;";
    AdapterPtr a(new ServerTable(QStringLiteral("products"), QStringLiteral("PK I, SKU C(20)"), bad));
    EXPECT_FALSE(a->init());
    EXPECT_FALSE(a->cErrorText().isEmpty());
    // Driver messages may quote the connection string, so both the error text and the object dump
    // are searched for the password.
    EXPECT_FALSE(a->cErrorText().contains(QLatin1String("hunter2")));
    EXPECT_FALSE(a->getObjectDump().contains(QLatin1String("hunter2")));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CursorAdapterPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
