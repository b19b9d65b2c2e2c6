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

inline Outcome runProgram(const QString& program, const QTemporaryDir& root, const QStringList& args = {},
                          const QString& sharedRoot = {}, const std::map<QString, QString>& extraEnv = {})
{
    QProcess p;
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
    Outcome r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace shelltest
