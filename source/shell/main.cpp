#include "AutomationServer.h"
#include "ShutdownHook.h"
#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerArsClasses.h"
#include "registerAxisClasses.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerDropshipClasses.h"
#include "registerEditorsClasses.h"
#include "registerExchangeClasses.h"
#include "registerFormsClasses.h"
#include "registerOptionsClasses.h"
#include "registerQbPosClasses.h"
#include "registerServicesClasses.h"
#include "registerSyncClasses.h"
#include "registerWebApiClasses.h"
#include "registerMaintenanceClasses.h"
#include "registerCelerantClasses.h"

#include <cstring>

// The entry program is the one place that knows every subsystem: it registers
// their classes (and the catalogue's declaration) before the start-up runs,
// so the shell reaches them only through the factory and the schema manager.
void registerSubsystemClasses()
{
    bk::catalog::registerClasses();
    bk::webapi::registerClasses();
    bk::backoffice::registerClasses();
    bk::backoffice::registerPointOfSaleClasses();
    bk::backoffice::registerArsClasses();
    bk::backoffice::registerAxisClasses();
    bk::editors::registerClasses();
    bk::exchange::registerClasses();
    bk::services::registerClasses();
    bk::sync::registerClasses();
    bk::dropship::registerClasses();
    bk::forms::registerClasses();
    bk::maintenance::registerClasses();
    bk::options::registerClasses();
    bk::backoffice::registerCelerantClasses();
}

int main(int argc, char** argv)
{
    // Before anything else, so that no shutdown signal ends a start half done.
    ShutdownHook::catchSignals();
    bkwErrorMgr::setProductExecutable(true);
    registerSubsystemClasses();
    // Other programs run scripts in the program through its automation server.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--automation") == 0) return bk::runAutomationServer(argc, argv);
    return bk::runProgram(argc, argv);
}
