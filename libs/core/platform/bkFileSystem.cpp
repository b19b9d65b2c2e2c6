/*
 * Joins paths, copies files, names special folders and filters file names; it keeps no state of
 * its own between calls. copyFile first turns its source into a list of files, then settles
 * whether the destination is a folder, and only then copies, using buildPath to name each target
 * in a folder. A failing copy or an unknown folder number is raised as bkRuntimeError, so callers
 * get no status to check.
 */
#include "bkFileSystem.h"

#include "Value.h"
#include "bkRuntimeError.h"
#include "procutils.h"

#include <QDir>
#include <QFileInfo>

// Slashes are trimmed at the joint only: "/a//" and "//b" give "/a/b". A path of just "/" keeps
// its one slash, which is why that case is joined without adding another.
QString bkFileSystem::buildPath(const QString& path, const QString& name) const
{
    if (path.isEmpty()) return name;
    if (name.isEmpty()) return path;
    QString p = path;
    QString n = name;
    while (p.endsWith(QLatin1Char('/')) && p.size() > 1) p.chop(1);
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    if (p == QLatin1String("/")) return p + n;
    return p + QLatin1Char('/') + n;
}

void bkFileSystem::copyFile(const QString& source, const QString& destination, bool overwrite) const
{
    const QFileInfo src(source);
    const QString pattern = src.fileName();
    const bool wildcard = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    QStringList sources;
    if (wildcard) {
        // Only the last part of the source is matched as a pattern, and only files, hidden ones
        // included, are taken; subfolders are not copied.
        const QDir dir = src.absoluteDir();
        for (const QString& f : dir.entryList({pattern}, QDir::Files | QDir::Hidden))
            sources << dir.filePath(f);
    } else if (src.isFile()) {
        sources << src.absoluteFilePath();
    }
    // A source that names a folder, or a pattern without a match, also ends here, since neither
    // puts anything in the list.
    if (sources.isEmpty()) throw bkRuntimeError(bk::err::FileNotFound, "File not found: " + source.toStdString());

    const bool intoFolder = wildcard || destination.endsWith(QLatin1Char('/')) || QFileInfo(destination).isDir();
    if (intoFolder && !QFileInfo(destination).isDir())
        throw bkRuntimeError(bk::err::FileNotFound, "Path not found: " + destination.toStdString());
    // Files are copied one after another, so a fault part-way leaves the earlier copies in place.
    for (const QString& from : sources) {
        const QString to = intoFolder ? buildPath(destination, QFileInfo(from).fileName()) : destination;
        if (!overwrite && QFileInfo::exists(to))
            throw bkRuntimeError(kFileAlreadyExists, "File already exists: " + to.toStdString());
        if (!bk::apicopyfile(from, to, false))
            throw bkRuntimeError(bk::err::FileAccessDenied, "Access denied: " + to.toStdString());
    }
}

QString bkFileSystem::getSpecialFolder(int folder) const
{
    switch (folder) {
    case 0: return QDir::rootPath();
    case 1: return QStringLiteral("/usr/bin");
    case 2: return QDir::tempPath();
    case 4: return bk::specialfolders(bk::Value("APPDATA"));
    default:
        throw bkRuntimeError(bk::err::InvalidArgument, "Function argument value, type, or count is invalid.");
    }
}

// Separators are dropped too, so pass a bare name: "a/b:c.txt" becomes "abc.txt".
QString bkFileSystem::fixFileName(const QString& name) const
{
    QString out;
    out.reserve(name.size());
    static const QString kBad = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (!kBad.contains(c)) out += c;
    return out;
}
