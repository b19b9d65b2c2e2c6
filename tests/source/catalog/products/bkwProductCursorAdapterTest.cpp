// The product table on the native back end: record, select, save rules,
// quantities, SKUs and look-ups.

#include "ProductCases.h"

#include "../base/NativeCatalog.h"
#include "../support/CatalogRecorders.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkRuntimeError.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "SqliteDatabase.h"

#include <cmath>
#include <optional>

using namespace productstest;

namespace {

// Fixture for the product table. A test plants rows straight into the store, gets an adapter on
// them through product() or at(), acts on it, and then checks either the adapter's current row or,
// through column(), what was really written.
class ProductTable : public catalogtest::CatalogBase {
protected:
    // Each call makes a new adapter with no query run yet, so a test can set its selection
    // properties first.
    Product product() { return make<bkwProductCursorAdapter>(); }
    // The product's row after a fresh query, pointer on it.
    Product at(int64_t pk)
    {
        // The wider selection has to be set before the query: without it a family member is left
        // out and the seek fails. Because the adapter is new, the row is read as the table holds
        // it now, not as an earlier adapter left it.
        auto p = product();
        p->setLAllProducts(true);
        p->query();
        EXPECT_TRUE(p->seek(bk::Value(pk), QStringLiteral("pk")));
        return p;
    }
    // Reads past the adapters' cursors, so a value still waiting in a cursor does not pass for a
    // stored one. The field name goes into the command as text, so pass a plain column name.
    bk::Value column(int64_t pk, const std::string& field)
    {
        return stored("select " + field + " from product where pk = " + std::to_string(pk));
    }
};

} // namespace

// These three bodies come from ProductCases.h and also run on the server fixture. A change to one
// of them has to hold on both back ends.
TEST_F(ProductTable, DueRuleOnTheNativeFile) { dueRuleOnTheBackEnd(*this); }
TEST_F(ProductTable, SkuLookupsAreExact) { skuLookups(*this); }
TEST_F(ProductTable, SetOrdinalsReadsTheStoredOrdinals) { setOrdinalsFromTheTable(*this); }

// The default selection leaves out family members unless alwaysSyncAsProduct is set. Changing
// lAllProducts closes the cursor, and a category filter goes by the links of the product itself.
TEST_F(ProductTable, SelectKeepsMembersOutAndCountsOnlyProductLinks)
{
    // Row 2 is the one left out by default. Row 3 has the same family but also the sync flag, and
    // row 4 is a collection, which is not a member.
    plant(*this, {{1, "ALONE", {}},
                  {2, "MEMBER", {{"fkFamily", bk::Value(9)}}},
                  {3, "MEMBER-SYNCED", {{"fkFamily", bk::Value(9)}, {"alwaysSyncAsProduct", bk::Value(true)}}},
                  {4, "COLLECTION", {{"fkCollectionType", bk::Value(1)}}}});
    auto p = product();
    p->query();
    EXPECT_EQ(skus(*p), (std::set<std::string>{"ALONE", "MEMBER-SYNCED", "COLLECTION"}));

    // False is already the value, so the open cursor survives. The change to true closes it, and
    // the next count sees all 4 rows.
    p->setLAllProducts(false);
    EXPECT_TRUE(p->isOpen()) << "the same value keeps the cursor";
    p->setLAllProducts(true);
    EXPECT_FALSE(p->isOpen());
    EXPECT_EQ(skus(*p).size(), 4u);

    // Both links point to category 50, one from product 1 and one from family 9, which owns rows 2
    // and 3. With lAllProducts on, the members could be selected, so their absence comes from the
    // link rule alone.
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(50)});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("FAMILY"), bk::Value(9), bk::Value(50)});
    auto linked = product();
    linked->setLAllProducts(true);
    linked->setProperty("nFKCategory", qint64(50));
    linked->query();
    EXPECT_EQ(skus(*linked), (std::set<std::string>{"ALONE"})) << "a family's links select no member";
}

TEST_F(ProductTable, TagsAndGridColumns)
{
    // Two rows share quantity 12, so the name has to decide between them: 3 (row 2), then 12 with
    // Alpha (row 3), then 12 with zeta (row 1).
    plant(*this, {{1, "B", {{"quantity", bk::Value(12)}, {"name", bk::Value("zeta")}}},
                  {2, "A", {{"quantity", bk::Value(3)}, {"name", bk::Value("Beta")}}},
                  {3, "C", {{"quantity", bk::Value(12)}, {"name", bk::Value("Alpha")}}}});
    auto p = product();
    p->query();
    EXPECT_EQ(p->tagCount(), 15);
    p->setOrder(QStringLiteral("quantity"));
    std::vector<int64_t> order;
    for (p->goTop(); !p->eof(); p->skip(1)) order.push_back(p->getPK());
    EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 1})) << "by quantity, then by name";
    // The seek names its own tag, so it finds the SKU although the cursor is ordered by quantity.
    EXPECT_TRUE(p->seek(bk::Value("B"), QStringLiteral("sku")));
    EXPECT_EQ(p->getPK(), 1);

    // A grid column is itself a list: element 0 is the field and element 1 the caption. The
    // captions are joined so that one comparison covers both the texts and their order.
    auto captions = [](bkwProductCursorAdapter& t) {
        QStringList out;
        for (const QVariant& c : t.property("aGridColumns").toList()) out << c.toList().value(1).toString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(captions(*p), QStringLiteral("Active,SKU,UPC,Qty,Brand,Name"));
    // Both settings are in place before q is made, so the result does not depend on when an
    // adapter builds its columns. They add DS after Active and Web PK at the end.
    oWebApp->set("cWebPKType", bk::Value("C"));
    auto remote = bk::Record::make();
    remote->set("lDropShipEnabled", bk::Value(true));
    bk::GlobalScope config("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
    auto q = product();
    EXPECT_EQ(captions(*q), QStringLiteral("Active,DS,SKU,UPC,Qty,Brand,Name,Web PK"));
    // With the key type "C" the last column is bound to webPKC, which the caption alone would not
    // show.
    EXPECT_EQ(q->property("aGridColumns").toList().last().toList().value(0).toString(), QStringLiteral("webPKC"));
}

// Follows one row from its defaults through two saves. A quantity put in with replace() on the new
// row is stored, while one that arrives in a record is passed over.
TEST_F(ProductTable, NewRowDefaultsAndRecordWithoutQuantity)
{
    auto p = product();
    p->new_();
    // Character columns can come back padded with blanks, so the texts are trimmed before they are
    // compared.
    EXPECT_EQ(bk::rtrim(p->getValue(QStringLiteral("availability")).toString()), "available");
    EXPECT_EQ(bk::rtrim(p->getValue(QStringLiteral("unitOfMeasure")).toString()), "each");
    EXPECT_EQ(bk::rtrim(p->getValue(QStringLiteral("inventoryThresholdType")).toString()), "Quantity");
    EXPECT_EQ(p->getValue(QStringLiteral("fkFFLFee")).toInt(), 1);
    EXPECT_TRUE(p->getValue(QStringLiteral("taxable")).toBool());
    p->replace(QStringLiteral("sku"), bk::Value("NEW"));
    p->replace(QStringLiteral("quantity"), bk::Value(4));
    ASSERT_TRUE(p->save());
    const int64_t pk = p->getPK();

    // The record carries a field that must be written and one that must not: after the save the
    // name is new and the quantity is still 4, not 99.
    auto record = bk::Record::make();
    record->set("name", bk::Value("Renamed"));
    record->set("quantity", bk::Value(99));
    p->setRecord(record);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(column(pk, "name").toString(), "Renamed");
    EXPECT_EQ(column(pk, "quantity").toInt(), 4) << "the quantity moves only through saveQty";
    // An empty stamp shows that neither save counted as a quantity change. The time is accepted as
    // null or empty.
    EXPECT_TRUE(column(pk, "lastQtySave").isNull() || column(pk, "lastQtySave").isEmpty());
    // The quantity has to be passed over without taking it out of the record or changing it, since
    // the caller still holds the same object.
    EXPECT_EQ(record->get("quantity").toInt(), 99) << "the caller's record is left alone";
    EXPECT_TRUE(p->aFieldExportExclude().contains(QStringLiteral("BACKOFFICENAME")));
}

// The published quantity is the quantity on hand less a threshold, not below zero. The threshold
// is a fixed number or a percentage rounded up to a whole piece.
TEST_F(ProductTable, QuantityToPublishAndSavedThreshold)
{
    struct Case {
        const char* name;
        int quantity;
        const char* type;
        double percentage, threshold;
        bool doNotHide;
        double published;
    };
    // 15 percent of 7 is 1.05, held back as 2, which leaves 5. With doNotHideZeroQty a quantity of
    // 0 is taken as 9999: 1499.85 is held back as 1500, or the fixed 5 leaves 9994. For 3 less 10
    // the answer is 0. In doubles 100 * 0.07 lands just above 7, and rounding that up directly
    // would hold back 8 and publish 92 instead of 93.
    const Case cases[] = {
        {"7 with 15 percent", 7, "Percentage", 15, 0, false, 5},
        {"do not hide, 15 percent of 9999", 0, "Percentage", 15, 0, true, 9999 - 1500},
        {"do not hide, fixed threshold", 0, "Quantity", 0, 5, true, 9994},
        {"threshold above the quantity", 3, "Quantity", 0, 10, false, 0},
        {"whole percentage stays whole", 100, "Percentage", 7, 0, false, 93},
    };
    int64_t pk = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a key of its own, so the rows add up and row 1 is still there for the
        // check after the loop.
        ++pk;
        plant(*this, {{pk, k.name,
                       {{"quantity", bk::Value(k.quantity)}, {"inventoryThresholdType", bk::Value(k.type)},
                        {"inventoryThresholdPercentage", bk::Value(k.percentage)},
                        {"inventoryThreshold", bk::Value(k.threshold)}, {"doNotHideZeroQty", bk::Value(k.doNotHide)}}}});
        auto p = at(pk);
        EXPECT_DOUBLE_EQ(p->getQtyAvailableToSell(), k.published);
    }
    // Saving writes the worked-out percentage into inventoryThreshold, which was planted as 0: 15
    // percent of 7 becomes 2.
    auto p = at(1);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(column(1, "inventoryThreshold").toInt(), 2) << "1.05 rounds up";
}

// The numbers are chosen so that the stored threshold tells which branch ran: 15 percent of 7
// rounds up to 2, while any other type leaves the planted 3.
TEST_F(ProductTable, SavedThresholdFollowsTheTypeTrimmedInAnyCase)
{
    // The whole word has to match once blanks are trimmed and case is ignored. "Percent" with
    // three blanks fills the ten characters but is still another word, and so is a text with a
    // leading tab. The last two hold letters outside ASCII, one of which grows to two letters in
    // capitals.
    struct Case {
        const char* type;
        bool percentage;
    };
    // Within the column's ten characters; plain ASCII, and texts that are
    // put in Unicode capitals to be compared.
    const Case cases[] = {
        {"PERCENTAGE", true}, {"percentage", true}, {"PerCentAge", true},    {"Percent", false},
        {"Percent   ", false}, {"", false},         {"Quantity", false},     {"\tPercenta", false},
        {"Perc\xC3\xA9ntag", false}, {"\xC3\x9F", false},
    };
    int64_t pk = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        ++pk;
        plant(*this, {{pk, "T", {{"quantity", bk::Value(7)}, {"inventoryThresholdType", bk::Value(k.type)},
                                 {"inventoryThresholdPercentage", bk::Value(15)}, {"inventoryThreshold", bk::Value(3)}}}});
        auto p = at(pk);
        ASSERT_TRUE(p->save());
        EXPECT_EQ(column(pk, "inventoryThreshold").toInt(), k.percentage ? 2 : 3);
    }
}

// saveQty changes the current row and answers whether there was a change to make; save() then
// writes it. With false as second argument, a missing or equal quantity gives false and leaves the
// time stamp empty.
TEST_F(ProductTable, SaveQtyStampsOnlyARealChange)
{
    plant(*this, {{1, "Q", {{"quantity", bk::Value(3)}, {"active", bk::Value(true)}, {"availability", bk::Value("available")}}},
                  {2, "OFF", {{"quantity", bk::Value(3)}, {"active", bk::Value(false)}}}});
    auto p = at(1);
    auto noQuantity = bk::Record::make();
    noQuantity->set("name", bk::Value("x"));
    EXPECT_FALSE(p->saveQty(noQuantity, false));
    auto same = bk::Record::make();
    same->set("quantity", bk::Value(3));
    EXPECT_FALSE(p->saveQty(same, false));
    EXPECT_TRUE(p->getValue(QStringLiteral("lastQtySave")).isEmpty() || p->getValue(QStringLiteral("lastQtySave")).isNull());

    // From 3 to 8 is a real change: the row gets the new quantity, the fixture's clock as its
    // stamp, and a stock text that follows from them.
    auto more = bk::Record::make();
    more->set("quantity", bk::Value(8));
    EXPECT_TRUE(p->saveQty(more, false));
    ASSERT_TRUE(p->save());
    EXPECT_EQ(column(1, "quantity").toInt(), 8);
    EXPECT_EQ(storedTime("select lastQtySave from product where pk = 1"), clock);
    EXPECT_EQ(column(1, "googleStock").toString(), "in stock");

    // With this setting an inactive product's quantity is forced to 0 whatever was pulled. The 5
    // becomes 0 in the row and also in the caller's record, and since 3 to 0 is a change the
    // answer is true.
    oWebApp->set("lZeroQtyIfInactive", bk::Value(true));
    auto off = at(2);
    auto pulled = bk::Record::make();
    pulled->set("quantity", bk::Value(5));
    EXPECT_TRUE(off->saveQty(pulled, false));
    EXPECT_EQ(pulled->get("quantity").toInt(), 0) << "an inactive product publishes nothing";
    EXPECT_EQ(off->getValue(QStringLiteral("quantity")).toInt(), 0);
    EXPECT_EQ(bk::rtrim(off->getValue(QStringLiteral("googleStock")).toString()), "out of stock");
    oWebApp->set("lZeroQtyIfInactive", bk::Value(false));
}

// The stock text is worked out from the new quantity together with the row's availability and
// threshold, so it must be set after the quantity. It is checked in the row, through
// getGoogleInStockString() and in the table.
TEST_F(ProductTable, SaveQtyStampsTheStockOfTheRowAsItStands)
{
    struct Case {
        const char* name;
        const char* availability;
        int quantity;
        const char* type;
        double percentage, threshold;
        bool doNotHide;
        const char* stock;
    };
    // What counts is the quantity left to sell, not the one on hand: 5 less 5 is out of stock,
    // while 10 less 50 percent leaves 5. At 100 percent a single piece is held back whole. A 0
    // that is not hidden is in stock. Availability comes first where it says preorder or disabled:
    // preorder holds at 0, and disabled gives out of stock even with 3 on hand.
    const Case cases[] = {
        {"on hand", "available", 3, "Quantity", 0, 0, false, "in stock"},
        {"none on hand", "available", 0, "Quantity", 0, 0, false, "out of stock"},
        {"none on hand, not hidden", "available", 0, "Quantity", 0, 0, true, "in stock"},
        {"all held back", "available", 5, "Quantity", 0, 5, false, "out of stock"},
        {"half held back", "available", 10, "Percentage", 50, 0, false, "in stock"},
        {"all held back by percent", "available", 1, "Percentage", 100, 0, false, "out of stock"},
        {"preorder", "Preorder", 0, "Quantity", 0, 0, false, "preorder"},
        {"disabled", "disabled", 3, "Quantity", 0, 0, false, "out of stock"},
    };
    int64_t pk = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ++pk;
        plant(*this, {{pk, k.name,
                       {{"quantity", bk::Value(0)}, {"availability", bk::Value(k.availability)},
                        {"inventoryThresholdType", bk::Value(k.type)},
                        {"inventoryThresholdPercentage", bk::Value(k.percentage)},
                        {"inventoryThreshold", bk::Value(k.threshold)}, {"doNotHideZeroQty", bk::Value(k.doNotHide)}}}});
        auto p = at(pk);
        auto pulled = bk::Record::make();
        pulled->set("quantity", bk::Value(k.quantity));
        // Passing true makes saveQty go through even when the quantity is the same: rows are
        // planted with 0, and the cases that pull 0 still answer true.
        EXPECT_TRUE(p->saveQty(pulled, true));
        EXPECT_EQ(bk::rtrim(p->getValue(QStringLiteral("googleStock")).toString()), k.stock);
        // The current row's answer, asked for on its own.
        EXPECT_EQ(p->getGoogleInStockString().trimmed(), QString::fromLatin1(k.stock));
        ASSERT_TRUE(p->save());
        EXPECT_EQ(bk::rtrim(column(pk, "googleStock").toString()), k.stock);
    }
}

namespace {
// Keeps the message of each trace and drops the other arguments, so a test can count the lines it
// expects.
class TraceLines : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { lines << message; }
    QStringList lines;
};
} // namespace

// Writing the audit log is a side task: when it fails, the quantity, its stamp and the save must
// still go through. The failure is reported as one trace line, not to the error manager.
TEST_F(ProductTable, SaveQtyGoesOnWhenTheAuditLogCannotBeWritten)
{
    // Both rounds expect the same outcome, so the failure must be handled alike whether or not
    // oErrorMgr exists.
    for (const bool withErrorMgr : {false, true}) {
        SCOPED_TRACE(withErrorMgr ? "with an error manager" : "without one");
        plant(*this, {{1, "Q", {{"quantity", bk::Value(3)}, {"active", bk::Value(true)}}}});
        oApp->set("lAudit", bk::Value(true));
        store().exec("create view audit as select 1 as x"); // the log's name taken
        // The trace list is declared before the scope that hands it out, so it is destroyed after
        // it and no trace reaches a dead object.
        TraceLines traces;
        datatest::ServicesScope services(&traces);
        auto* em = new catalogtest::PassingErrorMgr;
        ASSERT_TRUE(em->init());
        std::optional<bk::GlobalScope> global;
        if (withErrorMgr) global.emplace("oErrorMgr", bk::QObjectAdapter::wrap(em));

        auto p = at(1);
        auto pulled = bk::Record::make();
        pulled->set("quantity", bk::Value(8));
        EXPECT_TRUE(p->saveQty(pulled, false));
        EXPECT_TRUE(p->save());
        EXPECT_EQ(column(1, "quantity").toInt(), 8);
        EXPECT_EQ(storedTime("select lastQtySave from product where pk = 1"), clock);
        // The error manager is asked in both rounds. In the first it is not registered, so the
        // count says something only in the second.
        EXPECT_EQ(em->faults, 0) << "an audit failure is no fault of the table";
        EXPECT_EQ(traces.lines.filter(QStringLiteral("Audit SAVEQTY of product failed")).size(), 1)
            << traces.lines.join(QLatin1Char('\n')).toStdString();

        // Things are taken down in the reverse order of their making: the adapter, then the
        // global, then the error manager, so nothing is let go while a later one may still refer
        // to it. The view and the row go too, because the next round creates both again under the
        // same names.
        p.reset();
        global.reset();
        em->release();
        store().exec("drop view audit");
        store().exec("delete from product");
        oApp->set("lAudit", bk::Value(false));
    }
}

// isOnSale and isSaleEnded answer from the record they are given, so the adapter needs no query
// and no current row.
TEST_F(ProductTable, SaleDates)
{
    // The days are counted from the fixture's clock and not the real one, so the window does not
    // move with the day the test runs. An empty date stands for no date.
    const bk::Date today = clock.date();
    const bk::Value past(bk::Date{today.days - 10}), yesterday(bk::Date{today.days - 1}),
        future(bk::Date{today.days + 5}), none(bk::Date{});
    struct Case {
        const char* name;
        bool ignoreDates;
        double price;
        bk::Value start, end;
        bool onSale, ended;
    };
    // The two answers are separate. A start date already reached makes it a sale even at price 0
    // and even when the end is past, so that case gives true for both. An end date in the past
    // with no start gives no sale. Ignoring the dates means on sale and not ended, whatever the
    // end says.
    const Case cases[] = {
        {"dates ignored", true, 0, none, yesterday, true, false},
        {"no price, no dates", false, 0, none, none, false, false},
        {"price, no dates", false, 5, none, none, true, false},
        {"price in the window", false, 5, past, future, true, false},
        {"start and end past", false, 5, past, yesterday, true, true},
        {"start to come", false, 5, future, none, false, false},
        {"no price, started", false, 0, past, none, true, false},
        {"price, ended, no start", false, 5, none, yesterday, false, true},
    };
    auto p = product();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto r = bk::Record::make();
        r->set("ignoreSaleDates", bk::Value(k.ignoreDates));
        r->set("salePrice", bk::Value(bk::Currency::fromDouble(k.price)));
        r->set("saleStartDate", k.start);
        r->set("saleEndDate", k.end);
        EXPECT_EQ(p->isOnSale(bk::Value(std::shared_ptr<bk::Object>(r))), k.onSale);
        EXPECT_EQ(p->isSaleEnded(bk::Value(std::shared_ptr<bk::Object>(r))), k.ended);
    }
}

// The unique SKU is the trimmed base, a point and the current row's key in capital hex, padded to
// two digits or to four. The suffix has to stay whole, so a long base is what gets cut.
TEST_F(ProductTable, UniqueMemberSkuKeepsItsWholeSuffix)
{
    const std::string longBase(80, 'S');
    struct Case {
        int64_t pk;
        std::string base, unique;
    };
    // 255 still fits two digits as FF, 256 needs four as 0100, and 300 is 012C. For key 16 the
    // suffix ".10" takes 3 of the 80 characters, so 77 of the base remain.
    const Case cases[] = {
        {255, "ABC  ", "ABC.FF"},
        {256, "ABC", "ABC.0100"},
        {15, "ABC", "ABC.0F"},
        {16, "ABC", "ABC.10"},
        {300, "ABC", "ABC.012C"},
        {16, longBase, std::string(77, 'S') + ".10"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unique);
        store().exec("delete from product");
        // For key 15 the answer is the SKU the row already has; that is no clash and no further
        // suffix is added.
        plant(*this, {{k.pk, "ABC.0F", {}}});
        auto p = at(k.pk);
        const QString unique = p->getUniqueSKU(QString::fromStdString(k.base));
        EXPECT_EQ(unique.toStdString(), k.unique);
        EXPECT_LE(unique.size(), 80);
    }
    store().exec("delete from product");
    // A suffix added twice is stripped twice: "ABC.0F.0F" goes back to "ABC" for key 15.
    plant(*this, {{15, "ABC.0F.0F", {}}});
    EXPECT_EQ(bk::rtrim(at(15)->stripUniqueSKU().toStdString()), "ABC");
    EXPECT_EQ(at(15)->getSKU(15), QStringLiteral("ABC.0F.0F"));
    // An unknown key gives an empty text. QString compares null and empty as equal, so this check
    // accepts either.
    EXPECT_EQ(at(15)->getSKU(99), QString());
}

// The text has the parts unit|count|price. validatePerUnit works on its argument in place, taking
// the price from the current row's basePrice, and leaves the text as it was when it refuses it.
TEST_F(ProductTable, PerUnitPrice)
{
    plant(*this, {{1, "TEN", {{"basePrice", bk::Value(bk::Currency::fromDouble(10))}}},
                  {2, "FIVE", {{"basePrice", bk::Value(bk::Currency::fromDouble(5))}}}});
    struct Case {
        int64_t pk;
        const char* text;
        bool ok;
        const char* after;
    };
    // 10.00 for 16 oz is 0.625, stored as 0.63 in place of whatever price was there. A missing
    // count becomes 1, so the price is the base price. A count of 0 or one that is no number is
    // refused, since nothing can be divided by it, and so are four parts. An empty text and one
    // without a unit pass unchanged.
    const Case cases[] = {
        {1, "", true, ""},
        {1, "a|b|c|d", false, "a|b|c|d"},
        {2, "each", true, "each|1|5.00"},
        {2, "  each  ", true, "each|1|5.00"},
        {1, "oz|16|old", true, "oz|16|0.63"},
        {1, "oz|", true, "oz|1|10.00"},
        {1, "oz||x", true, "oz|1|10.00"},
        {1, "|3", true, "|3"},
        {1, "oz|0", false, "oz|0"},
        {1, "oz|abc", false, "oz|abc"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        auto p = at(k.pk);
        QString text = QString::fromLatin1(k.text);
        EXPECT_EQ(p->validatePerUnit(text), k.ok);
        EXPECT_EQ(text.toStdString(), k.after);
    }
}

// isDupe asks the table, so no query is needed first. It compares whole values without regard to
// case, skips the key given as third argument, and does not count purged rows or family members.
TEST_F(ProductTable, DuplicateTest)
{
    plant(*this, {{1, "SKU-1", {{"name", bk::Value("Blue Mug")}}},
                  {2, "SKU-2", {{"name", bk::Value("O'Neil")}}},
                  {3, "SKU-3", {{"name", bk::Value("Gone")}, {"purge", bk::Value(true)}}},
                  {4, "SKU-4", {{"name", bk::Value("Member")}, {"fkFamily", bk::Value(7)}}}});
    auto p = product();
    EXPECT_TRUE(p->isDupe(QStringLiteral("sku"), bk::Value("sku-1"), 0));
    EXPECT_FALSE(p->isDupe(QStringLiteral("sku"), bk::Value("SKU-1"), 1)) << "its own key is ignored";
    // An empty value is no duplicate, so rows without a SKU do not block one another.
    EXPECT_FALSE(p->isDupe(QStringLiteral("SKU"), bk::Value(""), 0));
    // The apostrophe in the value has to come through to the comparison as text and not end the
    // literal.
    EXPECT_TRUE(p->isDupe(QStringLiteral("name"), bk::Value("o'neil"), 0));
    EXPECT_FALSE(p->isDupe(QStringLiteral("name"), bk::Value("Blue"), 0)) << "whole values only";
    EXPECT_FALSE(p->isDupe(QStringLiteral("name"), bk::Value("Gone"), 0)) << "purged rows do not count";
    EXPECT_FALSE(p->isDupe(QStringLiteral("name"), bk::Value("Member"), 0)) << "members do not count";
    // A field name cannot be bound like a value, so it has to be one of the table's own fields;
    // anything else throws before a command is run.
    EXPECT_THROW(p->isDupe(QStringLiteral("name = name or 1"), bk::Value("x"), 0), bkRuntimeError)
        << "no field of the table reaches the command";
}

// Some look-ups count in the open cursor and others ask the table, and the same rows give
// different answers: members 2, 4 and 5 are missing from the default cursor but present in the
// table.
TEST_F(ProductTable, LookupsOverTheCursorAndTheTable)
{
    plant(*this, {{1, "A", {{"name", bk::Value("Mug")}, {"productNumber", bk::Value(501)}, {"backOfficeName", bk::Value("Mug")},
                            {"attributeText1", bk::Value("Red")}, {"isQBGroup", bk::Value(true)}}},
                  {2, "B", {{"name", bk::Value("mug ")}, {"backOfficeName", bk::Value("MUG")}, {"fkFamily", bk::Value(4)}}},
                  {3, "C", {{"name", bk::Value("Mugs")}, {"backOfficeName", bk::Value("Mugs")},
                            {"attributeText2", bk::Value("Big")}}},
                  {4, "D", {{"name", bk::Value("Plate")}, {"basePrice", bk::Value(bk::Currency::fromDouble(4))},
                            {"fkFamily", bk::Value(8)}}},
                  {5, "E", {{"basePrice", bk::Value(bk::Currency::fromDouble(9))}, {"fkFamily", bk::Value(8)}}}});
    auto p = product();
    EXPECT_EQ(p->countByName(QStringLiteral("mug")), 0) << "no cursor yet";
    p->query();
    // Row 2, "mug " with a blank, would match as well but is a member and so not in the cursor.
    // That leaves row 1.
    EXPECT_EQ(p->countByName(QStringLiteral("MUG")), 1) << "members are not in the cursor; Mugs is another name";
    EXPECT_EQ(p->countByName(QString()), 0);
    // Here member 2 does count, which makes two. "MU" finds none, so the beginning of a name is
    // not enough.
    EXPECT_EQ(p->countByBackOfficeName(QStringLiteral("mug")), 2) << "over all products";
    EXPECT_EQ(p->countByBackOfficeName(QStringLiteral("MU")), 0);
    EXPECT_EQ(p->getPKByWebPK(501), 1);
    EXPECT_EQ(p->getPKByWebPK(502), 0);
    EXPECT_TRUE(p->isQBGroup(bk::Value(501), QStringLiteral("productNumber")));
    EXPECT_FALSE(p->isQBGroup(bk::Value(3)));
    // Row 1 has an attribute text and shares its back-office name with row 2. Row 3 has an
    // attribute text too, but that does not make it eligible without a partner.
    ASSERT_TRUE(p->seek(bk::Value(1), QStringLiteral("pk")));
    EXPECT_TRUE(p->isEligibleForFamily());
    ASSERT_TRUE(p->seek(bk::Value(3), QStringLiteral("pk")));
    EXPECT_FALSE(p->isEligibleForFamily()) << "Mugs shares its back-office name with no one";
    // Family 8 holds the prices 4 and 9. The lowest is the default, "max" gives 9, and a family
    // without rows gives 0.
    EXPECT_DOUBLE_EQ(p->getFamilyPrice(8), 4);
    EXPECT_DOUBLE_EQ(p->getFamilyPrice(8, QStringLiteral("max")), 9);
    EXPECT_DOUBLE_EQ(p->getFamilyPrice(99), 0);
    EXPECT_THROW(p->getFamilyPrice(8, QStringLiteral("min(pk)) from product; --")), bkRuntimeError)
        << "no such aggregate reaches the command";
}

// A table that notes how the file means to answer each of its selects (in capitals).
template <class Table>
struct PlanNoted : Table {
    std::string plan;
    // Explains the same command with the same bound values first, then lets the table's own
    // answerQuery do the work, so results do not change. The plan is cleared each time and so
    // describes the latest select.
    bk::CursorPtr answerQuery(const std::string& sql, const std::string& alias) override
    {
        plan.clear();
        const bk::CursorPtr steps = this->connection().select("EXPLAIN QUERY PLAN " + sql, {}, &this->whereParams());
        for (bk::RecNo r = 1; r <= steps->reccount(); ++r) plan += bk::upper(bk::rtrim(steps->value(r, "detail").text())) + "\n";
        return Table::answerQuery(sql, alias);
    }
};

TEST_F(ProductTable, SkuLookupsAndAnOwnersPhotosSearchTheirTagsInsteadOfReadingEveryRow)
{
    // Thirty similar SKUs, so that "sku-7" must pick out one of several that begin alike, and
    // "Sku-", the beginning of them all, must find none.
    for (int k = 1; k <= 30; ++k)
        insertRow("product", {"pk", "sku"}, {bk::Value(k), bk::Value("SKU-" + std::to_string(k))});
    auto p = make<PlanNoted<bkwProductCursorAdapter>>();
    struct Case {
        const char* sku;
        int found;
        bool searched; // only a value beginning with plain ASCII has bounds
    };
    for (const Case& c : {Case{"sku-7", 1, true}, Case{"Sku-", 0, true}, Case{"\xc3\xa9-1", 0, false}}) {
        SCOPED_TRACE(c.sku);
        EXPECT_EQ(p->queryBySKU(QString::fromUtf8(c.sku)), c.found);
        // A plan without a scan must go with a value that has bounds and a plan with one with a
        // value that has none, so the check fails in either direction.
        EXPECT_EQ(p->plan.find("SCAN PRODUCT") == std::string::npos, c.searched) << p->plan;
        if (c.searched) EXPECT_NE(p->plan.find("USING INDEX IX_PRODUCT_SKU (SKU>? AND SKU<?)"), std::string::npos) << p->plan;
    }

    // The owner's kind and key are set before the query because they form its condition. There are
    // no photos, but the plan shows the index all the same.
    auto photos = make<PlanNoted<bkwPhotoCursorAdapter>>();
    photos->setCParent(QStringLiteral("PRODUCT"));
    photos->setNFK(7);
    EXPECT_EQ(photos->query(), 0);
    EXPECT_NE(photos->plan.find("SEARCH PHOTO USING INDEX IX_PHOTO_FK (FK=?)"), std::string::npos) << photos->plan;
}

// The cases run in turn on one row and build on each other: the first replaces the old address,
// and the empty one and "/new" must then leave that result alone.
TEST_F(ProductTable, PageUrlAfterTheWebSave)
{
    plant(*this, {{1, "U", {{"url", bk::Value("/old-page/")}}}});
    struct Case {
        const char* url;
        const char* after;
    };
    for (const Case& k : {Case{"/new-page/", "/new-page/"}, Case{"", "/new-page/"}, Case{"/new", "/new-page/"}}) {
        SCOPED_TRACE(k.url);
        auto p = at(1);
        auto web = catalogtest::webObject({{"nWebPK", 77}, {"lRequestFailed", false}, {"cURL", QString::fromLatin1(k.url)}});
        // Called by name, as the sync engine calls it.
        bk::QObjectAdapter::invoke(p.get(), "saveSync", {bk::QObjectAdapter::wrap(web.get())});
        // The cursor is closed before the table is read, so the check sees what the sync save left
        // in the store.
        p->cursorClose();
        EXPECT_EQ(column(1, "url").toString(), k.after);
    }
}

// A save counts the children anew and does not trust the stored figures: the planted image count
// of 5 becomes 1. The FAMILY link carries the same owner key 1 but is of another kind, so one
// category is counted.
TEST_F(ProductTable, CountersAfterSaveAndAFailedCount)
{
    plant(*this, {{1, "C", {{"description", bk::Value("")}, {"imageCount", bk::Value(5)}}}});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(3)});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("FAMILY"), bk::Value(1), bk::Value(4)});
    insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(1)});
    auto p = at(1);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(p->getValue(QStringLiteral("imageCount")).toInt(), 1);
    EXPECT_EQ(p->getValue(QStringLiteral("categoryCount")).toInt(), 1);
    EXPECT_TRUE(p->getValue(QStringLiteral("descriptionEmpty")).toBool());

    // Without its table the photo count cannot be made. The save must still succeed, the 5 must
    // not turn into 0, and the category count must be made as usual.
    store().exec("drop table photo");
    auto q = at(1);
    q->replace(QStringLiteral("imageCount"), bk::Value(5));
    ASSERT_TRUE(q->save());
    EXPECT_EQ(q->getValue(QStringLiteral("imageCount")).toInt(), 5) << "a failed count keeps the old one";
    EXPECT_EQ(q->getValue(QStringLiteral("categoryCount")).toInt(), 1);
}

// The photo table used for counting is held in the property ophoto. It is made at need and can be
// replaced or taken out between saves, so a save must ask the property again and not keep an
// earlier pointer.
TEST_F(ProductTable, EachSaveCountsThroughTheMemberThePropertyHoldsThen)
{
    plant(*this, {{1, "C", {}}, {2, "D", {}}});
    for (int64_t owner : {1, 2})
        insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(owner), bk::Value(1)});
    auto p = at(1);
    // Returns the count as stored, so a save that updated the cursor but not the table would show.
    const auto saveAndCount = [&] {
        p->replace(QStringLiteral("name"), bk::Value("n"));
        EXPECT_TRUE(p->save());
        return column(1, "imageCount").toInt();
    };
    EXPECT_EQ(saveAndCount(), 1);
    QObject* made = p->property("ophoto").value<QObject*>();
    ASSERT_NE(made, nullptr);

    // Another photo table put in its place, one over every photo.
    auto every = make<bkwPhotoCursorAdapter>();
    // This table is not tied to one owner, so its count tells which member was used: owners 1, 2
    // and 3 give 3, where the product's own member would give 1.
    every->setLAllPhotos(true);
    p->setProperty("ophoto", QVariant::fromValue<QObject*>(every.get()));
    // A photo of another owner, so that no count read before stands.
    insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(3), bk::Value(1)});
    EXPECT_EQ(saveAndCount(), 3) << "the member put in is the one counted";
    EXPECT_EQ(saveAndCount(), 3);

    // Taken out again: a new member is made on the next count.
    p->setProperty("ophoto", QVariant::fromValue<QObject*>(nullptr));
    // There are now four photos in all but still one for product 1, so the answer 1 proves that
    // the new member is tied to the owner again.
    insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(4), bk::Value(1)});
    EXPECT_EQ(saveAndCount(), 1);
    EXPECT_NE(p->property("ophoto").value<QObject*>(), every.get());
    // Releasing the member by name must have the same effect as setting it to null: the next save
    // makes a new one and finds both photos of product 1.
    EXPECT_TRUE(p->releaseMember(QStringLiteral("ophoto")));
    insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(2)});
    EXPECT_EQ(saveAndCount(), 2);
    EXPECT_NE(p->property("ophoto").value<QObject*>(), nullptr);
}

// The counts have to be in the row before it is written. Counting after the write would leave the
// table with the old figures until the next save.
TEST_F(ProductTable, ASaveStoresTheCountsOfItsChildrenInItsOneWrite)
{
    plant(*this, {{1, "C", {{"imageCount", bk::Value(0)}, {"categoryCount", bk::Value(0)}}}});
    auto p = at(1);
    // Children that came after the row was read: a link moved in, a photo added.
    for (int64_t category : {3, 4})
        insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(category)});
    insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(1)});
    ASSERT_TRUE(p->save());
    EXPECT_EQ(column(1, "categoryCount").toInt(), 2) << "stored with the save, not left for a later write";
    EXPECT_EQ(column(1, "imageCount").toInt(), 1);
    // If the counts were put in after the write, the row would be pending again here.
    const bk::CursorPtr c = p->cursor();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isPending(c->current()));

    // A link gone since the row was read leaves the stored count at once.
    auto q = at(1);
    store().exec("delete from CatLink where fkCategory = 4");
    ASSERT_TRUE(q->save());
    EXPECT_EQ(column(1, "categoryCount").toInt(), 1);
}

// A new row may find children already stored under the key it receives, and these must be counted.
// Being new is no reason to assume zero.
TEST_F(ProductTable, ANewRowCountsTheChildrenLeftUnderItsKey)
{
    plant(*this, {{1, "OLD", {}}});
    // The rows of photo and CatLink, placed relative to the key the new row gets.
    struct Child {
        const char* table;
        const char* parent;
        int64_t offset;
        // When set, this text is the key and the offset is not used.
        const char* textKey = nullptr; // a key of text in place of the number
    };
    struct Case {
        const char* what;
        std::vector<Child> children;
        int images;
        int categories;
    };
    // The offsets cover keys below, at and above the new one. In the last case one of two photos
    // and one of two links has the text "x" as key. SQLite keeps such a text and sorts it after
    // every number; it must neither count nor disturb the count of the numeric key.
    const std::vector<Case> cases{
        {"empty tables", {}, 0, 0},
        {"an older product's rows", {{"photo", "PRODUCT", -1000}, {"CatLink", "PRODUCT", -1000}}, 0, 0},
        {"rows left under the new key",
         {{"photo", "PRODUCT", 0}, {"photo", "PRODUCT", 0}, {"CatLink", "PRODUCT", 0}, {"photo", "PRODUCT", -1000}},
         2,
         1},
        {"another kind's rows under the new key", {{"photo", "FAMILY", 0}, {"CatLink", "FAMILY", 0}}, 0, 0},
        {"rows under a higher key", {{"photo", "PRODUCT", 5}, {"CatLink", "PRODUCT", 5}}, 0, 0},
        {"rows under the new key beside keys of text",
         {{"photo", "PRODUCT", 0}, {"photo", "PRODUCT", 0, "x"}, {"CatLink", "PRODUCT", 0}, {"CatLink", "PRODUCT", 0, "x"}},
         1,
         1},
    };
    // One adapter serves all the cases, so nothing it learned about the child tables in one case
    // may carry over into the next, which empties and refills them.
    auto p = product();
    p->query();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store().exec("delete from photo");
        store().exec("delete from CatLink");
        // SQLite keeps the highest key given out in sqlite_sequence, so the next one is known
        // before the row exists. The planted product makes sure there is an entry.
        const int64_t next = stored("select max(seq) from sqlite_sequence where name = 'product'").toInt() + 1;
        for (const Child& child : k.children) {
            const bk::Value key = child.textKey ? bk::Value(child.textKey) : bk::Value(next + child.offset);
            if (std::string(child.table) == "photo")
                insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value(child.parent), key, bk::Value(1)});
            else
                insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value(child.parent), key, bk::Value(3)});
        }
        p->new_();
        p->replace(QStringLiteral("sku"), bk::Value(std::string("NEW-") + std::to_string(next)));
        ASSERT_TRUE(p->save());
        // The children were placed by the predicted key, so the counts below mean nothing if the
        // row got another one.
        ASSERT_EQ(p->getPK(), next);
        EXPECT_EQ(p->getValue(QStringLiteral("imageCount")).toInt(), k.images);
        EXPECT_EQ(p->getValue(QStringLiteral("categoryCount")).toInt(), k.categories);

        // A photo and a link for it afterwards count at its next save.
        insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value(next), bk::Value(2)});
        insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(next), bk::Value(4)});
        // The second save must count again: the new photo and link add one to each figure, also
        // where the first count was 0.
        ASSERT_TRUE(p->save());
        EXPECT_EQ(column(next, "imageCount").toInt(), k.images + 1);
        EXPECT_EQ(column(next, "categoryCount").toInt(), k.categories + 1);
    }
}

// ---------------------------------------------------------------- categories

namespace {

// Adds one category and returns its key, which the caller passes as parent for the next level.
// Parent 0 is the top level, and a weight of 0 leaves the default weight unset.
int64_t category(bkwCategory2CursorAdapter& t, const char* name, int64_t parent, double weight = 0)
{
    t.new_();
    t.replace(QStringLiteral("name"), bk::Value(name));
    t.replace(QStringLiteral("fkParent"), bk::Value(parent));
    if (weight) t.replace(QStringLiteral("defaultWeight"), bk::Value(weight));
    EXPECT_TRUE(t.save()) << t.cErrorText().toStdString();
    return t.getPK();
}

struct Tree {
    int64_t apparel, shoes, boots, gifts;
};

// Plants Apparel > Shoes > Boots and a separate Gifts. Parents are saved first because a child
// needs their key. The default weight 2.5 sits on Apparel alone, two levels above Boots.
Tree plantTree(catalogtest::CatalogBase& w)
{
    auto t = w.make<bkwCategory2CursorAdapter>();
    Tree k{};
    k.apparel = category(*t, "Apparel", 0, 2.5);
    k.shoes = category(*t, "Shoes", k.apparel);
    k.boots = category(*t, "Boots", k.shoes);
    k.gifts = category(*t, "Gifts", 0);
    return k;
}

// The kind says whether the owner key is a product's or a family's. The full name is the path from
// the top, joined with colons.
void link(catalogtest::CatalogBase& w, const char* kind, int64_t owner, int64_t cat, const char* fullName)
{
    w.insertRow("CatLink", {"parent", "fkParent", "fkCategory", "categoryName"},
                {bk::Value(kind), bk::Value(owner), bk::Value(cat), bk::Value(fullName)});
}

} // namespace

// A product is judged by its own links and a member by its family's. Member 2 is therefore in
// Gifts through family 5, and its own link to Boots does not count.
TEST_F(ProductTable, IsInCategoryForAProductAndAMember)
{
    const Tree k = plantTree(*this);
    plant(*this, {{1, "ALONE", {}}, {2, "MEMBER", {{"fkFamily", bk::Value(5)}}}});
    link(*this, "PRODUCT", 1, k.boots, "Apparel:Shoes:Boots");
    link(*this, "FAMILY", 5, k.gifts, "Gifts");
    link(*this, "PRODUCT", 2, k.boots, "Apparel:Shoes:Boots");
    struct Case {
        int64_t pk;
        QVariant category;
        bool descendants, linked;
    };
    // The category may be a key, a full name in any case, or several keys with commas, of which
    // one match is enough. Product 1 is linked to Boots, so Apparel matches when descendants are
    // asked for and not otherwise.
    const Case cases[] = {
        {1, QVariant(qint64(k.boots)), false, true},
        {1, QVariant(qint64(k.apparel)), false, false},
        {1, QVariant(qint64(k.apparel)), true, true},
        {1, QVariant(QStringLiteral("apparel:shoes:boots")), false, true},
        {1, QVariant(QStringLiteral("Apparel")), true, true},
        {1, QVariant(QStringLiteral("Apparel")), false, false},
        {1, QVariant(QStringLiteral("%1,%2").arg(k.gifts).arg(k.boots)), false, true},
        {1, QVariant(qint64(k.gifts)), true, false},
        {2, QVariant(qint64(k.gifts)), false, true},
        {2, QVariant(QStringLiteral("Gifts")), true, true},
        {2, QVariant(qint64(k.boots)), true, false},
    };
    auto p = product();
    p->setLAllProducts(true);
    p->query();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk);
        SCOPED_TRACE(c.category.toString().toStdString());
        ASSERT_TRUE(p->seek(bk::Value(c.pk), QStringLiteral("pk")));
        EXPECT_EQ(p->isInCategory(c.category, c.descendants), c.linked);
    }
    // The links were read once, when the first question came.
    link(*this, "PRODUCT", 1, k.gifts, "Gifts");
    ASSERT_TRUE(p->seek(bk::Value(1), QStringLiteral("pk")));
    EXPECT_FALSE(p->isInCategory(QVariant(qint64(k.gifts))));
}

// A save fills an empty metric from the category defaults. It takes the links in turn and climbs
// from each category through its parents until a value turns up.
TEST_F(ProductTable, ShippingMetricFromAParentsDefault)
{
    const Tree k = plantTree(*this);
    auto t = make<bkwCategory2CursorAdapter>();
    t->setLAllTrees(true);
    t->query();
    // Gifts gets a width and also a weight of 9, so a weight of 2.5 on the product shows that the
    // first link's chain was used before it.
    ASSERT_TRUE(t->seek(bk::Value(k.gifts), QStringLiteral("PK")));
    t->replace(QStringLiteral("defaultWidth"), bk::Value(7.0));
    t->replace(QStringLiteral("defaultWeight"), bk::Value(9.0));
    ASSERT_TRUE(t->save());
    // A loop another program wrote must end the walk.
    store().exec("update category2 set fkParent = " + std::to_string(k.boots) + " where pk = " + std::to_string(k.apparel));
    // The height is the product's own. The links are Boots, whose parents now run in a circle,
    // then 999, which has no category, then Gifts. The walk has to get past the first two to find
    // the width 7, and with no length anywhere that stays 0.
    plant(*this, {{1, "P", {{"height", bk::Value(4.0)}}}});
    link(*this, "PRODUCT", 1, k.boots, "");
    link(*this, "PRODUCT", 1, 999, "");
    link(*this, "PRODUCT", 1, k.gifts, "");
    oApp->set("lAssignShippingMetricsFromCategoryDefaults", bk::Value(true));
    auto p = at(1);
    ASSERT_TRUE(p->save());
    EXPECT_DOUBLE_EQ(column(1, "weight").toDouble(), 2.5) << "from the grandparent of the first link";
    EXPECT_DOUBLE_EQ(column(1, "height").toDouble(), 4.0) << "a value of its own stays";
    EXPECT_DOUBLE_EQ(column(1, "width").toDouble(), 7.0) << "the next link when the first chain has none";
    EXPECT_DOUBLE_EQ(column(1, "length").toDouble(), 0.0);
}

// Name and value are compared whole and in any case, so "Navy" does not match "Navy Blue".
TEST_F(ProductTable, FacetValueFromTheProductsCustomFields)
{
    plant(*this, {{1, "F", {}}, {2, "G", {}}});
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {bk::Value("PRODUCT"), bk::Value(1), bk::Value("Color"), bk::Value("Navy Blue")});
    // The field's owner key 2 is the same as product 2's key, so the parent kind is all that tells
    // them apart.
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {bk::Value("FAMILY"), bk::Value(2), bk::Value("Size"), bk::Value("XL")});
    auto p = at(1);
    EXPECT_TRUE(p->hasFacetValue(QStringLiteral("color"), QStringLiteral("NAVY BLUE")));
    EXPECT_FALSE(p->hasFacetValue(QStringLiteral("Color"), QStringLiteral("Navy")));
    auto q = at(2);
    EXPECT_FALSE(q->hasFacetValue(QStringLiteral("Size"), QStringLiteral("XL"))) << "a family's field is not the product's";
}
