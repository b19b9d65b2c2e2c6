/*
 * Test bodies take a CatalogWorld by reference, so a fixture of either back end passes itself in
 * and runs the same checks. A body plants rows with put(), which bypasses the adapters and so
 * leaves lastSave and lastSync exactly as given, then moves an adapter to a row with seekKey() and
 * saves it. What the save did is read back from the store with savedAt(), not from the adapter.
 * The world's clock supplies the stamp a save writes: at(15, 4, 5) until a body moves it. A row
 * counts as in step while its lastSync is later than its lastSave, and as due again once lastSave
 * passes it.
 */
#pragma once

// The family cases run on each back end: the due rule, the re-stamping of a
// family and its members in step with the web, and the duplicate test.

#include "../base/CatalogWorld.h"
#include "Names.h"
#include "bkObjectFactory.h"
#include "FamilyTools.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace familytest {

using catalogtest::at;
using catalogtest::CatalogWorld;
using Families = catalogtest::Owned<bkwFamilyCursorAdapter>;
using Members = catalogtest::Owned<bkwFamilyProductCursorAdapter>;
using Cols = std::vector<std::pair<std::string, bk::Value>>;

// One row written straight into the table.
inline void put(CatalogWorld& w, const std::string& table, int64_t pk, const Cols& cols)
{
    // Names and values are paired by position with the key first, so cols must not bring a "pk" of
    // its own.
    std::vector<std::string> names{"pk"};
    std::vector<bk::Value> values{bk::Value(pk)};
    for (const auto& [n, v] : cols) {
        names.push_back(bk::lower(n)); // the server's names are lower case
        values.push_back(v);
    }
    w.insertRow(table, names, values);
}

// Asks the store, so an edit still held in an adapter's row does not show. A row that was never
// stamped gives an empty time, which callers test with isEmpty().
inline bk::DateTime savedAt(CatalogWorld& w, const std::string& table, int64_t pk)
{
    return w.storedTime("select lastSave from " + table + " where pk = " + std::to_string(pk));
}

// Collects keys from the visible rows of the current result, so query() has to run first. A set
// drops order and repeats; a check on the number of rows needs reccount() as well.
inline std::set<int64_t> keysOf(bkCursorAdapter& t)
{
    std::set<int64_t> keys;
    bk::CursorPtr c = t.cursor();
    for (bk::RecNo r : t.visibleRows()) keys.insert(c->value(r, "pk").toInt());
    return keys;
}

// Makes the row current, and the getValue() and save() calls that follow act on it. Callers assert
// the answer, because after a miss they would work on some other row.
inline bool seekKey(bkCursorAdapter& t, int64_t pk) { return t.locate(QStringLiteral("pk = %1").arg(pk)); }

// Rows 1, 4 and 6 are due. Row 1 is active, has a category and was never synced. Row 2 has no
// category, and row 3 is inactive with no web number, so neither goes. Row 4 is inactive too, but
// it has web number 55 and was saved at 10:00 after a sync at 9:00. Row 5 was saved before its
// sync. Row 6 was saved at 11:00 after a sync at 10:00.
inline void dueRuleOnTheBackEnd(CatalogWorld& w)
{
    // Whatever the profile says about new inactive products.
    w.oWebApp->set("lSyncNewInactiveProducts", bk::Value(true));
    const bk::Value on(true), off(false);
    put(w, "family", 1, {{"categoryCount", bk::Value(1)}, {"productNumber", bk::Value(0)}, {"active", on}});
    put(w, "family", 2, {{"categoryCount", bk::Value(0)}, {"active", on}, {"lastSave", bk::Value(at(10, 0, 0))}});
    put(w, "family", 3,
        {{"categoryCount", bk::Value(2)}, {"productNumber", bk::Value(0)}, {"active", off},
         {"lastSave", bk::Value(at(10, 0, 0))}});
    put(w, "family", 4,
        {{"categoryCount", bk::Value(1)}, {"productNumber", bk::Value(55)}, {"active", off},
         {"lastSave", bk::Value(at(10, 0, 0))}, {"lastSync", bk::Value(at(9, 0, 0))}});
    put(w, "family", 5,
        {{"categoryCount", bk::Value(1)}, {"productNumber", bk::Value(56)}, {"active", on},
         {"lastSave", bk::Value(at(9, 0, 0))}, {"lastSync", bk::Value(at(10, 0, 0))}});
    put(w, "family", 6,
        {{"categoryCount", bk::Value(1)}, {"productNumber", bk::Value(0)}, {"active", on},
         {"lastSave", bk::Value(at(11, 0, 0))}, {"lastSync", bk::Value(at(10, 0, 0))}});
    auto f = w.make<bkwFamilyCursorAdapter>();
    f->setLUnsyncedOnly(true);
    // query() answers the number of rows, and a negative number means it failed; zero rows would
    // still pass here and fail at the key check.
    ASSERT_GE(f->query(), 0) << f->cErrorText().toStdString();
    EXPECT_EQ(keysOf(*f), (std::set<int64_t>{1, 4, 6}));
    // The switch is followed by a new query(), which brings back the three rows that were held
    // out.
    f->setLUnsyncedOnly(false);
    ASSERT_GE(f->query(), 0);
    EXPECT_EQ(f->reccount(), 6);
}

// A family in step with the web and three members: 10 in step, 11 never
// synced, 12 changed since its sync.
inline void plantSyncedFamily(CatalogWorld& w)
{
    put(w, "family", 1,
        {{"name", bk::Value("Tee")}, {"active", bk::Value(true)}, {"lastSave", bk::Value(at(9, 0, 0))},
         {"lastSync", bk::Value(at(10, 0, 0))}});
    put(w, "product", 10,
        {{"fkFamily", bk::Value(1)}, {"active", bk::Value(true)}, {"sku", bk::Value("TEE-S")},
         {"lastSave", bk::Value(at(9, 0, 0))}, {"lastSync", bk::Value(at(10, 0, 0))}});
    put(w, "product", 11,
        {{"fkFamily", bk::Value(1)}, {"active", bk::Value(true)}, {"sku", bk::Value("TEE-M")},
         {"lastSave", bk::Value(at(9, 0, 0))}});
    put(w, "product", 12,
        {{"fkFamily", bk::Value(1)}, {"active", bk::Value(false)}, {"sku", bk::Value("TEE-L")},
         {"lastSave", bk::Value(at(11, 0, 0))}, {"lastSync", bk::Value(at(10, 0, 0))}});
}

// The saved family has no categories and three members, so its stored counts must end as 0 and 3,
// while just the member that was in step takes the family's new stamp.
inline void familySaveRestampsInStepMembers(CatalogWorld& w)
{
    plantSyncedFamily(w);
    {
        // The inner block releases the adapter before the checks, because the counts are set in
        // the row during the save and reach the table only when the row is let go.
        auto f = w.make<bkwFamilyCursorAdapter>();
        ASSERT_TRUE(seekKey(*f, 1));
        ASSERT_TRUE(f->save()) << f->cErrorText().toStdString();
    }
    EXPECT_EQ(savedAt(w, "family", 1), at(15, 4, 5));
    EXPECT_EQ(savedAt(w, "product", 10), at(15, 4, 5)) << "in step: goes to the web again with the family";
    EXPECT_EQ(savedAt(w, "product", 11), at(9, 0, 0)) << "never synced: left alone";
    EXPECT_EQ(savedAt(w, "product", 12), at(11, 0, 0)) << "already due: left alone";
    EXPECT_EQ(w.stored("select memberCount from family where pk = 1").toInt(), 3) << "inactive members count";
    EXPECT_EQ(w.stored("select categoryCount from family where pk = 1").toInt(), 0);
}

inline void memberSaveRestampsFamilyOnce(CatalogWorld& w)
{
    plantSyncedFamily(w);
    // Brings member 11 in step as well, so there is a second member besides the saved one that the
    // family's re-stamp must reach.
    w.store().exec("update product set lastSync = ?1 where pk = 11", {bk::Value(at(10, 0, 0))});
    auto m = w.make<bkwFamilyProductCursorAdapter>();
    m->setNFamilyPK(1);
    ASSERT_EQ(m->query(), 3);
    w.clock = at(16, 0, 0);
    ASSERT_TRUE(seekKey(*m, 10));
    ASSERT_TRUE(m->save()) << m->cErrorText().toStdString();
    EXPECT_EQ(savedAt(w, "family", 1), at(16, 0, 0));
    EXPECT_EQ(savedAt(w, "product", 10), at(16, 0, 0));
    EXPECT_EQ(savedAt(w, "product", 11), at(16, 0, 0)) << "the family's other in-step member";
    EXPECT_EQ(savedAt(w, "product", 12), at(11, 0, 0));

    // The family's lastSave of 16:00 is now later than its lastSync of 10:00, so this save stops
    // at the member: 10 moves to 17:00, while the family and member 11 stay at 16:00.
    w.clock = at(17, 0, 0);
    ASSERT_TRUE(seekKey(*m, 10));
    ASSERT_TRUE(m->save());
    EXPECT_EQ(savedAt(w, "product", 10), at(17, 0, 0));
    EXPECT_EQ(savedAt(w, "family", 1), at(16, 0, 0)) << "the family is due already";
    EXPECT_EQ(savedAt(w, "product", 11), at(16, 0, 0));
}

// The key passed as ignore is left out of the search, so a row is not its own duplicate; 0 leaves
// out no row.
inline void duplicatesOnTheStoredTable(CatalogWorld& w)
{
    put(w, "family", 1, {{"name", bk::Value("Blue Tee")}, {"sku", bk::Value("BT")}});
    put(w, "family", 2, {{"name", bk::Value("Red Tee")}, {"sku", bk::Value("")}});
    auto f = w.make<bkwFamilyCursorAdapter>();
    struct Case {
        const char* field;
        const char* value;
        int64_t ignore;
        bool dupe;
    };
    const Case cases[] = {
        {"name", "blue tee", 0, true},      // letter case does not count
        {"name", "BLUE TEE  ", 2, true},    // nor trailing blanks
        {"name", "Blue Tee", 1, false},     // the row itself
        {"name", "Blue", 0, false},         // not a prefix
        {"sku", "", 0, false},              // an empty SKU never, though row 2 has one
        {"SKU", "bt", 0, true},
        {"name", "x' or '1'='1", 0, false}, // a value is data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        EXPECT_EQ(f->isDupe(QString::fromLatin1(c.field), QString::fromLatin1(c.value), c.ignore), c.dupe);
    }
    // An expression in place of a field name is refused with the same false that means "no
    // duplicate", so the error text is what tells the two apart.
    EXPECT_FALSE(f->isDupe(QStringLiteral("name = name or 1"), QStringLiteral("x"), 0));
    EXPECT_TRUE(f->cErrorText().contains(QStringLiteral("no field")));
}

// A member saved through the product table re-stamps its in-step family,
// which re-stamps the family's other in-step members.
inline void productSaveRestampsFamilyOnce(CatalogWorld& w)
{
    plantSyncedFamily(w);
    w.store().exec("update product set lastSync = ?1 where pk = 11", {bk::Value(at(10, 0, 0))});
    bkObjectFactory& factory = bkObjectFactory::instance();
    factory.setNDataSession(bk::DataSession::current().id());
    // The cast gives null if the factory's class is not a bkCursorAdapter, which the assert below
    // stops on. The product class itself is not named here, so lAllProducts is set by property
    // name.
    catalogtest::Owned<bkCursorAdapter> products(qobject_cast<bkCursorAdapter*>(factory.make(QStringLiteral("product"))));
    ASSERT_TRUE(products);
    products->setProperty("lAllProducts", true);
    ASSERT_EQ(products->query(), 3) << products->cErrorText().toStdString();
    w.clock = at(16, 0, 0);
    ASSERT_TRUE(seekKey(*products, 10));
    ASSERT_TRUE(products->save()) << products->cErrorText().toStdString();
    EXPECT_EQ(savedAt(w, "family", 1), at(16, 0, 0));
    EXPECT_EQ(savedAt(w, "product", 11), at(16, 0, 0)) << "the family's other in-step member";
    EXPECT_EQ(savedAt(w, "product", 12), at(11, 0, 0));

    w.clock = at(17, 0, 0);
    ASSERT_TRUE(seekKey(*products, 10));
    ASSERT_TRUE(products->save());
    EXPECT_EQ(savedAt(w, "product", 10), at(17, 0, 0));
    EXPECT_EQ(savedAt(w, "family", 1), at(16, 0, 0)) << "the family is due already";
    EXPECT_EQ(savedAt(w, "product", 11), at(16, 0, 0));
}

} // namespace familytest
