// A plug-in hook without a plug-in file, as catalogue saves and sync steps
// run it once per record, against the one file-existence test it should
// cost.

#include "bkWexmora.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct Fixture {
    Fixture()
    {
        QDir().mkpath(dir.filePath("plugin"));
        app.setProperty("cGlobalPath", dir.path() + "/");
    }
    QTemporaryDir dir;
    bkWexmora app;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

const QString kIdentity = QStringLiteral("PROCEDURE bkwMaintForm.save bkwMaintForm.cpp");

void RunPluginWithoutFile(benchmark::State& state)
{
    Fixture& f = fixture();
    QObject caller;
    for (auto _ : state) benchmark::DoNotOptimize(f.app.runPlugin(kIdentity, &caller));
}
BENCHMARK(RunPluginWithoutFile);

void FileExistsOnTheSamePath(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.path() + "/plugin/bkwMaintForm.save.wxPlugin";
    for (auto _ : state) benchmark::DoNotOptimize(QFileInfo::exists(path));
}
BENCHMARK(FileExistsOnTheSamePath);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
