// The family form's Sync and Delete through the real web engine against the
// fake store: the family goes first, then its members as variants; a delete
// takes the family off the store before anything is deleted here.

#include "../FormsWebSupport.h"

#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkwFamilyForm.h"
#include "bkwObjectFactory.h"

namespace {

using bk::Value;
using nlohmann::json;

// The person answering Yes to every question, which the engines' services
// never do.
class AnsweringYes : public synctest::Services {
public:
    // Keeps each text before answering, so a test can check which questions were asked and in what
    // order. The other two arguments play no part in the answer.
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        return true;
    }
    QStringList questions;
};

class FamilyFormOnTheStore : public formstest::FormsOnTheStore {
protected:
    void SetUp() override
    {
        FormsOnTheStore::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // Installed after the base SetUp, so that from here on the form's questions and messages
        // reach person and not the fixture's services.
        bk::AppServices::install(&person);
        app.setProperty("lConfirmDeletes", false);
        // With one pass off, the members are sent in a push of their own, which is what these
        // tests look for.
        webApp->setProperty("lSyncFamiliesOnePass", false);
        // plantFamily() links the family to category 1, so the category has to exist first.
        plantCategory(1, 21);
    }
    void TearDown() override
    {
        // The services of the base fixture are put back first, so its tear-down runs with them and
        // no pointer to person is left once this fixture is destroyed.
        bk::AppServices::install(&services);
        FormsOnTheStore::TearDown();
    }
    // Family 7 with the members CAP-S (71) and CAP-M (72); productNumber 0:
    // not on the store yet.
    void plantFamily(int64_t productNumber)
    {
        // The fields agree with each other and with the rows below: the values "S,M" match the
        // option texts of the two members, and categoryCount 1 matches the single link.
        insertRow("family", {{"pk", Value(7)},
                             {"sku", Value("FAMILY0007")},
                             {"name", Value("Trail cap")},
                             {"active", Value(true)},
                             {"productNumber", Value(productNumber)},
                             {"basePrice", Value(bk::Currency::fromDouble(12))},
                             {"attribute1Label", Value("Size")},
                             {"attribute1Values", Value("S,M")},
                             {"categoryCount", Value(int64_t(1))},
                             {"url", Value("/trail-cap/")},
                             {"lastSave", Value(clock)}});
        link("FAMILY", 7, 1);
        plantProduct(71, "CAP-S", {{"fkFamily", Value(int64_t(7))}, {"attributeText1", Value("S")}});
        plantProduct(72, "CAP-M", {{"fkFamily", Value(int64_t(7))}, {"attributeText1", Value("M")}});
    }
    // Opens the form on one family, or gives nullptr, which the caller has to check. The grid's
    // adapter and the form's own cursor are placed separately, and both have to stand on the same
    // row before sync() or delete_() is called.
    bkwFamilyForm* openOn(int64_t pk)
    {
        auto* f = open<bkwFamilyForm>("bkwFamilyForm");
        if (!f) return nullptr;
        // A non-fatal check, because a fatal GoogleTest assertion can stand only in a function
        // that returns void.
        EXPECT_TRUE(f->getGridCursorAdapter()->seek(Value(pk), QStringLiteral("pk")));
        f->oCursor()->queryByPK(pk);
        return f;
    }
    AnsweringYes person;
};

// One family goes through its whole life: the sync stores the key that the store gave it, and the
// delete then uses that key. The recorded requests give the order on the store, the tables the
// result here.
TEST_F(FamilyFormOnTheStore, SyncSendsTheFamilyThenBothVariantsAndDeleteTakesItOffTheStoreFirst)
{
    plantFamily(0);
    bkwFamilyForm* f = openOn(7);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->sync()) << messages(1).join(QLatin1Char('|')).toStdString();
    const auto families = store.bodies("POST", "/v2/products");
    // Just one POST creates the product; the members must not turn up as products of their own.
    ASSERT_EQ(families.size(), 1u) << store.requests().dump();
    EXPECT_EQ(families[0].value("sku", ""), "FAMILY0007");
    // The sync writes the new store key into the row, and the paths below are built from it.
    const int64_t key = stored("select productNumber from family where pk = 7").toInt();
    ASSERT_GT(key, 0);
    // The variants were sent after the family, each under the family's store product.
    const std::vector<std::string> sent = storeWrites("POST");
    // Counting starts at the family's own request. A variant sent before it would not be counted,
    // and the total would fall short of 2.
    const auto familyAt = std::find(sent.begin(), sent.end(), "POST /v2/products");
    ASSERT_NE(familyAt, sent.end());
    int variantsAfter = 0;
    for (auto it = familyAt; it != sent.end(); ++it)
        if (it->find("/products/" + std::to_string(key) + "/variants") != std::string::npos) ++variantsAfter;
    EXPECT_EQ(variantsAfter, 2) << store.requests().dump();
    // Each member has to hold a key of its own variant after the sync.
    for (int64_t pk : {71, 72}) EXPECT_GT(stored("select attributeID from product where pk = " + std::to_string(pk)).toInt(), 0) << pk;

    EXPECT_TRUE(f->delete_());
    // Confirmation is off, so the members' question is the only one, and person answers it with
    // Yes: both member rows are expected to go.
    EXPECT_EQ(person.questions, QStringList{QStringLiteral("Delete family member records too?")});
    const std::vector<std::string> deletes = storeWrites("DELETE");
    ASSERT_FALSE(deletes.empty());
    // The first DELETE has to name the family; whatever else is sent may only follow it.
    EXPECT_EQ(deletes.front(), "DELETE /v2/products/" + std::to_string(key));
    EXPECT_EQ(stored("select count(*) from family where pk = 7").toInt(), 0);
    EXPECT_EQ(stored("select count(*) from product where pk in (71, 72)").toInt(), 0);
}

// The family goes to the store but no member follows: "Sync failed." says why.
TEST_F(FamilyFormOnTheStore, ASyncWhoseMembersAreNotSentSaysWhy)
{
    // In both cases the family arrives on the store, yet sync() answers false, since a family
    // without sent members is not complete. The message has to give the reason that applies.
    struct Case {
        const char* name;
        const char* members; // the members' rows: "none", or "inactive"
        const char* reason;
    };
    const Case cases[] = {
        {"no member", "none", "The family has no members to send."},
        {"only inactive members, which leave the family inactive", "inactive", "The family is inactive: its members are not sent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plantFamily(0);
        if (std::string(c.members) == "none") catalogue->exec("delete from product where fkFamily = 7", {});
        else catalogue->exec("update product set active = 0 where fkFamily = 7", {});
        bkwFamilyForm* f = openOn(7);
        ASSERT_NE(f, nullptr);
        // Cleared after opening, so that the single post counted below comes from the sync.
        person.posts.clear();
        EXPECT_FALSE(f->sync());
        ASSERT_EQ(person.posts.size(), 1) << person.posts.join(QLatin1Char('|')).toStdString();
        // The whole text is compared: the heading, an empty line, then the reason.
        EXPECT_EQ(person.posts[0], QStringLiteral("Sync failed.\r\n\r\n") + QLatin1String(c.reason));
        // The family itself was sent.
        EXPECT_GT(stored("select productNumber from family where pk = 7").toInt(), 0);
        // Turned off before the release, so that the form is not merely hidden and kept for the
        // next case.
        f->setHideOnClose(false);
        f->release();
        // No event loop runs between the cases, and Qt carries out deleteLater() only when the
        // DeferredDelete events are delivered, so they are sent here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The rows have to go before the next round, because plantFamily() inserts the same keys
        // again.
        catalogue->exec("delete from product where fkFamily = 7", {});
        catalogue->exec("delete from CatLink where fkParent = 7", {});
        catalogue->exec("delete from family where pk = 7", {});
    }
}

TEST_F(FamilyFormOnTheStore, AFamilyTheStoreRefusesToDeleteKeepsItsMembersAndItsRow)
{
    // The control call answers with the keys of the seeded records, and the family is planted with
    // this one, so the form takes it for synced.
    const int64_t key = store.control("seed/v2/products", json::array({{{"name", "Trail cap"}, {"sku", "FAMILY0007"}}}))[0];
    plantFamily(key);
    // The fault is good for five requests, so a repeated delete would be refused as well.
    store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/products/" + std::to_string(key)},
                                          {"status", 500}, {"times", 5}}}));
    bkwFamilyForm* f = openOn(7);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(stored("select count(*) from family where pk = 7").toInt(), 1);
    // Both members keep their fkFamily: they were neither deleted nor detached, although person
    // would have said Yes.
    EXPECT_EQ(stored("select count(*) from product where fkFamily = 7").toInt(), 2);
}

// The family on the store as a product with one SKU per member, made by
// the application's own factory: the store's keys are turned into classes
// by the web profile, as in a run against a store without a Stencil theme.
class FamilyMembersOnTheStore : public FamilyFormOnTheStore {
protected:
    void SetUp() override
    {
        FamilyFormOnTheStore::SetUp();
        if (HasFatalFailure()) return;
        // The class prefixes and the template setting are in place before the factory is
        // initialised and before any form asks it for a class.
        webApp->setProperty("cClassPrefix", QStringLiteral("bc"));
        webApp->setProperty("lStencilTemplate", false);
        backOffice.setProperty("cClassPrefix", QStringLiteral("boqb"));
        // The scope publishes the object under a global name for as long as it lives. Holding it
        // in an optional lets SetUp open it and TearDown close it at a chosen moment.
        m_backOffice.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
        factory = std::make_unique<bkwObjectFactory>();
        ASSERT_TRUE(factory->init());
        m_factory.emplace("oFactory", bk::QObjectAdapter::wrap(factory.get()));
    }
    void TearDown() override
    {
        // The base tear-down runs first, while the global names still exist. Then the name
        // oFactory goes before the factory itself, so that it never refers to a destroyed object.
        FamilyFormOnTheStore::TearDown();
        m_factory.reset();
        factory.reset();
        m_backOffice.reset();
    }
    // Family 7 as store product `key` with CAP-M (72) as its SKU `sku`;
    // productNumber 0 leaves both off the store.
    void onTheStore(bool synced)
    {
        if (synced) {
            key = store.control("seed/v2/products", json::array({{{"name", "Trail cap"}, {"sku", "FAMILY0007"}}}))[0];
            sku = store.control("seed/v2/products/skus", json::array({{{"product_id", key}, {"sku", "CAP-M"}}}))[0];
        }
        // The flag decides, not key alone, since key still holds the value of an earlier synced
        // case.
        plantFamily(synced ? key : 0);
        catalogue->exec("update product set attributeID = " + std::to_string(synced ? sku : 41) +
                        ", familyProductNumber = " + std::to_string(synced ? key : 600) + " where pk = 72");
    }
    // A request with that verb to the path, whatever the store's prefix and
    // the v2 suffix.
    bool sent(const std::string& verb, const std::string& path)
    {
        const std::string tail = "/" + path;
        for (const std::string& line : store.requestLines()) {
            // rfind with position 0 looks at the start of the line alone, so this is a test for
            // the leading verb.
            if (line.rfind(verb + " ", 0) != 0) continue;
            const std::string p = line.substr(line.find(' ') + 1);
            // Without a '?' find gives npos, and substr then keeps the whole path.
            const std::string bare = p.substr(0, p.find('?'));
            for (const std::string& end : {tail, tail + ".json"})
                if (bare.size() >= end.size() && bare.compare(bare.size() - end.size(), end.size(), end) == 0) return true;
        }
        return false;
    }
    // Between the cases of a table: the store and the catalogue emptied.
    void startOver(bkwFamilyForm* f)
    {
        // The form goes before its rows do, so that none is left open on emptied tables. The
        // category is not among the tables, as SetUp plants it once for all the cases.
        f->release();
        store.control("reset", json::object());
        for (const char* t : {"family", "product", "catlink", "photo"}) catalogue->exec(std::string("delete from ") + t);
    }
    // The store keys of the last synced family and of its one SKU; an unsynced case leaves them as
    // they were.
    int64_t key = 0, sku = 0;
    QObject backOffice;
    std::unique_ptr<bkwObjectFactory> factory;

private:
    std::optional<bk::GlobalScope> m_factory, m_backOffice;
};

// The member is detached here whatever the store says; only its attributeID depends on the answer.
// It becomes 0 after a delete that worked, stays the SKU's key after a 500, and stays 41 for a
// family never synced, where no request may be sent.
TEST_F(FamilyMembersOnTheStore, RemovingAMemberDeletesItsSkuAtOnceAndAFailedDeleteKeepsTheKey)
{
    struct Case {
        const char* label;
        bool synced;
        // The store's answer to the delete (0: as it comes).
        int status;
        int64_t attributeID; // -1: the SKU's own key
    } cases[] = {
        {"the SKU deleted", true, 0, 0},
        {"the store failing", true, 500, -1},
        {"a family never synced", false, 0, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        onTheStore(c.synced);
        const std::string path = "v2/products/" + std::to_string(key) + "/skus/" + std::to_string(sku);
        if (c.status)
            store.control("faults", json::array({{{"method", "DELETE"}, {"path", path}, {"status", c.status}, {"times", 5}}}));
        bkwFamilyForm* f = openOn(7);
        ASSERT_NE(f, nullptr);
        f->edit();
        bkCursorAdapter* members = f->cursorAdapter(QStringLiteral("bkfamilyproduct"));
        ASSERT_TRUE(members->seek(Value("CAP-M"), QStringLiteral("sku")));
        // Opening and editing may have sent requests already, so the unsynced case compares with
        // the count taken here rather than with zero.
        const size_t before = store.requestLines().size();
        EXPECT_TRUE(f->removeProduct());
        if (c.synced) {
            EXPECT_TRUE(sent("DELETE", path)) << store.requests().dump();
            // Nothing but the SKU's delete: no v3 variant route is asked.
            for (const std::string& line : store.requestLines())
                EXPECT_EQ(line.find("/variants"), std::string::npos) << line;
        } else {
            EXPECT_EQ(store.requestLines().size(), before) << store.requests().dump();
        }
        // Only one SKU was seeded, so an empty list means that this one is gone.
        if (c.synced && !c.status) EXPECT_TRUE(store.control("records/v2/products/skus").empty());
        EXPECT_EQ(stored("select fkFamily from product where pk = 72").toInt(), 0);
        EXPECT_EQ(stored("select attributeID from product where pk = 72").toInt(), c.attributeID < 0 ? sku : c.attributeID);
        // The number of the family's product stays on the member in all cases, even after its SKU
        // was deleted.
        EXPECT_EQ(stored("select familyProductNumber from product where pk = 72").toInt(), c.synced ? key : 600);
        startOver(f);
    }
}

// All three options and the set are asked to go, and an answer of 404 counts as gone. The keys are
// cleared together or not at all: if only the set is refused, the option keys stay too, although
// their deletes were answered.
TEST_F(FamilyMembersOnTheStore, ClearOptionsDeletesTheThreeOptionsAndTheSetAndStoresZeroKeys)
{
    struct Case {
        const char* label;
        // Whether the store still has option 2 and the set (a key it does not
        // know answers 404); a fault on the set's delete (0: none).
        bool option2There, setThere;
        int setStatus;
        bool cleared;
    } cases[] = {
        {"every delete answered", true, true, 0, true},
        {"option 2 and the set gone already", false, false, 0, true},
        {"the store refusing the set", true, true, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        onTheStore(true);
        std::vector<int64_t> options;
        for (const char* name : {"Size", "Colour", "Fit"})
            options.push_back(store.control("seed/v2/options", json::array({{{"name", name}, {"display_name", name}, {"type", "S"}}}))[0]);
        const int64_t set = store.control("seed/v2/option_sets", json::array({{{"name", "Trail cap"}}}))[0];
        // Adding 100 to a seeded key gives one that the store does not know, so its delete is
        // answered with 404 while the family still looks complete.
        catalogue->exec("update family set webFKOption1 = " + std::to_string(options[0]) + ", webFKOption2 = " +
                        std::to_string(c.option2There ? options[1] : options[2] + 100) + ", webFKOption3 = " +
                        std::to_string(options[2]) + ", webFKOptionSet = " + std::to_string(c.setThere ? set : set + 100) +
                        " where pk = 7");
        // Read back from the row, as these are the keys the form will use, whether the store knows
        // them or not.
        const int64_t option2 = stored("select webFKOption2 from family where pk = 7").toInt();
        const int64_t setKey = stored("select webFKOptionSet from family where pk = 7").toInt();
        if (c.setStatus)
            store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/optionsets/" + std::to_string(setKey)},
                                                  {"status", c.setStatus}, {"times", 5}}}));
        bkwFamilyForm* f = openOn(7);
        ASSERT_NE(f, nullptr);
        person.posts.clear();
        f->clearOptions();
        // The second option must be asked for even where it is unknown, and that 404 must not keep
        // the third from being deleted.
        for (int64_t option : {options[0], option2, options[2]})
            EXPECT_TRUE(sent("DELETE", "v2/options/" + std::to_string(option))) << store.requests().dump();
        // Either spelling of the option set path is accepted.
        EXPECT_TRUE(sent("DELETE", "v2/optionsets/" + std::to_string(setKey)) ||
                    sent("DELETE", "v2/option_sets/" + std::to_string(setKey)))
            << store.requests().dump();
        EXPECT_EQ(person.posts, QStringList{c.cleared ? QStringLiteral("Options cleared. Sync family to rebuild options.")
                                                      : QStringLiteral("Options failed to clear. Contact Wexmora support for assistance.")});
        // Reads the row anew when called, so it shows what clearOptions() stored and not what the
        // form holds.
        const auto keys = [&] {
            std::vector<int64_t> out;
            for (const char* k : {"webFKOption1", "webFKOption2", "webFKOption3", "webFKOptionSet"})
                out.push_back(stored(std::string("select ") + k + " from family where pk = 7").toInt());
            return out;
        };
        const std::vector<int64_t> kept{options[0], option2, options[2], setKey};
        // The keys are compared as one list, so a row that is only partly cleared fails in either
        // outcome.
        EXPECT_EQ(keys(), c.cleared ? std::vector<int64_t>(4, 0) : kept);
        startOver(f);
    }
}

} // namespace
