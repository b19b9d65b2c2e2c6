/*
 * Sets the path to "v1/person", the slash coming from setCPackage(), and permits updates only.
 */
#include "wxKVPerson.h"

wxKVPerson::wxKVPerson(QObject* parent) : wxKVBizObj(parent)
{
    m_name = QStringLiteral("wxKVPerson");
    m_alias = QStringLiteral("kvPerson");
    setCPackage(QStringLiteral("v1"));
    m_cEndPoint = QStringLiteral("person");
    m_lCanAdd = false;
    m_lCanUpdate = true;
    m_lCanDelete = false;
}
