#pragma once

#include "Record.h"
#include "bkwInvoiceSingle.h"

#include <vector>

class axisSalesOrder;
class axisSalesOrderDetail;

namespace bkwDataAxis {

// The Axis order writer: each web order becomes one Axis sales order,
// posted by itself through the API; a refused order fails alone. Its two
// API objects live as long as the writer, so one token serves the run.
class bkwInvoice : public ::bkwInvoiceSingle {
    Q_OBJECT

public:
    explicit bkwInvoice(QObject* parent = nullptr);
    ~bkwInvoice() override;

    bool sendInvoice(const pugi::xml_node& invoice) override;
    // The order's lines in Axis form, and their notes joined into the
    // order's notes.
    bool addDetails(axisSalesOrder* order, const std::vector<bk::RecordPtr>& lines);

    axisSalesOrder* oSalesOrder();
    axisSalesOrderDetail* oSalesOrderDetail();
};

} // namespace bkwDataAxis
