#pragma once

#include "wxB2BWaveBizObj.h"

// The lines of the orders read by the order object.
class wxB2BWaveOrderProduct : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveOrderProduct(QObject* parent = nullptr);

protected:
    void unwrap(const bk::RecordPtr& record) override { liftMember(record, "order_product", true); }
};
