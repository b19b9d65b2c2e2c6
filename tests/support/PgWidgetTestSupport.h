#pragma once

// Server tests of windows and controls: they need an application with
// widgets, made before the fixture's own event loop and, like it, kept for
// the whole program.

#include "PgTestSupport.h"

#include <QApplication>

namespace pgtest {

inline void makeWidgetApp()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "pg_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// False when a plain application came first: such tests then skip.
inline bool hasWidgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace pgtest
