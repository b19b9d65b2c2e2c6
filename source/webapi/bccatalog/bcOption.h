#pragma once

#include "bcBizObj.h"

// A shared option of the store (v2): the choice a family's attribute, or an
// FFL option set, offers on the storefront. Looked up by id or by name.
class bcOption : public bcBizObj {
    Q_OBJECT

public:
    explicit bcOption(QObject* parent = nullptr);
    void addTags() override;
};
