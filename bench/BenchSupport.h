#pragma once

// What the benchmarks that measure against a yardstick share: the best time
// of the iterations, the rows-per-second counter, and a main that prints the
// comparison once both sides were timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace benchsupport {

constexpr double kNotTimed = std::numeric_limits<double>::max();

// A folder of its own for a benchmark's files, removed with it: declared
// before what keeps files open in it, so that goes first.
struct TempFolder {
    std::filesystem::path path;

    TempFolder()
    {
        char tmpl[] = "/tmp/wexmora-bench-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// The seconds since t0, kept in best when they are fewer.
inline void keepBest(double& best, std::chrono::steady_clock::time_point t0)
{
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// Writes the text to the file; false when it cannot.
inline bool writeFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && whole;
}

// The first bytes the command prints (a count, a time); false when it
// cannot be run.
inline bool runCommand(const std::string& command, std::string& printed)
{
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    printed.assign(buf, n);
    return true;
}

inline void countRows(benchmark::State& state, int64_t rows)
{
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Runs the registered benchmarks; false when the command line had words
// the library does not know.
inline bool runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

// Runs the registered benchmarks; when both sides were timed, prints
// "<ours>: N rows/s, <yardstick>: M rows/s, ratio Rx (target within <target>)".
inline int runComparing(int argc, char** argv, int64_t rows, const double& ours, const char* oursLabel,
                        const double& yardstick, const char* yardstickLabel, const char* target)
{
    if (!runBenchmarks(argc, argv)) return 1;
    if (ours < kNotTimed && yardstick < kNotTimed)
        std::printf("%s: %.0f rows/s, %s: %.0f rows/s, ratio %.2fx (target within %s)\n", oursLabel, rows / ours,
                    yardstickLabel, rows / yardstick, ours / yardstick, target);
    return 0;
}

} // namespace benchsupport
