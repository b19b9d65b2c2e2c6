#include "registerSubsystems.h"

#include "registerArsClasses.h"
#include "registerAxisClasses.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerCelerantClasses.h"
#include "registerDropshipClasses.h"
#include "registerEditorsClasses.h"
#include "registerExchangeClasses.h"
#include "registerFormsClasses.h"
#include "registerMaintenanceClasses.h"
#include "registerOptionsClasses.h"
#include "registerQbPosClasses.h"
#include "registerServicesClasses.h"
#include "registerSyncClasses.h"
#include "registerWebApiClasses.h"

// The one place that knows every subsystem: the shell reaches them only
// through the factory and the schema manager.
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
