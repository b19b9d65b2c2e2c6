/*
 * Declares the price list object, which adds only index tags to its base.
 */
#pragma once

#include "wxB2BWaveBizObj.h"

// The store's price lists.
class wxB2BWavePriceList : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWavePriceList(QObject* parent = nullptr);

protected:
    void addTags() override;
};
