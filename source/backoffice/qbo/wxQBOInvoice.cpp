/*
 * Turns one web order part, handed over as XML, into one saved sales receipt. sendInvoice reads
 * the part into a record, adds the ids of customer, payment method and tax code, looks for a
 * receipt with the same document number and, if there is none, fills a new receipt with its lines
 * and saves it. Unknown payment methods and shipping items are refused before that, so such a part
 * books nothing. The product table is shared by the shipping look-up and the details, so its
 * current row changes along the way.
 */
#include "wxQBOInvoice.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkXMLSerializer.h"
#include "bkwProductCursorAdapter.h"
#include "webtext.h"
#include "wxQBOCustomer.h"
#include "wxQBOPaymentMethod.h"
#include "wxQBOSalesReceipt.h"
#include "wxQBOSalesReceiptLine.h"

#include <memory>
#include <sstream>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

// Numbers go through toString, so a key held as a number and one held as text give the same
// digits; null gives an empty string.
QString text(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    if (v.isNull()) return {};
    return QString::fromStdString(v.toString()).trimmed();
}

// Text that is no number gives 0, so an order without a shipping amount counts as one with no
// shipping charge.
double number(const Value& v) { return v.isNumeric() ? v.toDouble() : text(v).toDouble(); }

// Objects the writer makes for one order and releases after it.
struct Released {
    // The smart pointer must end these objects through their own release(), not with a plain
    // delete.
    void operator()(bkCustom* o) const
    {
        if (o) o->release();
    }
};
template <typename T>
using Made = std::unique_ptr<T, Released>;

// The caller owns the result. An object of another type than T is deleted here, so the pointer is
// either usable or empty and one null test is enough.
template <typename T>
Made<T> make(const char* key)
{
    QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
    T* typed = qobject_cast<T*>(o);
    if (!typed && o) delete o;
    return Made<T>(typed);
}

} // namespace

wxQBOInvoice::wxQBOInvoice(QObject* parent) : bkwInvoiceSingle(parent) { m_name = QStringLiteral("wxQBOInvoice"); }

wxQBOInvoice::~wxQBOInvoice() = default;

bool wxQBOInvoice::init(const QVariantList& values)
{
    if (!bkwInvoiceSingle::init(values)) return false;
    // Looked up once at start and kept, so that sending an order needs no customer query of its
    // own.
    if (Made<wxQBOCustomer> customer = make<wxQBOCustomer>("qboCustomer"))
        m_cCustomerId = customer->getIdByDisplayName(bk::catalog::settingText("oApp", "cCustTax").trimmed());
    return true;
}

void wxQBOInvoice::afterGetObjectRef(const QString& key, QObject* member)
{
    // The switch is set on a newly made product object before the base class handles it.
    if (member && lIsNewObjRef() && key == QLatin1String("product"))
        if (auto* p = qobject_cast<bkwProductCursorAdapter*>(member)) p->setLAllProducts(true);
    bkwInvoiceSingle::afterGetObjectRef(key, member);
}

bkwProductCursorAdapter* wxQBOInvoice::products()
{
    return qobject_cast<bkwProductCursorAdapter*>(getObjectRef(QStringLiteral("product")));
}

// True means the receipt is in QuickBooks Online, whether saved now or found there already; on
// false m_cErrorText holds the reason.
bool wxQBOInvoice::sendInvoice(const pugi::xml_node& invoice)
{
    m_cErrorText.clear();
    Made<wxQBOPaymentMethod> methods = make<wxQBOPaymentMethod>("qboPayMeth");
    Made<wxQBOSalesReceipt> receipt = make<wxQBOSalesReceipt>("qboSalesReceipt");
    bkwProductCursorAdapter* table = products();
    if (!methods || !receipt || !table) {
        m_cErrorText = QStringLiteral("The QuickBooks Online objects cannot be made.");
        return false;
    }

    std::ostringstream xml;
    invoice.print(xml, "", pugi::format_raw);
    bkXMLSerializer reader;
    const RecordPtr top = asRecord(reader.deserializeXML(xml.str()));
    const RecordPtr order = top ? asRecord(top->get("Invoice")) : nullptr;
    if (!order) {
        m_cErrorText = QStringLiteral("The order cannot be read.");
        return false;
    }

    // The plugin gets the receipt and the order before the derived values are set: a BillToName,
    // CustomerId or docnumber it puts into the order is overwritten below.
    AppServices::current().runPlugin(QStringLiteral("wxQBOInvoice.sendInvoice"), this,
                                     {QVariant::fromValue<QObject*>(receipt.get()),
                                      QObjectAdapter::toVariant(Value(std::static_pointer_cast<Object>(order)))});

    // Prefix "W" and invoice number 1001 give "W1001". The same text is stored in the order and
    // searched for below; if the two differed, a part sent again would not be recognised.
    const QString docNumber =
        bk::catalog::settingText("oApp", "cSalesOrderPrefix").trimmed() + text(order->get("InvoiceNumber"));
    // The outer trim removes the joining blank when the first or the last name is empty.
    order->set("BillToName", Value((text(order->get("FirstName")) + QLatin1Char(' ') + text(order->get("LastName")))
                                       .trimmed()
                                       .toStdString()));
    order->set("CustomerId", Value(m_cCustomerId.toStdString()));
    order->set("docnumber", Value(docNumber.toStdString()));
    // The deposit account is optional: without a valid property the order gets no depositAcctID.
    if (const QVariant deposit = QObjectAdapter::readProperty(this, "cDepositToAccountId"); deposit.isValid())
        order->set("depositAcctID", Value(deposit.toString().trimmed().toStdString()));

    const QString method = text(order->get("PaymentMethod"));
    const QString methodId = methods->getIdByName(method);
    // "-1" also stands for several methods of the same name, so an ambiguous name stops the order
    // just as an unknown one does.
    if (methodId == QLatin1String("-1")) {
        m_cErrorText = QStringLiteral("Unknown Payment Method: ") + method;
        return false;
    }
    order->set("PaymentMethodId", Value(methodId.toStdString()));
    const QString taxCode = bk::catalog::settingText("oBackOfficeApp", "cTaxCodeId").trimmed();
    if (!taxCode.isEmpty()) order->set("TaxCodeId", Value(taxCode.toStdString()));

    // A receipt without its shipping line would be booked with a wrong total.
    const double shipping = number(order->get("Shipping"));
    const QString shippingItem = bk::catalog::settingText("oBackOfficeApp", "cShippingItem").trimmed();
    AppServices::current().trace(QStringLiteral("Shipping amount = ") + QString::number(shipping, 'f', 2), m_name,
                                 false, true);
    AppServices::current().trace(QStringLiteral("Shipping item = ") + shippingItem, m_name, false, true);
    // The look-up runs only for a positive charge, so orders without shipping need no shipping
    // item. Anything but exactly one match is refused.
    if (shipping > 0 && table->queryBySKU(shippingItem) != 1) {
        m_cErrorText = QStringLiteral("Shipping item ") + shippingItem + QStringLiteral(" not found.");
        return false;
    }
    // Read now: the details' look-ups move the product table.
    const qint64 shippingKey = shipping > 0 ? text(table->getValue(QStringLiteral("posPK"))).toLongLong() : 0;
    const QString shippingName = shipping > 0 ? text(table->getValue(QStringLiteral("name"))) : QString();

    // A part sent again after a lost answer or a cleared error must not be
    // booked twice: its receipt is found by the document number.
    const int existing = receipt->queryByDocNumber(docNumber);
    // A failed look-up must not pass for "no receipt": saving after it could book the part a
    // second time.
    if (existing < 0) {
        m_cErrorText = receipt->cErrorText();
        return false;
    }
    // Nothing is posted here, so the markups show the look-up's request and answer.
    if (existing > 0) {
        m_cRequestMarkup = receipt->m_cRequest;
        m_cResponseMarkup = receipt->m_cResponse;
        return true;
    }

    // new_() comes first, as it puts the receipt and its line object into add mode. typedRecord
    // then keeps just the order fields that the receipt's cursor knows.
    receipt->new_();
    receipt->setRecord(receipt->typedRecord(order));
    // The reader gives the one InvoiceDetail of a part as Details itself.
    const Value details = [&] {
        const Value holder = order->get("Details");
        const RecordPtr record = asRecord(holder);
        return record && record->hasProperty("InvoiceDetail") ? record->get("InvoiceDetail") : holder;
    }();
    order->remove("Details");
    addDetails(receipt.get(), details);

    if (shipping > 0) {
        wxQBOSalesReceiptLine* lines = receipt->oSRLine();
        lines->m_nLineNum += 1;
        auto line = Record::make();
        line->set("posPK", Value(int64_t(shippingKey)));
        line->set("name", Value(shippingName.toStdString()));
        line->set("quantity", Value(int64_t(1)));
        line->set("price", Value(shipping));
        line->set("total", Value(shipping));
        lines->insert(line);
    }

    // Request and answer are copied before the result is judged, so a failed save can be looked
    // into as well.
    const bool ok = receipt->save();
    m_cRequestMarkup = receipt->m_cRequest;
    m_cResponseMarkup = receipt->m_cResponse;
    if (!ok) m_cErrorText = receipt->cErrorText();
    return ok;
}

// Returns false only when there is no line object; empty details simply add no lines. The records
// passed in are changed, as the product's key and tax code are written into them.
bool wxQBOInvoice::addDetails(wxQBOSalesReceipt* receipt, const Value& details)
{
    wxQBOSalesReceiptLine* lines = receipt ? receipt->oSRLine() : nullptr;
    if (!lines) return false;
    std::vector<RecordPtr> list;
    // The collection counts from 1. Entries that are no records are dropped before numbering, so
    // the line numbers have no gaps.
    if (const auto many = asCollection(details)) {
        for (int i = 1; i <= many->count(); ++i)
            if (const RecordPtr one = asRecord(many->item(i))) list.push_back(one);
    } else if (const RecordPtr one = asRecord(details)) {
        list.push_back(one);
    }
    bkwProductCursorAdapter* table = products();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Set before the insert, which takes LineNum from it when the detail brings none of its
        // own.
        lines->m_nLineNum = int(i + 1);
        const RecordPtr detail = list[i];
        if (detail->hasProperty("fkProduct")) {
            const qint64 key = text(detail->get("fkProduct")).toLongLong();
            detail->set("fkProduct", Value(int64_t(key)));
            // A product that is not found exactly once adds neither posPK nor TaxCode, yet the
            // detail is still inserted, so its amount is not lost from the receipt.
            if (table && table->queryByPK(key) == 1) {
                detail->set("posPK", Value(int64_t(text(table->getValue(QStringLiteral("posPK"))).toLongLong())));
                const Value taxable = table->getValue(QStringLiteral("taxable"));
                detail->set("TaxCode", Value(std::string(taxable.toBool() ? "TAX" : "NON")));
            }
        }
        lines->insert(detail);
    }
    return true;
}
