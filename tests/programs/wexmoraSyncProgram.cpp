#include "FakeSyncEngines.h"
#include "FreeTable.h"
#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerCatalogClasses.h"

#include <QString>

#include <csignal>

// The program as it ships, with fake sync engines and stand-ins for the
// dialogs and jobs of the subsystems not in this build, so the unattended
// recipes can be run end to end. WEXMORA_FAKE_REFUSE names engine classes
// (comma-separated) whose start refuses; WEXMORA_FAKE_HOLD ("start" or
// "sync") holds the first engine there until a line comes on standard input.
// WEXMORA_KILL_AT_TABLE_STEP=n kills the process at the n-th step of making
// a free table (counted over the whole run), as a kill -9 at that moment would.
int main(int argc, char** argv)
{
    if (const int killAt = qEnvironmentVariableIntValue("WEXMORA_KILL_AT_TABLE_STEP"); killAt > 0) {
        bk::FreeTable::setCreateHook([killAt, steps = 0](bk::FreeTable::CreateStep, const std::string&) mutable {
            if (++steps == killAt) std::raise(SIGKILL);
        });
    }
    bkwErrorMgr::setProductExecutable(true);
    bk::catalog::registerClasses();
    synctest::registerFakeEngines();
    if (const QString refuse = qEnvironmentVariable("WEXMORA_FAKE_REFUSE"); !refuse.isEmpty())
        synctest::script().refuse = refuse.split(QLatin1Char(','));
    synctest::script().holdAt = qEnvironmentVariable("WEXMORA_FAKE_HOLD");
    return bk::runProgram(argc, argv);
}
