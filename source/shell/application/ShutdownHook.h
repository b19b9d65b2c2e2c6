#pragma once

#include <functional>

// What the desktop does to end the program: SIGTERM, SIGINT and SIGHUP, and
// the end of the desktop session. Each queues one call of the installed
// action on the event loop; the signal handler itself only writes a byte.
class ShutdownHook {
public:
    // Takes the signals from now on; until an action is installed they are
    // only recorded. The program's first step, so that none can end it the
    // default way while it starts.
    static void catchSignals();
    // A signal has come since catchSignals.
    static bool received();
    // Replaces the action installed before.
    static void install(std::function<void()> action);
    // The action goes; the signals stay caught and recorded.
    static void remove();
    static bool installed();
};
