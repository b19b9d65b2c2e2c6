#pragma once

#include "bkAPIBizObj.h"

#include <QDateTime>

#include <functional>

// The base of the read-only Square clients: the service's REST API
// (WEXMORA_SQUARE_API_URL, never stored) with the access token as a Bearer
// header added once per HTTP client, list queries whose v1 pages follow the
// answer's Link header with rel "next", and records mapped through the table
// sqMap. The token (sealed) and the location's name come from
// Options/Square.json in the shared folder (wxOptionsSquare).
class sqBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cBearerToken MEMBER m_cBearerToken)
    Q_PROPERTY(QObject* oOptions READ oOptions)

public:
    explicit sqBizObj(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    static QString defaultAPIPath();

    int query() override { return query(false); }
    Q_INVOKABLE virtual int query(bool additive);
    // False for an answer that could not be parsed; no error text.
    bool success(const bk::Value& parsed) const { return !parsed.isNull(); }
    // From the member named after the resource for a v2 endpoint, else
    // from the answer itself.
    void fillSquare(const bk::Value& parsed);
    virtual void preQueryHook() {}

    QObject* oOptions() const { return m_oOptions; }
    // The "next" address of the last answer's Link header on the API's own
    // host; empty when there is none.
    QString nextLink() const;

    QString m_cBearerToken;
    // The clock of the time windows; the tests set their own.
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // The amounts of the record's money members in units: "amount" / 100.
    static void moneyToUnits(const bk::RecordPtr& record);
    // "?begin_time=...&end_time=..." in UTC with "Z"; an empty end becomes now.
    QString windowParms(QDateTime& begin, QDateTime& end) const;
    // Replaces "{location_id}" in cEndPoint with the id of the location
    // named (upper case) or, when none is or it is not found, the first one.
    void resolveLocation(const QString& name);
    // Posts the message of a record whose shape is not what it should be.
    void postHosed() const;

    QObject* m_oOptions = nullptr;
};
