#pragma once

#include "bkAPIBizObj.h"

#include <nlohmann/json.hpp>

class bkRest;

// The base of every QuickBooks Online entity: the company's REST API with
// JSON bodies, one kept TLS connection per object, the query language read
// page by page into the cursor and one record written with a POST. Every
// request carries the bearer token of the back-office profile, refreshed by
// the profile just before the request, and the API's minor version. The
// token travels in the Authorization header only: no copy file, trace or
// error text holds it.
class wxQBOBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cMapObjectType MEMBER m_cMapObjectType)
    Q_PROPERTY(QString cMinorVersion MEMBER m_cMinorVersion)
    Q_PROPERTY(QString cWebPKField MEMBER m_cWebPKField)
    Q_PROPERTY(QString cWebPK MEMBER m_cWebPK)
    Q_PROPERTY(QString cWhere READ cWhere WRITE setCWhere)
    Q_PROPERTY(bool lUseSandboxAPI MEMBER m_lUseSandboxAPI)

public:
    explicit wxQBOBizObj(QObject* parent = nullptr);

    // The sandbox switch and the API address from the profile, then the
    // base's initialisation and the cursor of the map rows' fields.
    bool init(const QVariantList& values = {}) override;

    QString cWhere() const { return m_cWhere; }
    // Empties the cursor; conditions accumulate with " and " until an empty
    // value starts afresh.
    void setCWhere(const QString& condition);

    // Every page of the entities that cWhere selects: the row count, -1 on
    // failure (cursor closed, cErrorText set).
    int query() override;
    // The record given, else the current row, as a new entity or (not
    // adding) a sparse update.
    bool save(const bk::RecordPtr& given = nullptr);
    // Entities are never deleted.
    bool delete_() override { return true; }
    // While a page is read, rows are appended without counting the cursor
    // again for each one: the count follows once per page.
    bk::RecordPtr insert(const bk::RecordPtr& record) override;

    bk::Value getDataObject(const bk::Value& answer) override;
    // The map rows' JSON object of the record; blank texts left out while adding.
    nlohmann::ordered_json remapOutJSON(const bk::RecordPtr& local) { return remapOutJSON(local, m_lAdd); }
    nlohmann::ordered_json remapOutJSON(const bk::RecordPtr& local, bool noBlanks);
    // Judges the REST member's last answer; fills cErrorText on failure.
    bool success(bkRest* rest);
    bkRest* getRest();

    // The entities whose property equals the value: a look-up of its own,
    // which no earlier condition narrows.
    int queryByEqual(const QString& property, const QString& value);
    // The field of the one entity such a look-up found, leading blanks
    // removed; "-1" for none or several.
    QString onlyValue(int found, const QString& field);
    // A text value of the query language: quoted, inner quotes escaped.
    static QString quoted(const QString& value);
    // posPK as the readers deliver it: right-aligned in 38 characters.
    static QString alignedKey(const QString& key);
    // The record with only the cursor's fields, each as its field type wants it.
    bk::RecordPtr typedRecord(const bk::RecordPtr& record);

    QString m_cMapObjectType = QStringLiteral("JSON");
    QString m_cMinorVersion = QStringLiteral("70");
    QString m_cWebPKField = QStringLiteral("Id");
    QString m_cWebPK;
    bool m_lUseSandboxAPI = false;

    // ---- hooks ----
    virtual void preQueryHook() {}
    void postQueryHook(const bk::Value&) override { postQueryHook(); }
    virtual void postQueryHook() {}
    using bkAPIBizObj::preSaveHook;
    virtual void preSaveHook(nlohmann::ordered_json& request) {}

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // The back office's name (oApp.cPOSSystem) in front of the copies' names.
    QString copyName(const QString& ending) const;
    // The path part of the API address ("/v3/company/") and the company.
    QString companyPath() const;
    // The request's start line as the copies show it.
    QString startLine(const QString& verb, const QString& path, const QString& query) const;
    void refreshToken(bkRest* rest);

    QString m_cWhere;

private:
    bool m_restConnected = false;
    bool m_fillingPage = false;
    std::string m_lastResponse;
    QString m_lastQueryText;
};
