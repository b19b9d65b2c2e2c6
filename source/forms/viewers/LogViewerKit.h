#pragma once

#include "Value.h"
#include "bkCommandButton.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QHBoxLayout;
class QObject;
class QWidget;
class bkwCtrDateTimePicker;

// A viewer's button: its action runs as any click of the button runs,
// through the error routing.
class bkViewerButton : public bkCommandButton {
    Q_OBJECT
public:
    using bkCommandButton::bkCommandButton;
    std::function<void()> action;

protected:
    void onClick() override
    {
        if (action) action();
    }
};

// What the three log viewers share: date-times between the pickers and the
// tables, their text in captions, and the session-ID picker asked modally.
namespace bk::forms::viewers {

bk::DateTime toDateTime(const QDateTime& t);
QDate toQDate(bk::DateTime t);
QDateTime toQDateTime(bk::DateTime t);
// In the session's date-time form, as the application's settings give it.
QString dateTimeText(const QDateTime& t);
// A text value without trailing blanks; anything else as its text form.
std::string rtrimmed(const bk::Value& v);

// The session-ID picker, opened modally with the caption and the initial
// text: the text entered, or nothing when it was cancelled or not made.
std::optional<QString> askSessionID(QObject* owner, const QString& caption, const QString& initial);

// The date-time pickers of a date range: seconds shown, a value set by the
// viewer without the change a user's edit makes, the value read back.
void preparePicker(bkwCtrDateTimePicker* picker);
void setPicker(bkwCtrDateTimePicker* picker, const QDateTime& value);
QDateTime pickerValue(const bkwCtrDateTimePicker* picker);
// The two pickers with "through" between them, on one row.
QHBoxLayout* dateRange(QWidget* body, bkwCtrDateTimePicker* from, bkwCtrDateTimePicker* to);

// A dialog's caption: a window's title, else its Caption property.
void setCaption(QObject* dialog, const QString& caption);

} // namespace bk::forms::viewers
