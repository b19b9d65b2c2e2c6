/*
 * Shared ground of the item classes: a subclass passes its columns through setupItemFields, which
 * swaps in a two-column layout while quantity-only is on.
 */
#include "bkQBXItem.h"

bkQBXItem::bkQBXItem(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXItem");
    m_cListDataExtType = QStringLiteral("Item");
}

bool bkQBXItem::setupItemFields(const QString& specs, const QString& customSpecs)
{
    if (m_lQuantityOnly)
        return bkQuickBooksXML::setupFieldArray(QStringLiteral("ListID C(30)|QuantityOnHand N(12,2) *"), QString());
    return bkQuickBooksXML::setupFieldArray(specs, customSpecs);
}

void bkQBXItem::applyQuantityOnly(bool on)
{
    m_lQuantityOnly = on;
    if (on) m_lIncludeRetElementList = true;
    // Virtual call: it reaches the subclass's column list and, from there, setupItemFields, so the
    // flag has to be set first.
    setupFieldArray();
}
