// Reading a 200,000-row audit file into the audit viewer's list (the long
// texts left out), against sqlite3's own CSV export of the same columns of
// the same file in the same run (target: within 2x of sqlite3).
#include "FreeTable.h"
#include "Schema.h"
#include "bkwAuditLogViewer.h"

#include "BenchSupport.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int64_t kRows = 200000;
double g_viewerBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

struct AuditFile {
    std::string dir;
    std::string path;
    AuditFile()
    {
        char tmpl[] = "/tmp/wexmora-auditbench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        path = dir + "/audit";
        bk::FreeTable::create(
            path, bk::Schema::parse("table C(30), fktable I, timestamp T, changes M, user C(40), action C(10), callstack M"));
        auto t = bk::FreeTable::open(path);
        static const char* const tables[] = {"product", "INVOICE", "INVOICEDETAIL"};
        static const char* const actions[] = {"INSERT", "SAVE", "SAVEQTY", "DELETE"};
        const std::string changes = "PRICE changed from [10.00] to [12.50]\r\nQTY changed from [1] to [2]\r\n";
        const std::string stack = "frmProduct.save\r\nbkwProductCursorAdapter.save\r\nbkwAudit.save\r\n";
        for (int64_t i = 1; i <= kRows; ++i)
            t->append({bk::Value(tables[i % 3]), bk::Value(i % 5000),
                       bk::Value(bk::DateTime::fromParts(2024, 1 + int(i % 12), 1 + int(i % 28), int(i % 24), int(i % 60), 0)),
                       bk::Value(changes), bk::Value(i % 2 ? "clerk @ DESK1" : "clerk2 @ DESK2"), bk::Value(actions[i % 4]),
                       bk::Value(stack)});
    }
    ~AuditFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

AuditFile& file()
{
    static AuditFile f;
    return f;
}

void BM_AuditFileIntoList(benchmark::State& state)
{
    const QString path = QString::fromStdString(file().path);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t rows = bkwAuditLogViewer::readAuditList(path)->reccount();
        if (rows != kRows) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_viewerBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3CsvExport(benchmark::State& state)
{
    benchsupport::sqlite3CsvRun(state, file().path,
                                "SELECT \"table\", \"fktable\", \"timestamp\", \"user\", \"action\" FROM data "
                                "WHERE \"_deleted\" = 0 ORDER BY \"_recno\"",
                                kRows, g_sqliteBest);
}

BENCHMARK(BM_AuditFileIntoList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvExport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runComparing(argc, argv, kRows, g_viewerBest, "audit viewer list read", g_sqliteBest,
                                      "sqlite3 -csv export", "2x");
}
