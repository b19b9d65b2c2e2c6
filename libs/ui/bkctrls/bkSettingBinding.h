#pragma once

#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace bk::ui {

// A control bound to one property of a settings object, named as root and
// property ("oApp.cCompanyName"). The root is looked up at every read and
// write, among the public variables first and then on the control's host
// windows (the options dialog's own oMerchantFeeds), so a settings object
// that was remade under the same name is followed. Names compare without
// regard to case. Nothing of the name is evaluated: a name that is not two
// plain identifiers joined by a dot binds nothing.
//
// A text box writes its entry when it is left; a check box, a drop-down
// list or a spinner as soon as the user changes it. Values never go to a trace.
struct SettingName {
    QString root;
    QString property;
    bool valid() const { return !root.isEmpty() && !property.isEmpty(); }
};
SettingName parseSettingName(const QString& expression);

// The settings object of a root as seen from the control; null when none.
QObject* settingRoot(const QObject* control, const QString& root);
// Invalid when the root or its property is missing.
QVariant readSetting(const QObject* control, const QString& expression);
// False when the root is missing or refuses the value. The value takes the
// type the property holds (a number stays a number).
bool writeSetting(const QObject* control, const QString& expression, const QVariant& value);

// Binds a bk control (text box, check box, drop-down list, spinner) and shows
// the setting at once. False for a name that binds nothing.
bool bindSetting(QWidget* control, const QString& expression);
// The binding of a control; empty when unbound.
QString settingOf(const QObject* control);
// Shows the setting's current value in the control (the controls' refresh
// calls it); the control writes nothing back while it does.
void showSetting(QWidget* control);

} // namespace bk::ui
