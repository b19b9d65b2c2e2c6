#pragma once

#include "bkQuickBooksXML.h"

// QuickBooks sales orders. The order writer builds their elements itself and sends them with processRequest.
class bkQBXSalesOrder : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXSalesOrder(QObject* parent = nullptr);
};
