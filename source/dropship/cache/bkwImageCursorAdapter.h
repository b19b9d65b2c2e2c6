#pragma once

#include "bkwDataCacheCursorAdapter.h"

// The image addresses of the suppliers' products, and the upload of image
// files to the image server through the component library's FTP client.
class bkwImageCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKProduct READ nFKProduct WRITE setNFKProduct)
    Q_PROPERTY(QString cFTPServer MEMBER m_cFTPServer)
    Q_PROPERTY(QString cFTPUsername MEMBER m_cFTPUsername)
    Q_PROPERTY(QString cFTPUploadFolder MEMBER m_cFTPUploadFolder)
    Q_PROPERTY(bool lFTPLoggedIn READ lFTPLoggedIn)

public:
    explicit bkwImageCursorAdapter(QObject* parent = nullptr);

    // Takes the image server's settings of the installation.
    bool init(const QVariantList& values = {}) override;

    qint64 nFKProduct() const { return m_nFKProduct; }
    // 0: every image; takes effect at the next query.
    void setNFKProduct(qint64 product);
    bool lFTPLoggedIn() const { return m_lFTPLoggedIn; }

    // The trimmed address of the product's image; empty without one.
    QString urlOfProduct(qint64 product);

    Q_INVOKABLE bool ftpLogin();
    // The client's answer: 1 when the folder is the remote folder now.
    Q_INVOKABLE int ftpSetFolder(const QString& folder);
    // Logs in and changes to cFTPUploadFolder first when not logged in.
    Q_INVOKABLE bool ftpUpload(const QString& localFile, const QString& remoteFile);

    // The FTP client, made on first use with passive mode and the login.
    QObject* ftpClient();

protected:
    void setupSelectCmd() override;
    void addTags() override;

private:
    qint64 m_nFKProduct = 0;
    QString m_cFTPServer;
    QString m_cFTPUsername;
    // Never a property: no dump shows it.
    QString m_cFTPPassword;
    QString m_cFTPUploadFolder = QStringLiteral("acusport");
    bool m_lFTPLoggedIn = false;
};
