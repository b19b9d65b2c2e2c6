#pragma once

#include "wxB2BWaveBizObj.h"

// Web orders, read in one request from a day on, or one by its id; each
// order's lines go to the order-line object.
class wxB2BWaveOrder : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveOrder(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    QString getQueryParms() override;
    // The order-line cursor filtered to the lines of the current order.
    Q_INVOKABLE void filterDetails();
    wxB2BWaveBizObj* oOrderProd() const { return m_lines; }

protected:
    void unwrap(const bk::RecordPtr& record) override;

private:
    wxB2BWaveBizObj* m_lines = nullptr;
};
