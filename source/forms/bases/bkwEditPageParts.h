#pragma once

#include "FieldBinding.h"

#include <QLabel>
#include <QString>

class bkCheckBox;
class bkwEditor;
class QWidget;

namespace bk {
class DataSession;
}

// What the edit pages of the maintenance forms build alike: captions,
// controls bound to a field of the form's adapters, and the HTML editor.
namespace bk::forms {

// A caption set right, before its control.
inline QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A control named name, bound to source ("alias.field").
template <typename T>
T* boundControl(QWidget* parent, const char* name, const QString& source)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    bk::editors::bindField(w, source);
    return w;
}

// "Sell from supplier stock" bound to source: shown, never edited, only
// while the application shows it.
bkCheckBox* supplierStockBox(QWidget* parent, const QString& source);

// The HTML editor of the application's rich-text setting, bound to source,
// in the form's session; without its template row when noTemplates. Null
// when the variant cannot be made.
bkwEditor* richTextEditor(bk::DataSession& session, QWidget* parent, const QString& source, bool noTemplates = false);

} // namespace bk::forms
