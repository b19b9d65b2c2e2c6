#include "wxShopifyProductList.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxShopifyProductList::wxShopifyProductList(QObject* parent) : wxShopifyBizObj(parent)
{
    m_name = QStringLiteral("wxShopifyProductList");
    m_alias = QStringLiteral("shopify_products");
    m_lUseDataMap = false;
    m_cQueryText = QStringLiteral("query {\r\n  products(first: 10) {\r\n    edges {\r\n      node {\r\n        id\r\n"
                                  "        title\r\n        handle\r\n        status\r\n        totalInventory\r\n"
                                  "      }\r\n    }\r\n  }\r\n}");
}

QString wxShopifyProductList::getFields(const QString& delimiter)
{
    return QStringList{QStringLiteral("product_id C(50)"), QStringLiteral("title C(240)"), QStringLiteral("handle C(240)"),
                       QStringLiteral("status C(20)"), QStringLiteral("total_inventory I")}
        .join(delimiter);
}

bool wxShopifyProductList::storeGraphQLData(const Value& data)
{
    return guardOr("storeGraphQLData", false, [&] {
        createCursor();
        const RecordPtr top = asRecord(data);
        const RecordPtr inner = top && top->hasProperty("data") ? asRecord(top->get("data")) : top;
        const RecordPtr products = inner ? asRecord(inner->get("products")) : nullptr;
        const auto edges = products ? asCollection(products->get("edges")) : nullptr;
        for (int i = 1; edges && i <= edges->count(); ++i) {
            const RecordPtr edge = asRecord(edges->item(i));
            const RecordPtr node = edge ? asRecord(edge->get("node")) : nullptr;
            if (!node) continue;
            auto row = Record::make();
            const auto textOf = [&](const char* f) {
                const Value v = node->get(f);
                return Value(v.isText() ? v.text() : std::string());
            };
            row->set("product_id", textOf("id"));
            row->set("title", textOf("title"));
            row->set("handle", textOf("handle"));
            row->set("status", textOf("status"));
            const Value inventory = node->get("totalInventory");
            row->set("total_inventory", Value(int64_t(inventory.isNumber() ? inventory.toInt() : 0)));
            insert(row);
        }
        if (isOpen()) goTop();
        return true;
    });
}
