#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace bk {

// True when the shutdown signal file holds a JSON object whose "ip" is one
// of this host's addresses other than loopback and whose "user" is the
// login name of the user running the program. A plain-number file, a JSON
// without either member, and a file that cannot be read never match.
bool clearShutdown(const QString& path);

// The login name of the user running the program.
QString loginName();

// Whether the program may open windows: any of DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set.
bool hasDisplay();

// The factory's make in the caller's data session, for scripts and plug-ins:
// with fewer than four values the class, library and module (missing ones
// as false) are passed, else all of them.
QObject* makeobject(const QVariantList& arguments);

// Whether the benchmark table in the log folder has grown past the size at
// which benchmark logging is switched off (1,750,000,000 bytes).
bool benchmarkLogOverLimit(const QString& logFolder);

// The start-up and the run of the application under an application object,
// classes and factory already there: from the splash to the end of the event
// loop, the objects it made released. The exit code of the run.
int runStartUp(const QString& commandLine, bool quiet);

// The whole run of the program, from the command line to the exit code;
// it ends the process itself, with every catalogue and free table closed.
[[noreturn]] int runProgram(int argc, char** argv);

} // namespace bk
