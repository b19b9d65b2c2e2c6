// The progress window is called once per record of large tables: 100,000
// steps of its update against as many QProgressDialog::setValue calls, in
// the same run, on the offscreen platform.
#include "AppServices.h"
#include "ControlKit.h"
#include "bkProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSteps = 100000;

void BM_bkProgressUpdate(benchmark::State& state)
{
    bkProgress dialog;
    dialog.init();
    dialog.show(2);
    for (auto _ : state) {
        dialog.reset();
        dialog.setTotal(kSteps);
        for (int i = 0; i < kSteps; ++i) dialog.update();
        benchmark::DoNotOptimize(dialog.nCurrent());
    }
    dialog.hide();
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_bkProgressUpdate)->Unit(benchmark::kMillisecond);

void BM_QProgressDialogSetValue(benchmark::State& state)
{
    QProgressDialog dialog(QStringLiteral("Starting process..."), QStringLiteral("Cancel"), 0, kSteps);
    dialog.setMinimumDuration(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    for (auto _ : state) {
        dialog.reset();
        // Modal, setValue pumps events on every call, as update does.
        for (int i = 1; i <= kSteps; ++i) dialog.setValue(i);
        benchmark::DoNotOptimize(dialog.value());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_QProgressDialogSetValue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The one-second pause of show is not what is measured.
    bk::ui::setPauseScale(0);
    bk::AppServices services;
    bk::AppServices::install(&services);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bk::AppServices::install(nullptr);
    return 0;
}
