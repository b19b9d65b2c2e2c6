/*
 * Gives an object a data session of its own and fills it with fixed settings, first in init and
 * then through load.
 */
#include "bkSession.h"

using namespace bk;

bkSession::bkSession(QObject* parent)
    : bkCustom(parent), m_session(std::make_unique<DataSession>(SessionSettings::framework()))
{
    m_name = QStringLiteral("bkSession");
}

bkSession::~bkSession() = default;

bool bkSession::init(const QVariantList&)
{
    // load is virtual: these two values are set even if an override leaves out setsets.
    m_session->settings().deleted = true;
    m_session->settings().exclusive = false;
    load();
    return true;
}

void bkSession::load()
{
    SessionScope scope(*m_session);
    setsets(m_session->settings());
}

void bkSession::setsets(SessionSettings& s)
{
    s.century = true;
    s.deleted = true;
    s.talk = false;
    s.safety = false;
    s.bell = false;
    s.notify = false;
    s.exclusive = false;
    s.multiLocks = true;
    // Negative means automatic: bkSettingsMgr reads -1 back as AUTOMATIC.
    s.reprocess = -1;
    s.escape = false;
    s.confirm = false;
    s.nullDisplay.clear();
}

void bkSession::destroySteps()
{
    bkCustom::destroySteps();
    autoReleaseMembers();
}
