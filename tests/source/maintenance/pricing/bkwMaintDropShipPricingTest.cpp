/*
 * Runs the shared pricing cases with no supplier database or service: feeds and supplier products
 * are tables of the test catalogue, and costs come from a map. SetUp creates the tables and binds
 * the adapter and lookup names to the classes here, then checkCases fills tables and map through
 * the overrides before it makes the job.
 */
#include "DropShipPricingCases.h"

#include "../../sync/web/StoreKeys.h"
#include "NativeCatalog.h"
#include "bkwCacheCost.h"
#include "bkwCursorAdapter.h"

#include <map>

namespace {

using bk::Value;
using namespace pricingcases;

// The supplier's answers by supplier product, in the place of its service.
inline std::map<int64_t, double>& supplierCosts()
{
    // One map for the whole process, because the lookup object is made by name and the fixture has
    // no chance to hand it one. SetUp clears it so that costs do not carry over between tests.
    static std::map<int64_t, double> costs;
    return costs;
}

// The AcuSport lookup in the place of its service.
class AnsweringCost : public bkwCacheCost {
public:
    double getCost(const bk::RecordPtr& record) override
    {
        // A product with no entry answers 0.0, just like one entered at cost 0.
        const auto it = supplierCosts().find(record->get("pk").toInt());
        return it == supplierCosts().end() ? 0.0 : it->second;
    }
};

// The supplier feeds and products as native tables of the test catalogue,
// read through adapters that answer as the supplier catalogue's classes do.
class StandInFeeds : public bkwCursorAdapter {
    Q_OBJECT
public:
    StandInFeeds()
    {
        m_alias = QStringLiteral("standInFeed");
        useTable(QStringLiteral("standInFeed"));
    }
    Q_INVOKABLE QString getShortName(qint64 key)
    {
        // The seek goes through the pk tag added below and moves the current row, which getValue
        // then reads. An unknown key gives a null string.
        return seek(Value(int64_t(key)), QStringLiteral("pk")) ? QString::fromStdString(bk::rtrim(getValue("shortName").toString())) : QString();
    }

protected:
    void addTags() override { addTag(QStringLiteral("pk"), QStringLiteral("pk")); }
};

class StandInSupplierProducts : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllFeeds MEMBER m_lAllFeeds)
public:
    StandInSupplierProducts()
    {
        m_alias = QStringLiteral("standInCacheProduct");
        useTable(QStringLiteral("standInCacheProduct"));
    }
    // Exposed as a Qt property, so it can be set by name on a plain QObject pointer.
    bool m_lAllFeeds = false;

protected:
    void addTags() override { addTag(QStringLiteral("pk"), QStringLiteral("pk")); }
};

class PricingOnStandIns : public catalogtest::CatalogBase, public PricingCatalogue {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        setUpJobs(*oApp, dir.file("logs/"));
        store().exec("create table standInFeed (pk integer primary key, name text, shortName text, Active integer)", {});
        store().exec("create table standInCacheProduct (pk integer primary key, fkFeed integer, active integer, "
                     "mapPrice real, upc text, sku text)",
                     {});
        storekeys::bind<StandInFeeds>("bkwFeedCursorAdapter");
        storekeys::bind<StandInSupplierProducts>("bkwCacheProductCursorAdapter");
        // Only the Acu lookup is bound, since the cases count on the PD feed having none.
        storekeys::bind<AnsweringCost>("bkwCacheCostAcu");
        supplierCosts().clear();
    }
    void TearDown() override
    {
        tearDownJobs();
        CatalogBase::TearDown();
    }
    void exec(const std::string& sql, const std::vector<Value>& values) override { store().exec(sql, values); }
    Value value(const std::string& sql) override { return stored(sql); }
    void feed(int64_t pk, const std::string& shortName, bool active) override
    {
        store().exec("insert into standInFeed (pk, name, shortName, Active) values (?1, ?2, ?3, ?4)",
                     {Value(pk), Value(shortName), Value(shortName), Value(active)});
    }
    void supplierProduct(int64_t pk, int64_t feed, bool active, double map, double cost) override
    {
        // upc and sku stay null here, as AnsweringCost finds the cost by pk.
        store().exec("insert into standInCacheProduct (pk, fkFeed, active, mapPrice) values (?1, ?2, ?3, ?4)",
                     {Value(pk), Value(feed), Value(active), Value(map)});
        supplierCosts()[pk] = cost;
    }
};

} // namespace

TEST_F(PricingOnStandIns, PricesMarksAndLeavesAloneAsTheCasesSay) { checkCases(); }

#include "bkwMaintDropShipPricingTest.moc"
