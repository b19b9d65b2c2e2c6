#pragma once

#include "bcBizObj.h"

// A review of one product; a family takes over the reviews of the products
// that join it.
class bcProductReview : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductReview(QObject* parent = nullptr);
};
