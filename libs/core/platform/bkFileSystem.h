#pragma once

#include "bkSession.h"

#include <QObject>
#include <QString>

// Paths, file copies and special folders for scripts and plug-ins.
class bkFileSystem : public bkSession {
    Q_OBJECT
public:
    // The runtime's numbers for the copy's faults.
    static constexpr int kFileAlreadyExists = 7;

    explicit bkFileSystem(QObject* parent = nullptr) : bkSession(parent) { m_name = QStringLiteral("bkFileSystem"); }

    // One separator between the folder and the name.
    Q_INVOKABLE QString buildPath(const QString& path, const QString& name) const;
    // The source's name may hold the wildcards * and ?; then, or when the
    // destination ends in a separator, the destination is a folder. A missing
    // source raises error 1, an existing destination without overwrite error 7.
    Q_INVOKABLE void copyFile(const QString& source, const QString& destination, bool overwrite = true) const;
    // 0 the system's root folder, 1 its program folder, 2 the temporary
    // folder, 4 the user's roaming application data; other numbers raise error 11.
    Q_INVOKABLE QString getSpecialFolder(int folder) const;
    // The name without any of \ / : * ? " < > |
    Q_INVOKABLE QString fixFileName(const QString& name) const;
};
