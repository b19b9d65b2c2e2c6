#pragma once

// Shared pieces of the object kit, factory and error manager tests: an
// application-services fake, a few small classes and a fixture that sets up
// oFactory and oErrorMgr over the class-lookup tables of the fixtures.

#include "AppServices.h"
#include "FreeTable.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"
#include "bkSession.h"
#include "registerClasses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kit {

inline QCoreApplication& ensureApp()
{
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/wexmora-kit-XXXXXX";
        if (mkdtemp(tmpl)) m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }
    QString qpath() const { return QString::fromStdString(m_path.string()); }

private:
    std::filesystem::path m_path;
};

// Records what the core asks of the application instead of showing it.
class FakeServices : public bk::AppServices {
public:
    int messageBox(const QString& text, const QString& caption, int type, int) override
    {
        if (lQuiet()) return -1;
        boxes << text;
        captions << caption;
        return 1;
    }
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    bool yesNo(const QString& text, int timeoutMs, bool secondButtonDefault) override
    {
        if (!answerYes || lQuiet()) return bk::AppServices::yesNo(text, timeoutMs, secondButtonDefault);
        questions << text;
        return true;
    }
    bool lQuiet() const override { return quiet; }
    void setQuietMode(bool q) override
    {
        if (q) quiet = true;
        bk::AppServices::setQuietMode(q);
    }
    void exitProcess(int code) override { exitCodes << code; }
    void writeAutoRunLog(const QString& line) override { autoRunLog << line; }

    bool quiet = false;
    bool answerYes = false;
    QStringList boxes, captions, traces, autoRunLog, questions;
    QList<int> exitCodes;
};

// Any class the lookup tables name; the creator's name is kept in objectName.
// (No Q_OBJECT here: the header is shared by several test files.)
class KitMember : public bkCustom {
public:
    KitMember() { ++alive; }
    ~KitMember() override { --alive; }
    bool init(const QVariantList& values) override
    {
        nValues = int(values.size());
        vFirst = values.value(0);
        nCreatedInSession = bk::DataSession::current().id();
        return bkCustom::init(values);
    }
    QVariant vFirst;
    int nValues = 0;
    int nCreatedInSession = 0;
    static inline int alive = 0;
    static inline QStringList cleanups;

protected:
    void cleanup() override { cleanups << objectName(); }
};

// An object of the session base with faulting operations and secrets.
// Its properties are dynamic ones, which the dump lists like declared ones.
class KitSession : public bkSession {
public:
    KitSession()
    {
        m_name = QStringLiteral("kitSession");
        setProperty("cTitle", QStringLiteral("Spring catalogue"));
        setProperty("cPassword", QStringLiteral("hunter2-pw"));
        setProperty("cApiToken", QStringLiteral("tok-123456"));
        setProperty("cConnectionString", QStringLiteral("Server=db;Pwd=s3cr3t"));
        setProperty("nCount", 3);
    }

    // Answers 42, or the neutral -1 when the fault is continued.
    int faultyCount(int errorNo)
    {
        return guardOr("faultyCount", -1, [&]() -> int {
            ++reached;
            if (errorNo) throw bkRuntimeError(errorNo, "Count failed.");
            return 42;
        });
    }
    void callsMember(KitSession& other, int errorNo)
    {
        guard("callsMember", [&] {
            other.faultyCount(errorNo);
            ++afterCall;
        });
    }
    int sessionSeenInOperation()
    {
        return guard("sessionSeenInOperation", [&] { return bk::DataSession::current().id(); });
    }
    int reached = 0;
    int afterCall = 0;
    QStringList afterKeys;
    QStringList releasedInHook;
    QString releaseFirst;
    // When set, the before-hook looks every key up under this property.
    QString redirectProperty;

protected:
    void beforeGetObjectRef(QString&, QString& property) override
    {
        if (!redirectProperty.isEmpty()) property = redirectProperty;
    }
    void afterGetObjectRef(const QString& keyLower, QObject*) override { afterKeys << keyLower; }
    void releaseMembers() override
    {
        if (!releaseFirst.isEmpty()) {
            releasedInHook << releaseFirst;
            releaseMember(releaseFirst);
        }
    }
};

inline QString fixturesDir() { return QStringLiteral(WEXMORA_FIXTURES_DIR); }

inline void registerKitClasses()
{
    bk::core::registerClasses();
    for (const char* name : {"kitMember", "kitAlpha", "kitBeta", "kitGamma", "kitJson", "kitHttp", "kitHttpRequest",
                             "kitSftp", "kitBkXml"}) {
        const QString n = QString::fromLatin1(name);
        bkObjectFactory::registerClass(n, [n](const QVariantList& v) -> QObject* {
            auto* o = new KitMember();
            o->setObjectName(n);
            o->init(v);
            return o;
        });
    }
    bkObjectFactory::registerClass<KitSession>(QStringLiteral("kitSession"));
}

// oFactory over the fixture tables and, unless told otherwise, oErrorMgr
// with its log in a temporary folder and the fake services installed.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        registerKitClasses();
        m_oldTables = bk::ReferenceTables::folder();
        bk::ReferenceTables::setFolder((fixturesDir() + QStringLiteral("/classlookup")).toStdString());
        services.setDatabase(tmp.qpath() + QStringLiteral("/data/catalogue.db"));
        services.setAppCaption(QStringLiteral("Wexmora"));
        services.setVersion(QStringLiteral("3.2.0017"));
        services.setSessionId(QStringLiteral("S-1"));
        services.setAppHome(tmp.qpath() + QStringLiteral("/home"));
        bk::AppServices::install(&services);
        factory = std::make_unique<bkObjectFactory>();
        factory->init();
        m_factoryGlobal.emplace("oFactory", bk::QObjectAdapter::wrap(factory.get()));
        if (withErrorMgr) makeErrorMgr(std::make_unique<bkErrorMgr>());
    }
    void TearDown() override
    {
        m_errorGlobal.reset();
        errorMgr.reset();
        m_factoryGlobal.reset();
        factory.reset();
        bk::AppServices::install(nullptr);
        bk::ReferenceTables::setFolder(m_oldTables);
    }
    void makeErrorMgr(std::unique_ptr<bkErrorMgr> em)
    {
        errorMgr = std::move(em);
        errorMgr->init();
        errorMgr->setVerbose(true);
        m_errorGlobal.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errorMgr.get()));
    }
    std::shared_ptr<bk::Cursor> logRows() const
    {
        auto t = bk::FreeTable::open(errorMgr->logPath().toStdString());
        return t->read();
    }

    bool withErrorMgr = true;
    TempDir tmp;
    FakeServices services;
    std::unique_ptr<bkObjectFactory> factory;
    std::unique_ptr<bkErrorMgr> errorMgr;

private:
    std::string m_oldTables;
    std::optional<bk::GlobalScope> m_factoryGlobal;
    std::optional<bk::GlobalScope> m_errorGlobal;
};

} // namespace kit
