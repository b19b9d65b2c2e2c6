/*
 * Turns the XML of one web order into a Keystroke order and has it saved. sendInvoice reads the
 * XML into a record, takes the lines out of it, gives the header to the order object, adds a block
 * for each line and for the shipping, and then saves. The order and detail objects are members
 * fetched by name, and the shipping amount waits in a field between reading the header and adding
 * the lines.
 */
#include "bkwKeystrokeInvoice.h"

#include "CatalogSettings.h"
#include "bkCast.h"
#include "bkwJSONSerializer.h"
#include "ksSalesOrder.h"
#include "ksSalesOrderDetail.h"

#include <sstream>

using bk::catalog::settingFlag;
using bk::catalog::settingText;
using namespace bk;

namespace bkwDataKeystroke {

bkwInvoice::bkwInvoice(QObject* parent) : ::bkwInvoiceSingle(parent) { m_name = QStringLiteral("bkwInvoice"); }

bkwInvoice::~bkwInvoice() = default;

ksSalesOrder* bkwInvoice::oKSSalesOrder()
{
    return qobject_cast<ksSalesOrder*>(getObjectRef(QStringLiteral("KSSalesOrder")));
}

ksSalesOrderDetail* bkwInvoice::oKSSalesOrderDetail()
{
    return qobject_cast<ksSalesOrderDetail*>(getObjectRef(QStringLiteral("KSSalesOrderDetail")));
}

void bkwInvoice::addDetail(const RecordPtr& detail)
{
    ksSalesOrderDetail* lines = oKSSalesOrderDetail();
    ksSalesOrder* order = oKSSalesOrder();
    if (!lines || !order || !detail) return;
    // The line is inserted first because remapToKS is called without a record and so works from
    // the row the detail object holds.
    lines->insert(detail);
    order->addDetail(lines->remapToKS());
}

void bkwInvoice::addDetails(const std::vector<RecordPtr>& details)
{
    for (const RecordPtr& detail : details) addDetail(detail);
    addShippingDetail();
}

void bkwInvoice::addShippingDetail()
{
    if (m_nShipping <= 0 || settingFlag("oBackOfficeApp", "lUseHeaderShipping")) return;
    // Shipping of 7.5 becomes a line with quantity 1, the configured shipping item as its upc and
    // a price of 7.50.
    auto line = Record::make();
    line->set("quantity", Value(1.0));
    line->set("upc", Value(settingText("oBackOfficeApp", "cShippingItem").toStdString()));
    line->set("price", Value(Currency::fromDouble(m_nShipping)));
    addDetail(line);
}

bool bkwInvoice::sendInvoice(const pugi::xml_node& invoice)
{
    return guardOr("sendInvoice", false, [&] {
        m_cErrorText.clear();
        auto* json = qobject_cast<bkwJSONSerializer*>(getObjectRef(QStringLiteral("json")));
        ksSalesOrder* order = oKSSalesOrder();
        // Checked before anything is read, because addDetail returns silently without these
        // objects and the order would lose its lines.
        if (!json || !order || !oKSSalesOrderDetail()) {
            m_cErrorText = QStringLiteral("The Keystroke order objects could not be made.");
            return false;
        }
        std::ostringstream xml;
        invoice.print(xml, "", pugi::format_raw);
        const Value tree = json->deserializeXML(xml.str());
        const Value member = tree.isObject() ? tree.object()->getProperty("Invoice") : Value();
        auto record = member.isObject() ? std::dynamic_pointer_cast<Record>(member.object()) : nullptr;
        if (!record) {
            m_cErrorText = QStringLiteral("The order could not be read: ") + QString::fromStdString(json->cErrorText);
            return false;
        }
        std::vector<RecordPtr> details;
        const Value detailsMember = record->get("Details");
        if (detailsMember.isObject()) {
            // Repeated InvoiceDetail elements come as a collection, counted from 1, and a single
            // one as a plain record; both end in the same list.
            const Value lines = detailsMember.object()->getProperty("InvoiceDetail");
            if (lines.isObject()) {
                if (auto list = std::dynamic_pointer_cast<Collection>(lines.object())) {
                    for (int i = 1; i <= list->count(); ++i)
                        if (list->item(i).isObject())
                            if (auto line = std::dynamic_pointer_cast<Record>(list->item(i).object())) details.push_back(line);
                } else if (auto line = std::dynamic_pointer_cast<Record>(lines.object())) {
                    details.push_back(line);
                }
            }
        }
        // The lines are already held in the list, so the header record goes to the order without
        // its nested part.
        record->remove("Details");
        static const bkCast cast;
        // Has to be set before addDetails, whose last step reads it to decide on the shipping
        // line.
        m_nShipping = cast.toY(record->get("Shipping")).toDouble();

        order->new_();
        order->setRecord(record);
        addDetails(details);
        const bool taken = order->save();
        m_cRequestMarkup = order->cRequest();
        if (!taken) {
            m_cErrorText = order->cErrorText();
            // A failed write or program start leaves its own text, while a wait that runs out
            // leaves none, so an empty text is reported as the timeout.
            if (m_cErrorText.isEmpty())
                m_cErrorText = QStringLiteral("Keystroke did not take the transaction file within ") +
                               QString::number(order->nTimeoutSeconds()) + QStringLiteral(" seconds.");
        }
        // Cleared so that the amount does not carry over to the next order.
        m_nShipping = 0;
        return taken;
    });
}

} // namespace bkwDataKeystroke
