/*
 * Creates objects from a key in two steps: the class factory translates the key into a creation
 * text, and the class name in that text picks a creator from a process-wide registry. Classes must
 * therefore be registered before make can create them. Keys of components skip both steps and go
 * to the component sub-factory. Both sub-factories are built on first need and kept as children of
 * this object. A make may run in another data session, asked for beforehand, and the caller's
 * session is current again when it returns.
 */
#include "bkObjectFactory.h"

#include "Names.h"
#include "QObjectAdapter.h"
#include "bkChilkat.h"
#include "bkClassFactory.h"

#include <map>
#include <memory>
#include <optional>

using namespace bk;

namespace {

// The runtime's "Class definition is not found".
constexpr int kClassNotFound = 1733;
constexpr int kMaxValues = 6;

// A local static is built at its first use, so classes can also be registered while other static
// objects are still being initialised.
std::map<std::string, bkObjectFactory::Creator, INameLess>& registry()
{
    static std::map<std::string, bkObjectFactory::Creator, INameLess> r;
    return r;
}

} // namespace

bkObjectFactory::bkObjectFactory(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkObjectFactory");
}

void bkObjectFactory::registerClass(const QString& className, Creator creator)
{
    // Registering a name again replaces the earlier creator, also when the two differ just in
    // case.
    registry()[className.toStdString()] = std::move(creator);
}

bool bkObjectFactory::isRegistered(const QString& className)
{
    return registry().count(className.toStdString()) > 0;
}

QObject* bkObjectFactory::createInstance(const QString& className, const QVariantList& values)
{
    auto it = registry().find(className.trimmed().toStdString());
    if (it == registry().end())
        throw bkRuntimeError(kClassNotFound, "Class definition " + className.trimmed().toUpper().toStdString() +
                                                 " is not found.");
    // Checked here as well as in make, because this function is public and can be called without
    // it.
    if (values.size() > kMaxValues)
        throw bkRuntimeError(err::TooManyArguments, "Too many arguments.");
    return it->second(values);
}

bool bkObjectFactory::init(const QVariantList& values)
{
    // No value, or 0, keeps the current session. The switch comes before the base initialisation
    // and the sub-factories, so they start in the chosen session.
    if (!values.isEmpty() && values.front().toInt() != 0) {
        DataSession* s = DataSession::byId(values.front().toInt());
        if (!s) throw bkRuntimeError(err::InvalidArgument, "Data session " + values.front().toString().toStdString() + " does not exist.");
        DataSession::setCurrent(s);
    }
    m_nInitDataSession = DataSession::current().id();
    bkCustom::init(values);
    classFactory();
    chilkatFactory();
    return true;
}

bkClassFactory* bkObjectFactory::classFactory() const
{
    if (!m_oClassFactory) {
        auto* self = const_cast<bkObjectFactory*>(this);
        auto* cf = new bkClassFactory(self);
        // Stored before init runs, so that a call of classFactory during that init finds this one
        // instead of building a second.
        self->m_oClassFactory = cf;
        cf->init();
    }
    // The oClassFactory property can be written from outside with any QObject, so the type is
    // checked at each call and not just after creation.
    auto* cf = qobject_cast<bkClassFactory*>(m_oClassFactory);
    if (!cf) throw bkRuntimeError(err::NotAnObject, "oClassFactory is not a class factory.");
    return cf;
}

bkChilkat* bkObjectFactory::chilkatFactory() const
{
    if (!m_oChilkatFactory) {
        auto* self = const_cast<bkObjectFactory*>(this);
        auto* ck = new bkChilkat(self);
        self->m_oChilkatFactory = ck;
        ck->init();
    }
    auto* ck = qobject_cast<bkChilkat*>(m_oChilkatFactory);
    if (!ck) throw bkRuntimeError(err::NotAnObject, "oChilkatFactory is not a component factory.");
    return ck;
}

QObject* bkObjectFactory::make(const QString& key, const QString& classLib, const QString& application,
                               const QVariantList& values)
{
    // One-shot: consumed by this make whatever becomes of it.
    const int requested = m_nDataSession;
    // Cleared outside the guard, so a make that fails does not leave its session request to the
    // next one.
    m_nDataSession = 0;
    // The object is made in the session asked for, else in the current one;
    // the caller goes on in its own session afterwards, as it would after
    // any call of another object's method.
    SessionScope back(DataSession::current());
    return guard("make", [&]() -> QObject* {
        if (requested) {
            DataSession* s = DataSession::byId(requested);
            if (!s) throw bkRuntimeError(err::InvalidArgument, "Data session " + std::to_string(requested) + " does not exist.");
            DataSession::setCurrent(s);
        }
        if (values.size() > kMaxValues) throw bkRuntimeError(err::TooManyArguments, "Too many arguments.");

        // Any key naming a component goes to the sub-factory; a "." marks a
        // file name or a qualified name instead.
        if (key.contains(QLatin1String("chilkat"), Qt::CaseInsensitive) && !key.contains(QLatin1Char('.'))) {
            // The rest of the key names the component: "ChilkatFtp" becomes "ftp". The key is
            // lowered first because this remove is case-sensitive.
            QString shortName = key.toLower();
            shortName.remove(QLatin1String("chilkat"));
            return chilkatFactory()->make(shortName);
        }

        const QString text = classFactory()->getClass(key, classLib, application);
        // No class for the key is not a fault: the caller gets null and has to check for it.
        if (text.isEmpty()) return nullptr;
        QString cls, lib, app;
        if (!parseCreationText(text, cls, lib, app))
            throw bkRuntimeError(err::SyntaxError, "Malformed creation text " + text.toStdString() + ".");
        return createInstance(cls, values);
    });
}

QObject* bkObjectFactory::makeInSession(int dataSession, const QString& key)
{
    m_nDataSession = dataSession;
    return make(key);
}

QString bkObjectFactory::getClass(const QString& key, const QString& classLib, const QString& application)
{
    return guard("getClass", [&] { return classFactory()->getClass(key, classLib, application); });
}

bkObjectFactory* bkObjectFactory::global()
{
    return qobject_cast<bkObjectFactory*>(QObjectAdapter::globalObject("oFactory"));
}

bkObjectFactory& bkObjectFactory::instance()
{
    // The global is looked up at each call, so one set later takes over from the process's own
    // factory. That one is built once, on first need, and is not deleted here.
    if (bkObjectFactory* g = global()) return *g;
    static bkObjectFactory* own = [] {
        auto* f = new bkObjectFactory();
        f->init();
        return f;
    }();
    return *own;
}

bool bkObjectFactory::parseCreationText(const QString& text, QString& className, QString& classLib,
                                        QString& application)
{
    // Reads quoted parts separated by commas, with blanks allowed around them: "'a' , 'b'" gives
    // class a, library b and an empty application. Text without quotes, an unclosed quote, a blank
    // class or a fourth part is malformed, and the output arguments then stay unchanged.
    QStringList parts;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        if (i >= n || text[i] != QLatin1Char('\'')) return false;
        const int end = int(text.indexOf(QLatin1Char('\''), i + 1));
        if (end < 0) return false;
        parts << text.mid(i + 1, end - i - 1);
        i = end + 1;
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        if (i < n) {
            if (text[i] != QLatin1Char(',')) return false;
            ++i;
        }
    }
    if (parts.isEmpty() || parts.size() > 3 || parts[0].trimmed().isEmpty()) return false;
    className = parts.value(0);
    classLib = parts.value(1);
    application = parts.value(2);
    return true;
}
