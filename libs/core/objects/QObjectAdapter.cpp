/*
 * Lets code that works in Value objects reach the properties and methods of a QObject by names
 * compared without case. A declared property is looked up first, through a table per class that
 * all callers share under a reader/writer lock, and a dynamic one only when the class declares
 * none. The instance methods hand their guarded pointer to the static ones, which work on a plain
 * QObject. Values cross through toValue and toVariant, and coerce then fits them to the type a
 * property or parameter declares before Qt writes it or makes the call.
 */
#include "QObjectAdapter.h"

#include "Globals.h"
#include "Names.h"
#include "bkRuntimeError.h"

#include <QDate>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTime>

#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace bk {

// Each call makes a new adapter, so two values wrapped from one object hold different adapters on
// the same QObject; compare what unwrap answers to tell whether they mean the same one.
Value QObjectAdapter::wrap(QObject* object)
{
    if (!object) return Value();
    return Value(std::static_pointer_cast<Object>(make(object)));
}

// Null has three sources here: the value holds no object, it holds another kind of Object such as
// a record, or the adapter's QObject has been deleted since.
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

// A missing property and one holding null both come out as a null Value; only hasProperty tells
// them apart.
Value QObjectAdapter::getProperty(std::string_view name) const
{
    if (!m_object) return Value();
    return toValue(readProperty(m_object.data(), name));
}

// An unknown name does not throw: writeProperty adds it as a dynamic property and answers true.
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

namespace {

// The declared properties of a class never change, so the first whose name
// matches, ignoring case, is looked up once per class and name: members and
// settings are read by name many times a record, and a class has hundreds of
// properties to walk. The index is the one Qt finds for that exact name (a
// subclass's own when it declares the name again). -1: the class declares
// none of that name.
int declaredPropertyIndex(const QMetaObject* mo, std::string_view name)
{
    // The table is keyed by the class's address, so the name pointer and the property count are
    // kept to notice when another class has come to stand at that address.
    struct Known {
        const char* className = nullptr;
        int count = 0;
        std::unordered_map<std::string, int> byName;
    };
    // Bounded: names read from outside (a field list, a script) are few, but
    // a run is never allowed to grow the table without end.
    constexpr std::size_t kMaxNamesPerClass = 4096;
    // Kept past the end of main: objects still read properties as they go.
    static auto* lock = new std::shared_mutex;
    static auto* knownByClass = new std::unordered_map<const QMetaObject*, Known>;
    auto& known = *knownByClass;
    // Lowered, so that "Caption" and "CAPTION" share one entry.
    const std::string key = lower(name);
    const int count = mo->propertyCount();
    {
        // The shared lock ends with this block. A shared_mutex cannot be upgraded, so asking for
        // the unique lock below while still holding this one would block for good.
        std::shared_lock<std::shared_mutex> reading(*lock);
        const auto it = known.find(mo);
        // A class made at run time may take the place of one that went.
        if (it != known.end() && it->second.className == mo->className() && it->second.count == count) {
            const auto found = it->second.byName.find(key);
            if (found != it->second.byName.end()) return found->second;
        }
    }
    // The walk runs without a lock. Two threads that miss together both do it and find the same
    // index, and emplace keeps the first.
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (iequals(mo->property(i).name(), name)) {
            // The walk runs from the base class down, while indexOfProperty searches from the
            // subclass up. With a name declared at 3 in the base and again at 12 in the subclass,
            // the walk stops at 3 and this line answers 12.
            index = mo->indexOfProperty(mo->property(i).name());
            break;
        }
    std::unique_lock<std::shared_mutex> writing(*lock);
    Known& k = known[mo];
    // Taken for a new entry, whose name is still null, and for one left by an earlier class; the
    // names found for that class are dropped with it.
    if (k.className != mo->className() || k.count != count) k = Known{mo->className(), count, {}};
    // A miss is stored as -1 too, which spares the walk for names that are only dynamic
    // properties. Once the table is full, further names are still answered correctly, but walked
    // for each time.
    if (k.byName.size() < kMaxNamesPerClass) k.byName.emplace(key, index);
    return index;
}

// The first dynamic property whose name matches, ignoring case; empty when none.
QByteArray dynamicPropertyName(const QObject* o, std::string_view name)
{
    for (const QByteArray& n : o->dynamicPropertyNames())
        if (iequals(std::string_view(n.constData(), std::size_t(n.size())), name)) return n;
    return {};
}

} // namespace

// A declared property hides a dynamic one whose name differs only in case.
QByteArray QObjectAdapter::findProperty(const QObject* o, std::string_view name)
{
    if (!o || name.empty()) return {};
    const QMetaObject* mo = o->metaObject();
    if (const int i = declaredPropertyIndex(mo, name); i >= 0) return QByteArray(mo->property(i).name());
    return dynamicPropertyName(o, name);
}

QVariant QObjectAdapter::readProperty(const QObject* o, std::string_view name)
{
    if (!o || name.empty()) return {};
    // A declared property is read at its place, without looking its name up again.
    const QMetaObject* mo = o->metaObject();
    if (const int i = declaredPropertyIndex(mo, name); i >= 0) return mo->property(i).read(o);
    const QByteArray n = dynamicPropertyName(o, name);
    return n.isEmpty() ? QVariant() : o->property(n.constData());
}

// A missing name counts as writable because writeProperty would add it. A dynamic property has no
// index in the class, so it answers false as well.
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
    // The new property keeps the spelling given. The copy is needed because a string_view need not
    // end in a zero byte, which the calls below rely on.
    if (n.isEmpty()) n = QByteArray(name.data(), qsizetype(name.size()));
    const int i = o->metaObject()->indexOfProperty(n.constData());
    if (i >= 0) {
        QMetaProperty p = o->metaObject()->property(i);
        if (!p.isWritable()) return false;
        // An object property takes a null of its own type, not an invalid variant.
        if (!value.isValid() && holdsObjectType(p.read(o))) return p.write(o, QVariant(p.metaType(), nullptr));
        // When coerce finds no conversion, the value goes to Qt as it came, and Qt's own write
        // decides whether it is accepted.
        const QVariant typed = coerce(value, p.metaType());
        return p.write(o, typed.isValid() ? typed : value);
    }
    // An invalid variant would remove a dynamic property: null stays a value.
    o->setProperty(n.constData(), value.isValid() ? value : QVariant::fromValue<QObject*>(nullptr));
    // QObject::setProperty answers false for every dynamic property, even when it was stored, so
    // its result says nothing here.
    return true;
}

QStringList QObjectAdapter::propertyList(const QObject* o)
{
    QStringList r;
    if (!o) return r;
    const QMetaObject* mo = o->metaObject();
    // Starting past QObject's own properties leaves out objectName. A property that a subclass
    // declares again appears once for each declaration.
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        r << QString::fromLatin1(mo->property(i).name());
    // Qt keeps dynamic properties of its own under the prefix "_q_"; they are not part of the
    // object's data.
    for (const QByteArray& n : o->dynamicPropertyNames())
        if (!n.startsWith("_q_")) r << QString::fromUtf8(n);
    return r;
}

// Judged by the type, not the pointer: a variant holding a null QObject pointer answers true. That
// lets callers tell an empty object property from a missing one.
bool QObjectAdapter::holdsObjectType(const QVariant& v)
{
    return v.isValid() && (v.metaType().flags() & QMetaType::PointerToQObject);
}

QObject* QObjectAdapter::objectOf(const QVariant& v)
{
    if (!holdsObjectType(v)) return nullptr;
    // The variant may hold a pointer to any subclass. Reading it as QObject* works because moc
    // requires QObject to be the first base, so both pointers have the same address.
    return *static_cast<QObject* const*>(v.constData());
}

namespace {

// A list of texts as the collection scripts and expressions know.
Value textList(const std::vector<std::string>& texts)
{
    auto list = Collection::make();
    for (const std::string& t : texts) list->add(Value(t));
    return Value(std::static_pointer_cast<Object>(list));
}

} // namespace

// Never fails: what has no counterpart becomes null. The types compared by metatype have no
// built-in id, so they are tested before the switch.
Value QObjectAdapter::toValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        if (holdsObjectType(v)) return Value();
        // A null text variant becomes empty text rather than a null Value.
        if (v.typeId() == QMetaType::QString) return Value(std::string());
        return Value();
    }
    if (holdsObjectType(v)) return wrap(objectOf(v));
    if (v.metaType() == QMetaType::fromType<std::string>()) return Value(*static_cast<const std::string*>(v.constData()));
    if (v.metaType() == QMetaType::fromType<Value>()) return *static_cast<const Value*>(v.constData());
    if (v.metaType() == QMetaType::fromType<RecordPtr>())
        return Value(std::static_pointer_cast<Object>(*static_cast<const RecordPtr*>(v.constData())));
    if (v.metaType() == QMetaType::fromType<std::shared_ptr<Object>>())
        return Value(*static_cast<const std::shared_ptr<Object>*>(v.constData()));
    // A variant inside a variant is opened until a plain value is reached, as with the result of a
    // method that returns QVariant.
    if (v.metaType() == QMetaType::fromType<QVariant>()) return toValue(*static_cast<const QVariant*>(v.constData()));
    if (v.metaType() == QMetaType::fromType<std::vector<std::string>>())
        return textList(*static_cast<const std::vector<std::string>*>(v.constData()));
    if (v.metaType() == QMetaType::fromType<std::optional<std::vector<std::string>>>()) {
        const auto& list = *static_cast<const std::optional<std::vector<std::string>>*>(v.constData());
        // An absent list is null, while a list that is present but empty becomes an empty
        // collection.
        return list ? textList(*list) : Value();
    }
    if (v.metaType() == QMetaType::fromType<Date>()) return Value(*static_cast<const Date*>(v.constData()));
    if (v.metaType() == QMetaType::fromType<DateTime>()) return Value(*static_cast<const DateTime*>(v.constData()));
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
    // Only whole seconds are carried over; milliseconds are dropped.
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return Value(DateTime::fromParts(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                         t.time().minute(), t.time().second()));
    }
    default: break;
    }
    // Other types that Qt can write as text, such as QUrl, arrive as that text.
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
    // Currency travels as a double, so toValue brings it back as a number and not as currency.
    case Value::Kind::Currency: return v.currency().toDouble();
    case Value::Kind::Text: return QString::fromStdString(v.text());
    case Value::Kind::Date: {
        // An empty date stays a variant of type QDate holding an invalid date; only the null kind
        // gives an invalid variant.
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
    // An object that is no adapter, such as a record, becomes a null QObject pointer here. A
    // caller that needs the object itself must take it from the Value first, as invoke does for
    // records.
    case Value::Kind::Object: return fromObject(unwrap(v));
    }
    return {};
}

// An invalid result means refusal, which writeProperty and invoke each handle in their own way.
// The special types come first because Qt's general conversion at the end does not know them.
QVariant QObjectAdapter::coerce(const QVariant& value, QMetaType type)
{
    if (!type.isValid() || type == QMetaType::fromType<QVariant>()) return value;
    if (value.metaType() == type) return value;
    if (type == QMetaType::fromType<std::string>()) {
        if (value.metaType() == QMetaType::fromType<std::string>()) return value;
        // Goes through Value so that numbers and dates take the text form Value gives them, not
        // Qt's. A missing value becomes empty text, whereas the optional text below keeps it as
        // absent.
        const std::string text = value.isValid() ? toValue(value).toString() : std::string();
        return QVariant::fromValue(text);
    }
    if (type == QMetaType::fromType<Value>()) return QVariant::fromValue(toValue(value));
    if (type == QMetaType::fromType<std::optional<std::string>>()) {
        const Value v = value.isValid() ? toValue(value) : Value();
        if (v.isNull()) return QVariant::fromValue(std::optional<std::string>());
        return QVariant::fromValue(std::optional<std::string>(v.toString()));
    }
    if (type == QMetaType::fromType<std::optional<double>>()) {
        // An optional number: null or missing leaves it out.
        const Value v = value.isValid() ? toValue(value) : Value();
        if (v.isNull()) return QVariant::fromValue(std::optional<double>());
        if (!v.isNumeric()) return {};
        return QVariant::fromValue(std::optional<double>(v.toDouble()));
    }
    if (type == QMetaType::fromType<Date>() || type == QMetaType::fromType<DateTime>()) {
        const Value v = value.isValid() ? toValue(value) : Value();
        // Both types meet in a DateTime: a date is widened to one, and a Date target then keeps
        // only the day, so 14:30 on a day becomes that day. Null leaves the default DateTime, and
        // other kinds are refused.
        DateTime t;
        if (v.kind() == Value::Kind::DateTime) t = v.dateTime();
        else if (v.kind() == Value::Kind::Date) t = DateTime::fromDate(v.date());
        else if (!v.isNull()) return {};
        if (type == QMetaType::fromType<Date>()) return QVariant::fromValue(t.date());
        return QVariant::fromValue(t);
    }
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject* object = objectOf(value);
        // A real value that is no object is refused, while a null or missing one passes on as a
        // null pointer.
        if (value.isValid() && !value.isNull() && !object) return {};
        // Only an object of the class the parameter names.
        if (object && type.metaObject() && !object->metaObject()->inherits(type.metaObject())) return {};
        // The constructor copies from the address given, so it takes the address of the pointer,
        // not the pointer.
        return QVariant(type, &object);
    }
    // A missing value becomes the type's default, so null written to an int property arrives as 0.
    if (!value.isValid()) return QVariant(type, nullptr);
    QVariant source = value;
    // Qt has no conversions from std::string, so the text is first made a QString.
    if (value.metaType() == QMetaType::fromType<std::string>())
        source = QString::fromStdString(*static_cast<const std::string*>(value.constData()));
    QVariant out = source;
    // The text "12" converts to the int 12, while "abc" fails. A failed convert leaves its variant
    // altered, so that variant must not be passed on.
    if (!out.convert(type)) return {};
    return out;
}

namespace {

// Shuts out signals as well as protected and private slots, which the meta-object lists too.
bool isCallable(const QMetaMethod& m)
{
    return m.access() == QMetaMethod::Public &&
           (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot);
}

} // namespace

bool QObjectAdapter::hasMethod(const QObject* o, std::string_view name)
{
    if (!o || name.empty()) return false;
    const QMetaObject* mo = o->metaObject();
    // QObject's own methods are skipped, so deleteLater, for one, cannot be reached by name.
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (isCallable(m) && iequals(std::string_view(m.name().constData(), std::size_t(m.name().size())), name))
            return true;
    }
    return false;
}

// Methods of one name are told apart by the number of parameters alone, never by their types. Moc
// lists a method with default arguments once per shorter form, which is how those arguments may be
// left out.
Value QObjectAdapter::invoke(QObject* o, std::string_view name, const std::vector<Value>& args)
{
    if (!o) throw bkRuntimeError(err::NotAnObject, "The object no longer exists.");
    const QMetaObject* mo = o->metaObject();
    // The last declared wins among methods of the same name and count: a
    // subclass's override is declared after the base's.
    std::optional<QMetaMethod> chosen;
    int fewest = -1, most = -1;
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (!isCallable(m) || !iequals(std::string_view(m.name().constData(), std::size_t(m.name().size())), name))
            continue;
        if (fewest < 0 || m.parameterCount() < fewest) fewest = m.parameterCount();
        most = std::max(most, m.parameterCount());
        if (m.parameterCount() == int(args.size())) chosen = m;
    }
    if (fewest < 0) throw bkRuntimeError(err::PropertyNotFound, "Property " + upper(name) + " is not found.");
    if (!chosen) {
        // With forms of 1 and 3 parameters, 4 values are too many; 0 are too few, and so are 2,
        // since they do not exceed the largest form.
        if (int(args.size()) > most) throw bkRuntimeError(err::TooManyArguments, "Too many arguments.");
        throw bkRuntimeError(err::TooFewArguments, "Too few arguments.");
    }
    // QMetaMethod::invoke takes at most ten arguments.
    if (args.size() > 10) throw bkRuntimeError(err::TooManyArguments, "Too many arguments.");

    // Texts behind std::string_view parameters live until the call returns.
    std::deque<std::string> texts;
    std::deque<QVariant> values; // stays where it is while it grows
    // Each entry holds only a type name and a bare address, so both deques must outlive the call.
    // Places left empty tell Qt where the arguments end.
    QGenericArgument a[10];
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QMetaType type = chosen->parameterMetaType(int(i));
        QVariant v;
        if (type == QMetaType::fromType<QVariant>()) {
            // The parameter is the variant itself.
            values.push_back(toVariant(args[i]));
            a[i] = QGenericArgument("QVariant", &values.back());
            continue;
        }
        if (type == QMetaType::fromType<std::string_view>()) {
            texts.push_back(args[i].isNull() ? std::string() : args[i].toString());
            v = QVariant::fromValue(std::string_view(texts.back()));
        } else if (type == QMetaType::fromType<RecordPtr>()) {
            // A name object goes as itself: it is no QObject a variant could carry.
            const RecordPtr record = args[i].isObject() ? std::dynamic_pointer_cast<Record>(args[i].object()) : nullptr;
            // An object that is no record leaves v invalid and ends in the mismatch error below;
            // null is passed as an empty pointer.
            if (record || args[i].isNull()) v = QVariant::fromValue(record);
        } else {
            v = coerce(toVariant(args[i]), type);
        }
        // Qt reads the address as the parameter's type without converting, so a variant of another
        // type must not get through.
        if (!v.isValid() || v.metaType() != type)
            throw bkRuntimeError(err::DataTypeMismatch, "Data type mismatch in argument " + std::to_string(i + 1) +
                                                            " of " + upper(name) + ".");
        values.push_back(std::move(v));
        // The address is taken after the move, because a variant can keep small values inside
        // itself and v ends with this pass.
        a[i] = QGenericArgument(type.name(), values.back().constData());
    }
    const QMetaType returnType = chosen->returnMetaType();
    const bool returns = returnType.isValid() && returnType.id() != QMetaType::Void;
    // Gives the method a default-constructed place to write its result into. The non-const data()
    // also clears the variant's null mark, without which toValue would take the result for null.
    QVariant result = returns ? QVariant(returnType, nullptr) : QVariant();
    QGenericReturnArgument r = returns ? QGenericReturnArgument(returnType.name(), result.data()) : QGenericReturnArgument();
    // A direct connection runs the method in this thread before invoke returns; the argument
    // addresses and the result both depend on that.
    if (!chosen->invoke(o, Qt::DirectConnection, r, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]))
        throw bkRuntimeError(err::InvalidOperation, "The operation " + upper(name) + " could not be called.");
    return returns ? toValue(result) : Value();
}

// Once the object is gone the pointer is null, and invoke raises the error for it.
Value QObjectAdapter::callMethod(std::string_view name, const std::vector<Value>& args)
{
    return invoke(m_object.data(), name, args);
}

} // namespace bk
