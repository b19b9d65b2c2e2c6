#pragma once

#include "bcBizObj.h"

#include <QVariantList>

// The store's orders and what hangs off them: lines, coupons, taxes,
// statuses and shipments (version 2).

// The lines of the orders of one fetch: every order's lines are appended to
// the one cursor, and the order object filters it order by order.
class bcOrderProduct : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nParentID MEMBER m_nParentID)
    Q_PROPERTY(bool lDistributeCouponDiscount MEMBER m_lDistributeCouponDiscount)
    Q_PROPERTY(double nDiscountFactor MEMBER m_nDiscountFactor)
    Q_PROPERTY(double nDiscountRemaining READ nDiscountRemaining WRITE setNDiscountRemaining)
    Q_PROPERTY(double nDiscRoundError READ nDiscRoundError WRITE setNDiscRoundError)

public:
    explicit bcOrderProduct(QObject* parent = nullptr);

    // The lines of the order nParentID, appended to the cursor when additive.
    Q_INVOKABLE int query(bool additive);
    int query() override { return query(false); }
    // The sum of the line totals of the order nParentID; 0 without lines.
    bk::Currency getSubTotal();
    // A gift-certificate purchase (no SKU, "gift certificate" in its name)
    // reads as the gift-certificate product.
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override;
    bool fillHook(const bk::Value& node) override;

    double nDiscountRemaining() const { return m_discountRemaining.toDouble(); }
    void setNDiscountRemaining(double v) { m_discountRemaining = bk::Currency::fromDouble(v); }
    double nDiscRoundError() const { return m_discRoundError.toDouble(); }
    void setNDiscRoundError(double v) { m_discRoundError = bk::Currency::fromDouble(v); }

    qlonglong m_nParentID = 0;
    bool m_lDistributeCouponDiscount = false;
    double m_nDiscountFactor = 0;
    bk::Currency m_discountRemaining;
    bk::Currency m_discRoundError = bk::Currency::fromUnits(200);
};

class bcOrderCoupon : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nParentID MEMBER m_nParentID)

public:
    explicit bcOrderCoupon(QObject* parent = nullptr);
    Q_INVOKABLE int query() override;

    qlonglong m_nParentID = 0;
};

class bcOrderTax : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKOrder MEMBER m_nWebFKOrder)

public:
    explicit bcOrderTax(QObject* parent = nullptr);

    qlonglong m_nWebFKOrder = 0;
};

// The store's order statuses, for the status pickers.
class bcOrderStatus : public bcBizObj {
    Q_OBJECT

public:
    explicit bcOrderStatus(QObject* parent = nullptr);
    void addTags() override;
    // Rows of (name, id as text) of every status above 0, ordered by name,
    // from the last query.
    Q_INVOKABLE QVariantList getStatusList();
};

// A shipment of an order, posted when a supplier reports the tracking of a
// drop-ship order. The caller fills oItems with order_product_id and
// quantity items.
class bcShipment : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKOrder MEMBER m_nWebFKOrder)
    Q_PROPERTY(QVariantList oItems MEMBER m_oItems)

public:
    explicit bcShipment(QObject* parent = nullptr);
    void preSaveHook(const bk::RecordPtr& remote) override;
    // The store's carrier code of a carrier text; empty when it names none.
    static QString carrierOf(const QString& text);

    qlonglong m_nWebFKOrder = 0;
    QVariantList m_oItems;
};

// The web orders of the store, made by "webAppInvoice" while the store is
// BigCommerce. A query fetches the orders the web-store settings select and,
// per order, its lines, coupons and taxes; each order becomes a record under
// the catalogue's order columns.
class bcOrder : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cStatusID MEMBER m_cStatusID)
    Q_PROPERTY(qlonglong nOrderID MEMBER m_nOrderID)
    Q_PROPERTY(qlonglong nFirstPendingOrder MEMBER m_nFirstPendingOrder)

public:
    explicit bcOrder(QObject* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // Also answers whether every page was read: lRequestFailed after it.
    Q_INVOKABLE int query() override;
    QString getQueryParms() override;
    // The line object to the lines of the current order.
    Q_INVOKABLE void filterDetails();
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    static QString toBCOrderDate(const bk::Date& date);
    // A status id, or a status name looked up among the store's statuses.
    Q_INVOKABLE bool updateOrderStatus(qlonglong orderID, const QVariant& status);

    bool fillHook(const bk::Value& node) override;
    void fillTaxZone(const bk::RecordPtr& order);
    void fillDistributeDiscount(const bk::RecordPtr& order);
    bk::RecordPtr remapToWX(const bk::RecordPtr& remote) override;

    bcOrderProduct* oOrderProd() const { return m_lines; }
    bcOrderCoupon* oOrderCoupon() const { return m_coupons; }
    bcOrderTax* oTax() const { return m_taxes; }

    QString m_cStatusID = QStringLiteral("2");
    qlonglong m_nOrderID = 0;
    // The lowest id of a pending order the last query left out (0: none).
    // A fetch by the last order number must not pass it, or the order is
    // never asked for again once it completes.
    qlonglong m_nFirstPendingOrder = 0;

private:
    bcOrderProduct* m_lines = nullptr;
    bcOrderCoupon* m_coupons = nullptr;
    bcOrderTax* m_taxes = nullptr;
};
