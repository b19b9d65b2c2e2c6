#include "bkContainer.h"

#include "QObjectAdapter.h"

#include <QMetaObject>

using namespace bk;

namespace {
bool hasMethod(const QObject* o, const char* signature)
{
    return o->metaObject()->indexOfMethod(signature) >= 0;
}
} // namespace

bkContainer::bkContainer(QObject* parent) : QObject(parent), MemberKit(this, QStringLiteral("bkContainer")) {}

bkContainer::~bkContainer()
{
    if (!m_done) {
        m_done = true;
        destroySteps();
    }
    releaseChildren();
}

bool bkContainer::init(const QVariantList&) { return true; }

void bkContainer::destroySteps()
{
    cleanup();
    setDestroying();
    releaseMembers();
    autoReleaseMembers();
}

void bkContainer::release()
{
    if (m_done) return;
    m_done = true;
    destroySteps();
    delete this;
}

QObjectList bkContainer::members() const { return children(); }

void bkContainer::refresh()
{
    for (QObject* m : members()) {
        if (m_lAutoEnableMembers) {
            QObjectAdapter::writeProperty(m, "enabled", m_enabled);
            QObjectAdapter::writeProperty(m, "visible", m_visible);
        }
        if (hasMethod(m, "refresh()")) QMetaObject::invokeMethod(m, "refresh");
    }
}

void bkContainer::refreshExcept(QObject* control)
{
    for (QObject* m : members())
        if (m != control && hasMethod(m, "refresh()")) QMetaObject::invokeMethod(m, "refresh");
}

void bkContainer::save()
{
    for (QObject* m : members())
        if (hasMethod(m, "save()")) QMetaObject::invokeMethod(m, "save");
}
