/*
 * Builds a one-field maintenance form: the constructor keeps the table key, alias and name width a
 * derived form passes, init binds the name box before the base init runs, and the overrides hand
 * the same table to the cursor and filter set-up.
 */
#include "bkwNameForm.h"

#include "SmallFormParts.h"
#include "bkPage.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::forms::small;

bkwNameForm::bkwNameForm(QWidget* parent, const QString& caption, const QString& tableKey, const QString& alias,
                         int maxLength)
    : bkwMaintForm(parent), m_tableKey(tableKey), m_alias(alias), m_maxLength(maxLength)
{
    setWindowTitle(caption);
    m_lCanAdd = true;
    m_lCanDelete = true;
    m_lAutoDeleteWebObject = false;
}

bool bkwNameForm::init(const QVariantList& values)
{
    QGridLayout* grid = editGrid(bkPage2);
    txtName = boundBox(bkPage2, "txtName", m_alias, "name", m_maxLength);
    addRow(grid, 0, QStringLiteral("Name"), txtName);
    // Row 1 is empty and takes the spare height, keeping the name box at the top.
    grid->setRowStretch(1, 1);
    if (!bkwMaintForm::init(values)) return false;
    resize(520, 400);
    return true;
}

void bkwNameForm::addCursorAdapters() { addCursorAdapter(m_tableKey, {}, QStringLiteral("name")); }

void bkwNameForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("name"));
}

void bkwNameForm::refreshCursors() { showBound(bkPage2); }
