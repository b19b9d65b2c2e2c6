// The back-office engine with the Celerant profile: a product pull over the
// Celerant tables on the test PostgreSQL (skipped without one, as the pg
// tests are), and an orders step that posts its report to the fake Celerant
// endpoint.

#include "../../backoffice/celerant/CelerantEndpointSupport.h"
#include "../../backoffice/celerant/CelerantPgSupport.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "ProductPullTestSupport.h"
#include "bkHTTP.h"
#include "registerCelerantClasses.h"
#include "wxCelerantInvoice.h"
#include "wxCelerantProductCursorAdapter.h"

#include <QTemporaryDir>

using namespace pulltest;

namespace {

// Sets the engine up under the Celerant profile and offers two sources of proof: the test database
// for pulls, the fake endpoint for orders. Both are opened by the tests that need them, so SetUp
// itself needs neither. Tests read results back with plain SQL on the store.
class CelerantRuns : public ProductPull {
protected:
    void SetUp() override
    {
        ProductPull::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this check stops the
        // rest from running on a half-built fixture.
        if (HasFatalFailure()) return;
        bk::backoffice::registerCelerantClasses();
        bkObjectFactory::registerClass<bk::celerant::wxProductCursorAdapter>(QStringLiteral("boappProduct"));
        bkObjectFactory::registerClass<bk::celerant::wxInvoice>(QStringLiteral("boappInvoice"));
        // These kinds get a factory that answers null, so the engine is handed no reader for them
        // and the tests stay with products and invoices.
        for (const char* none : {"boappCategory", "boappSubCategory", "boappOEM", "boappCustomer"})
            bkObjectFactory::registerClass(QLatin1String(none), [](const QVariantList&) -> QObject* { return nullptr; });
        app.setProperty("cPOSSystem", QStringLiteral("Celerant"));
        app.setProperty("lSyncCategoriesFromPOS", false);
        app.setProperty("lSyncOEMsFromPOS", false);
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        // The path ends in a slash because file names are appended to it directly.
        app.cXMLPath = folder() + QStringLiteral("xml/");
        QDir().mkpath(app.cXMLPath);
        backOffice.setProperty("lLinkBrandsByName", true);
        backOffice.setProperty("cSKU", QStringLiteral("ProductNumber"));
        backOffice.setProperty("cUPCMap", QStringLiteral("First 12/13"));
    }
    void TearDown() override
    {
        // Registrations are static and outlive the fixture, so both keys are put back to a factory
        // that answers null before another test runs.
        for (const char* key : {"boappProduct", "boappInvoice"})
            bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList&) -> QObject* { return nullptr; });
        celeranttest::plainClients();
        // The engine goes before the database it may have read from is closed. TearDown also runs
        // for tests that never opened the database, so close() has to accept that state.
        engine.reset();
        database.close();
        ProductPull::TearDown();
    }
    // Collects the first column of every row as trimmed text, since fixed-width columns come back
    // padded with blanks. Records count from 1 and columns from 0; a null cursor gives an empty
    // list.
    QStringList column(const std::string& sql)
    {
        QStringList out;
        const bk::CursorPtr c = store->select(sql);
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out << QString::fromStdString(c->value(r, 0).toString()).trimmed();
        return out;
    }
    // The fake endpoint, the writer's client trusting its authority.
    void startEndpoint()
    {
        // Assertions here leave only this helper, so a caller must check HasFatalFailure() before
        // it goes on. The certificate file and the port are used only after the start has
        // succeeded.
        ASSERT_TRUE(tls.isValid());
        ASSERT_TRUE(fake.start(QStringLiteral("celerant_fake.py"), {QStringLiteral("--tls-dir"), tls.path()}))
            << fake.why().toStdString();
        celeranttest::trustAuthority(tls.filePath(QStringLiteral("ca.pem")).toStdString());
        backOffice.setProperty("cOrdersEndpointURL", QStringLiteral("https://127.0.0.1:%1/orders").arg(fake.port()));
    }
    // Talks to the fake's control routes, not its orders route. Without a body the call passes a
    // JSON null, as in control("requests").
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(fake.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    void order(int64_t pk, int64_t number)
    {
        insert("invoice", {{"pk", bk::Value(pk)},
                           {"invoiceNumber", bk::Value(number)},
                           {"enterDate", bk::Value(at(1))},
                           {"status", bk::Value(std::string("Awaiting Fulfillment"))},
                           {"synced", bk::Value(false)},
                           {"syncError", bk::Value(false)},
                           {"merchantNotes", bk::Value(std::string())}});
        insert("invoiceDetail", {{"pk", bk::Value(pk * 10)}, {"fkInvoice", bk::Value(pk)},
                                 {"quantity", bk::Value(int64_t(1))}, {"price", bk::Value(20.0)},
                                 {"extended", bk::Value(20.0)}, {"fkInvoiceDropShip", bk::Value(int64_t(0))},
                                 {"sku", bk::Value(std::string("JKT100-552"))}});
    }
    // Reads record 1 without checking that there is one, so the order must exist. (true, false)
    // means accepted, (false, true) refused and (false, false) still due.
    std::pair<bool, bool> syncedAndError(int64_t pk)
    {
        const bk::CursorPtr c = store->select("select synced, syncError from invoice where pk = " + std::to_string(pk));
        return {c->value(1, 0).toBool(), c->value(1, 1).toBool()};
    }

    celeranttest::CelerantDatabase database;
    QTemporaryDir tls;
    FakeServer fake;
};

} // namespace

TEST_F(CelerantRuns, APullFillsTheCatalogueFromTheCelerantTables)
{
    if (!celeranttest::CelerantDatabase::available()) GTEST_SKIP() << celeranttest::CelerantDatabase::kSkip;
    std::string why;
    ASSERT_TRUE(database.open(why)) << why;
    celeranttest::CelerantDatabase::reach(backOffice);
    // Two styles with three SKUs between them: 552 and 553 belong to style 1, 700 to style 2. The
    // expected SKUs join style code and number, so 552 of JKT100 becomes JKT100-552.
    database.exec("insert into dbo.tb_Styles values (1, 'JKT100', 'RED RAIN JACKET', 'Stormline', 'Y', 'N', 2, 'N', "
                  "1, 2, 3, 4, null), (2, 'CAP200', 'Cap', 'Capworks', 'Y', 'N', 2, 'N', 0, 0, 0, 0, null)");
    database.exec("insert into dbo.tb_SKUs values (552, 1, null, null, null, null), (553, 1, null, null, null, null), "
                  "(700, 2, null, null, null, null)");
    database.exec("insert into dbo.tb_SKU_Buckets values (552, 1, 39.99, 0, 49.99, 12.5, 4, 1), "
                  "(553, 1, 41, 0, 50, 12.5, 2, 0), (700, 1, 9, 0, 10, 2, 7, 0)");
    database.exec("insert into dbo.tb_SKU_Lookups values (552, '012345678905', 'Y'), (553, '400000000017', 'Y'), "
                  "(700, '400000000024', 'Y')");

    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counter("nErrors"), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(column("select sku from product order by sku"), (QStringList{"CAP200-700", "JKT100-552", "JKT100-553"}));
    // The bucket row of 552 ends in 4 and 1, and the product is expected to hold their sum, 5.
    EXPECT_EQ(column("select quantity from product where rtrim(sku) = 'JKT100-552'"), QStringList{QStringLiteral("5")});
    EXPECT_EQ(column("select upc from product where rtrim(sku) = 'CAP200-700'"), QStringList{QStringLiteral("400000000024")});
    EXPECT_EQ(column("select ltrim(posPK) from product where rtrim(sku) = 'JKT100-553'"), QStringList{QStringLiteral("553")});
}

TEST_F(CelerantRuns, AnOrdersStepPostsOneReportAndMarksTheOrdersByTheReply)
{
    startEndpoint();
    if (HasFatalFailure()) return;
    order(1, 1001);
    order(2, 1002);
    // The refusal is keyed by the order ID as sent: prefix W from SetUp plus invoice number 1002.
    // The nested braces build a JSON object with one member.
    control("refuse", {{"W1002", "Unknown item"}});
    bkwSyncPOS* pos = make();
    // One refused order doesn't fail the step, which still answers true; the refusal shows only in
    // that order's flags.
    ASSERT_TRUE(pos && pos->syncInvoices());
    const auto requests = control("requests");
    ASSERT_EQ(requests.size(), 1u) << "one report for the run";
    EXPECT_NE(requests[0]["body"].get<std::string>().find("<OrderID>W1001</OrderID>"), std::string::npos);
    EXPECT_EQ(syncedAndError(1), std::make_pair(true, false));
    EXPECT_EQ(syncedAndError(2), std::make_pair(false, true)) << "named among the failures";
}

TEST_F(CelerantRuns, AnOrdersStepWithoutAnEndpointLeavesEveryOrderDue)
{
    order(1, 1001);
    // The empty address is what this test is about, so startEndpoint() isn't called and no fake is
    // running.
    backOffice.setProperty("cOrdersEndpointURL", QString());
    bkwSyncPOS* pos = make();
    ASSERT_TRUE(pos);
    pos->syncInvoices();
    EXPECT_EQ(syncedAndError(1), std::make_pair(false, false));
    // SetUp has already made the folder, so a missing folder can't be the reason the file is
    // absent.
    EXPECT_FALSE(QFile::exists(app.cXMLPath + QStringLiteral("CelerantOrders.xml"))) << "nothing was sent";
}
