#pragma once

#include "wxDSOrderBizObj.h"

// ParkDesigns' drop-ship orders: placing queues one stage-file row per
// order line; the stage file goes to the supplier's SFTP server only when a
// caller (a user script) asks for the upload.
class wxDSOrderPD : public wxDSOrderBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cSFTPServer MEMBER m_cSFTPServer)
    Q_PROPERTY(int nSFTPPort MEMBER m_nSFTPPort)
    Q_PROPERTY(QString cKnownHostsFile MEMBER m_cKnownHostsFile)
    Q_PROPERTY(QString cStageFile MEMBER m_cStageFile)

public:
    explicit wxDSOrderPD(QObject* parent = nullptr);

    // The base, then the header's stage file and line object.
    bool init(const QVariantList& values = {}) override;

    // Every line of the web order needs its MPN.
    bool canDropShip(bkwInvoiceCursorAdapter* order) override;
    QString getMethod(const QString& status) override;
    // The base's header, read once more so the lines start with its final
    // values, the purchase-order number among them.
    void addHeader(bkwInvoiceCursorAdapter* order) override;
    bool sendOrder() override;
    Q_INVOKABLE bool sendOrders();
    Q_INVOKABLE bool uploadStageFile();

    QString m_cSFTPServer;
    int m_nSFTPPort = 22;
    QString m_cKnownHostsFile;
    QString m_cStageFile;
};
