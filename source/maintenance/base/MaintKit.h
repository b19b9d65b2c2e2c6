#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "Record.h"
#include "Value.h"

#include <memory>

namespace bk::maintenance {

// An object made for one step: released with its own hooks when it goes.
struct Released {
    void operator()(QObject* o) const;
};
using Owned = std::unique_ptr<QObject, Released>;

// The factory's make for a key whose class this build has; null for any
// other (no fault: the caller traces the skip).
QObject* makeIfBuilt(const QString& key);

// The application object and its by-name services.
QObject* application();
QVariant appValue(const char* property);
void setAppValue(const char* property, const QVariant& value);
void saveOptions();
void logAutoRun(const QString& line);
// One line of the application log, written whenever tracing is on.
void trace(const QString& text, const QString& origin);

// The main window's refresh timer (oRefreshTimer) off for a recipe, and put
// back as it was: an unattended run starts with it off and never leaves it
// ticking.
class TimerOff {
public:
    TimerOff();
    ~TimerOff();
    TimerOff(const TimerOff&) = delete;
    TimerOff& operator=(const TimerOff&) = delete;

private:
    QObject* m_timer = nullptr;
    bool m_wasOn = false;
};

// A by-name call on an object (the progress window, the main window).
QVariant call(QObject* o, const char* method, const QVariantList& args = {});

// A logical field of a record; false when the record has no such field.
bool flag(const bk::RecordPtr& r, const char* field);
// A key field of a record; 0 when the record has no such field.
int64_t keyOf(const bk::RecordPtr& r, const char* field);
// A stored date; empty and missing dates come before every day.
bk::Date dateOf(const bk::Value& v);
// Today by the jobs' clock.
bk::Date jobToday();

} // namespace bk::maintenance
