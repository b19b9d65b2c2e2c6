/*
 * Sends one web order, given as XML, to Axis as a sales order. sendInvoice turns the XML into a
 * record, adjusts its fields, takes the lines out and has addDetails convert them with the detail
 * object into the order's aDetails; the order object then saves the whole. Order and detail
 * objects are reused between calls, so each call starts a new order row and empties the lines.
 * Request, response and error text are left in members for the caller.
 */
#include "bkwAxisInvoice.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "axisSalesOrder.h"
#include "axisSalesOrderDetail.h"
#include "bkwJSONSerializer.h"
#include "webtext.h"

#include <sstream>

using namespace bk;
using bk::catalog::setting;
using bk::catalog::settingText;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

// An object gives an empty text, as null does, rather than some written form of the object.
QString textOf(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    if (v.isNull() || v.isObject()) return {};
    return QString::fromStdString(v.toString()).trimmed();
}

} // namespace

namespace bkwDataAxis {

bkwInvoice::bkwInvoice(QObject* parent) : ::bkwInvoiceSingle(parent) { m_name = QStringLiteral("bkwInvoice"); }

bkwInvoice::~bkwInvoice() = default;

// Null when the object is not an axisSalesOrder; sendInvoice then stops before reading the order.
axisSalesOrder* bkwInvoice::oSalesOrder()
{
    return qobject_cast<axisSalesOrder*>(getObjectRef(QStringLiteral("axisSalesOrder"), QStringLiteral("oSalesOrder")));
}

axisSalesOrderDetail* bkwInvoice::oSalesOrderDetail()
{
    return qobject_cast<axisSalesOrderDetail*>(
        getObjectRef(QStringLiteral("axisSalesOrderDetail"), QStringLiteral("oSalesOrderDetail")));
}

// The order must already hold its record, because line notes are added to the order's own notes.
bool bkwInvoice::addDetails(axisSalesOrder* order, const std::vector<RecordPtr>& lines)
{
    axisSalesOrderDetail* detail = oSalesOrderDetail();
    if (!order || !detail) return true;
    order->aDetails.clear();
    order->aDetails.reserve(lines.size());
    detail->createCursor();
    const QString rule = QStringLiteral("\r\n") + QString(30, QLatin1Char('-')) + QStringLiteral("\r\n");
    for (const RecordPtr& line : lines) {
        // A copy goes in, so the changes to price and quantity below do not reach the caller's
        // line.
        detail->insert(line->clone());
        const RecordPtr row = detail->getRecord();
        // Axis takes no negative prices: a credit line is a negative quantity.
        const double price = row->get("price").toDouble(), quantity = row->get("quantity").toDouble();
        // A price of -5 with quantity 1 becomes 5 with -1, and the line's amount stays -5. This
        // has to come before remapToAxis, which reads the row.
        if (price < 0 && quantity > 0) {
            row->set("price", Value(Currency::fromDouble(-price)));
            row->set("quantity", Value(-quantity));
        }
        order->aDetails.push_back(detail->remapToAxis(row));
        const QString notes = textOf(row->get("notes"));
        if (notes.isEmpty()) continue;
        const QString before = textOf(order->getValue(QStringLiteral("notes")));
        // Order notes "A" and line notes "B" become "A", a line of 30 dashes, then "B". The first
        // notes of an order without any go in with no dashes.
        order->replace(QStringLiteral("notes"),
                       Value((before.isEmpty() ? notes : before + rule + notes).toStdString()));
    }
    return true;
}

bool bkwInvoice::sendInvoice(const pugi::xml_node& invoice)
{
    return guardOr("sendInvoice", false, [&] {
        m_cErrorText.clear();
        auto* json = qobject_cast<bkwJSONSerializer*>(getObjectRef(QStringLiteral("JSON")));
        axisSalesOrder* order = oSalesOrder();
        // The detail object is checked here as well, since addDetails returns true without it and
        // the order would go out with no lines.
        if (!json || !order || !oSalesOrderDetail()) {
            m_cErrorText = QStringLiteral("The Axis order objects could not be made.");
            return false;
        }
        std::ostringstream xml;
        invoice.print(xml, "", pugi::format_raw);
        const RecordPtr top = asRecord(json->deserializeXML(xml.str()));
        const RecordPtr record = top ? asRecord(top->get("Invoice")) : nullptr;
        if (!record) {
            m_cErrorText = QStringLiteral("The order could not be read: ") + QString::fromStdString(json->cErrorText);
            return false;
        }
        record->set("ShipToEmailAddr", record->get("Email"));
        record->set("StoreID", Value(static_cast<int64_t>(setting("oBackOfficeApp", "nStoreID", Value(1.0)).toDouble())));
        // A country that came as a record is replaced by its Name; one that is already text stays.
        for (const char* country : {"BillToCountry", "ShipToCountry"})
            if (const RecordPtr c = asRecord(record->get(country))) record->set(country, Value(textOf(c->get("Name")).toStdString()));
        // Prefix "W", suffix "2" and invoice number "1001" give "W21001".
        const QString number = settingText("oApp", "cSalesOrderPrefix") + textOf(record->get("BONumberSuffix")) +
                               textOf(record->get("InvoiceNumber"));
        record->set("SalesOrderNumber", Value(number.toStdString()));

        std::vector<RecordPtr> lines;
        if (const RecordPtr details = asRecord(record->get("Details"))) {
            // Several lines arrive as a collection, a single one as a plain record, so both forms
            // are read.
            const Value member = details->get("InvoiceDetail");
            if (const CollectionPtr list = asCollection(member)) {
                for (int i = 1; i <= list->count(); ++i)
                    if (const RecordPtr line = asRecord(list->item(i))) lines.push_back(line);
            } else if (const RecordPtr line = asRecord(member)) {
                lines.push_back(line);
            }
        }
        // The lines live on through the pointers in the list, and go to Axis only by way of
        // aDetails.
        record->remove("Details");
        AppServices::current().runPlugin(QStringLiteral("bkwDataAxis.bkwInvoice.sendInvoice"), this,
                                         {QObjectAdapter::toVariant(Value(std::static_pointer_cast<Object>(record)))});

        // The sequence matters: the new row takes the record, addDetails then appends to its
        // notes, and the save comes last, when lines and notes are complete.
        order->new_();
        order->setRecord(record);
        addDetails(order, lines);
        const bool ok = order->save();
        // Kept before the outcome is looked at, so a failed save leaves its request and response
        // to read too.
        m_cRequestMarkup = order->m_cRequest;
        m_cResponseMarkup = order->m_cResponse;
        if (!ok) m_cErrorText = order->cErrorText();
        return ok;
    });
}

} // namespace bkwDataAxis
