/*
 * Turns web orders into one qbXML batch and reads QuickBooks' answers back onto the orders' rows.
 * init makes and connects the QuickBooks objects and must succeed first; addInvoice then takes one
 * order at a time, building it apart in m_building and copying it into m_oXML only when it is
 * whole. sendInvoices submits the batch and hands the response to processResponseXML, which finds
 * each order by the requestID left in its success column. Customers are saved to QuickBooks
 * straight away, outside the batch, because an order needs their list id.
 */
#include "bkwQBInvoice.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QbDesktopProfile.h"
#include "bkDate.h"
#include "bkObjectFactory.h"
#include "bkQBXCustomer.h"
#include "bkQBXSalesTxn.h"
#include "bkXMLBuilder.h"
#include "bkwCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwQBCursorAdapter.h"
#include "qbxmlutil.h"
#include "textutils.h"

#include <array>
#include <sstream>

using bk::Value;
using namespace bk::backoffice::qbreaders;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

std::string s(const QString& q) { return q.toStdString(); }

void trace(const QString& message) { bk::AppServices::current().trace(message, QStringLiteral("bkwQBInvoice")); }

// Callers pass the text raw; pugixml escapes it when the document is printed.
pugi::xml_node addText(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node n = parent.append_child(name);
    n.text().set(s(text).c_str());
    return n;
}

// The raw format adds no indentation or line breaks to the node's text.
QString xmlText(const pugi::xml_node& n)
{
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// A qbXML reference is an element around one key child, such as CustomerRef around ListID or
// ClassRef around FullName.
void addRef(pugi::xml_node parent, const char* name, const char* key, const QString& text)
{
    addText(parent.append_child(name), key, text);
}

double number(const QString& text) { return bk::val(s(text.trimmed())); }

// A money value as qbXML takes it: four decimals, no currency sign or
// thousands separators.
QString amount(const QString& text)
{
    // "$1,234.5" is reduced to "1234.5" and comes out as "1234.5000". The minus sign is kept so
    // that a credit stays negative.
    QString plain;
    for (const QChar ch : text)
        if (ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-')) plain += ch;
    return QString::number(bk::val(s(plain)), 'f', 4);
}

// QuickBooks refuses a name another list element holds with these words
// around the name.
bool nameInUse(const QString& error)
{
    // Cuts out what stands between the first two quotes, so an error about the name "Ann Lee" is
    // compared as one about the name "". Without a quote it is some other error; with a single
    // quote the text is compared as it stands.
    const qsizetype first = error.indexOf(QLatin1Char('"'));
    if (first < 0) return false;
    const qsizetype second = error.indexOf(QLatin1Char('"'), first + 1);
    const QString rest = second < 0 ? error : error.left(first + 1) + error.mid(second);
    return rest.startsWith(QLatin1String("The name \"\" of the list element is already in use."));
}

} // namespace

bkwQBInvoice::bkwQBInvoice(QObject* parent) : bkwQBWriterBase(parent) { m_name = QStringLiteral("bkwQBInvoice"); }

bkwQBInvoice::~bkwQBInvoice() { releaseQB(); }

QObject* bkwQBInvoice::oQBSalesOrder() const { return m_oQBSalesOrder.data(); }
QObject* bkwQBInvoice::oQBSOLookup() const { return m_oQBSOLookup.data(); }
QObject* bkwQBInvoice::oQBCustomer() const { return m_oQBCustomer.data(); }

// The key picks the class at run time, so the factory may answer null or an object that is no T. A
// wrong object is disposed of here, by release when it is a bkCustom and by delete otherwise, and
// the caller gets null in both cases.
template <typename T>
T* bkwQBInvoice::makeQB(const QString& key)
{
    QObject* made = bkObjectFactory::instance().make(key, {}, {}, QVariantList{true, DataSessionID()});
    auto* object = qobject_cast<T*>(made);
    if (!object) {
        if (auto* kit = qobject_cast<bkCustom*>(made)) kit->release();
        else delete made;
        return nullptr;
    }
    return object;
}

// Runs from the destructor, from destroySteps and from a failed init. Clearing the pointers after
// the release makes a second run do nothing.
void bkwQBInvoice::releaseQB()
{
    if (m_oQBSalesOrder) m_oQBSalesOrder->release();
    if (m_oQBSOLookup) m_oQBSOLookup->release();
    if (m_oQBCustomer) m_oQBCustomer->release();
    m_oQBSalesOrder.clear();
    m_oQBSOLookup.clear();
    m_oQBCustomer.clear();
}

void bkwQBInvoice::destroySteps()
{
    bkwQBWriterBase::destroySteps();
    releaseQB();
}

bool bkwQBInvoice::init(const QVariantList& values)
{
    if (!bkwQBWriterBase::init(values)) return false;
    bk::AppServices& app = bk::AppServices::current();
    // Every line would carry a site the message set of an older version does
    // not describe, and QuickBooks would refuse each batch whole.
    if (!profileText("cInventorySite").trimmed().isEmpty()) {
        const bk::QbDesktopProfile* p = bk::QbDesktopProfile::installed();
        // Without a profile there is no version to rely on, which counts as too old.
        if (!p || p->nQBXMLMajorVersion() < 10) {
            app.postMessage(QString::fromLatin1(kSitesNeedVersion10));
            return false;
        }
    }
    // The type becomes part of the names used from here on: SalesReceipt gives the factory key
    // QBSalesReceipt and the elements SalesReceiptAdd and SalesReceiptLineAdd. An empty setting
    // leaves the member's default, SalesOrder.
    const QString type = profileText("cSyncInvoiceAs", QStringLiteral("SalesOrder")).trimmed();
    if (!type.isEmpty()) m_type = type;
    m_oQBSalesOrder = makeQB<bkQBXSalesTxn>(QStringLiteral("QB") + m_type);
    if (m_oQBSalesOrder) m_oQBSalesOrder->lAdd_assign(true);
    m_oQBSOLookup = makeQB<bkQBXSalesTxn>(QStringLiteral("QB") + m_type);
    if (m_oQBSOLookup) m_oQBSOLookup->setIncludeCustomFields(false);
    const bool lookupConnected = m_oQBSalesOrder && m_oQBSOLookup && m_oQBSOLookup->connect();
    m_oQBCustomer = makeQB<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    if (m_oQBCustomer) m_oQBCustomer->setProperty("lQuiet", true);
    // The customer object is asked to connect only once the look-up has connected.
    const bool connected = lookupConnected && m_oQBCustomer && m_oQBCustomer->connect();
    if (!connected) {
        // The look-up's error goes first, as it connects first; then the customer's. The text
        // about the type serves when an order object could not be made and neither gave a reason.
        QString reason = m_oQBSOLookup ? m_oQBSOLookup->cErrorText() : QString();
        if (reason.isEmpty() && m_oQBCustomer) reason = m_oQBCustomer->cErrorText();
        if (reason.isEmpty() && !(m_oQBSalesOrder && m_oQBSOLookup))
            reason = QStringLiteral("QuickBooks orders cannot be written as ") + m_type + QLatin1Char('.');
        app.postMessage(reason);
        releaseQB();
        return false;
    }
    // Customers are read up front only when each order is to have its own customer;
    // getCustomerListID then searches and extends this cursor. Where no cursor resulted, a new one
    // is created so that there is something to append to.
    if (appFlag("lSyncCustomersToPOS")) m_oQBCustomer->query();
    if (!m_oQBCustomer->cursor()) m_oQBCustomer->createCursor();
    m_oXML.reset();
    oXMLBuilder();
    return true;
}

// ---------------------------------------------------------------- orders

void bkwQBInvoice::addInvoice(const pugi::xml_node& invoice)
{
    bkwQBWriterBase::addInvoice(invoice);
    const QString ref = salesOrderNumber(invoice);
    // An order already there is settled at once: its success column gets true instead of a
    // requestID, so no answer is awaited for it, and m_inBatch does not count it.
    if (profileFlag("lCheckForExistingOrders", true) && isInQB(invoice)) {
        trace(QStringLiteral("Order ") + ref + QStringLiteral(" already exists in QuickBooks."));
        setProcessed(invoice, true);
        return;
    }
    // The reset drops whatever a failed order left behind. The Add element and the holder of the
    // lines share one document because pugixml moves a node only within its own document, and
    // append_move is how the finished lines reach the order.
    m_building.reset();
    pugi::xml_node add = m_building.append_child(s(m_type + QStringLiteral("Add")).c_str());
    m_lines = m_building.append_child("lines");
    if (!fillInvoiceHeader(add, invoice)) {
        setFailed(invoice, QStringLiteral("Unable to obtain customer ID"));
        return;
    }
    const QString notFound = QStringLiteral("Unable to obtain product ID for ");
    for (pugi::xml_node detail : invoice.child("Details").children("InvoiceDetail")) {
        // One detail without a QuickBooks item fails the whole order. Nothing has reached m_oXML
        // at this point, so no partial order can be sent.
        const pugi::xml_node line = getLine(detail);
        if (!line) {
            const auto v = [&](const char* name) { return getNodeValue(detail, QLatin1String(name)); };
            setFailed(invoice, notFound + v("SKU") + QStringLiteral("||") + v("Name") + QStringLiteral("||") + v("AttributeText"));
            return;
        }
        add.append_move(line);
    }
    // The shipping and tax lines name the item they look up.
    const auto extraLine = [&](const pugi::xml_node& detail) {
        const pugi::xml_node line = getLine(detail);
        if (!line) {
            setFailed(invoice, notFound + getNodeValue(detail, QStringLiteral("SKU")) + QLatin1Char('/') +
                                   getNodeValue(detail, QStringLiteral("Name")));
            return false;
        }
        add.append_move(line);
        return true;
    };
    if (const pugi::xml_node shipping = getShippingObject(invoice); shipping && !extraLine(shipping)) return;
    // Tax becomes a line of its own only under lUseAutoTax and with a tax above zero. A tax item
    // that cannot be found fails the order just as a product does.
    if (bk::catalog::settingFlag("oWebApp", "lUseAutoTax") && number(getNodeValue(invoice, QStringLiteral("Tax"))) > 0)
        if (const pugi::xml_node tax = getTaxObject(invoice); tax && !extraLine(tax)) return;

    // Asked for last, because the request element joins the batch as soon as it is made; asking
    // earlier would leave an empty request behind for each order that fails.
    pugi::xml_node rq = getInvoicesElement();
    if (!rq) {
        setFailed(invoice, QStringLiteral("The order could not be added to the QuickBooks request."));
        return;
    }
    rq.append_copy(add);
    const QString id = QString::fromUtf8(rq.attribute("requestID").value());
    // The requestID now leads both ways: the row's success column lets an answer find its order,
    // and this map gives the reference number to name if that order is refused.
    m_refByRequest[id] = ref;
    setProcessed(invoice, id);
    ++m_inBatch;
    trace(QStringLiteral("Added order ") + ref + QStringLiteral(" to QB add request."));
}

bool bkwQBInvoice::fillInvoiceHeader(pugi::xml_node add, const pugi::xml_node& invoice)
{
    // A plug-in sees the element and the order as their XML texts; it may
    // give the writer a cDepositToAccount of its own.
    bk::AppServices::current().runPlugin(QStringLiteral("PROCEDURE bkwQBInvoice.fillInvoiceHeader bkwQBInvoice.cpp"), this,
                                         {xmlText(add), xmlText(invoice)});
    bkDate date;
    const QString enterDate = getNodeValue(invoice, QStringLiteral("EnterDate"));
    const QString txnDate = date.load(Value(s(enterDate))) ? QString::fromStdString(date.toYYYYMMDD("-")) : QString();
    const bool taxable = number(getNodeValue(invoice, QStringLiteral("Tax"))) > 0;
    const bool synced = appFlag("lSyncCustomersToPOS");

    QString listID;
    // Either the buyer has a customer of their own in QuickBooks, or the order goes to one of two
    // shared customers: a Tax of 4.20 picks cCustTax, a Tax of 0 picks cCustNonTax. Without a list
    // id the header stops here and addInvoice fails the order.
    if (synced) {
        const bool hasCountry = bool(invoice.child("BillToCountry").child("Name"));
        listID = getCustomerListID(invoice.child("Customer"),
                                   hasCountry ? getNodeValue(invoice, QStringLiteral("BillToCountry/Name")) : QString());
    } else {
        listID = customerKey(taxable ? appText("cCustTax", QStringLiteral("WEBTAX"))
                                     : appText("cCustNonTax", QStringLiteral("WEBNOTAX")));
    }
    if (listID.isEmpty()) return false;

    // The element order of the message description, which QuickBooks enforces.
    addRef(add, "CustomerRef", "ListID", listID);
    if (const QString cls = profileText("cSOClass").trimmed(); !cls.isEmpty()) addRef(add, "ClassRef", "FullName", cls);
    addText(add, "TxnDate", txnDate);
    addText(add, "RefNumber", salesOrderNumber(invoice));
    // Paths and parts are paired by position, so each list must keep the order name, two street
    // lines, city, state, postal code, country. The number beside each part goes to getNodeValue
    // with the path.
    const auto address = [&](const char* element, const std::array<const char*, 7>& paths) {
        static const std::array<std::pair<const char*, int>, 7> parts{
            {{"Addr1", 41}, {"Addr2", 41}, {"Addr3", 41}, {"City", 31}, {"State", 21}, {"PostalCode", 13}, {"Country", 31}}};
        pugi::xml_node a = add.append_child(element);
        for (std::size_t i = 0; i < parts.size(); ++i)
            addText(a, parts[i].first, getNodeValue(invoice, QLatin1String(paths[i]), parts[i].second));
    };
    // With synced customers, getCustomerListID has already written the billing address to the
    // customer's own record; under a shared customer the order itself must carry it.
    if (!synced)
        address("BillAddress", {"CreditCardHolderName", "BillToStreet", "BillToStreet2", "BillToCity", "BillToState",
                                "BillToPostalCode", "BillToCountry/Name"});
    address("ShipAddress", {"Recipient", "ShipToStreet", "ShipToStreet2", "ShipToCity", "ShipToState",
                            "ShipToPostalCode", "ShipToCountry/Name"});
    // Only a receipt takes a payment method; an empty one would be a
    // reference to nothing.
    if (receipt())
        if (const QString method = getNodeValue(invoice, QStringLiteral("PaymentMethod"), 31).trimmed(); !method.isEmpty())
            addRef(add, "PaymentMethodRef", "FullName", method);
    const QString taxCode = getNodeValue(invoice, QStringLiteral("Customer/DefaultTaxCode")).trimmed();
    // An untaxed order names the item Out of State. A taxed one names the customer's
    // DefaultTaxCode if lIncludeTxnSalesTaxItem is on and the code is filled; otherwise the order
    // names no tax item.
    if (!taxable)
        addRef(add, "ItemSalesTaxRef", "FullName", QStringLiteral("Out of State"));
    else if (profileFlag("lIncludeTxnSalesTaxItem") && !taxCode.isEmpty())
        addRef(add, "ItemSalesTaxRef", "FullName", taxCode);
    addText(add, "IsToBePrinted", appFlag("lSalesOrderToBePrinted") ? QStringLiteral("true") : QStringLiteral("false"));
    if (receipt()) {
        // Read after the plug-in has run, so an account it set on the writer wins over the
        // application's setting.
        const QVariant own = property("cDepositToAccount");
        const QString account = own.isValid() ? own.toString()
                                              : appText("cDepositToAccount", QStringLiteral("Undeposited Funds"));
        addRef(add, "DepositToAccountRef", "FullName", account);
    }
    return true;
}

QString bkwQBInvoice::getCustomerListID(const pugi::xml_node& customer, const QString& country)
{
    if (!m_oQBCustomer) return {};
    if (!m_oQBCustomer->cursor()) m_oQBCustomer->createCursor();
    bk::CursorPtr c = m_oQBCustomer->cursor();
    if (!c) return {};
    const auto v = [&](const char* path) { return getNodeValue(customer, QLatin1String(path)); };
    const CustomerChoice choice = chooseCustomer(*c, v("FullName"), v("Email"), "Email", "Name", "FullName");
    // Row 0 means no customer matched, so a row is appended and saved as an addition; another row
    // number is a known customer, whose fields are overwritten and saved as a change.
    const bool adding = choice.row == 0;
    const bk::RecNo row = adding ? c->append() : choice.row;
    c->goTo(row);
    m_oQBCustomer->lAdd_assign(adding);
    // Passes over a field the cursor lacks, since the cursor may come from a query or from
    // createCursor.
    const auto put = [&](const char* field, const Value& value) {
        if (c->fieldIndex(field) >= 0) c->replace(field, value);
    };
    const auto text = [](const QString& t) { return Value(s(t)); };
    put("Name", text(choice.name));
    put("BillAddressAddr1", text(v("FullName")));
    put("CompanyName", text(v("Company")));
    put("FirstName", text(v("FirstName")));
    put("LastName", text(v("LastName")));
    put("BillAddressAddr2", text(v("Street")));
    put("BillAddressAddr3", text(v("Street2")));
    put("BillAddressCity", text(v("City")));
    put("BillAddressState", text(v("State")));
    put("BillAddressPostalCode", text(v("PostalCode")));
    put("BillAddressCountry", text(country));
    put("Phone", text(v("Phone")));
    put("Fax", text(v("HomeFax")));
    put("Email", text(v("Email").trimmed().toLower()));
    put("CustomerType", text(QStringLiteral("Web")));
    // Every web customer is taxable; the transaction's sales tax item decides the tax.
    put("SalesTaxCode", text(QStringLiteral("Tax")));
    put("IsActive", Value(true));

    for (int attempt = 1;; ++attempt) {
        c->goTo(row);
        // Cleared so that nameInUse judges this attempt's error and not the one before.
        m_oQBCustomer->setCErrorText({});
        if (m_oQBCustomer->save()) {
            const QString id = m_oQBCustomer->cID();
            // The next order of this customer in the run finds the row again
            // (by address and name) and modifies it, which takes its list id
            // and the edit sequence QuickBooks now holds.
            c->goTo(row);
            if (adding) put("ListID", text(id));
            put("FullName", c->get("Name"));
            put("EditSequence", text(m_oQBCustomer->cEditSequence()));
            return id;
        }
        const QString error = m_oQBCustomer->cErrorText();
        // A taken name is retried with the next number added to the name in the row: "Ann Lee"
        // becomes "Ann Lee 2" and, if that is refused too, "Ann Lee 2 3". The tenth failed save,
        // or another kind of error, gives up. BillAddressAddr1 keeps the buyer's name without the
        // number.
        if (attempt < 10 && nameInUse(error)) {
            const QString name = QString::fromStdString(c->get("Name").toString()).trimmed();
            put("Name", text(name + QLatin1Char(' ') + QString::number(attempt + 1)));
            continue;
        }
        bk::AppServices::current().postMessage(choice.name + kCRLF + kCRLF + error + kCRLF + kCRLF +
                                               QStringLiteral("Invoice skipped."));
        m_oQBCustomer->lAdd_assign(false);
        // A customer QuickBooks never took is no row to find again.
        if (adding) c->deleteRow(row);
        return {};
    }
}

pugi::xml_node bkwQBInvoice::getInvoicesElement()
{
    if (!m_oQBSalesOrder) return {};
    // Each call passes the same document, so the requests of all orders gather in one batch.
    return m_oQBSalesOrder->getXMLRequest(QStringLiteral("Save"), m_oXML);
}

pugi::xml_node bkwQBInvoice::getLine(const pugi::xml_node& detail)
{
    const qint64 webPK = getWebPK(detail);
    auto* catalogue = qobject_cast<bkwProductCursorAdapter*>(products());
    // A detail whose web product number is 0 is written as a plain item.
    const bool group = webPK != 0 && catalogue && catalogue->isQBGroup(Value(int64_t(webPK)), QStringLiteral("productNumber"));
    trace(QStringLiteral("Web detail XML:") + kCRLF + QLatin1Char('\t') + xmlText(detail));
    const QString listID = getListID(detail);
    if (listID.isEmpty()) return {};
    // The line starts under m_lines, which addInvoice must have set, and stays there until the
    // caller moves it. The group flag decides the element and its reference together:
    // SalesOrderLineGroupAdd with ItemGroupRef, or SalesOrderLineAdd with ItemRef.
    pugi::xml_node line = m_lines.append_child(s(m_type + (group ? QStringLiteral("LineGroupAdd") : QStringLiteral("LineAdd"))).c_str());
    addRef(line, group ? "ItemGroupRef" : "ItemRef", "ListID", listID);
    const QString quantity = getNodeValue(detail, QStringLiteral("Quantity")).trimmed();
    // A zero quantity is left out rather than sent.
    if (number(quantity) != 0) addText(line, "Quantity", quantity);
    // Amount is the detail's Total, for the whole line and not per unit; a group line takes no
    // amount.
    if (!group) addText(line, "Amount", amount(getNodeValue(detail, QStringLiteral("Total"))));
    if (const QString site = profileText("cInventorySite").trimmed(); !site.isEmpty())
        addRef(line, "InventorySiteRef", "FullName", site);
    return line;
}

QString bkwQBInvoice::getListID(const pugi::xml_node& detail)
{
    if (const qint64 webPK = getWebPK(detail); webPK != 0) {
        trace(QStringLiteral("Looking up ListID by web PK: ") + QString::number(webPK));
        // A product number that leads to no key is not final; the search goes on with the detail's
        // own fields.
        if (QString key = productKey(Value(int64_t(webPK))); !key.isEmpty()) return key;
    }
    // The setting also serves as an XML element name, which is case-sensitive, and is compared
    // exactly with SKU below, so "sku" is turned into "SKU" first. A value outside the three is
    // used as written.
    QString by = appText("cMatchProductsBy", QStringLiteral("SKU"));
    for (const QString& known : {QStringLiteral("SKU"), QStringLiteral("UPC"), QStringLiteral("Name")})
        if (by.compare(known, Qt::CaseInsensitive) == 0) by = known;
    const auto lookUp = [&](const QString& element, const QString& label) -> QString {
        const QString value = getNodeValue(detail, element).trimmed();
        if (value.isEmpty()) return {};
        trace(QStringLiteral("Looking up ListID by ") + label + QStringLiteral(": ") + value);
        return productKey(Value(s(value)), element.toLower());
    };
    if (QString key = lookUp(by, by); !key.isEmpty()) return key;
    // SKU falls back to Name; UPC, Name or another field falls back to SKU. When neither finds an
    // item the id is empty, getLine yields no line and addInvoice fails the order.
    const QString alternate = by == QLatin1String("SKU") ? QStringLiteral("Name") : QStringLiteral("SKU");
    return lookUp(alternate, QStringLiteral("alternate"));
}

pugi::xml_node bkwQBInvoice::getTaxObject(const pugi::xml_node& invoice)
{
    const QString tax = getNodeValue(invoice, QStringLiteral("Tax"));
    if (number(tax) <= 0) return {};
    const QString base = appText("cSalesTaxSKU", QStringLiteral("WebTax"));
    const QString state = getNodeValue(invoice, QStringLiteral("ShipToState")).trimmed();
    // With cSalesTaxSKU WebTax and cHomeState CA, an order shipped to CA gets the SKU WebTax and
    // one shipped to NY gets WebTaxNY. An empty ship-to state is a prefix of a filled home state,
    // so it counts as home too.
    const bool home = appText("cHomeState").startsWith(state, Qt::CaseInsensitive);
    pugi::xml_node detail = m_made.append_child("InvoiceDetail");
    pugi::xml_node sku = addText(detail, "SKU", home ? base : base + state);
    addText(detail, "Total", tax);
    // For a customer whose tax code mentions fallback, the SKU just built is tried first; if it
    // finds no item, it becomes WebTaxFallback in the example above. The sku handle points into
    // detail, so the change shows in the node returned.
    if (getNodeValue(invoice, QStringLiteral("Customer/DefaultTaxCode")).contains(QLatin1String("fallback"), Qt::CaseInsensitive) &&
        getListID(detail).isEmpty())
        sku.text().set(s(base + QStringLiteral("Fallback")).c_str());
    return detail;
}

bool bkwQBInvoice::isInQB(const pugi::xml_node& invoice)
{
    // Asks by the same salesOrderNumber that fillInvoiceHeader writes as RefNumber. The two must
    // stay alike, or an order sent in an earlier run would not be recognised and would be added
    // again.
    return m_oQBSOLookup && m_oQBSOLookup->isInQB(salesOrderNumber(invoice));
}

// ---------------------------------------------------------------- the batch

QString bkwQBInvoice::batchText() const { return bk::qbxml::documentText(m_oXML); }

bool bkwQBInvoice::sendInvoices()
{
    // m_inBatch counts only orders that have a request, so a run whose orders were all in
    // QuickBooks already sends nothing.
    if (m_nProcessed == 0 || m_inBatch == 0) return emptyBatch(m_oQBCustomer ? m_oQBCustomer->cErrorText() : QString());
    trace(QStringLiteral("Added XML add request to QB") + m_type + QStringLiteral(" object."));
    submitBatch(*m_oQBSalesOrder, batchText());
    // The response is read whatever became of the submission: an empty one holds no answers, and
    // the orders still waiting are then marked as failed.
    return processResponseXML(m_oQBSalesOrder->cResponseXML());
}

bool bkwQBInvoice::processResponseXML(const QString& response)
{
    pugi::xml_document doc;
    doc.load_string(s(response).c_str());
    const std::string rsName = s(m_type + QStringLiteral("AddRs"));
    const std::string retName = s(m_type + QStringLiteral("Ret"));
    const auto rowOf = [&](const QString& key) -> Row* {
        // Column numbers start at 1 and the row's elements at 0, hence the subtraction. Only
        // waiting rows are compared, so an order settled by one answer is not found by a second
        // one with the same requestID.
        for (Row& row : m_aProcessed)
            if (waiting(row[cnInvoiceSuccess - 1]) && row[cnInvoiceSuccess - 1].toString() == key) return &row;
        return nullptr;
    };
    const auto fail = [&](Row& row, const QString& message) {
        // Overwriting the requestID ends the wait for this row, and the order leaves the processed
        // count.
        row[cnInvoiceSuccess - 1] = false;
        row[cnInvoiceErrorMsg - 1] = stamp() + QStringLiteral(": ") + message;
        --m_nProcessed;
    };
    bool any = false;
    QString refused;
    for (pugi::xml_node rs : doc.child("QBXML").child("QBXMLMsgsRs").children(rsName.c_str())) {
        const QString key = QString::fromUtf8(rs.attribute("requestID").value());
        Row* row = rowOf(key);
        // An answer whose requestID matches no waiting order is passed over.
        if (!row) continue;
        if (bk::qbxml::answerWritten(rs, retName.c_str())) {
            (*row)[cnInvoiceSuccess - 1] = true;
            any = true;
            continue;
        }
        fail(*row, bk::qbxml::withoutTripleBlanks(QString::fromUtf8(rs.attribute("statusMessage").value())));
        // Only the first refusal is kept, to be named in the message for the orders left without
        // an answer.
        if (refused.isEmpty()) refused = m_refByRequest[key];
    }
    // QuickBooks stops at the first order it refuses; the orders after it
    // got no answer and were not written.
    const QString unanswered =
        !refused.isEmpty() ? QStringLiteral("Not processed: QuickBooks stopped at the refused order ") + refused + QLatin1Char('.')
        : !m_cErrorText.isEmpty() ? m_cErrorText
                                  : QStringLiteral("Not processed: QuickBooks did not answer for the order.");
    // Say orders 101, 102 and 103 were sent and 102 was refused: 101 now holds true, 102 has
    // QuickBooks' status message, and 103 still holds its requestID and gets the text naming 102.
    // With no refusal the writer's error text is used if there is one. After this loop no row is
    // left waiting.
    for (Row& row : m_aProcessed)
        if (waiting(row[cnInvoiceSuccess - 1])) fail(row, unanswered);
    // True once one order was written, even if others failed; the rows hold the outcome of each.
    return any;
}
