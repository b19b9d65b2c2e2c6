#pragma once

#include "bcBizObjV3.h"

// The base of v3 resources whose bodies are JSON arrays and whose single
// records are found and deleted through a filter parameter.
class bcBizObjV3Array : public bcBizObjV3 {
    Q_OBJECT
    Q_PROPERTY(QString cCurrentIDParm MEMBER m_cCurrentIDParm)

public:
    explicit bcBizObjV3Array(QObject* parent = nullptr);

    // The text before the first "@@" of cCurrentIDParm and the id as plain
    // decimal text: the placeholder is never evaluated.
    QString filterParm(const QString& id) const;

    QString getSaveEndpoint(const bk::RecordPtr& remote) override;
    QString getDeleteEndpoint(const QString& id, bool all) override;
    bool isIDInStore(const bk::Value& id) override;

    QString m_cCurrentIDParm;
};
