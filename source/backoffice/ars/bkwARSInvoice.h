#pragma once

#include "bkwInvoiceMulti.h"

#include <pugixml.hpp>

#include <memory>

#include <QPointer>

class bkCursorAdapter;

// Web orders into ARS as sales orders: every order becomes an `order`
// element of one ARS orders document, which is saved as ARSInvoices.xml
// (card numbers masked) and imported at once; then, when the profile asks
// for it, each imported order's total is checked against the web order and
// an order that does not match is taken out of ARS again.
namespace bk::ars {

class bkwInvoice : public bkwInvoiceMulti {
    Q_OBJECT

public:
    explicit bkwInvoice(QObject* parent = nullptr);
    ~bkwInvoice() override;

    // Refused while a BigCommerce store computes the tax and the profile
    // names no tax item: nothing could carry the tax.
    bool init(const QVariantList& values = {}) override;

    void addInvoice(const pugi::xml_node& invoice) override;
    bool sendInvoices() override;
    // True when ARS holds the order as a sales order or a sale.
    bool alreadySynced(const pugi::xml_node& invoice);
    void fillInvoiceHeader(pugi::xml_node order, const pugi::xml_node& invoice);
    void checkTotals();

    // The orders document as written to ARSInvoices.xml, card numbers masked.
    QString maskedDocument() const;
    const pugi::xml_document& document() const { return m_document; }

    static const char* kImportFailed;

private:
    pugi::xml_node orders();
    // A line of a course section: the section's name as the course and its
    // SKU without the uniqueness suffix as the item code.
    void markCourse(pugi::xml_node item, const pugi::xml_node& line);
    void addItem(pugi::xml_node items, const QString& code, const QString& quantity, const QString& price,
                 const QString& netSale);
    void trace(const QString& message);

    pugi::xml_document m_document;
    // The catalogue's products, read on first use.
    QPointer<bkCursorAdapter> m_oProducts;
};

} // namespace bk::ars
