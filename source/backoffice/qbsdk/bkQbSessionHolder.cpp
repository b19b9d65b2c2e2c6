#include "bkQbSessionHolder.h"

#include "Globals.h"
#include "QObjectAdapter.h"

namespace {
// The variable's value owns the holder: when its last copy goes, the holder
// is released with its destruction steps.
class OwningAdapter : public bk::QObjectAdapter {
public:
    explicit OwningAdapter(bkCustom* holder) : QObjectAdapter(holder) {}
    ~OwningAdapter() override
    {
        if (auto* holder = qobject_cast<bkCustom*>(object())) holder->release();
    }
};
} // namespace

void bkQbSessionHolder::holdInGlobal(const char* name, QObject* processor, const QString& ticket)
{
    if (processor) processor->setParent(this);
    m_oObject = processor;
    m_cTicket = ticket;
    bk::Globals::set(name, bk::Value(std::shared_ptr<bk::Object>(std::make_shared<OwningAdapter>(this))));
}

void bkQbSessionHolder::dropProcessor()
{
    m_cTicket.clear();
    delete m_oObject.data();
}
