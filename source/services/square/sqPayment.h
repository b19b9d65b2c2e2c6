#pragma once

#include "sqBizObj.h"

// The line items of payments, filled only through the payment object.
class sqPaymentItem : public sqBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cPayment_id MEMBER m_cPayment_id)
public:
    explicit sqPaymentItem(QObject* parent = nullptr);
    int query(bool) override { return static_cast<int>(isOpen() ? reccount() : 0); }
    bool fillHook(const bk::Value& node) override;
    // Adds the rows of a payment's itemizations.
    void addLines(const QString& paymentID, const bk::Value& itemizations)
    {
        m_cPayment_id = paymentID;
        fillFromCollection(itemizations);
        recount();
    }
    QString m_cPayment_id;
};

// The v1 payments of one location in a time window, each an order row with
// its itemizations as rows of oOrderProd, in the shape the order download
// expects of an order object.
class sqPayment : public sqBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cLocation MEMBER m_cLocation)
    Q_PROPERTY(QDateTime tBeginTime MEMBER m_tBeginTime)
    Q_PROPERTY(QDateTime tEndTime MEMBER m_tEndTime)
    Q_PROPERTY(QObject* oOrderProd READ oOrderProd)
public:
    explicit sqPayment(QObject* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void preQueryHook() override { resolveLocation(m_cLocation); }
    QString getQueryParms() override { return windowParms(m_tBeginTime, m_tEndTime); }
    bool fillHook(const bk::Value& node) override;
    void setFieldDefaults() override;
    // Limits the line items to those of the current payment.
    Q_INVOKABLE void filterDetails();
    QObject* oOrderProd() const { return m_oOrderProd; }
    sqPaymentItem* items() const { return m_oOrderProd; }

    QString m_cLocation;
    QDateTime m_tBeginTime;
    QDateTime m_tEndTime;

private:
    sqPaymentItem* m_oOrderProd = nullptr;
};

// The v2 transactions of the first location in a time window.
class sqTransaction : public sqBizObj {
    Q_OBJECT
    Q_PROPERTY(QDateTime tBeginTime MEMBER m_tBeginTime)
    Q_PROPERTY(QDateTime tEndTime MEMBER m_tEndTime)
public:
    explicit sqTransaction(QObject* parent = nullptr);
    void preQueryHook() override { resolveLocation(QString()); }
    QString getQueryParms() override { return windowParms(m_tBeginTime, m_tEndTime); }
    bool fillHook(const bk::Value& node) override;

    QDateTime m_tBeginTime;
    QDateTime m_tEndTime;
};
