/*
 * Keeps the one Point of Sale session that connected objects share, filed under a global name.
 * createGlobal() stores a holder for a session already begun, later objects find it through
 * global(), and destroying the holder runs cleanup(), which ends the session.
 */
#include "bkQBPOSMasterObject.h"

#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbPosRequestProcessor.h"
#include "bkException.h"

namespace {
constexpr const char* kGlobalName = "oQBPOSXML";
} // namespace

bkQBPOSMasterObject::bkQBPOSMasterObject(QObject* parent) : bkQbSessionHolder(parent)
{
    m_name = QStringLiteral("bkQBPOSMasterObject");
}

bkQBPOSMasterObject::~bkQBPOSMasterObject() { cleanup(); }

bkQBPOSMasterObject* bkQBPOSMasterObject::global()
{
    return qobject_cast<bkQBPOSMasterObject*>(bk::QObjectAdapter::globalObject(kGlobalName));
}

bkQBPOSMasterObject* bkQBPOSMasterObject::createGlobal(bk::QbPosRequestProcessor* processor, const QString& ticket)
{
    auto* holder = new bkQBPOSMasterObject();
    holder->init();
    // The object that began the session is its first user, so it must not call incrementCount() as
    // well.
    holder->m_nCount = 1;
    holder->holdInGlobal(kGlobalName, processor, ticket);
    return holder;
}

void bkQBPOSMasterObject::releaseGlobal() { bk::Globals::release(kGlobalName); }

bk::QbPosRequestProcessor* bkQBPOSMasterObject::processor() const
{
    return qobject_cast<bk::QbPosRequestProcessor*>(m_oObject.data());
}

void bkQBPOSMasterObject::cleanup()
{
    // An explicit cleanup and the destructor may both come here, and the session must be ended
    // only once.
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    // The holder goes at its destruction: whatever the error manager
    // answers, unwinding out of here is no way to carry it out.
    const auto step = [this](auto&& call) {
        try {
            guard("cleanup", call);
        } catch (const bk::ReturnToMaster&) {
        }
    };
    if (bk::QbPosRequestProcessor* p = processor()) {
        step([&] { p->endSession(m_cTicket); });
        step([&] { p->closeConnection(); });
    }
    dropProcessor();
}
