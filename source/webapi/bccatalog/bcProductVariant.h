#pragma once

#include "bcBizObjV3.h"
#include "bcCatalogKit.h"

// A family member as a v3 variant of the family's product (Stencil stores):
// its option values go with their labels and the family's option names,
// its swap image as an address the storefront serves.
class bcProductVariant : public bcBizObjV3 {
    Q_OBJECT
    Q_PROPERTY(bk::RecordPtr oParentProduct MEMBER m_oParentProduct)
    Q_PROPERTY(bool lParseOptionLabelsOnQuery MEMBER m_lParseOptionLabelsOnQuery)
    Q_PROPERTY(QString cSwapImageURL MEMBER m_cSwapImageURL)
    Q_PROPERTY(bool lNoSKUsExist MEMBER m_lNoSKUsExist)

public:
    explicit bcProductVariant(QObject* parent = nullptr);

    void preSaveHook(const bk::RecordPtr& remote) override;
    void postSaveHook(const bk::RecordPtr& local) override;
    bool fillHook(const bk::Value& node) override;
    void postQueryHook(const bk::Value& data) override;
    void addTags() override;

    bk::RecordPtr m_oParentProduct;
    bool m_lParseOptionLabelsOnQuery = true;
    QString m_cSwapImageURL;
    // Only the product's base variant exists (one row, no option values).
    bool m_lNoSKUsExist = false;

private:
    bk::webapi::catalog::VariantRowKit m_kit{*this};
};
