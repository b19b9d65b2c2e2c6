/*
 * Collects the paths of the running application and packs the files found there into a zip on the
 * desktop. fromApplication fills the fields, and write works from those fields alone. write
 * settles the full set of excluded paths before it adds the first folder, and the archive is
 * written out at its very end. A false result from write goes with an errorText set at the point
 * of failure.
 */
#include "SupportSnapshot.h"

#include "MenuTasks.h"
#include "QObjectAdapter.h"
#include "SecretBox.h"
#include "Value.h"
#include "bkApplication.h"
#include "bkCast.h"
#include "bkDataMgr.h"
#include "bkObjectFactory.h"
#include "bkZipArchive.h"
#include "procutils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

using bk::QObjectAdapter;

namespace bk::shell {

namespace {

QVariant read(const QObject* o, std::string_view name) { return o ? QObjectAdapter::readProperty(o, name) : QVariant(); }

QString withSlash(const QString& folder)
{
    // An empty path stays empty, because a slash added to it would name the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString canonical(const QString& path)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in.
    // Excluded paths and found files both pass through here, which lets them match even when one
    // was reached through a link or a relative path.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// Adds the files of the folder under the prefix (with recurse, those of its
// subfolders too, under their relative paths), leaving out the excluded ones.
void addFolder(bkZipArchive& zip, const QString& folder, const QString& prefix, bool recurse,
               const std::set<QString>& excluded)
{
    // A folder that is unset or absent adds nothing and is no error.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    const QDir root(folder);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) files << it.next();
    // The iterator promises no order; sorting gives the archive the same order each time.
    files.sort();
    for (const QString& f : files)
        if (!excluded.count(canonical(f))) zip.appendFile(f, prefix + root.relativeFilePath(f));
}

} // namespace

SupportSnapshot SupportSnapshot::fromApplication(QObject* app)
{
    SupportSnapshot s;
    auto* a = qobject_cast<bkApplication*>(app);
    // The empty snapshot has no desktop folder, so a later write stops at its first test.
    if (!a) return s;
    s.home = withSlash(a->getAppHome());
    s.logs = withSlash(read(a, "cXMLPath").toString());
    s.globalPath = withSlash(a->cGlobalPath());
    // The setting names the container; the file is what the back end opens.
    s.database = QString::fromStdString(bkDataMgr::catalogueFile(a->cDatabase().toStdString()));
    s.desktop = bk::specialfolders(Value("desktop"));
    try {
        s.keyFiles << SecretBox::defaultKeyFile();
    } catch (const std::exception&) {
        // No global folder: no default key either.
    }
    // Every option store may name a key file of its own.
    QList<QObject*> stores{read(a, "oOptionsMgr").value<QObject*>(), read(a, "oOptionsJSON").value<QObject*>()};
    for (const char* profile : {"oWebApp", "oBackOfficeApp"})
        stores << read(QObjectAdapter::globalObject(profile), "oOptionsMgr").value<QObject*>();
    // A store may be null here, when its profile or property is missing; read then gives an empty
    // name and nothing is added. A key file named by two stores is listed twice, which the set in
    // write evens out.
    for (QObject* store : stores) {
        const QString key = read(store, "cKeyFile").toString();
        if (!key.isEmpty()) s.keyFiles << key;
    }
    return s;
}

QString SupportSnapshot::zipPath(const QString& name) const
{
    const QString file = QStringLiteral("WexmoraSnap - ") + name + QStringLiteral(".zip");
    Owned made(bkObjectFactory::instance().make(QStringLiteral("cast")));
    auto* cast = qobject_cast<bkCast*>(made.get());
    // Only the file name is cleaned, not the whole path, whose slashes have to stay.
    const QString safe = cast ? QString::fromStdString(cast->toWindowsFileName(file.toStdString())) : file;
    return QDir(desktop).filePath(safe);
}

bool SupportSnapshot::write(const QString& name, bool includeDatabase)
{
    // A message from an earlier call must not outlast a run that succeeds.
    errorText.clear();
    Owned made(bkObjectFactory::instance().make(QStringLiteral("chilkatZip")));
    auto* zip = qobject_cast<bkZipArchive*>(made.get());
    if (!zip || desktop.isEmpty()) {
        errorText = QStringLiteral("No archive component or no desktop folder.");
        return false;
    }
    QDir().mkpath(desktop);
    zip->newZip(zipPath(name));

    std::set<QString> excluded;
    for (const QString& key : keyFiles) excluded.insert(canonical(key));
    // The live catalogue and the files beside it are left out whether or not the database was
    // asked for, since one of the folders below may hold them. For "shop.db" that means also
    // "shop.db-wal", "shop.db-shm", "shop.db-journal" and "shop.db.lck".
    const QString catalogue = database.isEmpty() ? QString() : canonical(database);
    if (!catalogue.isEmpty())
        for (const char* part : {"", "-wal", "-shm", "-journal", ".lck"})
            excluded.insert(catalogue + QString::fromLatin1(part));

    addFolder(*zip, home, QStringLiteral("AppData/"), false, excluded);
    if (!logs.isEmpty()) {
        // The logs folder under its own name below AppData/.
        const QString below = QDir(home).relativeFilePath(logs);
        const QString prefix = below.startsWith(QLatin1String("..")) || below.isEmpty() || QDir::isAbsolutePath(below)
                                   ? QStringLiteral("AppData/Logs/")
                                   : QStringLiteral("AppData/") + withSlash(below);
        addFolder(*zip, logs, prefix, true, excluded);
    }
    addFolder(*zip, globalPath, QStringLiteral("GlobalPath/"), false, excluded);

    // Declared outside the block because its destructor deletes the copy, and the copy must still
    // be there when the archive is written at the end.
    QTemporaryDir copyFolder;
    if (includeDatabase) {
        // The other files of the data folder go in here; the live catalogue is in the excluded
        // set, and its copy is added under the same name below.
        addFolder(*zip, globalPath + QStringLiteral("data"), QStringLiteral("GlobalPath/data/"), false, excluded);
        if (!catalogue.isEmpty() && QFileInfo(catalogue).isFile()) {
            const QString copy = copyFolder.filePath(QFileInfo(catalogue).fileName());
            std::string error;
            // A failed copy ends the method before writeZipAndClose, so no archive without the
            // requested catalogue is written.
            if (!copyFolder.isValid() || !bkDataMgr::onlineCopy(catalogue.toStdString(), copy.toStdString(), 5000, error)) {
                errorText = QStringLiteral("The catalogue could not be copied: ") + QString::fromStdString(error);
                return false;
            }
            zip->appendFile(copy, QStringLiteral("GlobalPath/data/") + QFileInfo(catalogue).fileName());
        }
    }
    // Only a result of 1 counts as written.
    if (zip->writeZipAndClose() != 1) {
        errorText = zip->errorText();
        return false;
    }
    return true;
}

} // namespace bk::shell
