#pragma once

#include "bkQuickBooksXML.h"

// QuickBooks sales receipts, written like sales orders; isInQB looks one up by its reference number.
class bkQBXSalesReceipt : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXSalesReceipt(QObject* parent = nullptr);

    // True only when QuickBooks answers with a receipt of that reference number.
    bool isInQB(const QString& refNumber);
};
