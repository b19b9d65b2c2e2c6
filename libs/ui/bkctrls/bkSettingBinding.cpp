/*
 * Ties a widget to a property named as "root.property", so that user input is written to it and
 * showSetting displays its value. bindSetting stores the expression on the widget and connects the
 * signal that fits its type. Reads and writes both resolve the root afresh through settingRoot, so
 * no pointer to the object is kept.
 */
#include "bkSettingBinding.h"

#include "Globals.h"
#include "QObjectAdapter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QWidget>

namespace bk::ui {

namespace {

constexpr const char* kBinding = "ControlSource";
// Set while showSetting fills a control, so that the signals this causes are not taken for user
// input.
constexpr const char* kShowing = "_bkShowingSetting";

QObject* publicObject(const QString& root)
{
    for (const std::string& name : Globals::names())
        if (QString::fromStdString(name).compare(root, Qt::CaseInsensitive) == 0)
            return QObjectAdapter::unwrap(Globals::get(name));
    return nullptr;
}

// The value in the type the property holds now, so a number typed into a
// text box stays a number and a flag stays a flag.
QVariant asHeld(const QVariant& held, const QVariant& value)
{
    // Nothing to convert to when the property holds no value, and nothing to do when the types
    // agree.
    if (!held.isValid() || held.isNull() || held.metaType() == value.metaType()) return value;
    if (held.metaType().id() == QMetaType::Bool && value.metaType().id() == QMetaType::QString) {
        // " y " becomes true; text outside this list, such as "no", becomes false.
        const QString t = value.toString().trimmed().toUpper();
        return QVariant(t == QStringLiteral("Y") || t == QStringLiteral("T") || t == QStringLiteral(".T.") ||
                        t == QStringLiteral("TRUE") || t == QStringLiteral("1"));
    }
    QVariant converted = value;
    if (held.metaType().id() == QMetaType::Int || held.metaType().id() == QMetaType::LongLong ||
        held.metaType().id() == QMetaType::Double) {
        bool ok = false;
        // For a number property " 12 " gives 12 and blank text gives 0, while "abc" returns the
        // held value, so the setting is unchanged.
        const double d = value.toString().trimmed().isEmpty() ? 0.0 : value.toString().trimmed().toDouble(&ok);
        if (!ok && !value.toString().trimmed().isEmpty()) return held;
        converted = QVariant(d);
    }
    if (converted.convert(held.metaType())) return converted;
    return value;
}

void writeFrom(QWidget* control, const QVariant& value)
{
    if (control->property(kShowing).toBool()) return;
    // The expression is read at the time of writing, so a control bound anew writes to its new
    // setting through the old connection.
    const QString expression = settingOf(control);
    if (!expression.isEmpty()) writeSetting(control, expression, value);
}

} // namespace

// "app.copies" gives the root "app" and the property "copies". A name without a dot or with two
// dots yields an empty result, which callers test with valid().
SettingName parseSettingName(const QString& expression)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*([A-Za-z_]\\w*)\\.([A-Za-z_]\\w*)\\s*$"));
    const QRegularExpressionMatch m = plain.match(expression);
    if (!m.hasMatch()) return {};
    return {m.captured(1), m.captured(2)};
}

// Global objects come first, ignoring case; then the control itself and its parents, from the
// inside out, are asked for a property of that name holding an object. The nearest one wins.
QObject* settingRoot(const QObject* control, const QString& root)
{
    if (root.isEmpty()) return nullptr;
    if (QObject* o = publicObject(root)) return o;
    for (const QObject* host = control; host; host = host->parent()) {
        const QVariant held = QObjectAdapter::readProperty(host, root.toStdString());
        if (QObject* o = QObjectAdapter::objectOf(held)) return o;
    }
    return nullptr;
}

QVariant readSetting(const QObject* control, const QString& expression)
{
    const SettingName n = parseSettingName(expression);
    QObject* root = n.valid() ? settingRoot(control, n.root) : nullptr;
    if (!root) return {};
    return QObjectAdapter::readProperty(root, n.property.toStdString());
}

bool writeSetting(const QObject* control, const QString& expression, const QVariant& value)
{
    const SettingName n = parseSettingName(expression);
    QObject* root = n.valid() ? settingRoot(control, n.root) : nullptr;
    if (!root) return false;
    const std::string property = n.property.toStdString();
    // The current value is read first because its type decides how the new one is converted.
    return QObjectAdapter::writeProperty(root, property, asHeld(QObjectAdapter::readProperty(root, property), value));
}

QString settingOf(const QObject* control) { return control ? control->property(kBinding).toString() : QString(); }

bool bindSetting(QWidget* control, const QString& expression)
{
    if (!control || !parseSettingName(expression).valid()) return false;
    // Signals are connected on the first binding only; a second connection would write each change
    // twice.
    const bool first = settingOf(control).isEmpty();
    control->setProperty(kBinding, expression.trimmed());
    if (first) {
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            QObject::connect(box, &QCheckBox::clicked, box, [box](bool on) { writeFrom(box, on); });
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            QObject::connect(list, &QComboBox::activated, list, [list](int) { writeFrom(list, list->currentText()); });
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            // Unlike clicked and activated above, valueChanged also fires when code sets the
            // value, which is the case the showing flag catches.
            QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin](int v) { writeFrom(spin, v); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] { writeFrom(edit, edit->text()); });
        }
    }
    showSetting(control);
    return true;
}

void showSetting(QWidget* control)
{
    const QString expression = settingOf(control);
    if (expression.isEmpty()) return;
    const QVariant v = readSetting(control, expression);
    // A setting that cannot be found leaves the control as it is.
    if (!v.isValid()) return;
    control->setProperty(kShowing, true);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(v.toBool());
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // The match ignores case; a value not in the list gives -1, which clears the choice.
        const int i = list->findText(v.toString().trimmed(), Qt::MatchFixedString);
        list->setCurrentIndex(i);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // The box limits the value to its range: 150 shows as 99 when the maximum is 99, and the
        // flag keeps that 99 from being written back.
        spin->setValue(v.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString text = v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
        // Setting equal text again would move the text cursor and drop the undo history.
        if (edit->text() != text) edit->setText(text);
    }
    control->setProperty(kShowing, false);
}

} // namespace bk::ui
