/*
 * Defines the single Sports South requests on top of ssBizObj: stock inquiry, tracking, and the
 * three calls that make up an order. Constructors set the end point and names; ownParms adds
 * arguments to a query, preSaveHook changes the record a save sends, and parseResponse reads its
 * answer. The order calls are tied together by m_nOrderNumber: ssOrderAddHeader receives the
 * number, and the caller copies it to ssOrderAddDetail and ssOrderSubmit before saving them.
 */
#include "ssObjects.h"

#include "Record.h"
#include "bkwCacheCost.h"
#include "webtext.h"

#include <cmath>

using namespace bk;

namespace {

QString enc(const QString& value) { return QString::fromStdString(webapi::urlencode(value.toStdString())); }

QString rtrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

// "YYYYMMDD" as a date; anything else the empty date.
Value shipDate(const Value& v)
{
    const QString t = v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
    // The length seeds the flag and the loop can only clear it: "2031-7-4" has eight characters,
    // yet its dashes make it the empty date.
    bool ok = t.size() == 8;
    for (const QChar c : t) ok = ok && c.isDigit();
    if (!ok) return Value(Date());
    // For "20310704" the parts are 2031, 7 and 4.
    return Value(Date::fromYmd(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt()));
}

} // namespace

ssOnhandInquiry::ssOnhandInquiry(QObject* parent) : ssBizObj(parent)
{
    m_name = QStringLiteral("ssOnhandInquiry");
    m_alias = QStringLiteral("ssOnhand");
    // query joins this to m_cAPIPath with no separator of its own, and m_cResource ends up in the
    // names of the saved request and response copies.
    m_cEndPoint = QStringLiteral("inventory.asmx/OnhandInquiry");
    m_cResource = QStringLiteral("OnhandInquiry");
}

QString ssOnhandInquiry::ownParms()
{
    const QString item = m_cItemNo.trimmed();
    return item.isEmpty() ? QString() : QStringLiteral("&ItemNumber=") + enc(item);
}

ssInvoiceGetTrackingByPO::ssInvoiceGetTrackingByPO(QObject* parent) : ssBizObj(parent)
{
    m_name = QStringLiteral("ssGetTrackingByPO");
    m_alias = QStringLiteral("ssTracking");
    m_cEndPoint = QStringLiteral("invoices.asmx/GetTrackingByPo");
    m_cResource = QStringLiteral("GetTracking");
}

QString ssInvoiceGetTrackingByPO::ownParms() { return QStringLiteral("&PONumber=") + enc(m_cPONumber); }

void ssInvoiceGetTrackingByPO::loadServiceCodes()
{
    static const std::pair<const char*, const char*> kCodes[] = {
        {"XS", "Fedex 3 Day"},
        {"FG", "Fedex Ground"},
        {"HD", "Fedex Home Delivery"},
        {"PO", "Fedex Priority Overnight"},
        {"FP", "Fedex SmartPost"},
        {"SO", "Fedex Standard Overnight"},
        {"LG", "Lonestar Ground"},
        {"AA", "Freight - AAA Cooper"},
        {"AB", "Freight - Air Borne Express"},
        {"CW", "Freight - Conway Transport"},
        {"FX", "Freight - Fedex Freight"},
        {"OD", "Freight - Old Dominion"},
        {"SA", "Freight - SAIA"},
        {"SE", "Freight - SouthEast Freight"},
        {"UP", "Freight - UPS Freight"},
        {"05", "UPS 2 Day Air"},
        {"07", "UPS 3 Day Select"},
        {"09", "UPS Ground"},
        {"MI", "UPS Mail Innovations"},
        {"01", "UPS Next Day Air"},
        {"03", "UPS Next Day Saver"},
        {"SB", "UPS SurePost"},
        {"SP", "UPS SurePost"},
        {"PM", "USPS Priority Mail"},
    };
    // Emptied first, so a repeated call rebuilds the same table. The keys are text: "05" is found,
    // "5" is not.
    m_serviceCodes.clear();
    for (const auto& [code, name] : kCodes) m_serviceCodes.insert(QString::fromLatin1(code), QString::fromLatin1(name));
}

QString ssInvoiceGetTrackingByPO::getServiceName(const QString& code) const
{
    return m_serviceCodes.value(rtrimmed(code));
}

bool ssInvoiceGetTrackingByPO::fillHook(const Value& node)
{
    const auto rec = node.isObject() ? std::dynamic_pointer_cast<Record>(node.object()) : nullptr;
    if (!rec) return true;
    // The record is changed in place, and only fields it already has are touched. An unlisted code
    // leaves service empty, as the name replaces the code.
    if (rec->hasProperty("shpdte")) rec->set("shpdte", shipDate(rec->get("shpdte")));
    if (rec->hasProperty("service")) {
        const Value code = rec->get("service");
        rec->set("service", Value(getServiceName(code.isText() ? QString::fromStdString(code.text()) : QString()).toStdString()));
    }
    return true;
}

ssOrderAddHeader::ssOrderAddHeader(QObject* parent) : ssOrderBizObj(parent)
{
    m_name = QStringLiteral("ssOrderAddHeader");
    m_alias = QStringLiteral("ssOrderHeader");
    m_cEndPoint = QStringLiteral("orders.asmx/AddHeader");
    m_cResource = QStringLiteral("OrderHeader");
}

void ssOrderAddHeader::preSaveHook(const RecordPtr& remote)
{
    const Value zip = remote->get("shiptozip");
    // ZIP+4 is refused: the service takes the five-digit code.
    if (zip.isText()) remote->set("shiptozip", Value(QString::fromStdString(zip.text()).left(5).toStdString()));
}

void ssOrderAddHeader::parseResponse(const std::string& answer)
{
    QString text;
    if (!rootText(answer, text)) return;
    bool ok = false;
    // Text that is no number, such as "Error", clears ok and gives 0, which wxDSOrderSS::sendOrder
    // takes to mean that there is no order.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    m_nOrderNumber = ok ? int(n) : 0;
}

void ssOrderConfirmedBizObj::parseResponse(const std::string& answer)
{
    QString text;
    // The comparison is exact after trimming: "True" or "1" counts as a refusal, and so does an
    // answer that is no XML.
    m_lSuccess = rootText(answer, text) && text.trimmed() == QLatin1String("true");
}

ssOrderAddDetail::ssOrderAddDetail(QObject* parent) : ssOrderConfirmedBizObj(parent)
{
    m_name = QStringLiteral("ssOrderAddDetail");
    m_alias = QStringLiteral("ssOrderDetail");
    m_cEndPoint = QStringLiteral("orders.asmx/AddDetail");
    m_cResource = QStringLiteral("OrderDetail");
}

QObject* ssOrderAddDetail::cacheCost() { return getObjectRef(QStringLiteral("cacheCostSS"), QStringLiteral("oCacheCost")); }

void ssOrderAddDetail::preSaveHook(const RecordPtr& remote)
{
    remote->set("orderNumber", Value(int64_t(m_nOrderNumber)));
    // getCost takes a record, so a small one with just the sku is made for it; a numeric sku is
    // turned into text first.
    auto item = Record::make();
    const Value sku = remote->get("ssitemnumber");
    item->set("sku", Value(sku.isText() ? sku.text() : sku.isNull() ? std::string() : sku.toString()));
    auto* cost = qobject_cast<bkwCacheCost*>(cacheCost());
    const double price = cost ? cost->getCost(item) : 0.0;
    // Rounded to whole cents: 12.3456 becomes 1234.56, then 1235, then 12.35.
    remote->set("orderprice", Value(std::round(price * 100.0) / 100.0));
}

ssOrderSubmit::ssOrderSubmit(QObject* parent) : ssOrderConfirmedBizObj(parent)
{
    m_name = QStringLiteral("ssOrderSubmit");
    m_cEndPoint = QStringLiteral("orders.asmx/Submit");
}

void ssOrderSubmit::preSaveHook(const RecordPtr& remote)
{
    m_lSuccess = false;
    // The record arrives empty, since hasLocalTable is false here, so this field is the only one
    // save adds to the query string.
    remote->set("orderNumber", Value(int64_t(m_nOrderNumber)));
}
