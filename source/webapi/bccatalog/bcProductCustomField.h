#pragma once

#include "bcBizObj.h"

// A custom field (name and text) of one product.
class bcProductCustomField : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductCustomField(QObject* parent = nullptr);
    void addTags() override;
};
