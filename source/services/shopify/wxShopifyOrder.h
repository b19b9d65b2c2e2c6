#pragma once

#include "wxShopifyBizObj.h"

class wxShopifyOrderProduct;

// The shop's orders for the web engine's download: every order, or those
// updated since the last download's start while the profile reads orders
// "Modified Since Last Sync"; then the lines of each order, one line query
// per order, into the order-line object.
class wxShopifyOrder : public wxShopifyBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cWebPKField MEMBER m_cWebPKField)
    Q_PROPERTY(QObject* oOrderProd READ orderProd)

public:
    explicit wxShopifyOrder(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    QString getQueryParms() override;
    // The order-line cursor filtered to the lines of the current order.
    Q_INVOKABLE void filterDetails();
    QObject* orderProd() const;
    wxShopifyOrderProduct* oOrderProd() const { return m_lines; }

    QString m_cWebPKField = QStringLiteral("invoiceNumber");

protected:
    bool fillHook(const bk::Value& node) override;
    void postQueryHook(const bk::Value& data) override;

private:
    wxShopifyOrderProduct* m_lines = nullptr;
};
