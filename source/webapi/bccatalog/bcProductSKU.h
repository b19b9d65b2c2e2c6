#pragma once

#include "bcBizObj.h"
#include "bcCatalogKit.h"

// A family member as a v2 SKU of the family's product (stores without a
// Stencil theme): its option values go as the product's option and value
// ids, its swap image as an address the storefront serves.
class bcProductSKU : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(bk::RecordPtr oParentProduct MEMBER m_oParentProduct)
    Q_PROPERTY(bool lParseOptionLabelsOnQuery MEMBER m_lParseOptionLabelsOnQuery)

public:
    explicit bcProductSKU(QObject* parent = nullptr);

    using bcBizObj::query;
    // Each query reads the product's options afresh for its rows' labels.
    int query() override;

    void preSaveHook(const bk::RecordPtr& remote) override;
    void remapToBCHook(const bk::RecordPtr& local, const bk::RecordPtr& remote) override;
    bool fillHook(const bk::Value& node) override;
    void addTags() override;

    // The family's catalogue row: its product number, options, labels and
    // required flags. Set before every save that is not quantity-only.
    bk::RecordPtr m_oParentProduct;
    bool m_lParseOptionLabelsOnQuery = false;

protected:
    // The product the rows belong to: nWebFKProduct, else the parent's number.
    qlonglong productId() const;

    bk::webapi::catalog::VariantRowKit m_kit{*this};
};
