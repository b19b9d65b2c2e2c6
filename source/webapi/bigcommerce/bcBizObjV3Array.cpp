#include "bcBizObjV3Array.h"

#include "jsontext.h"

#include <cmath>

using namespace bk;

namespace {

RecordPtr asRecord(const Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<Record>(v.object()) : nullptr;
}

} // namespace

bcBizObjV3Array::bcBizObjV3Array(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcBizObjV3Array");
    m_lSerializeAsArray = true;
    m_lStripIDFromSave = false;
}

QString bcBizObjV3Array::filterParm(const QString& id) const
{
    const int at = m_cCurrentIDParm.indexOf(QLatin1String("@@"));
    return (at < 0 ? m_cCurrentIDParm : m_cCurrentIDParm.left(at)) + id;
}

QString bcBizObjV3Array::getSaveEndpoint(const RecordPtr&) { return cEndPoint(); }

QString bcBizObjV3Array::getDeleteEndpoint(const QString& id, bool all)
{
    return all ? cEndPoint() : cEndPoint() + QLatin1Char('?') + filterParm(id);
}

bool bcBizObjV3Array::isIDInStore(const Value& id)
{
    return guard("isIDInStore", [&] {
        m_cErrorText.clear();
        QString text;
        if (id.kind() == Value::Kind::Integer) text = QString::number(id.integer());
        else if (id.isNumeric()) text = QString::number(static_cast<qlonglong>(std::llround(id.toDouble())));
        else if (id.isText()) text = QString::fromStdString(id.text()).trimmed();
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
        if (auto list = std::dynamic_pointer_cast<Collection>(getDataObject(answer).isObject()
                                                                  ? getDataObject(answer).object()
                                                                  : nullptr);
            list && list->count() > 0)
            first = list->item(1);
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
