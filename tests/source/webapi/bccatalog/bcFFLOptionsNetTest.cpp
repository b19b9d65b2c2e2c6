/*
 * Runs bcFFLOptions against a fake store and checks the option sets it keeps there for three fee
 * levels. Each push() uses a new bcFFLOptions and a new engine object, so whatever carries over
 * from one push to the next lies in the store's records and the host's settings. The tests compare
 * the ids left on the engine with the store's own records. The store's request log, cut at a
 * remembered position, then shows whether a push only read or also wrote.
 */
#include "WebApiTestSupport.h"

#include "bcFFLOptions.h"

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// The engine's view of the nine ids; a fresh one per push.
struct Ids {
    int64_t set, option, value;
    bool operator==(const Ids&) const = default;
};
// Lets a failed comparison print the ids, for example {60,50,500}, where the test library would
// otherwise show raw bytes.
std::ostream& operator<<(std::ostream& os, const Ids& i)
{
    return os << "{" << i.set << "," << i.option << "," << i.value << "}";
}

class FFLStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be running before its base address can be given to the host.
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        host.setCompanyName("Acme Arms");
        // Three different fees keep the levels apart in the labels; level 3 has none, which is a
        // case of its own.
        host.setFFLTransferFee(1, 10);
        host.setFFLTransferFee(2, 25);
        host.setFFLTransferFee(3, 0);
    }
    // One push's check with a fresh engine: the answer and the ids per level.
    std::pair<bool, std::vector<Ids>> push()
    {
        // A plain QObject can stand in for the engine because the ids arrive as properties set by
        // name. A property that was never set reads as 0, so a level that was not reached shows up
        // as {0,0,0}.
        QObject engine;
        Owned<bcFFLOptions> ffl(qobject_cast<bcFFLOptions*>(bkObjectFactory::instance().make("bcFFLOptions")));
        EXPECT_TRUE(ffl);
        // The fatal assertions cannot be used in a function that returns a value, so the null case
        // is left by hand.
        if (!ffl) return {false, {}};
        const bool ok = ffl->getFFLOptionSets(&engine);
        std::vector<Ids> ids;
        for (int n = 1; n <= 3; ++n) {
            const auto get = [&](const char* name) {
                return engine.property((name + std::to_string(n)).c_str()).toLongLong();
            };
            ids.push_back({get("nFFLFKOptionSet"), get("nFFLFKOption"), get("nFFLFKValue")});
        }
        return {ok, ids};
    }
    json records(const char* kind) { return store.control(std::string("records/v2/") + kind); }
    // Gives the first record of that name, or a null JSON value. Converting the "id" of such a
    // null to a number throws, so held() can be used only while the level's set and pick-up option
    // exist.
    json byName(const char* kind, const std::string& name)
    {
        for (const json& r : records(kind))
            if (r["name"] == name) return r;
        return json();
    }
    std::vector<std::string> writes()
    {
        std::vector<std::string> out;
        for (const std::string& l : store.requestLines())
            if (l.rfind("GET", 0) != 0) out.push_back(l);
        return out;
    }
    // The ids the store holds for a level: set, pick-up option, ship-to-dealer value.
    Ids held(int level)
    {
        const std::string n = "FFL" + std::to_string(level);
        const int64_t option = byName("options", n + " Pick Up")["id"];
        // Stays 0 when the option has no value with sort order 2, which is the place of the
        // ship-to-dealer choice.
        int64_t value = 0;
        for (const json& v : records("options/values"))
            if (v["option_id"] == option && v["sort_order"] == 2) value = v["id"];
        return {byName("option_sets", n)["id"], option, value};
    }

    // A delete made on the store by someone else.
    void deleteOnStore(const std::string& path)
    {
        bkHTTP http;
        http.addHeader("X-Auth-Client", "fake-client");
        http.addHeader("X-Auth-Token", "fake-token");
        // httpGet() sends the verb held here, so it must be set before the call. The request lands
        // in the store's log like any other.
        http.cHTTPVerb = "DELETE";
        http.httpGet(store.base().toStdString() + "stores/fakestore/v2/" + path);
        ASSERT_EQ(http.cResultCode, "204") << path;
    }

    TestHost host;
    FakeStore store;
};

TEST_F(FFLStore, AnEmptyStoreGetsThreeSetsOnceAndTheEngineTheirIds)
{
    ensureFactory();
    const auto [ok, ids] = push();
    EXPECT_TRUE(ok);
    // Each of the three levels has one set, two options, two links and two values, the values all
    // belonging to the pick-up option: 3 sets and 6 of each of the others.
    EXPECT_EQ(records("option_sets").size(), 3u);
    EXPECT_EQ(records("options").size(), 6u);
    EXPECT_EQ(records("options/values").size(), 6u);
    EXPECT_EQ(records("option_sets/options").size(), 6u);
    EXPECT_EQ(ids, (std::vector<Ids>{held(1), held(2), held(3)}));
    for (const Ids& i : ids) EXPECT_TRUE(i.set && i.option && i.value) << i;

    // What one level is made of.
    const json pickUp = byName("options", "FFL2 Pick Up");
    EXPECT_EQ(pickUp["display_name"], "Pick Up Options");
    EXPECT_EQ(pickUp["type"], "RB");
    const json info = byName("options", "FFL2 Information");
    EXPECT_EQ(info["display_name"], "Selected FFL");
    EXPECT_EQ(info["type"], "MT");
    // Collected in the order the store lists them, so the comparison also covers the order in
    // which they were made. The labels take the company name and the fee from the host, the fee
    // with four decimals: 25 becomes "+25.0000".
    std::vector<std::pair<std::string, int>> choices;
    for (const json& v : records("options/values")) {
        if (v["option_id"] != pickUp["id"]) continue;
        EXPECT_EQ(v["value"], v["label"]);
        choices.emplace_back(v["label"], v["sort_order"]);
    }
    EXPECT_EQ(choices, (std::vector<std::pair<std::string, int>>{{"Pick up at Acme Arms (FREE)", 1},
                                                                  {"Ship to my local FFL dealer (+25.0000)", 2}}));
    for (const json& l : records("option_sets/options")) {
        // ids counts from 0, so ids[1] is level 2. Of its two links only the pick-up one is
        // required.
        if (l["option_set_id"] != ids[1].set) continue;
        const bool isPickUp = l["option_id"] == pickUp["id"];
        EXPECT_EQ(l["display_name"], isPickUp ? "Pick Up Options" : "FFL");
        EXPECT_EQ(l["is_required"], isPickUp);
        if (!isPickUp) EXPECT_EQ(l["option_id"], info["id"]);
    }
    // A level without a fee is made without an amount and shows 0 at its first check.
    EXPECT_EQ(store.control("records/v2/options/values").back()["label"], "Ship to my local FFL dealer (+0.0000)");

    // The next push finds everything and changes nothing.
    const std::size_t before = store.requests().size();
    const auto [again, sameIds] = push();
    EXPECT_TRUE(again);
    EXPECT_EQ(sameIds, ids);
    const auto lines = store.requestLines();
    // The log grows with every request, so skipping the lines counted before the push leaves those
    // of this push alone.
    EXPECT_TRUE(std::all_of(lines.begin() + long(before), lines.end(),
                            [](const std::string& l) { return l.rfind("GET", 0) == 0; }))
        << "nothing is written";

    // A changed fee rewrites that level's choice only.
    host.setFFLTransferFee(2, 30);
    const std::size_t mark = store.requests().size();
    EXPECT_TRUE(push().first);
    const json requests = store.requests();
    std::vector<std::string> written;
    for (std::size_t i = mark; i < requests.size(); ++i)
        if (requests[i]["method"] != "GET") {
            written.push_back(requests[i]["method"].get<std::string>() + " " + requests[i]["path"].get<std::string>());
            // The whole body is compared: label and value change together, while sort order and
            // default flag are sent again unchanged.
            EXPECT_EQ(json::parse(requests[i]["body"].get<std::string>()),
                      json({{"label", "Ship to my local FFL dealer (+30.0000)"},
                            {"value", "Ship to my local FFL dealer (+30.0000)"},
                            {"sort_order", 2},
                            {"is_default", false}}));
        }
    EXPECT_EQ(written, std::vector<std::string>{"PUT /stores/fakestore/v2/options/" + std::to_string(ids[1].option) +
                                                "/values/" + std::to_string(ids[1].value)});
}

TEST_F(FFLStore, ALevelWithoutItsPickUpOptionOrItsDealerChoice)
{
    ensureFactory();
    const std::vector<Ids> made = push().second;

    // The pick-up option of level 2 deleted on the store: not made again.
    deleteOnStore("options/" + std::to_string(made[1].option));
    // Taken after the deletion above, whose own DELETE would otherwise count as a write by the
    // push.
    const std::size_t mark = store.requests().size();
    const auto [ok, ids] = push();
    EXPECT_TRUE(ok);
    // Level 2 keeps its set id and reports 0 for option and value. This does not count as a
    // failure: the answer is true and level 3 is still looked at.
    EXPECT_EQ(ids, (std::vector<Ids>{made[0], {made[1].set, 0, 0}, made[2]}));
    const auto lines = store.requestLines();
    EXPECT_TRUE(std::all_of(lines.begin() + long(mark), lines.end(),
                            [](const std::string& l) { return l.rfind("GET", 0) == 0; }));

    // Level 1 without its ship-to-dealer value: false, and the later levels unexamined.
    deleteOnStore("options/" + std::to_string(made[0].option) + "/values/" + std::to_string(made[0].value));
    const auto [missing, partial] = push();
    EXPECT_FALSE(missing);
    // Level 1 reports what it found before the missing value. The zeros after it come from the new
    // engine object, on which nothing was set for levels 2 and 3.
    EXPECT_EQ(partial, (std::vector<Ids>{{made[0].set, made[0].option, 0}, {0, 0, 0}, {0, 0, 0}}));
}

} // namespace
