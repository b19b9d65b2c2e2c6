#pragma once

#include "bkwInvoice.h"

// The one-by-one flavour of the order writers: each order is sent by
// itself; a failure is reported only in its row, so sync answers true.
class bkwInvoiceSingle : public bkwInvoice {
    Q_OBJECT

public:
    explicit bkwInvoiceSingle(QObject* parent = nullptr);
    ~bkwInvoiceSingle() override;

    bool sync(const NodeList& invoices) override;
    using bkwInvoice::sync;

    // Writes one order, leaving the request and the answer in the markup
    // properties and, on false, the reason in cErrorText. The base writes
    // nothing and answers true.
    virtual bool sendInvoice(const pugi::xml_node& invoice) { return true; }
};
