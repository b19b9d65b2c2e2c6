#pragma once

// The sqlite3 command line tool's own CSV export of a select, as the
// benchmarks' yardstick: each iteration runs the tool on the file, reads
// its output and keeps the best time.

#include "BenchSupport.h"

#include <string>

namespace benchsupport {

inline void sqlite3CsvRun(benchmark::State& state, const std::string& file, const std::string& select, int64_t rows,
                          double& best)
{
    std::string quoted;
    for (char c : select) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string cmd = "/usr/bin/sqlite3 -batch -csv '" + file + "' '" + quoted + "'";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot run /usr/bin/sqlite3");
            break;
        }
        char buf[1 << 16];
        int64_t lines = 0;
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            for (size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
        pclose(p);
        if (lines != rows) state.SkipWithError("wrong row count from sqlite3");
        keepBest(best, t0);
    }
    countRows(state, rows);
}

} // namespace benchsupport
