/*
 * Binds the object to the Options resource and registers its index tags, by webPK and by
 * upper-cased name.
 */
#include "bcOption.h"

bcOption::bcOption(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOption");
    m_cResource = QStringLiteral("Options");
}

void bcOption::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    bcBizObj::addTags();
}
