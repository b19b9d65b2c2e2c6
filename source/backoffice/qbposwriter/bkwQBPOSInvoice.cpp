/*
 * Writes web orders to the Point of Sale as sales orders. init() makes three objects: one to send
 * the batch, one to look up existing orders and one for customers. addInvoice() skips orders
 * already there, builds each remaining one apart and copies it into the shared batch m_oXML;
 * sendInvoices() submits the batch and processResponseXML() reads the answer. The rows of
 * m_aProcessed tie the steps together: an order waits there under its sales order number until the
 * answer confirms it or the pass ends.
 */
#include "bkwQBPOSInvoice.h"

#include "AppServices.h"
#include "Cursor.h"
#include "bkDate.h"
#include "bkObjectFactory.h"
#include "bkQuickBooksPOS.h"
#include "bkXMLBuilder.h"
#include "bkwCursorAdapter.h"
#include "bkwCustomerCursorAdapter.h"
#include "bkwQBCursorAdapter.h"
#include "textutils.h"

using bk::Value;
using namespace bk::backoffice::qbreaders;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

std::string s(const QString& q) { return q.toStdString(); }

// A text of blanks only becomes empty.
QString rtrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

// The element is written even when the text is empty, and the order of the calls is the order of
// the elements.
void addText(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(s(rtrimmed(text)).c_str());
}

} // namespace

bkwQBPOSInvoice::bkwQBPOSInvoice(QObject* parent) : bkwQBWriterBase(parent)
{
    m_name = QStringLiteral("bkwQBPOSInvoice");
}

bkwQBPOSInvoice::~bkwQBPOSInvoice() = default;

QObject* bkwQBPOSInvoice::oQBPOSSalesOrder() const { return m_oQBPOSSalesOrder.data(); }
QObject* bkwQBPOSInvoice::oQBSOLookup() const { return m_oQBSOLookup.data(); }
QObject* bkwQBPOSInvoice::oQBCustomer() const { return m_oQBCustomer.data(); }

// Makes a Point of Sale object in the writer's data session, or returns null when the factory
// gives nothing of that class. Callers must test for null.
bkQuickBooksPOS* bkwQBPOSInvoice::makePOS(const QString& key)
{
    QObject* made = bkObjectFactory::instance().make(key, {}, {}, QVariantList{true, DataSessionID()});
    auto* object = qobject_cast<bkQuickBooksPOS*>(made);
    if (!object) {
        if (made) made->deleteLater();
        return nullptr;
    }
    object->setProperty("lQuiet", true);
    return object;
}

// A Point of Sale object that cannot be made does not fail init(); the methods that use these
// objects test for them.
bool bkwQBPOSInvoice::init(const QVariantList& values)
{
    if (!bkwQBWriterBase::init(values)) return false;
    m_oQBPOSSalesOrder = makePOS(QStringLiteral("QBPOSSalesOrder"));
    if (m_oQBPOSSalesOrder) m_oQBPOSSalesOrder->lAdd_assign(true);
    // A second object of the same class, so that the lookups' requests and answers stay apart from
    // those of the batch.
    m_oQBSOLookup = makePOS(QStringLiteral("QBPOSSalesOrder"));
    if (m_oQBSOLookup) {
        m_oQBSOLookup->setProperty("lIncludeCustomFields", false);
        m_oQBSOLookup->connect();
    }
    m_oQBCustomer = makePOS(QStringLiteral("QBPOSCustomer"));
    // The connection is made whatever the setting says, but the customer list is read only when
    // customers are synchronised.
    if (m_oQBCustomer && m_oQBCustomer->connect() && appFlag("lSyncCustomersToPOS")) m_oQBCustomer->query();
    // getCustomerListID() needs a cursor to search and append to, even if the list was not read.
    if (m_oQBCustomer && !m_oQBCustomer->cursor()) m_oQBCustomer->createCursor();
    oXMLBuilder();
    return true;
}

void bkwQBPOSInvoice::destroySteps()
{
    bkwQBWriterBase::destroySteps();
    // Goes through the addresses of the members, so that clear() empties the members themselves
    // and not copies.
    for (QPointer<bkQuickBooksPOS>* o : {&m_oQBPOSSalesOrder, &m_oQBSOLookup, &m_oQBCustomer}) {
        if (*o) (*o)->release();
        o->clear();
    }
}

// ---------------------------------------------------------------- orders

void bkwQBPOSInvoice::addInvoice(const pugi::xml_node& invoice)
{
    bkwQBWriterBase::addInvoice(invoice);
    // An order already in the Point of Sale counts as done and is not sent again.
    if (isInQB(invoice)) {
        setProcessed(invoice, true);
        return;
    }
    // The order grows in a document of its own and enters the batch only when complete. If its
    // third SKU is unknown, the header and the first two lines stay here until the next reset, and
    // the batch holds no part of it.
    m_building.reset();
    pugi::xml_node add = m_building.append_child("SalesOrderAdd");
    if (!fillInvoiceHeader(add, invoice)) {
        setFailed(invoice, QStringLiteral("Unable to obtain customer ID"));
        return;
    }
    const auto addLine = [&](const QString& key, const QString& price, const QString& qty) {
        // The processor takes a line's elements in this order only.
        pugi::xml_node line = add.append_child("SalesOrderItemAdd");
        addText(line, "ListID", key);
        addText(line, "Price", price);
        addText(line, "Qty", qty);
    };
    for (pugi::xml_node detail : invoice.child("Details").children("InvoiceDetail")) {
        const QString sku = getNodeValue(detail, QStringLiteral("SKU"));
        const QString key = productKey(Value(s(sku)));
        if (key.isEmpty()) {
            setFailed(invoice, QStringLiteral("SKU ") + sku + QStringLiteral(" not found in Wexmora."));
            return;
        }
        addLine(key, getNodeValue(detail, QStringLiteral("Price")), getNodeValue(detail, QStringLiteral("Quantity")));
    }
    const QString shipping = getNodeValue(invoice, QStringLiteral("Shipping"));
    // Shipping becomes an item line only when it is not sent in the header and is above zero: 5.95
    // gives one line with price 5.95 and quantity 1. fillInvoiceHeader() tests the same flag, so
    // the amount is not sent twice.
    if (!profileFlag("lUseHeaderShipping") && bk::val(s(shipping)) > 0) {
        const QString item = profileText("cShippingItem", QStringLiteral("SHIPPING")).trimmed();
        const QString key = productKey(Value(s(item)));
        // A line without an item would have the processor refuse the order.
        if (key.isEmpty()) {
            setFailed(invoice, QStringLiteral("SKU ") + item + QStringLiteral(" not found in Wexmora."));
            return;
        }
        addLine(key, shipping, QStringLiteral("1"));
    }
    // Records the number, not a result; processResponseXML() looks for this text in the answer.
    setProcessed(invoice, salesOrderNumber(invoice));
    if (!m_oQBPOSSalesOrder) return;
    pugi::xml_node rq = m_oQBPOSSalesOrder->getXMLRequest(QStringLiteral("Save"), m_oXML);
    // The copy is a deep one, so resetting m_building for the next order does not touch the batch.
    rq.append_copy(add);
    // sendInvoices() takes a count of zero to mean that there is nothing to submit.
    ++m_inBatch;
}

// Fills the header elements of the order. Returns false only when no customer list id is found,
// and then nothing has been added to the node.
bool bkwQBPOSInvoice::fillInvoiceHeader(pugi::xml_node add, const pugi::xml_node& invoice)
{
    // The ship-to state decides both the tax category and, without synchronisation, which shared
    // customer is used.
    const bool local = inState(getNodeValue(invoice, QStringLiteral("ShipToState")));
    bkDate date;
    const QString enterDate = getNodeValue(invoice, QStringLiteral("EnterDate"));
    // A date that cannot be read gives an empty TxnDate and does not stop the order.
    const QString txnDate = date.load(Value(s(enterDate))) ? QString::fromStdString(date.toYYYYMMDD("-")) : QString();

    const bool synced = appFlag("lSyncCustomersToPOS");
    QString listID;
    if (synced) {
        const pugi::xml_node country = invoice.child("BillToCountry").child("Name");
        listID = getCustomerListID(invoice.child("Customer"),
                                   country ? getNodeValue(invoice, QStringLiteral("BillToCountry/Name")) : QString());
    } else {
        // Without synchronisation all orders go to one of two shared customers, one for in-state
        // and one for other orders.
        listID = customerKey(local ? appText("cCustTax", QStringLiteral("WEBTAX"))
                                   : appText("cCustNonTax", QStringLiteral("WEBNOTAX")));
    }
    if (listID.isEmpty()) return false;

    const QString number = getNodeValue(invoice, QStringLiteral("InvoiceNumber"));
    QString instructions = QStringLiteral("Web Order: ") + number;
    // The shared customer says nothing about the buyer, so the billing details are kept in the
    // instructions.
    if (!synced) {
        const auto v = [&](const char* path) { return getNodeValue(invoice, QLatin1String(path)); };
        instructions += QStringLiteral(", Bill To: ") + v("CreditCardHolderName") + QStringLiteral(", ") +
                        v("BillToStreet") + QStringLiteral(", ") + v("BillToStreet2") + QStringLiteral(", ") +
                        v("BillToCity") + QStringLiteral(" ") + v("BillToState") + QStringLiteral("  ") +
                        v("BillToPostalCode") + QStringLiteral(", ") + v("BillToCountry/Name") +
                        QStringLiteral(", Phone: ") + v("BillToPhone") + QStringLiteral(", Email: ") + v("Email");
    }
    // The element order of the message description, which the processor enforces.
    addText(add, "Cashier", profileText("cClerk"));
    addText(add, "CustomerListID", listID);
    addText(add, "Instructions", instructions);
    addText(add, "SalesOrderNumber", salesOrderNumber(invoice));
    addText(add, "TaxCategory", local ? appText("cSalesTaxInState", QStringLiteral("Local Sales Tax"))
                                      : appText("cSalesTaxOutOfState", QStringLiteral("Out of State")));
    addText(add, "TxnDate", txnDate);
    pugi::xml_node ship = add.append_child("ShippingInformation");
    const auto part = [&](const char* name, const char* path) {
        addText(ship, name, getNodeValue(invoice, QLatin1String(path), 41));
    };
    part("City", "ShipToCity");
    part("CompanyName", "ShipToCompany");
    part("Country", "ShipToCountry/Name");
    part("FullName", "Recipient");
    part("Phone", "ShipToPhone");
    part("PostalCode", "ShipToPostalCode");
    part("ShipBy", "ShipMethodDescription");
    // Stands between ShipBy and State because the elements must keep their order.
    if (profileFlag("lUseHeaderShipping")) addText(ship, "Shipping", getNodeValue(invoice, QStringLiteral("Shipping")));
    part("State", "ShipToState");
    part("Street", "ShipToStreet");
    part("Street2", "ShipToStreet2");
    return true;
}

// Finds or adds the customer of an order, saves it and returns its list id. An empty result means
// no object, no cursor or a failed save, and makes addInvoice() mark the order as failed.
QString bkwQBPOSInvoice::getCustomerListID(const pugi::xml_node& customer, const QString& country)
{
    if (!m_oQBCustomer) return {};
    bk::CursorPtr c = m_oQBCustomer->cursor();
    if (!c) return {};
    const auto v = [&](const char* path) { return getNodeValue(customer, QLatin1String(path)); };
    const CustomerChoice choice = chooseCustomer(*c, v("FullName"), v("Email"), "EMail", "FullName", "FullName");
    const QString chosen = choice.name;
    const bk::RecNo row = choice.row;

    // Row 0 means that no existing customer was chosen.
    const bool adding = row == 0;
    if (adding) c->append();
    else c->goTo(row);
    // Tells save() whether to add or to modify, so it must be set before each save; the object is
    // reused for every customer.
    m_oQBCustomer->lAdd_assign(adding);
    const auto put = [&](const char* field, const Value& value) {
        // Fields the cursor does not have are passed over.
        if (c->fieldIndex(field) >= 0) c->replace(field, value);
    };
    const auto text = [](const QString& t) { return Value(s(t)); };
    put("FullName", text(chosen));
    put("CompanyName", text(v("Company")));
    put("FirstName", text(v("FirstName")));
    put("LastName", text(v("LastName")));
    put("BillAddressStreet", text(v("Street")));
    put("BillAddressStreet2", text(v("Street2")));
    put("BillAddressCity", text(v("City")));
    put("BillAddressState", text(v("State")));
    put("BillAddressPostalCode", text(v("PostalCode")));
    put("BillAddressCountry", text(country));
    put("Phone", text(v("Phone")));
    put("EMail", text(v("Email").toLower()));
    put("IsOkToEMail", Value(true));
    // The customer reader takes only types that begin with this text.
    put("CustomerType", text(QStringLiteral("Web")));
    put("TaxCategory", text(inState(v("State")) ? appText("cSalesTaxInState", QStringLiteral("Local Sales Tax"))
                                                : appText("cSalesTaxOutOfState", QStringLiteral("Out of State"))));
    // Cleared so that the message below shows the error of this save and not of an earlier one.
    m_oQBCustomer->setCErrorText({});
    if (!m_oQBCustomer->save()) {
        bk::AppServices::current().postMessage(m_oQBCustomer->cErrorText() + kCRLF + kCRLF +
                                               QStringLiteral("Invoice skipped."));
        return {};
    }
    const QString id = m_oQBCustomer->cID();
    // The next order of this customer in the run modifies the row just
    // added, which needs its list id.
    if (adding && c->fieldIndex("ListID") >= 0) {
        // The row just appended is the last one, so the record count finds it.
        c->goTo(row ? row : c->reccount());
        c->replace("ListID", text(id));
    }
    return id;
}

// Asks the Point of Sale for the order by its number. False covers both a clear no and a lookup
// that could not be made; in either case addInvoice() goes on to build the order.
bool bkwQBPOSInvoice::isInQB(const pugi::xml_node& invoice)
{
    if (!m_oQBSOLookup) return false;
    const QString number = salesOrderNumber(invoice);
    pugi::xml_document doc;
    m_oQBSOLookup->setProperty("lUseIterator", false);
    pugi::xml_node rq = m_oQBSOLookup->getXMLRequest(QStringLiteral("Query"), doc);
    pugi::xml_node filter = rq.append_child("SalesOrderNumberFilter");
    filter.append_child("MatchStringCriterion").text().set("Equal");
    filter.append_child("SalesOrderNumber").text().set(s(number).c_str());
    m_oQBSOLookup->setCXMLRequest(bkQuickBooksPOS::documentText(doc));
    if (!m_oQBSOLookup->processRequest()) return false;
    // Only a sales order that comes back proves the order is there.
    pugi::xml_document answer;
    // If the answer cannot be parsed, the loop finds no nodes and the result is false.
    answer.load_string(s(m_oQBSOLookup->cResponseXML()).c_str());
    for (pugi::xml_node ret : answer.child("QBPOSXML").child("QBPOSXMLMsgsRs").child("SalesOrderQueryRs").children("SalesOrderRet"))
        if (rtrimmed(QString::fromUtf8(ret.child("SalesOrderNumber").text().get())).compare(number, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString bkwQBPOSInvoice::batchText() const { return bkQuickBooksPOS::documentText(m_oXML); }

bool bkwQBPOSInvoice::sendInvoices()
{
    // The customer object's error text is passed on, as a failed customer save can be what left
    // the batch empty.
    if (m_inBatch == 0) return emptyBatch(m_oQBCustomer ? m_oQBCustomer->cErrorText() : QString());
    submitBatch(*m_oQBPOSSalesOrder, batchText());
    return processResponseXML(m_oQBPOSSalesOrder->cResponseXML());
}

// Settles each waiting row from the answer. With rows true, "1001" and "1002" and an answer
// holding only 1001, the rows end as true, true and false, m_nProcessed is 2 and the result is
// true. An answer that cannot be read turns every waiting row to false.
bool bkwQBPOSInvoice::processResponseXML(const QString& response)
{
    pugi::xml_document doc;
    doc.load_string(s(response).c_str());
    bool any = false;
    for (pugi::xml_node rs : doc.child("QBPOSXML").child("QBPOSXMLMsgsRs").children("SalesOrderAddRs")) {
        for (pugi::xml_node ret : rs.children("SalesOrderRet")) {
            const pugi::xml_node number = ret.child("SalesOrderNumber");
            if (!number) continue;
            const QString wanted = rtrimmed(QString::fromUtf8(number.text().get()));
            for (Row& row : m_aProcessed) {
                // The column constant counts from 1, the row from 0.
                QVariant& cell = row[cnInvoiceSuccess - 1];
                if (waiting(cell) && rtrimmed(cell.toString()) == wanted) {
                    cell = true;
                    any = true;
                    // One returned order settles one row, so two waiting rows with the same number
                    // need two returned orders.
                    break;
                }
            }
        }
    }
    int written = 0;
    for (Row& row : m_aProcessed) {
        QVariant& cell = row[cnInvoiceSuccess - 1];
        // Runs only after the whole answer is read, since a row may be confirmed by its last
        // element.
        if (waiting(cell)) cell = false;
        // The type is tested first because a text that is not empty can also convert to true. Rows
        // already true before the answer are counted too.
        if (cell.typeId() == QMetaType::Bool && cell.toBool()) ++written;
    }
    m_nProcessed = written;
    // Tells whether this answer confirmed an order, which can be false while m_nProcessed is above
    // zero.
    return any;
}
