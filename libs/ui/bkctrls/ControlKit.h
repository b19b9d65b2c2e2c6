#pragma once

#include <QFont>
#include <QObjectList>
#include <QString>
#include <QVariant>

#include "Cursor.h"

#include <optional>

class QObject;
class QWidget;

// What the visual bases share beyond the member kit: the font rule, the
// special effect of the application object, the pictures beside the program,
// calls on members and on the host form, and the one pause that a key or a
// click ends early.
namespace bk::ui {

// The major version of the operating system as the font rule counts it:
// this platform counts as the newer family.
int systemMajorVersion();
// Below 6 a control in "Segoe UI" is shown in "Tahoma"; any other font and
// every later system keep their font.
QFont fontRule(const QFont& font, int systemMajor = systemMajorVersion());
// The face that option groups and page frames give every button or page.
QString systemFace(int systemMajor = systemMajorVersion());

// nSpecialEffect of the application object; nothing without one.
std::optional<int> appSpecialEffect();
enum SpecialEffect { ThreeD = 0, Plain = 1, HotTracking = 2 };

// A picture of the program's own: graphics/ of the current folder, beside
// the program, else of the source tree. The name may use either slash, and
// its case is not minded, as on the desktop the names were written for.
QString graphicsFile(const QString& name);

// Calls refresh() / save() when the object has them; save() answers false
// only when the member's save answered false.
bool callRefresh(QObject* member);
bool callSave(QObject* member);
// Every member's save, in order; false when any of them failed.
bool saveMembers(const QObjectList& members);
// With autoEnable every member first takes enabled and visible; then every
// member but the one excepted refreshes.
void refreshMembers(const QObjectList& members, const QObject* except, bool autoEnable, bool enabled, bool visible);

// A member control of an owner, its object name and kit name alike.
template <typename T>
T* namedMember(QWidget* owner, const char* name)
{
    auto* m = new T(owner);
    m->setObjectName(QString::fromLatin1(name));
    m->setName(QString::fromLatin1(name));
    return m;
}

// A filter box's text as filters take it: trailing blanks off, upper case.
QString filterText(const QString& typed);

// The window that holds a control.
QObject* hostForm(const QObject* control);
// An operation of the host form by name; a host without it raises the
// runtime's error for a missing method.
QVariant callHost(const QObject* control, const char* operation);
// A member of the host form (or of any container on it) by object name.
QObject* findOnForm(const QObject* control, const QString& name);

// A property path on the host form: "cFolder" is the host's own property,
// "txtName.value" a property of the control named so. Writing a target that
// names nothing raises the runtime's error for an unknown member.
QVariant readTarget(const QObject* control, const QString& path);
void writeTarget(const QObject* control, const QString& path, const QVariant& value);

// The cursor and field of a control source "alias.field" in the current
// data session; a null cursor when the alias is not open or no alias given.
struct BoundField {
    bk::CursorPtr cursor;
    std::string field;
    // The field's value in the current record; null past the last record.
    bk::Value value() const;
    // The value as text: texts trimmed, others in their text form.
    QString text() const;
};
BoundField boundField(const QString& controlSource);

// Waits the given seconds times the pause scale while events go on; a key
// press or a mouse click anywhere ends the wait early. Answers true when it
// was ended early.
bool interruptiblePause(double seconds);
// Tests set it to 0 so every pause returns at once.
void setPauseScale(double scale);
double pauseScale();

} // namespace bk::ui
