#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace bk::shell {

// The zip a user sends to support: the application home's own files and its
// logs, the global folder's own files and, when asked, the catalogue. The
// installation's key files never go in (with one, every sealed secret of
// the option files beside it could be read), and the catalogue goes in as a
// consistent copy taken through the database's online backup, never as the
// live file another process may be writing.
class SupportSnapshot {
public:
    QString home;         // the application home
    QString logs;         // the log folder (cXMLPath)
    QString globalPath;   // cGlobalPath
    QString database;     // the catalogue file that cDatabase opens
    QString desktop;      // where the zip lands
    QStringList keyFiles; // files that never go in
    QString errorText;

    // The folders and key files of the running application.
    static SupportSnapshot fromApplication(QObject* app);
    // The zip's path on the desktop for the name: "WexmoraSnap - " + name +
    // ".zip", with what a file name cannot hold taken out.
    QString zipPath(const QString& name) const;
    bool write(const QString& name, bool includeDatabase);
};

} // namespace bk::shell
