#pragma once

#include "AcuSoapClient.h"
#include "wxDSOrderBizObj.h"

#include <memory>

// AcuSport's drop-ship orders through its SOAP order service: placed with
// PlaceOrders, then acknowledged and shipped as GetOrderAck and GetOrderAsn
// answer for the purchase-order number stored from the placing.
class wxDSOrderAcu : public wxDSOrderBizObj {
    Q_OBJECT

public:
    explicit wxDSOrderAcu(QObject* parent = nullptr);

    // The base, then the header's own line object as the line object and
    // the order service client.
    bool init(const QVariantList& values = {}) override;

    QString getMethod(const QString& status) override;
    bool sendOrder() override;
    Q_INVOKABLE bool getAck(QObject* order);
    Q_INVOKABLE bool getASN(QObject* order);
    // answer: the service's array of results; null after a failed call.
    void parseAnswer(const bk::Value& answer, const QString& kind);
    // outcome: the answer under "answer".
    void parseResult(const bk::RecordPtr& outcome, const QString& kind) override;

    AcuSoapClient* client() const { return m_oProxy.get(); }

    // The report blocks of the row's acknowledgment log.
    static QString orderPlacedBlock(const QString& when, const bk::RecordPtr& response);
    static QString acknowledgmentBlock(const QString& when, const bk::RecordPtr& ack);
    static QString shipmentBlock(const QString& when, const bk::RecordPtr& asn);

protected:
    bool runStep(const QString& method, bkwInvoiceCursorAdapter* order) override;

private:
    bk::RecordPtr mapped(bkRecordInterface* records);
    // The acknowledgment ("Ack") or the shipping notice ("ASN") of the order.
    bool follow(QObject* order, const QString& kind);

    std::unique_ptr<AcuSoapClient> m_oProxy;
};
