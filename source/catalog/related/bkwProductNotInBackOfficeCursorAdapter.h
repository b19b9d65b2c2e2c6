#pragma once

#include "bkwProductLinkerView.h"

// For the record linker: products on the web, web variants or family
// members that have no back-office key, with a SKU or a name. The linker
// writes posPK, sku, upc, name and lastSave back.
class bkwProductNotInBackOfficeCursorAdapter : public bkwProductLinkerView {
    Q_OBJECT

public:
    explicit bkwProductNotInBackOfficeCursorAdapter(QObject* parent = nullptr);
};
