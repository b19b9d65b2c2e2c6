#include "AutomationServer.h"
#include "ShutdownHook.h"
#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerSubsystems.h"

#include <cstring>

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
