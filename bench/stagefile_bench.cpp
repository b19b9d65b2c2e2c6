// A three-line order queued onto a stage file of 50,000 rows (each line
// takes the lock, loads the whole file, appends its row and writes the file
// through a temporary file and a rename), against copying that file once in
// the same run: the floor of any save that rewrites the whole file. The
// ratio per line is printed at the end (target: within 3x).

#include "AppServices.h"
#include "Globals.h"
#include "bkChilkatCSV.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerWebApiClasses.h"
#include "wxDSBizObjPD.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int kRows = 50000;
constexpr int kLines = 3;

double g_oursBest = benchsupport::kNotTimed;
double g_copyBest = benchsupport::kNotTimed;

benchsupport::TempFolder& folder()
{
    static benchsupport::TempFolder f;
    return f;
}

// The record object that appends the rows, and a stage file of kRows rows.
wxDSBizObjPD& lines()
{
    static wxDSBizObjPD* made = [] {
        bk::AppServices::current().setGlobalPath(QString::fromStdString((folder().path / "").string()));
        auto* o = qobject_cast<wxDSBizObjPD*>(bkObjectFactory::instance().make(QStringLiteral("dsOrderDetailPD")));
        if (!o) std::abort();
        bkChilkatCSV csv;
        if (!csv.loadFile(o->m_cStageFile.toStdString())) std::abort();
        for (int r = 0; r < kRows; ++r) {
            csv.setCellByName(r, "Invoice Number", "W" + std::to_string(r) + "-DropShip");
            csv.setCellByName(r, "PO Number", "W" + std::to_string(r) + "-DS-PD");
            csv.setCellByName(r, "Ship To Name", "Ann Lee");
            csv.setCellByName(r, "Ship To Address 1", "1 Main St, Suite " + std::to_string(r % 90));
            csv.setCellByName(r, "Ship To City", "Austin");
            csv.setCellByName(r, "Ship To State", "TX");
            csv.setCellByName(r, "SKU", "PD-" + std::to_string(r));
            csv.setCellByName(r, "Quantity", std::to_string(1 + r % 4));
        }
        if (!csv.saveFile(o->m_cStageFile.toStdString())) std::abort();
        return o;
    }();
    return *made;
}

// The first and every later run append to a file of about the same size:
// three rows more each time.
void BM_QueueThreeLines(benchmark::State& state)
{
    wxDSBizObjPD& o = lines();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= kLines; ++i) {
            o.appendBlank();
            o.replace(QStringLiteral("sku"), bk::Value("NEW-" + std::to_string(i)));
            o.replace(QStringLiteral("quantity"), bk::Value(int64_t(i)));
            if (!o.save()) std::abort();
        }
        benchsupport::keepBest(g_oursBest, t0);
    }
    benchsupport::countRows(state, kLines);
}

void BM_CopyStageFileOnce(benchmark::State& state)
{
    const std::filesystem::path from = lines().m_cStageFile.toStdString();
    const std::filesystem::path to = folder().path / "copy.csv";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        benchsupport::keepBest(g_copyBest, t0);
    }
    benchsupport::countRows(state, 1);
}

BENCHMARK(BM_QueueThreeLines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CopyStageFileOnce)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    bkObjectFactory::instance();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    bk::dropship::registerClasses();
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    if (g_oursBest < benchsupport::kNotTimed && g_copyBest < benchsupport::kNotTimed)
        std::printf("queueing one line: %.2f ms, copying the stage file once: %.2f ms, ratio %.2fx per line (target within 3x)\n",
                    g_oursBest / kLines * 1000.0, g_copyBest * 1000.0, g_oursBest / kLines / g_copyBest);
    return 0;
}
