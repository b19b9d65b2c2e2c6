#pragma once

#include "wxQBOBizObj.h"

#include <QPointer>

class wxQBOSalesReceiptLine;

// A sales receipt with its lines in a line object of its own; the order
// writer books each web order part as one receipt.
class wxQBOSalesReceipt : public wxQBOBizObj {
    Q_OBJECT
public:
    explicit wxQBOSalesReceipt(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    bk::RecordPtr new_() override;
    // The receipts whose DocNumber is the number.
    int queryByDocNumber(const QString& number);

    void preQueryHook() override;
    void preSaveHook(nlohmann::ordered_json& request) override;
    void postSaveHook(const bk::RecordPtr& saved) override;
    bool fillHook(const bk::Value& node) override;

    // The free address lines rewritten into street lines, City,
    // CountrySubDivisionCode and PostalCode; a line beginning with the
    // customer's name is dropped.
    static void parseAddress(const bk::RecordPtr& address, const QString& customerName);
    static bool containsZip(const QString& text);
    // "Dayton, OH 45402" into City, CountrySubDivisionCode and PostalCode.
    static void parseCSV(const QString& text, const bk::RecordPtr& address);

    wxQBOSalesReceiptLine* oSRLine() const { return m_oSRLine; }

protected:
    void recordPointerChanged() override;

private:
    QPointer<wxQBOSalesReceiptLine> m_oSRLine;
};
