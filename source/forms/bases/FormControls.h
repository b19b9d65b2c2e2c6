#pragma once

#include "FieldBinding.h"
#include "bkLabels.h"

#include <QLabel>
#include <QString>

// The small pieces every edit page of the forms is built from.
namespace bk::forms {

// A control of class T on parent, named, bound to a field ("alias.field").
template <typename T>
T* boundControl(QWidget* parent, const char* name, const QString& source)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    bk::editors::bindField(w, source);
    return w;
}

// A field's caption, right-aligned against its control.
inline QLabel* fieldCaption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The caption of a field's label: the one the application's caption table
// gives for the field ("alias.field") when it gives one, text otherwise.
inline QLabel* fieldCaption(QWidget* parent, const QString& text, const QString& source)
{
    auto* l = new bkFieldCaptionLabel(parent);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setProperty("controlsource", source);
    l->refresh();
    return l;
}

} // namespace bk::forms
