/*
 * Translates between the platform's status text and the logical active: fillHook() does it for
 * incoming items, preSaveHook() for outgoing ones.
 */
#include "wxFoundItem.h"

#include "webtext.h"

using namespace bk;

wxFoundItem::wxFoundItem(QObject* parent) : wxFoundBizObj(parent)
{
    m_name = QStringLiteral("wxFoundItem");
    m_cEndPoint = QStringLiteral("items");
    m_cResource = QStringLiteral("Item");
    m_alias = QStringLiteral("foundItem");
}

void wxFoundItem::setFieldDefaults() { setDefaults({{"quantity_multiplier", Value(int64_t(1))}}); }

bool wxFoundItem::fillHook(const Value& node)
{
    const RecordPtr item = bk::webapi::asRecord(node);
    if (!item || !item->hasProperty("status")) return true;
    const Value status = item->get("status");
    // Any status but "published" reads as inactive, a status that is not text included.
    item->set("active", Value(status.isText() && status.text() == "published"));
    item->remove("status");
    return true;
}

void wxFoundItem::preSaveHook(const RecordPtr& remote)
{
    // Without a logical active the record goes out with whatever status it has.
    if (!remote || !remote->get("active").isLogical()) return;
    remote->set("status", Value(std::string(remote->get("active").logical() ? "published" : "draft")));
}
