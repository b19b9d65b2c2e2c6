/*
 * Reads and replaces whole files, words the messages about unreadable option files, and calls
 * methods of a QObject by name through its meta-object. File failures are thrown as
 * bkRuntimeError, whereas a missing method is an ordinary result that the caller can ignore.
 */
#include "optionfiles.h"

#include "bkRuntimeError.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSaveFile>

#include <string>

namespace bk {

namespace {

std::string shown(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// The index of a method with that name (case ignored) and the given number
// of parameters; -1 when there is none.
int methodIndex(const QObject* o, const char* name, int parameters)
{
    if (!o) return -1;
    const QMetaObject* mo = o->metaObject();
    // A meta-object lists inherited methods first, so searching from the end finds a derived
    // class's method before one of the same name in its base.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.parameterCount() == parameters && m.name().compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile f(path);
    // A short write counts as a failure too. Without a commit, QSaveFile discards its scratch file
    // when destroyed.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        throw bkRuntimeError(err::FileAccessDenied,
                             "The file " + shown(path) + " cannot be written: " + f.errorString().toStdString());
}

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw bkRuntimeError(err::FileAccessDenied,
                             "The file " + shown(path) + " cannot be read: " + f.errorString().toStdString());
    return f.readAll();
}

QString unreadableOptionsText(const QString& path, const QString& why)
{
    return QStringLiteral("The options file ") + QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read (") +
           why + QStringLiteral("); the settings in use are kept.");
}

QString notSavedOverText(const QString& path)
{
    return QStringLiteral("The options file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" could not be read; it is not saved over until it is read again or removed.");
}

// Ignores the number of parameters, so true does not promise that callMethod will find something
// to call.
bool hasMethod(const QObject* o, const char* name)
{
    if (!o) return false;
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool callMethod(QObject* o, const char* name)
{
    const int i = methodIndex(o, name, 0);
    // The direct connection runs the method in the calling thread before this returns. True means
    // that it was invoked; its own result is dropped.
    return i >= 0 && o->metaObject()->method(i).invoke(o, Qt::DirectConnection);
}

std::optional<QString> callTextMethod(QObject* o, const char* name)
{
    const int i = methodIndex(o, name, 0);
    if (i < 0) return std::nullopt;
    const QMetaMethod m = o->metaObject()->method(i);
    // Tested before the call, so a method with another return type is not run at all.
    if (m.returnMetaType() != QMetaType::fromType<QString>()) return std::nullopt;
    QString r;
    if (!m.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QString, r))) return std::nullopt;
    return r;
}

} // namespace bk
