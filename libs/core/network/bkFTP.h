#pragma once

#include "CurlHandle.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The text of a remote file read by FtpGetFileText. A read that fails,
// breaks off or is cancelled is a failure and carries no text at all.
struct FtpFileText {
    std::string text;
    bool failed = false;
    int error = 0; // the client's error number when failed
};

// The program's FTP client: one session between ftpConnect and ftpClose.
// Operations answer 0 on success, else the error number, with the reason in
// cErrorMsg (never the login). Remote names without a leading "/" are taken
// relative to the folder set with ftpSetDirectory.
class bkFTP : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::string cServer MEMBER cServer)
    Q_PROPERTY(std::string cUsername MEMBER cUsername)
    Q_PROPERTY(std::string cPassword MEMBER cPassword)
    Q_PROPERTY(bool lPassiveFTP MEMBER lPassiveFTP)
    Q_PROPERTY(int nBinary MEMBER nBinary)
    Q_PROPERTY(int nConnectTimeout MEMBER nConnectTimeout)
    Q_PROPERTY(int nResponseTimeout MEMBER nResponseTimeout)
    Q_PROPERTY(int nWorkBufferSize MEMBER nWorkBufferSize)
    Q_PROPERTY(bool lCancelDownload MEMBER lCancelDownload)
    Q_PROPERTY(int64_t nCurrentFileSize MEMBER nCurrentFileSize)
    Q_PROPERTY(int nError MEMBER nError)
    Q_PROPERTY(std::string cErrorMsg MEMBER cErrorMsg)
public:
    explicit bkFTP(QObject* parent = nullptr);
    ~bkFTP() override;

    // Host, or host:port.
    std::string cServer;
    std::string cUsername;
    std::string cPassword;
    bool lPassiveFTP = true;
    // 1: binary transfers; otherwise ASCII.
    int nBinary = 1;
    int nConnectTimeout = 30;
    // Seconds the server may stay silent.
    int nResponseTimeout = 60;
    int nWorkBufferSize = 4096;
    // Set (from a bufferUpdate slot) to stop the running read.
    bool lCancelDownload = false;
    // Size of the file being read, while a read runs; 0 when the server gives none.
    int64_t nCurrentFileSize = 0;
    int nError = 0;
    std::string cErrorMsg;

    Q_INVOKABLE int ftpConnect();
    Q_INVOKABLE int ftpClose();
    Q_INVOKABLE bool isConnected() const { return m_session != nullptr; }
    Q_INVOKABLE int ftpSetDirectory(std::string_view folder);
    Q_INVOKABLE int ftpGetFileEx(std::string_view remoteFile, std::string_view localFile);
    Q_INVOKABLE int ftpDeleteFile(std::string_view remoteFile);
    // Stores the local file under the remote name (in the folder set last).
    Q_INVOKABLE int ftpPutFile(std::string_view localFile, std::string_view remoteFile);
    // The names matching the mask ("*" and "?" wildcards); one empty element
    // when none matches.
    int ftpGetDirectory(std::vector<std::string>& files, std::string_view mask = "*");
    // A raw command, "NOOP" to test the session.
    Q_INVOKABLE int ftpCommand(std::string_view command, std::string_view argument = {});

    FtpFileText FtpGetFileText(std::string_view remoteFile);

public slots:
    void cancelTransfer() { lCancelDownload = true; }

signals:
    // After each buffer read (running total, read number from 1, the bytes
    // read, the file size) and once at the end with reads -1.
    void bufferUpdate(qint64 bytes, int reads, const QByteArray& chunk, qint64 fileSize);

private:
    std::string remotePath(std::string_view name) const;
    std::string urlFor(const std::string& path, bool folder) const;
    void prepare(const std::string& url);
    int finish(CURLcode rc);
    int notConnected();

    std::unique_ptr<bk::CurlHandle> m_session;
    std::string m_directory;
    std::string m_entryPath; // the login folder, absolute
};
