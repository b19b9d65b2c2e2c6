#pragma once

#include "Record.h"
#include "Value.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// A QObject seen as a bk::Object, so that expressions, dumps and the global
// variables reach its Q_PROPERTYs and dynamic properties by name. Names
// compare without regard to case, as everywhere. The adapter does not own
// the object; once the object is gone every property reads as missing.
class QObjectAdapter : public Object {
public:
    explicit QObjectAdapter(QObject* object) : m_object(object) {}

    static std::shared_ptr<QObjectAdapter> make(QObject* object) { return std::make_shared<QObjectAdapter>(object); }
    // The value that holds the object (null for no object).
    static Value wrap(QObject* object);
    // The QObject a value holds through an adapter; null otherwise.
    static QObject* unwrap(const Value& v);
    // A global variable's QObject ("oErrorMgr"); null when missing or not one.
    static QObject* globalObject(std::string_view name);

    QObject* object() const { return m_object.data(); }

    std::string className() const override;
    bool hasProperty(std::string_view name) const override;
    Value getProperty(std::string_view name) const override;
    void setProperty(std::string_view name, Value value) override;
    std::vector<std::string> propertyNames() const override;
    // Any invokable method or public slot, by name (see invoke).
    Value callMethod(std::string_view name, const std::vector<Value>& args) override;

    // ---- by-name access on any QObject ----
    // The stored spelling of a property (static first, then dynamic), matched
    // without regard to case; empty when the object has none.
    static QByteArray findProperty(const QObject* o, std::string_view name);
    static bool hasProperty(const QObject* o, std::string_view name) { return !findProperty(o, name).isEmpty(); }
    // Invalid when the property is missing.
    static QVariant readProperty(const QObject* o, std::string_view name);
    // Writes an existing property (in its stored spelling) or adds a dynamic
    // one. A static property that is read-only or refuses the value answers false.
    static bool writeProperty(QObject* o, std::string_view name, const QVariant& value);
    static bool isReadOnly(const QObject* o, std::string_view name);
    // Static properties declared below QObject, then dynamic ones.
    static QStringList propertyList(const QObject* o);

    // ---- operations by name ----
    // Whether the object has an invokable method or public slot of the name.
    static bool hasMethod(const QObject* o, std::string_view name);
    // Calls the object's invokable method or public slot of that name that
    // takes as many values as are given (a default argument may be left
    // out), each value converted to its parameter's type. A missing method
    // is error 1734, a wrong count error 1230 or 1229, a value its parameter
    // cannot take error 9.
    static Value invoke(QObject* o, std::string_view name, const std::vector<Value>& args);
    // The value in the type a property or parameter declares: text for
    // std::string, a date for QDate, ...; invalid when it cannot be converted.
    static QVariant coerce(const QVariant& value, QMetaType type);

    // ---- values ----
    static Value toValue(const QVariant& v);
    static QVariant toVariant(const Value& v);
    // The QObject a variant holds (any pointer to a QObject class); null otherwise.
    static QObject* objectOf(const QVariant& v);
    static bool holdsObjectType(const QVariant& v);
    static QVariant fromObject(QObject* o) { return QVariant::fromValue<QObject*>(o); }

private:
    QPointer<QObject> m_object;
};

} // namespace bk
