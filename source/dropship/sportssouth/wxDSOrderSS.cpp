/*
 * Places drop-ship orders with Sports South and later follows them up. The status text of an order
 * drives it: getMethod maps the status to a step name, runStep runs that step, and parseResult
 * writes the new status into the shared oResult record. sendOrder saves header, lines and submit
 * in that order, carrying the supplier's order number from one to the next. getTracking asks for
 * the shipment by purchase-order number, stores it on the drop-ship row and passes it on through
 * postShipmentToBC.
 */
#include "wxDSOrderSS.h"

#include "CacheLists.h"
#include "RecordInterface.h"
#include "bcOrders.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "ssObjects.h"

using bk::RecordPtr;
using bk::Value;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The frame around the acknowledgment texts of submitBlock and failureBlock; six backslashes in a
// literal are three in the text.
QString orderBlock(const QString& when, const QString& line)
{
    return QStringLiteral("\\\\\\   Order submit (") + when + QStringLiteral(")   ///") + kCRLF + kCRLF + line + kCRLF + kCRLF +
           QStringLiteral("///   Order Submit   \\\\\\");
}

} // namespace

wxDSOrderSS::wxDSOrderSS(QObject* parent) : wxDSOrderBizObj(parent)
{
    m_name = QStringLiteral("wxDSOrderSS");
    m_nFKFeed = 2;
}

QString wxDSOrderSS::getMethod(const QString& status)
{
    // Matches the "Order submitted" that parseResult writes; the two texts must change together,
    // or a submitted order would no longer reach getTracking here. Case is ignored, and so is
    // anything after the prefix.
    if (status.toLower().startsWith(QLatin1String("order submitted"))) return QStringLiteral("getTracking");
    return wxDSOrderBizObj::getMethod(status);
}

bool wxDSOrderSS::runStep(const QString& method, bkwInvoiceCursorAdapter* order)
{
    if (method == QLatin1String("getTracking")) return getTracking(order);
    return wxDSOrderBizObj::runStep(method, order);
}

QString wxDSOrderSS::submitBlock(const QString& when, const QString& orderNumber)
{
    return orderBlock(when, QStringLiteral("Order #") + orderNumber);
}

// The number is the supplier's if the header was accepted and a later call failed; otherwise it is
// the "N/A" that sendOrder starts with.
QString wxDSOrderSS::failureBlock(const QString& when, const QString& orderNumber)
{
    return orderBlock(when, QStringLiteral("Order submit failed for order #") + orderNumber);
}

// The shipment must not be null, as field reads it directly; parseResult checks this before
// calling.
QString wxDSOrderSS::shipmentBlock(const QString& when, const RecordPtr& shipment)
{
    const auto field = [&](const char* name) { return bk::dropship::valueText(shipment->get(name)); };
    return QStringLiteral("\\\\\\   Order shipment (") + when + QStringLiteral(")   ///") + kCRLF + kCRLF +
           QStringLiteral("Order #:\t") + field("dsOrderNumber") + kCRLF + QStringLiteral("Ship Date:\t") +
           field("shipDate") + kCRLF + QStringLiteral("Carrier: \t") + field("shippingMethod") + kCRLF +
           QStringLiteral("Tracking #:\t") + field("trackingNumber") + kCRLF + kCRLF +
           QStringLiteral("///   Order shipment   \\\\\\");
}

void wxDSOrderSS::addHeader(bkwInvoiceCursorAdapter* order)
{
    wxDSOrderBizObj::addHeader(order);
    bkRecordInterface* head = header();
    if (!head || !order || head->eof()) return;
    // Copied by name the header would leave without its address: the web
    // order keeps it under other names. A header field already filled stays.
    const std::pair<const char*, const char*> fields[] = {{"shipToName", "recipient"},
                                                          {"shipToAddress1", "shipToStreet"},
                                                          {"shipToAddress2", "shipToStreet2"},
                                                          {"shipToZip", "shipToPostalCode"}};
    for (const auto& [headerField, orderField] : fields) {
        const QString name = QString::fromLatin1(headerField);
        // A blank shipToZip, for example, takes the order's shipToPostalCode, and
        // ssOrderAddHeader::preSaveHook later cuts that to five characters.
        if (!head->isField(name) || !bk::dropship::valueText((head->getValue(name))).isEmpty()) continue;
        head->replace(name, Value(bk::dropship::valueText((order->getValue(QString::fromLatin1(orderField)))).toStdString()));
    }
}

bool wxDSOrderSS::sendOrder()
{
    auto* head = qobject_cast<ssOrderAddHeader*>(header());
    auto* line = qobject_cast<ssOrderAddDetail*>(detail());
    // Begins as a failure and turns into a success only after the submit is confirmed, so a step
    // that falls short needs no handling of its own before parseResult.
    RecordPtr outcome = bk::Record::make();
    outcome->set("success", Value(false));
    outcome->set("orderNumber", Value(std::string("N/A")));
    if (head && line) {
        head->save();
        const int number = head->m_nOrderNumber;
        if (number != 0) {
            outcome->set("orderNumber", Value(std::to_string(number)));
            // The lines refer to the order by this number, so it must be set before the first of
            // them is saved.
            line->m_nOrderNumber = number;
            bool linesTaken = true;
            // save sends the current row, so the cursor walks the lines. The first refused line
            // ends the loop, and the submit is then skipped.
            for (line->goTop(); linesTaken && !line->eof(); line->skip()) {
                line->save();
                linesTaken = line->m_lSuccess;
            }
            if (linesTaken) {
                auto* submit = qobject_cast<ssOrderSubmit*>(getObjectRef(QStringLiteral("dsOrderSubmitSS"), QStringLiteral("oSubmit")));
                if (submit) {
                    submit->m_nOrderNumber = number;
                    submit->save();
                    if (submit->m_lSuccess) {
                        outcome->set("success", Value(true));
                        // getTracking looks the shipment up by this number once it is on the
                        // drop-ship row.
                        outcome->set("poNumber", Value(bk::dropship::valueText((head->getValue(QStringLiteral("poNumber")))).toStdString()));
                    }
                }
            }
        }
    }
    parseResult(outcome, QStringLiteral("order"));
    return oResult()->get("success").toBool();
}

bool wxDSOrderSS::getTracking(QObject* orderObject)
{
    auto* order = qobject_cast<bkwInvoiceCursorAdapter*>(orderObject);
    bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(order);
    if (!ds) return false;
    auto* tracking = qobject_cast<ssInvoiceGetTrackingByPO*>(getObjectRef(QStringLiteral("ssGetTrackingByPO"), QStringLiteral("oTracking")));
    if (!tracking) return false;
    tracking->m_cPONumber = bk::dropship::valueText((ds->getValue(QStringLiteral("poNumber"))));
    // With no rows yet, oResult is left as it is, so the order's status does not change here and
    // getTracking can be asked for again.
    if (tracking->query(false) <= 0) return false;
    tracking->goTop();
    // Only the first row of the answer is used, even if the order went out in several shipments.
    const RecordPtr shipment = tracking->getRecord();
    // Stored at once: the tracking stays on the row even when the caller
    // never stores the result.
    ds->setRecord(shipment);
    ds->save();
    // Comes after the shipment is set on the row, because postShipmentToBC builds its record from
    // ds->getRecord().
    postShipmentToBC(order);
    RecordPtr outcome = bk::Record::make();
    outcome->set("success", Value(true));
    outcome->set("oShipment", Value(std::shared_ptr<bk::Object>(shipment)));
    parseResult(outcome, QStringLiteral("shipment"));
    return oResult()->get("success").toBool();
}

bool wxDSOrderSS::postShipmentToBC(QObject* orderObject)
{
    auto* order = qobject_cast<bkwInvoiceCursorAdapter*>(orderObject);
    bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(order);
    bkwInvoiceDetailCursorAdapter* lines = order ? order->oDetails() : nullptr;
    if (!ds || !lines) return false;
    auto* shipment = qobject_cast<bcShipment*>(getObjectRef(QStringLiteral("bcShipment"), QStringLiteral("oShipment")));
    if (!shipment) return false;
    shipment->m_nWebFKOrder = order->getValue(QStringLiteral("invoiceNumber")).toInt();
    shipment->new_();
    shipment->setRecord(ds->getRecord());
    lines->goTop();
    // The address key comes from the first order line, hence the goTop; it is set after setRecord
    // so that the copied row cannot overwrite it.
    shipment->replace(QStringLiteral("webFKShipToAddress"), lines->getValue(QStringLiteral("webFKShipToAddress")));
    // Every line of the web order, also those shipped from the store.
    shipment->m_oItems = lines->getShipmentCollection();
    return shipment->save();
}

void wxDSOrderSS::parseResult(const RecordPtr& outcome, const QString& kind)
{
    // This record is shared: sendOrder and getTracking read their return value back from it.
    const RecordPtr result = oResult();
    const bool success = outcome && outcome->get("success").toBool();
    const QString when = QString::fromStdString(Value(now()).toString());
    if (kind == QLatin1String("order")) {
        result->set("success", Value(success));
        const QString number = bk::dropship::valueText(outcome->get("orderNumber"));
        if (success) {
            result->set("status", Value(std::string("Order submitted")));
            result->set("acknowledgment", Value(submitBlock(when, number).toStdString()));
            result->set("dsOrderNumber", Value(number.toStdString()));
            result->set("poNumber", outcome->get("poNumber"));
            result->set("ordered", Value(now()));
        } else {
            result->set("status", Value(std::string("Order submit failed")));
            // The failure branch leaves dsOrderNumber, poNumber and ordered alone; an order number
            // already given by the supplier appears only in this text.
            result->set("acknowledgment", Value(failureBlock(when, number).toStdString()));
        }
        return;
    }
    if (kind == QLatin1String("shipment") && success) {
        const Value held = outcome->get("oShipment");
        const auto shipment = held.isObject() ? std::dynamic_pointer_cast<bk::Record>(held.object()) : nullptr;
        if (!shipment) return;
        result->set("success", Value(true));
        result->set("status", Value(std::string("Order shipped")));
        result->set("acknowledgment", Value(shipmentBlock(when, shipment).toStdString()));
        for (const char* name : {"shippingMethod", "dsOrderNumber", "trackingNumber", "shipDate"})
            result->set(name, shipment->get(name));
        result->set("completed", Value(true));
    }
}
