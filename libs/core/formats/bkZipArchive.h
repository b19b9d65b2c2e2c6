#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A zip archive written in one go: start a new archive, add files and
// folders under names of their own, then write it. Nothing touches the
// target until writeZipAndClose, which replaces it only when every entry
// could be read; a failed write leaves no half-written archive behind.
class bkZipArchive : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cErrorText READ errorText)
    Q_PROPERTY(QString name MEMBER m_name)

public:
    explicit bkZipArchive(QObject* parent = nullptr);

    // Forgets what was added before; the archive will be written to the path.
    Q_INVOKABLE bool newZip(const QString& path);
    // One file under the entry name (forward slashes); false when the file
    // cannot be read.
    Q_INVOKABLE bool appendFile(const QString& file, const QString& entryName);
    // The files of a folder under the prefix ("AppData/" ...); with recurse,
    // the files of its subfolders too, under their relative paths. A missing
    // folder adds nothing and is no error.
    Q_INVOKABLE int appendFolder(const QString& folder, const QString& prefix, bool recurse);
    // 1 when the archive was written, else 0 (cErrorText says why).
    Q_INVOKABLE int writeZipAndClose();

    QString errorText() const { return QString::fromStdString(m_errorText); }
    const std::vector<std::pair<std::string, std::filesystem::path>>& entries() const { return m_entries; }

    // The same as one call, for callers in C++.
    static bool write(const std::filesystem::path& target,
                      const std::vector<std::pair<std::string, std::filesystem::path>>& entries,
                      std::string& errorText);

private:
    QString m_name;
    std::filesystem::path m_target;
    std::vector<std::pair<std::string, std::filesystem::path>> m_entries;
    std::string m_errorText;
};
