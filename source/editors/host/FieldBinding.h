#pragma once

#include "ControlKit.h"

#include <QString>
#include <QVariant>

class QObject;
class QWidget;

// Controls bound to a field of a table object in the host's data session:
// the control source "alias.field" is kept on the control, each refresh shows
// the field's value in the current record and every change by the user goes
// into the buffered record at once, as the host's Save expects to find it.
namespace bk::editors {

// The field a control source names, looked up in the host's session.
bk::ui::BoundField fieldOf(const QObject* control, const QString& source);

// Keeps the source on the control and, once per control, writes the user's
// changes into the field.
void bindField(QWidget* control, const QString& source);
QString boundSource(const QObject* control);

// The field's value shown in the control; nothing for an unbound control.
void showField(QWidget* control);
// A value put into the control's field in the field's own type; false when
// the control is unbound or the alias has no current record.
bool writeField(const QObject* control, const QVariant& value);
// The bound field's value, null when unbound.
bk::Value fieldValue(const QObject* control);

} // namespace bk::editors
