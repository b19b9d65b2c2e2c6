/*
 * Declares the product status object, which adds an index tag and a field default to its base.
 */
#pragma once

#include "wxB2BWaveBizObj.h"

// The store's product statuses.
class wxB2BWaveProductStatus : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveProductStatus(QObject* parent = nullptr);

protected:
    void addTags() override;
    void setFieldDefaults() override;
};
