#pragma once

#include "bcBizObj.h"

// A configurable field of one product: what a shopper fills in when ordering.
class bcProductConfigurableField : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductConfigurableField(QObject* parent = nullptr);
    void addTags() override;
};
