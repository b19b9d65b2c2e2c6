#pragma once

// The sqlite3 command line tool as the benchmarks' yardstick: each
// iteration runs the tool, reads its output and keeps the best time.

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace benchsupport {

// Runs the command once per iteration; the reader answers the row count it
// finds in the tool's output.
inline void sqlite3Run(benchmark::State& state, const std::string& cmd, int64_t rows, double& best,
                       const std::function<int64_t(FILE*)>& countOutput)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot run /usr/bin/sqlite3");
            break;
        }
        const int64_t found = countOutput(p);
        pclose(p);
        if (found != rows) state.SkipWithError("wrong row count from sqlite3");
        keepBest(best, t0);
    }
    countRows(state, rows);
}

// The tool's own CSV export of a select: one output line per row.
inline void sqlite3CsvRun(benchmark::State& state, const std::string& file, const std::string& select, int64_t rows,
                          double& best)
{
    std::string quoted;
    for (char c : select) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string cmd = "/usr/bin/sqlite3 -batch -csv '" + file + "' '" + quoted + "'";
    sqlite3Run(state, cmd, rows, best, [](FILE* p) {
        char buf[1 << 16];
        int64_t lines = 0;
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            for (size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
        return lines;
    });
}

// The same export of a select another benchmark of the run laid open first;
// skipped while that select is not known.
inline void sqlite3CsvRunOf(benchmark::State& state, const std::string& file, const std::string& select, int64_t rows,
                            double& best)
{
    if (select.empty()) {
        state.SkipWithError("the select is not known");
        return;
    }
    sqlite3CsvRun(state, file, select, rows, best);
}

// The tool importing a delimited file ("csv" or "tabs" mode) into a table
// of an in-memory database, then counting its rows.
inline void sqlite3ImportRun(benchmark::State& state, const std::string& mode, const std::string& file, int64_t rows,
                             double& best)
{
    const std::string cmd = "/usr/bin/sqlite3 :memory: -cmd '.mode " + mode + "' -cmd \".import '" + file +
                            "' t\" 'select count(*) from t'";
    sqlite3Run(state, cmd, rows, best, [](FILE* p) {
        char buf[64] = {};
        return fread(buf, 1, sizeof buf - 1, p) == 0 ? int64_t(-1) : int64_t(std::atoll(buf));
    });
}

// The tool's own import of a CSV file into a new table of a new database
// file (the header names the columns), then the rows counted by the tool.
inline void sqlite3ImportRun(benchmark::State& state, const std::string& database, const std::string& csv,
                             const std::string& table, int64_t rows, double& best)
{
    const std::string import = "/usr/bin/sqlite3 -batch '" + database + "' '.import --csv " + csv + " " + table + "'";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(import.c_str()) != 0) {
        state.SkipWithError("cannot run /usr/bin/sqlite3");
        return;
    }
    keepBest(best, t0);
    const std::string countCmd = "/usr/bin/sqlite3 -batch '" + database + "' 'select count(*) from " + table + "'";
    FILE* p = popen(countCmd.c_str(), "r");
    long long n = -1;
    if (p) {
        if (std::fscanf(p, "%lld", &n) != 1) n = -1;
        pclose(p);
    }
    if (n != rows) state.SkipWithError("wrong row count from sqlite3");
}

} // namespace benchsupport
