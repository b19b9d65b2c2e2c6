/*
 * Places drop-ship orders through the SOAP client and turns its answers into fields of the shared
 * result record. sendOrder() builds the order from the header row and the line cursor, while
 * getAck() and getASN() ask about an order by its stored number; all of them end in parseAnswer().
 * The status texts steer the sequence: getMethod() reads "order received" and "order acknowledged"
 * to name the next step, and runStep() runs it. Those texts must therefore stay in step with the
 * ones parseAnswer() writes.
 */
#include "wxDSOrderAcu.h"

#include "CacheLists.h"
#include "RecordInterface.h"
#include "acuFTPBizObj.h"
#include "bkRuntimeError.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"

#include <QVariant>

using bk::RecordPtr;
using bk::Value;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Unescaped, this is three backslashes and four blanks. The end lines of the blocks swap the
// marks, slashes first.
const QString kOpen = QStringLiteral("\\\\\\    ");
const QString kClose = QStringLiteral("    ///");

// Null for a plain value as well as for an object of another type, so callers need one test.
RecordPtr recordOf(const Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Record>(v.object()) : nullptr;
}

bk::CollectionPtr listOf(const Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Collection>(v.object()) : nullptr;
}

// A null record gives an empty text, which lets the report blocks print a missing section as blank
// values.
QString field(const RecordPtr& r, const char* name) { return r ? bk::dropship::valueText(r->get(name)) : QString(); }

// The number of tabs is chosen by the caller to suit the length of the label, so the values line
// up; a changed label may need another count.
QString line(const QString& label, int tabs, const QString& value)
{
    return label + QString(tabs, QLatin1Char('\t')) + value + kCRLF;
}

} // namespace

wxDSOrderAcu::wxDSOrderAcu(QObject* parent) : wxDSOrderBizObj(parent)
{
    m_name = QStringLiteral("wxDSOrderAcu");
    m_nFKFeed = 1;
}

bool wxDSOrderAcu::init(const QVariantList& values)
{
    // The base has to run first, because header() is asked for right after it.
    if (!wxDSOrderBizObj::init(values)) return false;
    // The header keeps its lines in its own line object; the one the base
    // made would never be filled into the order.
    if (auto* head = qobject_cast<acuOrderHeader*>(header()))
        if (QObject* lines = head->lineObject()) setProperty("oFeedDetail", QVariant::fromValue(lines));
    m_oProxy = std::make_unique<AcuSoapClient>(AcuSoapClient::fromSettings());
    guard("init", [&] {
        // No address, no client: a set-up fault the error manager hears of.
        if (!m_oProxy->valid()) {
            m_cErrorText = m_oProxy->errorText();
            throw bkRuntimeError(bk::err::InvalidOperation, m_cErrorText.toStdString());
        }
    });
    return true;
}

// Compares the start of the status without regard to letter case, so "Order received, thank you"
// still leads to getAck. Other statuses are left to the base.
QString wxDSOrderAcu::getMethod(const QString& status)
{
    const QString s = status.trimmed().toLower();
    if (s.startsWith(QLatin1String("order received"))) return QStringLiteral("getAck");
    if (s.startsWith(QLatin1String("order acknowledged"))) return QStringLiteral("getASN");
    return wxDSOrderBizObj::getMethod(status);
}

bool wxDSOrderAcu::runStep(const QString& method, bkwInvoiceCursorAdapter* order)
{
    if (method == QLatin1String("getAck")) return getAck(order);
    if (method == QLatin1String("getASN")) return getASN(order);
    return wxDSOrderBizObj::runStep(method, order);
}

// Maps the current row to the service's field names. A null object, or one that is not a
// bkAPIBizObj, gives an empty record instead of a null one.
RecordPtr wxDSOrderAcu::mapped(bkRecordInterface* records)
{
    auto* api = qobject_cast<bkAPIBizObj*>(records);
    return api ? api->remapToREST(api->getRecord()) : bk::Record::make();
}

bool wxDSOrderAcu::sendOrder()
{
    bkRecordInterface* head = header();
    bkRecordInterface* lines = detail();
    // Without a header row nothing is sent; the null answer takes the error path of parseAnswer(),
    // so the result still gets an error text.
    if (!head || !lines || head->eof()) {
        parseAnswer(Value(), QStringLiteral("order"));
        return false;
    }
    auto order = bk::Record::make();
    order->set("OrderHeader", Value(std::shared_ptr<bk::Object>(mapped(head))));
    auto details = bk::Collection::make();
    // Every row of the line cursor joins the order, so it must hold the lines of this order alone.
    // The walk leaves the cursor at its end.
    for (lines->goTop(); !lines->eof(); lines->skip()) details->add(Value(std::shared_ptr<bk::Object>(mapped(lines))));
    order->set("OrderDetails", Value(std::shared_ptr<bk::Object>(details)));
    // The client takes a list of orders; this one holds a single order, which is why parseAnswer()
    // reads just the first result.
    auto orders = bk::Collection::make();
    orders->add(Value(std::shared_ptr<bk::Object>(order)));
    parseAnswer(m_oProxy ? m_oProxy->placeOrders(m_cUsername, m_cPassword, orders) : Value(), QStringLiteral("order"));
    return oResult()->get("success").toBool();
}

bool wxDSOrderAcu::getAck(QObject* order) { return follow(order, QStringLiteral("Ack")); }

bool wxDSOrderAcu::getASN(QObject* order) { return follow(order, QStringLiteral("ASN")); }

// Returns false without touching the result when the object is no invoice adapter, has no
// drop-ship row, or there is no client. Past that, success is whatever parseAnswer() recorded.
bool wxDSOrderAcu::follow(QObject* orderObject, const QString& kind)
{
    bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(qobject_cast<bkwInvoiceCursorAdapter*>(orderObject));
    if (!ds || !m_oProxy) return false;
    // By the number the placing answer gave, stored on the row.
    const QString po = bk::dropship::valueText(ds->getValue(QStringLiteral("poNumber")));
    parseAnswer(kind == QLatin1String("Ack") ? m_oProxy->getOrderAck(m_cUsername, m_cPassword, po)
                                             : m_oProxy->getOrderAsn(m_cUsername, m_cPassword, po),
                kind);
    return oResult()->get("success").toBool();
}

// Unwraps the answer for parseAnswer(); a null outcome counts as a failed call.
void wxDSOrderAcu::parseResult(const RecordPtr& outcome, const QString& kind)
{
    parseAnswer(outcome ? outcome->get("answer") : Value(), kind);
}

void wxDSOrderAcu::parseAnswer(const Value& answer, const QString& kindIn)
{
    const RecordPtr result = oResult();
    // follow() passes "Ack" and "ASN", so the kind is lowered before it is compared.
    QString kind = kindIn.toLower();
    const bk::CollectionPtr list = listOf(answer);
    // Collections count from 1. An answer that is no list, is empty or does not start with a
    // record becomes an error, whatever kind was asked for.
    const RecordPtr first = list && list->count() > 0 ? recordOf(list->item(1)) : nullptr;
    if (!first) kind = QStringLiteral("error");
    const QString when = QString::fromStdString(Value(now()).toString());
    if (kind == QLatin1String("error")) {
        QString why = m_oProxy ? m_oProxy->errorText() : QString();
        // The client's own text comes first, then this object's, and the fixed sentence only when
        // both are empty.
        if (why.isEmpty()) why = m_cErrorText.isEmpty() ? QStringLiteral("The order service gave no answer.") : m_cErrorText;
        result->set("errortext", Value(why.toStdString()));
        return;
    }
    if (kind == QLatin1String("order")) {
        const QString message = field(first, "message");
        // An answer to a placed order can still be a refusal, so the message decides. "Order
        // rejected" gives success false, yet the message, the report block and the time are
        // recorded all the same.
        result->set("success", Value(message.toLower().startsWith(QLatin1String("order received"))));
        result->set("status", Value(message.toStdString()));
        result->set("acknowledgment", Value(orderPlacedBlock(when, first).toStdString()));
        // follow() later asks by this number once it is stored on the row; without it neither the
        // acknowledgment nor the shipment can be looked up.
        result->set("poNumber", Value(field(first, "poNumber").toStdString()));
        result->set("ordered", Value(now()));
    } else if (kind == QLatin1String("ack")) {
        // Here the arrival of a record is itself the success; no message is examined.
        result->set("success", Value(true));
        // getMethod() looks for the beginning of this text to move on to getASN.
        result->set("status", Value(std::string("Order acknowledged")));
        result->set("acknowledgment", Value(acknowledgmentBlock(when, first).toStdString()));
    } else if (kind == QLatin1String("asn")) {
        result->set("success", Value(true));
        result->set("status", Value(std::string("Order shipped")));
        result->set("acknowledgment", Value(shipmentBlock(when, first).toStdString()));
        // The order number sits in the nested header; if that is missing, an empty text is stored.
        result->set("dsOrderNumber", Value(field(recordOf(first->get("asnHeader")), "acsOrder").toStdString()));
        result->set("completed", Value(true));
    }
}

QString wxDSOrderAcu::orderPlacedBlock(const QString& when, const RecordPtr& response)
{
    return kOpen + QStringLiteral("Order Placed - ") + when + kClose + kCRLF + line(QStringLiteral("Conf ID:"), 2, field(response, "confId")) +
           QStringLiteral("///    End Order Placed    \\\\\\");
}

QString wxDSOrderAcu::acknowledgmentBlock(const QString& when, const RecordPtr& ack)
{
    const RecordPtr head = ack ? recordOf(ack->get("ackOrderHeader")) : nullptr;
    bool ok = false;
    // A readable amount is rounded to cents and shown with two decimals, so 12.5 prints as 12.50.
    // Anything else, an empty text included, is printed as it came.
    const double amount = field(head, "totOrdAmt").toDouble(&ok);
    QString text = kOpen + QStringLiteral("Acknowledgment - ") + when + kClose + kCRLF +
                   line(QStringLiteral("Conf ID: "), 3, field(head, "confId")) +
                   line(QStringLiteral("Order #: "), 3, field(head, "acsOrder")) +
                   line(QStringLiteral("Order Date: "), 2, field(head, "orderPlaced")) +
                   line(QStringLiteral("ShipTo method: "), 1, field(head, "shipToMthd")) +
                   line(QStringLiteral("ShipTo ID: "), 2, field(head, "shipToId")) +
                   line(QStringLiteral("Order Amount:"), 1,
                        ok ? QString::number(AcuSoapClient::roundCents(Value(amount)), 'f', 2) : field(head, "totOrdAmt")) +
                   kCRLF;
    const bk::CollectionPtr lines = ack ? listOf(ack->get("ackOrderDetail")) : nullptr;
    // Counts from 1, which serves both as the list position and as the printed item number.
    // Without a list no items are printed; an entry that is no record prints with blank values.
    for (int n = 1; lines && n <= lines->count(); ++n) {
        const RecordPtr l = recordOf(lines->item(n));
        text += QStringLiteral("--Item #") + QString::number(n) + QStringLiteral("--") + kCRLF +
                line(QStringLiteral("UPC:"), 3, field(l, "UPC")) + line(QStringLiteral("Order Qty:"), 2, field(l, "orderQty")) +
                line(QStringLiteral("Allocated Qty:"), 1, field(l, "allocQty")) +
                line(QStringLiteral("Line Status: "), 2, field(l, "lineStatus")) + kCRLF;
    }
    return text + QStringLiteral("///    End Acknowledgment    \\\\\\");
}

QString wxDSOrderAcu::shipmentBlock(const QString& when, const RecordPtr& asn)
{
    const RecordPtr head = asn ? recordOf(asn->get("asnHeader")) : nullptr;
    QString text = kOpen + QStringLiteral("Shipment - ") + when + kClose + kCRLF +
                   line(QStringLiteral("Order #: "), 3, field(head, "acsOrder")) +
                   line(QStringLiteral("Ship Date: "), 2, field(head, "shipDate")) +
                   line(QStringLiteral("# of Cartons: "), 2, field(head, "totAsnCtn")) +
                   line(QStringLiteral("Warehouse: "), 2, field(head, "shipWhse")) + kCRLF;
    const bk::CollectionPtr cartons = asn ? listOf(asn->get("asnCartons")) : nullptr;
    // One section per carton, with the same handling of a missing list as in
    // acknowledgmentBlock().
    for (int n = 1; cartons && n <= cartons->count(); ++n) {
        const RecordPtr c = recordOf(cartons->item(n));
        text += QStringLiteral("--Carton ID: ") + field(c, "asnCartonId") + QStringLiteral("--") + kCRLF +
                line(QStringLiteral("Label ID:"), 2, field(c, "asnLabelId")) +
                line(QStringLiteral("Package ID:"), 1, field(c, "asnPkgId").trimmed()) + kCRLF;
    }
    // Unlike the other two blocks, this one ends with two line breaks after its closing line.
    return text + QStringLiteral("///    End Shipment    \\\\\\") + kCRLF + kCRLF;
}
