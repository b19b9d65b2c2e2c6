#pragma once

#include "WebDavClient.h"
#include "bkwImageSync.h"

#include <memory>

class bcProductImage;

// BigCommerce's image upload: after each preparation the resized files go
// onto the store's WebDAV share, and product and family photos are linked to
// the product as product images through the store's API.
//
// This system has no mapped network drive: the share is spoken to over
// HTTPS (WebDavClient), and its folders are addresses below cWebDAVURL. The
// drive letter, the copy-means switches and lUnmapWebDAV are read for the
// profile's sake but change nothing; every copy is one PUT, verified by the
// target's length.
class bcImageSyncWebDAV : public bkwImageSync {
    Q_OBJECT
    Q_PROPERTY(QString cWebDAVPath MEMBER cWebDAVPath)
    Q_PROPERTY(QString cPath MEMBER cPath)
    Q_PROPERTY(QString cBrandImagePath MEMBER cBrandImagePath)
    Q_PROPERTY(QString cSKUImagePath MEMBER cSKUImagePath)
    Q_PROPERTY(QString cCategoryImagePath MEMBER cCategoryImagePath)
    Q_PROPERTY(bool lUseCopyHTTP MEMBER lUseCopyHTTP)
    Q_PROPERTY(bool lUseCopyTransferClient MEMBER lUseCopyTransferClient)
    Q_PROPERTY(bool lUnmapWebDAV MEMBER lUnmapWebDAV)

public:
    explicit bcImageSyncWebDAV(QObject* parent = nullptr);
    ~bcImageSyncWebDAV() override;

    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE virtual void setPath();
    Q_INVOKABLE bool checkConnection();
    Q_INVOKABLE bool connect() override;
    Q_INVOKABLE bool copyFile(const QString& from, const QString& to, bool overwrite = true);
    // One PUT of the file; the copy's check is copyFile's.
    Q_INVOKABLE bool copyHTTP(const QString& from, const QString& to);
    // A name with "*" or "?" deletes every matching file of its folder.
    Q_INVOKABLE bool DeleteFile(const QString& fileOrPattern, bool force = false);
    Q_INVOKABLE bool verifyImagePath(const QString& kind);

    bool syncProduct(const QString& sizeName = {}) override;
    bool syncCategory() override;
    bool syncSubcategory() override;
    bool syncOEM() override;
    bool syncSKU() override;

    QString cWebDAVPath;
    QString cPath;
    QString cBrandImagePath;
    QString cSKUImagePath;
    QString cCategoryImagePath;
    bool lUseCopyHTTP = false;
    bool lUseCopyTransferClient = false;
    bool lUnmapWebDAV = false;

protected:
    void cleanup() override;

    bk::webapi::WebDavClient& client();
    // The folder made when missing; false when it cannot be (cErrorText).
    bool makeFolder(const QString& url, bool* denied = nullptr);
    // The photo pass over oLocal's photo rows.
    bool syncPhotos();
    // Copies the resized file to the folder; clears the change flag on success.
    bool upload(const char* name, const char* changed, const QString& folder);
    bool forced() const;
    QString user() const;

private:
    std::unique_ptr<bk::webapi::WebDavClient> m_client;
};
