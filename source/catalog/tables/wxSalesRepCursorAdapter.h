#pragma once

#include "bkwCursorAdapter.h"

// Sales representatives, pulled from the back office by posPK.
class wxSalesRepCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit wxSalesRepCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
    void setFieldDefaults() override;
};
