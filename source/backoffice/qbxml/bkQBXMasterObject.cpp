#include "bkQBXMasterObject.h"

#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbProcessorError.h"
#include "QbRequestProcessor.h"
#include "qbxmlutil.h"

namespace {

constexpr const char* kGlobalName = "oQBXML";

// The global variable's value owns the holder: when the last copy of the
// value goes, the holder is released with its destruction steps.
class OwningAdapter : public bk::QObjectAdapter {
public:
    explicit OwningAdapter(bkQBXMasterObject* holder) : QObjectAdapter(holder) {}
    ~OwningAdapter() override
    {
        if (auto* holder = qobject_cast<bkQBXMasterObject*>(object())) holder->release();
    }
};

} // namespace

bkQBXMasterObject::bkQBXMasterObject(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkQBXMasterObject");
}

bkQBXMasterObject::~bkQBXMasterObject() { cleanup(); }

bkQBXMasterObject* bkQBXMasterObject::global()
{
    return qobject_cast<bkQBXMasterObject*>(bk::QObjectAdapter::globalObject(kGlobalName));
}

bkQBXMasterObject* bkQBXMasterObject::createGlobal(bk::QbRequestProcessor* processor, const QString& ticket)
{
    auto* holder = new bkQBXMasterObject();
    holder->init();
    if (processor) processor->setParent(holder);
    holder->m_oObject = processor;
    holder->m_cTicket = ticket;
    bk::Globals::set(kGlobalName, bk::Value(std::shared_ptr<bk::Object>(std::make_shared<OwningAdapter>(holder))));
    return holder;
}

void bkQBXMasterObject::releaseGlobal() { bk::Globals::release(kGlobalName); }

bk::QbRequestProcessor* bkQBXMasterObject::processor() const { return m_oObject.data(); }

QObject* bkQBXMasterObject::oObject() const { return m_oObject.data(); }

void bkQBXMasterObject::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    bk::QbRequestProcessor* p = m_oObject.data();
    if (p && !m_cTicket.isEmpty()) {
        try {
            p->endSession(m_cTicket);
        } catch (const bk::QbProcessorError& e) {
            bk::qbxml::logNonFatal(e, QStringLiteral("cleanup"));
        }
        try {
            p->closeConnection();
        } catch (const bk::QbProcessorError& e) {
            bk::qbxml::logNonFatal(e, QStringLiteral("cleanup"));
        }
    }
    m_cTicket.clear();
    delete p;
}
