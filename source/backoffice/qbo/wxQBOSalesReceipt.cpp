/*
 * Keeps a sales receipt and its separate line object in step. The line object's IdSalesReceipt
 * ties the two together: it is set when a receipt is read, when the row pointer moves and after a
 * save, and it decides which lines are visible. On saving, preSaveHook puts the lines into the
 * request and postSaveHook stamps them with the Id that came back. Addresses read from receipts
 * are split into street, city, state and postal code on the way in.
 */
#include "wxQBOSalesReceipt.h"

#include "webtext.h"
#include "wxQBOSalesReceiptLine.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

QString text(const Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

} // namespace

wxQBOSalesReceipt::wxQBOSalesReceipt(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOSalesReceipt");
    m_cResource = QStringLiteral("SalesReceipt");
    m_cEndPoint = QStringLiteral("SalesReceipt");
    m_alias = QStringLiteral("qboSRec");
    m_cParseSubNodes = QStringLiteral("BillAddr,BillFromAddr,ClassRef,CustomerRef,DepositToAccountRef,"
                                      "PaymentMethodRef,ShipAddr,TxnTaxDetail");
    m_lStripBlankFieldsOnSetRecord = true;
}

bool wxQBOSalesReceipt::init(const QVariantList& values)
{
    if (!wxQBOBizObj::init(values)) return false;
    // Without its line object the receipt fails to initialise. The other methods still test the
    // pointer, because a QPointer turns null when its object is destroyed.
    m_oSRLine = qobject_cast<wxQBOSalesReceiptLine*>(getObjectRef(QStringLiteral("qboSRLine"), QStringLiteral("oSRLine")));
    return m_oSRLine != nullptr;
}

RecordPtr wxQBOSalesReceipt::new_()
{
    RecordPtr row = wxQBOBizObj::new_();
    if (m_oSRLine) m_oSRLine->lAdd_assign(true);
    return row;
}

int wxQBOSalesReceipt::queryByDocNumber(const QString& number) { return queryByEqual(QStringLiteral("DocNumber"), number); }

void wxQBOSalesReceipt::recordPointerChanged()
{
    wxQBOBizObj::recordPointerChanged();
    // Only a real row has an Id to follow; at either end of the cursor the lines keep their
    // present filter.
    if (!m_oSRLine || !isOpen() || eof() || bof() || !isField(QStringLiteral("Id"))) return;
    m_oSRLine->setCIdSalesReceipt(QString::fromStdString(getValue(QStringLiteral("Id")).toString()).trimmed());
}

void wxQBOSalesReceipt::preQueryHook()
{
    // The line cursor is set up before any page arrives, since fillHook adds lines while the
    // receipts are being read.
    if (m_oSRLine) m_oSRLine->createCursor();
}

void wxQBOSalesReceipt::preSaveHook(nlohmann::ordered_json& request)
{
    // A sparse update leaves properties absent from the request as they are; without the flag they
    // could be cleared.
    if (!m_lAdd) request["sparse"] = true;
    if (!m_oSRLine) {
        request["Line"] = nlohmann::ordered_json::array();
        return;
    }
    // The lines are new with their receipt: their blank values stay out too.
    m_oSRLine->lAdd_assign(m_lAdd);
    request["Line"] = m_oSRLine->getLinesJSON();
}

// The order matters. Clearing the id first lifts the filter, so replaceAll reaches the new lines,
// which were inserted while no receipt Id was known. Setting the saved Id last narrows the view to
// this receipt again.
void wxQBOSalesReceipt::postSaveHook(const RecordPtr& saved)
{
    if (!m_oSRLine) return;
    const QString id = text(saved ? saved->get("Id") : Value());
    m_oSRLine->setCIdSalesReceipt(QString());
    m_oSRLine->lAdd_assign(false);
    if (m_oSRLine->isOpen()) m_oSRLine->replaceAll(QStringLiteral("IdSalesReceipt"), Value(id.toStdString()));
    m_oSRLine->setCIdSalesReceipt(id);
}

bool wxQBOSalesReceipt::fillHook(const Value& node)
{
    const RecordPtr receipt = asRecord(node);
    if (!receipt) return true;
    if (m_oSRLine) {
        // The Id must be set before the lines are filled, because the line object's insert copies
        // it into rows that lack one.
        m_oSRLine->setCIdSalesReceipt(text(receipt->get("Id")));
        m_oSRLine->fillFromCollection(receipt->get("Line"));
    }
    const RecordPtr customer = asRecord(receipt->get("CustomerRef"));
    const QString customerName = customer ? text(customer->get("name")) : QString();
    for (const char* member : {"BillAddr", "ShipAddr"})
        if (const RecordPtr address = asRecord(receipt->get(member))) parseAddress(address, customerName);
    return true;
}

// For customer "Ann Lee" the lines "Ann Lee", "12 Oak St" and "Dayton, OH 45402" become Line1 "12
// Oak St", City "Dayton", CountrySubDivisionCode "OH" and PostalCode "45402". Results are gathered
// in a separate record, as renumbered lines would otherwise overwrite lines not yet read.
void wxQBOSalesReceipt::parseAddress(const RecordPtr& address, const QString& customerName)
{
    if (!address) return;
    auto fields = Record::make();
    int next = 1;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "Line" + std::to_string(i);
        if (!address->hasProperty(name)) continue;
        const QString value = text(address->get(name));
        if (!customerName.isEmpty() && value.startsWith(customerName)) {
            // the customer's own name: no address line
        } else if (value.contains(QLatin1Char(',')) && containsZip(value)) {
            parseCSV(value, fields);
        } else {
            fields->set("Line" + std::to_string(next++), Value(value.toStdString()));
        }
        address->remove(name);
    }
    // Properties the address already has win: a City that was delivered is not replaced by one
    // parsed from a line.
    for (std::size_t i = 0; i < fields->size(); ++i)
        if (!address->hasProperty(fields->nameAt(i))) address->set(fields->nameAt(i), fields->valueAt(i));
}

// A digit at the very end is enough, which covers "K1A 0B1"; otherwise five ASCII digits in a row
// must occur somewhere, as in "OH 45402 USA".
bool wxQBOSalesReceipt::containsZip(const QString& value)
{
    if (value.isEmpty()) return false;
    if (value.back().isDigit()) return true;
    for (qsizetype i = 0; i + 5 <= value.size(); ++i) {
        bool digits = true;
        for (qsizetype k = i; k < i + 5 && digits; ++k) digits = value[k].isDigit() && value[k].unicode() < 128;
        if (digits) return true;
    }
    return false;
}

// The value must contain a comma, which parseAddress checks beforehand. What follows it is split
// at its first blank, so "OH 45402" gives "OH" and "45402"; with no blank all of it becomes the
// state and the postal code stays empty.
void wxQBOSalesReceipt::parseCSV(const QString& value, const RecordPtr& address)
{
    const int comma = value.indexOf(QLatin1Char(','));
    address->set("City", Value(value.left(comma).trimmed().toStdString()));
    const int after = value.indexOf(QStringLiteral(", "));
    const QString rest = after < 0 ? value.mid(comma + 1).trimmed() : value.mid(after + 2).trimmed();
    const int blank = rest.indexOf(QLatin1Char(' '));
    const QString state = blank < 0 ? rest : rest.left(blank);
    address->set("CountrySubDivisionCode", Value(state.trimmed().toStdString()));
    address->set("PostalCode", Value((blank < 0 ? QString() : rest.mid(blank + 1)).trimmed().toStdString()));
}
