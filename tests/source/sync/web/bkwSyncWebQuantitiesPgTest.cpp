// The quantity push's selection with the catalogue on the server, where a
// product never shown out of stock is left to the product push and the
// 30-day rule counts calendar days.

#include "PgTestSupport.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "bkwCursorAdapter.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerSyncClasses.h"
#include "registerWebApiClasses.h"
#include "QuantitySelectionCases.h"

#include <QDir>

namespace {

// Runs the shared quantity selection cases on a server database, once for each driver. SetUp
// builds the catalogue and puts the globals in place that the engine finds by name, and TearDown
// takes them away again.
class QuantitySelectionPg : public pgtest::PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp. Without this
        // check the lines below would go on with no usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::catalog::registerClasses();
        bk::webapi::registerClasses();
        bk::sync::registerClasses();
        quantityselection::bindRecordingStore();
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        m.setCurrent(&backend());
        ASSERT_TRUE(m.update(bk::SchemaManager::kAllTables)) << m.cErrorText;
        app.setProperty("cDBType", QStringLiteral("SQL"));
        app.setProperty("cDBConnectionString", QString::fromStdString(pgtest::connectionString(GetParam(), m_database)));
        app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
        app.setProperty("cXMLPath", QDir::currentPath() + QStringLiteral("/"));
        // The engine looks its application objects up by name. Each scope publishes one for as
        // long as it lives, which is why TearDown resets them.
        m_oApp = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        m_oWebApp = std::make_unique<bk::GlobalScope>("oWebApp", bk::QObjectAdapter::wrap(&webApp));
        services.setGlobalPath(QDir::currentPath() + QLatin1Char('/'));
        bk::AppServices::install(&services);
        // Time stands still at the moment the cases are built around, so the 30-day rule gives the
        // same result on any day.
        bkwCursorAdapter::setClock([] { return quantityselection::now(); });
    }
    void TearDown() override
    {
        // The clock and the installed services are global and would outlast this fixture, whose
        // member the services are. They are taken back first, and the transactions are closed
        // before the base undoes its part.
        bkwCursorAdapter::setClock(nullptr);
        bk::AppServices::install(nullptr);
        m_oWebApp.reset();
        m_oApp.reset();
        bk::CatalogTransactions::closeAll();
        PgFixture::TearDown();
    }

    QObject app;
    QObject webApp;
    bk::AppServices services;

private:
    std::unique_ptr<bk::GlobalScope> m_oApp;
    std::unique_ptr<bk::GlobalScope> m_oWebApp;
};

} // namespace

TEST_P(QuantitySelectionPg, TheServerLeavesShownProductsOutAndCountsCalendarDays)
{
    // The flag must be the same here and in pushAndCompare: true plants and expects the server's
    // selection, false the native one.
    quantityselection::plant(backend(), true);
    auto* engine = qobject_cast<bkwSyncWeb*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    ASSERT_NE(engine, nullptr);
    quantityselection::pushAndCompare(*engine, true);
    // The engine is a plain pointer here, so the test has to release it itself, before TearDown
    // removes the globals.
    bk::MemberKit::release(engine);
}

INSTANTIATE_TEST_SUITE_P(Drivers, QuantitySelectionPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
