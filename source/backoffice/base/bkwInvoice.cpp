/*
 * Holds the orders of a run and keeps the result row of each one, while the derived writers do the
 * sending. Orders arrive as XML text or as a list of elements, and the text form ends in the
 * virtual list form. A writer reports an order through setProcessed or setFailed, which append a
 * row, fill it and then move the collected request and response into it. Number parsing, line
 * counting and the shipping line are helpers for those writers.
 */
#include "bkwInvoice.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "textutils.h"

#include <QLocale>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// One clock shared by all writers. As a static inside a function it is built on first use,
// whatever the order in which other statics start.
std::function<QDateTime()>& writerClock()
{
    static std::function<QDateTime()> c;
    return c;
}

bkwInvoice::Row newRow()
{
    // Typed from the start: a reader may join columns 5 and 6 untested.
    return {QVariant(qint64(0)), QVariant(QString()), QVariant(false), QVariant(false), QVariant(QString()),
            QVariant(QString())};
}

} // namespace

bkwInvoice::bkwInvoice(QObject* parent) : bkbackofficebizobj(parent)
{
    m_name = QStringLiteral("bkwInvoice");
    m_cObjectNode = QStringLiteral("Invoice");
}

bkwInvoice::~bkwInvoice() = default;

// The C locale keeps the text the same on every machine. With AP in the format the hours run to
// 12, so 20:45:46 is written 08:45:46 PM.
QString bkwInvoice::stamp()
{
    const QDateTime now = writerClock() ? writerClock()() : QDateTime::currentDateTime();
    return QLocale::c().toString(now, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void bkwInvoice::setClock(std::function<QDateTime()> c) { writerClock() = std::move(c); }

QString bkwInvoice::posSystem() { return bk::catalog::settingText("oApp", "cPOSSystem"); }

// True means the order has been dealt with: its failed row is already added, and the caller must
// not report it again.
bool bkwInvoice::failedWithoutLines(const pugi::xml_node& invoice)
{
    if (getLineItemCount(invoice) >= 1) return false;
    setFailed(invoice, QStringLiteral("Invoice has no line items. Unable to sync to ") + posSystem() + QLatin1Char('.'));
    return true;
}

bool bkwInvoice::sync(const QString& invoicesXML)
{
    // The elements are handles into this document, so it is a member and not a local; a further
    // call replaces it and ends the life of the earlier elements.
    m_document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = m_document->load_string(invoicesXML.toStdString().c_str());
    if (!parsed) {
        m_cErrorText = QStringLiteral("The orders are not readable XML: ") + QString::fromLatin1(parsed.description());
        return false;
    }
    NodeList invoices;
    for (pugi::xml_node n : m_document->document_element().children("Invoice")) invoices.push_back(n);
    // The call is virtual, so a derived writer's own list version runs here.
    return sync(invoices);
}

bool bkwInvoice::sync(const NodeList& invoices)
{
    m_oWebInvoices = invoices;
    return true;
}

QVariant bkwInvoice::aProcessed(int row, int column) const
{
    // Positions start at 1; anything outside gives an invalid QVariant instead of reading past the
    // array.
    if (row < 1 || row > int(m_aProcessed.size()) || column < 1 || column > 6) return {};
    return m_aProcessed[std::size_t(row - 1)][std::size_t(column - 1)];
}

QVariantList bkwInvoice::aProcessedList() const
{
    QVariantList rows;
    for (const Row& r : m_aProcessed) rows << QVariant(QVariantList(r.begin(), r.end()));
    return rows;
}

// Takes the part before the first dash: 1234-2 gives 1234, WEB77-1 gives 0. The conversion goes
// through double, which is exact up to 2 to the power 53.
qint64 bkwInvoice::getInvoiceNumber(const QString& text)
{
    const int dash = int(text.indexOf(QLatin1Char('-')));
    const QString part = dash >= 0 ? text.left(dash) : text;
    if (!bk::isdigitstr(part.toStdString())) return 0;
    return qint64(part.toDouble());
}

// Keeps the whole text, dash part included, when there is no number: WEB77-1 stays WEB77-1, while
// 1234-2 gives an empty receipt.
QString bkwInvoice::getInvoiceReceipt(const QString& text) { return getInvoiceNumber(text) == 0 ? text : QString(); }

void bkwInvoice::addProcessed(const pugi::xml_node& invoice)
{
    const QString number = getNodeValue(invoice, QStringLiteral("InvoiceNumber"));
    Row row = newRow();
    row[cnInvoiceNumber - 1] = getInvoiceNumber(number);
    row[cnInvoiceReceipt - 1] = getInvoiceReceipt(number);
    m_aProcessed.push_back(row);
}

void bkwInvoice::setProcessed(const pugi::xml_node& invoice)
{
    // The row must be added first, because lastRow and setMarkup write to whichever row is at the
    // end.
    addProcessed(invoice);
    lastRow()[cnInvoiceSuccess - 1] = true;
    setMarkup();
    ++m_nProcessed;
}

// Does not raise m_nProcessed, so that count covers successes while m_aProcessed also holds the
// failures.
void bkwInvoice::setFailed(const pugi::xml_node& invoice, const QString& message)
{
    addProcessed(invoice);
    lastRow()[cnInvoiceSuccess - 1] = false;
    lastRow()[cnInvoiceErrorMsg - 1] = stamp() + QStringLiteral(": ") + message;
    setMarkup();
}

void bkwInvoice::setMarkup()
{
    // An order refused before any request keeps an empty markup cell. The test for rows protects
    // lastRow, which needs at least one.
    if ((m_cRequestMarkup.isEmpty() && m_cResponseMarkup.isEmpty()) || m_aProcessed.empty()) return;
    lastRow()[cnInvoiceMarkup - 1] = stamp() + QStringLiteral(" @ ") + bk::catalog::computerName() +
                                     QLatin1Char('|') + bk::catalog::userName() + kCRLF + QStringLiteral("Session: ") +
                                     bk::AppServices::current().cSessionID() + kCRLF + kCRLF + kCRLF +
                                     QStringLiteral("Request:") + kCRLF + kCRLF + m_cRequestMarkup + kCRLF + kCRLF +
                                     kCRLF + QStringLiteral("Response:") + kCRLF + kCRLF + m_cResponseMarkup;
    // Cleared so that the next order's row cannot repeat this exchange.
    m_cRequestMarkup.clear();
    m_cResponseMarkup.clear();
}

// Counts the InvoiceDetail elements directly under Details; a line from getShippingObject lives in
// another document and is not included.
int bkwInvoice::getLineItemCount(const pugi::xml_node& invoice)
{
    int n = 0;
    for (pugi::xml_node d : invoice.child("Details").children("InvoiceDetail")) {
        (void)d;
        ++n;
    }
    return n;
}

pugi::xml_node bkwInvoice::getShippingObject(const pugi::xml_node& invoice)
{
    const QString shipping = getNodeValue(invoice, QStringLiteral("Shipping"));
    if (bk::val(shipping.toStdString()) <= 0) return {};
    // The line names its item by the field products are matched by.
    const QString matchBy = bk::catalog::settingText("oApp", "cMatchProductsBy", QStringLiteral("SKU")).trimmed();
    // SKU also serves for any setting not recognised below; case and outer blanks do not matter,
    // so " upc " selects UPC.
    QString element = QStringLiteral("SKU");
    if (matchBy.compare(QLatin1String("UPC"), Qt::CaseInsensitive) == 0) element = QStringLiteral("UPC");
    else if (matchBy.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) element = QStringLiteral("Name");
    // Each call appends a further line to m_made, and the order's own document stays unchanged.
    pugi::xml_node line = m_made.append_child("InvoiceDetail");
    line.append_child(element.toStdString().c_str())
        .text()
        .set(bk::catalog::settingText("oBackOfficeApp", "cShippingItem").toStdString().c_str());
    line.append_child("Quantity").text().set("1");
    // The order's shipping text is passed on as written, so 12.50 stays 12.50 with quantity 1.
    line.append_child("Total").text().set(shipping.toStdString().c_str());
    return line;
}

qint64 bkwInvoice::getWebPK(const pugi::xml_node& detail)
{
    return qint64(bk::val(getNodeValue(detail, QStringLiteral("Product/ProductNumber")).toStdString()));
}

// A line without a ProductAttribute element answers 0, meaning no attribute.
qint64 bkwInvoice::getWebAttributeID(const pugi::xml_node& detail)
{
    if (!detail.child("ProductAttribute")) return 0;
    return qint64(bk::val(getNodeValue(detail, QStringLiteral("ProductAttribute/AttributeId")).toStdString()));
}
