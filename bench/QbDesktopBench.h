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

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Every cell of the catalogue file's product table read as its type by a
// plain sqlite3 loop, none of them kept: the least any reader of the whole
// table does, which the pull is (it holds every product in its cursor). The
// connection takes no lock of its own, as the catalogue's connections.
// Answers the rows read, -1 when the file could not be read.
inline int64_t readProductTableWhole(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    int64_t rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM product", -1, &q, nullptr) == SQLITE_OK) {
        const int columns = sqlite3_column_count(q);
        double numbers = 0;
        std::size_t bytes = 0;
        rows = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(q, i)) {
                case SQLITE_INTEGER: numbers += static_cast<double>(sqlite3_column_int64(q, i)); break;
                case SQLITE_FLOAT: numbers += sqlite3_column_double(q, i); break;
                case SQLITE_TEXT:
                    sqlite3_column_text(q, i);
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(q, i));
                    break;
                case SQLITE_BLOB:
                    sqlite3_column_blob(q, i);
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(q, i));
                    break;
                default: break;
                }
            }
            ++rows;
        }
        benchmark::DoNotOptimize(numbers);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

// A benchmark's loop over that read of the file's `rows` products, the best
// time kept in `best`.
inline void timeReadOfProductTable(benchmark::State& state, const std::string& file, int64_t rows, double& best)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (readProductTableWhole(file) != rows) state.SkipWithError("the loop did not read every product");
        keepBest(best, t0);
    }
    countRows(state, rows);
}

// The items of the simulator's answers read with pugixml as the plain loops
// read them (ListID, Name, SalesDesc, SalesPrice, QuantityOnHand), nothing
// written: answers the items read.
inline int64_t parseAnswers(const std::vector<std::string>& answers)
{
    int64_t items = 0;
    std::size_t bytes = 0;
    for (const std::string& answer : answers) {
        pugi::xml_document doc;
        doc.load_buffer(answer.data(), answer.size());
        for (pugi::xpath_node n : doc.select_nodes("//ItemInventoryRet")) {
            const pugi::xml_node item = n.node();
            for (const char* name : {"ListID", "Name", "SalesDesc", "SalesPrice", "QuantityOnHand"})
                bytes += std::strlen(item.child_value(name));
            ++items;
        }
    }
    benchmark::DoNotOptimize(bytes);
    return items;
}

inline void timeParseOfAnswers(benchmark::State& state, const std::vector<std::string>& answers, int64_t items,
                               double& best)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (parseAnswers(answers) != items) state.SkipWithError("the loop did not read every item");
        keepBest(best, t0);
    }
    countRows(state, items);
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
