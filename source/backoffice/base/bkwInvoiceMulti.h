#pragma once

#include "bkwInvoice.h"

// The batch flavour of the order writers: every order goes into one batch
// request (addInvoice), which sendInvoices sends once, also when it holds
// nothing. Only this flavour can fail as a whole.
class bkwInvoiceMulti : public bkwInvoice {
    Q_OBJECT

public:
    explicit bkwInvoiceMulti(QObject* parent = nullptr);
    ~bkwInvoiceMulti() override;

    bool sync(const NodeList& invoices) override;
    using bkwInvoice::sync;

    // The base makes the batch container on first use.
    virtual void addInvoice(const pugi::xml_node& invoice);
    // The batch container; the base has none.
    virtual QObject* getInvoicesObject() { return nullptr; }
    // Sends the batch and turns every row's success column back into a
    // logical; the base has nothing to send and answers true.
    virtual bool sendInvoices() { return true; }

    QObject* oInvoices() const { return m_oInvoices; }

protected:
    QObject* m_oInvoices = nullptr;
};
