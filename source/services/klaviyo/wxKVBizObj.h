#pragma once

#include "wxServiceBizObj.h"

// The base of the Klaviyo clients: the service's REST API under
// "<service>/api/", a version segment (cPackage) before the endpoint, one
// request per query, saves that succeed on 204 only, and the deletion of a
// list. The private key comes from Klaviyo.json in the shared folder and
// travels as the api_key parameter, as the service requires; every copy
// file, trace line, kept address and error text shows it as asterisks.
class wxKVBizObj : public wxServiceBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cAPIKey MEMBER m_cAPIKey)
    Q_PROPERTY(QString cPackage READ cPackage WRITE setCPackage)

public:
    explicit wxKVBizObj(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    // The service's address (WEXMORA_KLAVIYO_API_URL, never stored) with
    // "/api/" after it.
    static QString defaultAPIPath();

    QString cPackage() const { return m_cPackage; }
    // A segment that does not end with "/" gets one.
    void setCPackage(const QString& package);

    // "?api_key=" + the key, URL-encoded.
    QString getQueryParms() override;
    void addSaveHeaders() override;
    void removeSaveHeaders() override;

    // Deletes a list: the id given, else getListId(); none sends nothing.
    Q_INVOKABLE bool deleteList(const QString& listID = {});
    bool delete_() override { return deleteList(); }
    // The id of the list to delete when none is given; the service is
    // asked for its lists, but which one is meant is not known here.
    virtual QString getListId() { return {}; }

    QString m_cAPIKey;

protected:
    QString apiBase() const override { return m_cAPIPath + m_cPackage; }
    // The key goes with a read by id too: the service answers nothing without it.
    QString queryURL(const QString& id, const QString& parms) const override
    {
        return wxServiceBizObj::queryURL(id, parms) + (id.isEmpty() ? QString() : keyParm());
    }
    QString keyParm() const;
    QString saveURL(const QString& endpoint) override { return apiBase() + endpoint + keyParm(); }
    QString masked(const QString& text) const override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;

    QString m_cPackage;
};
