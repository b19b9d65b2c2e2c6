#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

#include <cstdint>
#include <vector>

// The lines of the web orders. A query reads either one order's lines or one
// drop-ship order's lines, and counts them by kind: a firearm line (it must
// go to a licensed dealer, also when it is drop-shipped), a drop-ship line,
// or a directly shipped line (the special lines included).
class bkwInvoiceDetailCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKInvoice READ nFKInvoice WRITE setNFKInvoice)
    Q_PROPERTY(qint64 nFKInvoiceDropShip READ nFKInvoiceDropShip WRITE setNFKInvoiceDropShip)
    Q_PROPERTY(qint64 nParentPK READ nFKInvoice WRITE setNFKInvoice)
    Q_PROPERTY(int nFFLDetails READ nFFLDetails)
    Q_PROPERTY(int nDropShipDetails READ nDropShipDetails)
    Q_PROPERTY(int nDirectFulfillDetails READ nDirectFulfillDetails)

public:
    explicit bkwInvoiceDetailCursorAdapter(QObject* parent = nullptr);

    qint64 nFKInvoice() const { return m_nFKInvoice; }
    // Above 0 it clears the drop-ship order to read.
    void setNFKInvoice(qint64 key);
    qint64 nFKInvoiceDropShip() const { return m_nFKInvoiceDropShip; }
    // Above 0 it clears the order to read.
    void setNFKInvoiceDropShip(qint64 key);
    void setNParentPK(qint64 key) { setNFKInvoice(key); }

    int nFFLDetails() const { return m_nFFLDetails; }
    int nDropShipDetails() const { return m_nDropShipDetails; }
    int nDirectFulfillDetails() const { return m_nDirectFulfillDetails; }

    // The pks of the firearm lines in cursor order; back on the first line.
    std::vector<int64_t> getFFLArray();
    // The brand of the current line's product; 0 when the product is not found.
    int64_t getFkOEM();
    // One item per visible line: order_product_id (the web key) and quantity.
    QVariantList getShipmentCollection();

    // Line kinds, in the order they are tested.
    static bool isFirearmLine(const bk::Value& isFFLShipOnly) { return isFFLShipOnly.toBool(); }
    static bool isDropShipLine(const bk::Value& isFFLShipOnly, const bk::Value& fkInvoiceDropShip)
    {
        return !isFirearmLine(isFFLShipOnly) && fkInvoiceDropShip.toInt() != 0;
    }

protected:
    void addGridColumns() override;
    void setupSelectCmd() override;
    void postQueryHook() override;

private:
    qint64 m_nFKInvoice = 0;
    qint64 m_nFKInvoiceDropShip = 0;
    int m_nFFLDetails = 0;
    int m_nDropShipDetails = 0;
    int m_nDirectFulfillDetails = 0;
};
