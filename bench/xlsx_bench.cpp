// Writing a workbook of 100,000 cells (10,000 rows of texts, whole numbers
// and decimals) and reading it back, against openpyxl doing the same in the
// same run (target: at least as fast).
#include "BenchSupport.h"
#include "bkWorkbookXlsx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The Python script below spells out the same sizes as range(1, 10001) and range(1, 11); a change
// here has to be made there too, or its cell count no longer matches kCells.
constexpr int kRows = 10000;
constexpr int kColumns = 10;
constexpr int64_t kCells = int64_t(kRows) * kColumns;
// Each benchmark lowers its own figure through keepBest, and main hands both to the comparison.
double g_oursBest = benchsupport::kNotTimed;
double g_openpyxlBest = benchsupport::kNotTimed;

// Made at the first call and kept until the program ends, so both benchmarks write into one
// folder.
benchsupport::TempFolder& folder()
{
    static benchsupport::TempFolder f;
    return f;
}

void BM_WorkbookWriteAndRead(benchmark::State& state)
{
    const std::string path = (folder().path / "ours.xlsx").string();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            // The block ends the writer's life before the reader opens the file, so the cells read
            // come from disk and the writer's clean-up counts in the time.
            bkWorkbookXlsx x;
            const int wb = x.newWorkbook("Data");
            for (int r = 1; r <= kRows; ++r)
                for (int c = 1; c <= kColumns; ++c) {
                    // Columns 3, 6 and 9 hold texts, 1, 4, 7 and 10 whole numbers, and 2, 5 and 8
                    // decimals. Row 2 starts with 2, 2.25 and "SKU-2-3".
                    const int k = c % 3;
                    x.setCellValue(wb, 1, r, c,
                                   k == 0   ? bk::Value("SKU-" + std::to_string(r) + "-" + std::to_string(c))
                                   : k == 1 ? bk::Value(int64_t(r) * c)
                                            : bk::Value(r + c / 8.0));
                }
            if (!x.saveWorkbook(wb, path)) state.SkipWithError("save failed");
        }
        bkWorkbookXlsx y;
        const int wb = y.openXlsx(path);
        int64_t seen = 0;
        // Each cell is fetched and must hold something, which makes the read part do its full work
        // and catches lost cells.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) seen += !y.getCellValue(wb, 1, r, c).isNull();
        if (seen != kCells) state.SkipWithError("wrong cell count");
        benchsupport::keepBest(g_oursBest, t0);
    }
    benchsupport::countRows(state, kCells);
}

void BM_OpenpyxlWriteAndRead(benchmark::State& state)
{
    const std::string path = (folder().path / "openpyxl.xlsx").string();
    // Writes the same values by the same c % 3 rule, reads them back and prints the number of
    // filled cells as its only output.
    const std::string script = "import sys, openpyxl\n"
                               "wb = openpyxl.Workbook()\n"
                               "ws = wb.active\n"
                               "ws.title = 'Data'\n"
                               "for r in range(1, 10001):\n"
                               "    ws.append([('SKU-%d-%d' % (r, c)) if c % 3 == 0 else r * c if c % 3 == 1 else r + c / 8.0"
                               " for c in range(1, 11)])\n"
                               "wb.save(sys.argv[1])\n"
                               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "print(sum(1 for row in ws.iter_rows(values_only=True) for v in row if v is not None))\n";
    const std::string scriptPath = (folder().path / "bench.py").string();
    // Written once ahead of the loop, so it is not part of the time.
    benchsupport::writeFile(scriptPath, script);
    const std::string cmd = "/usr/bin/python3 '" + scriptPath + "' '" + path + "'";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string printed;
        // The time covers the whole process, so the start of the interpreter and the import of
        // openpyxl are in it.
        if (!benchsupport::runCommand(cmd, printed)) {
            state.SkipWithError("cannot run /usr/bin/python3");
            break;
        }
        // Output that is no number becomes 0 through atoll and is refused like a wrong count.
        if (printed.empty() || std::atoll(printed.c_str()) != kCells) {
            state.SkipWithError("wrong cell count from openpyxl");
            break;
        }
        benchsupport::keepBest(g_openpyxlBest, t0);
    }
    benchsupport::countRows(state, kCells);
}

// Wall-clock time is needed because openpyxl works in a child process, whose processor time the
// benchmark's own does not include.
BENCHMARK(BM_WorkbookWriteAndRead)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_OpenpyxlWriteAndRead)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runComparing(argc, argv, kCells, g_oursBest, "bkWorkbookXlsx write and read", g_openpyxlBest,
                                      "openpyxl write and read", "1x");
}
