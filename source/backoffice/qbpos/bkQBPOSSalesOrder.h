#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale sales orders. The order writer builds their elements itself
// and sends them with processRequest.
class bkQBPOSSalesOrder : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSSalesOrder(QObject* parent = nullptr);
};
