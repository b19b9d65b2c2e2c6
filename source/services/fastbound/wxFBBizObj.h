#pragma once

#include "wxServiceBizObj.h"

// The base of the objects that read and write a FastBound account: the
// account's REST API under "<service>/{accountNum}/api/", the API key as the
// password of Basic authentication with an empty user name, list queries
// paged by take and skip, and updates by PUT that name the auditing user.
// The account number, key and auditing user come from FastBound.json in the
// shared folder (wxOptionsFastBound), read once when the object is made.
class wxFBBizObj : public wxServiceBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cAccountNum MEMBER m_cAccountNum)
    Q_PROPERTY(QString cAPIKey MEMBER m_cAPIKey)
    Q_PROPERTY(QString cAuditUser MEMBER m_cAuditUser)

public:
    explicit wxFBBizObj(QObject* parent = nullptr);

    // The options, then the base's initialisation and the cursor.
    bool init(const QVariantList& values = {}) override;

    // The service's address (WEXMORA_FASTBOUND_API_URL, never stored) with
    // "/{accountNum}/api/" after it.
    static QString defaultAPIPath();
    QString cEndPoint() const override { return m_cResource; }

    // "?take=" + page size, and "&skip=" + the records asked for so far once
    // a page has been read.
    QString getQueryParms() override;
    void addSaveHeaders() override;
    void removeSaveHeaders() override;

    QString m_cAccountNum;
    QString m_cAPIKey;
    QString m_cAuditUser;

protected:
    // The API base with the account number in place of "{accountNum}".
    QString apiBase() const override;
    // An empty page, an answer without "records", or the cursor holding
    // "records" rows.
    bool lastPage(const bk::RecordPtr& answer, const bk::CollectionPtr& list) override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;

    QString m_cAPIPathPattern;
};
