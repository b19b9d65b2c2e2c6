/*
 * Carries values between widgets and cursor fields, keeping only the source string on the widget.
 * bindField connects the user's edits to writeField, and showField brings the field's value back.
 * Both directions look the cursor up through fieldOf on each call, so no cursor pointer is kept
 * between calls. Line edits, check boxes and combos are hooked by signals that only the user's
 * action raises, so showing a value does not write it back.
 */
#include "FieldBinding.h"

#include "Cursor.h"
#include "DataSession.h"
#include "EditorKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace bk::editors {

namespace {

constexpr const char* kSource = "controlSource";
// Marks a widget whose signal is already connected, because bindField can be called again with a
// new source.
constexpr const char* kHooked = "_wxFieldHooked";

// An empty date or date-time is shown as a blank, like null.
QString displayText(const Value& v)
{
    if (v.isNull() || ((v.isDate() || v.isDateTime()) && v.isEmpty())) return {};
    return trimmedText(v);
}

// The typed text in the field's type; null when it does not read as one.
Value fromText(const Value& current, const QString& text)
{
    const QString t = text.trimmed();
    switch (current.kind()) {
    // Stored as typed, blanks included; the other kinds read the trimmed copy.
    case Value::Kind::Text: return Value(text.toStdString());
    case Value::Kind::Logical: return Value(t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("1"));
    case Value::Kind::Integer: return Value(int64_t(t.isEmpty() ? 0 : t.toLongLong()));
    case Value::Kind::Number: return Value(t.isEmpty() ? 0.0 : QString(t).remove(QLatin1Char(',')).toDouble());
    case Value::Kind::Currency:
        return Value(bk::Currency::fromDouble(QString(t).remove(QLatin1Char('$')).remove(QLatin1Char(',')).toDouble()));
    case Value::Kind::Date: {
        // An emptied box gives an empty date. Text in neither format, such as the half-typed
        // "03/1", gives null, and writeField then leaves the field as it was.
        if (t.isEmpty()) return Value::emptyOf(bk::FieldType::Date);
        QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
        return d.isValid() ? Value(bk::Date::fromYmd(d.year(), d.month(), d.day())) : Value();
    }
    case Value::Kind::DateTime: {
        if (t.isEmpty()) return Value::emptyOf(bk::FieldType::DateTime);
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        // This format carries no time, so midnight is taken: "03/15/2024" becomes that day at
        // 00:00:00. An unreadable date leaves the result invalid.
        if (!d.isValid()) d = QDateTime(QDate::fromString(t, QStringLiteral("MM/dd/yyyy")), QTime(0, 0));
        return d.isValid() ? Value(bk::DateTime::fromParts(d.date().year(), d.date().month(), d.date().day(),
                                                           d.time().hour(), d.time().minute(), d.time().second()))
                           : Value();
    }
    default: return Value();
    }
}

} // namespace

bk::ui::BoundField fieldOf(const QObject* control, const QString& source)
{
    // Split at the last dot, so the alias may hold dots itself: "a.b.c" gives alias "a.b" and
    // field "c". Without a dot, or with the only one in front, the result is an empty BoundField.
    const int dot = int(source.lastIndexOf(QLatin1Char('.')));
    if (dot <= 0) return {};
    return {hostSession(control).find(source.left(dot).trimmed().toStdString()), source.mid(dot + 1).trimmed().toStdString()};
}

QString boundSource(const QObject* control)
{
    return control ? control->property(kSource).toString() : QString();
}

Value fieldValue(const QObject* control)
{
    return fieldOf(control, boundSource(control)).value();
}

bool writeField(const QObject* control, const QVariant& value)
{
    const auto bound = fieldOf(control, boundSource(control));
    if (!bound.cursor || bound.cursor->eof() || bound.cursor->fieldIndex(bound.field) < 0) return false;
    // The present value is read for its kind, which decides how the typed text is converted.
    const Value current = bound.cursor->get(bound.field);
    Value v;
    if (value.typeId() == QMetaType::Bool && current.isLogical()) v = Value(value.toBool());
    else v = fromText(current, value.toString());
    if (v.isNull()) return false;
    bound.cursor->replace(bound.field, v);
    return true;
}

void bindField(QWidget* control, const QString& source)
{
    if (!control) return;
    // The source is replaced on every call, but the signal is connected once. The handlers capture
    // the widget and not the source, so they follow a new alias without reconnecting; a second
    // connection would write each edit twice.
    control->setProperty(kSource, source);
    if (control->property(kHooked).toBool()) return;
    control->setProperty(kHooked, true);
    if (auto* box = qobject_cast<QLineEdit*>(control))
        QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) { writeField(box, t); });
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        QObject::connect(check, &QCheckBox::clicked, check, [check](bool on) { writeField(check, on); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, &QComboBox::activated, combo, [combo](int i) {
            // An item's data is the value to store when it has any, otherwise its text. showField
            // matches items by the same rule.
            const QVariant data = combo->itemData(i);
            writeField(combo, data.isValid() ? data : QVariant(combo->itemText(i)));
        });
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
            // textChanged also fires when showField sets the text, so only an editable box that
            // has the focus writes.
            if (!edit->isReadOnly() && edit->hasFocus()) writeField(edit, edit->toPlainText());
        });
}

void showField(QWidget* control)
{
    const QString source = boundSource(control);
    if (source.isEmpty()) return;
    const Value v = fieldOf(control, source).value();
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // Text that already matches is not set again, because setText would move the cursor to the
        // end while the user types.
        if (box->text() != displayText(v)) box->setText(displayText(v));
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(v.isLogical() && v.toBool());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The first match wins. With none the index stays -1 and the combo shows no selection.
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i) {
            const QVariant data = combo->itemData(i);
            // A numeric field is compared as a number, so item data "2.50" matches 2.5, which a
            // text comparison would miss.
            if (data.isValid() ? (v.isNumeric() ? data.toDouble() == v.toDouble() : data.toString() == displayText(v))
                               : combo->itemText(i).compare(displayText(v), Qt::CaseInsensitive) == 0)
                found = i;
        }
        combo->setCurrentIndex(found);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        // Text is shown untrimmed here, unlike in a line edit, so blanks and line breaks at the
        // end survive a refresh.
        const QString text = v.isText() ? QString::fromStdString(v.text()) : displayText(v);
        if (edit->toPlainText() != text) edit->setPlainText(text);
    }
}

} // namespace bk::editors
