#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <string_view>

namespace bk {

// Replaces the file's content in one step (a scratch file beside it, then a
// rename), so that a crash or a full disk during a save leaves the old file
// whole rather than a cut-off one. A run-time error when it cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& content);
// The whole file; a run-time error when it exists but cannot be read.
QByteArray readWholeFile(const QString& path);

// What both option stores say of a file that cannot be read: at the load,
// and at a save refused for as long as the file is neither read nor removed.
QString unreadableOptionsText(const QString& path, const QString& why);
QString notSavedOverText(const QString& path);

// Invokable methods of any QObject by name, case ignored, as the option
// stores call their owners' hooks (setPropertyDefaults, getAppHome, refresh,
// trace).
bool hasMethod(const QObject* o, const char* name);
// False when the object has no such method taking no values.
bool callMethod(QObject* o, const char* name);
// The text a method without values answers; null without such a method.
std::optional<QString> callTextMethod(QObject* o, const char* name);


} // namespace bk
