#pragma once

#include "bkwInvoiceMulti.h"

#include <pugixml.hpp>

#include <QString>
#include <QVariant>

#include <vector>

class bkHTTP;

// The Celerant order writer: the orders of one run go into one OrderReport
// document, posted once to the Celerant orders endpoint (cOrdersEndpointURL
// of the profile); the report and the reply are logged in the XML folder.
//
// An order counts as written only once Celerant answered the post with 200:
// until then its row holds the order's OrderID. A report that was never sent
// (no endpoint, no connection) fails the whole sync and leaves every order
// due; a report refused or left unanswered fails every row, the unanswered
// one with a text that asks the staff to look in Celerant first, since the
// orders may have arrived. With 200, an order named under "failures" fails
// with its reason.
//
// A plug-in of the header step may set nOrderStoreID and cPaymentMethod on
// the writer: the store and tender type of that order and the following
// ones.
namespace bk::celerant {

class wxInvoice : public bkwInvoiceMulti {
    Q_OBJECT
    Q_PROPERTY(QVariant nOrderStoreID MEMBER m_nOrderStoreID)
    Q_PROPERTY(QString cPaymentMethod MEMBER m_cPaymentMethod)

public:
    explicit wxInvoice(QObject* parent = nullptr);
    ~wxInvoice() override;

    static constexpr const char* kNoEndpoint = "Celerant orders endpoint is not set.";
    static constexpr const char* kNoReply =
        "No reply from Celerant; check whether the orders arrived before clearing the error.";

    void addInvoice(const pugi::xml_node& invoice) override;
    bool sendInvoices() override;

    // The report as it stands.
    QString reportText() const;

    pugi::xml_node fillInvoiceHeader(pugi::xml_node order, const pugi::xml_node& invoice);
    void addOrderItem(pugi::xml_node items, const pugi::xml_node& detail);
    void addShipping(pugi::xml_node totals, const pugi::xml_node& invoice);
    void addTax(pugi::xml_node order, pugi::xml_node totals, const pugi::xml_node& invoice);
    void addPromotions(pugi::xml_node order, const pugi::xml_node& invoice);
    // The members of "failures" of a 200 reply, by OrderID with the reason.
    std::vector<std::pair<QString, QString>> processResponse(const QString& response);

private:
    // The element's text, entities decoded and trailing blanks cut.
    QString value(const pugi::xml_node& invoice, const QByteArray& path);
    // Address, with the names for a ship-to; "US" always.
    void addAddress(pugi::xml_node parent, const pugi::xml_node& invoice, const char* prefix, bool names);
    // Every row of the report with the outcome; a failure with its message.
    void settleRows(bool written, const QString& message = {});
    void writeLog(const QString& name, const QString& text) const;

    pugi::xml_document m_report;
    QVariant m_nOrderStoreID;
    QString m_cPaymentMethod;
    // The rows of the orders in the report, with their OrderIDs.
    std::vector<std::pair<std::size_t, QString>> m_reported;
};

} // namespace bk::celerant
