#pragma once

#include "bkbackofficebizobj.h"

#include <QDateTime>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The results array of the order writers: one row per order handled, in the
// order handled, six columns at fixed positions (1-based, as the engine
// reads them).
constexpr int cnInvoiceNumber = 1;   // numeric order number, 0 when not numeric
constexpr int cnInvoiceReceipt = 2;  // the order-number text when column 1 is 0
constexpr int cnInvoiceSuccess = 3;  // written (a batch writer's request key meanwhile)
constexpr int cnInvoiceWarning = 4;  // written but failed a check
constexpr int cnInvoiceErrorMsg = 5; // date and time, ": " and the message
constexpr int cnInvoiceMarkup = 6;   // the request and response of the order

// The base of every back office's order writer: it receives the Invoice
// elements of a web-order document, writes each order into the back office
// (in its flavours: one batch, or one by one) and reports every order in
// aProcessed. A writer lives for one orders run.
class bkwInvoice : public bkbackofficebizobj {
    Q_OBJECT
    Q_PROPERTY(int nProcessed MEMBER m_nProcessed)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)
    Q_PROPERTY(QString cRequestMarkup MEMBER m_cRequestMarkup)
    Q_PROPERTY(QString cResponseMarkup MEMBER m_cResponseMarkup)
    Q_PROPERTY(QVariantList aProcessed READ aProcessedList)

public:
    using Row = std::array<QVariant, 6>;

    explicit bkwInvoice(QObject* parent = nullptr);
    ~bkwInvoice() override;

    // The orders of an InvoicesXML document (its Invoice elements, in
    // document order); false with cErrorText when the text is no XML.
    bool sync(const QString& invoicesXML);
    // The base keeps the list in oWebInvoices; the flavours write.
    virtual bool sync(const NodeList& invoices);

    int nProcessed() const { return m_nProcessed; }
    QString cErrorText() const { return m_cErrorText; }
    const std::vector<Row>& aProcessed() const { return m_aProcessed; }
    // A cell by 1-based row and column; invalid outside the array.
    QVariant aProcessed(int row, int column) const;
    QVariantList aProcessedList() const;
    const NodeList& oWebInvoices() const { return m_oWebInvoices; }

    void addProcessed(const pugi::xml_node& invoice);
    static qint64 getInvoiceNumber(const QString& text);
    static QString getInvoiceReceipt(const QString& text);
    void setProcessed(const pugi::xml_node& invoice);
    void setFailed(const pugi::xml_node& invoice, const QString& message);
    void setMarkup();
    int getLineItemCount(const pugi::xml_node& invoice);
    // A shipping line for an order whose Shipping is above 0; empty otherwise.
    pugi::xml_node getShippingObject(const pugi::xml_node& invoice);
    qint64 getWebPK(const pugi::xml_node& detail);
    qint64 getWebAttributeID(const pugi::xml_node& detail);
    // The concrete writer's line builder; the base builds none.
    virtual pugi::xml_node getLine(const pugi::xml_node& detail) { return {}; }

    // "12/20/2026 08:45:46 AM": the writer's date and time.
    static QString stamp();
    // The clock of stamp(); none: the current local time.
    static void setClock(std::function<QDateTime()> clock);

signals:
    void progressUpdate();

protected:
    Row& lastRow() { return m_aProcessed.back(); }
    // The name of the back office (oApp.cPOSSystem) for messages.
    static QString posSystem();
    // An order without lines is never sent: its row fails with the reason.
    bool failedWithoutLines(const pugi::xml_node& invoice);

    int m_nProcessed = 0;
    QString m_cErrorText;
    QString m_cRequestMarkup;
    QString m_cResponseMarkup;
    NodeList m_oWebInvoices;
    std::vector<Row> m_aProcessed;

private:
    std::unique_ptr<pugi::xml_document> m_document;
    // Elements made here (shipping lines) live as long as the writer.
    pugi::xml_document m_made;
};
