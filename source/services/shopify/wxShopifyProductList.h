#pragma once

#include "wxShopifyBizObj.h"

// A fixed query of the shop's first ten products and a writer of its answer
// into the cursor shopify_products.
class wxShopifyProductList : public wxShopifyBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cQueryText MEMBER m_cQueryText)

public:
    explicit wxShopifyProductList(QObject* parent = nullptr);

    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    // One row per edge of data.products.edges whose node is an object.
    Q_INVOKABLE bool storeGraphQLData(const bk::Value& data);

    QString m_cQueryText;
};
