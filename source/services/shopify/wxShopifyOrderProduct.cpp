#include "wxShopifyOrderProduct.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asRecord;

wxShopifyOrderProduct::wxShopifyOrderProduct(QObject* parent) : wxShopifyBizObj(parent)
{
    m_name = QStringLiteral("wxShopifyOrderProduct");
    m_cResource = QStringLiteral("orderProduct");
    m_cEndPoint = QStringLiteral("lineItems");
    m_alias = QStringLiteral("shopOrderProd");
    m_cParseSubNodes = QStringLiteral("discountedUnitPriceSet,discountedTotalSet,shopMoney,product,variant");
}

int wxShopifyOrderProduct::query(bool additive, const QString& id)
{
    m_cOrderID = id.trimmed();
    return wxShopifyBizObj::query(additive, id);
}

QString wxShopifyOrderProduct::buildQuery()
{
    QString text = bkAPIGraphQLBizObj::buildQuery();
    // The id is the shop's, but it is written into the query text: as a
    // GraphQL string, never as raw text.
    QString id = m_cOrderID;
    id.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const int at = text.indexOf(QLatin1String("lineItems"));
    if (at >= 0) text.insert(at, QStringLiteral("order (id: \"") + id + QStringLiteral("\") {\r\n"));
    return text + QLatin1Char('}');
}

Value wxShopifyOrderProduct::getDataObject(const Value& answer) { return dataAt(answer, {"order", "lineItems", "edges"}); }

Value wxShopifyOrderProduct::getPageInfo(const Value& answer) { return dataAt(answer, {"order", "lineItems", "pageInfo"}); }

bool wxShopifyOrderProduct::fillHook(const Value& node)
{
    if (const RecordPtr rec = asRecord(node)) rec->set("orderNumber", Value(int64_t(m_nOrderNumber)));
    return true;
}

void wxShopifyOrderProduct::addTags()
{
    if (isField(QStringLiteral("id"))) addTag(QStringLiteral("id"), QStringLiteral("id"));
    if (isField(QStringLiteral("orderNumber"))) addTag(QStringLiteral("orderNo"), QStringLiteral("orderNumber"));
}
