#pragma once

#include "bkAPIBizObj.h"

// The base of every BigCommerce resource and the model of the web resource
// object contract: REST v2 with JSON bodies, authenticated by the app's
// headers, paged by "limit" and "page" (or "min_id"), looked up by id or by
// name, saved with retries, deleted, counted, and kept within the store's
// rate limit. Each resource class sets its resource name, endpoint, parent
// key, tags and hooks.
class bcBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cWebPK MEMBER m_cWebPK)
    Q_PROPERTY(qlonglong nWebPK MEMBER m_nWebPK)
    Q_PROPERTY(QString cParentFKProperty MEMBER m_cParentFKProperty)
    Q_PROPERTY(QString cResultCode MEMBER m_cResultCode)
    Q_PROPERTY(bool lUseOAuth MEMBER m_lUseOAuth)
    Q_PROPERTY(bool lQueryOptions MEMBER m_lQueryOptions)
    Q_PROPERTY(bool lStripIDFromSave MEMBER m_lStripIDFromSave)
    Q_PROPERTY(bool lTryAddIfPut404s MEMBER m_lTryAddIfPut404s)
    Q_PROPERTY(int nLimitRemaining MEMBER m_nLimitRemaining)
    Q_PROPERTY(qlonglong nWebFKProduct MEMBER m_nWebFKProduct)
    Q_PROPERTY(bool lOmitQuantity MEMBER m_lOmitQuantity)
    Q_PROPERTY(bool lSyncQuantityOnly MEMBER m_lSyncQuantityOnly)

public:
    explicit bcBizObj(QObject* parent = nullptr);

    // The profile check ("Currently configured for ...!" and no object for
    // another web store), the API path, the default endpoint and the cursor.
    bool init(const QVariantList& values = {}) override;
    void addParms() override;

    // "{id}" is replaced by the member that cParentFKProperty names.
    QString cEndPoint() const override;

    // ---- store operations ----
    // Invokable: the shell, the forms, the editors and scripts call them by
    // name on whatever object the factory made for the web store.
    Q_INVOKABLE int query() override { return query(false, {}); }
    // With a number, that one record; with a text, a search by name.
    Q_INVOKABLE int query(bool additive, const bk::Value& id = {});
    // A number is looked up by id, a text by name; anything else is false.
    Q_INVOKABLE bool isInStore(const bk::Value& key);
    virtual bool isIDInStore(const bk::Value& id);
    bool isNameInStore(const QString& name);
    // Virtual: a family saves its options after the product, and an option
    // set's link saves only its current row.
    Q_INVOKABLE virtual bool save(const bk::RecordPtr& local = nullptr);
    Q_INVOKABLE bool delete_() override { return deleteRecord(nullptr, false); }
    bool deleteRecord(const bk::RecordPtr& local, bool all = false);
    // -1 when the request fails.
    Q_INVOKABLE qint64 getCount();
    virtual QString getOptions();
    // The first record of a resource named by a link member ("/products/1/x").
    bk::Value getSubRecord(const QString& resourcePath);

    // ---- the family's rules ----
    virtual QString getSaveEndpoint(const bk::RecordPtr& remote);
    virtual QString getDeleteEndpoint(const QString& id, bool all);
    QString getIDEndpoint(const QString& id) const;
    QString getNameURL(const QString& name);
    virtual QString getQueryIterationParms(const QString& current, const bk::Value& answer);
    virtual bool countComplete(const bk::Value& answer);
    virtual bool success(const bk::Value& answer);
    virtual bk::RecordPtr remapToBC(const bk::RecordPtr& local);
    bk::RecordPtr remapToWX(const bk::RecordPtr& remote) override;

    // ---- rate limit ----
    void updateLimit(bkHTTP* http) override;
    // Waits the reset time, rounded up to whole seconds.
    void throttle(const QString& resetMs);

    // ---- hooks ----
    virtual void remapToBCHook(const bk::RecordPtr& local, const bk::RecordPtr& remote) {}
    // Once at the start of every save, before the first body is built.
    virtual void saveStartHook() {}
    virtual bool fix400Error(const bk::RecordPtr& remote) { return false; }
    virtual void preDeleteHook(const bk::RecordPtr& remote) {}
    virtual void postDeleteHook(const bk::RecordPtr& given, bool all) {}
    virtual void isInStoreHook(const bk::Value& found) {}

    QString m_cWebPK = QStringLiteral("webPK");
    qlonglong m_nWebPK = 0;
    QString m_cParentFKProperty;
    QString m_cResultCode;
    bool m_lUseOAuth = false;
    bool m_lQueryOptions = false;
    bool m_lStripIDFromSave = true;
    bool m_lTryAddIfPut404s = true;
    int m_nLimitRemaining = 0;
    qlonglong m_nWebFKProduct = 0;
    bool m_lOmitQuantity = false;
    bool m_lSyncQuantityOnly = false;
    // The payload of the store's answer to the last successful save.
    bk::Value oBCRecord;

    // Resends of one request answered 429.
    static constexpr int kRateLimitResends = 3;

protected:
    // One request through the HTTP member: the verb set on every request,
    // the app's headers only towards the API's own host, the rate limit
    // read after every answer, and a 429 waited out and sent again (at most
    // kRateLimitResends times). Sets cResultCode.
    std::string send(const QString& verb, const QString& url, const std::string& body = {});
    // The HTTP client's reason for a failed request, never with credentials.
    QString httpMessage();
    void recordPointerChanged() override;
    // "bc" + resource + suffix: the name of one request or response copy.
    QString logName(const QString& suffix) const;
    // An add whose answer was lost: the store may have made the record all
    // the same. Adopts the record found by its match field; false when none.
    bool adoptExisting(const bk::RecordPtr& remote, bk::Value& payload);
    // The name parameter of look-ups: products by the match-products-by setting.
    QString matchParmName() const;
    bool answerHasHtml(const std::string& response) const;

    // Set by every wait of throttle, so a 429 is not waited out twice.
    bool m_lThrottled = false;
    // Set by a look-up that found a record: its payload.
    bk::Value m_lastFound;
    // The response text of the last query request.
    std::string m_lastQueryResponse;
};
