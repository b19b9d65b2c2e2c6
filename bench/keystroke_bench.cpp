// Reading a 50,000-row Keystroke matrix export through ksProduct and a
// 50,000-row Ascend export through ascendProduct, each with its product step
// (keys, options, the export moved into the XML folder), against the sqlite3
// command importing the same file in the same run (target: within 3x).
#include "Globals.h"
#include "QObjectAdapter.h"
#include "ascendProduct.h"
#include "ksProduct.h"
#include "registerBackofficeClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include "BenchSupport.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kRows = 50000;
// Best times in seconds, one for each reader and one for the sqlite3 import of the same file. They
// stay at kNotTimed if their benchmark does not run.
double g_keystrokeBest = benchsupport::kNotTimed;
double g_keystrokeSqliteBest = benchsupport::kNotTimed;
double g_ascendBest = benchsupport::kNotTimed;
double g_ascendSqliteBest = benchsupport::kNotTimed;

// The folders, the two exports and the settings the readers read by name.
struct World {
    std::string dir, matrix, ascend, ksFolder, xmlFolder, ascendFolder;
    QObject app, profile;
    // Declared after the two objects they publish, so they would go first even without the
    // destructor's resets.
    std::unique_ptr<bk::GlobalScope> appScope, profileScope;
    // Counted while the matrix export is written, as its header rows are not products. It comes to
    // 45000 of the 50000 rows.
    int64_t keystrokeProducts = 0;

    World()
    {
        // mkdtemp writes the unique name into this array, so it cannot be a string constant.
        char tmpl[] = "/tmp/wexmora-ksbench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        ksFolder = dir + "/keystrok/";
        xmlFolder = dir + "/xml/";
        ascendFolder = dir + "/ascend/";
        for (const std::string& f : {ksFolder, xmlFolder, ascendFolder}) std::filesystem::create_directories(f);
        matrix = dir + "/matrix.txt";
        // Lies in the folder, and has the extension, that the profile settings below give to the
        // Ascend reader.
        ascend = ascendFolder + "Items20261220.csv";
        std::ofstream m(matrix, std::ios::binary);
        m << "Item Number\tMatrix Table\tElement Code\tWeb Description\tDescription\tBase Price\tSize\tColor\tOption 3\t"
             "Attribute Labels\tAttribute Values\tUPC\tTax Code\tQuantity On Hand\tSale Price\r\n";
        // Matrices of a header and four elements, and plain items between them.
        for (int64_t i = 1; i <= kRows; ++i) {
            // Ten rows share a number: 1 to 10 give ITEM1, 11 to 20 give ITEM2. Only the first
            // five of each ten use it, so a header and its elements always match.
            const std::string item = "ITEM" + std::to_string((i + 9) / 10);
            const int64_t at = i % 10;
            if (at == 1) {
                // A header has a matrix table but no element code, and is left out of the product
                // count.
                m << item << "\tTBL\t\tTee " << i << "\tTEE " << i << "\t19.99\t\t\t\t\t\t\tTX\t0\t0\r\n";
            } else if (at >= 2 && at <= 5) {
                ++keystrokeProducts;
                // Element E3 has no base price of its own, while its header has 19.99. The options
                // stand in the two attribute columns, as "Color, Size" and "Red, L", and the Size
                // and Color columns stay empty.
                m << item << "\tTBL\tE" << at << "\tTee " << i << "\tTEE " << i << "\t" << (at == 3 ? "" : "21.50")
                  << "\t\t\t\tColor, Size\tRed, L\t" << (100000000000 + i) << "\tTX\t" << (i % 7) << "\t0\r\n";
            } else {
                ++keystrokeProducts;
                // Plain items leave the matrix columns empty. Only rows ending in 7 or 9 have a
                // size, and just two different UPC values occur, each repeated over many rows.
                m << "P" << i << "\t\t\tCap " << i << "\tCAP " << i << "\t9.99\t" << (at % 2 ? "L" : "") << "\t\tMesh\t\t\t"
                  << (i % 3 ? "0" : "4") << "006381333931\tNT\t" << (i % 5) << "\t0\r\n";
            }
        }
        // Closing writes out what is still buffered, before the file is copied or imported.
        m.close();
        std::ofstream a(ascend, std::ios::binary);
        a << "Item Lookup Code,UPC,Description,Color,Size,Price,Sale Price,On Hand,Category,Brand\r\n";
        // No value holds a comma or a quote, so the fields need no quoting. Two rows in three have
        // a colour and one in four has a size; prices run from 0.99 to 499.99.
        for (int64_t i = 1; i <= kRows; ++i)
            a << "A" << i << "," << (100000000000 + i) << ",Widget " << i << "," << (i % 3 ? "Red" : "") << ","
              << (i % 4 ? "" : "XL") << "," << (i % 500) << ".99,0," << (i % 37) << ",Things,Acme\r\n";
        a.close();

        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::backoffice::registerClasses();
        // The settings are in place before the objects are published under the names that the
        // readers look up.
        app.setProperty("cXMLPath", QString::fromStdString(xmlFolder));
        profile.setProperty("cKeystrokePath", QString::fromStdString(ksFolder));
        profile.setProperty("cImportPath", QString::fromStdString(ascendFolder));
        profile.setProperty("cImportExt", QStringLiteral("CSV"));
        appScope = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
    }
    ~World()
    {
        // Taken down in the reverse order of their making, while the objects behind them still
        // exist.
        profileScope.reset();
        appScope.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world()
{
    // Built at the first call, and shared by the four benchmarks, so each reader and its yardstick
    // work on the same file.
    static World w;
    return w;
}

void BM_KeystrokeMatrixExport(benchmark::State& state)
{
    World& w = world();
    const QString exportFile = QString::fromStdString(w.ksFolder) + QStringLiteral("Wexmora Matrix Export.txt");
    for (auto _ : state) {
        // The report runner's part: the export is in the Keystroke folder.
        QFile::remove(exportFile);
        // QFile::copy does not replace an existing file, hence the removal just before. A new copy
        // is needed in each pass because the reader moves the export away. Neither step is timed.
        QFile::copy(QString::fromStdString(w.matrix), exportFile);
        const auto t0 = std::chrono::steady_clock::now();
        ksProduct reader;
        reader.init();
        // Set before query(), since the export already lies in the folder.
        reader.setProperty("lNoExport", true);
        if (reader.query() != w.keystrokeProducts) state.SkipWithError("wrong product count");
        benchsupport::keepBest(g_keystrokeBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3TabImport(benchmark::State& state) { benchsupport::sqlite3ImportRun(state, "tabs", world().matrix, kRows, g_keystrokeSqliteBest); }

void BM_AscendExport(benchmark::State& state)
{
    // Called for its effect alone: the export and the published settings must exist before the
    // reader starts.
    world();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ascendProduct reader;
        reader.init();
        // This export has no header rows for groups, so each data row is a product.
        if (reader.query() != kRows) state.SkipWithError("wrong product count");
        benchsupport::keepBest(g_ascendBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3CsvImport(benchmark::State& state) { benchsupport::sqlite3ImportRun(state, "csv", world().ascend, kRows, g_ascendSqliteBest); }

BENCHMARK(BM_KeystrokeMatrixExport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3TabImport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_AscendExport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvImport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Prints nothing unless both sides were timed. For 0.6 s against 0.2 s it gives 83333 rows/s,
// 250000 rows/s and a ratio of 3.00x, where lower is better. The target is only printed, not
// enforced.
void report(const char* ours, double oursBest, const char* yardstick, double yardstickBest)
{
    if (oursBest < benchsupport::kNotTimed && yardstickBest < benchsupport::kNotTimed)
        std::printf("%s: %.0f rows/s, %s: %.0f rows/s, ratio %.2fx (target within 3x)\n", ours, kRows / oursBest,
                    yardstick, kRows / yardstickBest, oursBest / yardstickBest);
}

} // namespace

int main(int argc, char** argv)
{
    // The best times are read only after this call, since the benchmarks fill them in while it
    // runs.
    if (!benchsupport::runBenchmarks(argc, argv)) return 1;
    report("ksProduct read with its product step", g_keystrokeBest, "sqlite3 .import (tabs)", g_keystrokeSqliteBest);
    report("ascendProduct read with its product step", g_ascendBest, "sqlite3 .import (csv)", g_ascendSqliteBest);
    return 0;
}
