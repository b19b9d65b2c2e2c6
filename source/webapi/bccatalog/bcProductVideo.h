#pragma once

#include "bcBizObj.h"

// A video of one product.
class bcProductVideo : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductVideo(QObject* parent = nullptr);
    void addTags() override;
};
