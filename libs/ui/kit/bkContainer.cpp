/*
 * Ties a container's teardown to one flag shared by release() and the destructor, so the steps run
 * once whichever comes first; refresh and save hand the member list to the kit.
 */
#include "bkContainer.h"

#include "ControlKit.h"

using namespace bk;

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
    // Set before the steps, so a release() they call returns at once and the destructor skips
    // them.
    m_done = true;
    destroySteps();
    delete this;
}

QObjectList bkContainer::members() const { return children(); }

void bkContainer::refresh()
{
    bk::ui::refreshMembers(members(), nullptr, m_lAutoEnableMembers, m_enabled, m_visible);
}

void bkContainer::refreshExcept(QObject* control) { bk::ui::refreshMembers(members(), control, false, true, true); }

bool bkContainer::save() { return bk::ui::saveMembers(members()); }
