#include "Expr.h"
#include "OdbcDriverCheck.h"
#include "ServerConnection.h"
#include "ServerSchema.h"
#include "ServerTypes.h"
#include "SqlDialect.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace bk;

namespace {
const SqlDialect kMs(SqlDialect::Kind::SqlServer);
const SqlDialect kPg(SqlDialect::Kind::PostgreSql);

TableDef smallTable()
{
    return TableDef{"Item",
                    {Field{"SKU", FieldType::Character, 20, 0}, Field{"GROUP", FieldType::Character, 10, 0},
                     Field{"PRICE", FieldType::Currency, 8, 0}, Field{"ACTIVE", FieldType::Logical, 1, 0},
                     Field{"SOLD", FieldType::Date, 8, 0}, Field{"NOTES", FieldType::Memo, 4, 0}},
                    {}};
}
} // namespace

TEST(SqlDialect, QuotesReservedNamesAndRefusesOthers)
{
    EXPECT_EQ(kMs.quoteName("GROUP"), "[group]");
    EXPECT_EQ(kMs.quoteName("user"), "[user]");
    EXPECT_EQ(kPg.quoteName("Timestamp"), "\"timestamp\"");
    for (const char* bad : {"a b", "x]; drop table t", "", "1abc", "a\"b"}) {
        SCOPED_TRACE(bad);
        try {
            kMs.quoteName(bad);
            ADD_FAILURE();
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), err::InvalidArgument);
        }
    }
    EXPECT_EQ(kMs.quoteText("O'Brien"), "N'O''Brien'");
    EXPECT_EQ(kPg.quoteText("O'Brien"), "'O''Brien'");
}

TEST(SqlDialect, LiteralsOfBothDialects)
{
    struct Case { Value v; const char* ms; const char* pg; };
    const Case cases[] = {
        {Value(true), "1", "TRUE"},
        {Value(false), "0", "FALSE"},
        {Value(Date::fromYmd(2024, 2, 29)), "'20240229'", "DATE '2024-02-29'"},
        {Value(Date{}), "NULL", "NULL"},
        {Value(DateTime::fromParts(2024, 2, 29, 13, 5, 9)), "'2024-02-29T13:05:09'", "TIMESTAMP '2024-02-29 13:05:09'"},
        {Value(DateTime{}), "NULL", "NULL"},
        {Value(Currency::fromUnits(125000)), "12.5", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(kMs.literal(c.v), c.ms);
        EXPECT_EQ(kPg.literal(c.v), c.pg);
    }
}

TEST(SqlDialect, LimitsASelectToItsFirstRows)
{
    EXPECT_EQ(kMs.limitSelect("select * from item order by pk", 10), "select top 10 * from item order by pk");
    EXPECT_EQ(kPg.limitSelect("  SELECT * from item order by pk; ", 10), "SELECT * from item order by pk limit 10");
    EXPECT_THROW(kMs.limitSelect("delete from item", 1), bkRuntimeError);
}

TEST(SqlDialect, InsertReadsItsOwnKeyNeverAtAtIdentity)
{
    const std::string ms = kMs.insertReturningKey("item", {"sku", "group"});
    EXPECT_EQ(ms, "SET NOCOUNT ON; INSERT INTO [item] ([sku], [group]) VALUES (?, ?); "
                  "SELECT CAST(SCOPE_IDENTITY() AS bigint) AS keyval");
    EXPECT_EQ(ms.find("@@identity"), std::string::npos);
    EXPECT_EQ(kPg.insertReturningKey("item", {"sku"}), "INSERT INTO \"item\" (\"sku\") VALUES (?) RETURNING \"pk\"");
    EXPECT_EQ(kMs.updateByKey("item", {"sku", "user"}), "UPDATE [item] SET [sku] = ?, [user] = ? WHERE [pk] = ?");
    EXPECT_EQ(kMs.deleteByKey("item"), "DELETE FROM [item] WHERE [pk] = ?");
    EXPECT_EQ(kMs.savepoint("wx_level1"), "SAVE TRANSACTION wx_level1");
    EXPECT_EQ(kMs.rollbackToSavepoint("wx_level1"), "ROLLBACK TRANSACTION wx_level1");
    EXPECT_EQ(kMs.releaseSavepoint("wx_level1"), "");
    EXPECT_EQ(kPg.rollbackToSavepoint("wx_level1"), "ROLLBACK TO SAVEPOINT wx_level1");
}

TEST(ServerSchemaText, TSqlStructureStatements)
{
    const ServerSchema ms(kMs);
    EXPECT_EQ(ms.createTable("Item", smallTable().fields),
              "CREATE TABLE [item] ([pk] int IDENTITY(1,1) NOT NULL PRIMARY KEY, [sku] nvarchar(20) NULL DEFAULT '', "
              "[group] nvarchar(10) NULL DEFAULT '', [price] money NULL DEFAULT 0, [active] bit NULL DEFAULT 0, "
              "[sold] date NULL DEFAULT NULL, [notes] nvarchar(max) NULL DEFAULT '')");
    EXPECT_EQ(ms.addColumn("item", Field{"QTY", FieldType::Integer, 4, 0}),
              "ALTER TABLE [item] ADD [qty] int NULL DEFAULT 0 WITH VALUES");
    EXPECT_EQ(ms.createIndex("item", TagDef{"usku", "upper(sku), group"}),
              "CREATE INDEX ix_item_usku ON [item] ([sku], [group])");
    // The native file's case-blind order is the server column's own collation.
    EXPECT_EQ(ms.createIndex("item", TagDef{"sku", "\"sku\" COLLATE NOCASE"}), "CREATE INDEX ix_item_sku ON [item] ([sku])");
    EXPECT_EQ(ms.dropIndex("item", "usku"), "DROP INDEX IF EXISTS ix_item_usku ON [item]");
    EXPECT_EQ(ms.renameTable("item_rebuild", "item"), "EXEC sp_rename N'item_rebuild', N'item'");
    EXPECT_EQ(ms.identityInsert("item_rebuild", true), "SET IDENTITY_INSERT [item_rebuild] ON");
    EXPECT_EQ(ms.setNextKey("item", 100), "DBCC CHECKIDENT ('item', RESEED, 99)");
    EXPECT_EQ(ms.createMetaTable().rfind("IF OBJECT_ID(N'dbmeta', N'U') IS NULL CREATE TABLE [dbmeta] (", 0), 0u);
    EXPECT_THROW(ms.createIndex("item", TagDef{"bad", "sku; drop table item"}), bkRuntimeError);
}

TEST(ServerSchemaText, PostgreSqlStructureStatements)
{
    const ServerSchema pg(kPg);
    EXPECT_EQ(pg.createTable("Item", {Field{"SKU", FieldType::Character, 20, 0}, Field{"PRICE", FieldType::Currency, 8, 0},
                                      Field{"AT", FieldType::DateTime, 8, 0}}),
              "CREATE TABLE \"item\" (\"pk\" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, \"sku\" varchar(20) "
              "NULL DEFAULT '', \"price\" numeric(19,4) NULL DEFAULT 0, \"at\" timestamp(0) NULL DEFAULT NULL)");
    EXPECT_EQ(pg.createIndex("item", TagDef{"usku", "upper(sku)"}), "CREATE INDEX ix_item_usku ON \"item\" (upper(sku))");
    EXPECT_EQ(pg.createIndex("item", TagDef{"sku", "\"sku\" collate NoCase"}), "CREATE INDEX ix_item_sku ON \"item\" (\"sku\")");
    EXPECT_EQ(pg.setNextKey("item", 100), "SELECT setval(pg_get_serial_sequence('item', 'pk'), 100, false)");
}

TEST(ServerSchemaText, ColumnsReadBackAsTheirFields)
{
    struct Case { const char* type; int len, prec, scale; const char* def; };
    const Case cases[] = {
        {"nvarchar", 20, 0, 0, "X C(20)"},          {"character varying", 30, 0, 0, "X C(30)"},
        {"nvarchar", -1, 0, 0, "X M"},              {"text", 0, 0, 0, "X M"},
        {"money", 0, 19, 4, "X Y"},                 {"numeric", 0, 19, 4, "X Y"},
        {"numeric", 0, 10, 2, "X N(10,2)"},         {"bit", 0, 0, 0, "X L"},
        {"boolean", 0, 0, 0, "X L"},                {"date", 0, 0, 0, "X D"},
        {"datetime2", 0, 0, 0, "X T"},              {"timestamp without time zone", 0, 0, 0, "X T"},
        {"int", 0, 10, 0, "X I"},                   {"varbinary", -1, 0, 0, "X G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SqlDialect::fieldFromColumn("x", c.type, c.len, c.prec, c.scale).definition(), c.def);
    }
    // Every declared field comes back as itself on both servers.
    for (const Field& f : smallTable().fields) EXPECT_EQ(SqlDialect::fieldFromColumn(f.name, "", 0, 0, 0).name, f.name);
}

TEST(ServerTypesText, PlaceholdersBecomePositional)
{
    Params p;
    p.set("sku", Value("A"));
    const auto b = ServerTypes::bindPlaceholders(
        "select '?' as q, x::text from t where a = ?2 and b = :sku and c = ? -- ?\n and [d:x] = ?1", {Value(1), Value(2), Value(3)}, &p);
    EXPECT_EQ(b.sql, "select '?' as q, x::text from t where a = ? and b = ? and c = ? -- ?\n and [d:x] = ?");
    ASSERT_EQ(b.values.size(), 4u);
    EXPECT_EQ(b.values[0], Value(2));
    EXPECT_EQ(b.values[1], Value("A"));
    EXPECT_EQ(b.values[2], Value(3)); // one past the largest number so far
    EXPECT_EQ(b.values[3], Value(1));
    EXPECT_THROW(ServerTypes::bindPlaceholders("select :nope", {}, &p), bkRuntimeError);
    EXPECT_THROW(ServerTypes::bindPlaceholders("select ?3", {Value(1)}, nullptr), bkRuntimeError);
}

TEST(ServerTypesText, NullsReadAsEmptyAndEmptyDatesWriteAsNull)
{
    EXPECT_TRUE(ServerTypes::fromVariant(QVariant(), Field{"D", FieldType::Date, 8, 0}).date().isEmpty());
    EXPECT_EQ(ServerTypes::fromVariant(QVariant(), Field{"C", FieldType::Character, 3, 0}), Value("   "));
    EXPECT_TRUE(ServerTypes::toVariant(Value(Date{})).isNull());
    EXPECT_TRUE(ServerTypes::toVariant(Value(DateTime{}), nullptr, true).isNull());
    const Field c{"C", FieldType::Character, 5, 0};
    EXPECT_EQ(ServerTypes::toVariant(Value("ab   "), &c).toString(), QStringLiteral("ab"));
    EXPECT_EQ(ServerTypes::currencyFromText("-12.34565").units, -123457);
    EXPECT_EQ(ServerTypes::currencyFromText("7").units, 70000);
}

TEST(ServerConnectionText, DriverChosenByConnectionStringAndSecretsRedacted)
{
    struct Case { const char* cs; const char* driver; SqlDialect::Kind kind; };
    const Case cases[] = {
        {"host=127.0.0.1 port=5432 dbname=cat user=wx", "QPSQL", SqlDialect::Kind::PostgreSql},
        {"postgresql://wx:pw@db.local/cat", "QPSQL", SqlDialect::Kind::PostgreSql},
        {"DRIVER={FreeTDS};SERVER=sql1;DATABASE=cat;UID=wx;PWD=x;", "QODBC", SqlDialect::Kind::SqlServer},
        {"Driver={PostgreSQL Unicode};Server=127.0.0.1;Database=cat;", "QODBC", SqlDialect::Kind::PostgreSql},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cs);
        EXPECT_EQ(ServerConnection::driverFor(c.cs).toStdString(), c.driver);
        EXPECT_EQ(ServerConnection::dialectFor(c.cs), c.kind);
    }
    const std::string r = ServerConnection::redact("DRIVER={FreeTDS};SERVER=s;UID=wx;PWD={p;w};Password=abc; "
                                                   "postgresql://wx:topsecret@host/db password='a b'");
    for (const char* secret : {"p;w", "abc", "topsecret", "a b"}) EXPECT_EQ(r.find(secret), std::string::npos) << r;
    EXPECT_NE(r.find("UID=wx"), std::string::npos);
    // A driver's message may quote more than the connection string.
    EXPECT_EQ(ServerConnection::redact("login failed for https://tok3n@db.local; Authorization: Bearer abc.def; "
                                       "sslpassword=x dsn=prod"),
              "login failed for https://********@db.local; Authorization: Bearer ********; "
              "sslpassword=******** dsn=********");
    EXPECT_EQ(ServerConnection("DRIVER={FreeTDS};SERVER=sql1;DATABASE=cat;PWD=x").describe(), "server sql1, database cat");
    // Braced values: a doubled "}" is one, and what follows it is still the value.
    struct Braced { const char* cs; const char* described; };
    const Braced braced[] = {
        {"Driver={FreeTDS}; Server={s}}1}; Database={c;at}; Pwd={p}};w}; Uid={u};", "server s}1, database c;at"},
        {"Driver={FreeTDS}; Pwd={}};Server=evil}; Server={s2}; Database={d}", "server s2, database d"},
        {"Driver={FreeTDS};Server={s3};Database={}}}", "server s3, database }"},
    };
    for (const auto& b : braced) EXPECT_EQ(ServerConnection(b.cs).describe(), b.described) << b.cs;
}

TEST(OdbcDriverCheck, FindsTheConfiguredDriverOrSaysWhatIsMissing)
{
    EXPECT_EQ(OdbcDriverCheck::parseOdbcinst("[ODBC]\nTrace=No\n[FreeTDS]\nDriver=libtdsodbc.so\n [PostgreSQL Unicode] \n"),
              (std::vector<std::string>{"FreeTDS", "PostgreSQL Unicode"}));
    EXPECT_EQ(OdbcDriverCheck::driverOf("SERVER=x;Driver = {ODBC Driver 18 for SQL Server};UID=a"),
              "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(OdbcDriverCheck::driverOf("DRIVER=FreeTDS;SERVER=x"), "FreeTDS");

    const auto dir = std::filesystem::temp_directory_path() / ("wx_odbc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "odbcinst.ini") << "[FreeTDS]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so\n";
    const char* old = std::getenv("ODBCSYSINI");
    const std::string saved = old ? old : "";
    setenv("ODBCSYSINI", dir.c_str(), 1);
    const auto found = OdbcDriverCheck::checkConnectionString("DRIVER={FreeTDS};SERVER=sql1");
    const auto missing = OdbcDriverCheck::check("SQL Server Native Client 11.0");
    if (old) setenv("ODBCSYSINI", saved.c_str(), 1);
    else unsetenv("ODBCSYSINI");
    std::filesystem::remove_all(dir);

    EXPECT_TRUE(found.odbcDriver);
    EXPECT_EQ(found.ok(), found.qtDriver);
    EXPECT_FALSE(missing.odbcDriver);
    EXPECT_NE(missing.cErrorText.find("\"SQL Server Native Client 11.0\" is not configured"), std::string::npos);
}
