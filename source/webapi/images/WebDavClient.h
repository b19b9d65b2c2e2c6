#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class bkHTTP;

namespace bk::webapi {

// The store's file share spoken to as WebDAV over HTTPS with Basic
// authentication: the Linux stand-in for the mapped network drive and the
// file-system object. Every path is a full address below the share's root.
//
// The password goes only into the transfer's credentials: error texts are
// scrubbed of it, and no request copy is written.
class WebDavClient {
public:
    struct Entry {
        QString name;       // last element, without a trailing "/"
        bool collection = false;
        qint64 length = -1; // -1 when the server gave none
    };
    enum class Mkcol { Made, Exists, Denied, Failed };

    WebDavClient(QString user, QString password, QString caFile = {});
    ~WebDavClient();
    WebDavClient(const WebDavClient&) = delete;
    WebDavClient& operator=(const WebDavClient&) = delete;

    // PROPFIND Depth 0: the entry at that address; false when there is none
    // or it cannot be read.
    bool stat(const QString& url, Entry* entry = nullptr);
    // PROPFIND Depth 1: the members of a folder, the folder itself left out.
    bool list(const QString& folderUrl, QList<Entry>& members);
    // MKCOL; a missing parent (409) is made first.
    Mkcol makeFolder(const QString& folderUrl);
    bool put(const QString& localFile, const QString& url);
    bool get(const QString& url, const QString& localFile);
    // A target that is not there counts as deleted.
    bool remove(const QString& url);

    int lastStatus() const { return m_status; }
    QString errorText() const { return m_error; }
    // The folder address with the name appended, percent-encoded.
    static QString join(const QString& folderUrl, const QString& name);

    // The text with the password replaced, for anything that is shown or logged.
    QString scrub(const QString& text) const;

private:
    bool send(const char* verb, const QString& url, const std::string& body, const std::string& headers,
              std::string* answer);
    bool propfind(const QString& url, int depth, QList<Entry>& entries);

    std::unique_ptr<bkHTTP> m_http;
    QString m_user;
    QString m_password;
    int m_status = 0;
    QString m_error;
};

} // namespace bk::webapi
