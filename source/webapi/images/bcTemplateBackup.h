#pragma once

#include "bcImageSyncWebDAV.h"

#include <QDate>

#include <functional>

// Zips the storefront's template folder of the store's file share into the
// application's backup folder, one archive a day.
class bcTemplateBackup : public bcImageSyncWebDAV {
    Q_OBJECT
    Q_PROPERTY(QString cBackupPath MEMBER cBackupPath)

public:
    explicit bcTemplateBackup(QObject* parent = nullptr);

    // The share's template/ folder beside the image folders.
    void setPath() override;
    // False when the share or its template folder cannot be reached; true
    // once the archive was attempted.
    Q_INVOKABLE bool backup();
    // The archive's path after the last backup.
    QString archivePath() const { return m_archive; }

    // The day the archive is named after; the clock unless a test sets one.
    static void setToday(std::function<QDate()> today);

    QString cBackupPath;

private:
    // Fetches the folder's files and sub-folders into the local folder.
    bool fetch(const QString& url, const QString& folder);

    QString m_archive;
};
