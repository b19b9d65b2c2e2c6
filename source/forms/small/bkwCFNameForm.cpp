/*
 * Sets the names table's lCascadeDeletes just before each delete and leaves it set; without an
 * adapter the base delete still runs.
 */
#include "bkwCFNameForm.h"

#include "bkCursorAdapter.h"

bkwCFNameForm::bkwCFNameForm(QWidget* parent)
    : bkwNameForm(parent, QStringLiteral("Custom Fields"), QStringLiteral("cfName"), QStringLiteral("bkcfname"), 200)
{
}

bool bkwCFNameForm::delete_(const bk::RecordPtr& record)
{
    if (bkCursorAdapter* names = oCursor()) names->setProperty("lCascadeDeletes", true);
    return bkwMaintForm::delete_(record);
}
