#include "PgTestSupport.h"

#include "SchemaManager.h"
#include "ServerKeepAlive.h"
#include "Expr.h"
#include "TextCompare.h"

#include <QEventLoop>
#include <QTimer>

using namespace bk;
using pgtest::PgFixture;

namespace {

Field fld(const char* name, FieldType t, int width = 0, int decimals = 0)
{
    Field f{name, t, width, decimals};
    if (!width) f.width = t == FieldType::Logical ? 1 : t == FieldType::Integer || t == FieldType::Memo ? 4 : 8;
    return f;
}

// Reserved words as field names, and one field of every type.
TableDef itemTable()
{
    return TableDef{"item",
                    {fld("SKU", FieldType::Character, 20), fld("GROUP", FieldType::Character, 10),
                     fld("USER", FieldType::Character, 10), fld("TIMESTAMP", FieldType::DateTime),
                     fld("PRICE", FieldType::Currency), fld("QTY", FieldType::Integer), fld("ACTIVE", FieldType::Logical),
                     fld("SOLD", FieldType::Date), fld("NOTES", FieldType::Memo), fld("WEIGHT", FieldType::Numeric, 8, 2)},
                    {{"sku", "sku"}, {"usku", "upper(sku)"}}};
}

const std::vector<std::string> kItemColumns{"sku", "group", "user", "timestamp", "price", "qty", "active", "sold", "notes", "weight"};

std::vector<Value> itemRow(const char* sku, Date sold)
{
    return {Value(sku), Value("G1"), Value("ann"), Value(DateTime::fromParts(2024, 3, 5, 14, 30, 15)),
            Value(Currency::fromUnits(123456)), Value(7), Value(true), Value(sold), Value("long text"), Value(12.25)};
}

} // namespace

class ServerSchemaPg : public PgFixture {};

TEST_P(ServerSchemaPg, CreatesThenUpdatesTablesKeepingRows)
{
    SchemaManager sm("unused", DatabaseDef{"1.0", {itemTable()}});
    sm.setCurrent(&backend());
    ASSERT_TRUE(sm.update(SchemaManager::kAllTables)) << sm.cErrorText;
    EXPECT_EQ(sm.databaseProperty(backend().databaseName(), "Database", SchemaManager::kVersionProperty), "1.0");
    EXPECT_TRUE(sm.pendingChanges(SchemaManager::kAllTables).empty());

    const auto cols = backend().columns("item");
    ASSERT_TRUE(cols);
    const Schema s(*cols);
    EXPECT_EQ(s.fieldList(), "PK I,SKU C(20),GROUP C(10),USER C(10),TIMESTAMP T,PRICE Y,QTY I,ACTIVE L,SOLD D,NOTES M,WEIGHT N(8,2)");

    const int64_t pk = backend().insertRow("item", kItemColumns, itemRow("A-1", Date::fromYmd(2024, 1, 2)));

    // A wider field rebuilds the table, a new one is added, a tag changes.
    TableDef v2 = itemTable();
    v2.fields[0].width = 30;
    v2.fields.push_back(fld("COLOR", FieldType::Character, 12));
    v2.tags[1].expr = "lower(sku)";
    sm.setDeclaration(DatabaseDef{"1.1", {v2}});
    EXPECT_FALSE(sm.pendingChanges(SchemaManager::kAllTables).empty());
    ASSERT_TRUE(sm.update(SchemaManager::kAllTables)) << sm.cErrorText;
    EXPECT_TRUE(sm.pendingChanges(SchemaManager::kAllTables).empty());
    EXPECT_EQ(sm.databaseProperty(backend().databaseName(), "Database", SchemaManager::kVersionProperty), "1.1");

    auto c = backend().select("select pk, sku, color, price, sold from item");
    ASSERT_EQ(c->reccount(), 1);
    EXPECT_EQ(c->get("PK").toInt(), pk);
    EXPECT_EQ(c->schema()[1].width, 30);
    EXPECT_EQ(rtrim(c->get("SKU").text()), "A-1");
    EXPECT_EQ(c->get("PRICE").currency().units, 123456);
    EXPECT_EQ(c->get("SOLD").date(), Date::fromYmd(2024, 1, 2));
    // The key sequence goes on after the copied rows.
    EXPECT_GT(backend().insertRow("item", {"sku"}, {Value("B")}), pk);
}

TEST_P(ServerSchemaPg, FailedUpdateLeavesStructureAsItWas)
{
    SchemaManager sm("unused", DatabaseDef{"1.0", {itemTable()}});
    sm.setCurrent(&backend());
    ASSERT_TRUE(sm.update(SchemaManager::kAllTables)) << sm.cErrorText;
    TableDef bad = itemTable();
    bad.fields.push_back(fld("EXTRA", FieldType::Integer));
    bad.tags.push_back({"broken", "nosuchcolumn"});
    sm.setDeclaration(DatabaseDef{"2.0", {bad}});
    EXPECT_FALSE(sm.update(SchemaManager::kAllTables));
    EXPECT_FALSE(sm.cErrorText.empty());
    EXPECT_FALSE(Schema(*backend().columns("item")).has("EXTRA"));
    EXPECT_EQ(backend().metaValue(SchemaManager::kVersionProperty).text(), "1.0");
}

INSTANTIATE_TEST_SUITE_P(Drivers, ServerSchemaPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

class ServerRowsPg : public PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        backend().createTable(itemTable());
        backend().createTable(TableDef{"orders", {fld("NUMBER", FieldType::Character, 10)}, {}});
        backend().createTable(TableDef{"lines", {fld("ORDERPK", FieldType::Integer), fld("QTY", FieldType::Integer)}, {}});
    }
};

TEST_P(ServerRowsPg, InsertUpdateDeleteByKeyIntoTypedCursors)
{
    const int64_t a = backend().insertRow("item", kItemColumns, itemRow("A-1", Date{}));
    const int64_t b = backend().insertRow("item", kItemColumns, itemRow("B-2", Date::fromYmd(2023, 12, 31)));
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);

    auto c = backend().select("select * from item where pk = ?", {Value(a)}, nullptr, "curitem");
    ASSERT_EQ(c->reccount(), 1);
    EXPECT_EQ(c->alias(), "curitem");
    const Schema& s = c->schema();
    SCOPED_TRACE(s.fieldList());
    EXPECT_EQ(s[s.indexOf("SKU")].definition(), "SKU C(20)");
    ASSERT_TRUE(c->get("SKU").isText());
    ASSERT_TRUE(c->get("SOLD").isDate());
    ASSERT_TRUE(c->get("TIMESTAMP").isDateTime());
    ASSERT_TRUE(c->get("PRICE").isCurrency());
    ASSERT_TRUE(c->get("ACTIVE").isLogical());
    EXPECT_EQ(c->get("SKU").text(), std::string("A-1") + std::string(17, ' ')); // padded in the cursor
    EXPECT_EQ(c->get("GROUP").text().substr(0, 2), "G1");
    EXPECT_TRUE(c->get("SOLD").isDate());
    EXPECT_TRUE(c->get("SOLD").date().isEmpty()); // null on the server
    EXPECT_EQ(c->get("TIMESTAMP").dateTime(), DateTime::fromParts(2024, 3, 5, 14, 30, 15));
    EXPECT_EQ(c->get("PRICE").currency().units, 123456);
    EXPECT_EQ(c->get("QTY").toInt(), 7);
    EXPECT_TRUE(c->get("ACTIVE").logical());
    EXPECT_EQ(c->get("NOTES").text(), "long text");
    EXPECT_DOUBLE_EQ(c->get("WEIGHT").toDouble(), 12.25);

    // Stored trimmed, empty dates as null.
    EXPECT_EQ(backend().updateRow("item", b, {"sku", "sold", "active"}, {Value("B-2   "), Value(Date{}), Value(false)}), 1);
    auto n = backend().select("select count(*) as n from item where sold is null and sku = :sku", {}, [] {
        static Params p;
        p.set("sku", Value("B-2"));
        return &p;
    }());
    EXPECT_EQ(n->get("N").toInt(), 1);
    auto r = backend().select("select active, sold from item where pk = ?1", {Value(b)});
    EXPECT_FALSE(r->get("ACTIVE").logical());
    EXPECT_TRUE(r->get("SOLD").date().isEmpty());
    // A quoted table name keeps the declared types too: through psqlODBC a
    // logical column reads as a number otherwise.
    auto quoted = backend().select("SELECT * FROM \"item\" WHERE \"pk\" = ?1", {Value(b)});
    ASSERT_EQ(quoted->reccount(), 1);
    EXPECT_TRUE(quoted->get("ACTIVE").isLogical());

    EXPECT_EQ(backend().deleteRow("item", a), 1);
    EXPECT_EQ(backend().deleteRow("item", a), 0);
    EXPECT_EQ(backend().select("select pk from item")->reccount(), 1);
}

TEST_P(ServerRowsPg, TwoTableSaveRollsBackAsAWhole)
{
    backend().begin();
    const int64_t order = backend().insertRow("orders", {"number"}, {Value("W100")});
    backend().insertRow("lines", {"orderpk", "qty"}, {Value(order), Value(2)});
    EXPECT_THROW(backend().exec("insert into lines (nosuchfield) values (1)"), bkRuntimeError);
    backend().rollback();
    EXPECT_EQ(backend().select("select pk from orders")->reccount(), 0);
    EXPECT_EQ(backend().select("select pk from lines")->reccount(), 0);

    // An inner level rolled back keeps the outer level's work.
    backend().begin();
    const int64_t kept = backend().insertRow("orders", {"number"}, {Value("W101")});
    backend().begin();
    backend().insertRow("lines", {"orderpk", "qty"}, {Value(kept), Value(1)});
    backend().rollback();
    backend().commit();
    EXPECT_EQ(backend().select("select pk from orders")->reccount(), 1);
    EXPECT_EQ(backend().select("select pk from lines")->reccount(), 0);
}

TEST_P(ServerRowsPg, LevelsReachTheServerWithTheirFirstStatement)
{
    const std::string pid = std::to_string(backend().select("select pg_backend_pid() as pid")->get("PID").toInt());
    const auto state = [&] {
        return admin("select state from pg_stat_activity where pid = " + pid).toString().toStdString();
    };
    const auto orders = [&] { return backend().select("select pk from orders")->reccount(); };

    // Levels in which nothing runs leave the server out of it.
    backend().begin();
    backend().begin();
    EXPECT_EQ(backend().transactionLevel(), 2);
    EXPECT_EQ(state(), "idle");
    backend().commit();
    backend().rollback();
    EXPECT_EQ(backend().transactionLevel(), 0);
    EXPECT_EQ(state(), "idle");

    // The first statement runs inside every level around it: the inner one
    // rolls back alone, the outer one takes the rest back.
    backend().begin();
    backend().begin();
    backend().insertRow("orders", {"number"}, {Value("W200")});
    EXPECT_EQ(state(), "idle in transaction");
    backend().rollback();
    EXPECT_EQ(orders(), 0);
    backend().insertRow("orders", {"number"}, {Value("W201")});
    // Inner levels in which nothing ran leave the outer level's work alone.
    backend().begin();
    backend().commit();
    backend().begin();
    backend().rollback();
    EXPECT_EQ(orders(), 1);
    backend().rollback();
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(state(), "idle");

    // A level opened below one the server already knows is a savepoint.
    backend().begin();
    backend().insertRow("orders", {"number"}, {Value("W202")});
    backend().begin();
    backend().insertRow("orders", {"number"}, {Value("W203")});
    backend().rollback();
    backend().commit();
    auto kept = backend().select("select number from orders");
    ASSERT_EQ(kept->reccount(), 1);
    EXPECT_EQ(rtrim(kept->get("NUMBER").text()), "W202");
}

TEST_P(ServerRowsPg, KeepAliveReconnectsAConnectionKilledOnTheServer)
{
    const int64_t pid = backend().select("select pg_backend_pid() as pid")->get("PID").toInt();
    ServerKeepAlive keepAlive(&backend(), 30);
    EXPECT_EQ(keepAlive.interval(), 30);

    // Inside a transaction the connection is left alone.
    backend().begin();
    admin("select pg_terminate_backend(" + std::to_string(pid) + ")");
    EXPECT_EQ(keepAlive.ping(), 0);
    backend().rollback();

    int reconnected = 0;
    QEventLoop loop;
    QObject::connect(&keepAlive, &ServerKeepAlive::pinged, &loop, [&](int n) {
        reconnected += n;
        if (reconnected) loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(reconnected, 1);
    const int64_t now = backend().select("select pg_backend_pid() as pid")->get("PID").toInt();
    EXPECT_NE(now, pid);
    EXPECT_EQ(keepAlive.ping(), 0); // a live connection is only pinged

    keepAlive.setInterval(60000);
    EXPECT_EQ(keepAlive.interval(), 60000);
    EXPECT_TRUE(keepAlive.isActive());
}

TEST_P(ServerRowsPg, ConnectionFailureNamesNoSecret)
{
    std::string cs = pgtest::connectionString(GetParam(), "nosuchdb_" + m_database);
    cs += GetParam() == "QPSQL" ? " password=Sekr1tPw" : "PWD=Sekr1tPw;";
    std::string why;
    EXPECT_FALSE(ServerBackend::open(cs, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find("Sekr1tPw"), std::string::npos) << why;
    EXPECT_EQ(why.find(cs), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ServerRowsPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
