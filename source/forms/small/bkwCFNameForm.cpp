#include "bkwCFNameForm.h"

#include "SmallFormParts.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::forms::small;

bkwCFNameForm::bkwCFNameForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Custom Fields"));
    m_lCanAdd = true;
    m_lCanDelete = true;
    m_lAutoDeleteWebObject = false;
}

bool bkwCFNameForm::init(const QVariantList& values)
{
    QGridLayout* grid = editGrid(bkPage2);
    txtName = boundBox(bkPage2, "txtName", QStringLiteral("bkcfname"), "name", 200);
    addRow(grid, 0, QStringLiteral("Name"), txtName);
    grid->setRowStretch(1, 1);
    if (!bkwMaintForm::init(values)) return false;
    resize(520, 400);
    return true;
}

void bkwCFNameForm::addCursorAdapters() { addCursorAdapter(QStringLiteral("cfName"), {}, QStringLiteral("name")); }

void bkwCFNameForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("name"));
}

void bkwCFNameForm::refreshCursors() { showBound(bkPage2); }

bool bkwCFNameForm::delete_(const bk::RecordPtr& record)
{
    if (bkCursorAdapter* names = oCursor()) names->setProperty("lCascadeDeletes", true);
    return bkwMaintForm::delete_(record);
}
