#pragma once

#include "wxDSOrderBizObj.h"

// Sports South's drop-ship orders: placed through its order services (a
// header answered with Sports South's order number, the lines under that
// number, the submit), then tracked by purchase-order number; the shipment
// is stored on the drop-ship row and posted to the web order.
class wxDSOrderSS : public wxDSOrderBizObj {
    Q_OBJECT

public:
    explicit wxDSOrderSS(QObject* parent = nullptr);

    QString getMethod(const QString& status) override;
    // The base's header, then the ship-to fields the supplier names
    // otherwise than the web order does.
    void addHeader(bkwInvoiceCursorAdapter* order) override;
    bool sendOrder() override;
    Q_INVOKABLE bool getTracking(QObject* order);
    Q_INVOKABLE bool postShipmentToBC(QObject* order);
    void parseResult(const bk::RecordPtr& outcome, const QString& kind) override;

    // The report blocks that head the row's acknowledgment log.
    static QString submitBlock(const QString& when, const QString& orderNumber);
    static QString failureBlock(const QString& when, const QString& orderNumber);
    static QString shipmentBlock(const QString& when, const bk::RecordPtr& shipment);

protected:
    bool runStep(const QString& method, bkwInvoiceCursorAdapter* order) override;
};
