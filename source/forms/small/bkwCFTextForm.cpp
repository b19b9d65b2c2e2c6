/*
 * Edits custom field values through a combo for the field name and a text box for the value. Two
 * adapters serve it: the first holds the values, the second the names that fill the combo.
 * refreshCursors reloads the combo and then shows the bound fields, while save copies the chosen
 * name into the value's row before the base class saves it.
 */
#include "bkwCFTextForm.h"

#include "FieldBinding.h"
#include "SmallFormParts.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::forms::small;

bkwCFTextForm::bkwCFTextForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Values for Custom Fields"));
    m_lCanAdd = true;
    m_lCanDelete = true;
    m_lAutoDeleteWebObject = false;
}

bool bkwCFTextForm::init(const QVariantList& values)
{
    // The page is built before the base init, so the controls exist by the time it can call the
    // overrides that use them.
    QGridLayout* grid = editGrid(bkPage2);
    cboCFName = new bkCombobox(bkPage2);
    cboCFName->setObjectName(QStringLiteral("cboCFName"));
    bk::editors::bindField(cboCFName, QStringLiteral("bkcftext.fkCFName"));
    addRow(grid, 0, QStringLiteral("Custom Field"), cboCFName);
    txtText = boundBox(bkPage2, "txtText", QStringLiteral("bkcftext"), "text", 240);
    addRow(grid, 1, QStringLiteral("Value"), txtText);
    grid->setRowStretch(2, 1);
    if (!bkwMaintForm::init(values)) return false;
    resize(620, 400);
    return true;
}

void bkwCFTextForm::addCursorAdapters()
{
    if (bkCursorAdapter* values = addCursorAdapter(QStringLiteral("cfText"), {}, QStringLiteral("text"))) {
        values->setProperty("lAllText", true);
        // A value's links from products and families go with it: a link to
        // a value that no longer exists would stay behind.
        values->setProperty("lCascadeDeletes", true);
    }
    // This has to stay the second adapter added, because refreshArrayCFName asks for it by number
    // 2.
    addCursorAdapter(QStringLiteral("cfName"), {}, QStringLiteral("name"));
}

void bkwCFTextForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("transform(fkCFName)"));
    addFilterField(QStringLiteral("text"));
    addFilterField(QStringLiteral("name"));
}

void bkwCFTextForm::refreshArrayCFName()
{
    bkCursorAdapter* names = cursorAdapter(2);
    if (!names) return;
    names->query();
    QVariantList rows;
    QMetaObject::invokeMethod(names, "getArray", Q_RETURN_ARG(QVariantList, rows), Q_ARG(QVariantList, QVariantList()));
    m_aCFName = rows;
    // clear and addItem would otherwise signal index changes that look like a choice by the user.
    const QSignalBlocker block(cboCFName);
    cboCFName->clear();
    for (const QVariant& r : m_aCFName) {
        const QVariantList row = r.toList();
        cboCFName->addItem(row.value(0).toString(), row.value(1).toLongLong());
    }
}

void bkwCFTextForm::refreshCursors()
{
    // The combo is filled first, so the current key has an entry to match when showBound runs.
    refreshArrayCFName();
    showBound(bkPage2);
}

bool bkwCFTextForm::save()
{
    if (bkCursorAdapter* values = oCursor())
        values->replace(QStringLiteral("name"), bk::Value(cboCFName->currentText().toStdString()));
    return bkwMaintForm::save();
}
