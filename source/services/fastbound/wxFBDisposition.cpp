/*
 * Reads dispositions as a list or singly and reshapes their items before they are stored. query()
 * changes the data map for a read by id and puts the list's map back afterwards, while cEndPoint()
 * follows the flag that limits the list.
 */
#include "wxFBDisposition.h"

#include "bkDataMapper.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;

wxFBDisposition::wxFBDisposition(QObject* parent) : wxFBBizObj(parent)
{
    m_name = QStringLiteral("wxFBDisposition");
    m_cResource = QStringLiteral("Dispositions");
    m_alias = QStringLiteral("fbDisp");
    m_lCanAdd = false;
    m_lCanUpdate = false;
}

QString wxFBDisposition::cEndPoint() const
{
    return m_lOnly4473s ? m_cResource + QStringLiteral("/only4473s") : m_cResource;
}

bool wxFBDisposition::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record || !record->hasProperty("items")) return true;
    QStringList ids;
    if (const CollectionPtr items = asCollection(record->get("items"))) {
        for (int i = 1; i <= items->count(); ++i)
            if (const RecordPtr item = asRecord(items->item(i))) ids << idText(item->get("id")).trimmed();
    }
    // Items with the ids 12 and 15 become "12,15"; an items member that is no array becomes an
    // empty text.
    record->set("items", Value(ids.join(QLatin1Char(',')).toStdString()));
    return true;
}

int wxFBDisposition::query(const QString& id, bool append)
{
    Q_UNUSED(append);
    if (id.isEmpty()) return wxFBBizObj::query(id, false);
    // Otherwise cEndPoint() would still add "/only4473s" to the address of a single record.
    m_lOnly4473s = false;
    bkDataMapper* mapper = getDataMap();
    if (mapper) {
        mapper->setCResource(m_cResource + QStringLiteral("ByID"));
        mapper->setCParseSubNodes(QStringLiteral("disposedtocontact"));
    }
    const int rows = wxFBBizObj::query(id, false);
    // The mapper outlives this call, so a later list query needs its own map name back.
    if (mapper) {
        mapper->setCResource(m_cResource);
        mapper->setCParseSubNodes(QString());
    }
    return rows;
}
