// The Axis database readers' statements on the test PostgreSQL, through
// QODBC and psqlODBC, over a "dbo" schema with the Axis tables. The
// connection text is the profile's own (driver, server, database, user and
// password, all braced): the server is a folder holding the test server's
// socket under the default port's name, since the text names no port.

#include "PgTestSupport.h"

#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "bkwAxisReaders.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>

#include <optional>

namespace {

using pgtest::env;

class AxisDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("WEXMORA_PG_PORT").empty() || env("WEXMORA_PG_DIR").empty())
            GTEST_SKIP() << "No test PostgreSQL: run ./test.sh, or start one with "
                            "eval \"$(scripts/pgtest.sh start)\" before ctest -L pg.";
        if (env("WEXMORA_PG_ODBC_DRIVER").empty()) GTEST_SKIP() << "psqlODBC is not configured for the test server.";
        pgtest::app();
        setenv("ODBCSYSINI", env("WEXMORA_PG_ODBCSYSINI").c_str(), 1);
        static int counter = 0;
        m_database = "axis_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        run("postgres", "CREATE DATABASE " + m_database);
        ASSERT_TRUE(m_socket.isValid());
        const QString target = QString::fromStdString(env("WEXMORA_PG_DIR") + "/run/.s.PGSQL." + env("WEXMORA_PG_PORT"));
        ASSERT_TRUE(QFile::link(target, m_socket.filePath(QStringLiteral(".s.PGSQL.5432"))));
        fill();
        profile->set("cSQLDriver", bk::Value(env("WEXMORA_PG_ODBC_DRIVER")));
        profile->set("cSQLServerName", bk::Value(m_socket.path().toStdString()));
        profile->set("cSQLDatabase", bk::Value(m_database));
        profile->set("cSQLUser", bk::Value(env("WEXMORA_PG_USER")));
        // A ";" or "}" of a password must neither end the text nor add keys.
        profile->set("cSQLPassword", bk::Value(std::string("p;w}d=x")));
        profile->set("nStoreID", bk::Value(1.0));
        profile->set("nCompanyID", bk::Value(1.0));
        app->set("lAutoLinkFamilies", bk::Value(true));
        app->set("lAutoProperCaseProductName", bk::Value(false));
        m_scope.emplace(m_session);
        m_appScope.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
        m_profileScope.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));
    }
    void TearDown() override
    {
        m_profileScope.reset();
        m_appScope.reset();
        m_session.closeAll();
        m_scope.reset();
        if (!m_database.empty()) run("postgres", "DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
    }

    void run(const std::string& database, const std::string& sql)
    {
        const QString name = QStringLiteral("axis_admin_%1_%2").arg(getpid()).arg(QString::fromStdString(database));
        {
            QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                           : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QString::fromStdString(env("WEXMORA_PG_HOST")));
            db.setPort(std::stoi(env("WEXMORA_PG_PORT")));
            db.setUserName(QString::fromStdString(env("WEXMORA_PG_USER")));
            db.setDatabaseName(QString::fromStdString(database));
            if (!db.isOpen()) ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
        }
        if (database != "postgres") QSqlDatabase::removeDatabase(name);
    }

    void fill()
    {
        for (const char* sql : {
                 "CREATE SCHEMA dbo",
                 "CREATE TABLE dbo.product (ProductID int, price numeric(19,4), active int, ManufacturerReference "
                 "varchar(50), ProductDescription varchar(255), physicalQoH numeric(12,2), QtyCommitted numeric(12,2), "
                 "ItemNmbr varchar(50), productUPC varchar(30), isFirearm int, StoreID int, CompanyID int)",
                 "CREATE TABLE dbo.productTax (ProductID int, active int)",
                 "CREATE TABLE dbo.ProductAttributeDescriptor (ProductID int, AttributeID int, DescriptorID int)",
                 "CREATE TABLE dbo.attribute (AttributeID int, AttributeName varchar(50), StoreID int, active int, "
                 "CompanyID int)",
                 "CREATE TABLE dbo.descriptor (DescriptorID int, DescriptorValue varchar(100))",
                 "CREATE TABLE dbo.productPrice (productPriceID int, productID int, price numeric(19,4), priceTypeID int)",
                 "CREATE TABLE dbo.priceType (priceTypeID int, priceType varchar(30))",
                 // The attributes of store 1, and the same names again in store 2.
                 "INSERT INTO dbo.attribute VALUES (1, 'MANUFACTURER', 1, 1, 1), (2, 'COLOR', 1, 1, 1), (3, 'SIZE', 1, 1, 1),"
                 " (4, 'OPTION', 1, 1, 1), (5, 'WEB ITEM', 1, 1, 1), (12, 'COLOR', 2, 1, 1), (15, 'WEB ITEM', 2, 1, 1),"
                 " (11, 'MANUFACTURER', 2, 1, 1), (9, 'MANUFACTURER', 1, 0, 1)",
                 "INSERT INTO dbo.descriptor VALUES (50, 'Acme'), (51, 'Zed'), (52, 'Old Brand'), (53, 'Far Brand'),"
                 " (60, 'Red'), (61, 'XL'), (62, 'Cotton'), (63, ''), (64, 'M'), (65, 'Wool'), (66, 'Blue'), (70, 'Y'),"
                 " (71, 'n')",
                 "INSERT INTO dbo.product VALUES"
                 " (101, 25, 1, 'AC-101', 'RED SHIRT', 9, 2, 'SKU-101', '0101', 0, 1, 1),"
                 " (102, 30, 1, 'AC-102', 'PLAIN SHIRT', 4, 0, '', '0102', 1, 1, 1),"
                 " (103, 12, 1, 'ZD-103', 'WOOL CAP', 1, 1, NULL, '0103', 0, 1, 1),"
                 " (104, 12, 0, 'ZD-104', 'GONE CAP', 1, 0, 'SKU-104', '0104', 0, 1, 1),"
                 " (105, 12, 1, 'ZD-105', 'SHOP CAP', 1, 0, 'SKU-105', '0105', 0, 1, 1),"
                 " (201, 40, 1, 'AC-201', 'BLUE COAT', 3, 0, 'SKU-201', '0201', 0, 2, 1)",
                 "INSERT INTO dbo.ProductAttributeDescriptor VALUES"
                 " (101, 1, 50), (101, 2, 60), (101, 3, 61), (101, 4, 62), (101, 5, 70),"
                 " (102, 1, 50), (102, 2, 63), (102, 3, 63), (102, 4, 63), (102, 5, 70),"
                 " (103, 1, 51), (103, 3, 64), (103, 4, 65), (103, 5, 70), (103, 9, 52),"
                 " (104, 5, 70), (105, 5, 71),"
                 " (201, 11, 53), (201, 12, 66), (201, 15, 70)",
                 "INSERT INTO dbo.productTax VALUES (101, 0), (101, 1), (103, 0)",
                 "INSERT INTO dbo.priceType VALUES (1, 'WebPrice'), (2, 'Retail')",
                 "INSERT INTO dbo.productPrice VALUES (1, 101, 19.95, 1), (2, 101, 99, 2), (3, 103, 0, 1)",
             })
            run(m_database, sql);
    }

    template <typename T>
    std::unique_ptr<T, void (*)(T*)> reader()
    {
        T* r = new T();
        if (!r->init()) {
            m_why = r->cErrorText().toStdString();
            delete r;
            r = nullptr;
        }
        return {r, [](T* p) { delete p; }};
    }
    std::string field(bkwAxisCursorAdapter& r, const char* name) { return r.getValue(QLatin1String(name)).toString(); }
    static std::string trimmed(std::string s)
    {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    static std::string key(const char* k) { return std::string(30 - std::strlen(k), ' ') + k; }

    bk::RecordPtr app = bk::Record::make();
    bk::RecordPtr profile = bk::Record::make();
    std::string m_why;

private:
    std::string m_database;
    QTemporaryDir m_socket;
    bk::DataSession m_session;
    std::optional<bk::SessionScope> m_scope;
    std::optional<bk::GlobalScope> m_appScope;
    std::optional<bk::GlobalScope> m_profileScope;
};

TEST_F(AxisDatabase, WebProductsComeWithTheirAttributesTaxAndWebPrice)
{
    auto r = reader<bkwDataAxis::bkwProductCursorAdapter>();
    ASSERT_TRUE(r) << m_why;
    ASSERT_EQ(r->query(), 3) << r->cErrorText().toStdString();
    struct Row {
        const char* pk; const char* sku; double basePrice; bool taxable; double quantity; const char* oem;
        const char* fkOEM; bool serialized;
        const char* t1; const char* t2; const char* t3; const char* l1; const char* l2; const char* l3;
    };
    const Row rows[] = {
        {"101", "SKU-101", 19.95, true, 7, "Acme", "50", false, "Red", "XL", "Cotton", "Color", "Size", "Option"},
        // Present and empty: the labels fall to "Option" and nothing.
        {"102", "102", 30, false, 4, "Acme", "50", true, "", "", "", "Option", "", ""},
        // No COLOR at all is not an empty COLOR; the inactive MANUFACTURER is no brand.
        {"103", "103", 12, false, 0, "Zed", "51", false, "", "M", "Wool", "Color", "Size", "Option"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pk);
        ASSERT_TRUE(r->seek(bk::Value(key(row.pk)), QStringLiteral("posPK")));
        EXPECT_EQ(field(*r, "posPK"), key(row.pk));
        EXPECT_EQ(field(*r, "posFKSubcategory"), key("0"));
        EXPECT_EQ(field(*r, "posFKOEM"), key(row.fkOEM));
        EXPECT_EQ(trimmed(field(*r, "sku")), row.sku);
        EXPECT_DOUBLE_EQ(r->getValue(QStringLiteral("basePrice")).toDouble(), row.basePrice);
        EXPECT_EQ(r->getValue(QStringLiteral("taxable")).isLogical(), true);
        EXPECT_EQ(r->getValue(QStringLiteral("taxable")).toBool(), row.taxable);
        EXPECT_EQ(r->getValue(QStringLiteral("serialized")).toBool(), row.serialized);
        EXPECT_DOUBLE_EQ(r->getValue(QStringLiteral("quantity")).toDouble(), row.quantity);
        EXPECT_EQ(trimmed(field(*r, "OEM")), row.oem);
        EXPECT_EQ(trimmed(field(*r, "attributeText1")), row.t1);
        EXPECT_EQ(trimmed(field(*r, "attributeText2")), row.t2);
        EXPECT_EQ(trimmed(field(*r, "attributeText3")), row.t3);
        EXPECT_EQ(trimmed(field(*r, "attribute1Label")), row.l1);
        EXPECT_EQ(trimmed(field(*r, "attribute2Label")), row.l2);
        EXPECT_EQ(trimmed(field(*r, "attribute3Label")), row.l3);
    }
    EXPECT_FALSE(r->seek(bk::Value(key("104")), QStringLiteral("posPK"))); // inactive
    EXPECT_FALSE(r->seek(bk::Value(key("105")), QStringLiteral("posPK"))); // WEB ITEM "n"
}

TEST_F(AxisDatabase, WithoutFamilyLinkingTheAttributesMakeOneBrief)
{
    app->set("lAutoLinkFamilies", bk::Value(false));
    auto r = reader<bkwDataAxis::bkwProductCursorAdapter>();
    ASSERT_TRUE(r) << m_why;
    ASSERT_EQ(r->query(), 3) << r->cErrorText().toStdString();
    struct Case { const char* pk; const char* brief; };
    const Case cases[] = {{"101", "Red/XL"}, {"102", ""}, {"103", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pk);
        ASSERT_TRUE(r->seek(bk::Value(key(c.pk)), QStringLiteral("posPK")));
        EXPECT_EQ(trimmed(field(*r, "brief")), c.brief);
        EXPECT_FALSE(r->isField(QStringLiteral("attributeText1")));
    }
}

TEST_F(AxisDatabase, ASecondStoreIsReadThroughBothFilters)
{
    profile->set("nStoreID", bk::Value(2.0));
    auto r = reader<bkwDataAxis::bkwProductCursorAdapter>();
    ASSERT_TRUE(r) << m_why;
    ASSERT_EQ(r->query(), 1) << r->cErrorText().toStdString();
    EXPECT_EQ(field(*r, "posPK"), key("201"));
    // The store's own attributes, not those of store 1.
    EXPECT_EQ(trimmed(field(*r, "attributeText1")), "Blue");
    EXPECT_EQ(trimmed(field(*r, "OEM")), "Far Brand");
}

TEST_F(AxisDatabase, BrandsAreTheActiveManufacturersOfTheStore)
{
    struct Case { double store; std::vector<std::pair<std::string, std::string>> brands; };
    const Case cases[] = {
        {1, {{key("50"), "Acme"}, {key("51"), "Zed"}}},
        {2, {{key("53"), "Far Brand"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        profile->set("nStoreID", bk::Value(c.store));
        auto r = reader<bkwDataAxis::bkwOEMCursorAdapter>();
        ASSERT_TRUE(r) << m_why;
        ASSERT_EQ(r->query(), int(c.brands.size())) << r->cErrorText().toStdString();
        for (const auto& [pk, name] : c.brands) {
            ASSERT_TRUE(r->seek(bk::Value(pk), QStringLiteral("posPK"))) << pk;
            EXPECT_EQ(trimmed(field(*r, "name")), name);
            EXPECT_EQ(trimmed(field(*r, "description")), name);
        }
    }
}

TEST_F(AxisDatabase, TheEmptyReadersAndAMissingDriverHoldNoRows)
{
    auto categories = reader<bkwDataAxis::bkwCategoryCursorAdapter>();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->query(), -1);
    EXPECT_FALSE(categories->isOpen());
    auto customers = reader<bkwDataAxis::bkwCustomerCursorAdapter>();
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->query(), -1);

    profile->set("cSQLDriver", bk::Value(std::string("No Such Driver 9")));
    auto products = reader<bkwDataAxis::bkwProductCursorAdapter>();
    EXPECT_FALSE(products);
    EXPECT_NE(m_why.find("No Such Driver 9"), std::string::npos) << m_why;
}

TEST(AxisConnectionText, ValuesThatCouldEndOrSplitTheTextAreBraced)
{
    struct Case { const char* driver; const char* server; const char* password; const char* text; };
    const Case cases[] = {
        {"FreeTDS", "sql1", "plain", "Driver=FreeTDS;Server=sql1;Database=arsnet;Uid=arsnet;Pwd=plain;"},
        {"SQL Server Native Client 11.0", "sql1", "p;w}d",
         "Driver={SQL Server Native Client 11.0};Server=sql1;Database=arsnet;Uid=arsnet;Pwd={p;w}}d};"},
        {"FreeTDS", "a;Pwd=x", "", "Driver=FreeTDS;Server={a;Pwd=x};Database=arsnet;Uid=arsnet;Pwd=;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bkwAxisCursorAdapter::connectionText(QString::fromLatin1(c.driver), QString::fromLatin1(c.server),
                                                       QStringLiteral("arsnet"), QStringLiteral("arsnet"),
                                                       QString::fromLatin1(c.password))
                      .toStdString(),
                  c.text);
}

} // namespace
