/*
 * Puts back-office code in a small shell of its own: a temporary folder, a profile and services
 * held as fixture members, and an error manager published as the global oErrorMgr. SetUp installs
 * the addresses of those members for the whole process, and TearDown withdraws them before the
 * members die. QbTest adds a simulated company and keeps it registered while the test runs.
 * Objects made by key are tracked through weak pointers and released before the simulator and the
 * services go. What the code saves or traces can be read back from the folder or the lists.
 */
#pragma once

#include "AppServices.h"
#include "DataTestSupport.h"
#include "FreeTable.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbDesktopProfile.h"
#include "QbDesktopSim.h"
#include "bkErrorMgr.h"
#include "bkQBXMasterObject.h"
#include "bkQuickBooksXML.h"
#include "registerBackofficeClasses.h"
#include "registerQbPosClasses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace qbtest {

inline std::string tablesFolder() { return std::string(WEXMORA_FAKES_DIR) + "/tables"; }
inline std::string fixture(const std::string& name) { return std::string(WEXMORA_FIXTURES_DIR) + "/qbdesktop/" + name; }

// The shell's side of the seam, as the tests set it.
class TestProfile : public bk::QbDesktopProfile {
public:
    QString cAppName() const override { return appName; }
    QString cAppLongName() const override { return appLongName; }
    QString cQBFileName() const override { return companyFile; }
    QString cPOSConnectionString() const override { return posConnectionString; }
    QString cXMLPath() const override { return xmlPath; }
    // The folder part of fileName is dropped, so the text lands in xmlPath. A path such as
    // "/x/MyRequest1.xml" is written as MyRequest1.xml and again as request.xml, so a test can
    // read the latest request without knowing its full name.
    void saveXML(const QString& text, const QString& fileName) override
    {
        const QString name = QFileInfo(fileName).fileName();
        write(name, text);
        if (name.toLower().contains(QLatin1String("request"))) write(QStringLiteral("request.xml"), text);
        if (name.toLower().contains(QLatin1String("response"))) write(QStringLiteral("response.xml"), text);
    }
    int nQBXMLMajorVersion() const override { return major; }
    int nQBXMLMinorVersion() const override { return minor; }

    // A file that cannot be opened reads as a null string, which isEmpty() does not tell from an
    // empty file.
    QString read(const QString& name) const
    {
        QFile f(QDir(xmlPath).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString appName = QStringLiteral("Wexmora");
    QString appLongName = QStringLiteral("Wexmora Store Sync");
    QString companyFile = QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw");
    QString posConnectionString;
    QString xmlPath;
    int major = 7;
    int minor = 0;

private:
    void write(const QString& name, const QString& text) const
    {
        QFile f(QDir(xmlPath).filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
    }
};

// Application services that keep the trace and know whether the run is quiet.
class TraceServices : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    bool lQuiet() const override { return quiet; }
    // Counts messages, not occurrences: a message holding the text twice adds one. The match is
    // case-sensitive.
    int traced(const QString& text) const { return int(traces.filter(text).size()); }
    QStringList traces;
    bool quiet = true;
};

class ContinuingErrorMgr : public bkErrorMgr {
public:
    QString getAction(bkException*) override { return {}; }
};

// The shell's side of both QuickBooks layers: the profile and services
// installed, every back-office class registered, and an error manager
// logging into a temporary folder.
class QbTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        datatest::ensureApp();
        // The static's initialiser runs at the first SetUp of the process, so later tests reuse
        // the same registrations.
        static const bool registered = [] {
            bk::backoffice::registerClasses();
            bk::backoffice::registerPointOfSaleClasses();
            return true;
        }();
        (void)registered;
        profile.xmlPath = dir.path() + QStringLiteral("/xml/");
        QDir().mkpath(profile.xmlPath);
        services.setDatabase(dir.path() + QStringLiteral("/data/catalogue.db"));
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
        services.setAppHome(dir.path() + QStringLiteral("/home/"));
        QDir().mkpath(dir.path() + QStringLiteral("/home"));
        // Both objects must be in place before the error manager is initialised, since nothing
        // else here tells it which folder to log into.
        bk::AppServices::install(&services);
        bk::QbDesktopProfile::install(&profile);
        errorMgr = std::make_unique<ContinuingErrorMgr>();
        errorMgr->init();
        errorGlobal.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errorMgr.get()));
    }
    void TearDown() override
    {
        // The global wraps a bare pointer to the manager, so it has to end before the manager is
        // deleted.
        errorGlobal.reset();
        errorMgr.reset();
        bk::QbDesktopProfile::install(nullptr);
        bk::AppServices::install(nullptr);
    }

    std::shared_ptr<bk::Cursor> logRows() const { return bk::FreeTable::open(errorMgr->logPath().toStdString())->read(); }
    // The error-log rows' values of one column, in order.
    std::vector<std::string> logColumn(const char* field) const
    {
        std::vector<std::string> out;
        // No log file means that nothing was logged: the result is an empty list, and the table is
        // not opened.
        if (!QFile::exists(errorMgr->logPath())) return out;
        auto rows = logRows();
        // Record numbers run from 1 up to and including reccount().
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
            std::string v = rows->value(r, rows->fieldIndex(field)).toString();
            while (!v.empty() && v.back() == ' ') v.pop_back();
            out.push_back(v);
        }
        return out;
    }

    // Declared first, so destroyed last: the folder outlasts the objects below that use it.
    QTemporaryDir dir;
    TestProfile profile;
    TraceServices services;
    std::unique_ptr<bkErrorMgr> errorMgr;
    std::optional<bk::GlobalScope> errorGlobal;
};

// Objects a test makes by factory key, connected unless told otherwise;
// released by the test (release()) or at its end.
template <typename Layer>
class QbObjects {
protected:
    // Returns null, without failing the test, when the factory gives nothing or an object that is
    // not a T. A failed connect is a non-fatal failure, and the object is still returned and
    // owned.
    template <typename T>
    T* make(const QString& key, bool connect = true)
    {
        auto* o = qobject_cast<T*>(bkObjectFactory::instance().make(key, {}, {}, QVariantList{true}));
        if (!o) return nullptr;
        owned.emplace_back(o);
        if (connect) { EXPECT_TRUE(o->connect()) << o->cErrorText().toStdString(); }
        return o;
    }
    void releaseAll()
    {
        // A QPointer turns null once its object is deleted, so objects already gone are skipped.
        // Clearing the list makes a second call harmless.
        for (auto& o : owned)
            if (o) o->release();
        owned.clear();
    }
    ~QbObjects() { releaseAll(); }

    std::vector<QPointer<Layer>> owned;
};

// A simulated company from the fixture and the simulator under "QBXML".
// Whatever session a test leaves open ends with it.
class QbTest : public QbTestBase, protected QbObjects<bkQuickBooksXML> {
protected:
    void SetUp() override
    {
        QbTestBase::SetUp();
        company = std::make_shared<QbSimCompany>(tablesFolder());
        // A failed load leaves SetUp with registration still empty. TearDown runs all the same,
        // and resetting an empty optional does nothing.
        ASSERT_TRUE(company->loadFixture(fixture("company.xml")));
        registration.emplace(company);
    }
    void TearDown() override
    {
        // Objects go first, while the simulator is still registered and the services are still
        // installed.
        releaseAll();
        bkQBXMasterObject::releaseGlobal();
        registration.reset();
        QbTestBase::TearDown();
    }

    // The request texts the simulator received, with request ids blanked.
    std::vector<std::string> requests() const { return company->requests(); }
    // For example, requestID="17" becomes requestID="", so texts from different runs can be
    // compared.
    static QString withoutRequestIDs(QString text)
    {
        return text.replace(QRegularExpression(QStringLiteral("requestID=\"[^\"]*\"")), QStringLiteral("requestID=\"\""));
    }
    static QString readFixture(const std::string& name)
    {
        QFile f(QString::fromStdString(fixture(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Needed besides the base destructor: company and registration are destroyed before ~QbObjects
    // runs, so leftover objects must be released here.
    ~QbTest() override { releaseAll(); }

    std::shared_ptr<QbSimCompany> company;
    std::optional<QbDesktopSim::Registration> registration;
};

} // namespace qbtest
