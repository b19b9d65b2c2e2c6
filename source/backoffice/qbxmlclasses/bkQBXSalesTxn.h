#pragma once

#include "bkQuickBooksXML.h"

// The sales transactions the order writer adds (sales orders and sales
// receipts): it builds their elements itself and sends them with
// processRequest; isInQB looks one up by its reference number.
class bkQBXSalesTxn : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXSalesTxn(QObject* parent = nullptr);

    // True only when QuickBooks answers with a transaction of this type that
    // carries that reference number.
    bool isInQB(const QString& refNumber);
};
