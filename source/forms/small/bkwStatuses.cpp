/*
 * Sets the name form to the status table, names up to 100 characters.
 */
#include "bkwStatuses.h"

bkwStatuses::bkwStatuses(QWidget* parent)
    : bkwNameForm(parent, QStringLiteral("B2B Wave Statuses"), QStringLiteral("status"), QStringLiteral("wxstatus"), 100)
{
}
