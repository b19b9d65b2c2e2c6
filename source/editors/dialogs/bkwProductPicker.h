#pragma once

#include "KeyedListPicker.h"

// Chooses one product: the rows of oProducts whose name holds the filter
// (in any case) or whose SKU holds it as typed, as "SKU - name" by that
// text. The picker made by the factory opens every product in a data
// session of its own; a caller may hand its own product table object
// instead, before it sets the filter.
class bkwProductPicker : public KeyedListPicker {
    Q_OBJECT
    Q_PROPERTY(QObject* oProducts READ oProducts WRITE setOProducts)
    Q_PROPERTY(QString cFilter READ cFilter WRITE setCFilter)
    Q_PROPERTY(QString cSKU MEMBER m_cSKU)

public:
    explicit bkwProductPicker(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    QObject* oProducts() const { return m_oProducts; }
    void setOProducts(QObject* products) { m_oProducts = products; }
    QString cFilter() const { return m_cFilter; }
    void setCFilter(const QString& filter);
    QString cSKU() const { return m_cSKU; }

    Q_INVOKABLE void requery();
    Q_INVOKABLE void selectProduct();
    void choose() override { selectProduct(); }

protected:
    bkwProductPicker(Session session, QWidget* parent);
    // Whether a product row is offered at all, before the filter.
    virtual bool baseCondition(const std::vector<bk::Value>& row) const;

    QString m_cSKU;

private:
    QObject* m_oProducts = nullptr;
    QString m_cFilter;
};

// The same choice over the caller's product table, offering only products
// that sync by themselves (no family, or synced as a product). Each
// activation with an empty filter lists them again, so the list is filled
// whenever the dialog is shown.
class bkwProductPicker2 : public bkwProductPicker {
    Q_OBJECT

public:
    explicit bkwProductPicker2(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

protected:
    bool baseCondition(const std::vector<bk::Value>& row) const override;
    bool event(QEvent* e) override;
};
