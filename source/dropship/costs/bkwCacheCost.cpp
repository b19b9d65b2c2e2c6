/*
 * Asks a supplier for the current cost of one product record and answers 0 when no cost is found.
 * One lookup sends the record's UPC to a SOAP service, the other runs an inquiry object by sku;
 * both read their key through textOf. Both run inside guardOr with 0.0 as its fallback value.
 */
#include "bkwCacheCost.h"

#include "AcuSoapClient.h"
#include "CatalogSettings.h"
#include "bkRuntimeError.h"
#include "ssObjects.h"

using namespace bk;

namespace {

// A missing record or a null field gives empty text, and a value that is not text is converted.
// Trailing blanks of padded fields are cut, so "AB12  " is asked for as "AB12"; leading blanks
// stay.
std::string textOf(const RecordPtr& record, std::string_view name)
{
    if (!record) return {};
    const Value v = record->get(name);
    std::string t = v.isText() ? v.text() : v.isNull() ? std::string() : v.toString();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

} // namespace

bkwCacheCost::bkwCacheCost(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkwCacheCost");
}

bkwCacheCostAcu::bkwCacheCostAcu(QObject* parent) : bkwCacheCost(parent)
{
    m_name = QStringLiteral("bkwCacheCostAcu");
}

double bkwCacheCostAcu::getCost(const RecordPtr& record)
{
    return guardOr("getCost", 0.0, [&]() -> double {
        AcuSoapClient client(AcuSoapClient::fromSettings());
        // No address, no client: a set-up fault the error manager hears of.
        if (!client.valid()) throw bkRuntimeError(err::InvalidOperation, client.errorText().toStdString());
        const RecordPtr item = client.getItemAvailQty(
            {}, QString::fromStdString(textOf(record, "upc")), catalog::settingText("oRemoteConfig", "cFeedACUUsername"),
            catalog::settingText("oRemoteConfig", "cFeedACUPassword"));
        if (!item) return 0.0;
        return AcuSoapClient::roundCents(item->get("price"));
    });
}

bkwCacheCostSS::bkwCacheCostSS(QObject* parent) : bkwCacheCost(parent)
{
    m_name = QStringLiteral("bkwCacheCostSS");
}

QObject* bkwCacheCostSS::onhandInquiry()
{
    return getObjectRef(QStringLiteral("ssOnhandInquiry"), QStringLiteral("oOnhandInquiry"));
}

double bkwCacheCostSS::getCost(const RecordPtr& record)
{
    return guardOr("getCost", 0.0, [&]() -> double {
        auto* inquiry = qobject_cast<ssOnhandInquiry*>(onhandInquiry());
        if (!inquiry) return 0.0;
        // The inquiry object is kept between calls, so its item number must be replaced before
        // each query.
        inquiry->m_cItemNo = QString::fromStdString(textOf(record, "sku"));
        // Exactly one row counts. With none or several the cost would be missing or ambiguous, so
        // the answer is 0.
        if (inquiry->query(false) != 1) return 0.0;
        return inquiry->getValue(QStringLiteral("cost")).toDouble();
    });
}
