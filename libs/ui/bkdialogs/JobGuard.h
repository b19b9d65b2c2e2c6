#pragma once

#include <functional>

namespace bk::ui {

// Marks a job running for as long as it lives. Jobs pump events between
// records, so whatever would free what a job stands on (the program's
// exit) is held while any guard lives and runs once the last one goes.
class JobGuard {
public:
    JobGuard();
    ~JobGuard();
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;

    static bool running();
    // Runs the step at once when no job runs; otherwise holds it until the
    // last guard goes. A step asked for again while held runs only once.
    // The held step runs from the event loop, after the job has returned.
    static void whenIdle(std::function<void()> step);
    static bool held();
};

} // namespace bk::ui
