#pragma once

#include "bkwQBWriterBase.h"

#include <QPointer>

#include <pugixml.hpp>

#include <map>

class bkQBXCustomer;
class bkQBXSalesTxn;

// Web orders into QuickBooks desktop as sales orders or sales receipts
// (cSyncInvoiceAs), all of a run in one qbXML batch sent once. An order
// QuickBooks already holds under its reference number is never added again;
// the batch holds one <type>AddRq per order, and answers are matched to
// their orders by requestID.
//
// While an order waits in the batch, its row's success column holds its
// requestID; processResponseXML turns every such column into a logical.
class bkwQBInvoice : public bkwQBWriterBase {
    Q_OBJECT
    Q_PROPERTY(QObject* oQBSalesOrder READ oQBSalesOrder)
    Q_PROPERTY(QObject* oQBSOLookup READ oQBSOLookup)
    Q_PROPERTY(QObject* oQBCustomer READ oQBCustomer)

public:
    static constexpr const char* kSitesNeedVersion10 = "Inventory sites need qbXML version 10.0 or later.";

    explicit bkwQBInvoice(QObject* parent = nullptr);
    ~bkwQBInvoice() override;

    // Fails, with the reason posted, unless both the look-up and the
    // customer object connect; the factory then yields no writer.
    bool init(const QVariantList& values = {}) override;

    void addInvoice(const pugi::xml_node& invoice) override;
    // False when no customer list id can be had.
    bool fillInvoiceHeader(pugi::xml_node add, const pugi::xml_node& invoice);
    // The QuickBooks list id of the order's customer, found or saved; empty
    // when the save failed (which is posted, ending "Invoice skipped.").
    QString getCustomerListID(const pugi::xml_node& customer, const QString& country);
    // A new <type>AddRq of the batch under its own requestID.
    pugi::xml_node getInvoicesElement();
    // The line of the detail, or none when no QuickBooks item is found.
    pugi::xml_node getLine(const pugi::xml_node& detail) override;
    // The list id of the detail's item: by web product number, then the
    // match field, then the alternate key; empty when not found.
    QString getListID(const pugi::xml_node& detail);
    // The tax line of a taxed order (InvoiceDetail with SKU and Total).
    pugi::xml_node getTaxObject(const pugi::xml_node& invoice);
    // True only when QuickBooks answers a transaction of the type with the
    // order's reference number.
    bool isInQB(const pugi::xml_node& invoice);
    bool sendInvoices() override;
    bool processResponseXML(const QString& response);

    // The batch as it stands (the envelope once an order is in it).
    QString batchText() const;
    // "SalesOrder" or "SalesReceipt".
    QString txnType() const { return m_type; }

    QObject* oQBSalesOrder() const;
    QObject* oQBSOLookup() const;
    QObject* oQBCustomer() const;

protected:
    void destroySteps() override;

private:
    template <typename T>
    T* makeQB(const QString& key);
    void releaseQB();
    bool receipt() const { return m_type == QLatin1String("SalesReceipt"); }

    QPointer<bkQBXSalesTxn> m_oQBSalesOrder;
    QPointer<bkQBXSalesTxn> m_oQBSOLookup;
    QPointer<bkQBXCustomer> m_oQBCustomer;
    QString m_type = QStringLiteral("SalesOrder");
    pugi::xml_document m_oXML;
    // Where an order's <type>Add and its lines are built until the order is
    // known to be whole.
    pugi::xml_document m_building;
    pugi::xml_node m_lines;
    // Tax lines made here live as long as the writer.
    pugi::xml_document m_made;
    // requestID -> reference number of the orders in the batch.
    std::map<QString, QString> m_refByRequest;
    int m_inBatch = 0;
};
