#pragma once

#include "bkwCursorAdapter.h"

// The drop-ship console's view: every drop-ship order with the fields of its
// web order beside it. Only the drop-ship fields are written; the order's
// stay read-only.
class bkwInvoiceDropShipConsoleCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwInvoiceDropShipConsoleCursorAdapter(QObject* parent = nullptr);

    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;

protected:
    void addTags() override;
    void addGridColumns() override;
};
