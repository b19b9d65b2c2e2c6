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
    QString cAppName() const override { return QStringLiteral("Wexmora"); }
    QString cAppLongName() const override { return QStringLiteral("Wexmora Store Sync"); }
    QString cQBFileName() const override { return companyFile; }
    QString cXMLPath() const override { return xmlPath; }
    void saveXML(const QString& text, const QString& fileName) override
    {
        const QString name = QFileInfo(fileName).fileName();
        write(name, text);
        if (name.toLower().contains(QLatin1String("request"))) write(QStringLiteral("request.xml"), text);
        if (name.toLower().contains(QLatin1String("response"))) write(QStringLiteral("response.xml"), text);
    }
    int nQBXMLMajorVersion() const override { return major; }
    int nQBXMLMinorVersion() const override { return minor; }

    QString read(const QString& name) const
    {
        QFile f(QDir(xmlPath).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString companyFile = QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw");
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
    int traced(const QString& text) const { return int(traces.filter(text).size()); }
    QStringList traces;
    bool quiet = true;
};

class ContinuingErrorMgr : public bkErrorMgr {
public:
    QString getAction(bkException*) override { return {}; }
};

// A simulated company from the fixture, the simulator under "QBXML", the
// profile and services installed, and an error manager logging into a
// temporary folder. Whatever session a test leaves open ends with it.
class QbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        datatest::ensureApp();
        static const bool registered = [] {
            bk::backoffice::registerClasses();
            return true;
        }();
        (void)registered;
        profile.xmlPath = dir.path() + QStringLiteral("/xml/");
        QDir().mkpath(profile.xmlPath);
        services.setDatabase(dir.path() + QStringLiteral("/data/catalogue.db"));
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
        services.setAppHome(dir.path() + QStringLiteral("/home/"));
        QDir().mkpath(dir.path() + QStringLiteral("/home"));
        bk::AppServices::install(&services);
        bk::QbDesktopProfile::install(&profile);
        company = std::make_shared<QbSimCompany>(tablesFolder());
        ASSERT_TRUE(company->loadFixture(fixture("company.xml")));
        registration.emplace(company);
        errorMgr = std::make_unique<ContinuingErrorMgr>();
        errorMgr->init();
        errorGlobal.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errorMgr.get()));
    }
    void TearDown() override
    {
        releaseAll();
        bkQBXMasterObject::releaseGlobal();
        errorGlobal.reset();
        errorMgr.reset();
        registration.reset();
        bk::QbDesktopProfile::install(nullptr);
        bk::AppServices::install(nullptr);
    }

    // An object of the factory key, connected unless told otherwise; released
    // by the caller (release()) or at the end of the test.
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
        for (auto& o : owned)
            if (o) o->release();
        owned.clear();
    }

    std::shared_ptr<bk::Cursor> logRows() const { return bk::FreeTable::open(errorMgr->logPath().toStdString())->read(); }
    // The error-log rows' values of one column, in order.
    std::vector<std::string> logColumn(const char* field) const
    {
        std::vector<std::string> out;
        if (!QFile::exists(errorMgr->logPath())) return out;
        auto rows = logRows();
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
            std::string v = rows->value(r, rows->fieldIndex(field)).toString();
            while (!v.empty() && v.back() == ' ') v.pop_back();
            out.push_back(v);
        }
        return out;
    }
    // The request texts the simulator received, with request ids blanked.
    std::vector<std::string> requests() const { return company->requests(); }
    static QString withoutRequestIDs(QString text)
    {
        return text.replace(QRegularExpression(QStringLiteral("requestID=\"[^\"]*\"")), QStringLiteral("requestID=\"\""));
    }
    static QString readFixture(const std::string& name)
    {
        QFile f(QString::fromStdString(fixture(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ~QbTest() override { releaseAll(); }

    QTemporaryDir dir;
    TestProfile profile;
    TraceServices services;
    std::shared_ptr<QbSimCompany> company;
    std::optional<QbDesktopSim::Registration> registration;
    std::unique_ptr<bkErrorMgr> errorMgr;
    std::optional<bk::GlobalScope> errorGlobal;
    std::vector<QPointer<bkQuickBooksXML>> owned;
};

} // namespace qbtest
