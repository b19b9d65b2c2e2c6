#include "wxB2BWaveOrder.h"

#include "WebApiHost.h"
#include "Expr.h"

#include <QDateTime>
#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveOrder::wxB2BWaveOrder(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveOrder");
    m_cResource = QStringLiteral("order");
    m_cEndPoint = QStringLiteral("orders");
    m_alias = QStringLiteral("waveOrder");
    m_cWebPKField = QStringLiteral("invoiceNumber");
    m_lSupportsGetByID = false;
}

bool wxB2BWaveOrder::init(const QVariantList& values)
{
    if (!wxB2BWaveBizObj::init(values)) return false;
    m_lines = qobject_cast<wxB2BWaveBizObj*>(getObjectRef(QStringLiteral("b2bwaveOrderProduct"), QStringLiteral("oOrderProd")));
    return true;
}

// Orders come in one request: from the day of the last download on (that
// whole day again, as the engine only updates orders it holds), or one by
// its id, through the list endpoint either way.
QString wxB2BWaveOrder::getQueryParms()
{
    clearParms();
    addParms();
    if (m_nQueryID > 0) {
        addParm(QStringLiteral("id_eq=") + QString::number(m_nQueryID));
    } else {
        const QVariant since = bk::webapi::WebApiHost::current().webAppSetting("tLastInvoiceSyncStart");
        const QDateTime t = since.toDateTime();
        const QDate day = t.isValid() ? t.date() : since.toDate();
        addParm(QStringLiteral("submitted_at_gteq=") + (day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString()));
    }
    return wxB2BWaveBizObj::getQueryParms();
}

void wxB2BWaveOrder::unwrap(const RecordPtr& record)
{
    if (!record || record->size() != 1 || !asRecord(record->get("order"))) return;
    liftMember(record, "order", true);
    if (m_lines) m_lines->fillFromCollection(record->get("order_products"));
}

void wxB2BWaveOrder::filterDetails()
{
    if (!m_lines) return;
    CursorPtr c = cursor();
    const Value number = c && !c->eof() && !c->bof() && isField(QStringLiteral("invoiceNumber"))
                             ? getValue(QStringLiteral("invoiceNumber"), Value(true))
                             : Value(static_cast<int64_t>(0));
    // The number is written by the language's own quoting, never pasted raw.
    m_lines->setFilter(QStringLiteral("webOrderFK = ") + QString::fromStdString(bk::quote(number)));
}
