#include "FakeSyncEngines.h"
#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerCatalogClasses.h"

#include <QString>

// The program as it ships, with fake sync engines and stand-ins for the
// dialogs and jobs of the subsystems not in this build, so the unattended
// recipes can be run end to end. WEXMORA_FAKE_REFUSE names engine classes
// (comma-separated) whose start refuses; WEXMORA_FAKE_HOLD ("start" or
// "sync") holds the first engine there until a line comes on standard input.
int main(int argc, char** argv)
{
    bkwErrorMgr::setProductExecutable(true);
    bk::catalog::registerClasses();
    synctest::registerFakeEngines();
    if (const QString refuse = qEnvironmentVariable("WEXMORA_FAKE_REFUSE"); !refuse.isEmpty())
        synctest::script().refuse = refuse.split(QLatin1Char(','));
    synctest::script().holdAt = qEnvironmentVariable("WEXMORA_FAKE_HOLD");
    return bk::runProgram(argc, argv);
}
