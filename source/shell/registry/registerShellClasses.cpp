#include "registerShellClasses.h"

#include "bkApplicationForm.h"
#include "bkObjectFactory.h"
#include "bkWexmora.h"
#include "bkWexmoraForm.h"
#include "registerUiClasses.h"
#include "XmlBackOfficeProfiles.h"
#include "bkwConfigDropShip.h"
#include "bkwWebApplication.h"

namespace bk::shell {

void registerClasses()
{
    ui::registerKit<bkWexmora>(QStringLiteral("bkWexmora"));
    ui::registerKit<bkApplicationForm>(QStringLiteral("bkApplicationForm"));
    ui::registerKit<bkWexmoraForm>(QStringLiteral("bkWexmoraForm"));
    ui::registerKit<bkwBackOfficeARS>(QStringLiteral("bkwBackOfficeARS"));
    ui::registerKit<bkwBackOfficeAscend>(QStringLiteral("bkwBackOfficeAscend"));
    ui::registerKit<bkwBackOfficeAxis>(QStringLiteral("bkwBackOfficeAxis"));
    ui::registerKit<bkwBackOfficeKeystroke>(QStringLiteral("bkwBackOfficeKeystroke"));
    ui::registerKit<bkwBackOfficeQuickBooks>(QStringLiteral("bkwBackOfficeQuickBooks"));
    ui::registerKit<bkwBackOfficeQuickBooksPOS>(QStringLiteral("bkwBackOfficeQuickBooksPOS"));
    ui::registerKit<bkwWebBigCommerce>(QStringLiteral("bkwWebBigCommerce"));
    ui::registerKit<bkwConfigDropShip>(QStringLiteral("bkwConfigDropShip"));
}

} // namespace bk::shell
