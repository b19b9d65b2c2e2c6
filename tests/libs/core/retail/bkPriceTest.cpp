/*
 * Drives bkPrice through its setters and checks the selling price, the actual margin, the change
 * events and the error text. Setting the margin or a price starts a calculation, while setting the
 * cost just stores it, so the order of the setters matters. The table is run with a fresh
 * calculator per row and again with one shared calculator, which shows whether a row leaves
 * something behind for the next.
 */
#include "bkPrice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PriceCase {
    const char* what;
    double cost, margin;
    bool roundUp;
    int cents;
    double map;
    bool mapIfLower;
    double price;
    int marginActual;
};

// The price is cost / (1 - margin / 100): 10 at 33 gives 14.9254, which rounds up to the ending
// 14.95. For 12 at 40 the result is 20, raised to 20.95, and the actual margin is 8.95 / 20.95, or
// 43.
const PriceCase kPriceCases[] = {
    {"defaults", 0, 50, false, 95, 0, false, 0, 0},
    {"half margin", 10, 50, false, 95, 0, false, 20.0, 50},
    {"four decimals", 10, 33, false, 95, 0, false, 14.9254, 33},
    {"cents ending", 10, 33, true, 95, 0, false, 14.95, 33},
    {"whole price gains ending", 12, 40, true, 95, 0, false, 20.95, 43},
    {"cents 0 on whole price", 12, 40, true, 0, 0, false, 20.00, 40},
    {"cents 0 rounds up", 10, 30, true, 0, 0, false, 15.00, 33},
    {"MAP above price", 12, 40, true, 95, 24.99, false, 24.99, 52},
    {"MAP below price ignored", 12, 40, true, 95, 18.00, false, 20.95, 43},
    {"MAP below price used", 12, 40, true, 95, 18.00, true, 18.00, 33},
};

// The margin goes last because it triggers the calculation, which must already see the other
// values.
void apply(bkPrice& p, const PriceCase& c)
{
    p.setNCost(c.cost);
    p.setNCents(c.cents);
    p.setLRoundUp(c.roundUp);
    p.setNMAPPrice(c.map);
    p.setLUseMAPIfLower(c.mapIfLower);
    p.setNMargin(c.margin);
}

TEST(bkPrice, MarginCentsAndMAP)
{
    for (const auto& c : kPriceCases) {
        SCOPED_TRACE(c.what);
        bkPrice p;
        apply(p, c);
        EXPECT_NEAR(p.nPrice(), c.price, 1e-9);
        EXPECT_EQ(p.nMarginActual(), c.marginActual);
        EXPECT_TRUE(p.cErrorText().isEmpty());
    }
}

TEST(bkPrice, SameCalculatorReusedForEveryLink)
{
    bkPrice p;
    for (const auto& c : kPriceCases) {
        SCOPED_TRACE(c.what);
        apply(p, c);
        EXPECT_NEAR(p.nPrice(), c.price, 1e-9);
    }
}

TEST(bkPrice, TypedPrice)
{
    bkPrice p;
    p.setNCost(12);
    p.setLRoundUp(true);
    p.setNPrice(20.97);
    // 20.97 is past 20.95, so it moves up to the next .95.
    EXPECT_NEAR(p.nPrice(), 21.95, 1e-9);
    p.setNPrice(20.95); // already on the ending: stays
    EXPECT_NEAR(p.nPrice(), 20.95, 1e-9);
    p.setNPrice(0); // recalculated from cost and margin 50
    // 12 at the default margin of 50 is 24, which gains the ending.
    EXPECT_NEAR(p.nPrice(), 24.95, 1e-9);
}

TEST(bkPrice, CostAloneRecalculatesNothing)
{
    bkPrice p;
    p.setNCost(10);
    p.setNMargin(50);
    int events = 0;
    QObject::connect(&p, &bkPrice::propertyChange, [&] { ++events; });
    p.setNCost(30);
    EXPECT_NEAR(p.nPrice(), 20.0, 1e-9);
    EXPECT_EQ(events, 0);
    // The same margin again still recalculates, now from cost 30.
    p.setNMargin(50);
    EXPECT_NEAR(p.nPrice(), 60.0, 1e-9);
    EXPECT_EQ(events, 2); // the stored price, then the assignment
}

TEST(bkPrice, PriceEventComesBeforeActualMargin)
{
    bkPrice p;
    p.setNCost(10);
    std::vector<std::pair<double, int>> seen;
    QObject::connect(&p, &bkPrice::propertyChange, [&] { seen.emplace_back(p.nPrice(), p.nMarginActual()); });
    p.setNMargin(50);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].first, 20.0, 1e-9);
    // At the first event the price is new but the actual margin is still the old 0, so a listener
    // that needs both has to wait for the second.
    EXPECT_EQ(seen[0].second, 0);
    EXPECT_EQ(seen[1].second, 50);
}

TEST(bkPrice, MarginOfHundredOrMoreIsRefused)
{
    // 100 would divide by zero and 120 would turn cost 10 into -50.
    for (double margin : {100.0, 120.0}) {
        SCOPED_TRACE(margin);
        bkPrice p;
        p.setNCost(10);
        p.setNMargin(40);
        p.setNMargin(margin);
        EXPECT_FALSE(p.cErrorText().isEmpty());
        EXPECT_EQ(p.nPrice(), 0); // never the previous link's price
        EXPECT_TRUE(std::isfinite(p.nPrice()));
        EXPECT_EQ(p.nMarginActual(), 0);
        // The refusal must also clear the calculating flag.
        EXPECT_FALSE(p.lCalculating());
        EXPECT_FALSE(p.calcPrice());
        EXPECT_TRUE(p.calcPrice(19.99)); // a typed price needs no margin
        EXPECT_NEAR(p.nPrice(), 19.99, 1e-9);
        EXPECT_TRUE(p.cErrorText().isEmpty());
    }
}

} // namespace
