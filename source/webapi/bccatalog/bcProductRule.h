#pragma once

#include "bcBizObj.h"

// An option rule of one product. The row holds the adjustments and the
// condition flat (price, weight, adjusterType, the option, value and SKU);
// the store keeps them as adjuster objects and a list of conditions.
class bcProductRule : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductRule(QObject* parent = nullptr);

    bool fillHook(const bk::Value& node) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    void addTags() override;
};
