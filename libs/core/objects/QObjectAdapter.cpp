#include "QObjectAdapter.h"

#include "Globals.h"
#include "Names.h"
#include "bkRuntimeError.h"

#include <QDate>
#include <QDateTime>
#include <QMetaProperty>
#include <QTime>

namespace bk {

Value QObjectAdapter::wrap(QObject* object)
{
    if (!object) return Value();
    return Value(std::static_pointer_cast<Object>(make(object)));
}

QObject* QObjectAdapter::unwrap(const Value& v)
{
    if (!v.isObject() || !v.object()) return nullptr;
    auto* a = dynamic_cast<QObjectAdapter*>(v.object().get());
    return a ? a->object() : nullptr;
}

QObject* QObjectAdapter::globalObject(std::string_view name)
{
    return unwrap(Globals::get(name));
}

std::string QObjectAdapter::className() const
{
    return m_object ? std::string(m_object->metaObject()->className()) : std::string();
}

bool QObjectAdapter::hasProperty(std::string_view name) const
{
    return m_object && hasProperty(m_object.data(), name);
}

Value QObjectAdapter::getProperty(std::string_view name) const
{
    if (!m_object) return Value();
    return toValue(readProperty(m_object.data(), name));
}

void QObjectAdapter::setProperty(std::string_view name, Value value)
{
    if (!m_object) throw bkRuntimeError(err::NotAnObject, "The object no longer exists.");
    if (!writeProperty(m_object.data(), name, toVariant(value)))
        throw bkRuntimeError(err::PropertyNotFound, "Property " + upper(name) + " is read-only.");
}

std::vector<std::string> QObjectAdapter::propertyNames() const
{
    std::vector<std::string> r;
    if (!m_object) return r;
    for (const QString& n : propertyList(m_object.data())) r.push_back(n.toStdString());
    return r;
}

QByteArray QObjectAdapter::findProperty(const QObject* o, std::string_view name)
{
    if (!o || name.empty()) return {};
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const char* n = mo->property(i).name();
        if (iequals(n, name)) return QByteArray(n);
    }
    for (const QByteArray& n : o->dynamicPropertyNames())
        if (iequals(std::string_view(n.constData(), std::size_t(n.size())), name)) return n;
    return {};
}

QVariant QObjectAdapter::readProperty(const QObject* o, std::string_view name)
{
    const QByteArray n = findProperty(o, name);
    if (n.isEmpty()) return {};
    return o->property(n.constData());
}

bool QObjectAdapter::isReadOnly(const QObject* o, std::string_view name)
{
    const QByteArray n = findProperty(o, name);
    if (n.isEmpty()) return false;
    const int i = o->metaObject()->indexOfProperty(n.constData());
    return i >= 0 && !o->metaObject()->property(i).isWritable();
}

bool QObjectAdapter::writeProperty(QObject* o, std::string_view name, const QVariant& value)
{
    if (!o || name.empty()) return false;
    QByteArray n = findProperty(o, name);
    if (n.isEmpty()) n = QByteArray(name.data(), qsizetype(name.size()));
    const int i = o->metaObject()->indexOfProperty(n.constData());
    if (i >= 0) {
        QMetaProperty p = o->metaObject()->property(i);
        if (!p.isWritable()) return false;
        // An object property takes a null of its own type, not an invalid variant.
        if (!value.isValid() && holdsObjectType(p.read(o))) return p.write(o, QVariant(p.metaType(), nullptr));
        return p.write(o, value);
    }
    // An invalid variant would remove a dynamic property: null stays a value.
    o->setProperty(n.constData(), value.isValid() ? value : QVariant::fromValue<QObject*>(nullptr));
    return true;
}

QStringList QObjectAdapter::propertyList(const QObject* o)
{
    QStringList r;
    if (!o) return r;
    const QMetaObject* mo = o->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        r << QString::fromLatin1(mo->property(i).name());
    for (const QByteArray& n : o->dynamicPropertyNames())
        if (!n.startsWith("_q_")) r << QString::fromUtf8(n);
    return r;
}

bool QObjectAdapter::holdsObjectType(const QVariant& v)
{
    return v.isValid() && (v.metaType().flags() & QMetaType::PointerToQObject);
}

QObject* QObjectAdapter::objectOf(const QVariant& v)
{
    if (!holdsObjectType(v)) return nullptr;
    return *static_cast<QObject* const*>(v.constData());
}

Value QObjectAdapter::toValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        if (holdsObjectType(v)) return Value();
        if (v.typeId() == QMetaType::QString) return Value(std::string());
        return Value();
    }
    if (holdsObjectType(v)) return wrap(objectOf(v));
    switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return Value(static_cast<int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Value(v.toDouble());
    case QMetaType::QString: return Value(v.toString().toStdString());
    case QMetaType::QByteArray: return Value(v.toByteArray().toStdString());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return Value(Date::fromYmd(d.year(), d.month(), d.day()));
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return Value(DateTime::fromParts(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                         t.time().minute(), t.time().second()));
    }
    default: break;
    }
    if (v.canConvert<QString>()) return Value(v.toString().toStdString());
    return Value();
}

QVariant QObjectAdapter::toVariant(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Logical: return v.logical();
    case Value::Kind::Integer: return QVariant::fromValue<qlonglong>(v.integer());
    case Value::Kind::Number: return v.number();
    case Value::Kind::Currency: return v.currency().toDouble();
    case Value::Kind::Text: return QString::fromStdString(v.text());
    case Value::Kind::Date: {
        if (v.date().isEmpty()) return QDate();
        int y, m, d;
        v.date().toYmd(y, m, d);
        return QDate(y, m, d);
    }
    case Value::Kind::DateTime: {
        const DateTime t = v.dateTime();
        if (t.isEmpty()) return QDateTime();
        const Date d = t.date();
        return QDateTime(QDate(d.year(), d.month(), d.day()), QTime(t.hour(), t.minute(), t.second()));
    }
    case Value::Kind::Object: return fromObject(unwrap(v));
    }
    return {};
}

} // namespace bk
