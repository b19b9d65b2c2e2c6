/*
 * Builds the rows of an edit page, a caption with a control tied to a table field, and works on
 * them as a group. editGrid gives the layout, boundBox, boundCheck, boundMemo and madeControl give
 * the controls, and addRow puts a caption and a control side by side. A binding is the text
 * alias.field, so alias bkcoupon and field code give bkcoupon.code. showBound later finds the
 * controls by that binding, with no list to keep.
 */
#include "SmallFormParts.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkEditBox.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QLabel>

namespace bk::forms::small {

QGridLayout* editGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    // The Save and Cancel pair stands at the page's top left.
    grid->setContentsMargins(8, 44, 8, 8);
    // Captions take column 0 and controls column 1, so spare width goes to the controls.
    grid->setColumnStretch(1, 1);
    return grid;
}

QLabel* addRow(QGridLayout* grid, int row, const QString& caption, QWidget* control, int span)
{
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, 1, span);
    return label;
}

bkTextBox* boundBox(QWidget* parent, const char* name, const QString& alias, const char* field, int maxLength)
{
    auto* box = new bkTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) box->setMaxLength(maxLength);
    bk::editors::bindField(box, alias + QLatin1Char('.') + QLatin1String(field));
    return box;
}

void showBound(QWidget* root)
{
    // The search is recursive, so controls on nested page frames are reached too; root itself is
    // not.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
}

void disable(std::initializer_list<QWidget*> controls)
{
    // Null entries are skipped, since madeControl can return null.
    for (QWidget* w : controls)
        if (w) w->setEnabled(false);
}

bkCheckBox* boundCheck(QWidget* parent, const char* name, const QString& text, const QString& alias, const char* field)
{
    auto* check = new bkCheckBox(parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setText(text);
    bk::editors::bindField(check, alias + QLatin1Char('.') + QLatin1String(field));
    return check;
}

bkEditBox* boundMemo(QWidget* parent, const char* name, const QString& alias, const char* field)
{
    auto* memo = new bkEditBox(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    bk::editors::bindField(memo, alias + QLatin1Char('.') + QLatin1String(field));
    return memo;
}

QWidget* madeControl(const char* className, QWidget* parent, const char* name, const QString& alias, const char* field)
{
    auto* control = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QString::fromLatin1(className), {}));
    // Null covers both a failed creation and an object that is not a widget.
    if (!control) return nullptr;
    control->setParent(parent);
    control->setObjectName(QString::fromLatin1(name));
    if (field) bk::editors::bindField(control, alias + QLatin1Char('.') + QLatin1String(field));
    return control;
}

} // namespace bk::forms::small
