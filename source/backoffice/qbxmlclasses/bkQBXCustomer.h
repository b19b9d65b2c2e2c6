#pragma once

#include "bkQuickBooksXML.h"

// A QuickBooks customer list; the order writer matches web customers on its e-mail and full-name tags.
class bkQBXCustomer : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXCustomer(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};
