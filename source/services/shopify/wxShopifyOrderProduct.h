#pragma once

#include "wxShopifyBizObj.h"

// The lines of one Shopify order, asked for inside that order. Lines come in
// pages that are followed to the last one, so an order always arrives with
// every line; each line carries the order's number (orderNumber).
class wxShopifyOrderProduct : public wxShopifyBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cOrderID MEMBER m_cOrderID)
    Q_PROPERTY(qlonglong nOrderNumber MEMBER m_nOrderNumber)

public:
    explicit wxShopifyOrderProduct(QObject* parent = nullptr);

    using wxShopifyBizObj::query;
    int query(bool additive, const QString& id = {}) override;
    // The connection query wrapped in order (id: "...") { ... }.
    QString buildQuery();
    QString graphQLText() override { return buildQuery(); }
    bk::Value getDataObject(const bk::Value& answer) override;
    bk::Value getPageInfo(const bk::Value& answer) override;

    QString m_cOrderID;
    qlonglong m_nOrderNumber = 0;

protected:
    bool fillHook(const bk::Value& node) override;
    void addTags() override;
};
