#include "bkwSyncEngine.h"

#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

using bk::QObjectAdapter;

bkwSyncEngine::bkwSyncEngine(QObject* parent) : QObject(parent)
{
    setMainWindowClosable(false);
}

bkwSyncEngine::~bkwSyncEngine()
{
    setMainWindowClosable(true);
}

bool bkwSyncEngine::init(const QVariantList& values)
{
    m_lNoAutoStart = !values.isEmpty() && values.front().toBool();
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
