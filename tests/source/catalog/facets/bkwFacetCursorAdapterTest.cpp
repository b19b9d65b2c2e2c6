// Facets, facet values and landing pages on the native back end.

#include "FacetCases.h"

#include "../base/NativeCatalog.h"

namespace facetstest {
namespace {

// Runs the shared landing page case on the native fixture and adds tests of the facet pick list,
// of the web ids handed to a page service, and of the valid values scoped by a field code. Rows
// are planted directly, facet values through the fixture's helper, so an adapter that has already
// read its table must query again to see them.
class Facets : public CatalogBase {
protected:
    void value(int64_t pk, const char* facet, const char* name, int64_t webPK = 0)
    {
        insertRow("facetvalue", {"pk", "facetname", "name", "webpk"}, {Value(pk), Value(facet), Value(name), Value(webPK)});
    }
};

TEST_F(Facets, LinkCountAndNewPage) { linkCountAndNewPage(*this); }

TEST_F(Facets, PickListLeavesOutCategoryAndPipes)
{
    auto values = make<bkwFacetValueCursorAdapter>();
    // An empty table still gives one entry, a blank text with key 0.
    EXPECT_EQ(values->getListArray(), (QVariantList{QVariantList{QString(), qint64(0)}}));
    value(1, "Color", "red");
    value(2, "Brand", "Acme");
    value(3, "Color", "Blue|Green");
    value(4, "Category", "Boots");
    value(5, "Color", "Black");
    value(6, "brand", "Zeta");
    // The first list was made before these rows existed. Value 3 is to be left out for its pipe
    // and value 4 for its facet, Category.
    values->query();
    const QVariantList list = values->getListArray();
    const int width = int(QStringLiteral("Color->Blue|Green").size()); // the longest over every row, left out or not
    // The order ignores letter case, which puts "brand->Zeta" between "Brand->Acme" and the Color
    // entries.
    const std::vector<std::pair<QString, qint64>> want{
        {QStringLiteral("Brand->Acme"), 2}, {QStringLiteral("brand->Zeta"), 6}, {QStringLiteral("Color->Black"), 5},
        {QStringLiteral("Color->red"), 1}};
    ASSERT_EQ(list.size(), int(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Texts are padded to a common width of 17, the length of "Color->Blue|Green", so
        // "Brand->Acme" with 11 characters is followed by six blanks.
        EXPECT_EQ(list[int(i)].toList()[0].toString(), want[i].first.leftJustified(width));
        EXPECT_EQ(list[int(i)].toList()[1].toLongLong(), want[i].second);
    }
}

TEST_F(Facets, ServiceGetsTheWebIdsOfThePage)
{
    value(1, "Color", "red", 501);
    value(2, "Color", "blue", 0);
    value(3, "Brand", "Acme", 503);
    // Page 7 links to values 1, 2, 3 and the absent 99. Value 2 has web key 0 and 99 has no row,
    // so just 501 and 503 reach the service.
    fvLink(*this, 11, 7, 1);
    fvLink(*this, 12, 7, 2);
    fvLink(*this, 13, 7, 3);
    fvLink(*this, 14, 7, 99);
    fvLink(*this, 15, 8, 2);
    fvLink(*this, 16, 9, 1);
    auto links = make<bkwFacetValueLinkCursorAdapter>();
    links->setNFKLandingPage(7);
    links->query();
    FakePageService service;
    links->populateFacetValueArray(&service);
    EXPECT_EQ(service.aFacetValues(), (QVariantList{qint64(501), qint64(503)}));
    EXPECT_EQ(links->getFacetValues(), links->getFacetValues()) << "made once";
    links->setNFKLandingPage(8);
    links->query();
    links->populateFacetValueArray(&service);
    // The result is a list with one invalid variant, not an empty list, and it replaces the ids
    // left from page 7.
    EXPECT_EQ(service.aFacetValues(), QVariantList{QVariant()}) << "only values without a service id";
    links->new_();
    // A new link takes the page that is in scope.
    EXPECT_EQ(links->getValue(QStringLiteral("fkLandingPage")).toInt(), 8);
    links->cancel();
    links->setLAllLinks(true);
    links->query();
    // With all links on, the page scope no longer counts, and the link to the absent value 99 is
    // included.
    EXPECT_EQ(links->reccount(), 6);
}

TEST_F(Facets, FieldCodeClosesOnlyForAnotherCode)
{
    for (const auto& [field, v] : std::vector<std::pair<const char*, const char*>>{
             {"COLR", "Red"}, {"COLR", "Blue"}, {"SIZE", "L"}, {"CO", "x"}})
        insertRow("facetvalid", {"field", "value"}, {Value(field), Value(v)});
    auto valid = make<bkwFacetValidCursorAdapter>();
    // The code must match as a whole when rows are read: "CO" has one row, and the COLR rows that
    // begin with it stay out.
    valid->setCField(QStringLiteral("CO"));
    EXPECT_EQ(valid->reccount(), 1);
    valid->setCField(QStringLiteral("COLR"));
    EXPECT_TRUE(valid->isOpen()) << "the new code begins with the current one";
    // COLR has two rows, but the cursor was left open and still holds the single row read for CO.
    EXPECT_EQ(valid->reccount(), 1);
    // "SIZE" does not begin with "COLR", so the cursor closes and the count below reads afresh.
    valid->setCField(QStringLiteral("SIZE"));
    EXPECT_FALSE(valid->isOpen());
    EXPECT_EQ(valid->reccount(), 1);
    EXPECT_EQ(bk::rtrim(valid->getValue(QStringLiteral("value")).toString()), "L");
    valid->new_();
    EXPECT_EQ(bk::rtrim(valid->getValue(QStringLiteral("field")).toString()), "SIZE");
    valid->cancel();
    // Set as a property, so the query that follows is what brings in all four rows.
    valid->setProperty("lAllFields", true);
    valid->query();
    EXPECT_EQ(valid->reccount(), 4);
}

} // namespace
} // namespace facetstest
