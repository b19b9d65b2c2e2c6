#pragma once

#include "bkwInvoiceSingle.h"

#include <QPointer>

class bkwProductCursorAdapter;
class wxQBOSalesReceipt;

// The QuickBooks Online order writer: every web order part becomes one
// sales receipt of the one customer picked in the options, its lines
// carrying the item ids and taxable flags of the catalogue products and the
// shipping charge as a line of the shipping item. A part whose receipt is
// already in QuickBooks Online (by its document number) is reported written
// and not sent again.
class wxQBOInvoice : public bkwInvoiceSingle {
    Q_OBJECT
    Q_PROPERTY(QString cCustomerId MEMBER m_cCustomerId)

public:
    explicit wxQBOInvoice(QObject* parent = nullptr);
    ~wxQBOInvoice() override;

    // Looks the receipts' customer up by the display name of the options.
    bool init(const QVariantList& values = {}) override;
    bool sendInvoice(const pugi::xml_node& invoice) override;
    // One line per detail (one object or a collection of them).
    bool addDetails(wxQBOSalesReceipt* receipt, const bk::Value& details);

    QString m_cCustomerId = QStringLiteral("-1");

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    bkwProductCursorAdapter* products();
};
