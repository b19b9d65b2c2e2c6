#include "registerUiClasses.h"

#include "bkCollection.h"
#include "bkContainer.h"
#include "bkForm.h"
#include "bkImageControl.h"
#include "bkLabel.h"
#include "bkLine.h"
#include "bkObjectFactory.h"
#include "bkRelation.h"
#include "bkTimer.h"
#include "frmTopLevel.h"

namespace bk::ui {

namespace {
template <typename T>
void registerPlain(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList&) -> QObject* { return new T(); });
}
} // namespace

void registerClasses()
{
    registerKit<bkContainer>(QStringLiteral("bkContainer"));
    registerKit<bkLabel>(QStringLiteral("bkLabel"));
    registerKit<bkLine>(QStringLiteral("bkLine"));
    registerKit<bkRelation>(QStringLiteral("bkRelation"));
    registerKit<bkTimer>(QStringLiteral("bkTimer"));
    registerKit<bkForm>(QStringLiteral("bkForm"));
    registerKit<frmTopLevel>(QStringLiteral("frmTopLevel"));
    registerPlain<bkCollection>(QStringLiteral("bkCollection"));
    registerKit<bkImageControl>(QStringLiteral("bkImageControl"));
}

} // namespace bk::ui
