#pragma once

#include "bkQuickBooksPOS.h"

// Point of Sale sales receipts, for callers that build their requests themselves.
class bkQBPOSSalesReceipt : public bkQuickBooksPOS {
    Q_OBJECT

public:
    explicit bkQBPOSSalesReceipt(QObject* parent = nullptr);
};
