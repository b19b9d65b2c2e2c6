// Reading a 200,000-line product CSV into a cursor, against SQLite's own CSV
// import of the same file in the same run (target: within 1.5x of sqlite3).
//
// Built with WEXMORA_BENCH_WITH_DATA (and linked to wexmora_data) it times
// the whole bkCursorFromCSV read: parsing, column-type sniffing and load.
// Without it, the core part of that read: parsing into a cursor of the
// file's known structure.
#include "Csv.h"
#include "Cursor.h"
#include "DataSession.h"
#include "bkCast.h"

#ifdef WEXMORA_BENCH_WITH_DATA
#include "bkCursorFromCSV.h"
#endif

#include "BenchSupport.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// Both benchmarks are checked against this count, and it also sizes the generated file. The widest
// key, SKU-200000, is ten characters and just fills SKU C(10).
constexpr int64_t kRows = 200000;
// Each holds the best time of its benchmark and stays at kNotTimed if that benchmark did not run.
double g_cursorBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

struct CsvFile {
    std::string dir;
    std::string path;
    CsvFile()
    {
        char tmpl[] = "/tmp/wexmora-csvbench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        path = dir + "/products.csv";
        std::ofstream out(path, std::ios::binary);
        out << "sku,name,price,qty,active,upc,updated\r\n";
        // The fields vary with i but stay valid for their columns: price runs from 0.00 to 499.99,
        // month from 01 to 09 and day from 10 to 18. Row 1234 gets price 234.34, quantity 13, UPC
        // 036000001234 and date 2024-02-11.
        for (int64_t i = 1; i <= kRows; ++i) {
            const std::string n = std::to_string(i);
            out << "SKU-" << n << ",";
            // Every tenth name is quoted and holds a comma and doubled quotes, so the parser's
            // slower path is exercised too.
            if (i % 10 == 0) out << "\"Pen, blue \"\"fine\"\" " << n << "\"";
            else out << "Widget " << n;
            out << "," << (i % 500) << "." << (i % 100 < 10 ? "0" : "") << (i % 100) << "," << (i % 37) << ","
                << (i % 2 ? "Y" : "N") << ",0" << (36000000000 + i) << ",2024-0" << (1 + i % 9) << "-1"
                << (i % 9) << "\r\n";
        }
    }
    ~CsvFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

CsvFile& file()
{
    // Written on the first call and removed at exit. Both benchmarks ask for the path before their
    // timed loops, so writing the file is not timed.
    static CsvFile f;
    return f;
}

int64_t readIntoCursor(const std::string& path)
{
#ifdef WEXMORA_BENCH_WITH_DATA
    bkCursorFromCSV reader;
    reader.init();
    reader.setProperty("lAllowMultiLineFields", true);
    return reader.query(QString::fromStdString(path));
#else
    // The field order here must match the indexes of row below.
    auto c = bk::Cursor::create("SKU C(10),NAME C(30),PRICE N(6,2),QTY I,ACTIVE L,UPC C(12),UPDATED D", "products");
    bk::CsvReader r = bk::CsvReader::fromFile(path);
    bkCast cast;
    std::vector<std::string> f;
    std::vector<bk::Value> row(7);
    // Without this the header would be loaded as a product and the count would be 200,001.
    r.next(f); // header
    while (r.next(f)) {
        row[0] = bk::Value(f[0]);
        row[1] = bk::Value(f[1]);
        row[2] = bk::Value(cast.toN(bk::Value(f[2])));
        row[3] = bk::Value(cast.toI(bk::Value(f[3])));
        row[4] = bk::Value(f[4] == "Y");
        row[5] = bk::Value(f[5]);
        // atoi stops at the first character that is not a digit, so offsets 0, 5 and 8 of
        // 2024-02-11 give 2024, 2 and 11.
        row[6] = bk::Value(bk::Date::fromYmd(std::atoi(f[6].c_str()), std::atoi(f[6].c_str() + 5),
                                             std::atoi(f[6].c_str() + 8)));
        c->append(row);
    }
    return c->reccount();
#endif
}

void BM_CsvIntoCursor(benchmark::State& state)
{
    const std::string path = file().path;
    for (auto _ : state) {
        // A clock of our own beside the framework's: main compares the best single iteration, not
        // the average.
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t rows = readIntoCursor(path);
        if (rows != kRows) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_cursorBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3CsvImport(benchmark::State& state)
{
    benchsupport::sqlite3ImportRun(state, "csv", file().path, kRows, g_sqliteBest);
}

BENCHMARK(BM_CsvIntoCursor)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvImport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
#ifdef WEXMORA_BENCH_WITH_DATA
    // The label follows the same switch as readIntoCursor, so the printed result names the work
    // really timed.
    const char* ours = "bkCursorFromCSV read";
#else
    const char* ours = "CSV parse into cursor";
#endif
    return benchsupport::runComparing(argc, argv, kRows, g_cursorBest, ours, g_sqliteBest, "sqlite3 .import --csv",
                                      "1.5x");
}
