/*
 * Declares the sales-order type, which inherits its lookup by reference number unchanged.
 */
#pragma once

#include "bkQBXSalesTxn.h"

// QuickBooks sales orders.
class bkQBXSalesOrder : public bkQBXSalesTxn {
    Q_OBJECT

public:
    explicit bkQBXSalesOrder(QObject* parent = nullptr);
};
