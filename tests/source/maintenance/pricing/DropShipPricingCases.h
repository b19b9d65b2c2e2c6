#pragma once

// The drop-ship pricing cases, one link each, for the job over stand-in
// supplier tables and over the supplier catalogue's own classes. A fixture
// says how rows reach its supplier tables and how the supplier comes to
// answer a cost; the catalogue (products and links) is the test's native one.

#include "MemberKit.h"
#include "Value.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerMaintenanceClasses.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace pricingcases {

// Feeds: 1 "Acu" on, 2 "Acu" switched off, 3 "PD" (no cost lookup of its own).
constexpr int64_t kFeedOn = 1, kFeedOff = 2, kFeedNoLookup = 3;

struct Case {
    const char* what;
    // The link: the cost and MAP price last applied and the pricing rule.
    double linkCost, linkMap, margin;
    bool roundUp;
    int cents;
    bool useMAPIfLower;
    // The supplier product and the supplier's answer.
    int64_t feed;
    bool supplierActive;
    double supplierMap, supplierCost;
    // The catalogue product.
    double productCost, basePrice;
    bool purge, doNotPurge;
    // What the run leaves: the product's price and cost (and the link's),
    // whether it is marked for purge and whether the job log names the link.
    double expectPrice, expectCost;
    bool expectPurged, expectLogLine;
};

// clang-format off
inline const std::vector<Case>& cases()
{
    static const std::vector<Case> c{
        //what                          lCost lMap marg  ru    ct useMAP feed           spAct  spMap  spCost  pCost  base   purge  dnp    -> price  cost   purged log
        {"round-up 10.00",               0,    0,   50,  true,  95, false, kFeedOn,       true,  0,     10.00,  0,     0,     false, false, 20.95, 10.00, false, false},
        {"round-up 10.49",               0,    0,   50,  true,  95, false, kFeedOn,       true,  0,     10.49,  0,     0,     false, false, 21.95, 10.49, false, false},
        {"plain 10.00",                  0,    0,   50,  false, 95, false, kFeedOn,       true,  0,     10.00,  0,     0,     false, false, 20.00, 10.00, false, false},
        {"plain 10.49",                  0,    0,   50,  false, 95, false, kFeedOn,       true,  0,     10.49,  0,     0,     false, false, 20.98, 10.49, false, false},
        {"MAP above",                    0,    0,   50,  true,  95, false, kFeedOn,       true,  25.00, 10.00,  0,     0,     false, false, 25.00, 10.00, false, false},
        {"MAP below",                    0,    0,   50,  true,  95, false, kFeedOn,       true,  15.00, 10.00,  0,     0,     false, false, 20.95, 10.00, false, false},
        {"MAP below, use if lower",      0,    0,   50,  true,  95, true,  kFeedOn,       true,  15.00, 10.00,  0,     0,     false, false, 15.00, 10.00, false, false},
        {"own cost for an unknown one",  0,    0,   50,  true,  95, false, kFeedNoLookup, true,  0,     0,      10.00, 0,     false, false, 20.95, 10.00, false, false},
        {"margin 100",                   0,    0,   100, true,  95, false, kFeedOn,       true,  0,     10.00,  7.00,  14.00, false, false, 14.00, 7.00,  true,  false},
        {"margin 120",                   0,    0,   120, true,  95, false, kFeedOn,       true,  0,     10.00,  7.00,  14.00, false, false, 14.00, 7.00,  false, true},
        {"no cost anywhere",             8.00, 0,   50,  true,  95, false, kFeedNoLookup, true,  0,     0,      0,     14.00, false, false, 14.00, 0,     false, true},
        {"unchanged, hand-edited price", 10.00,0,   50,  true,  95, false, kFeedOn,       true,  0,     10.00,  10.00, 33.33, false, false, 33.33, 10.00, false, false},
        {"supplier product inactive",    0,    0,   50,  true,  95, false, kFeedOn,       false, 0,     10.00,  7.00,  14.00, false, false, 14.00, 7.00,  true,  false},
        {"feed switched off",            0,    0,   50,  true,  95, false, kFeedOff,      true,  0,     10.00,  7.00,  14.00, false, false, 14.00, 7.00,  true,  false},
        {"inactive but do-not-purge",    0,    0,   50,  true,  95, false, kFeedOn,       false, 0,     10.00,  7.00,  14.00, false, true,  14.00, 7.00,  false, false},
        {"already marked",               0,    0,   50,  true,  95, false, kFeedOn,       true,  0,     10.00,  7.00,  14.00, true,  false, 14.00, 7.00,  true,  false},
    };
    return c;
}
// clang-format on

class PricingCatalogue {
public:
    virtual ~PricingCatalogue() = default;

protected:
    // The catalogue's own tables.
    virtual void exec(const std::string& sql, const std::vector<bk::Value>& values) = 0;
    virtual bk::Value value(const std::string& sql) = 0;
    // The supplier's tables, and its answer to the cost lookup.
    virtual void feed(int64_t pk, const std::string& shortName, bool active) = 0;
    virtual void supplierProduct(int64_t pk, int64_t feed, bool active, double map, double cost) = 0;

    void setUpJobs(bk::Record& app, const std::string& logFolder)
    {
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::dropship::registerClasses();
        bk::maintenance::registerClasses();
        app.set("cXMLPath", bk::Value(logFolder));
        m_log = QString::fromStdString(logFolder) + QStringLiteral("bkwMaintDropShipPricing.log.txt");
        bkwMaint::setClock([] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0, 0)); });
    }
    void tearDownJobs() { bkwMaint::setClock(nullptr); }

    double number(const std::string& sql)
    {
        const bk::Value v = value(sql);
        return v.isNull() ? 0 : v.toDouble();
    }

    // Every case in one run, with a link whose product is gone beside them.
    void checkCases()
    {
        feed(kFeedOn, "Acu", true);
        feed(kFeedOff, "Acu", false);
        feed(kFeedNoLookup, "PD", true);
        const bk::Value old(bk::Date::fromYmd(2026, 1, 2));
        const auto& all = cases();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Case& c = all[i];
            const int64_t n = int64_t(i) + 1;
            exec("insert into product (pk, sku, name, active, fkFamily, cost, basePrice, purge, purgeDate, doNotPurge) "
                 "values (?1, ?2, ?2, ?3, 0, ?4, ?5, ?6, ?7, ?8)",
                 {bk::Value(n), bk::Value(std::string(c.what)), bk::Value(!c.purge), money(c.productCost),
                  money(c.basePrice), bk::Value(c.purge), c.purge ? old : bk::Value(bk::Date{}), bk::Value(c.doNotPurge)});
            supplierProduct(100 + n, c.feed, c.supplierActive, c.supplierMap, c.supplierCost);
            exec("insert into cacheLink (pk, fkCacheProduct, fkProduct, cents, cost, MAPPrice, margin, price, roundUp, "
                 "useMAPIfLower) values (?1, ?2, ?1, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                 {bk::Value(n), bk::Value(100 + n), bk::Value(c.cents), money(c.linkCost), money(c.linkMap),
                  bk::Value(c.margin), money(c.basePrice), bk::Value(c.roundUp), bk::Value(c.useMAPIfLower)});
        }
        exec("insert into cacheLink (pk, fkCacheProduct, fkProduct, margin) values (900, 101, 9999, 50)", {});

        QObject* job = bkObjectFactory::instance().make(QStringLiteral("maintDropShipPricing"));
        ASSERT_NE(qobject_cast<bkwMaint*>(job), nullptr);
        EXPECT_TRUE(qobject_cast<bkwMaint*>(job)->doMaintenance(true).isValid());
        bk::MemberKit::release(job);

        QFile f(m_log);
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Case& c = all[i];
            SCOPED_TRACE(c.what);
            const std::string n = std::to_string(i + 1);
            EXPECT_DOUBLE_EQ(number("select basePrice from product where pk = " + n), c.expectPrice);
            EXPECT_DOUBLE_EQ(number("select cost from product where pk = " + n), c.expectCost);
            EXPECT_EQ(value("select purge from product where pk = " + n).toBool(), c.expectPurged);
            EXPECT_EQ(value("select active from product where pk = " + n).toBool(), !c.expectPurged);
            if (c.expectPurged && !c.purge)
                EXPECT_EQ(value("select purgeDate from product where pk = " + n).date(), bk::Date::fromYmd(2026, 6, 15));
            if (c.purge) EXPECT_EQ(value("select purgeDate from product where pk = " + n).date(), old.date());
            // The link holds what was applied; a link left alone keeps its last.
            const bool priced = !c.expectPurged && !c.expectLogLine && c.expectPrice != c.basePrice;
            EXPECT_DOUBLE_EQ(number("select price from cacheLink where pk = " + n), priced ? c.expectPrice : c.basePrice);
            EXPECT_DOUBLE_EQ(number("select cost from cacheLink where pk = " + n), priced ? c.expectCost : c.linkCost);
            EXPECT_EQ(log.contains(QStringLiteral("link %1 ").arg(i + 1)), c.expectLogLine) << log.toStdString();
        }
        EXPECT_EQ(value("select count(*) from cacheLink where pk = 900").toInt(), 0) << "its product is gone";
    }

private:
    static bk::Value money(double v) { return bk::Value(bk::Currency::fromDouble(v)); }
    QString m_log;
};

} // namespace pricingcases
