#pragma once

#include "wxB2BWaveBizObj.h"

// The prices of products in the store's price lists.
class wxB2BWaveProductPrice : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveProductPrice(QObject* parent = nullptr);
};
