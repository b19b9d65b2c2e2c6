// The push of customers, coupons and redirects against the fake store, and
// of price lists, sales reps and product statuses to stand-ins of the store
// objects that record what they were sent.

#include "WebPushTestSupport.h"

#include "StoreKeys.h"
#include "TextCompare.h"
#include "bkBizObj.h"
#include "bcStoreResources.h"

#include <set>

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// A store object with price lists, sales reps or statuses: it holds rows by
// id and name, answers the look-ups, and keeps every saved row.
class NamedStandIn : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebPK MEMBER nWebPK)
    Q_PROPERTY(bool lRequestFailed MEMBER lRequestFailed)
public:
    // A row the store is taken to have. Tests set these up for the look-up by id or name, and save
    // appends one for each row it adds.
    struct Held {
        qlonglong id;
        std::string name;
    };
    // One saved row. The saves of every key go into one list, so their order across kinds can be
    // checked, such as a price list before its price.
    struct Sent {
        std::string key; // the factory key the object was made by
        bool add;
        bk::RecordPtr row;
    };
    // Static, because the factory makes the objects for the engine and a test never holds one
    // itself. The lists therefore outlast a test and have to be cleared in SetUp.
    static inline std::vector<Held> held;
    static inline std::vector<Sent> sent;
    // Raised before use, so the first key given out is 501. SetUp does not set it back, so tests
    // check for a key above 500 rather than an exact number; that also sets it apart from the
    // planted key 42.
    static inline qlonglong nextId = 500;
    static inline std::set<std::string> refusing; // keys whose saves fail

    explicit NamedStandIn(std::string key) : m_key(std::move(key)) {}
    bool init(const QVariantList& values = {}) override
    {
        if (!bkBizObj::init(values)) return false;
        setAlias(QString::fromStdString("standin" + m_key));
        createCursor();
        return true;
    }
    QString getFields(const QString& = QStringLiteral(",")) override
    {
        return QStringLiteral("webPK I,name C(100),fkPriceList I,webFKPriceList I,webFKProduct I,price Y,"
                              "email C(50),company C(50),webFKSalesRep I");
    }
    Q_INVOKABLE bool isInStore(const bk::Value& key)
    {
        for (const Held& h : held)
            if ((key.isNumeric() && h.id == key.toInt()) || (key.isText() && h.name == bk::rtrim(key.text()))) {
                // The id found is left in nWebPK for the caller to read. On a miss the property
                // keeps its former value, so it means something only after a true result.
                nWebPK = h.id;
                return true;
            }
        return false;
    }
    Q_INVOKABLE bool save(const bk::RecordPtr& given = nullptr)
    {
        // Callers may pass the row to save; without one the object's own current record is taken.
        bk::RecordPtr row = given ? given : getRecord(false, true);
        // The refusal comes before any bookkeeping, so a refused row appears in neither held nor
        // sent and uses up no key.
        if (refusing.count(m_key)) {
            lRequestFailed = true;
            setCErrorText(QStringLiteral("The stand-in refused it."));
            return false;
        }
        // Read before the flag is switched off below, since it decides both where the key comes
        // from and what is recorded as add.
        const bool add = lAdd();
        // An add gets the next number, while an update keeps the webPK its row carries. A row
        // linked to 42 is therefore saved under 42.
        nWebPK = add ? ++nextId : row->get("webPK").toInt();
        if (add) held.push_back({nWebPK, bk::rtrim(row->get("name").toString())});
        sent.push_back({m_key, add, row});
        lRequestFailed = false;
        // Leaves add mode, so that saving the same object again counts as an update and not as a
        // second add.
        lAdd_assign(false);
        return true;
    }

    qlonglong nWebPK = 0;
    bool lRequestFailed = false;

private:
    std::string m_key;
};

void bindStandIn(const char* key)
{
    // The creator captures the bare pointer and is called long after this function has returned,
    // so the key must outlive the registration. The callers here pass string literals, which do.
    bkObjectFactory::registerClass(QLatin1String(key), [key](const QVariantList& values) -> QObject* {
        auto* o = new NamedStandIn(key);
        // An object whose init fails is deleted here and null handed back, so the factory never
        // gives out a half-prepared one.
        if (!o->init(values)) {
            delete o;
            return nullptr;
        }
        return o;
    });
}

class SmallKinds : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        storekeys::bind<bcCoupon>("webAppCoupon");
        storekeys::bind<bcRedirect>("webAppRedirect");
        for (const char* key : {"webappPriceList", "webappPriceListPrice", "webappSalesRep", "webappProductStatus"})
            bindStandIn(key);
        NamedStandIn::held.clear();
        NamedStandIn::sent.clear();
        NamedStandIn::refusing.clear();
        startStore();
    }
    WebEnginePtr engine()
    {
        WebEnginePtr e(make());
        // A function that returns a value cannot use ASSERT, so a missing engine is reported here
        // and the null pointer still goes back to the test.
        EXPECT_NE(e, nullptr);
        return e;
    }
    json records(const std::string& kind) { return store.control("records/" + kind); }
    std::vector<std::string> writes(const std::string& part)
    {
        std::vector<std::string> out;
        // Reads are left out, because an engine may look things up before it writes; what remains
        // are the lines that change the store.
        for (const std::string& line : store.requestLines())
            if (line.rfind("GET", 0) != 0 && line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    bool logged(const QString& text) { return messages(1).join(QLatin1Char('|')).contains(text); }
};

TEST_F(SmallKinds, ACustomerWithoutAddressIsReportedAndOneWithAnAddressIsAddedAndKeepsItsKey)
{
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"company", Value("Nomail Ltd")}, {"email", Value("")},
                           {"lastSave", Value(clock)}});
    insertRow("customer", {{"pk", Value(int64_t(2))}, {"company", Value("Mail Ltd")}, {"email", Value("a@b.example")},
                           {"firstName", Value("Ann")}, {"lastName", Value("Bee")}, {"lastSave", Value(clock)}});
    {
        // The table's due rule passes over it; its form sends it by key.
        auto e = engine();
        // Key 1 asks for that one customer. The blank email is logged but does not count as an
        // error, so nErrors stays 0.
        e->syncCustomers(qlonglong(1));
        EXPECT_TRUE(logged(QStringLiteral("Nomail Ltd: Email is blank, sync aborted.")));
        EXPECT_EQ(e->nErrors(), 0);
    }
    EXPECT_TRUE(records("v2/customers").empty());
    // Key 0 runs over the due customers. Only the one with an address may reach the store, and its
    // new key must land in its own row.
    engine()->syncCustomers(qlonglong(0));
    const json made = records("v2/customers");
    ASSERT_EQ(made.size(), 1u) << made.dump();
    EXPECT_EQ(made[0]["email"], "a@b.example");
    EXPECT_EQ(stored("select webPK from customer where pk = 2").toInt(), made[0]["id"].get<int64_t>());
    EXPECT_EQ(stored("select webPK from customer where pk = 1").toInt(), 0);

    // Deleted on the store: the update finds nothing and the customer is
    // added anew under a new key.
    const int64_t old = made[0]["id"].get<int64_t>();
    // Emptying the store makes the key in the catalogue point to nothing. The request log starts
    // afresh too, so the two writes counted below both belong to the next run.
    store.control("reset", json::object());
    clock.secs += 60;
    catalogue->exec("update customer set lastSave = ?1 where pk = 2", {Value(clock)});
    // The second step puts the run after the save, as the first put the save after the earlier
    // run. The order is then lastSync, lastSave, new run.
    clock.secs += 60;
    engine()->syncCustomers(qlonglong(2));
    EXPECT_EQ(records("v2/customers").size(), 1u);
    const auto sent = writes("/v2/customers");
    // Two writes tell the whole fallback: a PUT to the old key, which finds no record, and then a
    // POST that adds the customer again.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "PUT /stores/fakestore/v2/customers/" + std::to_string(old)) << "tried as an update first";
    EXPECT_EQ(sent[1].rfind("POST /stores/fakestore/v2/customers", 0), 0u) << sent[1];
    EXPECT_GT(stored("select webPK from customer where pk = 2").toInt(), 0);
}

struct NamedCase {
    const char* step;
    const char* table;
    const char* storeKey;
    const char* refusedLine; // the error line of a refused send
};
const NamedCase kNamedCases[] = {
    {"syncSalesReps", "salesrep", "webappSalesRep", "Name: Ned New: The stand-in refused it."},
    {"syncProdStatuses", "status", "webappProductStatus", "Name: Backorder item: The stand-in refused it."},
};

TEST_F(SmallKinds, ARowTheStoreHasByNameIsLinkedAndANewOneAdded)
{
    for (const NamedCase& c : kNamedCases) {
        SCOPED_TRACE(c.step);
        // The store knows Rita Rep under 42 but not Ned New, so one row has to be linked by name
        // and the other added.
        NamedStandIn::held = {{42, "Rita Rep"}};
        NamedStandIn::sent.clear();
        const std::string table = c.table;
        catalogue->exec("delete from " + table);
        insertRow(table, {{"pk", Value(int64_t(1))}, {"name", Value("Rita Rep")}, {"lastSave", Value(clock)}});
        insertRow(table, {{"pk", Value(int64_t(2))}, {"name", Value("Ned New")}, {"lastSave", Value(clock)}});
        {
            auto e = engine();
            bool answer = false;
            // The forms and the run call the steps by name.
            ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), c.step, Q_RETURN_ARG(bool, answer)));
            EXPECT_TRUE(answer);
        }
        EXPECT_EQ(stored("select webPK from " + table + " where pk = 1").toInt(), 42);
        EXPECT_GT(stored("select webPK from " + table + " where pk = 2").toInt(), 500);
        ASSERT_EQ(NamedStandIn::sent.size(), 2u);
        // Linking does not end the work: the row found by name is still sent, as an update under
        // the key just found.
        EXPECT_FALSE(NamedStandIn::sent[0].add) << "linked: an update";
        EXPECT_TRUE(NamedStandIn::sent[1].add);
        EXPECT_EQ(NamedStandIn::sent[1].key, c.storeKey);

        // Both sent: a second run has nothing due.
        clock.secs += 60;
        auto e = engine();
        QMetaObject::invokeMethod(e.get(), c.step);
        // The count is still the two sends of the first run, which shows that linked and added
        // rows alike were stamped.
        EXPECT_EQ(NamedStandIn::sent.size(), 2u);
    }
}

TEST_F(SmallKinds, ARefusedRepOrStatusIsLoggedByItsNameAndStaysDue)
{
    NamedStandIn::refusing = {"webappSalesRep", "webappProductStatus"};
    for (const NamedCase& c : kNamedCases) {
        SCOPED_TRACE(c.step);
        const std::string table = c.table;
        insertRow(table, {{"pk", Value(int64_t(2))}, {"name", Value("Ned New")}, {"lastSave", Value(clock)}});
        // The status gets a fullName unlike its name, so the expected line, which begins with
        // Backorder item and not Ned New, shows that the log uses fullName.
        if (table == "status") catalogue->exec("update status set fullName = 'Backorder item'");
        auto e = engine();
        QMetaObject::invokeMethod(e.get(), c.step);
        EXPECT_EQ(e->nErrors(), 1);
        EXPECT_TRUE(messages(1).contains(QLatin1String(c.refusedLine))) << messages(1).join(QLatin1Char('|')).toStdString();
        // No stamp after a refusal, so the row is taken up again by the next run.
        EXPECT_TRUE(stored("select lastSync from " + table + " where pk = 2").isEmpty());
    }
}

// The list has no store key at the start, yet the price must carry one. So the engine saves the
// list first, writes the new key to its row, and then sends the price with that key and the
// product's 77.
TEST_F(SmallKinds, ANewPriceListIsMadeOnTheStoreBeforeThePriceThatUsesIt)
{
    webApp->setProperty("lUsePriceList", true);
    insertRow("PRICELIST", {{"pk", Value(int64_t(3))}, {"name", Value("Dealers")}, {"lastSave", Value(clock)}});
    insertRow("PRICELISTPRICE", {{"pk", Value(int64_t(8))}, {"fkProduct", Value(int64_t(1))},
                                 {"fkPriceList", Value(int64_t(3))}, {"price", Value(bk::Currency::fromDouble(7))},
                                 {"lastSave", Value(clock)}});
    auto record = bk::Record::make();
    // pk 1 is what the price's fkProduct refers to, while productNumber is the product's key on
    // the store and is what goes out as webFKProduct.
    record->set("pk", Value(int64_t(1)));
    record->set("productNumber", Value(int64_t(77)));
    record->set("fkFamily", Value(int64_t(0)));
    engine()->syncProductPriceLists(record);
    ASSERT_EQ(NamedStandIn::sent.size(), 2u);
    EXPECT_EQ(NamedStandIn::sent[0].key, "webappPriceList");
    EXPECT_EQ(NamedStandIn::sent[1].key, "webappPriceListPrice");
    const qlonglong list = stored("select webPK from PRICELIST where pk = 3").toInt();
    EXPECT_GT(list, 500);
    EXPECT_EQ(NamedStandIn::sent[1].row->get("webFKPriceList").toInt(), list);
    EXPECT_EQ(NamedStandIn::sent[1].row->get("webFKProduct").toInt(), 77);
    // The list's store key is kept on the price's row as well, beside the price's own webPK.
    EXPECT_EQ(stored("select webFKPriceList from PRICELISTPRICE where pk = 8").toInt(), list);
    EXPECT_GT(stored("select webPK from PRICELISTPRICE where pk = 8").toInt(), 0);
}

TEST_F(SmallKinds, APriceWaitsWhileItsListCannotBeMadeOnTheStore)
{
    webApp->setProperty("lUsePriceList", true);
    NamedStandIn::refusing = {"webappPriceList"};
    insertRow("PRICELIST", {{"pk", Value(int64_t(3))}, {"name", Value("Dealers")}, {"lastSave", Value(clock)}});
    insertRow("PRICELISTPRICE", {{"pk", Value(int64_t(8))}, {"fkProduct", Value(int64_t(1))},
                                 {"fkPriceList", Value(int64_t(3))}, {"lastSave", Value(clock)}});
    auto record = bk::Record::make();
    record->set("pk", Value(int64_t(1)));
    record->set("productNumber", Value(int64_t(77)));
    engine()->syncProductPriceLists(record);
    EXPECT_TRUE(NamedStandIn::sent.empty());
    EXPECT_TRUE(stored("select lastSync from PRICELISTPRICE where pk = 8").isEmpty()) << "still due";
}

TEST_F(SmallKinds, ARedirectIsAddedThenUpdatedByItsKey)
{
    insertRow("redirect", {{"pk", Value(int64_t(1))}, {"sourcePath", Value("/old-cap/")}, {"type", Value("manual")},
                           {"targetURL", Value("/caps/")}, {"lastSave", Value(clock)}});
    engine()->syncRedirects(qlonglong(0));
    const json made = records("v2/redirects");
    ASSERT_EQ(made.size(), 1u) << made.dump();
    const int64_t key = stored("select webPK from redirect where pk = 1").toInt();
    EXPECT_EQ(key, made[0]["id"].get<int64_t>());

    clock.secs += 60;
    // Saved between two moves of the clock: later than the first run's stamp and earlier than the
    // next run, which makes the redirect due exactly once more.
    catalogue->exec("update redirect set targetURL = '/hats/', lastSave = ?1 where pk = 1", {Value(clock)});
    clock.secs += 60;
    engine()->syncRedirects(qlonglong(0));
    EXPECT_EQ(records("v2/redirects").size(), 1u);
    // The path with the key belongs to the update alone, since the earlier POST went to the
    // collection without a key. One redirect on the store confirms that no second one was made.
    EXPECT_EQ(writes("/v2/redirects/" + std::to_string(key)).size(), 1u);

    // Nothing due: nothing sent.
    const std::size_t before = writes("/v2/redirects").size();
    clock.secs += 60;
    engine()->syncRedirects(qlonglong(0));
    EXPECT_EQ(writes("/v2/redirects").size(), before);
}

// Two coupons on the store, as their records stand there.
json storeCoupons(const char* firstName, bool withSecond = true)
{
    // Amounts stand as text with four decimals, so the engine has to compare and store them as
    // numbers rather than as the text it keeps.
    json list = json::array({{{"id", 11}, {"name", firstName}, {"code", "TEN"}, {"type", "percentage_discount"},
                              {"amount", "10.0000"}, {"enabled", true},
                              {"applies_to", {{"entity", "categories"}, {"ids", json::array({0})}}}}});
    // Leaving out the second coupon plays a store on which coupon 12 has been deleted.
    if (withSecond)
        list.push_back({{"id", 12}, {"name", "Free ship"}, {"code", "SHIP"}, {"type", "free_shipping"},
                        {"amount", "0.0000"}, {"enabled", true},
                        {"applies_to", {{"entity", "categories"}, {"ids", json::array({0})}}}});
    return list;
}

// Coupons travel both ways: a run takes the store's coupons into the catalogue and sends the ones
// changed there. The helpers replace what the store holds, run a new engine, and count the rows
// and writes that result.
class Coupons : public SmallKinds {
protected:
    void reseed(const json& coupons)
    {
        // The reset also empties the request log, so couponWrites counts from the latest reseed
        // on.
        store.control("reset", json::object());
        store.control("seed/v2/coupons", coupons);
    }
    void run(qlonglong key = 0)
    {
        // Runs are a minute apart, so a coupon stamped in the second run can be told from one that
        // kept its stamp from the first.
        clock.secs += 60;
        engine()->syncCoupons(key);
    }
    int64_t count() { return stored("select count(*) from coupon").toInt(); }
    std::vector<std::string> couponWrites() { return writes("/v2/coupons"); }
};

TEST_F(Coupons, TheStoresChangeWinsAnUnchangedCouponIsLeftAndNothingGoesBack)
{
    reseed(storeCoupons("Ten off"));
    run();
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(stored("select name from coupon where webPK = 11").text(), "Ten off");
    EXPECT_TRUE(couponWrites().empty()) << "taken from the store: not due";
    // Kept from the first run: the unchanged coupon must still have this stamp after the second,
    // when the clock is 60 seconds further on.
    const bk::Value secondSync = stored("select lastSync from coupon where webPK = 12");

    reseed(storeCoupons("Ten percent off"));
    run();
    EXPECT_EQ(stored("select name from coupon where webPK = 11").text(), "Ten percent off");
    EXPECT_EQ(stored("select lastSync from coupon where webPK = 11").dateTime().secs, clock.secs) << "a fresh lastSync";
    EXPECT_EQ(stored("select lastSync from coupon where webPK = 12").dateTime().secs, secondSync.dateTime().secs)
        << "unchanged: not touched";
    // Taking over the store's name changes the catalogue row, and that change must not count as
    // one to send, or each run would echo the store's own data back.
    EXPECT_TRUE(couponWrites().empty());
}

struct RemovalCase {
    const char* what;
    bool readFails;
    // Any value but 0 selects the single-coupon run. The 1 is not used as a key: the test looks up
    // the real pk of the coupon with webPK 12.
    qlonglong key; // a single-coupon run
    int64_t left;  // catalogue coupons afterwards
};
const RemovalCase kRemovalCases[] = {
    {"a full run removes the coupon the store lost", false, 0, 1},
    {"a failed read removes nothing", true, 0, 2},
    {"a single-coupon run never removes", false, 1, 2},
};

// A coupon missing from the answer is proof of its deletion only if the answer was complete. From
// two catalogue coupons, a full read that brings one leaves 1; a failed read or a run for one
// coupon leaves both.
TEST_F(Coupons, ACouponTheStoreLostLeavesOnlyAfterACompleteFullRead)
{
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.what);
        catalogue->exec("delete from coupon");
        reseed(storeCoupons("Ten off"));
        run();
        ASSERT_EQ(count(), 2);
        reseed(storeCoupons("Ten off", false));
        // The fault is set after the first run, which needs a working read to bring both coupons
        // in.
        if (c.readFails)
            store.control("faults", json::array({{{"method", "GET"}, {"path", "v2/coupons"}, {"kind", "status"},
                                                  {"status", 500}, {"times", 1}}}));
        // The single run names the coupon the store lost.
        run(c.key ? stored("select pk from coupon where webPK = 12").toInt() : 0);
        EXPECT_EQ(count(), c.left);
    }
}

TEST_F(Coupons, AStartDateDisablesACouponUntilTheDayAndEachChangeIsSent)
{
    reseed(storeCoupons("Ten off", false));
    run();
    bk::Date tomorrow = clock.date();
    tomorrow.days += 1;
    clock.secs += 60;
    // No where clause is needed, because the store was seeded with one coupon and the catalogue
    // holds just that one. The later lastSave makes it due.
    catalogue->exec("update coupon set startDate = ?1, lastSave = ?2", {Value(tomorrow), Value(clock)});
    run();
    // The start date lies a day ahead, so the run switches the coupon off in the catalogue and
    // sends that state to the store.
    EXPECT_FALSE(stored("select enabled from coupon").toBool());
    auto sent = store.bodies("PUT", "/v2/coupons/11");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["enabled"], false) << sent[0].dump();

    run();
    // The log still holds the first PUT, so a count of 1 means this run added none: the coupon is
    // off already and its state has not changed.
    EXPECT_EQ(store.bodies("PUT", "/v2/coupons/11").size(), 1u) << "nothing new the day before";

    // 24 * 3600 is 86400 seconds, one full day, so the clock's date has now reached the start date
    // and the next run must switch the coupon on again.
    clock.secs += 24 * 3600;
    run();
    EXPECT_TRUE(stored("select enabled from coupon").toBool());
    sent = store.bodies("PUT", "/v2/coupons/11");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["enabled"], true);
    EXPECT_TRUE(stored("select startDate from coupon").isDate()) << "the catalogue's own date stays";
}

TEST_F(SmallKinds, ACustomerGoesWithItsSalesRepsStoreKey)
{
    // A store whose customers carry their rep: the stand-in keeps the row.
    bindStandIn("webAppCustomer");
    insertRow("salesrep", {{"pk", Value(int64_t(4))}, {"name", Value("Rita Rep")}, {"webPK", Value(int64_t(42))}});
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"company", Value("Rep Ltd")}, {"email", Value("r@b.example")},
                           {"fkSalesRep", Value(int64_t(4))}, {"lastSave", Value(clock)}});
    bool answer = false;
    auto e = engine();
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "syncCustomers", Q_RETURN_ARG(bool, answer), Q_ARG(qlonglong, 1)));
    EXPECT_TRUE(answer);
    // One send means the customer alone: the rep already has its key 42, which is looked up
    // through fkSalesRep 4 and put into the customer's row.
    ASSERT_EQ(NamedStandIn::sent.size(), 1u);
    EXPECT_EQ(NamedStandIn::sent[0].row->get("webFKSalesRep").toInt(), 42);
    EXPECT_GT(stored("select webPK from customer where pk = 1").toInt(), 500);
}

struct RefusedCase {
    // Used three ways below: as the trace text, as the choice of the step to run, and as the name
    // of the catalogue table.
    const char* what;
    const char* path; // the store's resource that refuses the write
    const char* line; // how the error line begins
};
// Each text ends where the store's own message begins, so the test fixes how the record is named
// and leaves the rest of the line open.
const RefusedCase kRefusedCases[] = {
    {"customer", "v2/customers", "Name: Mail Ltd/Email:a@b.example: "},
    {"redirect", "v2/redirects", "/old-cap/: "},
    {"coupon", "v2/coupons", "Ten off: "},
};

TEST_F(SmallKinds, ARefusedSendIsLoggedWithWhatNamesTheRecordAndStaysDue)
{
    // The three rows are planted once before the loop, since each case works on a table of its own
    // and none has to be cleared.
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"company", Value("Mail Ltd")}, {"email", Value("a@b.example")},
                           {"lastSave", Value(clock)}});
    insertRow("redirect", {{"pk", Value(int64_t(1))}, {"sourcePath", Value("/old-cap/")}, {"type", Value("manual")},
                           {"targetURL", Value("/caps/")}, {"lastSave", Value(clock)}});
    insertRow("coupon", {{"pk", Value(int64_t(1))}, {"name", Value("Ten off")}, {"code", Value("TEN")},
                         {"type", Value("percentage_discount")}, {"amount", Value(10.0)}, {"lastSave", Value(clock)}});
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.what);
        store.control("reset", json::object());
        // The fault is tied to a POST on the case's own path and lasts for ten requests, so an
        // attempt repeated within the run is refused as well.
        store.control("faults", json::array({{{"method", "POST"}, {"path", c.path}, {"kind", "status"}, {"status", 400},
                                              {"body", "[{\"status\":400,\"message\":\"Refused by the test.\"}]"},
                                              {"times", 10}}}));
        auto e = engine();
        if (std::string(c.what) == "customer") e->syncCustomers(qlonglong(0));
        else if (std::string(c.what) == "redirect") e->syncRedirects(qlonglong(0));
        else e->syncCoupons(qlonglong(0));
        EXPECT_EQ(e->nErrors(), 1);
        const QStringList log = messages(1);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& m) { return m.startsWith(QLatin1String(c.line)); }))
            << log.join(QLatin1Char('|')).toStdString();
        const std::string table = c.what;
        // A refused add must leave neither a key nor a stamp: a key would turn the next try into
        // an update of a record that does not exist.
        EXPECT_EQ(stored("select webPK from " + table + " where pk = 1").toInt(), 0);
        EXPECT_TRUE(stored("select lastSync from " + table + " where pk = 1").isEmpty()) << "still due";
    }
}

// The store's list does not contain this coupon, just as it would not contain a deleted one. The
// missing webPK makes the difference: a coupon that never had a store key is added, not removed.
TEST_F(Coupons, ACouponMadeInTheCatalogueIsAddedToTheStoreNotRemoved)
{
    reseed(storeCoupons("Ten off", false));
    insertRow("coupon", {{"pk", Value(int64_t(5))}, {"name", Value("New one")}, {"code", Value("NEW")},
                         {"type", Value("percentage_discount")}, {"amount", Value(5.0)}, {"enabled", Value(true)},
                         {"lastSave", Value(clock)}});
    run();
    // Two coupons remain: number 11 taken from the store and the catalogue's own, which this same
    // full run must not have removed.
    EXPECT_EQ(count(), 2);
    const auto added = store.bodies("POST", "/v2/coupons");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["code"], "NEW");
    EXPECT_GT(stored("select webPK from coupon where pk = 5").toInt(), 0);
}

} // namespace



#include "bkwSyncWebCustomersTest.moc"
