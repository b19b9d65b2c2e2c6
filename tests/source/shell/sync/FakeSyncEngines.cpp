/*
 * Scripted sync engines and maintenance jobs that stand in for real ones: they do no syncing, but
 * record what the caller did and answer what the test set beforehand. One shared script carries
 * both directions, so a test fills it, lets the program create and drive the engines, then reads
 * the records back. An engine takes the sync log exclusively when it starts and keeps it while it
 * lives, which makes a second sync see it as running. Registration puts these classes in the
 * object factory and has to come before the program asks for them.
 */
#include "FakeSyncEngines.h"

#include "SyncStandIns.h"
#include "bkwMaint.h"

#include "AppServices.h"
#include "FreeTable.h"
#include "Schema.h"
#include "bkRuntimeError.h"
#include "bkwSyncEngine.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <QMetaMethod>

#include <cstdio>
#include <memory>

namespace synctest {

namespace {

Script g_script;

// Opened exclusively, as a real engine opens the newest sync log; null
// when another holder has it.
std::unique_ptr<bk::FreeTable> holdSyncLog()
{
    // Creates the table on first use, so a missing log counts as free. An error while creating it
    // gives null just as a failed exclusive open does; callers can't tell the two apart.
    const std::string path = syncLogPath().toStdString();
    try {
        if (!QFileInfo::exists(syncLogPath())) bk::FreeTable::create(path, bk::Schema::parse("request M, response M"));
        return bk::FreeTable::open(path, true);
    } catch (const bkRuntimeError&) {
        return nullptr;
    }
}

// Stops the process at a named step until the test writes a line to standard input. The request is
// cleared first, so a step that is reached again doesn't stop a second time. The flush matters
// because output to a pipe is buffered, and the test would otherwise wait for a step name that
// never arrives.
void holdIfAsked(const char* step)
{
    if (g_script.holdAt != QLatin1String(step)) return;
    g_script.holdAt.clear();
    std::printf("%s\n", step);
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return; // the test is gone: go on
}

class FakeEngine : public bkwSyncEngine {
public:
    explicit FakeEngine(const char* className) : m_class(QString::fromLatin1(className)) { ++g_script.alive; }
    ~FakeEngine() override { --g_script.alive; }

    QDateTime sync(const QString& type) override
    {
        // The key joins class and type: class X gives "X:invoices" for type "invoices" and "X:"
        // for an empty type. Scripted answers are looked up by the same text, colon included.
        const QString run = m_class + QLatin1Char(':') + type;
        holdIfAsked("sync");
        g_script.runs << run;
        m_nProductsAdd = g_script.productsAdded;
        if (type.isEmpty() && m_class == QLatin1String(kSyncWeb)) {
            g_script.webFlags.clear();
            for (const char* flag : {"lForce", "lSyncImages", "lSyncCategories", "lSyncCustomers", "lSyncOEM",
                                     "lSyncSalesReps", "lSyncQuantities", "lSyncProdStatuses", "lSyncProducts",
                                     "lSyncFamilies"})
                g_script.webFlags.insert(QString::fromLatin1(flag), property(flag));
            g_script.webFlags.insert(QStringLiteral("lSyncSubCategories"), property("lSyncSubCategories"));
            // The program's run says what it was told on standard output.
            if (qEnvironmentVariableIsSet("WEXMORA_FAKE_FLAGS")) {
                QStringList on;
                for (auto it = g_script.webFlags.begin(); it != g_script.webFlags.end(); ++it)
                    if (it.value().toBool()) on << it.key();
                std::printf("Web flags on: %s\n", on.join(QLatin1Char(',')).toUtf8().constData());
                std::fflush(stdout);
            }
        }
        if (type == QLatin1String("invoices") && m_orders) g_script.statusID = m_orders->property("cStatusID").toString();
        // Looks for the progress window by class name among the visible top-level widgets; if
        // several are visible, the last one found counts.
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("bkProgress")) shown = w;
        g_script.progress << (!shown ? QStringLiteral("none")
                              : shown->property("lCancellable").toBool() ? QStringLiteral("cancellable")
                                                                         : QStringLiteral("plain"));
        // Invoked by name on the same thread, the slot has finished when this returns, so the next
        // line records the cancel flag as it stands after the press.
        if (shown && g_script.pressCancel) QMetaObject::invokeMethod(shown, "cancelProcess");
        g_script.cancelled << m_lCancel;
        emit progressReset();
        emit progressCaption(m_class);
        emit progressTotal(3, false);
        for (int i = 1; i <= 3; ++i) emit progressUpdate(i);
        // Reads the window rather than the signals just sent: one that followed them shows "3/3".
        if (shown)
            g_script.progressSteps << QStringLiteral("%1/%2").arg(shown->property("nCurrent").toLongLong())
                                          .arg(shown->property("nTotal").toLongLong());
        emit progressStatus(QStringLiteral("done"));
        emit progressHide();
        emit postMessage(m_class + QStringLiteral(" sync complete."), false, 0, 600000, true);
        return g_script.answers.contains(run) ? g_script.answers.value(run) : g_script.done;
    }

    // The probe's hold on the log is released as soon as the condition is evaluated, so asking
    // doesn't block a later start. The existence check comes first because the probe would
    // otherwise create the log.
    bool isRunning() override
    {
        if (!QFileInfo::exists(syncLogPath())) return false;
        if (holdSyncLog()) return false;
        m_cErrorText = QStringLiteral("Sync already running on another workstation.");
        return true;
    }

    QObject* oWebInvoices() const override { return m_orders.get(); }

protected:
    bool start() override
    {
        holdIfAsked("start");
        const bool refused = g_script.refuse.contains(m_class);
        // A scripted refusal short-circuits before the log is touched; only a log that can't be
        // had also reports a running sync.
        if (refused || !(m_log = holdSyncLog())) {
            if (!refused) refusedForRunningSync();
            bk::AppServices::current().postMessage(QStringLiteral("Sync running on another workstation."));
            return false;
        }
        // Thrown with the log already held, so it stays taken until this engine is destroyed.
        if (g_script.faultInStart.contains(m_class))
            throw bkRuntimeError(1733, "Class definition " + m_class.toUpper().toStdString() + "CATEGORY is not found.");
        if (m_class == QLatin1String(kSyncWeb)) {
            m_orders = std::make_unique<QObject>();
            m_orders->setProperty("cStatusID", QString());
        }
        return true;
    }

    // Qt calls this for each new connection. Disconnecting takes nothing off the count.
    void connectNotify(const QMetaMethod& signal) override
    {
        if (signal.methodType() == QMetaMethod::Signal) ++g_script.connections;
    }

private:
    QString m_class;
    std::unique_ptr<bk::FreeTable> m_log;
    std::unique_ptr<QObject> m_orders;
};

// Gives each class name a type of its own with a default constructor. The parameter is a reference
// to a pointer variable, since a string literal can't be a template argument.
template <const char* const& Name>
class Named : public FakeEngine {
public:
    Named() : FakeEngine(Name) {}
};

const char* const kSync = bkwSyncEngine::kSync;
const char* const kPOS = bkwSyncEngine::kSyncPOS;
const char* const kWeb = bkwSyncEngine::kSyncWeb;

} // namespace

Script& script() { return g_script; }

// Also resets the count of living engines, so call it when none is alive: a later destructor would
// still subtract one.
void reset() { g_script = Script(); }

QString syncLogPath() { return bk::AppServices::current().cGlobalPath() + QStringLiteral("SyncLog1.db"); }

namespace {

class RecordingJob : public bkwMaint {
public:
    explicit RecordingJob(QString key) : m_key(std::move(key)) {}
    QDateTime doMaintenance(bool) override
    {
        g_script.jobs << m_key;
        emit progressCaption(m_key);
        return QDateTime::currentDateTime();
    }

private:
    QString m_key;
};

} // namespace

void registerRecordingJob(const QString& key)
{
    bkObjectFactory::registerClass<RecordingJob>(key, [key] { return new RecordingJob(key); });
    // The lookup table may name a class for the key: that class records too.
    QString cls, lib, app;
    // Both registrations record under the key, whichever name created the job. A class that
    // differs from the key only in case isn't registered again.
    if (bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(key), cls, lib, app) &&
        cls.compare(key, Qt::CaseInsensitive) != 0)
        bkObjectFactory::registerClass<RecordingJob>(cls, [key] { return new RecordingJob(key); });
}

void registerFakeEngines()
{
    registerStandIns();
    // The daily chain's own jobs stand outside the runner's tests: a step
    // whose job makes nothing is skipped, as a test that wants one records it.
    for (const char* job : {"bkwMaintPhoto", "bkwMaintTextTemplate", "bkwMaintProductPurge", "bkwMaintDropShipPricing"})
        bkObjectFactory::registerClass(QString::fromLatin1(job), [](const QVariantList&) -> QObject* { return nullptr; });
    bk::shell::registerSyncEngine<Named<kSync>>(QString::fromLatin1(kSync));
    bk::shell::registerSyncEngine<Named<kPOS>>(QString::fromLatin1(kPOS));
    bk::shell::registerSyncEngine<Named<kWeb>>(QString::fromLatin1(kWeb));
}

} // namespace synctest
