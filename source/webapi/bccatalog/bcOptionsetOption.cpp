/*
 * Holds the link rows that bcOptionset::linkOption seeks, appends and saves, and trims the body of
 * an update.
 */
#include "bcOptionsetOption.h"

bcOptionsetOption::bcOptionsetOption(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOptionsetOption");
    m_cResource = QStringLiteral("OptionsetsOptions");
    m_cEndPoint = QStringLiteral("optionsets/{id}/options.json");
    m_cParentFKProperty = QStringLiteral("nWebFKOptionset");
}

bool bcOptionsetOption::save(const bk::RecordPtr&) { return bcBizObj::save(nullptr); }

void bcOptionsetOption::preSaveHook(const bk::RecordPtr& remote)
{
    // An added link keeps option_id, since the body must say which option it joins.
    if (remote && !m_lAdd) remote->remove("option_id");
}

void bcOptionsetOption::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    // The tag wFKOption and its field webFKOption are spelt differently; linkOption seeks by the
    // tag, so both names must stay.
    addTag(QStringLiteral("wFKOption"), QStringLiteral("webFKOption"));
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    addTag(QStringLiteral("ordinal"), QStringLiteral("ordinal"));
    bcBizObj::addTags();
}
