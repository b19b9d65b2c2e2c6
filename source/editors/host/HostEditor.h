#pragma once

#include "Value.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace bk {
class DataSession;
}

namespace bk::editors {

// What a panel needs of the editor that hosts it, reached by name: the
// maintenance forms offer these operations and properties without the panels
// knowing their classes, and a host that lacks one is skipped, never a fault.
class HostEditor {
public:
    explicit HostEditor(const QObject* control);

    QObject* form() const { return m_form.data(); }

    // getCursorAdapter by number or alias; null when the host has none.
    QObject* cursorAdapter(const QVariant& search = {}) const;
    // The host's oCursor; null when it has no such property or it is empty.
    QObject* oCursor() const;
    // oCursor first, then the main table object.
    QObject* adapter() const;
    // The alias of a table object (empty for none).
    static QString aliasOf(const QObject* adapter);

    bool has(const char* name) const;
    // The property's value; invalid when the host lacks it.
    QVariant get(const char* property) const;
    // False when the host lacks the property.
    bool set(const char* property, const QVariant& value) const;
    // The operation's answer; null without calling when the host lacks it.
    Value call(const char* operation, const std::vector<Value>& args = {}) const;

    // A control of the host by object name; a path "pgf.page.txtQty" walks
    // down by names from the host.
    QObject* control(const QString& path) const;

private:
    QPointer<QObject> m_form;
};

} // namespace bk::editors

namespace bk::editors {

// A form shown modally (show with style 1) and then released.
void showModalAndRelease(QObject* form);

// The maintenance form of that factory key, in the control's session, opened
// to add one record, modally, closing after its save or cancel. The name the
// user gave the new record (its name box "txtName") when it was saved;
// nothing when it was cancelled or could not be made.
std::optional<QString> addThroughForm(const QObject* control, const QString& key);

// The form of that factory key made in the session given, opened modally to
// add one record and closing after its save or cancel: prepare runs on it
// before the add, read after it closed unless it was cancelled, before the
// form is released. False when it was cancelled or could not be made.
bool addInForm(DataSession& session, const QString& key, const std::function<void(QObject*)>& prepare = {},
               const std::function<void(QObject*)>& read = {});

} // namespace bk::editors
