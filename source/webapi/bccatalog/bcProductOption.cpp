/*
 * Reads the options of one product and finds the one that stands for a shared option.
 */
#include "bcProductOption.h"

using namespace bk;

bcProductOption::bcProductOption(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductOption");
    m_cResource = QStringLiteral("ProductsOptions");
    m_cEndPoint = QStringLiteral("products/{id}/options.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

qlonglong bcProductOption::getPKByFKOption(qlonglong optionId)
{
    return guardOr("getPKByFKOption", qlonglong(0), [&]() -> qlonglong {
        // The search needs the webFKOpt tag from addTags and leaves the row pointer on the hit. A
        // closed cursor or a miss gives 0.
        if (!isOpen() || !seek(Value(int64_t(optionId)), QStringLiteral("webFKOpt"))) return 0;
        return getValue(QStringLiteral("webPK")).toInt();
    });
}

void bcProductOption::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("webFKOpt"), QStringLiteral("webFKOption"));
    bcBizObj::addTags();
}
