/*
 * Holds what the sync engines share: making them by class name, starting them from init, and
 * counting the started ones to switch the main window's Closable property. The counts belong to
 * the process and are plain ints without a lock, so engines have to be made and released on one
 * thread.
 */
#include "bkwSyncEngine.h"

#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

using bk::QObjectAdapter;

namespace {
int g_refusalsForRunningSync = 0;
int g_startedEngines = 0;
} // namespace

bkwSyncEngine::bkwSyncEngine(QObject* parent) : bkSession(parent)
{
    m_name = QString::fromLatin1(kSync);
}

bkwSyncEngine::~bkwSyncEngine()
{
    // The last started engine to go gives the close box back; one made
    // only to ask isRunning never took it.
    if (m_started && --g_startedEngines == 0) setMainWindowClosable(true);
}

bool bkwSyncEngine::init(const QVariantList& values)
{
    m_lNoAutoStart = !values.isEmpty() && values.front().toBool();
    if (!bkSession::init(values)) return false;
    // An engine made with the flag is not counted here; if it is started later, its own start has
    // to call markStarted.
    if (m_lNoAutoStart) return true;
    if (!start()) return false;
    markStarted();
    return true;
}

void bkwSyncEngine::markStarted()
{
    if (m_started) return;
    m_started = true;
    // Only the step from 0 to 1 touches the window: a second engine takes the count from 1 to 2
    // and changes nothing.
    if (g_startedEngines++ == 0) setMainWindowClosable(false);
}

bkwSyncEngine* bkwSyncEngine::make(const QString& className, bool noAutoStart)
{
    if (!bkObjectFactory::isRegistered(className)) return nullptr;
    QObject* made = bkObjectFactory::createInstance(className, {noAutoStart});
    auto* engine = qobject_cast<bkwSyncEngine*>(made);
    // An object of another class is released here, since the caller gets null and could not free
    // it.
    if (made && !engine) bk::MemberKit::release(made);
    return engine;
}

int bkwSyncEngine::refusalsForRunningSync() { return g_refusalsForRunningSync; }

int bkwSyncEngine::startedEngines() { return g_startedEngines; }

void bkwSyncEngine::refusedForRunningSync() { ++g_refusalsForRunningSync; }

void bkwSyncEngine::setMainWindowClosable(bool on)
{
    QObject* app = QObjectAdapter::globalObject("oApp");
    if (!app) return;
    if (auto* window = app->property("oAppMainForm").value<QObject*>())
        if (window->metaObject()->indexOfProperty("Closable") >= 0) window->setProperty("Closable", on);
}
