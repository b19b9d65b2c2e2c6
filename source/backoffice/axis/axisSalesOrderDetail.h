#pragma once

#include "axisBizObj.h"

// The lines of an Axis sales order: it converts lines and sends nothing.
class axisSalesOrderDetail : public axisBizObj {
    Q_OBJECT

public:
    explicit axisSalesOrderDetail(QObject* parent = nullptr);
    ~axisSalesOrderDetail() override;
};
