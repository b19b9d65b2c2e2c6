/*
 * Converts date-times between Qt's types and the application's, and wraps the pickers and dialogs
 * the log viewers use. An empty date-time becomes an invalid Qt value, which callers must expect.
 * A picker is first prepared, then set and read through the helpers here, which keep a value set
 * by code apart from a user's edit.
 */
#include "LogViewerKit.h"

#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "bkwCtrDateTimePicker.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>

#include <QPointer>
#include <QWidget>

namespace bk::forms::viewers {

bk::DateTime toDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    // Whole seconds only: 10:15:30.900 becomes 10:15:30.
    return bk::DateTime::fromParts(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
}

QDate toQDate(bk::DateTime t)
{
    if (t.isEmpty()) return {};
    const bk::Date d = t.date();
    return QDate(d.year(), d.month(), d.day());
}

QDateTime toQDateTime(bk::DateTime t)
{
    if (t.isEmpty()) return {};
    return QDateTime(toQDate(t), QTime(t.hour(), t.minute(), t.second()));
}

QString dateTimeText(const QDateTime& t)
{
    return QString::fromStdString(bk::formatDateTime(toDateTime(t), bk::textSettings().century));
}

std::string rtrimmed(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

void preparePicker(bkwCtrDateTimePicker* picker)
{
    picker->init();
    picker->oleDTPicker->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void setPicker(bkwCtrDateTimePicker* picker, const QDateTime& value)
{
    // Silences the inner edit only. tSelectedDateTime is written too, so that it agrees with what
    // the edit shows.
    const QSignalBlocker block(picker->oleDTPicker);
    picker->oleDTPicker->setDateTime(value);
    picker->setProperty("tSelectedDateTime", value);
}

QDateTime pickerValue(const bkwCtrDateTimePicker* picker) { return picker->oleDTPicker->dateTime(); }

QHBoxLayout* dateRange(QWidget* body, bkwCtrDateTimePicker* from, bkwCtrDateTimePicker* to)
{
    auto* dates = new QHBoxLayout();
    dates->addWidget(from);
    dates->addWidget(new QLabel(QStringLiteral("through"), body));
    dates->addWidget(to);
    dates->addStretch(1);
    return dates;
}

void setCaption(QObject* dialog, const QString& caption)
{
    if (auto* w = qobject_cast<QWidget*>(dialog)) w->setWindowTitle(caption);
    else if (dialog) dialog->setProperty("Caption", caption);
}

std::optional<QString> askSessionID(QObject* owner, const QString& caption, const QString& initial)
{
    (void)owner;
    // Held weakly because the dialog may be gone when show returns, which is then answered like
    // Cancel.
    QPointer<QObject> picker = bkObjectFactory::instance().make(QStringLiteral("bkwSessionIDPicker"), {}, {}, {initial});
    if (!picker) return std::nullopt;
    setCaption(picker, caption);
    QMetaObject::invokeMethod(picker, "show", Q_ARG(int, 1));
    if (!picker) return std::nullopt;
    std::optional<QString> entered;
    if (!picker->property("lCancelled").toBool()) {
        QObject* box = picker->findChild<QObject*>(QStringLiteral("txtSessionID"));
        // An empty box that was accepted gives an empty string, which callers must tell apart from
        // no answer.
        entered = box ? box->property("text").toString() : QString();
    }
    bk::MemberKit::release(picker);
    return entered;
}

} // namespace bk::forms::viewers
