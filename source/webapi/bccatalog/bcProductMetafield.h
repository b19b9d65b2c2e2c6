#pragma once

#include "bcBizObjV3.h"

// A metafield of one product in the program's own namespace, visible on the
// storefront. Each appended record names its product at that moment.
class bcProductMetafield : public bcBizObjV3 {
    Q_OBJECT

public:
    explicit bcProductMetafield(QObject* parent = nullptr);

    void setFieldDefaults() override;
    void addTags() override;

protected:
    // "product" or "variant", and the property that holds that record's id.
    QString m_resourceType = QStringLiteral("product");
    QString m_resourceIdProperty = QStringLiteral("nWebFKProduct");
};
