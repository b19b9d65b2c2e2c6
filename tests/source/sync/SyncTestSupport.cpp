/*
 * Builds the surroundings an engine test needs and reads the sync log back from disk. SetUp
 * registers the classes, installs the recording services and publishes the application and web
 * profile objects as oApp and oWebApp; TearDown withdraws them in reverse. The log readers go
 * through the generation files, so they see what an engine wrote and not what it remembers.
 */
#include "SyncTestSupport.h"

#include "FreeTable.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkwSyncEngine.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerSyncClasses.h"

#include <QDir>
#include <QFileInfo>

namespace synctest {

void Released::operator()(QObject* o) const { bk::MemberKit::release(o); }

void SyncTest::SetUp()
{
    // This list is static and shared by the tests of one process, so the last test's entries are
    // dropped first.
    shown().clear();
    bk::core::registerClasses();
    bk::catalog::registerClasses();
    bk::sync::registerClasses();
    m_folder = QDir::currentPath() + QLatin1Char('/');
    services.setGlobalPath(m_folder);
    bk::AppServices::install(&services);
    app.window = &window;
    app.cXMLPath = m_folder + QStringLiteral("xml/");
    QDir().mkpath(app.cXMLPath);
    webApp = std::make_unique<QObject>();
    m_oApp = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
    m_oWebApp = std::make_unique<bk::GlobalScope>("oWebApp", bk::QObjectAdapter::wrap(webApp.get()));
}

void SyncTest::TearDown()
{
    m_oWebApp.reset();
    m_oApp.reset();
    bk::AppServices::install(nullptr);
}

QString SyncTest::generation(int n) const { return m_folder + QStringLiteral("SyncLog%1.db").arg(n); }

QStringList SyncTest::column(int n, const char* field) const
{
    QStringList out;
    // A missing generation gives an empty list, not an error.
    if (!QFileInfo::exists(generation(n))) return out;
    auto table = bk::FreeTable::open(generation(n).toStdString());
    auto rows = table->read();
    // Record numbers start at 1 and include reccount.
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
        out << QString::fromStdString(rows->value(r, field).toString()).trimmed();
    return out;
}

QStringList SyncTest::messages(int n) const { return column(n, "message"); }

std::vector<int> SyncTest::generations() const
{
    std::vector<int> found;
    for (int n = 1; n <= 21; ++n)
        if (QFileInfo::exists(generation(n))) found.push_back(n);
    return found;
}

bkwSyncEngine* SyncTest::makeIdle() { return bkwSyncEngine::make(QStringLiteral("bkwSync"), true); }

bkwSyncEngine* SyncTest::makeStarted() { return bkwSyncEngine::make(QStringLiteral("bkwSync")); }

} // namespace synctest
