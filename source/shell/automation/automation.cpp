#include "automation.h"

#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"
#include "bkErrorMgr.h"
#include "bkExecScript.h"
#include "bkObjectFactory.h"

using namespace bk;

namespace {

constexpr int kMaxValues = 3;

void setGlobal(const char* name, QObject* o) { Globals::set(name, QObjectAdapter::wrap(o)); }

// The objects start made for the whole life of the process; a new start
// replaces them.
struct Booted {
    std::unique_ptr<bkObjectFactory> factory;
    std::unique_ptr<QObject> errorMgr;
    QPointer<QObject> app;
};

Booted& booted()
{
    static Booted b;
    return b;
}

} // namespace

automation::automation(QObject* parent) : bkLine(parent) { m_name = QStringLiteral("automation"); }

automation::~automation() = default;

void automation::start(const QString& globalPath)
{
    m_cStatus = QStringLiteral(".start() started");
    Globals::set("gcCommandLine", Value(std::string()));
    try {
        Booted& b = booted();
        Globals::release("oApp");
        if (b.app) delete b.app.data();
        Globals::release("oErrorMgr");
        b.errorMgr.reset();
        Globals::release("oFactory");
        b.factory = std::make_unique<bkObjectFactory>();
        if (!b.factory->init()) throw bkRuntimeError(err::InvalidOperation, "The factory could not be made.");
        setGlobal("oFactory", b.factory.get());
        // The application object first: it settles the folders, and the
        // error manager keeps its log beside the catalogue they name, where
        // the error viewer reads it, never in the folder the service was
        // started from. A fault while the application is made has no
        // manager yet and ends the start with its number.
        auto* app = qobject_cast<bkApplication*>(b.factory->make(QStringLiteral("Wexmora")));
        if (!app) throw bkRuntimeError(err::InvalidOperation, "The application object could not be made.");
        b.app = app;
        setGlobal("oApp", app);
        if (!globalPath.isEmpty()) app->setProperty("cGlobalPath", globalPath);
        // The framework's error manager, not the application's.
        b.errorMgr.reset(bkObjectFactory::createInstance(QStringLiteral("bkErrorMgr"), {}));
        if (auto* em = qobject_cast<bkErrorMgr*>(b.errorMgr.get())) {
            em->setVerbose(true);
            setGlobal("oErrorMgr", em);
        }
        m_cStatus = QStringLiteral(".start() completed");
    } catch (const bkRuntimeError& e) {
        m_cStatus = QStringLiteral("Error %1 at line 0 in .start(): %2").arg(e.number()).arg(QString::fromStdString(e.message()));
    } catch (const ReturnToMaster& r) {
        m_cStatus = QStringLiteral("Error %1 at line 0 in .start(): cancelled").arg(r.errorNo);
    }
}

QVariant automation::execute(QVariantList& arguments)
{
    m_cStatus = QStringLiteral(".execute() started");
    m_lSuccess = true;
    const QString script = arguments.value(0).toString();
    AppServices::current().trace(QStringLiteral("automation.execute: ") + script.left(200),
                                 QStringLiteral("PROCEDURE automation.execute automation.cpp"));
    QStringList names;
    QString parms;
    QVariantList values;
    for (int i = 1; i < arguments.size() && i <= kMaxValues; ++i) {
        const QString name = QStringLiteral("tvParm%1").arg(i);
        const bool array = arguments[i].typeId() == QMetaType::QVariantList;
        parms += QLatin1Char(',') + (array ? QStringLiteral("@") : QString()) + name;
        names << name;
        values << arguments[i];
    }
    if (arguments.isEmpty() || script.isEmpty()) return QStringLiteral("No script provided");
    QString fault;
    try {
        const bkExecScript::Call call = bkExecScript::callFunction(script, QStringLiteral("automation"), names, values, m_timeLimitMs);
        for (qsizetype i = 0; i < values.size(); ++i) arguments[i + 1] = values[i];
        if (call.ok) {
            m_cStatus = QStringLiteral(".execute() completed\r\nParm string: ") + parms;
            return call.value;
        }
        fault = QStringLiteral("Error %1 at line %2 in .execute(): %3")
                    .arg(call.fault.number)
                    .arg(call.fault.line)
                    .arg(call.fault.message);
    } catch (const bkRuntimeError& e) {
        fault = QStringLiteral("Error %1 at line 0 in .execute(): %2").arg(e.number()).arg(QString::fromStdString(e.message()));
    } catch (const ReturnToMaster& r) {
        // "cancel" of the error manager unwinds to here.
        fault = QStringLiteral("Error %1 at line 0 in .execute(): cancelled").arg(r.errorNo);
    }
    m_lSuccess = false;
    m_cStatus = fault;
    return false;
}

QString automation::howToCall() const
{
    return QStringList{
        QStringLiteral("This class provides COM access to script activities in Wexmora.exe"),
        QStringLiteral("as an out-of-process server. The .execute() method accepts a script as"),
        QStringLiteral("a parameter, and parameters can be passed to the script as subsequent"),
        QStringLiteral("parameters."),
        QString(),
        QStringLiteral("Once the server is instantiated it's necessary for the caller to first"),
        QStringLiteral("call the .start() method to fully setup the Wexmora environment"),
        QStringLiteral("if the script requires it. It only needs to be called once, as long as"),
        QStringLiteral("the session persists. Start status is reflected in the .lStarted property."),
        QString(),
        QStringLiteral("Script success is reflected in the .lSuccess property"),
        QString(),
        QStringLiteral("Most recent progress is reflected in the .cStatus property"),
    }
        .join(QStringLiteral("\r\n"));
}

void automation::helloWorldBox() { AppServices::current().postMessage(helloWorldText()); }
