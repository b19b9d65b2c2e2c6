/*
 * Only sets the resource, alias and rights; all requests run through wxFBBizObj.
 */
#include "wxFBItem.h"

wxFBItem::wxFBItem(QObject* parent) : wxFBBizObj(parent)
{
    m_name = QStringLiteral("wxFBItem");
    m_cResource = QStringLiteral("Items");
    m_alias = QStringLiteral("fbItem");
    m_lCanAdd = false;
    m_lCanUpdate = true;
}
