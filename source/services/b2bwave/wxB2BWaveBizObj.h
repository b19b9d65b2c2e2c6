#pragma once

#include "bkAPIBizObj.h"

class bkRest;

// The base of every B2B Wave resource: the store's REST API with the key as
// a bearer token, one kept TLS connection per object, list queries with or
// without pages, reads by id, creation by POST and update by PATCH with the
// record wrapped in the resource's name, deletion, existence tests, and the
// store's error answers turned into cErrorText. The key travels in the
// Authorization header only: no copy file, trace, cRequest or error text
// holds it.
class wxB2BWaveBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cAPIKey MEMBER m_cAPIKey)
    Q_PROPERTY(QString cSubdomain MEMBER m_cSubdomain)
    Q_PROPERTY(QString cWebPKField MEMBER m_cWebPKField)
    Q_PROPERTY(bool lSupportsGetByID MEMBER m_lSupportsGetByID)
    Q_PROPERTY(bool lPaginateQueries MEMBER m_lPaginateQueries)
    Q_PROPERTY(qlonglong nQueryID MEMBER m_nQueryID)
    Q_PROPERTY(int nRESTIdleTimeoutMS MEMBER m_nRESTIdleTimeoutMS)
    Q_PROPERTY(qlonglong nWebPK MEMBER m_nWebPK)

public:
    explicit wxB2BWaveBizObj(QObject* parent = nullptr);

    // The key and subdomain of the web-store profile, the API address made
    // from them, then the base's initialisation and the cursor.
    bool init(const QVariantList& values = {}) override;
    void addParms() override;

    // ---- store operations ----
    // By name too, as the web engine asks the orders for theirs.
    Q_INVOKABLE int query() override { return query(false); }
    // Without an id every page (or the one list); with one, a single request,
    // asking endpoint/id when the resource reads by id. An id that is not a
    // number (an empty one too) still limits the query to one request.
    int query(bool additive);
    int query(bool additive, const bk::Value& id);
    // By name too: the web engine reaches every store's objects by key only.
    Q_INVOKABLE bool save(const bk::RecordPtr& given = nullptr);
    bool delete_() override { return deleteRecord(nullptr); }
    bool deleteRecord(const bk::RecordPtr& given);
    // A number is looked up by id; anything else answers false unasked.
    Q_INVOKABLE virtual bool isInStore(const bk::Value& search);
    bool isIDInStore(const bk::Value& id);
    virtual void isInStoreHook(const bk::Value& found) {}
    bk::Value getWebPK();
    // -1 when the upper-cased name is not in the cursor's "name" tag.
    qlonglong getWebPKByName(const QString& name);
    static QString stripImageData(const QString& request);
    // Judges the REST member's last answer; fills cErrorText on failure.
    bool success();

    // ---- hooks ----
    virtual void postDeleteHook(const bk::RecordPtr& deleted) {}
    // Lifts the members of a wrapped record to its top, in place, for
    // queried and saved records alike; the base leaves it as it is.
    virtual void unwrap(const bk::RecordPtr& record) {}

    // The text sent as a save's body; resource classes may rewrite it.
    virtual std::string serializeBody(const bk::Value& envelope) { return serialize(envelope); }

    bkRest* getRest();
    // "B2BWave" + Resource + ending, Resource with one capital letter.
    QString logName(const QString& ending) const;
    // The subdomain is the API host's first label, so it must be one: any
    // other value would send the key to a host of someone else's choosing.
    bool subdomainIsValid();

    QString m_cAPIKey;
    QString m_cSubdomain;
    QString m_cWebPKField = QStringLiteral("webPK");
    bool m_lSupportsGetByID = true;
    bool m_lPaginateQueries = false;
    qlonglong m_nQueryID = 0;
    int m_nRESTIdleTimeoutMS = 3000;
    qlonglong m_nWebPK = 0;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void recordPointerChanged() override;
    // nWebPK from the current row's field named by cWebPKField.
    void followWebPK();
    bool fillHook(const bk::Value& node) override;
    // The path part of cAPIPath ("/api/").
    QString apiPathPart() const;
    // Defaults of the fields the cursor has (the map rows decide which).
    void setDefaults(const std::vector<std::pair<const char*, bk::Value>>& defaults);
    // Tags (name, key expression) over the fields the cursor has.
    void addTagsIfFields(const std::vector<std::pair<const char*, const char*>>& tags);
    // Copies the members of the record's wrapper member to its top and drops
    // the wrapper; with onlyIfSingle, only when the wrapper is all it holds.
    static void liftMember(const bk::RecordPtr& record, const char* wrapper, bool onlyIfSingle);
    // GET or PATCH of one id for the existence test, answered as found.
    bool idRequest(const QString& id, QString& response);

private:
    int runQuery(bool additive, bool withId, const bk::Value& id);
    bool m_restConnected = false;

protected:
    // The body of the REST member's last answer, as it came.
    std::string m_lastResponse;
};
