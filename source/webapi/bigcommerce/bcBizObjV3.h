#pragma once

#include "bcBizObj.h"

// The base of the store's v3 resources: answers wrapped in an envelope
// (records in data, paging in meta), errors of another shape, records always
// mapped by the data mapper. Authentication, logs, rate limit, save and
// delete loops and look-ups are those of v2.
class bcBizObjV3 : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cBaseAPI MEMBER m_cBaseAPI)
    Q_PROPERTY(bool lNoBlanks MEMBER m_lNoBlanks)

public:
    explicit bcBizObjV3(QObject* parent = nullptr);

    // The v2 start, then the path of version 3.
    bool init(const QVariantList& values = {}) override;
    // The v2 endpoint with cBaseAPI in front ("catalog/brands").
    QString cEndPoint() const override;

    bk::Value getDataObject(const bk::Value& answer) override;
    bool countComplete(const bk::Value& answer) override;
    bool success(const bk::Value& answer) override;
    bk::RecordPtr remapToBC(const bk::RecordPtr& local) override;
    bk::RecordPtr remapToWX(const bk::RecordPtr& remote) override;
    // Not offered by version 3.
    QString getOptions() override { return {}; }

    QString m_cBaseAPI;
    bool m_lNoBlanks = false;
};
