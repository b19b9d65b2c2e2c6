#pragma once

// The forms' tests: a catalogue on the native back end, the framework's,
// the editors' and the forms' classes known to the factory, an application
// object whose settings the forms read and write, an application whose
// messages and questions are recorded, a recording engine in the web
// engine's place and a stand-in web object for the brands.

#include "AppServices.h"
#include "ControlKit.h"
#include "Globals.h"
#include "NativeCatalog.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "FreeTable.h"
#include "Schema.h"
#include "bkForm.h"
#include "bkRuntimeError.h"
#include "bkWaitMessage.h"
#include "bkwSyncEngine.h"
#include "registerClasses.h"
#include "registerEditorsClasses.h"
#include "registerFormsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace formstest {

class RecordingServices : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        if (!waitNotice) messages << text;
        return 1;
    }
    int messageBox(const QString& text, const QString&, int, int) override
    {
        messages << text;
        return 1;
    }
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        return answerYes;
    }
    QString cSourceImagesFolder() const override { return imagesFolder; }
    QString cCompanyName() const override { return QStringLiteral("Ridgeline"); }
    // Only the traces written for verbose tracing.
    void trace(const QString& message, const QString& origin, bool toFile, bool verbose) override
    {
        if (verbose) verboseTraces << message;
        bk::AppServices::trace(message, origin, toFile, verbose);
    }
    QStringList messages, questions, verboseTraces;
    bool answerYes = true;
    QString imagesFolder;
};

// What the engine was told and asked, and how it answers.
struct EngineScript {
    bool answer = true;
    QString errorText;
    bool throws = false;
    // Seen at the operation.
    QStringList calls;
    QVariant key;
    bool lForce = false, lNoLog = false, lNoImages = false, lForceQty = false;
    bool appForce = false, appForceImages = false;
    std::optional<bool> timerOn;
    int made = 0;
    // The newest sync log, which an engine that logs holds while it exists.
    QString syncLog;
    // The members' push after a family's.
    bool membersAnswer = true;
    QString membersError;
};

inline EngineScript& engine()
{
    static EngineScript s;
    return s;
}

class RecordingWebEngine : public bkwSyncEngine {
    Q_OBJECT
public:
    RecordingWebEngine() { ++engine().made; }
    // As the real engine starts: one that logs takes the newest sync log and
    // is refused while another holder has it.
    bool start() override
    {
        engine().calls << QStringLiteral("start");
        if (m_lNoLog) return true;
        try {
            const std::string log = engine().syncLog.toStdString();
            if (!QFileInfo::exists(engine().syncLog)) bk::FreeTable::create(log, bk::Schema::parse("request M, response M"));
            m_log = bk::FreeTable::open(log, true);
            return true;
        } catch (const bkRuntimeError&) {
            refusedForRunningSync();
            bk::AppServices::current().postMessage(QStringLiteral("Sync running on another workstation."));
            return false;
        }
    }
    bool beforeSync(const QString&) override
    {
        engine().calls << QStringLiteral("beforeSync");
        return true;
    }
    QDateTime sync(const QString&) override { return {}; }
    Q_INVOKABLE bool syncOEM(qint64 key) { return record("syncOEM", key); }
    Q_INVOKABLE bool syncCategories(qint64 key) { return record("syncCategories", key); }
    Q_INVOKABLE bool syncCoupons(qint64 key) { return record("syncCoupons", key); }
    Q_INVOKABLE bool syncCustomers(qint64 key) { return record("syncCustomers", key); }
    Q_INVOKABLE bool syncRedirects(qint64 key) { return record("syncRedirects", key); }
    Q_INVOKABLE bool syncProducts(bool, qlonglong key) { return record("syncProducts", key); }
    Q_INVOKABLE bool syncFamilyProducts(qlonglong key)
    {
        record("syncFamilyProducts", key);
        m_cErrorText = engine().membersError;
        return engine().membersAnswer;
    }

private:
    bool record(const char* operation, qint64 key)
    {
        EngineScript& s = engine();
        s.calls << QString::fromLatin1(operation);
        s.key = key;
        s.lForce = m_lForce;
        s.lNoLog = m_lNoLog;
        s.lNoImages = m_lNoImages;
        s.lForceQty = m_lForceQty;
        QObject* app = bk::QObjectAdapter::globalObject("oApp");
        s.appForce = app->property("lSyncForce").toBool();
        s.appForceImages = app->property("lSyncForceImages").toBool();
        if (QObject* t = bk::QObjectAdapter::globalObject("oRefreshTimer")) s.timerOn = t->property("enabled").toBool();
        if (s.throws) throw bkRuntimeError(12, "Variable 'NOSUCH' is not found.");
        m_cErrorText = s.errorText;
        return s.answer;
    }
    std::unique_ptr<bk::FreeTable> m_log;
};

// The web store's side of one delete.
struct WebScript {
    bool answer = true;
    QString errorText;
    bool notFound = false;
    int deletes = 0;
    bk::RecordPtr record;
};

inline WebScript& web()
{
    static WebScript s;
    return s;
}

class StandInWebObject : public bkRecordInterface {
    Q_OBJECT
public:
    bk::RecordPtr appendBlank() override { return bk::Record::make(); }
    bk::RecordPtr setRecord(const bk::RecordPtr& r) override
    {
        web().record = r;
        return r;
    }
    bool delete_() override
    {
        WebScript& s = web();
        ++s.deletes;
        setCErrorText(s.errorText);
        setProperty("lDeleteNotFound", s.notFound);
        return s.answer;
    }
};

// The forms over the catalogue of World: the native file (FormsTest) or a
// server with the supplier catalogue beside it.
template <typename World>
class FormsFixture : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        engine() = EngineScript{};
        web() = WebScript{};
        bk::ui::setPauseScale(0);
        bk::core::registerClasses();
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::forms::registerClasses();
        bk::shell::registerSyncEngine<RecordingWebEngine>(QString::fromLatin1(bkwSyncEngine::kSyncWeb));
        for (const char* key :
             {"webAppOEM", "webAppCategory", "webAppCoupon", "webAppCustomer", "webAppRedirect", "webAppProduct"})
            bkObjectFactory::registerClass(QString::fromLatin1(key), [](const QVariantList& v) -> QObject* {
                auto* o = new StandInWebObject();
                o->init(v);
                return o;
            });
        engine().syncLog = logFolder.filePath(QStringLiteral("SyncLog1.db"));
        bk::AppServices::install(&services);
        // The forms read the catalogue's settings from the application object.
        if constexpr (requires { this->path; }) app.setProperty("cDatabase", QString::fromStdString(this->path));
        for (const char* setting : {"cDBType", "cDBConnectionString"})
            if (this->oApp->hasProperty(setting))
                app.setProperty(setting, QString::fromStdString(this->oApp->getProperty(setting).toString()));
        app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
        app.setProperty("lConfirmDeletes", true);
        app.setProperty("lSyncForce", false);
        app.setProperty("lSyncForceImages", false);
        m_app.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        timer.setInterval(60000);
        timer.start();
        m_timer.emplace("oRefreshTimer", bk::QObjectAdapter::wrap(&timer));
    }
    void TearDown() override
    {
        for (auto& f : opened)
            if (f) {
                f->setHideOnClose(false);
                f->release();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_timer.reset();
        m_app.reset();
        bk::AppServices::install(nullptr);
        bk::ui::setPauseScale(1);
        World::TearDown();
    }
    void brands(const QStringList& names)
    {
        for (const QString& n : names) this->insertRow("OEM", {"name"}, {bk::Value(n.toStdString())});
    }
    // Opened and kept for the tear-down; its wait bar's texts go to bar.
    template <typename Form>
    Form* open(Form* f)
    {
        opened << f;
        QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
        EXPECT_TRUE(f->init());
        f->resize(640, 420);
        return f;
    }
    // Made by the factory under its class name, as the menus make it; kept
    // for the tear-down, its wait bar's texts going to bar.
    template <typename Form>
    Form* made(const char* key)
    {
        auto* f = qobject_cast<Form*>(bkObjectFactory::createInstance(QString::fromLatin1(key), {}));
        EXPECT_NE(f, nullptr) << key;
        if (!f) return nullptr;
        opened << f;
        QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
        return f;
    }
    // The same, under the form's own class name and at the size given.
    template <typename Form>
    Form* openByClass(const QSize& size)
    {
        Form* f = made<Form>(Form::staticMetaObject.className());
        if (f) f->resize(size);
        return f;
    }
    bool flagsOff() const { return !app.property("lSyncForce").toBool() && !app.property("lSyncForceImages").toBool(); }

    // The window drawn offscreen into the screenshots folder.
    static void screenshot(QWidget* w, const QString& name)
    {
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir logFolder;
    RecordingServices services;
    QObject app;
    QTimer timer;
    QList<QPointer<bkForm>> opened;
    QStringList bar;

private:
    std::optional<bk::GlobalScope> m_app;
    std::optional<bk::GlobalScope> m_timer;
};

using FormsTest = FormsFixture<catalogtest::CatalogBase>;

} // namespace formstest
