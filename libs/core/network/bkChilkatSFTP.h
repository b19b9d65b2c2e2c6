#pragma once

#include "bkSFTP.h"

#include <QString>

// The component library's SFTP client as the order objects use it: connect,
// authenticate, start the subsystem, open a folder or a file, upload into a
// handle, close; each call sets lastMethodSuccess and lastErrorText.
//
// It stands on bkSFTP, which opens one checked connection per transfer
// (host key against cKnownHostsFile, the login): authenticate proves the
// server's key and the login with a listing of the home folder, openDir
// with a listing of the folder, and uploadFile is the transfer itself. A
// failure's text begins with the step that failed.
class bkChilkatSFTP : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QString cKnownHostsFile MEMBER m_cKnownHostsFile)
    Q_PROPERTY(bool lastMethodSuccess READ lastMethodSuccess)
    Q_PROPERTY(QString lastErrorText READ lastErrorText)

public:
    explicit bkChilkatSFTP(QObject* parent = nullptr);

    Q_INVOKABLE bool connect(const QString& host, int port);
    Q_INVOKABLE bool authenticatePw(const QString& user, const QString& password);
    Q_INVOKABLE bool initializeSftp();
    // A handle, empty on failure.
    Q_INVOKABLE QString openDir(const QString& path);
    // access "writeOnly"; disposition "createTruncate" (the only one an
    // upload needs). A handle, empty on failure.
    Q_INVOKABLE QString openFile(const QString& path, const QString& access, const QString& disposition);
    Q_INVOKABLE bool uploadFile(const QString& handle, const QString& localFile);
    Q_INVOKABLE bool closeHandle(const QString& handle);

    bool lastMethodSuccess() const { return m_success; }
    QString lastErrorText() const { return m_error; }

    QString m_cKnownHostsFile;

private:
    bool done(bool ok, const QString& step, const QString& why = {});
    bkSFTP& client();

    bkSFTP m_sftp;
    bool m_connected = false;
    bool m_authenticated = false;
    bool m_subsystem = false;
    QString m_openFile;
    bool m_success = false;
    QString m_error;
};
