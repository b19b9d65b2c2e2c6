/*
 * Addresses the variants of a single item and turns their sku_status into the platform's status.
 * The endpoint depends on m_cItemID, so the caller sets it before each request; canRequest()
 * refuses while it is blank.
 */
#include "wxFoundItemVariant.h"

#include "webtext.h"

using namespace bk;

wxFoundItemVariant::wxFoundItemVariant(QObject* parent) : wxFoundBizObj(parent)
{
    m_name = QStringLiteral("wxFoundItemVariant");
    m_cEndPoint = QStringLiteral("items/{id}/variants");
    m_cResource = QStringLiteral("ItemVariant");
    m_alias = QStringLiteral("foundItemVariant");
    m_cWebPKField = QStringLiteral("webVariantPKC");
}

QString wxFoundItemVariant::cEndPoint() const
{
    // QString::replace() works in place, so a copy is changed and the "{id}" template survives for
    // the next item. Id 42 gives "items/42/variants".
    QString endpoint = m_cEndPoint;
    return endpoint.replace(QLatin1String("{id}"), segment(m_cItemID.trimmed()));
}

bool wxFoundItemVariant::canRequest()
{
    if (!m_cItemID.trimmed().isEmpty()) return true;
    m_cErrorText = QStringLiteral("No item id set for the variant.");
    return false;
}

bool wxFoundItemVariant::fillHook(const Value& node)
{
    const RecordPtr variant = bk::webapi::asRecord(node);
    if (!variant || !variant->hasProperty("sku_status")) return true;
    const Value status = variant->get("status");
    variant->set("active", Value(status.isText() && status.text() == "active"));
    variant->remove("sku_status");
    return true;
}

void wxFoundItemVariant::preSaveHook(const RecordPtr& remote)
{
    if (!remote || !remote->hasProperty("sku_status")) return;
    const Value v = remote->get("sku_status");
    const QString flag = (v.isText() ? QString::fromStdString(v.text()) : QString::fromStdString(v.toString())).trimmed().toLower();
    // Only the texts ".t." and "t" count as true, in either case and with blanks around them: "
    // .T. " gives "active", while ".F." or an empty text gives "inactive".
    const bool active = flag == QLatin1String(".t.") || flag == QLatin1String("t");
    remote->set("status", Value(std::string(active ? "active" : "inactive")));
}
