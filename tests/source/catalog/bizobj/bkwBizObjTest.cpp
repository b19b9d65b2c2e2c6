// Whether a record goes to the web store again, and why.

#include "../base/CatalogWorld.h"

#include "bkwBizObj.h"

using namespace catalogtest;
using bk::Value;

namespace {

// Checks how bkwBizObj decides whether a record is due for the web store, and the sentence it
// gives as the reason. The fixture publishes oApp, freezes the clock that the table classes share,
// and makes one object per test. Each case then builds a record with dates counted back from the
// frozen moment and compares both the answer and the text. The object is freed through release()
// and not delete, which is why the unique_ptr has its own deleter.
struct BizReleaser {
    void operator()(bkwBizObj* o) const { o->release(); }
};

bk::RecordPtr record(std::initializer_list<std::pair<const char*, Value>> props)
{
    auto r = bk::Record::make();
    for (const auto& [k, v] : props) r->set(k, v);
    return r;
}

// A fixed noon keeps the day arithmetic exact; with the real clock, cases at the 30 day border
// would depend on when they run.
const bk::DateTime kNow = bk::DateTime::fromParts(2026, 12, 26, 12, 0, 0);
// Counts in whole days of 86400 seconds, so daysAgo(1) is 25 December 2026 at 12:00.
Value daysAgo(int d) { return Value(bk::DateTime{kNow.secs - int64_t(d) * 86400}); }

} // namespace

class ResyncReasons : public ::testing::Test {
protected:
    // The global and the clock come first, so init() and everything after it run with both in
    // place.
    void SetUp() override
    {
        qtApp();
        m_app.emplace("oApp", Value(std::shared_ptr<bk::Object>(oApp)));
        bkwCursorAdapter::setClock([] { return kNow; });
        obj.reset(new bkwBizObj);
        obj->init();
    }
    // The object is released while oApp is still published. Left to the destructors, m_app would
    // go first, being declared last. The clock is static and would stay frozen for later tests if
    // it were not put back.
    void TearDown() override
    {
        obj.reset();
        bkwCursorAdapter::setClock(nullptr);
        m_app.reset();
    }
    bk::RecordPtr oApp = bk::Record::make();
    std::unique_ptr<bkwBizObj, BizReleaser> obj;
    std::optional<bk::GlobalScope> m_app;
};

TEST_F(ResyncReasons, RulesInTheirOrder)
{
    struct Case {
        const char* name;
        bk::RecordPtr rec;
        bool changed;
        const char* text;
    };
    // The name in the text comes from sku, then name, then pk, whichever the record has first.
    // Sale dates are weighed against the last send: an end on 25 December after a sync on 22
    // December is due. A start on 26 December with saleSync on 23 December is due too, but a start
    // on the 23rd with saleSync on the 24th has already been sent.
    const Case cases[] = {
        {"saved after sync, inactive", record({{"sku", Value("A-1 ")}, {"active", Value(false)}, {"lastSave", daysAgo(1)}, {"lastSync", daysAgo(2)}}),
         true, "bkwBizObj: A-1 (SKU) isChanged = .t. due to save since sync"},
        {"inactive, synced after save", record({{"name", Value("Lamp")}, {"active", Value(false)}, {"lastSave", daysAgo(3)}, {"lastSync", daysAgo(2)}}),
         false, "bkwBizObj: Lamp (Name) isChanged = .f."},
        {"never synced", record({{"pk", Value(9)}, {"lastSave", Value(bk::DateTime{})}, {"lastSync", Value(bk::DateTime{})}}),
         true, "bkwBizObj: 9 (PK) isChanged = .t. due to first sync"},
        {"synced 31 days ago", record({{"sku", Value("OLD")}, {"lastSave", daysAgo(40)}, {"lastSync", daysAgo(31)}}),
         true, "bkwBizObj: OLD (SKU) isChanged = .t. due to 30 day update"},
        {"sale ended yesterday", record({{"sku", Value("SALE")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)},
                                         {"salePrice", Value(bk::Currency::fromUnits(50000))}, {"ignoreSaleDates", Value(false)},
                                         {"saleEndDate", Value(bk::Date{kNow.date().days - 1})}}),
         true, "bkwBizObj: SALE (SKU) isChanged = .t. due to sale end"},
        {"sale starts, never sent", record({{"sku", Value("NEW-SALE")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)},
                                            {"salePrice", Value(bk::Currency::fromUnits(50000))}, {"ignoreSaleDates", Value(false)},
                                            {"saleStartDate", Value(bk::Date{kNow.date().days})}, {"saleSync", Value(bk::DateTime{})}}),
         true, "bkwBizObj: NEW-SALE (SKU) isChanged = .t. due to sale start"},
        {"sale starts after its last send", record({{"sku", Value("SALE2")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)},
                                                    {"salePrice", Value(bk::Currency::fromUnits(50000))}, {"ignoreSaleDates", Value(false)},
                                                    {"saleStartDate", Value(bk::Date{kNow.date().days})}, {"saleSync", daysAgo(3)}}),
         true, "bkwBizObj: SALE2 (SKU) isChanged = .t. due to sale start"},
        {"sale start already sent", record({{"sku", Value("SENT")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)},
                                            {"salePrice", Value(bk::Currency::fromUnits(50000))}, {"ignoreSaleDates", Value(false)},
                                            {"saleStartDate", Value(bk::Date{kNow.date().days - 3})}, {"saleSync", daysAgo(2)}}),
         false, "bkwBizObj: SENT (SKU) isChanged = .f."},
        {"in step", record({{"sku", Value("OK")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)}}), false,
         "bkwBizObj: OK (SKU) isChanged = .f."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(obj->isChanged(k.rec), k.changed);
        EXPECT_EQ(obj->cIsChangedText().toStdString(), k.text);
        // No record is left behind in oIsChangedRecord after a call, whether the answer was yes or
        // no.
        EXPECT_FALSE(obj->oIsChangedRecord());
    }
    // Set after init(), so the flag has to be read at the time of the call. The record is the "in
    // step" one, which was not due without it.
    oApp->set("lSyncForce", Value(true));
    EXPECT_TRUE(obj->isChanged(record({{"sku", Value("OK")}, {"lastSave", daysAgo(5)}, {"lastSync", daysAgo(4)}})));
    EXPECT_EQ(obj->cIsChangedText(), QStringLiteral("bkwBizObj: OK (SKU) isChanged = .t. due to forced sync"));
}

TEST_F(ResyncReasons, AgeResendsStopAtTheLimit)
{
    // Saved before its last sync and without sale fields, so its age of 31 days is the only reason
    // to send it.
    const auto old = record({{"sku", Value("OLD")}, {"lastSave", daysAgo(40)}, {"lastSync", daysAgo(31)}});
    for (int i = 0; i < 250; ++i) ASSERT_TRUE(obj->isChanged(old)) << i;
    EXPECT_FALSE(obj->isChanged(old)) << "the 251st is not sent for its age";
    // The refused call does not count: the counter stays at 250. It began at 0 because the fixture
    // makes a new object for each test.
    EXPECT_EQ(obj->property("nResyncCount").toInt(), 250);
}
