/*
 * Checks the sync run lock on a live PostgreSQL server, once for each driver named at the bottom.
 * The fixture puts the database type and connection string on a plain object registered as oApp,
 * where the engine finds them, and opens a second session on the same database that takes the same
 * advisory lock by hand. The test then swaps the roles: first an engine holds the key and the
 * session is refused, then the session holds it and a new engine is refused.
 */
#include "PgTestSupport.h"

#include "AppServices.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "ServerConnection.h"
#include "SyncRunLock.h"
#include "bkwSyncEngine.h"
#include "registerCatalogClasses.h"
#include "registerSyncClasses.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class Posts : public bk::AppServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        posts << text;
        return -1;
    }
    QStringList posts;
};

// With the catalogue on the server, the run lock is the server's: a second
// session cannot take it while an engine holds it, and an engine cannot
// start while another session holds it.
class SyncRunLockPg : public pgtest::PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // asked for here before anything is built on the database.
        if (IsSkipped() || HasFatalFailure()) return;
        bk::catalog::registerClasses();
        bk::sync::registerClasses();
        app.setProperty("cDBType", QStringLiteral("SQL"));
        app.setProperty("cDBConnectionString", QString::fromStdString(pgtest::connectionString(GetParam(), m_database)));
        m_oApp = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        services.setGlobalPath(QDir::currentPath() + QLatin1Char('/'));
        bk::AppServices::install(&services);
    }
    void TearDown() override
    {
        // The installed services are a member of this fixture, so they are withdrawn before it is
        // destroyed.
        bk::AppServices::install(nullptr);
        m_oApp.reset();
        PgFixture::TearDown();
    }
    // A session of its own on the test database.
    std::unique_ptr<bk::ServerConnection> otherSession()
    {
        auto c = std::make_unique<bk::ServerConnection>(pgtest::connectionString(GetParam(), m_database));
        std::string why;
        EXPECT_TRUE(c->open(why)) << why;
        return c;
    }
    static bool tryLock(bk::ServerConnection& c)
    {
        // Answers at once instead of waiting. The lock belongs to the session, so a true answer
        // leaves c holding it until it unlocks or disconnects.
        QSqlQuery q = c.run("SELECT pg_try_advisory_lock(?)", {QVariant(bk::sync::SyncRunLock::serverKey())});
        return q.next() && q.value(0).toBool();
    }

    QObject app;
    Posts services;

private:
    std::unique_ptr<bk::GlobalScope> m_oApp;
};

} // namespace

TEST_P(SyncRunLockPg, SecondSessionIsRefusedWhileTheFirstHoldsTheLock)
{
    auto other = otherSession();
    {
        bkwSyncEngine* engine = bkwSyncEngine::make(QStringLiteral("bkwSync"));
        ASSERT_TRUE(engine);
        EXPECT_FALSE(tryLock(*other));
        bk::MemberKit::release(engine);
    }
    // The engine's connection went with it, and its lock with the connection.
    ASSERT_TRUE(tryLock(*other));
    const bool generationBefore = QFileInfo::exists(QDir::currentPath() + QStringLiteral("/SyncLog2.db"));
    bkwSyncEngine* refused = bkwSyncEngine::make(QStringLiteral("bkwSync"));
    EXPECT_FALSE(refused);
    // The list gathers over the whole test, so comparing all of it also shows that the first
    // engine posted nothing.
    EXPECT_EQ(services.posts, QStringList{QStringLiteral("Sync running on another workstation.")});
    EXPECT_EQ(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/SyncLog2.db")), generationBefore);

    // With true the engine is made but not started, so it can be had while the lock is taken.
    bkwSyncEngine* probe = bkwSyncEngine::make(QStringLiteral("bkwSync"), true);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->isRunning());
    EXPECT_EQ(probe->cErrorText(), QStringLiteral("Sync already running on another workstation."));
    // PostgreSQL lets only the session that holds an advisory lock release it, so this runs on the
    // other connection.
    other->run("SELECT pg_advisory_unlock(?)", {QVariant(bk::sync::SyncRunLock::serverKey())});
    EXPECT_FALSE(probe->isRunning());
    bk::MemberKit::release(probe);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SyncRunLockPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
