#pragma once

#include "bkwCursorAdapter.h"

// The per-product prices of the price lists, scoped to one product unless
// lAllPrices. Matched by key and every updatable field.
class wxPriceListPriceCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKProduct READ nFKProduct WRITE setNFKProduct)
    Q_PROPERTY(bool lAllPrices READ lAllPrices WRITE setLAllPrices)

public:
    explicit wxPriceListPriceCursorAdapter(QObject* parent = nullptr);

    qint64 nFKProduct() const { return m_nFKProduct; }
    void setNFKProduct(qint64 key);
    bool lAllPrices() const { return m_lAllPrices; }
    void setLAllPrices(bool all);

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    qint64 m_nFKProduct = 0;
    bool m_lAllPrices = false;
};
