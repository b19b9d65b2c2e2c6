#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace bk {

// Appends "date time TAB message [TAB origin]" to wxDebugLog.txt in the
// TEMP folder while a file debug.txt is found in the current folder or the
// program's folder. Of an origin of the form "keyword name path" only the
// name is written. A write failure is a fault.
void debuglog(const QString& message, const QString& origin = {});

// Runs the statement and shows "The specified command completed in: "
// with the elapsed time as hh:mm:ss.ss.
void bench(const std::function<void()>& statement);
// The text is evaluated as an expression.
void bench(const QString& statementText);
// The elapsed time as bench shows it.
QString benchElapsedText(double seconds);

// Whether the development environment's debugger is open: never in a built program.
bool isdebug();

// The object held in the caller's property, made with the factory key and
// added as that property on first use. Unlike getObjectRef it also makes the
// member while an error is being handled, and a property holding null is
// answered as it is.
QObject* getpluginobjectref(QObject* caller, const QString& property, const QString& key);

} // namespace bk
