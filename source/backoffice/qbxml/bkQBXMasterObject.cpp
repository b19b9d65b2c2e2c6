/*
 * Publishes, finds and tears down the session holder kept in the global variable oQBXML. Teardown
 * ends the session before it closes the connection, and a flag makes it run once.
 */
#include "bkQBXMasterObject.h"

#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbProcessorError.h"
#include "QbRequestProcessor.h"
#include "qbxmlutil.h"

namespace {
constexpr const char* kGlobalName = "oQBXML";
} // namespace

bkQBXMasterObject::bkQBXMasterObject(QObject* parent) : bkQbSessionHolder(parent)
{
    m_name = QStringLiteral("bkQBXMasterObject");
}

bkQBXMasterObject::~bkQBXMasterObject() { cleanup(); }

bkQBXMasterObject* bkQBXMasterObject::global()
{
    // The cast gives null both for an absent variable and for one that holds an object of another
    // class.
    return qobject_cast<bkQBXMasterObject*>(bk::QObjectAdapter::globalObject(kGlobalName));
}

bkQBXMasterObject* bkQBXMasterObject::createGlobal(bk::QbRequestProcessor* processor, const QString& ticket)
{
    auto* holder = new bkQBXMasterObject();
    holder->init();
    holder->holdInGlobal(kGlobalName, processor, ticket);
    return holder;
}

void bkQBXMasterObject::releaseGlobal() { bk::Globals::release(kGlobalName); }

bk::QbRequestProcessor* bkQBXMasterObject::processor() const
{
    return qobject_cast<bk::QbRequestProcessor*>(m_oObject.data());
}

void bkQBXMasterObject::cleanup()
{
    if (m_cleanedUp) return;
    // Set before the work starts, so that the destructor's call does nothing after an earlier
    // cleanup.
    m_cleanedUp = true;
    bk::QbRequestProcessor* p = processor();
    if (p && !m_cTicket.isEmpty()) {
        try {
            p->endSession(m_cTicket);
        } catch (const bk::QbProcessorError& e) {
            bk::qbxml::logNonFatal(e, QStringLiteral("cleanup"));
        }
        // A try of its own: when ending the session fails, the connection is still closed.
        try {
            p->closeConnection();
        } catch (const bk::QbProcessorError& e) {
            bk::qbxml::logNonFatal(e, QStringLiteral("cleanup"));
        }
    }
    dropProcessor();
}
