#pragma once

#include "wxQBOBizObj.h"

// The lines of the sales receipts: never read on their own, only with their
// receipt, and sent as the receipt's "Line" array. Only item lines are kept.
class wxQBOSalesReceiptLine : public wxQBOBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cIdSalesReceipt READ cIdSalesReceipt WRITE setCIdSalesReceipt)
    Q_PROPERTY(int nLineNum MEMBER m_nLineNum)

public:
    explicit wxQBOSalesReceiptLine(QObject* parent = nullptr);

    int query() override { return -1; }
    bool fillHook(const bk::Value& node) override;
    // A new row gets the receipt's id, the item-line type and nLineNum
    // where the record brings none.
    bk::RecordPtr insert(const bk::RecordPtr& record) override;

    QString cIdSalesReceipt() const { return m_cIdSalesReceipt; }
    // Shows only the rows of that receipt; an empty id shows every row.
    void setCIdSalesReceipt(const QString& id);

    // The rows shown, in order, as the receipt's "Line" array.
    nlohmann::ordered_json getLinesJSON();

    int m_nLineNum = 0;

private:
    QString m_cIdSalesReceipt;
};
