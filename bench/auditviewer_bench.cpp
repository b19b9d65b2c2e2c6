// Reading a 200,000-row audit log of the catalogue into the audit viewer's
// list (the long texts left out), against sqlite3's own CSV export of the
// same columns of the same file in the same run (target: within 2x of sqlite3).
#include "CatalogBenchWorld.h"
#include "CatalogTransactions.h"
#include "bkwAudit.h"
#include "bkwAuditLogViewer.h"

#include "BenchSupport.h"
#include "Sqlite3CsvRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int64_t kRows = 200000;
double g_viewerBest = benchsupport::kNotTimed;
double g_sqliteBest = benchsupport::kNotTimed;

// The catalogue with its audit log of kRows rows.
struct AuditLog : benchsupport::CatalogBenchWorld {
    AuditLog()
    {
        {
            bk::SessionScope scope(session);
            // Reading makes the log's table.
            bkwAudit::selectLog({"table"}, {}, {});
        }
        session.closeAll();
        bk::CatalogTransactions::closeAll();
        // The rows go in as one transaction (the writer commits with each
        // table row, which would time the disk here).
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO audit(\"table\", \"fktable\", \"timestamp\", \"changes\", \"user\", \"action\", "
                           "\"callstack\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &ins, nullptr);
        static const char* const tables[] = {"product", "INVOICE", "INVOICEDETAIL"};
        static const char* const actions[] = {"INSERT", "SAVE", "SAVEQTY", "DELETE"};
        const std::string changes = "PRICE changed from [10.00] to [12.50]\r\nQTY changed from [1] to [2]\r\n";
        const std::string stack = "frmProduct.save\r\nbkwProductCursorAdapter.save\r\nbkwAudit.save\r\n";
        for (int64_t i = 1; i <= kRows; ++i) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "2024-%02d-%02d %02d:%02d:00", 1 + int(i % 12), 1 + int(i % 28),
                          int(i % 24), int(i % 60));
            sqlite3_bind_text(ins, 1, tables[i % 3], -1, SQLITE_STATIC);
            sqlite3_bind_int64(ins, 2, i % 5000);
            sqlite3_bind_text(ins, 3, stamp, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, changes.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 5, i % 2 ? "clerk @ DESK1" : "clerk2 @ DESK2", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 6, actions[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 7, stack.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        checkpoint();
    }
};

AuditLog& log()
{
    static AuditLog l;
    return l;
}

void BM_AuditLogIntoList(benchmark::State& state)
{
    bk::SessionScope scope(log().session);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t rows = bkwAuditLogViewer::readAuditList()->reccount();
        if (rows != kRows) state.SkipWithError("wrong row count");
        benchsupport::keepBest(g_viewerBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

void BM_Sqlite3CsvExport(benchmark::State& state)
{
    benchsupport::sqlite3CsvRun(state, log().file(),
                                "SELECT \"table\", \"fktable\", \"timestamp\", \"user\", \"action\" FROM audit",
                                kRows, g_sqliteBest);
}

BENCHMARK(BM_AuditLogIntoList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvExport)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runComparing(argc, argv, kRows, g_viewerBest, "audit viewer list read", g_sqliteBest,
                                      "sqlite3 -csv export", "2x");
}
