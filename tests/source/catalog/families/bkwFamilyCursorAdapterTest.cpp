// The family table, its members and the family prompt history on the
// native back end.

#include "FamilyCases.h"
#include "FamilyStandIns.h"

#include "../base/NativeCatalog.h"
#include "bkwFamiliesPromptedCursorAdapter.h"
#include "bkwFamilyGridCursorAdapter.h"

#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

#include <QFile>

using namespace familytest;
using bk::Value;

namespace {

struct Family : catalogtest::CatalogBase {
    void SetUp() override
    {
        // The base is set up before the classes are registered. registerStandIns() runs again for
        // each test but skips a key that is already answered, so no key is registered twice.
        CatalogBase::SetUp();
        registerStandIns();
    }
    Families family() { return make<bkwFamilyCursorAdapter>(); }
    Members members(int64_t family)
    {
        auto m = make<bkwFamilyProductCursorAdapter>();
        m->setNFamilyPK(family);
        EXPECT_GE(m->query(), 0) << m->cErrorText().toStdString();
        return m;
    }
    bk::Currency amount(const std::string& sql) { return bk::catalog::money(stored(sql)); }
    std::string text(const std::string& sql) { return stored(sql).toString(); }
};


} // namespace

// The fixture is itself the CatalogWorld that the shared cases take, so they plant and read in
// this test's own store.
TEST_F(Family, DueRule) { dueRuleOnTheBackEnd(*this); }
TEST_F(Family, SaveRestampsInStepMembers) { familySaveRestampsInStepMembers(*this); }
TEST_F(Family, MemberSaveRestampsFamilyOnce) { memberSaveRestampsFamilyOnce(*this); }
TEST_F(Family, DuplicatesOnTheStoredTable) { duplicatesOnTheStoredTable(*this); }
TEST_F(Family, ProductSaveRestampsFamilyOnce) { productSaveRestampsFamilyOnce(*this); }

namespace {
bk::Currency money(double v) { return bk::Currency::fromDouble(v); }
// The 27th lies after the date of the world's clock, so a sale that starts then is not running
// yet.
bk::Date day(int d) { return bk::Date::fromYmd(2026, 12, d); }
// Drops trailing blanks before a comparison, because a character value can come back padded;
// text() in the fixture keeps them.
std::string trimmed(const Value& v) { return bk::rtrim(v.toString()); }
} // namespace

TEST_F(Family, DefaultsGridAndExportExclusions)
{
    auto f = family();
    // new_() fills the defaults into an unsaved row, and the cancel() below drops it again, so the
    // test leaves no family behind.
    f->new_();
    EXPECT_TRUE(f->getValue(QStringLiteral("active")).toBool());
    EXPECT_TRUE(f->getValue(QStringLiteral("attribute2Required")).toBool());
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("containerCode"))), "Self");
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("googleAttribute1"))), "Color");
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("type"))), "physical");
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("attribute3DisplayType"))), "S");
    f->cancel();

    // The settings are changed before a fresh adapter is made, so the checks do not depend on when
    // an adapter reads them.
    oWebApp->set("cOptionTypeDefault", Value("RB"));
    oWebApp->set("cWebPKType", Value("C"));
    auto g = family();
    g->new_();
    EXPECT_EQ(trimmed(g->getValue(QStringLiteral("attribute1DisplayType"))), "RB");
    g->cancel();
    // With web key type "C" the fifth column shows webPKC. Entry 0 of a column is the field and
    // entry 1 the caption.
    const QVariantList grid = g->aGridColumns();
    ASSERT_EQ(grid.size(), 5);
    EXPECT_EQ(grid[4].toList()[0].toString(), QStringLiteral("webPKC"));
    EXPECT_EQ(grid[4].toList()[1].toString(), QStringLiteral("Web PK"));
    const QStringList excluded = g->aFieldExportExclude();
    for (const char* f : {"FKOEM", "WEBFKOPTION3", "BACKOFFICENAME", "LASTSYNCXML"})
        EXPECT_TRUE(excluded.contains(QString::fromLatin1(f), Qt::CaseInsensitive)) << f;
    EXPECT_EQ(g->property("aHTMLMemoFields").toStringList(),
              (QStringList{QStringLiteral("description"), QStringLiteral("warranty")}));
}

TEST_F(Family, InsertReadsBackKeyAndCategoryFilter)
{
    auto f = family();
    f->new_();
    f->replace(QStringLiteral("name"), Value("Tee"));
    // The store hands out the key during the save, and getPK() must know it at once without a new
    // query.
    ASSERT_TRUE(f->save());
    const int64_t key = f->getPK();
    EXPECT_GT(key, 0);
    EXPECT_TRUE(f->getValue(QStringLiteral("active")).toBool());
    put(*this, "family", 40, {{"name", Value("Cap")}});
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(40)}, {"fkCategory", Value(9)}});
    // A product link to category 9 that carries the new family's key as fkParent. A filter that
    // ignored the parent column would find two families instead of one.
    put(*this, "CatLink", 2, {{"parent", Value("PRODUCT")}, {"fkParent", Value(key)}, {"fkCategory", Value(9)}});
    f->setProperty("nFKCategory", 9);
    ASSERT_EQ(f->query(), 1);
    EXPECT_EQ(f->getPK(), 40);
    // The condition uses a bare column name while the category filter still stands, so the two
    // have to work in one statement.
    f->setCWhere(QStringLiteral("name = 'Cap'"));
    EXPECT_EQ(f->query(), 1) << "a condition of the caller names the family's columns";
}

TEST_F(Family, SkuRules)
{
    oApp->set("lAutoLinkFamilies", Value(true));
    for (int64_t pk : {7, 12345}) put(*this, "family", pk, {{"name", Value("x")}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 7));
    // With lAutoLinkFamilies on, the SKU is the name without its blanks behind a dot: "Blue Cotton
    // Tee" becomes ".BlueCottonTee". The same name a second time changes nothing and answers
    // false.
    EXPECT_TRUE(f->updateSKU(QStringLiteral("Blue Cotton Tee")));
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("sku"))), ".BlueCottonTee");
    EXPECT_FALSE(f->updateSKU(QStringLiteral("Blue Cotton Tee")));

    // There is no family 99, so the answer is false. The next call finds 12345 and makes it the
    // current row, which is why the getValue() calls read that family and no longer 7.
    EXPECT_FALSE(f->updateBackOfficeName(99, QStringLiteral("Any")));
    EXPECT_TRUE(f->updateBackOfficeName(12345, QStringLiteral("Red Cap")));
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("backOfficeName"))), "Red Cap");
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("name"))), "x") << "the name follows only with lResyncProdName";
    EXPECT_FALSE(f->updateBackOfficeName(12345, QStringLiteral("Red Cap")));
    // Drops what is pending on row 12345. The SKU given to row 7 outlives this, as the stored
    // value below shows.
    f->cancel();

    // Once users may edit family SKUs, the derived ones must not overwrite them, so updateSKU()
    // answers false and refreshSKUs() leaves the stored text alone.
    oApp->set("lAllowFamilySKUEdit", Value(true));
    EXPECT_FALSE(f->updateSKU(QStringLiteral("Green")));
    f->refreshSKUs();
    f->cursorClose();
    EXPECT_EQ(text("select sku from family where pk = 7"), ".BlueCottonTee") << "editable SKUs are kept";

    oApp->set("lAllowFamilySKUEdit", Value(false));
    auto g = family();
    // Now the SKU is built from the key, padded with zeros to four digits: 7 gives FAMILY0007,
    // while 12345 already has five digits and keeps them all. A changed row is stamped as saved.
    g->refreshSKUs();
    // Closing writes out a row still held by the adapter, so the SQL below sees the final state.
    g->cursorClose();
    EXPECT_EQ(text("select sku from family where pk = 7"), "FAMILY0007");
    EXPECT_EQ(text("select sku from family where pk = 12345"), "FAMILY12345") << "never cut";
    EXPECT_EQ(savedAt(*this, "family", 7), catalogtest::at(15, 4, 5));
}

TEST_F(Family, ComboCount)
{
    auto f = family();
    auto r = bk::Record::make();
    r->set("attribute1Values", Value("Red,Blue"));
    r->set("attribute2Values", Value("S,M,L"));
    r->set("attribute3Values", Value(""));
    // The count is the product of the list lengths, with an empty list counting as one: 2 colours
    // times 3 sizes times 1 gives 6.
    EXPECT_EQ(f->getComboCount(r), 6);
    // One entry, with or without the leading tilde, and two empty lists make 1 combination.
    r->set("attribute1Values", Value("~Red"));
    r->set("attribute2Values", Value(""));
    EXPECT_EQ(f->getComboCount(r), 1);
    // When all three lists are blank the answer is 0, not the 1 that multiplying empty lists as
    // ones would give.
    r->set("attribute1Values", Value(" "));
    EXPECT_EQ(f->getComboCount(r), 0);
}

// The method answers whether it deactivated or saved the family again, and it stores the change
// itself: the table is read inside the loop without closing the adapter first.
TEST_F(Family, DeactivationForNoActiveMembers)
{
    const Value on(true), off(false);
    put(*this, "family", 1, {{"active", on}});
    put(*this, "family", 2, {{"active", on}, {"course", on}});
    // Families 3 and 4 are both inactive already and differ in the is_visible flag of their last
    // request. Only 3 was still shown on the web, so only 3 needs another save to take it off.
    put(*this, "family", 3, {{"active", off}, {"lastSyncXML", Value("Response: {\"is_visible\": true}")}});
    put(*this, "family", 4, {{"active", off}, {"lastSyncXML", Value("{\"is_visible\": false}")}});
    put(*this, "family", 5, {{"active", on}});
    // Gives families 1 to 4 one inactive member each, with keys 11 to 14.
    for (int64_t pk : {1, 2, 3, 4}) put(*this, "product", 10 + pk, {{"fkFamily", Value(pk)}, {"active", off}});
    put(*this, "product", 20, {{"fkFamily", Value(5)}, {"active", on}, {"purge", on}});
    struct Case {
        // answer is the method's return value, activeAfter is checked in the adapter's row and in
        // the table, and saved tells whether a lastSave was written.
        int64_t family;
        bool answer;
        bool activeAfter;
        bool saved;
    };
    const Case cases[] = {
        {1, true, false, true},  // every member inactive
        {2, false, true, false}, // a course is left alone
        {3, true, false, true},  // shown on the web at its last request: saved again
        {4, false, false, false},
        {5, false, true, false}, // a purged member that is active counts
    };
    auto f = family();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        ASSERT_TRUE(seekKey(*f, c.family));
        EXPECT_EQ(f->deactivateForNoActiveMembers(), c.answer);
        EXPECT_EQ(f->getValue(QStringLiteral("active")).toBool(), c.activeAfter);
        EXPECT_EQ(stored("select active from family where pk = " + std::to_string(c.family)).toBool(), c.activeAfter);
        // The families are planted without a lastSave, so a stamp of any time proves that a save
        // took place.
        EXPECT_EQ(!savedAt(*this, "family", c.family).isEmpty(), c.saved);
    }
}

TEST_F(Family, DeactivationChangesNothingWhenTheMembersCannotBeRead)
{
    put(*this, "family", 1, {{"active", Value(true)}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    // With the table renamed the member query fails. That must not pass for "no active members",
    // which would take the family off sale because of a read error.
    store().exec("alter table product rename to product_away", {});
    // False is also the answer when there is nothing to do; the error text is what marks a
    // failure.
    EXPECT_FALSE(f->deactivateForNoActiveMembers());
    EXPECT_TRUE(f->cErrorText().contains(QStringLiteral("members cannot be read")));
    EXPECT_TRUE(f->getValue(QStringLiteral("active")).toBool());
    // If a change were pending in the row, closing would write it, so the two checks below would
    // catch it.
    f->cursorClose();
    EXPECT_TRUE(stored("select active from family where pk = 1").toBool());
    EXPECT_TRUE(savedAt(*this, "family", 1).isEmpty());
    store().exec("alter table product_away rename to product", {});
}

namespace {
// A with base 20 and price 20, B with base 25, price 25 and a sale of 18
// (running unless a start date is given), an inactive C with base 10.
void plantPricedMembers(CatalogWorld& w, Value saleStart = Value(bk::Date{}))
{
    const Value on(true), off(false);
    put(w, "family", 1, {{"name", Value("Tee")}});
    put(w, "product", 10,
        {{"fkFamily", Value(1)}, {"active", on}, {"basePrice", Value(20.0)}, {"price", Value(20.0)}});
    put(w, "product", 11,
        {{"fkFamily", Value(1)}, {"active", on}, {"basePrice", Value(25.0)}, {"price", Value(25.0)},
         {"salePrice", Value(18.0)}, {"saleStartDate", saleStart}});
    // The inactive member is the cheapest on purpose: if it were counted, the lowest base price
    // would come out as 10 instead of 20.
    put(w, "product", 12,
        {{"fkFamily", Value(1)}, {"active", off}, {"basePrice", Value(10.0)}, {"price", Value(10.0)}});
}

struct Prices {
    double base, min, max, sale, retail;
};
// Reads the adapter's current row rather than the table, so prices that are worked out but not yet
// saved are seen. An empty price reads as 0.
Prices pricesOf(bkwFamilyCursorAdapter& f)
{
    const auto m = [&](const char* field) { return bk::catalog::money(f.getValue(QString::fromLatin1(field))).toDouble(); };
    return {m("basePrice"), m("basePriceMin"), m("basePriceMax"), m("salePrice"), m("retailPrice")};
}
} // namespace

TEST_F(Family, PriceFollowsTheMembers)
{
    struct Case {
        const char* rule;
        const char* webApp;
        double retailBefore;
        bool saleTomorrow;
        bool changed;
        Prices want;
    };
    // The members sell at 20 and, with the sale running, at 18. LOWEST takes base 20 and sale 18;
    // HIGHEST takes base 25 and sale 20, the higher of the two selling prices. Before the sale
    // starts they sell at 20 and 25, so the lowest equals the base and the sale stays 0. A family
    // retail price of 15 is cleared because it is not above base 20, while 30 is kept. Under EQUAL
    // the members' bases of 20 and 25 differ, so no base is set and the answer is false, though
    // the range is still filled.
    const Case cases[] = {
        {"LOWEST", "", 0, false, true, {20, 20, 25, 18, 0}},
        {"HIGHEST", "", 0, false, true, {25, 20, 25, 20, 0}},
        {"LOWEST", "", 0, true, true, {20, 20, 25, 0, 0}},          // the sale has not started
        {"LOWEST", "BigCommerce", 0, false, true, {20, 20, 25, 18, 20}}, // the store shows the sale
        {"LOWEST", "", 15, true, true, {20, 20, 25, 0, 0}},         // not the members' retail: not above base
        {"LOWEST", "", 30, true, true, {20, 20, 25, 0, 30}},
        {"EQUAL", "", 0, false, false, {0, 20, 25, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.webApp + " " + std::to_string(c.retailBefore));
        // Families and members are planted anew for each case, since the result also depends on
        // the prices the family already holds.
        store().exec("delete from family", {});
        store().exec("delete from product", {});
        plantPricedMembers(*this, c.saleTomorrow ? Value(day(27)) : Value(bk::Date{}));
        // Runs after the planting, which gives the family no retail price, and before the adapter
        // is made, so the adapter reads the value of this case.
        store().exec("update family set retailPrice = ?1", {Value(c.retailBefore)});
        oApp->set("cFamilyPriceType", Value(c.rule));
        oApp->set("cWebApp", Value(c.webApp));
        auto f = family();
        ASSERT_TRUE(seekKey(*f, 1));
        EXPECT_EQ(f->updateFamilyPrice(), c.changed);
        const Prices got = pricesOf(*f);
        EXPECT_EQ(got.base, c.want.base);
        EXPECT_EQ(got.min, c.want.min);
        EXPECT_EQ(got.max, c.want.max);
        EXPECT_EQ(got.sale, c.want.sale);
        EXPECT_EQ(got.retail, c.want.retail);
        // The prices stand in the row as unsaved edits. They are dropped here, before the next
        // round deletes the rows underneath.
        f->cancel();
    }
}

TEST_F(Family, PriceLeavesCoursesNewRowsAndReentryAlone)
{
    plantPricedMembers(*this);
    // The same priced members would change an ordinary family, so a base price still at 0 shows
    // that the course flag alone stopped the call.
    store().exec("update family set course = ?1", {Value(true)});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    EXPECT_FALSE(f->updateFamilyPrice());
    EXPECT_EQ(pricesOf(*f).base, 0);
    // A new row has no stored members to take a price from, so the call is turned away before it
    // can edit anything.
    f->new_();
    EXPECT_FALSE(f->updateFamilyPrice()) << "not stored yet";
    f->cancel();

    // A second call while one runs: from a member read, as a script hook might.
    store().exec("update family set course = ?1", {Value(false)});
    // The flag was changed by SQL behind the adapter, so the rows are read again before the seek;
    // otherwise the row might still say course.
    ASSERT_GE(f->query(), 0);
    ASSERT_TRUE(seekKey(*f, 1));
    // Starts as true so that false at the end proves two things: the handler ran, and the inner
    // call was refused.
    bool inner = true;
    auto* view = qobject_cast<bkwFamilyProductCursorAdapter*>(f->getObjectRef(QStringLiteral("familyProduct")));
    ASSERT_NE(view, nullptr);
    // The member view reports progress while the family reads through it, which puts the handler
    // inside the running updateFamilyPrice(). The check on lUpdatingFamilyPrice() keeps it from
    // calling at other times, and empty texts are ignored.
    QObject::connect(view, &bkRecordInterface::progressStatus, view, [&](const QString& s) {
        if (!s.isEmpty() && f->lUpdatingFamilyPrice()) inner = f->updateFamilyPrice();
    });
    // The refused inner call must not upset the outer one, which still answers true, clears its
    // running flag and ends with the sale price of 18.
    EXPECT_TRUE(f->updateFamilyPrice());
    EXPECT_FALSE(inner);
    EXPECT_FALSE(f->lUpdatingFamilyPrice());
    EXPECT_EQ(pricesOf(*f).sale, 18);
}

TEST_F(Family, SaveRunsThePriceAndSetsTheCounts)
{
    plantPricedMembers(*this);
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(3)}});
    put(*this, "photo", 1, {{"parent", Value("FAMILY")}, {"fk", Value(1)}, {"imageSource", Value("a.jpg")}});
    put(*this, "photo", 2, {{"parent", Value("FAMILY")}, {"fk", Value(1)}, {"imageSource", Value("b.jpg")}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    // Two kinds of value come out of one save: the prices are worked out before the row is written
    // and are stored with it, while the counts are put into the row afterwards and stay pending.
    ASSERT_TRUE(f->save());
    EXPECT_EQ(f->getValue(QStringLiteral("memberCount")).toInt(), 3);
    EXPECT_EQ(f->getValue(QStringLiteral("categoryCount")).toInt(), 1);
    EXPECT_EQ(f->getValue(QStringLiteral("imageCount")).toInt(), 2);
    EXPECT_TRUE(f->getValue(QStringLiteral("descriptionEmpty")).toBool());
    EXPECT_EQ(amount("select salePrice from family where pk = 1").toDouble(), 18) << "the price is stored";
    // The table still has the old count at this point although the row already says 3;
    // cursorClose() below lets the row go and writes it.
    EXPECT_EQ(stored("select memberCount from family where pk = 1").toInt(), 0) << "the counts wait for the row to go";
    f->cursorClose();
    EXPECT_EQ(stored("select memberCount from family where pk = 1").toInt(), 3);
    // Writing the counts late does not disturb the stamp that the save itself gave.
    EXPECT_EQ(savedAt(*this, "family", 1), catalogtest::at(15, 4, 5));
}

TEST_F(Family, PriceFromAJoiningProduct)
{
    auto f = family();
    // Works on two loose records, so neither the member rows nor the store take part; only the
    // adapter's rule and the settings matter.
    struct Case {
        bool maintain;
        const char* rule;
        double familyBase, productBase, familyRetail, productRetail;
        bool changed;
        double base, retail;
    };
    // A family base of 0 means empty and takes the product's 12, even under LOWEST. After that
    // LOWEST replaces 15 by 12 but keeps 10, and HIGHEST replaces 10 by 12. A product retail price
    // of 14 fills an empty one when it is above the family's base of 10, but not when the base is
    // 14 too, and it never replaces the 9 already there.
    const Case cases[] = {
        {false, "LOWEST", 0, 12, 0, 0, false, 0, 0},
        {true, "LOWEST", 0, 12, 0, 0, true, 12, 0},
        {true, "LOWEST", 15, 12, 0, 0, true, 12, 0},
        {true, "LOWEST", 10, 12, 0, 0, false, 10, 0},
        {true, "HIGHEST", 10, 12, 0, 0, true, 12, 0},
        {true, "LOWEST", 10, 12, 0, 14, true, 10, 14},
        {true, "LOWEST", 10, 12, 9, 14, false, 10, 9},  // a retail price is kept
        {true, "LOWEST", 14, 16, 0, 14, false, 14, 0},  // equal to the base price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.familyBase) + " " + c.rule);
        oApp->set("lAutoMaintainFamilyPrice", Value(c.maintain));
        oApp->set("cFamilyPriceType", Value(c.rule));
        auto fam = bk::Record::make();
        fam->set("basePrice", Value(money(c.familyBase)));
        fam->set("retailPrice", Value(money(c.familyRetail)));
        auto prod = bk::Record::make();
        prod->set("basePrice", Value(money(c.productBase)));
        // A zero is left out rather than set, so the cases without a retail price also cover a
        // product record that lacks the property.
        if (c.productRetail) prod->set("retailPrice", Value(money(c.productRetail)));
        EXPECT_EQ(f->updatePriceFromProduct(fam, prod), c.changed);
        EXPECT_EQ(bk::catalog::money(fam->get("basePrice")).toDouble(), c.base);
        EXPECT_EQ(bk::catalog::money(fam->get("retailPrice")).toDouble(), c.retail);
    }
}

namespace {
// A category picker of a form: remembers what it was told to select.
class Picker : public QObject {
    Q_OBJECT
public:
    // A list keeps order and repeats, so comparing it with {3, 4} also shows that each category
    // was picked once and in that order.
    QList<qint64> selected;
    // Invokable because the adapter is handed a plain QObject and can reach this method only by
    // name.
    Q_INVOKABLE void selectByFK(qint64 key) { selected << key; }
};

// A loose record with just the key and the family key, not backed by a stored row. A family key of
// 0 stands for a product outside any family.
bk::RecordPtr productRecord(int64_t pk, int64_t fkFamily)
{
    auto p = bk::Record::make();
    p->set("pk", Value(pk));
    p->set("fkFamily", Value(fkFamily));
    return p;
}

int64_t count(CatalogWorld& w, const std::string& table, const std::string& where)
{
    return w.stored("select count(*) from " + table + " where " + where).toInt();
}
} // namespace

TEST_F(Family, TakeOverOfFieldValues)
{
    // "None" padded with blanks counts as an empty value for googleGender, so the product's value
    // may replace it. The two flags start opposite to the product's, to test both directions.
    put(*this, "family", 1,
        {{"googleGender", Value("None  ")}, {"taxable", Value(false)}, {"featured", Value(true)},
         {"name", Value("Tee")}, {"description", Value("")}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    auto other = productRecord(50, 2);
    // Product 50 names family 2 while the current row is 1. The record is refused and must stay
    // unmarked, or a later call with the right family would be skipped.
    EXPECT_FALSE(f->updateFromProduct(other)) << "a product of another family";
    EXPECT_FALSE(other->hasProperty("isFamilyUpdated"));

    auto p = productRecord(50, 1);
    p->set("googleGender", Value("female"));
    p->set("taxable", Value(true));
    p->set("featured", Value(false));
    p->set("name", Value("Blue Tee"));
    p->set("description", Value("<p>Soft</p>"));
    p->set("basePrice", Value(money(12)));
    // The family is saved within the call, so the checks below read the table directly without
    // closing the adapter.
    EXPECT_TRUE(f->updateFromProduct(p));
    EXPECT_TRUE(p->get("isFamilyUpdated").toBool());
    EXPECT_EQ(trimmed(stored("select googleGender from family where pk = 1")), "female");
    EXPECT_TRUE(stored("select taxable from family where pk = 1").toBool()) << "a flag is switched on";
    EXPECT_TRUE(stored("select featured from family where pk = 1").toBool()) << "never off";
    EXPECT_EQ(text("select name from family where pk = 1"), "Tee");
    EXPECT_EQ(text("select description from family where pk = 1"), "<p>Soft</p>");
    EXPECT_EQ(amount("select basePrice from family where pk = 1").toDouble(), 0)
        << "an empty base price is left to the price rule";
    EXPECT_EQ(savedAt(*this, "family", 1), catalogtest::at(15, 4, 5));

    // Done once per record object.
    store().exec("update family set googleGender = 'None'", {});
    // The SQL update went past the adapter, so the rows are read again and family 1 is made
    // current anew.
    ASSERT_GE(f->query(), 0);
    ASSERT_TRUE(seekKey(*f, 1));
    // The mark set by the first call makes this one answer true without copying: the record still
    // says female, yet the table keeps None.
    EXPECT_TRUE(f->updateFromProduct(p));
    f->cursorClose();
    EXPECT_EQ(trimmed(stored("select googleGender from family where pk = 1")), "None");
    EXPECT_EQ(f->getUpdateFields().split(QLatin1Char(',')).size(), 22);
    EXPECT_TRUE(f->getUpdateFields().startsWith(QStringLiteral("basePrice,containerCode,description")));
}

TEST_F(Family, TakeOverOfLinksImagesAndCustomFields)
{
    // The pictures live in a folder of the test's own directory, and only shirt.jpg really exists
    // there; other.jpg is a name in the image rows without a file behind it.
    const std::string folder = dir.file("Source Images");
    std::filesystem::create_directories(folder);
    {
        QFile shirt(QString::fromStdString(folder + "/shirt.jpg"));
        ASSERT_TRUE(shirt.open(QIODevice::WriteOnly));
        shirt.write("jpeg bytes");
    }
    oApp->set("cSourceImagesFolder", Value(folder));
    put(*this, "family", 1, {{"name", Value("Tee")}});
    // Family 1 and product 50 share category 3, and the product also has 4. Taking over adds just
    // 4 for the family, making two links, and removes both of the product's. Product 51 has a link
    // to 4 as well, which must stay because the removal goes by product and not by category.
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(3)}});
    put(*this, "CatLink", 2, {{"parent", Value("PRODUCT")}, {"fkParent", Value(50)}, {"fkCategory", Value(3)}});
    put(*this, "CatLink", 3, {{"parent", Value("PRODUCT")}, {"fkParent", Value(50)}, {"fkCategory", Value(4)}});
    put(*this, "CatLink", 4, {{"parent", Value("PRODUCT")}, {"fkParent", Value(51)}, {"fkCategory", Value(4)}});
    for (int64_t i = 1; i <= 3; ++i)
        put(*this, "photo", i,
            {{"parent", Value("PRODUCT")}, {"fk", Value(50)}, {"ordinal", Value(i)},
             {"imageSource", Value(i == 1 ? "shirt.jpg" : "other.jpg")}});
    put(*this, "CustomField", 1,
        {{"parent", Value("PRODUCT")}, {"fkParent", Value(50)}, {"name", Value("Fabric")}, {"text", Value("Cotton")}});

    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    auto p = productRecord(50, 1);
    EXPECT_TRUE(f->updateFromProduct(p));
    EXPECT_EQ(count(*this, "CatLink", "parent = 'FAMILY' and fkParent = 1"), 2) << "one new link";
    EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT' and fkParent = 50"), 0) << "both product links go";
    EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT' and fkParent = 51"), 1);
    EXPECT_EQ(count(*this, "photo", "parent = 'FAMILY' and fk = 1"), 3);
    EXPECT_EQ(count(*this, "CustomField", "parent = 'FAMILY' and fkParent = 1"), 1);
    // The record is given the name of a copy made from its first image. The original file has to
    // stay as well, since the family's image row takes over the old name.
    const std::string swap = p->get("photoImageSource").toString();
    EXPECT_NE(swap, "shirt.jpg") << "a copy under a new name";
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + swap));
    EXPECT_TRUE(std::filesystem::exists(folder + "/shirt.jpg"));
    EXPECT_TRUE(p->get("photoChanged").toBool());
    // The new category and image counts are still held in the row, and closing writes them before
    // they are read by SQL.
    f->cursorClose();
    EXPECT_EQ(stored("select categoryCount from family where pk = 1").toInt(), 2);
    EXPECT_EQ(stored("select imageCount from family where pk = 1").toInt(), 3);

    // A missing source file skips only the swap copy.
    put(*this, "photo", 9, {{"parent", Value("PRODUCT")}, {"fk", Value(51)}, {"imageSource", Value("gone.jpg")}});
    // Called directly, addImagesFromProduct() does not ask for a matching family: this product has
    // none and its image is still taken, which brings the family from 3 images to 4. Only the swap
    // name is left unset.
    auto q = productRecord(51, 0);
    auto g = family();
    ASSERT_TRUE(seekKey(*g, 1));
    EXPECT_TRUE(g->addImagesFromProduct(q));
    EXPECT_FALSE(q->hasProperty("photoImageSource"));
    EXPECT_EQ(count(*this, "photo", "parent = 'FAMILY' and fk = 1"), 4);
    EXPECT_FALSE(g->addImagesFromProduct(productRecord(52, 0))) << "no image";
}

TEST_F(Family, PickedCategoriesLeaveTheProductAtTheFamilySave)
{
    put(*this, "family", 1, {{"name", Value("Tee")}});
    put(*this, "CatLink", 2, {{"parent", Value("PRODUCT")}, {"fkParent", Value(50)}, {"fkCategory", Value(3)}});
    put(*this, "CatLink", 3, {{"parent", Value("PRODUCT")}, {"fkParent", Value(50)}, {"fkCategory", Value(4)}});
    // Shared by the three calls of this test and never emptied, so its list is compared after the
    // first call only.
    Picker picker;
    {
        // The form is cancelled, then let go without a save.
        auto f = family();
        ASSERT_TRUE(seekKey(*f, 1));
        // With a picker the categories are passed to the form and nothing is written, hence the
        // answer false. The adapter just remembers that product 50 should lose its links at the
        // next save.
        EXPECT_FALSE(f->addCategoriesFromProduct(50, &picker));
        EXPECT_EQ(picker.selected, (QList<qint64>{3, 4}));
        EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT'"), 2) << "kept until the family is saved";
        // Cancel must also forget the remembered product. If it did not, the save on the next line
        // would delete links for a choice the user had withdrawn.
        f->cancel();
        ASSERT_TRUE(f->save());
        EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT'"), 2) << "a cancel keeps them";
        // Remembers the product once more and then leaves the block, so the adapter is destroyed
        // while the removal is still waiting. Destruction must not carry it out.
        EXPECT_FALSE(f->addCategoriesFromProduct(50, &picker));
    }
    EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT'"), 2) << "a release without a save keeps them";
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    EXPECT_FALSE(f->addCategoriesFromProduct(50, &picker));
    // This time nothing comes between the pick and the save, so the product's two links go. No
    // family link appears, because the picker here only records keys.
    ASSERT_TRUE(f->save());
    EXPECT_EQ(count(*this, "CatLink", "parent = 'PRODUCT'"), 0);
    EXPECT_EQ(count(*this, "CatLink", "parent = 'FAMILY'"), 0) << "the form writes the family's links";
}

TEST_F(Family, DeleteCascadeKeepsTheMembers)
{
    put(*this, "family", 1, {{"name", Value("Tee")}});
    put(*this, "family", 2, {{"name", Value("Cap")}});
    put(*this, "product", 10, {{"fkFamily", Value(1)}});
    put(*this, "product", 20, {{"fkCollectionType", Value(1)}});
    // Both families get one row in each of the four tables, with the row's key equal to the
    // family's, so "pk = 2" below finds what belongs to the other family.
    for (int64_t owner : {1, 2}) {
        put(*this, "CatLink", owner, {{"parent", Value("FAMILY")}, {"fkParent", Value(owner)}, {"fkCategory", Value(3)}});
        put(*this, "photo", owner, {{"parent", Value("FAMILY")}, {"fk", Value(owner)}});
        put(*this, "CustomField", owner, {{"parent", Value("FAMILY")}, {"fkParent", Value(owner)}});
        put(*this, "collProdLink", owner,
            {{"parent", Value("FAMILY")}, {"fkParent", Value(owner)}, {"fkCollectionProduct", Value(20)}});
    }
    // Its fkParent equals the deleted family's key but its parent is PRODUCT, so a cascade that
    // matched on the number alone would take it too.
    put(*this, "CatLink", 9, {{"parent", Value("PRODUCT")}, {"fkParent", Value(1)}, {"fkCategory", Value(3)}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    ASSERT_TRUE(f->delete_()) << f->cErrorText().toStdString();
    EXPECT_EQ(count(*this, "family", "1 = 1"), 1);
    for (const char* t : {"CatLink", "photo", "CustomField", "collProdLink"}) {
        SCOPED_TRACE(t);
        // The image table calls its owner column fk, the other three call it fkParent.
        const std::string owner = std::string(t) == "photo" ? "fk" : "fkParent";
        EXPECT_EQ(count(*this, t, "parent = 'FAMILY' and " + owner + " = 1"), 0);
        EXPECT_EQ(count(*this, t, "pk = 2"), 1) << "the other family's rows stay";
    }
    EXPECT_EQ(count(*this, "CatLink", "pk = 9"), 1) << "a product with the same key keeps its link";
    // Members are not part of the cascade: the product stays and even keeps the key of the family
    // that is gone.
    EXPECT_EQ(stored("select fkFamily from product where pk = 10").toInt(), 1);
}


TEST_F(Family, DeleteTakesEveryImageAndItsFiles)
{
    const std::string sources = dir.file("Source Images"), resized = dir.file("Resized Images");
    std::filesystem::create_directories(sources);
    std::filesystem::create_directories(resized);
    // The folders are set with a closing slash here and without one in the take-over test, so both
    // spellings are in use.
    oApp->set("cSourceImagesFolder", Value(sources + "/"));
    oApp->set("cResizedImagesFolder", Value(resized + "/"));
    const auto file = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg bytes");
    };
    // The image table's delete moves on to the next image; every one must go.
    for (const int images : {3, 4}) {
        // If the loop moved on once more after each delete, it would leave image 2 of three, and
        // images 2 and 4 of four. An odd and an even number cover both ways for the loop to end.
        SCOPED_TRACE(images);
        put(*this, "family", 1, {{"name", Value("Tee")}});
        put(*this, "family", 2, {{"name", Value("Cap")}});
        for (int i = 1; i <= images; ++i) {
            const std::string name = "tee" + std::to_string(i) + ".jpg";
            put(*this, "photo", i,
                {{"parent", Value("FAMILY")}, {"fk", Value(1)}, {"ordinal", Value(i)}, {"imageSource", Value(name)},
                 {"imageName", Value(name)}});
            // Each image has a source file and a resized file of the same name, and both have to
            // go with its row.
            file(sources + "/" + name);
            file(resized + "/" + name);
        }
        put(*this, "photo", 99,
            {{"parent", Value("FAMILY")}, {"fk", Value(2)}, {"ordinal", Value(1)}, {"imageSource", Value("cap.jpg")}});
        file(sources + "/cap.jpg");

        auto f = family();
        ASSERT_TRUE(seekKey(*f, 1));
        ASSERT_TRUE(f->delete_()) << f->cErrorText().toStdString();
        EXPECT_EQ(count(*this, "photo", "fk = 1"), 0);
        EXPECT_EQ(count(*this, "photo", "pk = 99"), 1) << "the other family keeps its image";
        // Gathers the names left in both folders. The other family's picture was written to the
        // source folder only, so exactly one cap.jpg may remain.
        std::vector<std::string> left;
        for (const std::string& folder : {sources, resized})
            for (const auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"cap.jpg"});

        // The adapter goes first, so it holds no row when the tables are emptied by SQL for the
        // next round.
        f.reset();
        store().exec("delete from family", {});
        store().exec("delete from photo", {});
        std::filesystem::remove(sources + "/cap.jpg");
    }
}

TEST_F(Family, WebSaveWritesBackOptionKeysAndUrl)
{
    put(*this, "family", 1, {{"active", Value(true)}, {"doNotHideZeroQty", Value(false)}, {"url", Value("/old/")}});
    // Stands for the copy of the family that was sent to the web and comes back with option keys
    // filled in. It differs from the stored row in active and doNotHideZeroQty, so a value that is
    // copied can be told from one left as it was.
    auto local = bk::Record::make();
    local->set("webFKOptionSet", Value(int64_t(71)));
    local->set("webFKOption1", Value(int64_t(81)));
    local->set("attribute1Values", Value("Red,Blue"));
    local->set("doNotHideZeroQty", Value(true));
    local->set("active", Value(false));
    auto web = catalogtest::webObject({{"nWebPK", qint64(900)}, {"cURL", QStringLiteral("/blue-tee/")}});
    // saveSync() receives only the web object and finds the local record through this property,
    // while the web key and the URL are properties of the web object itself.
    web->setProperty("oLocalRecord", QVariant::fromValue(local));
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    f->saveSync(web.get());
    EXPECT_EQ(f->getValue(QStringLiteral("webFKOptionSet")).toInt(), 71);
    EXPECT_EQ(f->getValue(QStringLiteral("webFKOption1")).toInt(), 81);
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("attribute1Values"))), "Red,Blue");
    EXPECT_FALSE(f->getValue(QStringLiteral("active")).toBool()) << "handed back inactive";
    EXPECT_TRUE(f->getValue(QStringLiteral("doNotHideZeroQty")).toBool());
    EXPECT_EQ(f->getValue(QStringLiteral("productNumber")).toInt(), 900);
    EXPECT_EQ(trimmed(f->getValue(QStringLiteral("url"))), "/blue-tee/");
    f->cursorClose();
    EXPECT_EQ(stored("select webFKOptionSet from family where pk = 1").toInt(), 71);
    // A sync result is stored without touching lastSave. A new stamp could make the family look
    // changed since its sync and so due once more.
    EXPECT_TRUE(savedAt(*this, "family", 1).isEmpty()) << "no save stamp";

    // The first round left the stored flag on and the record now says off. With this setting the
    // flag is not copied, so it must still be on afterwards.
    oWebApp->set("lDoNotTrackPreorderInventory", Value(true));
    local->set("doNotHideZeroQty", Value(false));
    auto g = family();
    ASSERT_TRUE(seekKey(*g, 1));
    g->saveSync(web.get());
    EXPECT_TRUE(g->getValue(QStringLiteral("doNotHideZeroQty")).toBool()) << "not written";
}

TEST_F(Family, LookUpsByKey)
{
    put(*this, "family", 1,
        {{"basePrice", Value(12.5)}, {"productNumber", Value(300)}, {"doNotHideZeroQty", Value(true)},
         {"fkCollectionProduct", Value(77)}});
    put(*this, "family", 2, {{"fkCollectionProduct", Value(0)}});
    put(*this, "product", 77, {{"productNumber", Value(901)}});
    // The lookups that take a key run before any seek, so they must not lean on the current row.
    // Key 9 does not exist and gives zero or false rather than an error.
    auto f = family();
    EXPECT_EQ(f->getPrice(1), money(12.5));
    EXPECT_EQ(f->getPrice(9), money(0));
    EXPECT_EQ(f->getProductNumber(1), 300);
    EXPECT_EQ(f->getProductNumber(9), 0);
    EXPECT_TRUE(f->doNotHideZeroQty(1));
    EXPECT_FALSE(f->doNotHideZeroQty(9));
    // Takes two steps: family 1 points to product 77, and the web number of that product is 901. A
    // family without a collection product gives 0, just like a family that does not exist.
    EXPECT_EQ(f->getCollectionProductWebPK(1), 901);
    EXPECT_EQ(f->getCollectionProductWebPK(2), 0);
    EXPECT_EQ(f->getCollectionProductWebPK(9), 0);
    // Without an argument the method works from the current row, so a seek has to come first.
    ASSERT_TRUE(seekKey(*f, 1));
    EXPECT_EQ(f->getCollectionProductWebPK(), 901) << "the current row";
}

TEST_F(Family, BrandNamesAndUpcsRefreshed)
{
    put(*this, "OEM", 3, {{"name", Value("Acme")}});
    // The four families cover a brand text that is out of date, one without a brand key, one that
    // is empty already, and one that is right.
    put(*this, "family", 1, {{"fkOEM", Value(3)}, {"oem", Value("Old")}});
    put(*this, "family", 2, {{"fkOEM", Value(0)}, {"oem", Value("Gone")}});
    put(*this, "family", 3, {{"fkOEM", Value(0)}, {"oem", Value("")}, {"upc", Value("")}});
    put(*this, "family", 4, {{"fkOEM", Value(3)}, {"oem", Value("Acme")}, {"upc", Value("111")}});
    // The first member has an empty UPC and must be passed over; the next one has 222, which is
    // taken before 333 is looked at.
    put(*this, "product", 10, {{"fkFamily", Value(3)}, {"upc", Value("")}});
    put(*this, "product", 11, {{"fkFamily", Value(3)}, {"upc", Value("222")}});
    put(*this, "product", 12, {{"fkFamily", Value(3)}, {"upc", Value("333")}});
    auto f = family();
    f->refreshOEMs();
    f->refreshUPCs();
    // Both refreshes use the same adapter, and closing it writes the last changed row before the
    // table is read.
    f->cursorClose();
    EXPECT_EQ(text("select oem from family where pk = 1"), "Acme");
    EXPECT_EQ(text("select oem from family where pk = 2"), "") << "no brand key: the text goes";
    EXPECT_FALSE(savedAt(*this, "family", 2).isEmpty());
    EXPECT_EQ(text("select upc from family where pk = 3"), "222") << "the first member with one";
    EXPECT_EQ(text("select upc from family where pk = 4"), "111");
    // Brand and UPC of family 4 were right already. Leaving it unstamped keeps an unchanged family
    // from becoming due for the web.
    EXPECT_TRUE(savedAt(*this, "family", 4).isEmpty()) << "nothing changed";
}

TEST_F(Family, IsInCategory)
{
    put(*this, "family", 1, {{"name", Value("Tee")}});
    // The link holds the category's whole path behind leading blanks, with a colon between parent
    // and child.
    put(*this, "CatLink", 1,
        {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(5)},
         {"categoryName", Value("     Apparel:Shirts")}});
    put(*this, "CatLink", 2, {{"parent", Value("PRODUCT")}, {"fkParent", Value(1)}, {"fkCategory", Value(6)}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    // A number is matched against the category key of the family's own links, so category 6,
    // linked to a product with the same key 1, does not count.
    EXPECT_TRUE(f->isInCategory(QVariant(qint64(5))));
    EXPECT_FALSE(f->isInCategory(QVariant(qint64(6)))) << "a product's link";
    // With the second argument true, a name higher up in the path is enough, in any letter case;
    // without it "apparel" does not match "Apparel:Shirts".
    EXPECT_TRUE(f->isInCategory(QVariant(QStringLiteral("apparel")), true));
    EXPECT_FALSE(f->isInCategory(QVariant(QStringLiteral("apparel"))));
}

TEST_F(Family, GridViewOfTheFamilies)
{
    put(*this, "family", 1,
        {{"name", Value("Tee")}, {"url", Value("/tee/")}, {"memberCount", Value(4)}, {"sku", Value("T")}});
    // A URL longer than the grid's column, to show that it is cut there to 150 characters.
    put(*this, "family", 2, {{"name", Value("Cap")}, {"url", Value(std::string(200, 'u'))}});
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(2)}, {"fkCategory", Value(9)}});
    auto g = make<bkwFamilyGridCursorAdapter>();
    ASSERT_EQ(g->query(), 2) << g->cErrorText().toStdString();
    ASSERT_TRUE(g->seek(Value(int64_t(1)), QStringLiteral("pk")));
    // The grid's url has a fixed width of 150: the 5 characters of "/tee/" are followed by 145
    // blanks.
    EXPECT_EQ(g->getValue(QStringLiteral("url")).toString(), "/tee/" + std::string(145, ' '));
    // Both fields accept an edit, but only sku belongs to what the grid saves. A memberCount of 9
    // written back would falsify a count that the family's own save works out.
    g->replace(QStringLiteral("memberCount"), Value(9));
    g->replace(QStringLiteral("sku"), Value("T2"));
    ASSERT_TRUE(g->save());
    EXPECT_EQ(stored("select memberCount from family where pk = 1").toInt(), 4) << "not written back";
    EXPECT_EQ(text("select sku from family where pk = 1"), "T2");
    ASSERT_TRUE(g->seek(Value(int64_t(2)), QStringLiteral("pk")));
    EXPECT_EQ(g->getValue(QStringLiteral("url")).toString(), std::string(150, 'u'));
    // The category filter takes effect with the next query() and leaves family 2, the one with a
    // link to category 9.
    g->setProperty("nFKCategory", 9);
    EXPECT_EQ(g->query(), 1);
    const QVariantList grid = g->aGridColumns();
    ASSERT_EQ(grid.size(), 6);
    EXPECT_EQ(grid[4].toList()[1].toString(), QStringLiteral("# Members"));
    EXPECT_EQ(grid[4].toList()[4].toString(), QStringLiteral("mbrCount"));
    EXPECT_EQ(grid[5].toList()[4].toString(), QStringLiteral("productNo"));
}

TEST_F(Family, RestrictedThroughALinkedCategoryOrItsAncestor)
{
    put(*this, "category2", 1, {{"name", Value("Adults")}, {"isRestricted", Value(true)}, {"webFKTree", Value(1)}});
    // The restriction sits on the parent category alone, so family 1 can be found restricted only
    // by following fkParent from Knives up to Adults.
    put(*this, "category2", 2, {{"name", Value("Knives")}, {"fkParent", Value(1)}, {"webFKTree", Value(1)}});
    put(*this, "category2", 3, {{"name", Value("Toys")}, {"webFKTree", Value(1)}});
    put(*this, "family", 1, {{"name", Value("Blade")}});
    put(*this, "family", 2, {{"name", Value("Ball")}});
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(2)}});
    put(*this, "CatLink", 2, {{"parent", Value("FAMILY")}, {"fkParent", Value(2)}, {"fkCategory", Value(3)}});
    // Links a product with key 2 to the restricted category. Family 2 has the same key and must
    // not be taken for it.
    put(*this, "CatLink", 3, {{"parent", Value("PRODUCT")}, {"fkParent", Value(2)}, {"fkCategory", Value(1)}});
    auto f = family();
    EXPECT_TRUE(f->isRestricted(1));
    EXPECT_FALSE(f->isRestricted(2));
    ASSERT_TRUE(seekKey(*f, 1));
    EXPECT_TRUE(f->isRestricted());
}

// Legacy subcategories: a family answers from its own links, a member
// product from its family's, a stand-alone product from its own.
TEST_F(Family, LegacySubcategoryQuestionOfFamiliesAndProducts)
{
    put(*this, "family", 1, {{"name", Value("Tee")}});
    put(*this, "product", 10, {{"fkFamily", Value(1)}, {"sku", Value("TEE-S")}});
    put(*this, "product", 11, {{"fkFamily", Value(0)}, {"sku", Value("CAP")}});
    put(*this, "SubcatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkSubcategory", Value(4)}});
    put(*this, "SubcatLink", 2, {{"parent", Value("PRODUCT")}, {"fkParent", Value(11)}, {"fkSubcategory", Value(5)}});
    // The member product has a link of its own to subcategory 5, which has to be ignored because
    // its family has no such link.
    put(*this, "SubcatLink", 3, {{"parent", Value("PRODUCT")}, {"fkParent", Value(10)}, {"fkSubcategory", Value(5)}});
    auto f = family();
    ASSERT_TRUE(seekKey(*f, 1));
    EXPECT_TRUE(f->isInSubcategory(QVariant(qint64(4))));
    EXPECT_FALSE(f->isInSubcategory(QVariant(qint64(5))));

    // The pointer owns the object as a plain QObject; p below is a second view of it, valid as
    // long as made lives.
    std::unique_ptr<QObject> made(bkObjectFactory::instance().make(QStringLiteral("product")));
    auto* p = qobject_cast<bkwCursorAdapter*>(made.get());
    ASSERT_NE(p, nullptr);
    p->setProperty("lAllProducts", true);
    ASSERT_GE(p->query(), 0);
    struct Case {
        qint64 product, subcategory;
        bool linked;
    };
    // Product 10 belongs to family 1, so it answers yes for 4, the family's link, and no for 5,
    // its own. Product 11 stands alone, so its own link to 5 counts and 4 does not.
    for (const Case& c : {Case{10, 4, true}, Case{10, 5, false}, Case{11, 5, true}, Case{11, 4, false}}) {
        // Puts both numbers into one trace value: product 10 with subcategory 4 shows as 1004.
        SCOPED_TRACE(c.product * 100 + c.subcategory);
        ASSERT_TRUE(seekKey(*p, c.product));
        bool answer = false;
        // The factory decides the product class, so the method is called by name. invokeMethod()
        // itself answers false if no method fits the name and the QVariant argument, which is
        // asserted apart from the result in answer.
        ASSERT_TRUE(QMetaObject::invokeMethod(p, "isInSubcategory", Q_RETURN_ARG(bool, answer),
                                              Q_ARG(QVariant, QVariant(c.subcategory))));
        EXPECT_EQ(answer, c.linked) << "a member answers from its family's links";
    }
}

#include "bkwFamilyCursorAdapterTest.moc"
