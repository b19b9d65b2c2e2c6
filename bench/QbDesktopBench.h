#pragma once

// What the benchmarks of the back-office engine against the QuickBooks
// desktop simulator stand on: the desktop profile with the simulator's
// company file, quiet application services, and a catalogue beside a
// simulated company of numbered inventory items with the settings of a
// product pull by name. The benchmark puts a processor under "QBXML".

#include "CatalogBenchWorld.h"

#include "AppServices.h"
#include "QbDesktopProfile.h"
#include "QbDesktopSim.h"
#include "QbSimCompany.h"
#include "bkObjectFactory.h"
#include "bkQBXMasterObject.h"
#include "bkwQBProductCursorAdapter.h"
#include "registerBackofficeClasses.h"
#include "registerClasses.h"
#include "registerSyncClasses.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace benchsupport {

class BenchProfile : public bk::QbDesktopProfile {
public:
    QString cAppName() const override { return QStringLiteral("Wexmora"); }
    QString cAppLongName() const override { return QStringLiteral("Wexmora Store Sync"); }
    QString cQBFileName() const override { return QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw"); }
    QString cXMLPath() const override { return xmlPath; }
    void saveXML(const QString&, const QString&) override {}
    QString xmlPath;
};

class BenchServices : public bk::AppServices {
public:
    int postMessage(const QString&, bool, int, int, bool) override { return -1; }
    bool lQuiet() const override { return true; }
    // As its runPlugin (the default's): no scripts.
    bool hasPlugin(const QString&) override { return false; }
};

// The simulator, timed around each request it answers: what QuickBooks
// itself would take is not the program's work, so the benchmarks print the
// time outside it as the local work.
class TimedSim : public QbDesktopSim {
public:
    TimedSim(std::shared_ptr<QbSimCompany> company, double* seconds)
        : QbDesktopSim(std::move(company)), m_seconds(seconds)
    {
    }
    QString processRequest(const QString& ticket, const QString& request) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        QString answer = QbDesktopSim::processRequest(ticket, request);
        *m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return answer;
    }

private:
    double* m_seconds;
};

// Every processor made under "QBXML" from here on is a timed simulator over
// the company, adding its time to `seconds`.
inline void registerTimedSim(const std::shared_ptr<QbSimCompany>& company, double* seconds)
{
    bkObjectFactory::registerClass(QStringLiteral("QBXML"), [company, seconds](const QVariantList&) -> QObject* {
        company->created();
        return new TimedSim(company, seconds);
    });
}

struct QbPullWorld : CatalogBenchWorld {
    BenchServices services;
    BenchProfile profile;
    std::shared_ptr<QbSimCompany> company;
    bk::RecordPtr oBackOfficeApp = bk::Record::make();
    std::optional<bk::GlobalScope> backOffice;

    explicit QbPullWorld(int items)
    {
        bk::core::registerClasses();
        bk::sync::registerClasses();
        bk::backoffice::registerClasses();
        bkObjectFactory::registerClass<bkwQBProductCursorAdapter>(QStringLiteral("boappProduct"));
        services.setGlobalPath(QString::fromStdString(dir.path.string()) + QLatin1Char('/'));
        services.setDatabase(QString::fromStdString(path));
        bk::AppServices::install(&services);
        profile.xmlPath = QString::fromStdString((dir.path / "xml").string()) + QLatin1Char('/');
        QDir().mkpath(profile.xmlPath);
        bk::QbDesktopProfile::install(&profile);
        company = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        for (int i = 0; i < items; ++i)
            company->addRecord("ItemInventory", {{"Name", "Item " + std::to_string(i)},
                                                 {"SalesDesc", "Bench item number " + std::to_string(i)},
                                                 {"SalesPrice", std::to_string(5 + i % 50) + ".25"},
                                                 {"QuantityOnHand", std::to_string(i % 17)}});
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, bk::Value>>{
                 {"cPOSSystem", bk::Value("QuickBooks")},
                 {"lSyncCategoriesFromPOS", bk::Value(false)},
                 {"lSyncOEMsFromPOS", bk::Value(false)},
                 {"cPOSName", bk::Value("Name")},
                 {"cPOSsku", bk::Value("Name")},
                 {"cPOSDescription", bk::Value("")},
                 {"cMatchProductsBy", bk::Value("Sku")},
                 {"lAutoProperCaseProductName", bk::Value(false)}})
            oApp->set(name, value);
        oBackOfficeApp->set("cExcludePrefix", bk::Value(""));
        backOffice.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(oBackOfficeApp)));
    }
    ~QbPullWorld()
    {
        bkQBXMasterObject::releaseGlobal();
        bk::QbDesktopProfile::install(nullptr);
        bk::AppServices::install(nullptr);
        backOffice.reset();
    }
};

} // namespace benchsupport
