// The family member view on the native back end.

#include "FamilyCases.h"
#include "FamilyStandIns.h"

#include "../base/NativeCatalog.h"
#include "bkObjectFactory.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwProductCursorAdapter.h"

using namespace familytest;
using bk::Value;

namespace {

// Each test plants its rows first and opens the adapter through view() afterwards, because view()
// runs the query at once.
struct Member : catalogtest::CatalogBase {
    void SetUp() override
    {
        CatalogBase::SetUp();
        registerStandIns();
    }
    // The family key is set before query() because it decides which rows the cursor holds. A
    // negative result is recorded as a failure with the adapter's own error text, but the adapter
    // is still returned and the test runs on.
    Members view(int64_t family)
    {
        auto m = make<bkwFamilyProductCursorAdapter>();
        m->setNFamilyPK(family);
        EXPECT_GE(m->query(), 0) << m->cErrorText().toStdString();
        return m;
    }
};

// Drops trailing blanks, so a field that holds only blanks compares equal to "".
std::string trimmed(const Value& v) { return bk::rtrim(v.toString()); }
// Days of December 2026. The sale cases take the 26th as today: day(25) is yesterday and day(27)
// is tomorrow.
bk::Date day(int d) { return bk::Date::fromYmd(2026, 12, d); }

} // namespace

TEST_F(Member, QuantityAvailableToSell)
{
    struct Case {
        int64_t quantity;
        // Stored as doNotHideZeroQty. When true, 9999 stands in for the quantity.
        bool doNotTrack;
        // Names the threshold that applies. The cases leave the value of the other kind at 0.
        const char* type;
        double percentage;
        int64_t fixed;
        int64_t want;
    };
    // The last case shows that the threshold also cuts the 9999 of an untracked product: 10
    // percent is 999.9, rounded up to 1000, which leaves 8999.
    const Case cases[] = {
        {10, false, "Percentage", 15, 0, 8}, // 1.5 held back, rounded up
        {7, false, "Percentage", 15, 0, 5},  // 1.05 rounds up to 2
        {1, false, "Quantity", 0, 3, 0},     // never below 0
        {0, true, "Quantity", 0, 0, 9999},   // inventory not tracked
        {0, true, "Percentage", 10, 0, 8999},
    };
    // The cases take the keys 10 to 14 in array order. The second loop starts at 10 again, so each
    // case meets the row planted from it.
    int64_t pk = 10;
    for (const Case& c : cases)
        put(*this, "product", pk++,
            {{"fkFamily", Value(1)}, {"quantity", Value(c.quantity)}, {"doNotHideZeroQty", Value(c.doNotTrack)},
             {"inventoryThresholdType", Value(c.type)}, {"inventoryThresholdPercentage", Value(c.percentage)},
             {"inventoryThreshold", Value(c.fixed)}});
    auto m = view(1);
    // The rule exists twice, as a method on the current row and as SQL text. A change to one has
    // to be made in the other, or the two checks below disagree.
    const std::string expr = bkwFamilyProductCursorAdapter::qtyAvailableToSellExpression().toStdString();
    pk = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(pk);
        ASSERT_TRUE(seekKey(*m, pk));
        EXPECT_EQ(m->getQtyAvailableToSell(), c.want);
        // pk moves on only here, in its last use. Raised any earlier, the method would be checked
        // on one row and the query on the next.
        EXPECT_EQ(stored("select " + expr + " from product where pk = " + std::to_string(pk++)).toInt(), c.want)
            << "the same rule inside a native query";
    }
}

TEST_F(Member, SaleStateAndKeywords)
{
    // The end date lies before the start date and no sale price is given, yet the row counts as on
    // sale.
    put(*this, "product", 10,
        {{"fkFamily", Value(1)}, {"saleStartDate", Value(day(25))}, {"saleEndDate", Value(day(19))},
         {"keywords", Value("red shirt")}});
    put(*this, "product", 11, {{"fkFamily", Value(1)}, {"salePrice", Value(0.0)}, {"keywords", Value("")}});
    // The start is four days ahead, but ignoreSaleDates outweighs it.
    put(*this, "product", 12,
        {{"fkFamily", Value(1)}, {"ignoreSaleDates", Value(true)}, {"saleStartDate", Value(day(30))},
         {"keywords", Value("shirt long")}});
    // A price alone is not enough while a start date is still to come.
    put(*this, "product", 13, {{"fkFamily", Value(1)}, {"salePrice", Value(5.0)}, {"saleStartDate", Value(day(27))}});
    auto m = view(1);
    // Given a key, the method finds the row itself, so no seek comes first.
    EXPECT_TRUE(m->isOnSale(qint64(10))) << "started yesterday, whatever the price and end";
    EXPECT_FALSE(m->isOnSale(qint64(11)));
    EXPECT_TRUE(m->isOnSale(qint64(12)));
    EXPECT_FALSE(m->isOnSale(qint64(13))) << "starts tomorrow";
    // A loose record with a price and no dates is on sale, whereas row 11 with price 0 and no
    // dates is not.
    auto r = bk::Record::make();
    r->set("salePrice", Value(bk::Currency::fromDouble(3)));
    EXPECT_TRUE(m->isOnSale(r));
    // A null record stands for the current row, so the seek decides the answer: on row 10 or 12 it
    // would be true.
    ASSERT_TRUE(seekKey(*m, 11));
    EXPECT_FALSE(m->isOnSale(bk::RecordPtr())) << "the current row";
    // The words of the whole family are joined in upper case, each kept once at its first place.
    // "red shirt", an empty text and "shirt long" give RED SHIRT LONG, and words passed in go to
    // the front.
    EXPECT_EQ(m->getKeywords(1).toStdString(), "RED SHIRT LONG");
    EXPECT_EQ(m->getKeywords(1, QStringLiteral("TEE")).toStdString(), "TEE RED SHIRT LONG");
}

TEST_F(Member, ScopeTagsGridAndDefaults)
{
    put(*this, "product", 10, {{"fkFamily", Value(1)}, {"sku", Value("b")}});
    put(*this, "product", 11, {{"fkFamily", Value(2)}, {"sku", Value("B")}});
    put(*this, "product", 12, {{"fkFamily", Value(0)}, {"attributeID", Value(77)}});
    // With neither a family nor a variant key, this row stays out of both scopes.
    put(*this, "product", 13, {{"fkFamily", Value(0)}});
    auto m = view(1);
    EXPECT_EQ(keysOf(*m), (std::set<int64_t>{10}));
    // The family key 1 from view() is still set; the flag overrides it in the next query.
    m->setLAllFamilies(true);
    ASSERT_GE(m->query(), 0);
    EXPECT_EQ(keysOf(*m), (std::set<int64_t>{10, 11, 12})) << "a former member with a variant key";
    EXPECT_EQ(m->getFamilyPrice().units, 0) << "no aggregate over every family";
    // Rows 10 and 11 have SKUs that differ only in case, so a comparison that ignored case could
    // stop at row 10.
    EXPECT_TRUE(m->seek(Value("B"), QStringLiteral("sku")));
    EXPECT_EQ(m->getPK(), 11) << "the SKU as stored";
    EXPECT_EQ(m->aGridColumns().size(), 8);
    // This setting adds no grid column, the count stays at 8. It shows up in the new row below as
    // the default of useFamilyPrice.
    oApp->set("lUseFamilyPrice", Value(true));
    auto ds = make<bkwFamilyProductCursorAdapter>();
    EXPECT_EQ(ds->aGridColumns().size(), 8);
    bk::RecordPtr remote = bk::Record::make();
    remote->set("lDropShipEnabled", Value(true));
    // The global is in place before withDs is made. It brings the ninth column, which goes in
    // second place and not at the end.
    bk::GlobalScope scope("oRemoteConfig", Value(std::shared_ptr<bk::Object>(remote)));
    auto withDs = make<bkwFamilyProductCursorAdapter>();
    // An ASSERT, since the next line indexes into the list.
    ASSERT_EQ(withDs->aGridColumns().size(), 9);
    EXPECT_EQ(withDs->aGridColumns()[1].toList()[1].toString(), QStringLiteral("DS"));
    withDs->new_();
    EXPECT_TRUE(withDs->getValue(QStringLiteral("useFamilyPrice")).toBool());
    withDs->cancel();
}

TEST_F(Member, SwapImagesAndWebKeys)
{
    put(*this, "product", 10, {{"fkFamily", Value(1)}, {"attributeText1", Value("Red")}, {"photoImageName", Value("r1")}});
    put(*this, "product", 11, {{"fkFamily", Value(1)}, {"attributeText1", Value("Blue")}, {"photoImageName", Value("b1")}});
    put(*this, "product", 12, {{"fkFamily", Value(1)}, {"attributeText1", Value("Red")}, {"photoImageName", Value("r2")}});
    auto m = view(1);
    // Starts on the Blue row, which the update must leave alone, so the check on the key shows
    // that the pointer came back after the Red rows 10 and 12 were changed.
    ASSERT_TRUE(seekKey(*m, 11));
    m->updateAllSwapImageSource(1, QStringLiteral("Red"), QStringLiteral("red.jpg"));
    EXPECT_EQ(m->getPK(), 11) << "the pointer stays";
    for (int64_t pk : {10, 12}) {
        ASSERT_TRUE(seekKey(*m, pk));
        // A new source also empties the image name, so r1 and r2 are gone while the Blue row keeps
        // b1.
        EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageSource"))), "red.jpg");
        EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageName"))), "");
    }
    ASSERT_TRUE(seekKey(*m, 11));
    EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageSource"))), "");
    EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageName"))), "b1");
    m->replace(QStringLiteral("photoChanged"), Value(true));
    // Rows are found by their photoImageSource. The blanks at the end of the argument do not
    // prevent the match.
    m->updateAllSwapImageName(QStringLiteral("red.jpg  "), QStringLiteral("https://cdn/red.jpg"));
    ASSERT_TRUE(seekKey(*m, 12));
    EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageName"))), "https://cdn/red.jpg");
    EXPECT_FALSE(m->getValue(QStringLiteral("photoChanged")).toBool());

    auto web = catalogtest::webObject(
        {{"nWebPK", qint64(5001)}, {"nWebFKProduct", qint64(880)}, {"cSwapImageURL", QStringLiteral("https://cdn/x.jpg")}});
    // The quantity-only call has to come first: the full call after it fills the very fields that
    // are expected to be untouched here.
    m->saveSync(web.get(), true);
    EXPECT_EQ(m->getValue(QStringLiteral("familyProductNumber")).toInt(), 0) << "quantity only";
    EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageName"))), "https://cdn/red.jpg");
    // The full call copies nWebPK to attributeID, nWebFKProduct to familyProductNumber and the
    // swap image URL to photoImageName.
    m->saveSync(web.get());
    EXPECT_EQ(m->getValue(QStringLiteral("attributeID")).toInt(), 5001);
    EXPECT_EQ(m->getValue(QStringLiteral("familyProductNumber")).toInt(), 880);
    EXPECT_EQ(trimmed(m->getValue(QStringLiteral("photoImageName"))), "https://cdn/x.jpg");

    // The test sets the clock itself, so the stamp can be compared exactly.
    clock = catalogtest::at(16, 0, 0);
    m->saveQty();
    EXPECT_EQ(m->getValue(QStringLiteral("lastQtySave")).dateTime(), catalogtest::at(16, 0, 0));
}

TEST_F(Member, ShippingMetricsFromTheFamilysCategories)
{
    oApp->set("lAssignShippingMetricsFromCategoryDefaults", Value(true));
    // Weight is given only here, while height is given here and in the child. A height of 7 in the
    // product would mean that the parent was asked before the child.
    put(*this, "category2", 1, {{"name", Value("Apparel")}, {"fkParent", Value(0)}, {"defaultWeight", Value(2.0)},
                                {"defaultHeight", Value(7.0)}, {"webFKTree", Value(1)}});
    put(*this, "category2", 2, {{"name", Value("Shirts")}, {"fkParent", Value(1)}, {"defaultHeight", Value(3.0)},
                                {"webFKTree", Value(1)}});
    // No category 99 exists. This link has to be passed over so that the second one is used.
    put(*this, "CatLink", 1, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(99)}});
    put(*this, "CatLink", 2, {{"parent", Value("FAMILY")}, {"fkParent", Value(1)}, {"fkCategory", Value(2)}});
    put(*this, "product", 10, {{"fkFamily", Value(1)}});
    // This member has metrics of its own, and the save must not replace its weight of 1 with the
    // default of 2.
    put(*this, "product", 11,
        {{"fkFamily", Value(1)}, {"weight", Value(1.0)}, {"height", Value(1.0)}, {"width", Value(1.0)},
         {"length", Value(1.0)}});
    auto m = view(1);
    ASSERT_TRUE(seekKey(*m, 10));
    // No field is changed before the save, so the save itself fills in the metrics. The checks
    // read the table, not the cursor.
    ASSERT_TRUE(m->save());
    EXPECT_EQ(stored("select weight from product where pk = 10").toDouble(), 2) << "from the parent";
    EXPECT_EQ(stored("select height from product where pk = 10").toDouble(), 3) << "the nearer category first";
    EXPECT_EQ(stored("select width from product where pk = 10").toDouble(), 0) << "no default anywhere";
    ASSERT_TRUE(seekKey(*m, 11));
    ASSERT_TRUE(m->save());
    EXPECT_EQ(stored("select weight from product where pk = 11").toDouble(), 1);
}

TEST_F(Member, QuantitySavedThroughTheProductTableFollowsTheFamily)
{
    const Value on(true), off(false);
    put(*this, "family", 1, {{"active", on}});
    put(*this, "family", 2, {{"active", off}});
    // Products 10 and 11 have the opposite state of their family, so the result tells which of the
    // two states was read.
    put(*this, "product", 10, {{"fkFamily", Value(1)}, {"active", off}, {"quantity", Value(1)}});
    put(*this, "product", 11, {{"fkFamily", Value(2)}, {"active", on}, {"quantity", Value(1)}});
    put(*this, "product", 12, {{"fkFamily", Value(0)}, {"active", off}, {"quantity", Value(1)}});
    struct Case {
        int64_t product;
        // With the setting off, the pulled quantity stands even in an inactive family.
        bool zeroIfInactive;
        int64_t want;
    };
    const Case cases[] = {
        {10, true, 5},  // an inactive member of an active family keeps its quantity
        {11, true, 0},  // an active member of an inactive family is zeroed
        {11, false, 5},
        {12, true, 0},  // a stand-alone row by its own state
    };
    bkObjectFactory& factory = bkObjectFactory::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product) + (c.zeroIfInactive ? " zero" : ""));
        oWebApp->set("lZeroQtyIfInactive", Value(c.zeroIfInactive));
        // The factory gets the test's session before it makes the adapter, so the adapter works on
        // the rows planted above.
        factory.setNDataSession(m_session.id());
        // The cast gives null if the factory made another class, and the ASSERT below then ends
        // the test.
        catalogtest::Owned<bkwProductCursorAdapter> products(
            qobject_cast<bkwProductCursorAdapter*>(factory.make(QStringLiteral("product"))));
        ASSERT_TRUE(products);
        products->setLAllProducts(true);
        ASSERT_GE(products->query(), 0);
        ASSERT_TRUE(seekKey(*products, c.product));
        auto pulled = bk::Record::make();
        pulled->set("quantity", Value(int64_t(5)));
        // The record is both input and output: 5 goes in, and for product 11 with the setting on 0
        // comes back. The current row receives the same number.
        products->saveQty(pulled);
        EXPECT_EQ(pulled->get("quantity").toInt(), c.want);
        EXPECT_EQ(products->getValue(QStringLiteral("quantity")).toInt(), c.want == 0 ? 0 : 5);
        products->cancel();
    }
}
