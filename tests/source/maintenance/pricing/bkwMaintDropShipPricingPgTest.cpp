/*
 * Runs the shared pricing cases with the supplier's feeds and products in PostgreSQL and its costs
 * answered over HTTP by a fake item service. SetUp opens the database, starts the fake and points
 * the drop-ship configuration at its port. The overrides send catalogue statements to the native
 * store and supplier rows to PostgreSQL, and the inherited checkCases drives them. Afterwards the
 * test compares the UPCs the fake was asked for with those the case table calls for.
 */
#include "DropShipPricingCases.h"

#include "../../dropship/SupplierServer.h"
#include "../../dropship/services/SupplierFakes.h"
#include "FakeServer.h"
#include "Globals.h"
#include "NativeCatalog.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using bk::Value;
using json = nlohmann::json;
using namespace pricingcases;

const QString kNamespace = QStringLiteral("urn:test:acu");
const QString kAcuUser = QStringLiteral("acu user");
// The ampersand and angle brackets have to be escaped in a SOAP body, so this login also exercises
// the escaping.
const QString kAcuPassword = QStringLiteral("Acu&Pw<1>");

// The catalogue on the native back end, the supplier catalogue on the test
// PostgreSQL read through its own table classes, and the "Acu" feed's costs
// asked of the supplier's item service (its fake) by the real lookup.
class PricingOnTheSupplierCatalogue : public catalogtest::CatalogBase, public PricingCatalogue {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        const std::string why = suppliers.open();
        // The skip returns from SetUp and the test body does not run, but gtest still calls
        // TearDown, which then finds m_remote empty and the fake not started.
        if (!why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(m_acu.start(QStringLiteral("acusport_fake.py"),
                                {QStringLiteral("--namespace"), kNamespace, QStringLiteral("--user"), kAcuUser,
                                 QStringLiteral("--password"), kAcuPassword}))
            << m_acu.why().toStdString();
        auto dropShip = std::dynamic_pointer_cast<bk::Record>(bk::Globals::get("oConfigDropShip").object());
        ASSERT_TRUE(dropShip);
        dropShip->set("cAcuSportWebServiceRootURL",
                      Value(QStringLiteral("http://127.0.0.1:%1/acu/service.asmx").arg(m_acu.port()).toStdString()));
        dropShip->set("cAcuSportSoapNamespace", Value(kNamespace.toStdString()));
        auto remote = bk::Record::make();
        remote->set("cFeedACUUsername", Value(kAcuUser.toStdString()));
        remote->set("cFeedACUPassword", Value(kAcuPassword.toStdString()));
        m_remote.emplace("oRemoteConfig", Value(std::shared_ptr<bk::Object>(remote)));
        setUpJobs(*oApp, dir.file("logs/"));
    }
    void TearDown() override
    {
        tearDownJobs();
        m_remote.reset();
        suppliers.close();
        CatalogBase::TearDown();
    }
    void exec(const std::string& sql, const std::vector<Value>& values) override { store().exec(sql, values); }
    Value value(const std::string& sql) override { return stored(sql); }
    void feed(int64_t pk, const std::string& shortName, bool active) override
    {
        suppliers.db().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (?1, ?2, ?3, ?4)",
                            {Value(pk), Value(shortName), Value(shortName), Value(active)});
    }
    // A cost of 0 is an item the service does not know: it answers a Fault.
    void supplierProduct(int64_t pk, int64_t feed, bool active, double map, double cost) override
    {
        const std::string upc = upcOf(pk);
        // The UPC is stored with two trailing blanks while the fake's items are keyed without
        // them, so the lookup has to trim it before asking.
        suppliers.db().exec("INSERT INTO Product (pk, fkFeed, active, MAPPrice, sku, upc) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            {Value(pk), Value(feed), Value(active), Value(bk::Currency::fromDouble(map)),
                             Value("S" + std::to_string(pk)), Value(upc + "  ")});
        // m_items grows from call to call and is sent whole each time, so a later setup still
        // carries the earlier items.
        if (cost != 0) m_items[upc] = {{"price", QString::number(cost, 'f', 4).toStdString()}, {"qty", "3"}};
        suppliertest::control(m_acu.port(), "setup", {{"items", m_items}});
    }
    // Adding 10000 keeps the tail at five digits: pk 101 gives 700000010101.
    static std::string upcOf(int64_t pk) { return "7000000" + std::to_string(10000 + pk); }
    std::set<std::string> askedUPCs()
    {
        // A set ignores order and repeats, so asking twice for one UPC does not show.
        std::set<std::string> asked;
        for (const json& request : suppliertest::control(m_acu.port(), "requests"))
            for (const json& argument : request["arguments"])
                if (argument[0] == "upcCode") asked.insert(argument[1].get<std::string>());
        return asked;
    }

    cachetest::SupplierServer suppliers;
    FakeServer m_acu;
    json m_items = json::object();
    std::optional<bk::GlobalScope> m_remote;
};

} // namespace

TEST_F(PricingOnTheSupplierCatalogue, PricesMarksAndLeavesAloneAsTheCasesSay)
{
    checkCases();
    // The service is asked for every live link of its feed, and only for
    // those: a purged, inactive or switched-off one costs no call.
    std::set<std::string> expected;
    const auto& all = cases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        // Nine UPCs result, for supplier products 101 to 107, 110 and 112. Margin 100 is left out
        // because that product is purged unasked, while margin 120 is still asked. The extra link
        // 900 shares product 101 and adds nothing.
        if (c.feed == kFeedOn && c.supplierActive && !c.purge && c.margin != 100) expected.insert(upcOf(100 + int64_t(i) + 1));
    }
    EXPECT_EQ(askedUPCs(), expected);
}
