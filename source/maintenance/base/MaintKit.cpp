/*
 * Small helpers through which maintenance code reaches the application object, the factory, the
 * refresh timer and record fields. The application and the timer are looked up by global name at
 * the time of use, and calls go by method name, so a run without a main window falls through to
 * empty results.
 */
#include "MaintKit.h"

#include "AppServices.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkwMaint.h"
#include "bkObjectFactory.h"

namespace bk::maintenance {

void Released::operator()(QObject* o) const
{
    if (o) bk::MemberKit::release(o);
}

// Resolves the key to its creation text and checks that the class is registered before make is
// called, so an unknown class gives null without a creation attempt.
QObject* makeIfBuilt(const QString& key)
{
    QString cls, lib, app;
    bkObjectFactory& f = bkObjectFactory::instance();
    if (!bkObjectFactory::parseCreationText(f.getClass(key), cls, lib, app) || !bkObjectFactory::isRegistered(cls))
        return nullptr;
    return f.make(key);
}

QObject* application() { return QObjectAdapter::globalObject("oApp"); }

// Without an application the result is an invalid QVariant, which reads as false, 0 or empty text.
QVariant appValue(const char* property)
{
    QObject* app = application();
    return app ? QObjectAdapter::readProperty(app, property) : QVariant();
}

void setAppValue(const char* property, const QVariant& value)
{
    if (QObject* app = application()) QObjectAdapter::writeProperty(app, property, value);
}

void saveOptions()
{
    if (QObject* app = application(); app && QObjectAdapter::hasMethod(app, "saveOptions")) call(app, "saveOptions");
}

void logAutoRun(const QString& line)
{
    if (QObject* app = application(); app && QObjectAdapter::hasMethod(app, "logAutoRun"))
        call(app, "logAutoRun", {line});
}

void trace(const QString& text, const QString& origin) { AppServices::current().trace(text, origin, true); }

// Remembers the state it found, so guards can be nested: the inner one finds the timer off and
// leaves it off, and the outer one turns it on again.
TimerOff::TimerOff() : m_timer(QObjectAdapter::globalObject("oRefreshTimer"))
{
    if (!m_timer) return;
    m_wasOn = m_timer->property("enabled").toBool();
    m_timer->setProperty("enabled", false);
}

// m_timer is a plain pointer, so it is used only if the global name still gives that same object.
TimerOff::~TimerOff()
{
    // The timer may have gone with the main window during the run.
    if (m_timer && m_wasOn && QObjectAdapter::globalObject("oRefreshTimer") == m_timer)
        m_timer->setProperty("enabled", true);
}

// A null object or a missing method gives an empty QVariant, which lets callers use methods the
// target may not have.
QVariant call(QObject* o, const char* method, const QVariantList& args)
{
    if (!o || !QObjectAdapter::hasMethod(o, method)) return {};
    std::vector<Value> values;
    for (const QVariant& v : args) values.push_back(QObjectAdapter::toValue(v));
    return QObjectAdapter::toVariant(QObjectAdapter::invoke(o, method, values));
}

bool flag(const bk::RecordPtr& r, const char* field) { return r->hasProperty(field) && r->get(field).toBool(); }

int64_t keyOf(const bk::RecordPtr& r, const char* field) { return r->hasProperty(field) ? r->get(field).toInt() : 0; }

// The time of day is dropped: 17:45 on the 3rd gives the 3rd. Values of other types give an empty
// date.
bk::Date dateOf(const bk::Value& v)
{
    if (v.isDate()) return v.date();
    if (v.isDateTime()) return v.dateTime().isEmpty() ? bk::Date{} : v.dateTime().date();
    return {};
}

bk::Date jobToday()
{
    const QDate d = bkwMaint::now().date();
    return bk::Date::fromYmd(d.year(), d.month(), d.day());
}

} // namespace bk::maintenance
