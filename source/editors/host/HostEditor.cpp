/*
 * Lets a panel work its host form through property and method names, and opens other forms to add
 * a record. HostEditor finds the form once, when it is made, and checks that a name exists before
 * using it, so a missing one gives an empty answer. The form is held by a QPointer, so a form
 * deleted meanwhile counts as no host. The free functions run a form modally and release it
 * afterwards; addThroughForm is addInForm with a reader that fetches the new record's name.
 */
#include "HostEditor.h"

#include "ControlKit.h"
#include "EditorKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"

#include <QStringList>

namespace bk::editors {

HostEditor::HostEditor(const QObject* control) : m_form(bk::ui::hostForm(control)) {}

bool HostEditor::has(const char* name) const
{
    return m_form && (QObjectAdapter::hasProperty(m_form, name) || QObjectAdapter::hasMethod(m_form, name));
}

QVariant HostEditor::get(const char* property) const
{
    if (!m_form || !QObjectAdapter::hasProperty(m_form, property)) return {};
    return QObjectAdapter::readProperty(m_form, property);
}

bool HostEditor::set(const char* property, const QVariant& value) const
{
    if (!m_form || !QObjectAdapter::hasProperty(m_form, property)) return false;
    return QObjectAdapter::writeProperty(m_form, property, value);
}

Value HostEditor::call(const char* operation, const std::vector<Value>& args) const
{
    if (!m_form || !QObjectAdapter::hasMethod(m_form, operation)) return {};
    return QObjectAdapter::invoke(m_form, operation, args);
}

QObject* HostEditor::cursorAdapter(const QVariant& search) const
{
    if (!m_form || !QObjectAdapter::hasMethod(m_form, "getCursorAdapter")) return nullptr;
    std::vector<Value> args;
    // An invalid QVariant means that no search was given; the number 1 is passed then, so the
    // host's method gets one argument either way.
    if (search.isValid()) args.push_back(QObjectAdapter::toValue(search));
    else args.push_back(Value(int64_t(1)));
    return QObjectAdapter::unwrap(QObjectAdapter::invoke(m_form, "getCursorAdapter", args));
}

QObject* HostEditor::oCursor() const
{
    return QObjectAdapter::objectOf(get("oCursor"));
}

QObject* HostEditor::adapter() const
{
    if (QObject* o = oCursor()) return o;
    return cursorAdapter();
}

QString HostEditor::aliasOf(const QObject* adapter)
{
    return adapter ? QObjectAdapter::readProperty(adapter, "alias").toString() : QString();
}

QObject* HostEditor::control(const QString& path) const
{
    if (!m_form || path.trimmed().isEmpty()) return nullptr;
    // Each step searches all descendants of the object found before, not just its children, so
    // levels may be left out: "page.txtQty" finds txtQty at any depth inside page. Case is ignored
    // and the first match is taken. A name that is not found ends in null, never in the object
    // reached so far.
    QObject* at = m_form;
    for (const QString& name : path.trimmed().split(QLatin1Char('.'))) {
        QObject* next = nullptr;
        for (QObject* o : at->findChildren<QObject*>())
            if (o->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                next = o;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

} // namespace bk::editors

namespace bk::editors {

void showModalAndRelease(QObject* form)
{
    if (!form) return;
    // The release below relies on this modal show returning only once the form has closed.
    QObjectAdapter::invoke(form, "show", {Value(int64_t(1))});
    MemberKit::release(form);
}

std::optional<QString> addThroughForm(const QObject* control, const QString& key)
{
    std::optional<QString> name;
    addInForm(hostSession(control), key, {}, [&](QObject* form) {
        // This reader runs only after a save. The empty string set first tells a saved record
        // whose form has no txtName from a cancelled one, where name stays unset.
        name = QString();
        for (QObject* o : form->findChildren<QObject*>())
            if (o->objectName().compare(QLatin1String("txtName"), Qt::CaseInsensitive) == 0) {
                // The box's value is preferred; its text is used only when there is no valid
                // value.
                QVariant typed = QObjectAdapter::readProperty(o, "value");
                if (!typed.isValid()) typed = QObjectAdapter::readProperty(o, "text");
                name = typed.toString().trimmed();
                break;
            }
    });
    return name;
}

bool addInForm(DataSession& session, const QString& key, const std::function<void(QObject*)>& prepare,
               const std::function<void(QObject*)>& read)
{
    QObject* form = makeInSession(nullptr, session, key);
    if (!form) return false;
    // Both flags are set before the form is shown, since control comes back here only when it
    // closes.
    QObjectAdapter::writeProperty(form, "lCloseAfterSave", true);
    QObjectAdapter::writeProperty(form, "lCloseAfterCancel", true);
    if (prepare) prepare(form);
    QObjectAdapter::invoke(form, "add", {});
    QObjectAdapter::invoke(form, "show", {Value(int64_t(1))});
    // The form is closed but still exists here. Both this flag and whatever read fetches must be
    // taken before the release.
    const bool added = !QObjectAdapter::readProperty(form, "lCanceled").toBool();
    if (added && read) read(form);
    MemberKit::release(form);
    return added;
}

} // namespace bk::editors
