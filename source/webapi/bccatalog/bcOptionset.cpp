/*
 * Links shared options into the current option set and keeps the link object in step with that
 * set. linkOption asks getObjectRef for the links, and afterGetObjectRef points them at the
 * current set and queries them, so the duplicate check looks at that set's rows.
 */
#include "bcOptionset.h"

#include "bcOptionsetOption.h"

using namespace bk;

bcOptionset::bcOptionset(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcOptionset");
    m_cResource = QStringLiteral("Optionsets");
}

void bcOptionset::linkOption(qlonglong optionId, const QString& name, bool notRequired)
{
    guard("linkOption", [&] {
        auto* links = qobject_cast<bcOptionsetOption*>(getObjectRef(QStringLiteral("bcOptionsetOption"), QStringLiteral("oOptionsetOption")));
        if (!links) return;
        // A hit ends the call before any write, so an existing link keeps its name and isRequired
        // even when the arguments differ.
        if (links->seek(Value(int64_t(optionId)), QStringLiteral("wFKOption"))) return;
        links->new_();
        links->replace(QStringLiteral("webFKOption"), Value(int64_t(optionId)));
        links->replace(QStringLiteral("name"), Value(name.toStdString()));
        links->replace(QStringLiteral("isRequired"), Value(!notRequired));
        links->save();
    });
}

void bcOptionset::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    bcBizObj::afterGetObjectRef(keyLower, member);
    auto* links = qobject_cast<bcOptionsetOption*>(member);
    if (!links || keyLower != QLatin1String("bcoptionsetoption")) return;
    // The links of whatever set is current now, never of the one before.
    CursorPtr c = cursor();
    // With no current row the parent key becomes 0, which drops the id of an earlier set.
    links->m_nWebFKOptionset = c && !c->eof() && !c->bof() ? getValue(QStringLiteral("webPK")).toInt() : 0;
    links->query();
}

void bcOptionset::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    bcBizObj::addTags();
}
