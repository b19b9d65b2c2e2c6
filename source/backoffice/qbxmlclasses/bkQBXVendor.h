#pragma once

#include "bkQuickBooksXML.h"

// The QuickBooks vendor list, searched by name.
class bkQBXVendor : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXVendor(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
};
