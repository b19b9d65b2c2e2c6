/*
 * Saves and deletes a catalogue family with bcFamily against a fake store and checks the product,
 * options, values, option set and links that result. A test builds a record, hands it over through
 * appendBlank(), setRecord() and save(), and then reads the store's records and its request log.
 * The ids the save found or made come back in the object's local snapshot, m_oLocalRecord, and not
 * in the record passed in. The first fixture starts with a product alone; the derived one adds
 * options and a set that stand in the store already.
 */
#include "WebApiTestSupport.h"

#include "bcFamily.h"

#include <algorithm>
#include <map>

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// The options and the set made for the family carry this number at the front of their names, as in
// "1234Color" and "1234Optionset".
constexpr int64_t kProduct = 1234;

// One value of an option as the store holds it.
struct Held {
    std::string label;
    int sortOrder;
    bool isDefault;
    bool operator==(const Held&) const = default;
};
// Prints a value as "Blue/2/default" when a comparison fails, the last part only for a default.
std::ostream& operator<<(std::ostream& os, const Held& h)
{
    return os << h.label << "/" << h.sortOrder << (h.isDefault ? "/default" : "");
}

// A store with the family's product 1234.
class FamilyProductStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        reset();
    }
    // Runs before each test and again for each case of a table, so that cases in one test do not
    // meet each other's records. The request log has to start afresh too, because productPuts()
    // counts over all of it. The product is seeded again each time, since the families are pushed
    // as ones the store knows.
    void reset()
    {
        store.control("reset", json::object());
        store.control("seed/v2/products", json::array({{{"id", kProduct}, {"name", "Tee"}, {"sku", "TEE"}}}));
    }

    // A catalogue family as the product push hands it over: labels and
    // values per ordinal, no store ids.
    static bk::RecordPtr family(std::vector<std::pair<const char*, const char*>> attributes)
    {
        auto f = bk::Record::make();
        f->set("productNumber", Value(kProduct));
        f->set("name", Value("Tee"));
        f->set("sku", Value("TEE"));
        f->set("quantity", Value(int64_t(9)));
        f->set("active", Value(true));
        f->set("doNotHideZeroQty", Value(false));
        // Zero stands for an id not known yet, here and in the three option ids below.
        f->set("webFKOptionSet", Value(int64_t(0)));
        // Fills up to three pairs with empty texts, so the loop can read every ordinal: a family
        // given only Size gets an empty label and empty values for 2 and 3. The vector is passed
        // by value, so the caller's list stays as it was.
        attributes.resize(3, {"", ""});
        for (int n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            f->set("webFKOption" + d, Value(int64_t(0)));
            f->set("attribute" + d + "Label", Value(attributes[n - 1].first));
            f->set("attribute" + d + "Values", Value(attributes[n - 1].second));
            f->set("attribute" + d + "DisplayType", Value(""));
            f->set("attribute" + d + "Required", Value(true));
        }
        return f;
    }
    // The product push's calling order for a known product.
    bool push(bcFamily& o, const bk::RecordPtr& record)
    {
        // appendBlank() provides the row, setRecord() fills it and takes the snapshot, and save()
        // works from both. Other tests repeat the first two steps by hand when they end with
        // another call than a plain save().
        o.appendBlank();
        o.setRecord(record);
        return o.save();
    }

    std::vector<Held> values(int64_t option)
    {
        std::vector<Held> out;
        for (const json& v : store.control("records/v2/options/values"))
            if (v["option_id"] == option)
                out.push_back({v["label"].get<std::string>(), v["sort_order"].get<int>(), v["is_default"].get<bool>()});
        // Sorted by sort order, so that the expected lists do not depend on the order in which the
        // store hands out its records.
        std::sort(out.begin(), out.end(), [](const Held& a, const Held& b) { return a.sortOrder < b.sortOrder; });
        return out;
    }
    std::vector<std::string> optionNames()
    {
        std::vector<std::string> out;
        for (const json& o : store.control("records/v2/options")) out.push_back(o["name"].get<std::string>());
        return out;
    }
    // The bodies of the updates to the product itself, in the order sent. The path is compared as
    // a whole, so requests below the product are not counted.
    std::vector<json> productPuts()
    {
        std::vector<json> out;
        for (const json& r : store.requests())
            if (r["method"] == "PUT" && r["path"] == "/stores/fakestore/v2/products/1234")
                out.push_back(json::parse(r["body"].get<std::string>()));
        return out;
    }
    static int64_t id(const bk::RecordPtr& r, const char* name) { return r->get(name).toInt(); }

    TestHost host;
    FakeStore store;
};

// The values of one attribute as the store comes to hold them, from a
// store that may hold some already (option 50 of the family).
struct ValuesCase {
    const char* text;
    bool firstByDefault;
    std::vector<std::pair<int, const char*>> inStore; // id, label
    std::vector<Held> held;
};

TEST_F(FamilyProductStore, AttributeValuesBecomeTheOptionsValues)
{
    // A "~" marks the default and is not part of the label. Without a mark the first value is the
    // default if the setting says so; a value that stands alone is the default even with the
    // setting off. Two marks still leave one default, the first. Blanks around a value are cut,
    // and an empty place makes no value but uses up its number: in " Red , , Blue " Blue gets 3.
    const ValuesCase cases[] = {
        {"Red,~Blue,Green", true, {}, {{"Red", 1, false}, {"Blue", 2, true}, {"Green", 3, false}}},
        {"Red,Blue", true, {}, {{"Red", 1, true}, {"Blue", 2, false}}},
        {"Red,Blue", false, {}, {{"Red", 1, false}, {"Blue", 2, false}}},
        {"Small", false, {}, {{"Small", 1, true}}},
        {"~Red,~Blue", true, {}, {{"Red", 1, true}, {"Blue", 2, false}}},
        {" Red , , Blue ", false, {}, {{"Red", 1, false}, {"Blue", 3, false}}},
        // Yellow is no longer listed; "red" is listed as "Red"; "Reddish" only begins like it.
        {"Red,Blue", false, {{500, "Yellow"}, {501, "red"}, {502, "Reddish"}}, {{"Red", 1, false}, {"Blue", 2, false}}},
    };
    for (const ValuesCase& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.inStore.empty() ? "" : " over the store's values"));
        reset();
        host.setFirstOptionValueDefault(c.firstByDefault);
        store.control("seed/v2/options", json::array({{{"id", 50}, {"name", "1234Color"}, {"display_name", "Color"}}}));
        // The seeded values carry sort order 9, which no case expects, so one that the save left
        // untouched would be seen in values(50).
        json seeded = json::array();
        for (const auto& [vid, label] : c.inStore)
            seeded.push_back({{"id", vid}, {"option_id", 50}, {"label", label}, {"value", label}, {"sort_order", 9}});
        if (!seeded.empty()) store.control("seed/v2/options/values", seeded);

        Owned<bcFamily> f(makeObject<bcFamily>());
        auto record = family({{"Color", c.text}});
        // Points the first attribute at the seeded option, so the save works on option 50 and its
        // values instead of making a new option.
        record->set("webFKOption1", Value(int64_t(50)));
        ASSERT_TRUE(push(*f.p, record)) << f->cErrorText().toStdString();
        EXPECT_EQ(id(f->m_oLocalRecord, "webFKOption1"), 50);
        EXPECT_EQ(values(50), c.held);
        for (const json& v : store.control("records/v2/options/values")) {
            EXPECT_EQ(v["label"].get<std::string>().find('~'), std::string::npos);
            EXPECT_EQ(v["value"], v["label"]);
            // The match with "Red" ignores case but needs the whole label: 501 keeps its id and
            // gets the new spelling, while 500 and 502 go.
            if (v["label"] == "Red" && !c.inStore.empty()) EXPECT_EQ(v["id"], 501) << "rewritten, not made anew";
        }
        // Values that stand as listed are left alone the next time, once the
        // catalogue holds what the save made.
        record->set("webFKOptionSet", f->m_oLocalRecord->get("webFKOptionSet"));
        // The second push uses a new object with the same record. The set id copied back just
        // above is what lets it find the first push's set; the count below stays at one.
        const std::size_t mark = store.requests().size();
        Owned<bcFamily> again(makeObject<bcFamily>());
        ASSERT_TRUE(push(*again.p, record)) << again->cErrorText().toStdString();
        EXPECT_EQ(store.control("records/v2/option_sets").size(), 1u);
        const json requests = store.requests();
        // Only requests about values are held to GET; the product and the other parts may be
        // written again.
        for (std::size_t i = mark; i < requests.size(); ++i)
            if (requests[i]["path"].get<std::string>().find("/values") != std::string::npos)
                EXPECT_EQ(requests[i]["method"], "GET") << requests[i]["path"];
    }
}

// Which attributes become options, by how many values each holds.
struct OptionsCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> attributes;
    bool singles;
    std::vector<std::string> options;
    const char* typeDefault; // the store profile's display type
    const char* type;        // the options' type, the family naming none
};

TEST_F(FamilyProductStore, MultiValueAttributesBecomeOptionsAndSinglesByTheSetting)
{
    // An attribute with several values becomes an option; one with a single value does so only if
    // the setting asks for it. When no attribute has several, the singles become options even with
    // the setting off, as in the last row. With no display type in the profile the options get
    // "S".
    const OptionsCase cases[] = {
        {"a single value beside several", {{"Size", "S,M,L"}, {"Fabric", "Cotton"}}, false, {"1234Size"}, "RT", "RT"},
        {"singles wanted", {{"Size", "S,M,L"}, {"Fabric", "Cotton"}}, true, {"1234Size", "1234Fabric"}, "RT", "RT"},
        {"only singles", {{"Size", "S"}, {"Fabric", "Cotton"}, {"Fit", "Slim"}}, false,
         {"1234Size", "1234Fabric", "1234Fit"}, "", "S"},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        host.setAddSingleValueOptions(c.singles);
        host.setOptionTypeDefault(c.typeDefault);
        Owned<bcFamily> f(makeObject<bcFamily>());
        ASSERT_TRUE(push(*f.p, family(c.attributes))) << f->cErrorText().toStdString();
        EXPECT_EQ(optionNames(), c.options);
        const bk::RecordPtr snapshot = f->m_oLocalRecord;
        const json sets = store.control("records/v2/option_sets");
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0]["name"], "1234Optionset");
        // The family's record came in with set id 0, so this id can only have been put into the
        // snapshot by the save.
        EXPECT_EQ(id(snapshot, "webFKOptionSet"), sets[0]["id"].get<int64_t>());
        EXPECT_TRUE(snapshot->get("active").toBool());
        const json links = store.control("records/v2/option_sets/options");
        ASSERT_EQ(links.size(), c.options.size());
        for (std::size_t n = 1; n <= 3; ++n) {
            const int64_t option = id(snapshot, ("webFKOption" + std::to_string(n)).c_str());
            // An ordinal that made no option must be left at 0: with one option made, 1 has an id
            // while 2 and 3 have none.
            EXPECT_EQ(option != 0, n <= c.options.size()) << n;
            // Past the options made there is no link to look at, and an index beyond the array's
            // end must not be read.
            if (n > c.options.size()) continue;
            EXPECT_EQ(links[n - 1]["option_id"], option);
            // The cases list the attributes that become options first, so ordinal, position among
            // the links and position in the table agree.
            EXPECT_EQ(links[n - 1]["sort_order"], n);
            EXPECT_EQ(links[n - 1]["display_name"], c.attributes[n - 1].first);
        }
        for (const json& o : store.control("records/v2/options")) EXPECT_EQ(o["type"], c.type);
    }
}

TEST_F(FamilyProductStore, AFamilyWithOptionsIsSavedTwiceAndNamesItsNewSet)
{
    // Each round starts from a reset store, because the count of two updates would otherwise take
    // in the round before.
    for (bool doNotHide : {false, true}) {
        SCOPED_TRACE(doNotHide);
        reset();
        Owned<bcFamily> f(makeObject<bcFamily>());
        auto record = family({{"Size", "S,M"}});
        record->set("webFKOptionSet", Value(int64_t(99))); // gone from the store
        record->set("doNotHideZeroQty", Value(doNotHide));
        // A display type named by the family itself reaches the option, in contrast to the cases
        // above, where the profile or the fallback decides.
        record->set("attribute1DisplayType", Value("RB"));
        ASSERT_TRUE(push(*f.p, record)) << f->cErrorText().toStdString();
        const std::vector<json> puts = productPuts();
        // The set must exist before the product can name it, hence two updates. The first goes
        // without a set id and with tracking "none"; the second names the new set and switches
        // tracking to "sku", unless doNotHideZeroQty keeps it at "none". The family's quantity of
        // 9 is sent in neither.
        ASSERT_EQ(puts.size(), 2u);
        EXPECT_FALSE(puts[0].contains("option_set_id")) << "a set the store no longer holds";
        EXPECT_FALSE(puts[0].contains("inventory_level"));
        EXPECT_EQ(puts[0]["inventory_tracking"], "none");
        const int64_t set = store.control("records/v2/option_sets")[0]["id"];
        EXPECT_NE(set, 99);
        EXPECT_EQ(puts[1]["option_set_id"], set);
        EXPECT_EQ(puts[1]["inventory_tracking"], doNotHide ? "none" : "sku");
        EXPECT_FALSE(puts[1].contains("inventory_level"));
        EXPECT_EQ(id(f->m_oLocalRecord, "webFKOptionSet"), set);
        EXPECT_EQ(store.control("records/v2/options")[0]["type"], "RB");
        EXPECT_EQ(store.control("records/v2/products")[0]["option_set_id"], set);
    }

    // With the no-options flag only the product goes.
    reset();
    Owned<bcFamily> f(makeObject<bcFamily>());
    f->appendBlank();
    f->setRecord(family({{"Size", "S,M"}}));
    // The second argument is the no-options flag. One update instead of two shows that the step
    // which names the set is left out along with the options.
    ASSERT_TRUE(f->save(nullptr, true));
    EXPECT_EQ(productPuts().size(), 1u);
    EXPECT_TRUE(optionNames().empty());
}

// A family whose options and set stand in the store already.
class BuiltFamily : public FamilyProductStore {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it resets the store, which would wipe anything
        // seeded before it.
        FamilyProductStore::SetUp();
        // Options 50 to 52 belong to the family. 77 does not, but the seeded set links to it, so
        // the tests can tell removing a foreign link from removing the option behind it.
        store.control("seed/v2/options", json::array({{{"id", 50}, {"name", "1234Size"}, {"display_name", "Size"}},
                                                      {{"id", 51}, {"name", "1234Color"}, {"display_name", "Color"}},
                                                      {{"id", 52}, {"name", "1234Fit"}, {"display_name", "Fit"}},
                                                      {{"id", 77}, {"name", "Gift"}, {"display_name", "Gift"}}}));
        store.control("seed/v2/option_sets", json::array({{{"id", 60}, {"name", "1234Optionset"}}}));
        store.control("seed/v2/option_sets/options",
                      json::array({{{"id", 70}, {"option_set_id", 60}, {"option_id", 50}, {"sort_order", 1}},
                                   {{"id", 71}, {"option_set_id", 60}, {"option_id", 77}, {"sort_order", 2}}}));
    }
    bk::RecordPtr built(std::vector<std::pair<const char*, const char*>> attributes)
    {
        auto r = family(std::move(attributes));
        r->set("webFKOptionSet", Value(int64_t(60)));
        // Ordinals 1 to 3 get the option ids 50 to 52. All three are set even if fewer attributes
        // are passed, which gives an ordinal with an id and no label.
        for (int n = 1; n <= 3; ++n) r->set("webFKOption" + std::to_string(n), Value(int64_t(49 + n)));
        return r;
    }
    std::vector<std::string> deletes()
    {
        std::vector<std::string> out;
        // Keeps what follows "/v2/", four characters long, so a deletion reads as "options/50".
        // The order is the one in which the requests were sent.
        for (const std::string& l : store.requestLines())
            if (l.rfind("DELETE", 0) == 0) out.push_back(l.substr(l.find("/v2/") + 4));
        return out;
    }
};

TEST_F(BuiltFamily, LinksFollowTheOrdinalsAndForeignLinksGo)
{
    Owned<bcFamily> f(makeObject<bcFamily>());
    ASSERT_TRUE(push(*f.p, built({{"Size", "S,M"}, {"Color", "Red,Blue"}})))
        << f->cErrorText().toStdString();
    const json links = store.control("records/v2/option_sets/options");
    // Keyed by option id, so the comparison does not depend on the order of the links. Option 77
    // must be absent, and 51, which had no link, must have got one with ordinal 2.
    std::map<int64_t, int64_t> ordinalOf;
    for (const json& l : links) ordinalOf[l["option_id"]] = l["sort_order"];
    EXPECT_EQ(ordinalOf, (std::map<int64_t, int64_t>{{50, 1}, {51, 2}}));
    EXPECT_EQ(links[0]["id"], 70) << "the link of the first option is updated where it stands";
    EXPECT_EQ(links[0]["display_name"], "Size");
    // The third option has a label no more: it goes, and the gift option's link with it.
    EXPECT_EQ(optionNames(), (std::vector<std::string>{"1234Size", "1234Color", "Gift"}));
    // The record came in with 52 here; the snapshot drops the id once the option is gone, while
    // the set keeps its 60.
    EXPECT_EQ(id(f->m_oLocalRecord, "webFKOption3"), 0);
    EXPECT_EQ(id(f->m_oLocalRecord, "webFKOptionSet"), 60);
}

TEST_F(BuiltFamily, EmptyLabelsTakeTheOptionsAndTheSetAway)
{
    Owned<bcFamily> f(makeObject<bcFamily>());
    // No attributes at all, but the ids of three options and a set: each label is empty, so
    // everything made for the family goes and the snapshot's ids return to 0.
    ASSERT_TRUE(push(*f.p, built({}))) << f->cErrorText().toStdString();
    EXPECT_EQ(optionNames(), std::vector<std::string>{"Gift"});
    EXPECT_TRUE(store.control("records/v2/option_sets").empty());
    const bk::RecordPtr snapshot = f->m_oLocalRecord;
    EXPECT_EQ(id(snapshot, "webFKOptionSet"), 0);
    // The record came in as active; without any option left the snapshot turns inactive.
    EXPECT_FALSE(snapshot->get("active").toBool());
    for (const char* n : {"webFKOption1", "webFKOption2", "webFKOption3"}) EXPECT_EQ(id(snapshot, n), 0) << n;
    // With no set to name afterwards, the product is sent once and not twice.
    EXPECT_EQ(productPuts().size(), 1u);
}

TEST_F(BuiltFamily, ClearingStopsAtTheFirstOptionThatStays)
{
    Owned<bcFamily> f(makeObject<bcFamily>());
    EXPECT_FALSE(f->clearOptions()) << "no snapshot";
    // Ids of zero or less count as already gone: the answer is true and, as the empty log shows,
    // no request is made.
    EXPECT_TRUE(f->deleteOption(0));
    EXPECT_TRUE(f->deleteOptionset(-1));
    EXPECT_TRUE(store.requests().empty());

    f->appendBlank();
    f->setRecord(built({{"Size", "S"}}));
    // Makes the store refuse the deletion of option 51, the second of three.
    store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/options/51"}, {"status", 500}}}));
    EXPECT_FALSE(f->clearOptions());
    // 50 is deleted, 51 is tried and refused, and neither 52 nor the set is tried after that. The
    // set goes last, so it survives a run that stops early.
    EXPECT_EQ(deletes(), (std::vector<std::string>{"options/50", "options/51"}));
    EXPECT_EQ(optionNames(), (std::vector<std::string>{"1234Color", "1234Fit", "Gift"}));
    EXPECT_EQ(store.control("records/v2/option_sets").size(), 1u);

    // A delete that fails because the store has no such option counts; one
    // whose look-up fails for another reason does not.
    EXPECT_TRUE(f->clearOptions());
    // The repeated call gets through although option 50 is gone already, and the fault for 51 was
    // used up by the first attempt.
    EXPECT_TRUE(optionNames() == std::vector<std::string>{"Gift"});
    EXPECT_TRUE(store.control("records/v2/option_sets").empty());
    EXPECT_TRUE(f->deleteOption(51));
    // Two faults are needed here. The refused DELETE alone leads to a look-up, and only when that
    // fails as well, with 503, is it left open whether the option still exists; the answer is then
    // false.
    store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/options/77"}, {"status", 500}},
                                         {{"method", "GET"}, {"path", "v2/options/77"}, {"status", 503}}}));
    EXPECT_FALSE(f->deleteOption(77));
}

TEST_F(BuiltFamily, DeletingTheFamilyTakesItsSetAndOptions)
{
    Owned<bcFamily> f(makeObject<bcFamily>());
    f->appendBlank();
    f->setRecord(built({{"Size", "S"}}));
    ASSERT_TRUE(f->delete_()) << f->cErrorText().toStdString();
    // The product goes first, then the set, then the options. All three options are deleted
    // although only Size has a label, so the stored ids decide here and not the labels.
    EXPECT_EQ(deletes(), (std::vector<std::string>{"products/1234", "optionsets/60", "options/50", "options/51",
                                                   "options/52"}));
    EXPECT_EQ(optionNames(), std::vector<std::string>{"Gift"});
}

} // namespace
