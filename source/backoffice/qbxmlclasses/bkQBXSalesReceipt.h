#pragma once

#include "bkQBXSalesTxn.h"

// QuickBooks sales receipts, written like sales orders.
class bkQBXSalesReceipt : public bkQBXSalesTxn {
    Q_OBJECT

public:
    explicit bkQBXSalesReceipt(QObject* parent = nullptr);
};
