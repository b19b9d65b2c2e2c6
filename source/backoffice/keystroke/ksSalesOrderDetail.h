#pragma once

#include "ksBizObj.h"

// One line of a web order as a Keystroke line-item block.
class ksSalesOrderDetail : public ksBizObj {
    Q_OBJECT

public:
    explicit ksSalesOrderDetail(QObject* parent = nullptr);
    ~ksSalesOrderDetail() override;

protected:
    // A sales-tax line is known by its UPC alone; a line whose SKU is its
    // UPC names the item once.
    void beforeSetRecord(const bk::RecordPtr& record) override;
    QString beforeRemapToKS(const bk::RecordPtr& record, const QString& text) override;
    QString afterRemapToKS(const bk::RecordPtr& record, const QString& text) override;
};
