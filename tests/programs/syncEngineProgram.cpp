#include "AppServices.h"
#include "MemberKit.h"
#include "bkwSyncEngine.h"
#include "registerCatalogClasses.h"
#include "registerSyncClasses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// One sync engine in a process of its own, over the shared folder given as
// the first argument, for the tests of the run lock across processes.
//   hold: makes the engine, writes "started" and keeps it until a line (or
//         the end) comes on standard input.
//   run:  makes the engine and runs it once; while it lives a file
//         "engine.running" stands in the folder, made exclusively, so two
//         engines alive at once show as exit code 9.
// The company name is "run <pid>", so each run's rows can be told apart.
// Exit codes: 0 ran, 3 no engine (the refusal went to standard error).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    bk::AppServices& services = bk::AppServices::current();
    services.setGlobalPath(folder);
    services.setCompanyName(QStringLiteral("run %1").arg(::getpid()));
    bk::catalog::registerClasses();
    bk::sync::registerClasses();

    bkwSyncEngine* engine = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSync));
    if (!engine) return 3;
    int code = 0;
    if (mode == QLatin1String("hold")) {
        std::printf("started\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) {
            // the test is gone: let the engine go
        }
    } else {
        const std::string marker = (folder + QStringLiteral("engine.running")).toStdString();
        const int fd = ::open(marker.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            code = 9;
        } else {
            ::close(fd);
            engine->sync();
            ::unlink(marker.c_str());
        }
    }
    bk::MemberKit::release(engine);
    return code;
}
