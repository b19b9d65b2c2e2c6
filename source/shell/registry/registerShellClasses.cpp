#include "registerShellClasses.h"

#include "bkApplicationForm.h"
#include "bkObjectFactory.h"
#include "bkWexmora.h"
#include "bkWexmoraForm.h"

namespace bk::shell {

namespace {
template <typename T>
void registerKit(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList& values) -> QObject* {
        auto* o = new T();
        if (!o->init(values)) {
            o->release();
            return nullptr;
        }
        return o;
    });
}
} // namespace

void registerClasses()
{
    registerKit<bkWexmora>(QStringLiteral("bkWexmora"));
    registerKit<bkApplicationForm>(QStringLiteral("bkApplicationForm"));
    registerKit<bkWexmoraForm>(QStringLiteral("bkWexmoraForm"));
}

} // namespace bk::shell
