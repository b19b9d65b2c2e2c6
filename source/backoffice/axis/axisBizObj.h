#pragma once

#include "bkAPIBizObj.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base of every object that talks to the Axis REST API. It holds a
// bearer token of its own (password grant, kept until shortly before it
// expires), reads lists in take/skip blocks whose size shrinks when the
// server is too slow, retries failed blocks a bounded number of times, and
// converts records between the catalogue's names and Axis's through the
// field-map table axisMap, whose Axis names may address a member of a nested
// object as "member:property".
class axisBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cBearerToken MEMBER m_cBearerToken)
    Q_PROPERTY(QDateTime tBearerTokenExpire MEMBER m_tBearerTokenExpire)
    Q_PROPERTY(int nBearerTokenExpireBuffer MEMBER m_nBearerTokenExpireBuffer)
    Q_PROPERTY(QString cTokenUser MEMBER m_cTokenUser)
    Q_PROPERTY(QString cTokenPassword MEMBER m_cTokenPassword)
    Q_PROPERTY(int nRetry MEMBER m_nRetry)
    Q_PROPERTY(int nRetryLimit MEMBER m_nRetryLimit)
    Q_PROPERTY(bool lRetry MEMBER m_lRetry)
    Q_PROPERTY(int nSkip MEMBER m_nSkip)

public:
    explicit axisBizObj(QObject* parent = nullptr);
    ~axisBizObj() override;

    // The profile's address and API user, the end point and alias from the
    // resource, then the empty cursor of the map rows' fields.
    bool init(const QVariantList& values = {}) override;

    // The token to send, asked for again when it is missing or due.
    QString getBearerToken();
    // The object's shared client with a fresh Authorization header.
    bkHTTP* getHTTP();
    // "?" and the parameter object as JSON, percent-encoded: a raw "+" of a
    // time offset would reach the server as a blank.
    QString getQueryParms() override;
    // The parameter object; subclasses add members.
    virtual nlohmann::ordered_json queryParmObject();
    const nlohmann::ordered_json& oParms() const { return m_oParms; }
    // A slower block after a time-out; false when the last failure was none
    // or the block cannot shrink any more.
    bool adjustBlockSize();

    int query() override { return query(false); }
    // The rows in the cursor; lRequestFailed and cErrorText tell a failure,
    // after which the rows of the blocks read before it stay.
    int query(bool additive);
    // The record given, else the current row; one attempt.
    bool save(const bk::RecordPtr& given = nullptr);
    // Judges a save reply; cErrorText says why it failed.
    bool success(const bk::Value& data);

    bk::RecordPtr remapToAxis(const bk::RecordPtr& local);
    // Final, as insert and beforeSetRecord are: the rows of an answer are
    // written by fillRecord in one pass that does what the three do.
    bk::RecordPtr remapToWX(const bk::RecordPtr& remote) final;
    // The digits of a phone number without its extension ("x", "ext" or "#"
    // and what follows), the last ten of them.
    static std::string phoneDigits(const std::string& text);
    bk::RecordPtr insert(const bk::RecordPtr& record) final;

    // ---- hooks ----
    virtual void preQueryHook() {}
    using bkAPIBizObj::postQueryHook;
    virtual void postQueryHook() {}

    // The clock of the token's expiry; none: the current local time.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();

    QString m_cBearerToken;
    QDateTime m_tBearerTokenExpire;
    int m_nBearerTokenExpireBuffer = 60;
    QString m_cTokenUser;
    QString m_cTokenPassword;
    int m_nRetry = 0;
    int m_nRetryLimit = 3;
    bool m_lRetry = false;
    int m_nSkip = 0;

signals:
    void postTotal(int total);
    void onIteration();

protected:
    // Texts (a web order's values) stored in fields of other types converted.
    // The rows of an answer being read are converted the same way by insert
    // itself, in the pass that writes them.
    void beforeSetRecord(const bk::RecordPtr& record) final;
    // A record of an answer straight into a new row: each mapped member's
    // value, as remapToWX gives it, written by its field number, with no
    // local record made in between. Records whose members map to one local
    // name twice, and objects that strip blanks or map through the data
    // mapper, go the way of insert(remapToWX(remote)).
    void fillRecord(const bk::RecordPtr& remote) final;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // "axis" + cResource + the ending: the copies in the XML folder.
    QString copyName(const QString& ending) const;

    nlohmann::ordered_json m_oParms;

private:
    bool requestToken();
    // The record as the mapping reads it: a copy with its dates converted
    // and its null members taken out when there is any to change.
    bk::RecordPtr readable(const bk::RecordPtr& remote);

    // The cursor's field number of a record member, remembered by the
    // member's place: the records of one answer name their members alike,
    // so each name is looked up once, not once per row. -1: no such field.
    struct FieldAt {
        std::string name;
        int field = -1;
        bool known = false;
    };
    // fieldsOf once per row, before fieldAt for each of its members.
    void fieldsOf(const bk::Cursor& c);
    int fieldAt(const bk::Cursor& c, std::size_t place, const std::string& name);

    // The values of the row being written, in member order: the answer's
    // own when the mapping keeps them as they are, else a converted copy.
    struct Fill {
        const MapRow* row = nullptr;
        const bk::Value* kept = nullptr; // null: the converted value
        bk::Value converted;
        const bk::Value& value() const { return kept ? *kept : converted; }
    };
    std::vector<Fill> m_fill;

    bool m_filling = false;
    int m_hasDateRows = -1;
    std::vector<FieldAt> m_fieldAt;
    std::weak_ptr<const bk::Cursor> m_fieldAtOf;
    std::size_t m_fieldAtWidth = 0;
};
