#pragma once

#include <functional>

// What the desktop does to end the program: SIGTERM, SIGINT and SIGHUP, and
// the end of the desktop session. Each queues one call of the installed
// action on the event loop; the signal handler itself only writes a byte.
class ShutdownHook {
public:
    // Replaces the action installed before.
    static void install(std::function<void()> action);
    // The signals get their default handling back.
    static void remove();
    static bool installed();
};
