/*
 * Runs JavaScript text in a fresh QJSEngine per run, with the program's global objects and an
 * object maker placed in its global scope. Values cross through toScript and fromScript; objects
 * are wrapped in a Proxy over a C++ bridge, so property access and calls come back to the
 * program's own object model. runScript works on text that loadScriptFromFile has read, while
 * callFunction takes its text, arguments and time limit per call. Both run under a Watchdog and
 * turn errors into a Fault. runFromCommandLine chains loading, running and logging for one named
 * file.
 */
#include "bkExecScript.h"

#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SecretNames.h"
#include "Value.h"
#include "Win1252.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"
#include "DataSession.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QSysInfo>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A QPointer clears itself when its object is destroyed, so registered() answers null rather than
// a dangling pointer.
QPointer<bkExecScript> g_registered;

// Declared ahead because the bridge converts values with these two, and toScript in turn creates
// bridges.
QJSValue toScript(QJSEngine& engine, const bk::Value& v);
bk::Value fromScript(const QJSValue& v);

// A global that is a bk::Object (a name object, a collection, a data
// object) seen from a script: a Proxy over this bridge reads and writes its
// properties by name and calls its methods.
class ObjectBridge : public QObject {
    Q_OBJECT
public:
    // The shared pointer keeps the object alive as long as the bridge. The engine is a plain
    // pointer, so a bridge must not be used once its engine is gone.
    ObjectBridge(std::shared_ptr<bk::Object> object, QJSEngine* engine) : m_object(std::move(object)), m_engine(engine) {}

    Q_INVOKABLE bool has(const QString& name) const { return m_object->hasProperty(name.toStdString()); }
    Q_INVOKABLE bool hasMethod(const QString& name) const
    {
        // Just the adapter around a QObject can be asked for its methods. For other objects the
        // answer is false, and their proxy treats an unknown name as a method without asking.
        auto* q = dynamic_cast<bk::QObjectAdapter*>(m_object.get());
        return q && bk::QObjectAdapter::hasMethod(q->object(), name.toStdString());
    }
    Q_INVOKABLE QJSValue get(const QString& name) const
    {
        return toScript(*m_engine, m_object->getProperty(name.toStdString()));
    }
    Q_INVOKABLE void set(const QString& name, const QJSValue& value)
    {
        try {
            m_object->setProperty(name.toStdString(), fromScript(value));
        } catch (const bkRuntimeError& e) {
            raise(e);
        }
    }
    Q_INVOKABLE QJSValue call(const QString& name, const QJSValue& args)
    {
        std::vector<bk::Value> values;
        // The proxy passes the arguments as one script array, which is read by its length and
        // index.
        const int n = args.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < n; ++i) values.push_back(fromScript(args.property(quint32(i))));
        // No fault may leave through the engine: each becomes a script error.
        try {
            return toScript(*m_engine, m_object->callMethod(name.toStdString(), values));
        } catch (const bkRuntimeError& e) {
            raise(e);
        } catch (const bk::ReturnToMaster& r) {
            // An abandoned operation reaches the script as an ordinary error that keeps its
            // number, instead of unwinding through the engine.
            raise(bkRuntimeError(r.errorNo, "The operation " + name.toStdString() + " was abandoned."));
        } catch (const std::exception& e) {
            raise(bkRuntimeError(bk::kForeignFaultNumber, e.what()));
        }
        // Reached after a raise; the engine then has an error pending and does not use this value.
        return QJSValue();
    }

private:
    void raise(const bkRuntimeError& e)
    {
        // The number is stored on the error object so that faultOfError can read it back; without
        // it the fault would be numbered by the script error's type alone.
        QJSValue error = m_engine->newErrorObject(QJSValue::GenericError, QString::fromStdString(e.message()));
        error.setProperty(QStringLiteral("number"), e.number());
        m_engine->throwError(error);
    }

    std::shared_ptr<bk::Object> m_object;
    QJSEngine* m_engine;
};

// A helper function of the bridge, compiled once per engine and kept under
// its name on the global object.
QJSValue cachedFunction(QJSEngine& engine, const QString& name, const QString& source)
{
    // The test for a callable makes the first use on an engine compile the source and later uses
    // reuse it.
    QJSValue f = engine.globalObject().property(name);
    if (f.isCallable()) return f;
    f = engine.evaluate(source);
    engine.globalObject().setProperty(name, f);
    return f;
}

QJSValue proxyFactory(QJSEngine& engine)
{
    // A name the object has as a property yields its value, and any other string yields a function
    // that calls the method of that name. A misspelt property therefore reads as a function, not
    // as undefined. Symbols, which the engine itself looks up, are answered with undefined. The
    // set trap returns true because strict-mode code gets a TypeError otherwise.
    return cachedFunction(engine, QStringLiteral("__bkProxy"), QStringLiteral(
        "(function (b) { return new Proxy({}, {"
        " get: function (t, p) { if (typeof p !== 'string') return undefined;"
        "   if (b.has(p)) return b.get(p);"
        "   return function () { return b.call(p, Array.prototype.slice.call(arguments)); }; },"
        " set: function (t, p, v) { b.set(p, v); return true; },"
        " has: function (t, p) { return b.has(p); } }); })"));
}

// Every object the factory makes is seen the same way: its properties
// (declared, of any type, and dynamic ones) and its operations by name,
// without regard to case, through the bridge, which converts values both
// ways. Whatever else the engine's own wrapper offers (signals, connect)
// stays reachable beneath.
QJSValue qobjectProxyFactory(QJSEngine& engine)
{
    // The bridge's properties come first, then its methods, then what the wrapper w offers. A name
    // unknown to both becomes a method call, so the program's own error is raised when it runs.
    // Functions taken from the wrapper are bound to it, since called through the proxy they would
    // get the proxy as their this.
    return cachedFunction(engine, QStringLiteral("__bkQObjectProxy"), QStringLiteral(
        "(function (w, b) { return new Proxy(w, {"
        " get: function (t, p) { if (typeof p === 'string') {"
        "     if (b.has(p)) return b.get(p);"
        "     if (b.hasMethod(p) || !(p in t))"
        "       return function () { return b.call(p, Array.prototype.slice.call(arguments)); }; }"
        "   var v = t[p]; return typeof v === 'function' ? v.bind(t) : v; },"
        " set: function (t, p, v) { if (typeof p === 'string' && (b.has(p) || !(p in t))) b.set(p, v); else t[p] = v;"
        "   return true; },"
        " has: function (t, p) { return (p in t) || b.has(p) || b.hasMethod(p); } }); })"));
}

QJSValue toScript(QJSEngine& engine, const bk::Value& v)
{
    using K = bk::Value::Kind;
    switch (v.kind()) {
    case K::Null: return QJSValue(QJSValue::NullValue);
    case K::Logical: return QJSValue(v.logical());
    // Script numbers are doubles, so very large integers lose their last digits; currency is
    // turned into a double in the same way.
    case K::Integer: return QJSValue(double(v.integer()));
    case K::Number: return QJSValue(v.number());
    case K::Currency: return QJSValue(v.currency().toDouble());
    case K::Text: return QJSValue(QString::fromStdString(v.text()));
    case K::Date:
        // An empty date has no script counterpart and goes out as null. Handed back, it arrives as
        // an empty value and no longer as a date.
        if (v.date().isEmpty()) return QJSValue(QJSValue::NullValue);
        return engine.toScriptValue(QDate(v.date().year(), v.date().month(), v.date().day()));
    case K::DateTime: {
        const bk::DateTime t = v.dateTime();
        if (t.isEmpty()) return QJSValue(QJSValue::NullValue);
        const bk::Date d = t.date();
        return engine.toScriptValue(QDateTime(QDate(d.year(), d.month(), d.day()), QTime(t.hour(), t.minute(), t.second())));
    }
    case K::Object:
        if (QObject* o = bk::QObjectAdapter::unwrap(v)) {
            // Must come before newQObject: the engine takes ownership of an object without a
            // parent unless told otherwise, and its garbage collector would delete the program's
            // object. The bridge made next to it is left to the engine on purpose of lifetime: it
            // is needed no longer than the proxy.
            QJSEngine::setObjectOwnership(o, QJSEngine::CppOwnership);
            return qobjectProxyFactory(engine).call(
                {engine.newQObject(o), engine.newQObject(new ObjectBridge(bk::QObjectAdapter::make(o), &engine))});
        }
        if (!v.object()) return QJSValue(QJSValue::NullValue);
        return proxyFactory(engine).call({engine.newQObject(new ObjectBridge(v.object(), &engine))});
    }
    return {};
}

bk::Value fromScript(const QJSValue& v)
{
    if (v.isBool()) return bk::Value(v.toBool());
    if (v.isNumber()) {
        const double d = v.toNumber();
        // Scripts have one number type, so a whole value comes back as an integer: 3.0 becomes 3,
        // while 2.5 stays a number. Past about 9.007e15 a double can no longer hold every integer,
        // and larger values stay numbers.
        if (d == double(qint64(d)) && std::abs(d) < 9.0e15) return bk::Value(int64_t(d));
        return bk::Value(d);
    }
    if (v.isString()) return bk::Value(v.toString().toStdString());
    if (v.isDate()) {
        // A script date is a moment in time, so its parts are taken in local time, as toScript
        // built them. Milliseconds are dropped, and a value that went out as a plain date returns
        // as a date with a time.
        const QDateTime t = v.toDateTime().toLocalTime();
        return bk::Value(bk::DateTime::fromParts(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                                 t.time().minute(), t.time().second()));
    }
    if (v.isQObject()) return bk::QObjectAdapter::wrap(v.toQObject());
    // Undefined, null, and plain script arrays and objects end here as an empty value.
    return bk::Value();
}

// The runtime's numbers for the script engine's own kinds of fault.
int numberOfErrorType(const QString& name)
{
    if (name == QLatin1String("SyntaxError")) return bk::err::SyntaxError;
    if (name == QLatin1String("ReferenceError")) return bk::err::VariableNotFound;
    if (name == QLatin1String("TypeError")) return bk::err::DataTypeMismatch;
    if (name == QLatin1String("RangeError")) return bk::err::InvalidArgument;
    // Also the answer for a plain Error, which is what scripts usually throw themselves.
    return bk::err::UserError;
}

// Stops a run once its time is up, from a thread of its own: the engine
// checks the flag between statements.
class Watchdog {
public:
    Watchdog(QJSEngine& engine, int ms) : m_engine(engine)
    {
        // A limit of zero or less starts no thread, and the run may take as long as it likes.
        if (ms <= 0) return;
        m_thread = std::thread([this, ms] {
            std::unique_lock lock(m_mutex);
            // With the predicate, wait_for answers false just when the time ran out and stop() had
            // not been called. A stop() that comes before the thread starts waiting is noticed
            // too, because m_done is tested first.
            if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; })) {
                m_fired = true;
                m_engine.setInterrupted(true);
            }
        });
    }
    ~Watchdog() { stop(); }
    void stop()
    {
        // Lets the destructor follow an explicit stop(), and covers a run without a limit.
        if (!m_thread.joinable()) return;
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        // Once the thread is joined it can no longer interrupt the engine, so the caller may clear
        // the interrupt flag afterwards. The join also makes m_fired readable without the lock;
        // call fired() after stop().
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    QJSEngine& m_engine;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false;
};

// makeobject of the scripts: the factory's make in the data session that is
// current for the script. With fewer than four arguments the class, library
// and module are passed (missing ones as false), with four to nine all.
class MakeObjectBridge : public QObject {
    Q_OBJECT
public:
    // With the engine as parent the bridge lives as long as the engine and is not garbage
    // collected.
    explicit MakeObjectBridge(QJSEngine* engine) : QObject(engine), m_engine(engine) {}
    Q_INVOKABLE QJSValue make(const QJSValue& args)
    {
        const int n = args.property(QStringLiteral("length")).toInt();
        QVariantList values;
        for (int i = 0; i < n; ++i) values << bk::QObjectAdapter::toVariant(fromScript(args.property(quint32(i))));
        // An argument that is missing or not a string, such as false, counts as an empty name.
        const auto text = [&](int i) { return i < n && values[i].typeId() == QMetaType::QString ? values[i].toString() : QString(); };
        bkObjectFactory& f = bkObjectFactory::instance();
        // The factory is a shared instance, so the session is set anew before each make from a
        // script.
        f.setNDataSession(bk::DataSession::current().id());
        // Init values start at the fourth argument: makeobject("bkXML", false, false, 1, 2) passes
        // the list 1, 2.
        QObject* o = f.make(text(0), text(1), text(2), n > 3 ? values.mid(3) : QVariantList{});
        return toScript(*m_engine, o ? bk::QObjectAdapter::wrap(o) : bk::Value());
    }

private:
    QJSEngine* m_engine;
};

// Every engine of a script sees the global objects and makeobject.
void prepareEngine(QJSEngine& engine)
{
    engine.installExtensions(QJSEngine::ConsoleExtension);
    // Plain values are copied when the engine is prepared, so a script that assigns to such a
    // global changes its own copy. Objects go through the bridge and are the live ones.
    for (const std::string& name : bk::Globals::names())
        engine.globalObject().setProperty(QString::fromStdString(name), toScript(engine, bk::Globals::get(name)));
    QJSValue bridge = engine.newQObject(new MakeObjectBridge(&engine));
    engine.globalObject().setProperty(QStringLiteral("__bkMake"), bridge);
    // The script function gathers a varying number of arguments into one array, as make takes a
    // single parameter.
    engine.globalObject().setProperty(
        QStringLiteral("makeobject"),
        engine.evaluate(QStringLiteral("(function () { return __bkMake.make(Array.prototype.slice.call(arguments)); })")));
}

QString scriptsFolder(const QString& globalPath)
{
    // "/data" and "/data/" both give "/data/scripts/"; an empty path gives the relative
    // "scripts/".
    QString g = globalPath;
    if (!g.isEmpty() && !g.endsWith(QLatin1Char('/'))) g += QLatin1Char('/');
    return g + QStringLiteral("scripts/");
}

} // namespace

bkExecScript::bkExecScript(QObject* parent)
    : bkSession(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_name = QStringLiteral("bkExecScript");
    // The runner has a data session of its own, which runScript makes current while the script
    // runs.
    dataSession().settings() = bk::SessionSettings::runtimeDefaults();
    // The second argument is used when the variable is not set at all; one that is set but empty
    // stays empty.
    m_computer = qEnvironmentVariable("COMPUTERNAME", QSysInfo::machineHostName());
    m_user = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")));
}

bkExecScript::~bkExecScript()
{
    unregister();
}

bool bkExecScript::init(const QVariantList&)
{
    // The first runner keeps the registration, so one created while another is registered does not
    // displace it.
    if (!g_registered) g_registered = this;
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp")) {
        // An existing property is left alone, even when it holds another runner.
        if (!bk::QObjectAdapter::hasProperty(app, "oExecScript"))
            app->setProperty("oExecScript", QVariant::fromValue<QObject*>(this));
    }
    return true;
}

bkExecScript* bkExecScript::registered()
{
    return g_registered.data();
}

void bkExecScript::cleanup()
{
    unregister();
}

void bkExecScript::unregister()
{
    // Only this runner's own registration: the runner that holds it may still
    // be running and logging.
    if (g_registered == this) g_registered = nullptr;
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp")) {
        // Cleared only if it points at this runner. Both cleanup and the destructor come through
        // here, and the second pass finds nothing left to undo.
        if (bk::QObjectAdapter::objectOf(app->property("oExecScript")) == this) app->setProperty("oExecScript", QVariant());
    }
}

void bkExecScript::loadScriptFromFile(const QString& path)
{
    guard("loadScriptFromFile", [&] {
        const QFileInfo info(path);
        // The name and log path are set before the script is opened, so they are in place even if
        // that fails. For "import.js" the log is "import.js.log.txt".
        cScriptName = info.fileName();
        const QString logFolder = scriptsFolder(bk::AppServices::current().cGlobalPath()) + QStringLiteral("logs/");
        QDir().mkpath(logFolder);
        cLogFile = logFolder + cScriptName + QStringLiteral(".log.txt");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw bkRuntimeError(bk::err::FileNotFound, "File '" + path.toStdString() + "' does not exist.");
        const QByteArray bytes = f.readAll();
        const std::string_view raw(bytes.constData(), bytes.size());
        // Bytes that are not valid UTF-8 are read as Windows-1252. Plain ASCII is valid UTF-8 with
        // the same meaning in both.
        m_scriptCode = QString::fromStdString(bk::isValidUtf8(raw) ? std::string(raw) : bk::win1252ToUtf8(raw));
    });
}

QString bkExecScript::linePrefix() const
{
    const QDateTime now = m_clock();
    const bk::DateTime t = bk::DateTime::fromParts(now.date().year(), now.date().month(), now.date().day(),
                                                   now.time().hour(), now.time().minute(), now.time().second());
    return QString::fromStdString(bk::formatDateTime(t, false)) + QStringLiteral(" [") + m_computer +
           QLatin1Char('|') + m_user + QStringLiteral("] ");
}

void bkExecScript::logScript(const QString& message)
{
    // Without a loaded script there is no log to write to, and the message is dropped.
    if (cScriptName.isEmpty() || cLogFile.isEmpty()) return;
    const QString prefix = linePrefix();
    QFile f(cLogFile);
    QString text;
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    // The first message of a runner replaces the log of an earlier run and writes the heading;
    // later ones are appended.
    if (!lLogCreated) {
        mode = QIODevice::WriteOnly | QIODevice::Truncate;
        text = QStringLiteral("Running script ") + cScriptName + QStringLiteral("\r\n") + prefix +
               QStringLiteral("Script run begins\r\n");
    }
    text += prefix + bk::redactSecrets(message) + QStringLiteral("\r\n");
    // A log that cannot be opened does not disturb the script. The flag stays as it was, so the
    // next message tries again to start the log.
    if (!f.open(mode)) return;
    f.write(QByteArray::fromStdString(bk::utf8ToWin1252(text.toStdString())));
    lLogCreated = true;
}

bkExecScript::Fault bkExecScript::faultOf(QJSValue error) const { return faultOfError(error, m_evalFile, cScriptName); }

bkExecScript::Fault bkExecScript::faultOfError(QJSValue error, const QString& evalFile, const QString& scriptName)
{
    // A fault may carry the one it wraps; the innermost is the one to report.
    while (error.property(QStringLiteral("uservalue")).isObject()) error = error.property(QStringLiteral("uservalue"));
    Fault f;
    const QJSValue number = error.property(QStringLiteral("number"));
    // A number put on the error by the bridge wins over the error's type. A thrown value that is
    // neither, such as a string, gets the general user error.
    if (number.isNumber())
        f.number = number.toInt();
    else if (error.isError())
        f.number = numberOfErrorType(error.property(QStringLiteral("name")).toString());
    else
        f.number = bk::err::UserError;
    // A first answer, replaced below when a frame of the script itself is found.
    f.line = error.property(QStringLiteral("lineNumber")).toInt();
    // "name@file:line" per frame, innermost first. A fault raised by a C++
    // object has the frames of the glue first; the script's own frame gives
    // the line and the procedure.
    QString procedure;
    const QStringList frames = error.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'));
    for (const QString& frame : frames) {
        const qsizetype at = frame.indexOf(QLatin1Char('@'));
        if (at < 0) continue;
        const QString place = frame.mid(at + 1);
        const qsizetype colon = place.lastIndexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        QString file = place.left(colon);
        if (file.startsWith(QLatin1String("file:"))) file.remove(0, 5);
        // Frames of the proxies and other helpers carry a different file name and are passed over.
        if (file != evalFile) continue;
        procedure = frame.left(at);
        f.line = place.mid(colon + 1).toInt();
        break;
    }
    f.message = error.isError() || error.isObject() ? error.property(QStringLiteral("message")).toString() : QString();
    // A thrown string or number has no message property, so its own text is used.
    if (f.message.isEmpty()) f.message = error.toString();
    f.procedure = procedure;
    // __bkScript is the wrapper function around the text. A fault at the top level is reported
    // under the script's name instead.
    if (f.procedure.isEmpty() || f.procedure == QLatin1String("__bkScript"))
        f.procedure = scriptName.isEmpty() ? QStringLiteral("script") : scriptName;
    return f;
}

bool bkExecScript::runScript()
{
    bk::AppServices& app = bk::AppServices::current();
    app.postMessage(QStringLiteral("Running script..."), true);
    m_fault = Fault{};
    bool faulted = false;
    QString outcome;
    {
        // Must precede prepareEngine and the run, so that objects the script makes land in this
        // runner's session. Being declared before the engine, it is also undone after the engine
        // has been destroyed.
        bk::SessionScope scope(dataSession());
        QJSEngine engine;
        prepareEngine(engine);

        // The text is the body of a procedure without parameters; its first
        // line is line 1.
        const QString program = QStringLiteral(
            "(function () { try { return { ok: true, value: (function __bkScript() {\n") +
            m_scriptCode + QStringLiteral("\n})() }; } catch (e) { return { ok: false, error: e }; } })()");
        // The wrapper returns ok with a value or an error, so a thrown false or string is not
        // confused with a returned one. The line break after the text keeps a closing // comment
        // from swallowing the wrapper's end.
        QJSValue result;
        bool interrupted = false;
        {
            Watchdog watchdog(engine, nTimeLimit);
            m_evalFile = cScriptName.isEmpty() ? QStringLiteral("script") : cScriptName;
            // Numbering starts at 0 because the wrapper's opening takes up the first line.
            result = engine.evaluate(program, m_evalFile, 0);
            watchdog.stop();
            interrupted = watchdog.fired();
        }
        // The engine stays interrupted until this is cleared, and the results are still to be read
        // from it.
        engine.setInterrupted(false);

        // Tested first: after an interruption, what evaluate returned is not the script's own
        // answer.
        if (interrupted) {
            faulted = true;
            m_fault = timeLimitFault(nTimeLimit, cScriptName);
        } else if (result.isError()) {
            // The text did not even compile.
            faulted = true;
            m_fault = faultOf(result);
        } else if (!result.property(QStringLiteral("ok")).toBool()) {
            faulted = true;
            m_fault = faultOf(result.property(QStringLiteral("error")));
        } else {
            const QJSValue value = result.property(QStringLiteral("value"));
            // Returning false is how a script cancels itself; that is still a successful run, so
            // runScript answers true.
            if (value.isBool() && !value.toBool()) {
                outcome = QStringLiteral("Script cancelled.");
            } else if (value.isUndefined() || value.isNull() || value.isBool()) {
                outcome = QStringLiteral("Script execution complete.");
            } else {
                // Just true, false, null or no value is accepted. A script that returns 5 or
                // "done" ends as a type mismatch, although it ran through.
                faulted = true;
                m_fault = Fault{bk::err::DataTypeMismatch, 0, cScriptName, QStringLiteral("Data type mismatch.")};
            }
        }
    }

    // By now the script's session and engine are gone, so the question and the logging happen in
    // the caller's session.
    if (faulted) {
        const QString question = QStringLiteral("Script failed:\r\n Error:\t\t%1\r\n Line:\t\t%2\r\n Module:\t\t%3\r\n"
                                                " Message:\t%4\r\n\r\nLog error?")
                                     .arg(m_fault.number)
                                     .arg(m_fault.line)
                                     .arg(m_fault.procedure, m_fault.message);
        // Nobody is there to answer in an unattended run: a script fault is
        // a run-time error, and run-time errors are logged.
        if (app.lQuiet() || app.yesNo(question)) {
            // Without an error manager the record is skipped, but the signal is still sent.
            if (bkErrorMgr* em = bkErrorMgr::global()) {
                bkException ex(m_fault.number, m_fault.message, m_fault.procedure, m_fault.line);
                em->addLogRecord(&ex);
            }
            emit logFault(m_fault);
        }
    }
    app.postMessage(QString(), true); // clears the wait notice
    if (!faulted) app.postMessage(outcome);
    return !faulted;
}

bkExecScript::Fault bkExecScript::timeLimitFault(int ms, const QString& procedure)
{
    // The line is 0 because the place where the script was stopped is not known.
    return Fault{kTimeLimitError, 0, procedure, QStringLiteral("Script stopped after its time limit of %1 ms.").arg(ms)};
}

bkExecScript::Call bkExecScript::callFunction(const QString& body, const QString& fileName,
                                              const QStringList& parameters, QVariantList& values, int timeLimitMs)
{
    // Unlike runScript this sets up no session, so the function works in the one current for the
    // caller.
    Call call;
    QJSEngine engine;
    prepareEngine(engine);
    // The text is the body of a function of the named parameters; its first
    // line is line 1.
    const QString program = QStringLiteral("(function (") + parameters.join(QLatin1Char(',')) +
                            QStringLiteral(") {\n") + body + QStringLiteral("\n})");
    // The same name must go to evaluate and to faultOfError, which finds the script's frames by
    // comparing it.
    const QString evalFile = fileName.isEmpty() ? QStringLiteral("script") : fileName;
    // This defines the function without running it. A syntax error shows here, and the call is
    // then skipped.
    QJSValue f = engine.evaluate(program, evalFile, 0);
    QJSValue result = f;
    if (!f.isError()) {
        QJSValueList args;
        // Lists become script arrays that can be read back after the call; other values take the
        // usual conversion.
        for (const QVariant& v : values)
            args << (v.typeId() == QMetaType::QVariantList ? engine.toScriptValue(v.toList())
                                                          : toScript(engine, bk::QObjectAdapter::toValue(v)));
        bool interrupted = false;
        {
            Watchdog watchdog(engine, timeLimitMs);
            result = f.call(args);
            watchdog.stop();
            interrupted = watchdog.fired();
        }
        engine.setInterrupted(false);
        // Leaves before the lists are copied back, so after a time-out the caller's lists are
        // unchanged. After an ordinary script error they do carry the script's changes.
        if (interrupted) {
            call.ok = false;
            call.fault = timeLimitFault(timeLimitMs, fileName);
            return call;
        }
        // A list is passed by reference: what the script left in it comes back.
        for (qsizetype i = 0; i < values.size(); ++i)
            if (values[i].typeId() == QMetaType::QVariantList) values[i] = args[i].toVariant().toList();
    }
    if (result.isError() || engine.hasError()) {
        // An error can be pending in the engine without being the result; catchError fetches and
        // clears it.
        if (engine.hasError() && !result.isError()) result = engine.catchError();
        call.ok = false;
        call.fault = faultOfError(result, evalFile, fileName);
        return call;
    }
    call.value = bk::QObjectAdapter::toVariant(fromScript(result));
    return call;
}

QString bkExecScript::commandLineScriptPath(const QString& globalPath, const QString& fileName)
{
    // "sub/a.js" and "../a.js" are refused with an empty path, and so is a name such as "a..b.js".
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QStringLiteral("..")))
        return {};
    return scriptsFolder(globalPath) + fileName;
}

int bkExecScript::runFromCommandLine(const QString& fileName, QString* failure)
{
    bk::AppServices& app = bk::AppServices::current();
    const QString path = commandLineScriptPath(app.cGlobalPath(), fileName);
    if (path.isEmpty()) {
        app.trace(QStringLiteral("Script name refused, it may not name a folder: ") + fileName,
                  QStringLiteral("bkExecScript.runFromCommandLine"));
        return 9003;
    }
    // A missing file gives the same code as a refused name, but leaves no trace and no entry in
    // the run log.
    if (!QFileInfo(path).isFile()) return 9003;
    app.writeAutoRunLog(QStringLiteral("---Running script: ") + fileName + QStringLiteral("---"));
    bool ok = false;
    Fault fault;
    {
        bkExecScript runner;
        runner.init();
        runner.loadScriptFromFile(path);
        ok = runner.runScript();
        // Copied out because the runner is destroyed at the end of this block, which also gives up
        // its registration.
        fault = runner.lastFault();
    }
    if (ok) {
        app.writeAutoRunLog(QStringLiteral("---Completed script: ") + fileName + QStringLiteral("---"));
        return 0;
    }
    const QString why = QStringLiteral("Script %1 failed: error %2 in %3 at line %4: %5")
                            .arg(fileName)
                            .arg(fault.number)
                            .arg(fault.procedure)
                            .arg(fault.line)
                            .arg(fault.message);
    app.writeAutoRunLog(QStringLiteral("---") + why + QStringLiteral("---"));
    // The caller may pass null. The text is set just when the script ran and failed, not for code
    // 9003.
    if (failure) *failure = why;
    return 1;
}

#include "bkExecScript.moc"
