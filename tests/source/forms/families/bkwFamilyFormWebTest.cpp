// The family form's Sync and Delete through the real web engine against the
// fake store: the family goes first, then its members as variants; a delete
// takes the family off the store before anything is deleted here.

#include "../FormsWebSupport.h"

#include "bkCursorAdapter.h"
#include "bkwFamilyForm.h"
#include "bcFamily.h"
#include "bcProductVariant.h"
#include "StoreKeys.h"

namespace {

using bk::Value;
using nlohmann::json;

// The person answering Yes to every question, which the engines' services
// never do.
class AnsweringYes : public synctest::Services {
public:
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
        if (HasFatalFailure()) return;
        bk::AppServices::install(&person);
        app.setProperty("lConfirmDeletes", false);
        webApp->setProperty("lSyncFamiliesOnePass", false);
        plantCategory(1, 21);
    }
    void TearDown() override
    {
        bk::AppServices::install(&services);
        FormsOnTheStore::TearDown();
    }
    // Family 7 with the members CAP-S (71) and CAP-M (72); productNumber 0:
    // not on the store yet.
    void plantFamily(int64_t productNumber)
    {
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
    bkwFamilyForm* openOn(int64_t pk)
    {
        auto* f = open<bkwFamilyForm>("bkwFamilyForm");
        if (!f) return nullptr;
        EXPECT_TRUE(f->getGridCursorAdapter()->seek(Value(pk), QStringLiteral("pk")));
        f->oCursor()->queryByPK(pk);
        return f;
    }
    AnsweringYes person;
};

TEST_F(FamilyFormOnTheStore, SyncSendsTheFamilyThenBothVariantsAndDeleteTakesItOffTheStoreFirst)
{
    plantFamily(0);
    bkwFamilyForm* f = openOn(7);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->sync()) << messages(1).join(QLatin1Char('|')).toStdString();
    const auto families = store.bodies("POST", "/v2/products");
    ASSERT_EQ(families.size(), 1u) << store.requests().dump();
    EXPECT_EQ(families[0].value("sku", ""), "FAMILY0007");
    const int64_t key = stored("select productNumber from family where pk = 7").toInt();
    ASSERT_GT(key, 0);
    // The variants were sent after the family, each under the family's store product.
    const std::vector<std::string> sent = storeWrites("POST");
    const auto familyAt = std::find(sent.begin(), sent.end(), "POST /v2/products");
    ASSERT_NE(familyAt, sent.end());
    int variantsAfter = 0;
    for (auto it = familyAt; it != sent.end(); ++it)
        if (it->find("/products/" + std::to_string(key) + "/variants") != std::string::npos) ++variantsAfter;
    EXPECT_EQ(variantsAfter, 2) << store.requests().dump();
    for (int64_t pk : {71, 72}) EXPECT_GT(stored("select attributeID from product where pk = " + std::to_string(pk)).toInt(), 0) << pk;

    EXPECT_TRUE(f->delete_());
    EXPECT_EQ(person.questions, QStringList{QStringLiteral("Delete family member records too?")});
    const std::vector<std::string> deletes = storeWrites("DELETE");
    ASSERT_FALSE(deletes.empty());
    EXPECT_EQ(deletes.front(), "DELETE /v2/products/" + std::to_string(key));
    EXPECT_EQ(stored("select count(*) from family where pk = 7").toInt(), 0);
    EXPECT_EQ(stored("select count(*) from product where pk in (71, 72)").toInt(), 0);
}

TEST_F(FamilyFormOnTheStore, AFamilyTheStoreRefusesToDeleteKeepsItsMembersAndItsRow)
{
    const int64_t key = store.control("seed/v2/products", json::array({{{"name", "Trail cap"}, {"sku", "FAMILY0007"}}}))[0];
    plantFamily(key);
    store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/products/" + std::to_string(key)},
                                          {"status", 500}, {"times", 5}}}));
    bkwFamilyForm* f = openOn(7);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(stored("select count(*) from family where pk = 7").toInt(), 1);
    EXPECT_EQ(stored("select count(*) from product where fkFamily = 7").toInt(), 2);
}

// The family synced, its members as variants with their keys stored.
class FamilyMembersOnTheStore : public FamilyFormOnTheStore {
protected:
    void bindStoreClasses() override
    {
        storekeys::bind<bcProductVariant>("webappProductAttr");
        storekeys::bind<bcFamily>("bcFamily");
    }
    bkwFamilyForm* synced()
    {
        plantFamily(0);
        bkwFamilyForm* f = openOn(7);
        if (!f) return nullptr;
        EXPECT_TRUE(f->sync()) << store.requests().dump();
        key = stored("select productNumber from family where pk = 7").toInt();
        variant = stored("select attributeID from product where pk = 72").toInt();
        EXPECT_GT(key, 0);
        EXPECT_GT(variant, 0);
        return f;
    }
    std::string variantPath() const
    {
        return "v3/catalog/products/" + std::to_string(key) + "/variants/" + std::to_string(variant);
    }
    // A request with that verb to the path, whatever the store's prefix and
    // the v2 suffix.
    bool sent(const std::string& verb, const std::string& path)
    {
        const std::string tail = "/" + path;
        for (const std::string& line : store.requestLines()) {
            if (line.rfind(verb + " ", 0) != 0) continue;
            const std::string p = line.substr(line.find(' ') + 1);
            const std::string bare = p.substr(0, p.find('?'));
            for (const std::string& end : {tail, tail + ".json"})
                if (bare.size() >= end.size() && bare.compare(bare.size() - end.size(), end.size(), end) == 0) return true;
        }
        return false;
    }
    int64_t key = 0, variant = 0;
};

TEST_F(FamilyMembersOnTheStore, RemovingAMemberDeletesItsVariantAtOnceAndAFailedDeleteKeepsTheKey)
{
    for (int status : {0, 500}) {
        SCOPED_TRACE(status);
        bkwFamilyForm* f = synced();
        ASSERT_NE(f, nullptr);
        if (status)
            store.control("faults", json::array({{{"method", "DELETE"}, {"path", variantPath()}, {"status", status}, {"times", 5}}}));
        f->edit();
        bkCursorAdapter* members = f->cursorAdapter(QStringLiteral("bkfamilyproduct"));
        ASSERT_TRUE(members->seek(Value("CAP-M"), QStringLiteral("sku")));
        EXPECT_TRUE(f->removeProduct());
        EXPECT_TRUE(sent("DELETE", variantPath())) << store.requests().dump();
        EXPECT_EQ(stored("select fkFamily from product where pk = 72").toInt(), 0);
        EXPECT_EQ(stored("select attributeID from product where pk = 72").toInt(), status ? variant : 0);
        f->release();
        store.control("reset", json::object());
        for (const char* t : {"family", "product", "catlink", "photo"}) catalogue->exec(std::string("delete from ") + t);
    }
}

TEST_F(FamilyMembersOnTheStore, ClearOptionsDeletesTheOptionsAndTheSetAndStoresZeroKeys)
{
    struct Case {
        const char* label;
        // The fault on the option set's delete (0: none).
        int setStatus;
        bool cleared;
    } cases[] = {
        {"every delete answered", 0, true},
        {"the set gone already", 404, true},
        {"the store refusing the set", 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bkwFamilyForm* f = synced();
        ASSERT_NE(f, nullptr);
        const int64_t option = stored("select webFKOption1 from family where pk = 7").toInt();
        const int64_t set = stored("select webFKOptionSet from family where pk = 7").toInt();
        ASSERT_GT(option, 0);
        ASSERT_GT(set, 0);
        // A set the store no longer has answers 404 to its look-up as well.
        if (c.setStatus == 404)
            store.control("faults", json::array({{{"path", "v2/optionsets/" + std::to_string(set)}, {"status", 404}, {"times", 5}}}));
        else if (c.setStatus)
            store.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/optionsets/" + std::to_string(set)},
                                                  {"status", c.setStatus}, {"times", 5}}}));
        person.posts.clear();
        f->clearOptions();
        EXPECT_TRUE(sent("DELETE", "v2/options/" + std::to_string(option))) << store.requests().dump();
        EXPECT_TRUE(sent("DELETE", "v2/optionsets/" + std::to_string(set))) << store.requests().dump();
        EXPECT_TRUE(person.posts.contains(c.cleared ? QStringLiteral("Options cleared. Sync family to rebuild options.")
                                                    : QStringLiteral("Options failed to clear. Contact Wexmora support for assistance.")))
            << person.posts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored("select webFKOption1 from family where pk = 7").toInt(), c.cleared ? 0 : option);
        EXPECT_EQ(stored("select webFKOptionSet from family where pk = 7").toInt(), c.cleared ? 0 : set);
        f->release();
        store.control("reset", json::object());
        for (const char* t : {"family", "product", "catlink", "photo"}) catalogue->exec(std::string("delete from ") + t);
    }
}

} // namespace
