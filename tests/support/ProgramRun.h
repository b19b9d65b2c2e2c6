#pragma once

// A built program run as a scheduler runs it: under temporary per-user and
// shared roots, with no display, its exit code and output kept.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace shelltest {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Starts the program as runProgram runs it and leaves it running.
inline void startProgram(QProcess& p, const QString& program, const QTemporaryDir& root, const QStringList& args = {},
                         const QString& sharedRoot = {}, const std::map<QString, QString>& extraEnv = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("WEXMORA_COMMON_ROOT"),
               sharedRoot.isEmpty() ? root.filePath(QStringLiteral("shared")) : sharedRoot);
    env.insert(QStringLiteral("TEMP"), root.path());
    for (const auto& [name, value] : extraEnv) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root.path());
    p.start(program, args);
}

// The outcome of a started program once it ends (-1 when it does not end
// within the guard, or was killed).
inline Outcome finishProgram(QProcess& p)
{
    Outcome r;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline Outcome runProgram(const QString& program, const QTemporaryDir& root, const QStringList& args = {},
                          const QString& sharedRoot = {}, const std::map<QString, QString>& extraEnv = {})
{
    QProcess p;
    startProgram(p, program, root, args, sharedRoot, extraEnv);
    return finishProgram(p);
}

// Waits until the started program has written the line on its standard
// output; false when it ends or the guard passes first.
inline bool waitForLine(QProcess& p, const QByteArray& line)
{
    QByteArray seen;
    while (!seen.split('\n').contains(line)) {
        if (p.state() == QProcess::NotRunning && !p.bytesAvailable()) return false;
        if (!p.bytesAvailable() && !p.waitForReadyRead(60000)) return false;
        seen += p.readAllStandardOutput();
    }
    return true;
}

} // namespace shelltest
