#include "registerShellClasses.h"

#include "automation.h"
#include "bkApplicationForm.h"
#include "bkObjectFactory.h"
#include "bkwCaptionMgr.h"
#include "bkwConfigDropShip.h"
#include "bkwDataMgr.h"
#include "bkwErrorMgr.h"
#include "bkWexmora.h"
#include "bkWexmoraForm.h"
#include "bkwFormMgr.h"
#include "bkwHTTPUpdate.h"
#include "bkwMainMenu.h"
#include "bkwMenuCollection.h"
#include "bkwMenuDashboard.h"
#include "bkwMenuDropShip.h"
#include "bkwMenuFacet.h"
#include "bkwObjectFactory.h"
#include "bkwExecScriptForm.h"
#include "bkwProgress.h"
#include "bkwRemoteConfig.h"
#include "bkwWebApplication.h"
#include "QObjectAdapter.h"
#include "registerUiClasses.h"
#include "wxBackOfficeCelerant.h"
#include "wxBackOfficeQBO.h"
#include "wxOptionsWexmora.h"
#include "wxWebB2BWave.h"
#include "wxWebShopify.h"
#include "XmlBackOfficeProfiles.h"

#include <QMainWindow>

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
    ui::registerKit<wxBackOfficeCelerant>(QStringLiteral("wxBackOfficeCelerant"));
    ui::registerKit<wxBackOfficeQBO>(QStringLiteral("wxBackOfficeQBO"));
    ui::registerKit<wxWebB2BWave>(QStringLiteral("wxWebB2BWave"));
    ui::registerKit<wxWebShopify>(QStringLiteral("wxWebShopify"));
    ui::registerKit<bkwConfigDropShip>(QStringLiteral("bkwConfigDropShip"));
    bkObjectFactory::registerClass<bkwErrorMgr>(QStringLiteral("bkwErrorMgr"));
    bkObjectFactory::registerClass<bkwFormMgr>(QStringLiteral("bkwFormMgr"));
    ui::registerKit<bkwProgress>(QStringLiteral("bkwProgress"));
    ui::registerKit<bkwExecScriptForm>(QStringLiteral("bkwExecScriptForm"));
    ui::registerKit<bkwProgressTopLevel>(QStringLiteral("bkwProgressTopLevel"));
    bkObjectFactory::registerClass<bkwHTTPUpdate>(QStringLiteral("bkwHTTPUpdate"));
    bkObjectFactory::registerClass<bkwDataMgr>(QStringLiteral("bkwDataMgr"),
                                               [] { return new bkwDataMgr(bkDataMgrSettings::fromServices()); });
    bkObjectFactory::registerClass<bkwRemoteConfig>(QStringLiteral("bkwRemoteConfig"));
    bkObjectFactory::registerClass<bkwObjectFactory>(QStringLiteral("bkwObjectFactory"));
    ui::registerKit<wxOptionsWexmora>(QStringLiteral("wxOptionsWexmora"));
    ui::registerKit<automation>(QStringLiteral("automation"));
    ui::registerKit<bkwCaptionMgr>(QStringLiteral("bkwCaptionMgr"));
    // The menu program: values[0] is the main window it builds the bar on.
    bkObjectFactory::registerClass(QStringLiteral("bkwMainMenu"), [](const QVariantList& values) -> QObject* {
        auto* window = values.isEmpty() ? nullptr : qobject_cast<QMainWindow*>(QObjectAdapter::objectOf(values.front()));
        return window ? new bkwMainMenu(window) : nullptr;
    });
    // The code-built pads by the keys their makers ask for.
    ui::registerKit<bkwMenuFacet>(QStringLiteral("MenuFacet"));
    ui::registerKit<bkwMenuCollection>(QStringLiteral("MenuCollection"));
    ui::registerKit<bkwMenuDropShip>(QStringLiteral("MenuDropShip"));
    ui::registerKit<bkwMenuDashboard>(QStringLiteral("DashboardMenu"));
}

} // namespace bk::shell
