#pragma once

#include "bkCustom.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Upload, download, delete and folder listing over SFTP, one connection per
// operation. The server's host key must match its line in the known-hosts
// file; an unknown or changed key is refused. Results are true or false with
// the reason in cErrorText, which never holds the password.
class bkSFTP : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(std::string cServerAddress MEMBER cServerAddress)
    Q_PROPERTY(int nServerPort MEMBER nServerPort)
    Q_PROPERTY(std::string cUsername MEMBER cUsername)
    Q_PROPERTY(std::string cPassword MEMBER cPassword)
    Q_PROPERTY(std::string cKnownHostsFile MEMBER cKnownHostsFile)
    Q_PROPERTY(int nConnectTimeout MEMBER nConnectTimeout)
    Q_PROPERTY(int nResponseTimeout MEMBER nResponseTimeout)
    Q_PROPERTY(std::string cErrorText MEMBER cErrorText)
    Q_PROPERTY(bool lQuiet MEMBER lQuiet)
public:
    explicit bkSFTP(QObject* parent = nullptr);
    ~bkSFTP() override;

    std::string cServerAddress;
    int nServerPort = 22;
    std::string cUsername;
    std::string cPassword;
    // OpenSSH known_hosts file; empty: ~/.ssh/known_hosts.
    std::string cKnownHostsFile;
    int nConnectTimeout = 30;
    // Seconds the server may stay silent.
    int nResponseTimeout = 60;
    std::string cErrorText;
    bool lQuiet = false;

    // Remote paths are folder + "/" + name (no "/" added when the folder
    // ends in one; an empty folder gives "/" + name). Paths not beginning
    // with "/" are taken from the login's home folder.
    Q_INVOKABLE bool uploadFile(std::string_view sourceFile, std::string_view destinationFolder, std::string_view destinationName);
    Q_INVOKABLE bool downloadFile(std::string_view serverFolder, std::string_view serverName, std::string_view localFile);
    Q_INVOKABLE bool deleteFile(std::string_view serverFolder, std::string_view serverName);
    // The names in the folder, without "." and ".."; nothing on failure.
    Q_INVOKABLE std::optional<std::vector<std::string>> getFilesByFolder(std::string_view folder);

    Q_INVOKABLE static std::string remotePath(std::string_view folder, std::string_view name);

signals:
    void progressReset();
    void progressTotal(int total);
    void progressStatus(const QString& text);
    void progressUpdate(int count);
    void progressCaption(const QString& caption);
    void progressHide();

private:
    enum class Op { Upload, Download, Delete, List };
    bool run(Op op, const std::string& path, std::string_view localFile, std::string* listing);
    bool transfer(Op op, const std::string& path, std::string_view localFile, std::string* listing);
};
