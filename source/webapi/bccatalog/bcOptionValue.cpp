/*
 * Sets up option values as children of an option: the endpoint has an {id} slot and nWebFKOption
 * is named as the parent key.
 */
#include "bcOptionValue.h"

bcOptionValue::bcOptionValue(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOptionValue");
    m_cResource = QStringLiteral("OptionsValues");
    m_cEndPoint = QStringLiteral("options/{id}/values.json");
    m_cParentFKProperty = QStringLiteral("nWebFKOption");
    // 250 rows a page over 20 pages gives a ceiling of 5000 rows.
    m_nIterationBlockSize = 250;
    m_nMaxQueryIterations = 20;
}

void bcOptionValue::addTags()
{
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    addTag(QStringLiteral("Value"), QStringLiteral("UPPER(Value)"));
    addTag(QStringLiteral("sortOrder"), QStringLiteral("sortOrder"));
    bcBizObj::addTags();
}
