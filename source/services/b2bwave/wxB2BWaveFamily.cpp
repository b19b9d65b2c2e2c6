/*
 * Sets the object's name and otherwise leaves the base unchanged.
 */
#include "wxB2BWaveFamily.h"

wxB2BWaveFamily::wxB2BWaveFamily(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveFamily");
}
