#pragma once

#include "Record.h"
#include "bkwInvoiceSingle.h"

class ksSalesOrder;
class ksSalesOrderDetail;

namespace bkwDataKeystroke {

// The Keystroke order writer: each web order becomes one transaction file
// that Keystroke's import program takes before the next order is written.
class bkwInvoice : public ::bkwInvoiceSingle {
    Q_OBJECT
    Q_PROPERTY(double nShipping MEMBER m_nShipping)

public:
    explicit bkwInvoice(QObject* parent = nullptr);
    ~bkwInvoice() override;

    bool sendInvoice(const pugi::xml_node& invoice) override;
    // One block per line, then the shipping block when it is due.
    void addDetails(const std::vector<bk::RecordPtr>& details);
    void addShippingDetail();

    ksSalesOrder* oKSSalesOrder();
    ksSalesOrderDetail* oKSSalesOrderDetail();

private:
    void addDetail(const bk::RecordPtr& detail);

    double m_nShipping = 0;
};

} // namespace bkwDataKeystroke
