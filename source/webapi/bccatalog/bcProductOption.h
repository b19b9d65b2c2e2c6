#pragma once

#include "bcBizObj.h"

// The options of one product (nWebFKProduct): each stands for a shared
// option of the store (webFKOption). Only read: the family's option set
// makes them.
class bcProductOption : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductOption(QObject* parent = nullptr);

    // The product option that stands for the shared option; 0 when none does.
    Q_INVOKABLE qlonglong getPKByFKOption(qlonglong optionId);

    void addTags() override;
};
