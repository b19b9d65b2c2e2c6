#include "bkwSyncEngine.h"

#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

using bk::QObjectAdapter;

namespace {
// Engines that keep the main window from closing; the window closes again
// only when the last of them is gone.
int g_blockingClose = 0;
} // namespace

bkwSyncEngine::bkwSyncEngine(QObject* parent) : QObject(parent)
{
    ++g_blockingClose;
    setMainWindowClosable(false);
}

bkwSyncEngine::~bkwSyncEngine() { stopBlockingClose(); }

void bkwSyncEngine::stopBlockingClose()
{
    if (!m_blocksClose) return;
    m_blocksClose = false;
    if (--g_blockingClose == 0) setMainWindowClosable(true);
}

bool bkwSyncEngine::init(const QVariantList& values)
{
    m_lNoAutoStart = !values.isEmpty() && values.front().toBool();
    // An engine that never starts (the application keeps one to ask whether
    // another workstation syncs) runs nothing the window would cut short.
    if (m_lNoAutoStart) stopBlockingClose();
    return m_lNoAutoStart || start();
}

bkwSyncEngine* bkwSyncEngine::make(const QString& className, bool noAutoStart)
{
    if (!bkObjectFactory::isRegistered(className)) return nullptr;
    QObject* made = bkObjectFactory::createInstance(className, {noAutoStart});
    auto* engine = qobject_cast<bkwSyncEngine*>(made);
    if (made && !engine) delete made;
    return engine;
}

namespace {
int g_refusalsForRunningSync = 0;
}

int bkwSyncEngine::refusalsForRunningSync() { return g_refusalsForRunningSync; }

void bkwSyncEngine::refusedForRunningSync() { ++g_refusalsForRunningSync; }

void bkwSyncEngine::setMainWindowClosable(bool on)
{
    QObject* app = QObjectAdapter::globalObject("oApp");
    if (!app) return;
    if (auto* window = app->property("oAppMainForm").value<QObject*>())
        if (window->metaObject()->indexOfProperty("Closable") >= 0) window->setProperty("Closable", on);
}
