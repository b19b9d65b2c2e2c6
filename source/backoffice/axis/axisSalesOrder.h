#pragma once

#include "axisBizObj.h"

#include <vector>

// One web order on its way to Axis as a sales order: the order row takes
// the web order's fields, its lines arrive already in Axis form, and the
// order is completed before it is sent (lines, ship-to person, phones).
class axisSalesOrder : public axisBizObj {
    Q_OBJECT

public:
    explicit axisSalesOrder(QObject* parent = nullptr);
    ~axisSalesOrder() override;

    void setFieldDefaults() override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    // A ship-to person with nothing supplied takes a copy of the bill-to
    // person, so Axis ships to the buyer rather than to "<not supplied>".
    void preSaveFixShipTo(const bk::RecordPtr& remote);

    // The lines of the order being written, in Axis form.
    std::vector<bk::RecordPtr> aDetails;
};
