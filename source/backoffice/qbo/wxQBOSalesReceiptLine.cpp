/*
 * Holds the lines of sales receipts in one cursor and turns them into the request's Line array.
 * The owning receipt sets the receipt id, which both fills new rows and filters the visible ones,
 * so it must be right before lines are inserted or collected. getLinesJSON walks the rows visible
 * under that filter.
 */
#include "wxQBOSalesReceiptLine.h"

#include "Expr.h"
#include "webtext.h"

using namespace bk;

wxQBOSalesReceiptLine::wxQBOSalesReceiptLine(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOSalesReceiptLine");
    m_cResource = QStringLiteral("SalesReceiptLine");
    m_alias = QStringLiteral("qboSRLine");
    m_cParseSubNodes = QStringLiteral("SalesItemLineDetail,SalesItemLineDetail:TaxCodeRef,SalesItemLineDetail:ItemRef,"
                                      "SubTotalLineDetail,GroupLineDetail,DescriptionOnlyLineDetail,"
                                      "DiscountLineDetail");
}

// Accepts item lines alone; subtotal, group, description and discount lines, or a node that is no
// record, give false.
bool wxQBOSalesReceiptLine::fillHook(const Value& node)
{
    const RecordPtr line = bk::webapi::asRecord(node);
    const Value type = line ? line->get("DetailType") : Value();
    return type.isText() && type.text() == "SalesItemLineDetail";
}

// Works on a clone, so the caller's record keeps its values. Null and blank text count as missing
// and get defaults, while a number 0 stays. The defaults go in before typedRecord converts the row
// to the cursor's field types.
RecordPtr wxQBOSalesReceiptLine::insert(const RecordPtr& record)
{
    RecordPtr row = record ? record->clone() : Record::make();
    const auto missing = [&](const char* name) {
        const Value v = row->get(name);
        return v.isNull() || (v.isText() && QString::fromStdString(v.text()).trimmed().isEmpty());
    };
    if (missing("IdSalesReceipt")) row->set("IdSalesReceipt", Value(m_cIdSalesReceipt.toStdString()));
    if (missing("DetailType")) row->set("DetailType", Value(std::string("SalesItemLineDetail")));
    if (missing("LineNum")) row->set("LineNum", Value(int64_t(m_nLineNum)));
    return wxQBOBizObj::insert(typedRecord(row));
}

// The id is kept even while the cursor is closed, for later inserts. An empty id removes the
// filter and shows all lines. Trimming with an exact comparison keeps receipt 12 from also showing
// the lines of 123.
void wxQBOSalesReceiptLine::setCIdSalesReceipt(const QString& id)
{
    m_cIdSalesReceipt = id;
    if (!isOpen()) return;
    if (id.trimmed().isEmpty()) setFilter(QString());
    else
        setFilter(QStringLiteral("ALLTRIM(IdSalesReceipt) == ") +
                  QString::fromStdString(quote(Value(id.trimmed().toStdString()))));
}

nlohmann::ordered_json wxQBOSalesReceiptLine::getLinesJSON()
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    if (!isOpen()) return lines;
    // Moving through the rows ends add mode: the rows' mode is the one before.
    const bool adding = m_lAdd;
    int position = 0;
    for (goTop(); !eof(); skip()) {
        ++position;
        RecordPtr row = getRecord(false, true);
        if (!row) continue;
        const Value id = row->get("Id");
        // A row without an Id gets its position instead: the second row becomes "2". SyncToken
        // goes too, as it belongs to a stored entity. Rows with an Id keep both.
        if (id.isNull() || (id.isText() && QString::fromStdString(id.text()).trimmed().isEmpty())) {
            row->set("Id", Value(std::to_string(position)));
            row->remove("SyncToken");
        }
        row->remove("Name");
        // A line whose product was not found goes without an item reference.
        if (const Value item = row->get("posPK"); item.isNumeric() && item.toInt() == 0) row->remove("posPK");
        lines.push_back(remapOutJSON(row, adding));
    }
    return lines;
}
