#pragma once

#include "wxCelerantCursorAdapter.h"

// The Celerant receipts of web orders (wxcreceipt): every column of
// tb_Receipt with the store receipt number of its store receipt, limited to
// receipts whose our_num begins with "W". cOurNum, when set, limits them to
// the one our_num; it is always a bound value, never part of the text.
// no_store_receipt is 1 for a receipt without its store receipt.
namespace bk::celerant {

class wxReceiptCursorAdapter : public wxCelerantCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cOurNum MEMBER m_cOurNum)

public:
    explicit wxReceiptCursorAdapter(QObject* parent = nullptr);
    ~wxReceiptCursorAdapter() override;

protected:
    void setupSelectCmd() override;
    void addTags() override;

private:
    QString m_cOurNum;
};

} // namespace bk::celerant
