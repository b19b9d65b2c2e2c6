#pragma once

#include "bkwQBWriterBase.h"

#include <QPointer>
#include <QVariant>

#include <pugixml.hpp>

class bkQuickBooksPOS;

// Web orders into QuickBooks Point of Sale as sales orders, all of a run in
// one request document sent once. Every order is first looked up by its
// sales-order number, so an order already in the point of sale is never
// added twice. The document holds one SalesOrderAddRq per order (the
// processor takes one SalesOrderAdd per request); answers are matched by
// SalesOrderNumber, never by requestID.
//
// While an order waits in the batch, its row's success column holds its
// sales-order number; processResponseXML turns every such column into a
// logical.
class bkwQBPOSInvoice : public bkwQBWriterBase {
    Q_OBJECT
    Q_PROPERTY(QObject* oQBPOSSalesOrder READ oQBPOSSalesOrder)
    Q_PROPERTY(QObject* oQBSOLookup READ oQBSOLookup)
    Q_PROPERTY(QObject* oQBCustomer READ oQBCustomer)

public:
    explicit bkwQBPOSInvoice(QObject* parent = nullptr);
    ~bkwQBPOSInvoice() override;

    // Always yields a writer: a connection that fails is a run-time fault
    // of the qbposXML object, and the orders then fail one by one.
    bool init(const QVariantList& values = {}) override;

    void addInvoice(const pugi::xml_node& invoice) override;
    bool fillInvoiceHeader(pugi::xml_node salesOrderAdd, const pugi::xml_node& invoice);
    // The point-of-sale list id of the order's customer, found or saved;
    // empty when the save failed (which is posted, ending "Invoice skipped.").
    QString getCustomerListID(const pugi::xml_node& customer, const QString& country);
    // True only when the point of sale answers a sales order of that number.
    bool isInQB(const pugi::xml_node& invoice);
    using bkwQBWriterBase::setProcessed;
    bool sendInvoices() override;
    bool processResponseXML(const QString& response);

    // The batch as it stands (the envelope once an order is in it).
    QString batchText() const;

    QObject* oQBPOSSalesOrder() const;
    QObject* oQBSOLookup() const;
    QObject* oQBCustomer() const;

protected:
    void destroySteps() override;

private:
    bkQuickBooksPOS* makePOS(const QString& key);

    QPointer<bkQuickBooksPOS> m_oQBPOSSalesOrder;
    QPointer<bkQuickBooksPOS> m_oQBSOLookup;
    QPointer<bkQuickBooksPOS> m_oQBCustomer;
    pugi::xml_document m_oXML;
    // Where an order's SalesOrderAdd is built until it is known to be whole.
    pugi::xml_document m_building;
    int m_inBatch = 0;
};
