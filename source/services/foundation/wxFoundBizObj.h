#pragma once

#include "bkAPIBizObj.h"

class bkRest;

// The base of every Foundation resource: the platform's external REST API
// (version 1) with the site id and the API key in the X-Site-Id and
// X-API-Key headers, one kept TLS connection per object, list queries paged
// by page and limit, reads by text id, creation by POST and update by PUT
// with the record wrapped in the resource's name, deletion, existence tests
// and the platform's error answers turned into cErrorText. Ids are texts,
// kept in cWebPK and in the local field cWebPKField names.
//
// The settings come from Options/Foundation.json in the shared folder
// (wxOptionsFoundation), read when the object is made. The site id and the
// key travel in the request headers only: no copy file, trace, cRequest or
// error text holds them.
class wxFoundBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cSiteId MEMBER m_cSiteId)
    Q_PROPERTY(QString cAPIKey MEMBER m_cAPIKey)
    Q_PROPERTY(QString cAPIPathProduction MEMBER m_cAPIPathProduction)
    Q_PROPERTY(QString cAPIPathStaging MEMBER m_cAPIPathStaging)
    Q_PROPERTY(bool lUseStagingPath READ lUseStagingPath WRITE setLUseStagingPath)
    Q_PROPERTY(QString cWebPK MEMBER m_cWebPK)
    Q_PROPERTY(QString cWebPKField MEMBER m_cWebPKField)
    Q_PROPERTY(QObject* oOptions READ oOptions)

public:
    explicit wxFoundBizObj(QObject* parent = nullptr);

    // The options, then the base's initialisation (with the standing
    // parameters), the API base chosen by lUseStagingPath, and the cursor.
    bool init(const QVariantList& values = {}) override;
    void addParms() override;

    bool lUseStagingPath() const { return m_lUseStagingPath; }
    // Chooses the production or the staging base as cAPIPath.
    void setLUseStagingPath(bool on);

    // ---- platform operations ----
    int query() override { return query(false); }
    // Without an id every page of the list; with a text id that one record.
    // A numeric id names nothing on this platform: refused unasked. The
    // answer is the row count; callers test cErrorText.
    int query(bool additive, const bk::Value& id = {});
    // One attempt: POST when lAdd is set, else PUT to endpoint/id.
    Q_INVOKABLE bool save(const bk::RecordPtr& given = nullptr);
    bool delete_() override { return deleteRecord(nullptr); }
    bool deleteRecord(const bk::RecordPtr& given);
    // Only a text with exactly four hyphens (the form of a Foundation id) is
    // looked up; anything else answers false unasked.
    Q_INVOKABLE bool isInStore(const bk::Value& search);
    bool isIDInStore(const bk::Value& id);
    virtual void isInStoreHook(const bk::Value& found) {}

    // The URL handle of a title: letters a to z kept, blanks turned into
    // hyphens, everything else dropped, runs of hyphens made one.
    static QString generateHandle(const QString& title);
    // False for an answer with an error member; cErrorText then holds the
    // error and its details.
    bool success(const bk::Value& answer);
    // The payload of an answer: its data member.
    bk::Value getDataObject(const bk::Value& answer) override;

    // ---- hooks ----
    // The handle rule: a record with a title and a handle gets the handle
    // of its title.
    void preSaveHook(const bk::RecordPtr& remote) override;
    virtual void postDeleteHook(const bk::RecordPtr& deleted) {}

    bkRest* getRest();
    QObject* oOptions() const { return m_oOptions; }
    // "Foundation" + Resource + ending, Resource with one capital letter.
    QString logName(const QString& ending) const;

    QString m_cSiteId;
    QString m_cAPIKey;
    QString m_cAPIPathProduction;
    QString m_cAPIPathStaging;
    QString m_cWebPK;
    QString m_cWebPKField = QStringLiteral("webPKC");

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void recordPointerChanged() override;
    // cWebPK from the current row's field named by cWebPKField.
    void followWebPK();
    // A resource that cannot address its records yet refuses here, with
    // cErrorText saying why; nothing is sent then.
    virtual bool canRequest() { return true; }
    // Sends a save's request for the record (its id already taken out) and
    // answers the response body; the request copy is written here.
    virtual std::string sendSave(bkRest* rest, const QString& path, const bk::RecordPtr& remote, const QString& op);
    // The file the save's response is copied into.
    virtual QString saveResponseLog(const QString& op) const;
    // The REST member when its connection was set up, else null with the
    // reason in cErrorText.
    bkRest* connectedRest();
    // The path part of cAPIPath ("/api/external/v1/").
    QString apiPathPart() const;
    // An id as one path segment.
    static QString segment(const QString& id);
    // Defaults of the fields the cursor has (the map rows decide which).
    void setDefaults(const std::vector<std::pair<const char*, bk::Value>>& defaults);

    QObject* m_oOptions = nullptr;
    bool m_lUseStagingPath = false;
    // The body of the REST member's last answer, as it came.
    std::string m_lastResponse;

private:
    bool m_restReady = false;
    QString m_connectError;
};
