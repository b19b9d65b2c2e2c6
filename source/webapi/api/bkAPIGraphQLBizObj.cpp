/*
 * Assembles GraphQL query text and unpacks the answered records. buildQuery joins the endpoint,
 * the argument list from getQueryParms and the mapper's field block, and makeJSON turns such text
 * into a request body. getDataNode takes one list item and answers its "node" member, or an empty
 * value for anything but a record.
 */
#include "bkAPIGraphQLBizObj.h"

#include "bkDataMapperGraphQL.h"

#include <nlohmann/json.hpp>

using namespace bk;

bkAPIGraphQLBizObj::bkAPIGraphQLBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("bkAPIGraphQLBizObj");
}

QString bkAPIGraphQLBizObj::getQueryParms()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral(" (") + crlf;
    for (const QString& p : m_aParms) {
        if (p.isEmpty()) continue;
        if (!text.endsWith(crlf)) text += crlf;
        text += QStringLiteral("    ") + renderPlaceholder(p) + QLatin1Char(',');
    }
    // Each argument was added with a trailing comma; this cuts the one after the last.
    text.chop(1);
    return text + crlf + QStringLiteral("  ) ");
}

QString bkAPIGraphQLBizObj::buildQuery()
{
    QString fields;
    if (auto* m = qobject_cast<bkDataMapperGraphQL*>(getDataMap())) fields = m->getGQLFields();
    return QStringLiteral("query {\r\n  ") + cEndPoint() + getQueryParms() + fields + QLatin1Char('}');
}

std::string bkAPIGraphQLBizObj::makeJSON(const QString& verb, const QString& text)
{
    nlohmann::ordered_json body;
    // dump() escapes quotes and the line breaks of the query text.
    body[verb.toStdString()] = text.toStdString();
    return body.dump();
}

Value bkAPIGraphQLBizObj::getDataNode(const Value& item)
{
    const auto rec = item.isObject() ? std::dynamic_pointer_cast<Record>(item.object()) : nullptr;
    return rec ? rec->get("node") : Value();
}

void bkAPIGraphQLBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    // Read before the base call, so the test does not depend on what that call changes. A mapper
    // that already existed keeps its own setting.
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (fresh)
        if (auto* m = qobject_cast<bkDataMapperGraphQL*>(member)) m->m_lIncludePageInfo = m_lIncludePageInfo;
}
