/*
 * Turns web invoices into order elements of one document and imports that document into ARS.
 * addInvoice passes over an order ARS already holds, builds a new one in a scratch document and
 * copies it into m_document once every line is accepted. sendInvoices saves a masked copy, imports
 * the full document and then calls checkTotals, which can turn a success into a failure and delete
 * the order. The rows of m_aProcessed and the count m_nProcessed carry the outcome between these
 * steps.
 */
#include "bkwARSInvoice.h"

#include "AppServices.h"
#include "ArsContainer.h"
#include "ArsSalesOrderImport.h"
#include "CatalogSettings.h"
#include "Value.h"
#include "bkObjectFactory.h"
#include "bkXMLBuilder.h"
#include "SqliteDatabase.h"
#include "bkRuntimeError.h"
#include "bkwARSReaders.h"
#include "bkwProductCursorAdapter.h"
#include "textutils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sstream>

using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace bk::ars {

const char* bkwInvoice::kImportFailed = "ARS sales-order import failed.";

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString profileText(const char* name, const QString& fallback = {}) { return settingText("oBackOfficeApp", name, fallback); }
QString appText(const char* name, const QString& fallback = {}) { return settingText("oApp", name, fallback); }

// With the prefix W, invoice 1234 becomes order W1234. alreadySynced, fillInvoiceHeader and
// checkTotals all start the number with this prefix; if one of them differed, an imported order
// would not be found again.
QString orderPrefix() { return appText("cSalesOrderPrefix", QStringLiteral("W")).trimmed(); }

// The tax line goes with a BigCommerce store that computes the tax.
bool storeComputesTax()
{
    // init demands a tax item under the same condition that makes addInvoice write the tax line,
    // so the two must keep sharing this test.
    return appText("cWebApp").trimmed().compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0 &&
           settingFlag("oWebApp", "lUseAutoTax");
}

QString stripPhone(QString phone)
{
    // "(555) 123-4567" becomes "5551234567". Other characters, such as a plus sign or letters,
    // stay.
    static const QRegularExpression marks(QStringLiteral("[()./\\- ]"));
    return phone.remove(marks);
}

QString phoneForm(const QString& digits)
{
    // "5551234567" becomes "555-123-4567"; characters after the tenth are dropped. An empty text
    // would give "--", so callers test for empty first.
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 3) + QLatin1Char('-') + digits.mid(6, 4);
}

QString masked(const QString& number)
{
    // A 16-digit number becomes twelve X and its last four digits. A text of four characters or
    // fewer comes back unchanged.
    if (number.size() <= 4) return number;
    return QString(number.size() - 4, QLatin1Char('X')) + number.right(4);
}

QString xmlText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "  ");
    return QString::fromStdString(out.str());
}

void set(pugi::xml_node n, const char* name, const QString& value)
{
    // append_attribute adds without looking for an existing attribute of that name, so call this
    // once per name and node. To change a value already there, go through attribute(), as
    // markCourse does for itemcode.
    n.append_attribute(name).set_value(value.toStdString().c_str());
}

QString amountText(bk::Currency c) { return QString::fromStdString(bkXMLBuilder::textOf(Value(c))); }

// A fresh lookup of the ARS container, read now.
template <typename T>
std::unique_ptr<T, void (*)(T*)> lookup(const char* className)
{
    // The caller owns the result, and the deleter hands it back through release(). It is null when
    // the object is not of type T, so each caller tests it before use.
    auto* o = qobject_cast<T*>(bkObjectFactory::instance().make(QLatin1String(className)));
    if (o) o->query();
    return {o, [](T* p) {
                if (p) p->release();
            }};
}

} // namespace

bkwInvoice::bkwInvoice(QObject* parent) : bkwInvoiceMulti(parent)
{
    m_name = QStringLiteral("bkwInvoice");
}

bkwInvoice::~bkwInvoice()
{
    // The QPointer turns null if the adapter was destroyed elsewhere, so release() is not called
    // on a dead object.
    if (m_oProducts) m_oProducts->release();
}

bool bkwInvoice::init(const QVariantList& values)
{
    if (!bkwInvoiceMulti::init(values)) return false;
    if (storeComputesTax() && profileText("cTaxItem", QStringLiteral("BCAutoTax")).trimmed().isEmpty()) {
        bk::AppServices::current().postMessage(
            QStringLiteral("AutoTax item for ARS/V6 is not configured. Unable to sync orders."));
        return false;
    }
    return true;
}

pugi::xml_node bkwInvoice::orders()
{
    // Creates the root on first use and returns the same one afterwards, so addInvoice can call
    // this for each order.
    pugi::xml_node root = m_document.child("orders");
    return root ? root : m_document.append_child("orders");
}

void bkwInvoice::trace(const QString& message)
{
    // The import's steps are always logged, tracing on or off.
    bk::AppServices::current().logMessage(message, QStringLiteral("bkwDataARS.bkwInvoice.sendInvoices"));
}

bool bkwInvoice::alreadySynced(const pugi::xml_node& invoice)
{
    const bk::Value number((orderPrefix() + getNodeValue(invoice, QStringLiteral("InvoiceNumber")).trimmed())
                               .toUpper()
                               .toStdString());
    // Made fresh: an order imported since must be seen.
    auto orders = lookup<bkwSOCtlgCursorAdapter>("bkwSOCtlgCursorAdapter");
    // The sale headers are queried only when no sales order matches, which saves a second read of
    // the container for orders found here.
    if (orders && orders->seek(number, QStringLiteral("orderno"))) return true;
    auto sales = lookup<bkwSaleHdrCursorAdapter>("bkwSaleHdrCursorAdapter");
    return sales && sales->seek(number, QStringLiteral("orderno"));
}

void bkwInvoice::addItem(pugi::xml_node items, const QString& code, const QString& quantity, const QString& price,
                         const QString& netSale)
{
    // One quantity serves as both ordered and shipped. The item is appended last, and addInvoice
    // relies on that when it reaches for items.last_child().
    pugi::xml_node item = items.append_child("item");
    set(item, "itemcode", code);
    set(item, "ordqty", quantity);
    set(item, "shipqty", quantity);
    set(item, "price", price);
    set(item, "netsale", netSale);
}

void bkwInvoice::addInvoice(const pugi::xml_node& invoice)
{
    bkwInvoiceMulti::addInvoice(invoice);
    pugi::xml_node root = orders();
    if (alreadySynced(invoice)) {
        // An order already in ARS is reported as a success but gets no order element, so sending
        // the same invoice again does not import it twice.
        addProcessed(invoice);
        // The cn column numbers count from 1 and the row from 0, hence the minus 1 here and in
        // checkTotals.
        lastRow()[cnInvoiceSuccess - 1] = true;
        ++m_nProcessed;
        return;
    }
    // Built apart from m_document: when a line fails below, the early return discards the scratch
    // and no half-filled order reaches the import.
    pugi::xml_document scratch;
    pugi::xml_node order = scratch.append_child("order");
    pugi::xml_node items = order.append_child("items");
    fillInvoiceHeader(order, invoice);

    auto codes = lookup<bkwItemcodeCursorAdapter>("bkwItemcodeCursorAdapter");
    for (pugi::xml_node line : invoice.child("Details").children("InvoiceDetail")) {
        const QString sku = getNodeValue(line, QStringLiteral("SKU"));
        // ARS item codes are 15 characters: a longer SKU is checked on them.
        const QString code = sku.toUpper().left(15);
        // One unknown SKU fails the whole order, and so does an item lookup that could not be
        // made. A SKU of 18 characters is found by its first 15.
        if (!codes || !codes->seek(Value(code.toStdString()), QStringLiteral("itemcode"))) {
            setFailed(invoice, QStringLiteral("SKU ") + sku + QStringLiteral(" not present in ARS item table."));
            return;
        }
        // The SKU is written in full, not the shortened code used for the check. markCourse may
        // replace it afterwards.
        addItem(items, sku, getNodeValue(line, QStringLiteral("Quantity")), getNodeValue(line, QStringLiteral("Price")),
                getNodeValue(line, QStringLiteral("Total")));
        // These two steps must follow addItem, because last_child() is then the item of this very
        // line.
        if (line.child("Notes")) set(items.last_child(), "notes", getNodeValue(line, QStringLiteral("Notes")));
        if (line.child("AttributeText")) markCourse(items.last_child(), line);
    }

    const QString one = QStringLiteral("1");
    const QString shipping = getNodeValue(invoice, QStringLiteral("Shipping"));
    // Shipping is charged in one place only: as an item here, or as the freight attribute that
    // fillInvoiceHeader writes under the same flag. A shipping amount of 0 gets no line.
    if (!settingFlag("oBackOfficeApp", "lUseHeaderShipping") && amount(shipping.toStdString()).units > 0)
        addItem(items, profileText("cShippingItem", QStringLiteral("SHIPPING")), one, shipping, shipping);
    const QString taxItem = profileText("cTaxItem", QStringLiteral("BCAutoTax"));
    if (storeComputesTax() && !taxItem.trimmed().isEmpty()) {
        // Written also when the amount is 0, so ARS sees the store's tax was none.
        QString tax = property("lNoTax").toBool() ? QStringLiteral("0") : getNodeValue(invoice, QStringLiteral("Tax"));
        // A missing or blank Tax node counts as 0. With lNoTax set, the invoice's own tax is not
        // read at all.
        if (tax.trimmed().isEmpty()) tax = QStringLiteral("0");
        addItem(items, taxItem, one, tax, tax);
    }
    // Both amounts are added in whole currency units, which avoids rounding. A credit of 5.00 and
    // a promotion of 2.50 give a single line of minus 7.50.
    const bk::Currency credit =
        bk::Currency::fromUnits(amount(getNodeValue(invoice, QStringLiteral("Credit")).toStdString()).units +
                                amount(getNodeValue(invoice, QStringLiteral("StorePromotionDiscount")).toStdString()).units);
    if (credit.units > 0) {
        const QString minus = QStringLiteral("-") + amountText(credit);
        addItem(items, appText("cCreditItem"), one, minus, minus);
    }

    pugi::xml_node added = root.append_copy(order);
    pugi::xml_document shown;
    pugi::xml_node copy = shown.append_copy(added);
    // Only the copy kept as request markup is masked. The order in m_document keeps its number as
    // written, since the import works from that.
    if (pugi::xml_attribute cc = copy.attribute("ccno")) cc.set_value(masked(QString::fromUtf8(cc.value())).toStdString().c_str());
    m_cRequestMarkup = xmlText(copy);
    // Comes last, so an order is marked processed only once it is in the document.
    setProcessed(invoice);
}

void bkwInvoice::fillInvoiceHeader(pugi::xml_node order, const pugi::xml_node& invoice)
{
    const auto value = [&](const char* path) { return getNodeValue(invoice, QLatin1String(path)); };
    const QString homeState = appText("cHomeState");
    // Decides which general customer account an order without a customer number goes to. The state
    // is compared over the length of the home state; with no home state set, both sides are empty
    // and the order counts as taxable.
    const bool taxable = value("ShipToState").left(homeState.size()) == homeState;
    const bool ffl = value("isFFLOrder").trimmed() == QLatin1String("Y");
    // Its result is not used, but the plugin receives this object and can set properties on it.
    // cARNo is read further down and lNoTax later in addInvoice, so the call must stay ahead of
    // both.
    bk::AppServices::current().runPlugin(QStringLiteral("bkwDataARS.bkwInvoice.fillInvoiceHeader"), this);

    const QString payment = value("PaymentMethod");
    // "PayPal Express" becomes the terms "PAYPAL EXPRESS"; other payment methods take the terms
    // from the profile.
    const QString terms = payment.toUpper().startsWith(QLatin1String("PAYPAL"))
                              ? payment.toUpper()
                              : profileText("cTerms", QStringLiteral("Web Payment"));

    const QString recipient = value("Recipient");
    QString firstNames, lastName = recipient;
    const int blank = int(recipient.lastIndexOf(QLatin1Char(' ')));
    // Split at the last blank: "Mary Ann Smith" gives "Mary Ann" and "Smith". A single word is all
    // last name, and an FFL order keeps the whole recipient there.
    if (blank >= 0 && !ffl) {
        firstNames = recipient.left(blank);
        lastName = recipient.mid(blank + 1);
    }
    if (lastName.startsWith(QLatin1String("Bad FFL data"))) lastName += QStringLiteral(" (see UDF notes)");

    const QString known = value("Customer/customerNumber").trimmed();
    // Generic means that the web order names no ARS customer. Such an order goes to cARNo if that
    // is set, else to the taxable or non-taxable web account, and carries its addresses with it.
    const bool generic = known.isEmpty();
    QString arno, clerk, mail;
    if (!generic) {
        arno = known;
        clerk = value("Customer/repCode").trimmed();
        mail = value("Customer/mailNumber").trimmed();
    } else if (!property("cARNo").toString().trimmed().isEmpty()) {
        arno = property("cARNo").toString().trimmed();
    } else {
        arno = taxable ? appText("cCustTax", QStringLiteral("WEBTAX")) : appText("cCustNonTax", QStringLiteral("WEBNOTAX"));
    }
    // Applies to known customers without a rep code as well as to generic orders.
    if (clerk.isEmpty()) clerk = profileText("cClerk");
    const QString shipPhone = stripPhone(value("ShipToPhone"));
    // The bare digits are used as the mail number; phoneForm adds dashes only for the phone
    // attributes.
    if (mail.isEmpty()) mail = shipPhone;
    const QString billPhone = stripPhone(value("BillToPhone"));

    set(order, "arno", arno);
    set(order, "orderno", orderPrefix() + value("InvoiceNumber").trimmed());
    set(order, "clerkno", clerk);
    set(order, "mailno", mail);
    // Only the first ten characters are parsed, so a time after the date is ignored. A date that
    // cannot be read leaves orderdate empty.
    const QDate entered = QDate::fromString(value("EnterDate").left(10), Qt::ISODate);
    const auto dateText = [](const QDate& d) {
        return QString::fromStdString(bkXMLBuilder::textOf(Value(bk::Date::fromYmd(d.year(), d.month(), d.day()))));
    };
    set(order, "orderdate", entered.isValid() ? dateText(entered) : QString());
    if (generic) set(order, "shipdate", dateText(QDate::currentDate()));
    set(order, "shipvia", value("ShipMethodDescription"));
    // A blank line separates the customer's notes from the merchant's. It is left out when the
    // customer wrote none, so the text does not begin with empty lines.
    const QString notes = value("Notes");
    set(order, "notes", notes + (notes.isEmpty() ? QString() : kCRLF + kCRLF) + value("merchantNotes"));
    set(order, "terms", terms);
    QString card = value("CreditCard").toUpper();
    if (card.startsWith(QLatin1String("AMERICAN EXPRESS"))) card = QStringLiteral("AMEX");
    set(order, "cctype", card);
    // Only with these terms does ARS authorise the card itself and need it whole.
    const bool cardTerms = terms == QLatin1String("CREDIT CARD");
    // Blanks are removed before masking; otherwise they would count among the characters masked()
    // measures.
    const QString number = value("Customer/CreditCardNumber").remove(QLatin1Char(' '));
    // The comparison is exact, capitals included. Under any other terms only the masked number
    // goes along, without expiry date or billing address check.
    if (cardTerms) {
        set(order, "ccno", number);
        set(order, "ccexpdate", value("Customer/CreditCardExpiration"));
        set(order, "avsaddress", value("BillToStreet"));
        set(order, "avszip", value("BillToPostalCode"));
    } else if (!number.isEmpty()) {
        set(order, "ccno", masked(number));
    }
    if (settingFlag("oBackOfficeApp", "lUseHeaderShipping")) set(order, "freight", value("Shipping"));
    // For a known customer the order ends here, with no names, phones or addresses written from
    // the web order.
    if (!generic) return;
    using Copied = std::initializer_list<std::pair<const char*, const char*>>;
    // Each pair is the attribute name and the path it is read from. These attributes are written
    // even when empty, unlike the phones and recipient names, which are left out.
    const auto copy = [&](Copied attributes) {
        for (const auto& [name, path] : attributes) set(order, name, value(path));
    };
    copy({{"email", "Email"}, {"fname", "FirstName"}, {"name", "LastName"}, {"address1", "BillToStreet"},
          {"address2", "BillToStreet2"}, {"city", "BillToCity"}, {"state", "BillToState"}, {"zip", "BillToPostalCode"},
          {"country", "BillToCountry/Name"}});
    if (!billPhone.isEmpty()) set(order, "phone", phoneForm(billPhone));
    if (!firstNames.isEmpty()) set(order, "sfname", firstNames);
    if (!lastName.isEmpty()) set(order, "sname", lastName);
    copy({{"saddr1", "ShipToStreet"}, {"saddr2", "ShipToStreet2"}, {"scity", "ShipToCity"}, {"sstate", "ShipToState"},
          {"szip", "ShipToPostalCode"}, {"scntry", "ShipToCountry/Name"}});
    if (!shipPhone.isEmpty()) set(order, "sphone", phoneForm(shipPhone));
}

void bkwInvoice::markCourse(pugi::xml_node item, const pugi::xml_node& line)
{
    // The products are queried once and kept for later lines and orders. lAllProducts has to be
    // set before that query.
    if (!m_oProducts) {
        m_oProducts = qobject_cast<::bkwProductCursorAdapter*>(
            bkObjectFactory::instance().make(QStringLiteral("bkwProductCursorAdapter")));
        if (!m_oProducts) return;
        m_oProducts->setProperty("lAllProducts", true);
        m_oProducts->query();
    }
    const bk::CursorPtr c = m_oProducts->cursor();
    if (!c) return;
    const int64_t productNumber = int64_t(bk::val(getNodeValue(line, QStringLiteral("Product/ProductNumber")).toStdString()));
    const std::string sku = getNodeValue(line, QStringLiteral("SKU")).toUpper().trimmed().toStdString();
    int64_t family = 0;
    try {
        const bk::CursorPtr f =
            m_oProducts->connection().select("select pk from family where productNumber = ?1", {Value(productNumber)});
        // The family's pk is needed because product rows refer to it in fkFamily. It stays 0 when
        // the number is unknown, and the line then remains an ordinary item, as it does when the
        // select fails.
        if (f && f->reccount()) family = f->value(1, 0).toInt();
    } catch (const bkRuntimeError&) {
        return;
    }
    if (family == 0) return;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r) || c->value(r, "fkFamily").toInt() != family) continue;
        if (QString::fromStdString(c->value(r, "sku").toString()).trimmed().toUpper().toStdString() != sku) continue;
        // The first row with this family and SKU decides. If its posPK does not start with COURSE,
        // the item is left as addItem wrote it.
        if (!QString::fromStdString(c->value(r, "posPK").toString()).startsWith(QLatin1String("COURSE"))) return;
        // stripUniqueSKU takes no row, so the adapter must first stand on the matching record.
        m_oProducts->goto_(Value(int64_t(r)));
        item.attribute("itemcode").set_value(
            static_cast<::bkwProductCursorAdapter*>(m_oProducts.data())->stripUniqueSKU().trimmed().toStdString().c_str());
        set(item, "course", QString::fromStdString(c->value(r, "name").toString()).trimmed());
        return;
    }
}

QString bkwInvoice::maskedDocument() const
{
    pugi::xml_document copy;
    // Masking works on a copy, because sendInvoices still imports m_document after writing this
    // text.
    copy.reset(m_document);
    for (pugi::xml_node order : copy.child("orders").children("order"))
        if (pugi::xml_attribute cc = order.attribute("ccno"))
            cc.set_value(masked(QString::fromUtf8(cc.value())).toStdString().c_str());
    std::ostringstream out;
    copy.save(out, "  ");
    return QString::fromStdString(out.str());
}

bool bkwInvoice::sendInvoices()
{
    if (m_nProcessed == 0) return true;
    orders();
    const QString xmlPath = appText("cXMLPath");
    QFile saved(QDir(xmlPath).filePath(QStringLiteral("ARSInvoices.xml")));
    // The file is a record only: if it cannot be opened, the import goes on. Being written first,
    // it is also there when the import fails.
    if (saved.open(QIODevice::WriteOnly | QIODevice::Truncate)) saved.write(maskedDocument().toUtf8());
    saved.close();

    const QString container = currentContainer();
    trace(QStringLiteral("IMS database opened."));
    // containerFile is given the folder of the current container, so the import works in the data
    // folder in use.
    std::unique_ptr<ArsSalesOrderImport> import = makeImport(containerFile(QFileInfo(container).path()));
    const bool ok = import->processXml(m_document);
    if (!ok) {
        // The caller gets the fixed message, while the importer's own error text goes to the log.
        m_cErrorText = QLatin1String(kImportFailed);
        trace(QStringLiteral("Sales Order import failed: ") + import->errorText());
    } else {
        trace(QStringLiteral("Sales Order import completed."));
    }
    // Also runs after a failed import; an order that did not reach ARS is not found there and is
    // passed over.
    checkTotals();
    return ok;
}

void bkwInvoice::checkTotals()
{
    if (!settingFlag("oBackOfficeApp", "lCheckOrderTotals")) return;
    // Both lookups are queried at this point, after the import, so they include the orders just
    // written.
    auto totals = lookup<bkwSOtotalCursorAdapter>("bkwSOtotalCursorAdapter");
    auto orders = lookup<bkwSOCtlgCursorAdapter>("bkwSOCtlgCursorAdapter");
    if (!totals || !orders) return;
    for (Row& row : m_aProcessed) {
        // Only a stored boolean true is checked. An empty value or one of another type means the
        // order was not reported as imported.
        const QVariant& success = row[cnInvoiceSuccess - 1];
        if (success.typeId() != QMetaType::Bool || !success.toBool()) continue;
        const QString invoiceText = QString::number(row[cnInvoiceNumber - 1].toLongLong());
        const QString orderNo = (orderPrefix() + invoiceText).toUpper();
        const Value key(orderNo.toStdString());
        // The seek also places orders on the record that delete_() removes further down, so
        // nothing may move it in between.
        if (!totals->seek(key, QStringLiteral("orderNo")) || !orders->seek(key, QStringLiteral("orderno"))) continue;
        pugi::xml_node web;
        for (const pugi::xml_node& n : m_oWebInvoices)
            if (!web && getNodeValue(n, QStringLiteral("InvoiceNumber")).startsWith(invoiceText)) web = n;
        if (!web) continue;
        // Converting the ARS total from double to currency lets the two totals be compared
        // exactly.
        const bk::Currency arsTotal = bk::Currency::fromDouble(totals->getValue(QStringLiteral("total")).toDouble());
        const bk::Currency webTotal = amount(getNodeValue(web, QStringLiteral("Total")).toStdString());
        if (arsTotal == webTotal) continue;
        const QString wx = amountText(webTotal), v6 = amountText(arsTotal);
        // The order changes from success to failure with a warning, so the count of processed
        // orders must drop by one as well.
        row[cnInvoiceSuccess - 1] = false;
        row[cnInvoiceWarning - 1] = true;
        row[cnInvoiceErrorMsg - 1] = QStringLiteral("Failed order total verification:") + kCRLF +
                                     QStringLiteral("  Wexmora total: ") + wx + kCRLF + QStringLiteral("  V6 total: ") + v6;
        --m_nProcessed;
        // A failed delete changes only the wording of the log entry; the row is marked as failed
        // either way.
        const bool deleted = orders->delete_();
        bk::AppServices::current().sysLogMessage((deleted ? QStringLiteral("Deleted") : QStringLiteral("Unable to delete")) +
                                                 QStringLiteral(" incomplete ARS SO ") + orderNo.trimmed() +
                                                 QStringLiteral(": WXTotal = ") + wx + QStringLiteral("; V6Total = ") + v6);
    }
}

} // namespace bk::ars
