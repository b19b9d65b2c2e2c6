#pragma once

#include "ssBizObj.h"

#include <QHash>

class bkwCacheCost;

// The retailer's cost and stock of one item (cItemNo); the rows fill
// "ssOnhand", whose cost the supplier's cost lookup reads.
class ssOnhandInquiry : public ssBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cItemNo MEMBER m_cItemNo)

public:
    explicit ssOnhandInquiry(QObject* parent = nullptr);
    QString m_cItemNo;

protected:
    QString ownParms() override;
};

// The shipments of a drop-ship order by its purchase-order number: the ship
// date becomes a date and the carrier code the carrier service's name.
class ssInvoiceGetTrackingByPO : public ssBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cPONumber MEMBER m_cPONumber)

public:
    explicit ssInvoiceGetTrackingByPO(QObject* parent = nullptr);

    bool fillHook(const bk::Value& node) override;
    // The name of the code without trailing blanks; empty for a code the
    // table lacks.
    Q_INVOKABLE QString getServiceName(const QString& code) const;
    void loadServiceCodes();

    QString m_cPONumber;

protected:
    QString ownParms() override;
    void afterInit() override { loadServiceCodes(); }

private:
    QHash<QString, QString> m_serviceCodes;
};

// The order objects hold the number the supplier gave the order.
class ssOrderBizObj : public ssBizObj {
    Q_OBJECT
    Q_PROPERTY(int nOrderNumber MEMBER m_nOrderNumber)

public:
    explicit ssOrderBizObj(QObject* parent = nullptr) : ssBizObj(parent) {}
    int m_nOrderNumber = 0;
};

// One order header; the answer is the new order's number (0: refused).
class ssOrderAddHeader : public ssOrderBizObj {
    Q_OBJECT

public:
    explicit ssOrderAddHeader(QObject* parent = nullptr);
    void preSaveHook(const bk::RecordPtr& remote) override;
    void parseResponse(const std::string& answer) override;
};

// The order objects whose answer is "true" or "false".
class ssOrderConfirmedBizObj : public ssOrderBizObj {
    Q_OBJECT
    Q_PROPERTY(bool lSuccess MEMBER m_lSuccess)

public:
    explicit ssOrderConfirmedBizObj(QObject* parent = nullptr) : ssOrderBizObj(parent) {}
    void parseResponse(const std::string& answer) override;
    bool m_lSuccess = false;

protected:
    void resetOutcome() override { m_lSuccess = false; }
};

// One line of an order, priced with the retailer's current cost of the
// item rather than the web order's price.
class ssOrderAddDetail : public ssOrderConfirmedBizObj {
    Q_OBJECT
    Q_PROPERTY(QObject* oCacheCost MEMBER m_oCacheCost)

public:
    explicit ssOrderAddDetail(QObject* parent = nullptr);
    void preSaveHook(const bk::RecordPtr& remote) override;
    // The member cost lookup, made on first use.
    QObject* cacheCost();

protected:
    void afterInit() override { cacheCost(); }

private:
    QObject* m_oCacheCost = nullptr;
};

// Submits the order: the request carries the account and the number only.
class ssOrderSubmit : public ssOrderConfirmedBizObj {
    Q_OBJECT

public:
    explicit ssOrderSubmit(QObject* parent = nullptr);
    void preSaveHook(const bk::RecordPtr& remote) override;

protected:
    bool hasLocalTable() const override { return false; }
};
