#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerWebApiClasses.h"

// The entry program is the one place that knows every subsystem: it registers
// their classes (and the catalogue's declaration) before the start-up runs,
// so the shell reaches them only through the factory and the schema manager.
int main(int argc, char** argv)
{
    bkwErrorMgr::setProductExecutable(true);
    bk::catalog::registerClasses();
    bk::webapi::registerClasses();
    bk::backoffice::registerClasses();
    return bk::runProgram(argc, argv);
}
