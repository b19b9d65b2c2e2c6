// The Point of Sale product reader against a plain pugixml loop, both over
// the simulated store's answers in the same run: 20,000 inventory items read
// in pages of 200. The loop sends the same paged requests to the same store
// and parses every answer into plain records, so the difference is what the
// reader adds (its object's cursor, the custom fields, the native select
// that makes the pull cursor) to the same answers.

#include "AppServices.h"
#include "BenchSupport.h"
#include "DataSession.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbDesktopProfile.h"
#include "QbPosSim.h"
#include "WebBenchSupport.h"
#include "bkObjectFactory.h"
#include "bkQBPOSMasterObject.h"
#include "bkwQBPOSProductCursorAdapter.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerQbPosClasses.h"

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 20000;

// Fixed answers in place of a real profile. The connection string is the one the plain loop passes
// to beginSession, and its computer and company are those the store is built with in main; change
// them together.
class BenchProfile : public bk::QbDesktopProfile {
public:
    QString cAppName() const override { return QStringLiteral("Wexmora"); }
    QString cAppLongName() const override { return QStringLiteral("Wexmora Store Sync"); }
    QString cQBFileName() const override { return {}; }
    QString cPOSConnectionString() const override { return QStringLiteral("Computer Name=POS1;Company Data=Bench"); }
    QString cXMLPath() const override { return {}; }
    void saveXML(const QString&, const QString&) override {}
};

// Traces are dropped, so no logging cost enters the reader's time.
class BenchServices : public bk::AppServices {
public:
    void trace(const QString&, const QString&, bool, bool) override {}
};

// One store answers both benchmarks. It is filled in main before they run, as the loop uses the
// pointer unchecked.
std::shared_ptr<QbPosSimCompany> g_store;
double g_reader = benchsupport::kNotTimed;
double g_loop = benchsupport::kNotTimed;

void BM_ProductReader(benchmark::State& state)
{
    for (auto _ : state) {
        // Making the object, reading and releasing all fall inside the measured time.
        const auto t0 = std::chrono::steady_clock::now();
        auto* reader =
            qobject_cast<bkwQBPOSProductCursorAdapter*>(bkObjectFactory::instance().make("bkwQBPOSProductCursorAdapter"));
        // A reader that could not be made counts as -1 rows and so takes the same failure path as
        // a short read.
        const int rows = reader ? reader->query() : -1;
        if (rows != kItems) {
            state.SkipWithError("the reader did not read every item");
            if (reader) reader->release();
            return;
        }
        reader->release();
        // Released before the time is taken, so this counts for the reader as closing the session
        // does for the loop.
        bkQBPOSMasterObject::releaseGlobal();
        benchsupport::keepBest(g_reader, t0);
    }
    benchsupport::countRows(state, kItems);
}

std::string queryRequest(const std::string& iteratorID)
{
    // An empty ID starts a new iteration; any other continues the one the store named in its last
    // answer. At 200 items a page, 20,000 items take 100 requests.
    const std::string iterator =
        iteratorID.empty() ? "iterator=\"Start\"" : "iterator=\"Continue\" iteratorID=\"" + iteratorID + "\"";
    return "<?xml version=\"1.0\"?>\r\n<?qbposxml version=\"3.0\"?>\r\n<QBPOSXML><QBPOSXMLMsgsRq onError=\"stopOnError\">"
           "<ItemInventoryQueryRq requestID=\"1\" " +
           iterator + "><MaxReturned>200</MaxReturned><OwnerID>0</OwnerID></ItemInventoryQueryRq>"
                      "</QBPOSXMLMsgsRq></QBPOSXML>";
}

void BM_PugixmlLoop(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_store->openConnection("Wexmora", "Wexmora Store Sync");
        const std::string ticket = g_store->beginSession("Computer Name=POS1;Company Data=Bench");
        std::vector<std::map<std::string, std::string>> records;
        std::string iteratorID;
        for (;;) {
            const std::string answer = g_store->processRequest(ticket, queryRequest(iteratorID));
            pugi::xml_document doc;
            doc.load_string(answer.c_str());
            // pugixml returns an empty node for a missing child, so an unexpected answer yields no
            // records and a remaining count of 0. The loop then ends and the record count below
            // reports it.
            const pugi::xml_node rs = doc.child("QBPOSXML").child("QBPOSXMLMsgsRs").child("ItemInventoryQueryRs");
            for (pugi::xml_node ret : rs.children("ItemInventoryRet")) {
                auto& r = records.emplace_back();
                for (pugi::xml_node f : ret.children()) {
                    // A custom field arrives as a name and value pair and is stored under its own
                    // name, so WebItem becomes a key beside Price1. Names and values are copied,
                    // as the document goes with its page.
                    if (std::string_view(f.name()) == "DataExtRet")
                        r[f.child_value("DataExtName")] = f.child_value("DataExtValue");
                    else
                        r[f.name()] = f.text().get();
                }
            }
            iteratorID = rs.attribute("iteratorID").value();
            // With 200 a page, 19,800 remain after the first answer and 0 after the hundredth,
            // which ends the loop.
            if (rs.attribute("iteratorRemainingCount").as_int() <= 0) break;
        }
        g_store->endSession(ticket);
        g_store->closeConnection();
        if (records.size() != std::size_t(kItems)) {
            state.SkipWithError("the loop did not read every item");
            return;
        }
        benchsupport::keepBest(g_loop, t0);
    }
    benchsupport::countRows(state, kItems);
}

// Both sides run the same fixed number of iterations, and each keeps its best time for the
// comparison.
BENCHMARK(BM_ProductReader)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeFactoryOutsideSessions();
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::backoffice::registerPointOfSaleClasses();

    benchsupport::TempFolder folder;
    BenchServices services;
    services.setDatabase(QString::fromStdString((folder.path / "catalogue").string()));
    // Creates an empty catalogue file, or empties an existing one, before the services are
    // installed.
    QFile catalogue(services.cDatabase() + QStringLiteral(".wxdb"));
    if (!catalogue.open(QIODevice::WriteOnly)) return 1;
    catalogue.close();
    bk::AppServices::install(&services);
    BenchProfile profile;
    bk::QbDesktopProfile::install(&profile);
    // A plain QObject takes these as dynamic properties. It is declared before the scope that
    // wraps it, so it is destroyed after it.
    QObject settings;
    settings.setProperty("cPOSSelectProductsBy", QStringLiteral("All"));
    settings.setProperty("cCompanyName", QStringLiteral("Bench Store"));
    bk::GlobalScope appScope("oApp", bk::QObjectAdapter::wrap(&settings));

    g_store = std::make_shared<QbPosSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables", "POS1", "Bench");
    for (int i = 1; i <= kItems; ++i) {
        // The number makes ALU, ItemNumber and UPC unique: item 1 gets ALU-1 and UPC 01234561. The
        // second list holds the custom fields.
        const std::string n = std::to_string(i);
        g_store->addRecord("ItemInventory",
                           {{"ALU", "ALU-" + n}, {"Desc1", "bench item " + n}, {"Desc2", "A longer text for item " + n},
                            {"ItemNumber", n}, {"Price1", "19.99"}, {"QuantityOnHand", "10"}, {"Size", "M"},
                            {"Attribute", "Red,Long"}, {"TaxCode", "Tax"}, {"UPC", "0123456" + n}},
                           {{"WebItem", "Yes"}, {"SubCategory", "Helmets"}});
    }
    // Has to be in place before the benchmarks start, and lasts until main returns.
    QbPosSim::Registration registration(g_store);
    const int rc = benchsupport::runComparing(argc, argv, kItems, g_reader, "product reader", g_loop, "pugixml loop",
                                              "3x");
    // Profile and services are locals of main, so the installed pointers are cleared before those
    // objects are destroyed; the result is kept in rc until then.
    bk::QbDesktopProfile::install(nullptr);
    bk::AppServices::install(nullptr);
    return rc;
}
