#pragma once

#include "bkAPIGraphQLBizObj.h"

class bkRest;

// The base of the Shopify objects: the shop's Admin GraphQL API, one kept
// TLS connection per object with the access token as a standing header,
// every query a POST of {"query": ...} and its pages followed by cursor.
// The family only reads.
//
// A failed request fails the whole query (-1, lRequestFailed, cErrorText
// with the status and the answer's GraphQL errors): a short answer must
// never pass for a complete one. The token travels in its header only: no
// copy file, trace or error text holds it.
class wxShopifyBizObj : public bkAPIGraphQLBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cAccessToken MEMBER m_cAccessToken)
    Q_PROPERTY(QString cShopName MEMBER m_cShopName)
    Q_PROPERTY(QString cAPIVersion MEMBER m_cAPIVersion)
    Q_PROPERTY(QString cEndCursor MEMBER m_cEndCursor)
    Q_PROPERTY(bool lUseBearToken MEMBER m_lUseBearToken)

public:
    explicit wxShopifyBizObj(QObject* parent = nullptr);

    // The base's initialisation, the token and shop name of the web-store
    // profile, the endpoint, the cursor.
    bool init(const QVariantList& values = {}) override;
    void addParms() override;
    // The standing parameters anew for every page, so "after" follows the cursor.
    QString getQueryParms() override;

    Q_INVOKABLE int query() override { return query(false); }
    // The row count; -1 when a request failed or the page cap was reached.
    virtual int query(bool additive, const QString& id = {});
    // True for a 20x answer without GraphQL errors; else cErrorText says why.
    bool success();
    bk::Value getDataObject(const bk::Value& answer) override;
    // The GraphQL text of the next page; resource classes may wrap it.
    virtual QString graphQLText() { return buildQuery(); }
    // The answer's page information; null when it has none.
    virtual bk::Value getPageInfo(const bk::Value& answer);

    // The endpoint from the profile's address pattern and the shop name.
    QString endpointFor(const QString& shop) const;
    // The shop name is the first label of the API host, so it must be one:
    // anything else would send the token to a host of someone else's choosing.
    bool shopNameIsValid();
    bkRest* getRest();
    // "Shopify" + Resource (one capital letter) + ending.
    QString logName(const QString& ending) const;

    QString m_cAccessToken;
    QString m_cShopName;
    QString m_cAPIVersion = QStringLiteral("2025-07");
    QString m_cEndCursor;
    bool m_lUseBearToken = false;

protected:
    // The member at the path of names below the answer's data.
    static bk::Value dataAt(const bk::Value& answer, std::initializer_list<const char*> path);
    std::string m_lastResponse;

private:
    // The tree of the last answer, read once for its check and its rows.
    bk::Value answerTree();

    bool m_restConnected = false;
    bk::Value m_answer;
    bool m_answerHeld = false;
};
