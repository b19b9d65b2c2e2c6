/*
 * Addresses single records through a query filter instead of an id in the path. Saves go to the
 * bare endpoint, so the id stays in the body (m_lStripIDFromSave is off), while deletes and
 * look-ups append filterParm.
 */
#include "bcBizObjV3Array.h"

#include "jsontext.h"
#include "webtext.h"

#include <cmath>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;

bcBizObjV3Array::bcBizObjV3Array(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcBizObjV3Array");
    m_lSerializeAsArray = true;
    m_lStripIDFromSave = false;
}

QString bcBizObjV3Array::filterParm(const QString& id) const
{
    // With "id:in=@@x" and id 12 the result is "id:in=12": whatever follows the placeholder is
    // dropped. Without a placeholder the id goes at the end.
    const int at = m_cCurrentIDParm.indexOf(QLatin1String("@@"));
    return (at < 0 ? m_cCurrentIDParm : m_cCurrentIDParm.left(at)) + id;
}

QString bcBizObjV3Array::getSaveEndpoint(const RecordPtr&) { return cEndPoint(); }

QString bcBizObjV3Array::getDeleteEndpoint(const QString& id, bool all)
{
    // With all set the id is ignored and no filter limits the request.
    return all ? cEndPoint() : cEndPoint() + QLatin1Char('?') + filterParm(id);
}

bool bcBizObjV3Array::isIDInStore(const Value& id)
{
    return guard("isIDInStore", [&] {
        m_cErrorText.clear();
        const QString text = idText(id);
        // Refused before any request, and without calling the hook.
        if (text.isEmpty() || text == QLatin1String("0")) {
            m_cErrorText = QStringLiteral("No ID specified.");
            return false;
        }
        const QString url = m_cAPIPath + cEndPoint() + QLatin1Char('?') + filterParm(text);
        const std::string response = send(QStringLiteral("GET"), url);
        saveJSON(url, logName(QStringLiteral("IDInStoreRequestURL.txt")));
        saveJSON(QString::fromStdString(formatjson(response)), logName(QStringLiteral("IDInStoreResponse.json")));
        const Value answer = deserialize(response);
        if (!success(answer)) {
            isInStoreHook(Value());
            return false;
        }
        Value first;
        // The filter answers with a list even for one id; items count from 1, and an empty list
        // means not found.
        if (auto list = asCollection(getDataObject(answer)); list && list->count() > 0) first = list->item(1);
        const RecordPtr rec = asRecord(first);
        if (!rec) {
            isInStoreHook(Value());
            return false;
        }
        m_nWebPK = rec->get("category_id").toInt();
        isInStoreHook(first);
        return true;
    });
}
