// The small reference and log tables of the catalogue.

#include "../base/NativeCatalog.h"

#include "CatalogSettings.h"
#include "bkObjectFactory.h"
#include "bkwAllSKUsCursorAdapter.h"
#include "bkwSystemLogCursorAdapter.h"
#include "wxBenchmarkCursorAdapter.h"
#include "wxCacheLinkCursorAdapter.h"
#include "wxLinkCursorAdapter.h"
#include "wxPriceListPriceCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

using namespace catalogtest;

namespace {

// A link table as the category links declare theirs.
class Links : public wxLinkCursorAdapter {
public:
    // The placeholders stay in the select text and stand for the values given to setCParent() and
    // setNFKParent(). Both command members get the same text.
    Links()
    {
        useTable(QStringLiteral("CatLink"));
        m_alias = QStringLiteral("links");
        m_cSelectCMD = m_selectCmd =
            QStringLiteral("select * from CatLink where parent = <<cParent>> and fkParent = <<nFKParent>>");
    }
};

} // namespace

// Adds nothing to CatalogBase and only gives the tests their suite name. Several tests count rows
// or expect keys from 1, so they need tables that hold no rows from another test.
class ReferenceTables : public CatalogBase {};

TEST_F(ReferenceTables, EveryFactoryKeyMakesItsClass)
{
    struct Case {
        const char* key;
        const char* cls;
    };
    for (const Case& k : {Case{"benchmark", "wxBenchmarkCursorAdapter"}, Case{"systemLog", "bkwSystemLogCursorAdapter"},
                          Case{"status", "wxStatusCursorAdapter"}, Case{"salesRep", "wxSalesRepCursorAdapter"},
                          Case{"priceList", "wxPriceListCursorAdapter"},
                          Case{"priceListPrice", "wxPriceListPriceCursorAdapter"},
                          Case{"cacheLink", "wxCacheLinkCursorAdapter"}, Case{"control", "bkwControlCursorAdapter"},
                          Case{"fieldDefault", "bkwFieldDefaultCursorAdapter"}, Case{"audit", "bkwAudit"}}) {
        SCOPED_TRACE(k.key);
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(k.key));
        ASSERT_TRUE(o);
        // The name comes from Qt's meta-object, so a class without its own Q_OBJECT would answer
        // with the name of a base class and fail.
        EXPECT_STREQ(o->metaObject()->className(), k.cls);
        // Objects derived from bkCustom are given up through release() instead of being deleted
        // directly.
        if (auto* c = qobject_cast<bkCustom*>(o)) c->release();
    }
}

TEST_F(ReferenceTables, AppendOnlyBenchmarkNeverReadsTheTable)
{
    // With this row in the table, an ordinary query would find one record, so the 0 below shows
    // that the table was not read.
    insertRow("benchmark", {"name"}, {bk::Value("earlier")});
    auto b = make<wxBenchmarkCursorAdapter>();
    // Has to be set before the query, which is the step it changes.
    b->setProperty("lAppendOnly", true);
    EXPECT_EQ(b->query(), 0);
    b->new_();
    b->replace(QStringLiteral("name"), bk::Value("now"));
    ASSERT_TRUE(b->save());
    EXPECT_EQ(b->reccount(), 1) << "only the row it appended";
    // The table holds the earlier row and the new one, while the object's own cursor counts just
    // the one it appended.
    EXPECT_EQ(stored("select count(*) from benchmark").toInt(), 2);
    auto other = make<wxBenchmarkCursorAdapter>();
    EXPECT_NE(other->alias(), b->alias()) << "an alias of its own per object";
}

TEST_F(ReferenceTables, StatusListWithoutRowsHasOneEmptyRow)
{
    auto s = make<wxStatusCursorAdapter>();
    // The single row is an empty name with key 0, so a list filled from it is never without a row.
    EXPECT_EQ(s->getArray(), (QVariantList{QVariantList{QString(), qint64(0)}}));
    // Zeta is saved first and gets key 1, alpha gets key 2. The list below must still begin with
    // alpha, which a plain byte order would not give, as capital letters sort before small ones
    // there.
    for (const char* n : {"Zeta", "alpha"}) {
        s->new_();
        s->replace(QStringLiteral("name"), bk::Value(n));
        ASSERT_TRUE(s->save());
    }
    EXPECT_EQ(s->getArray(), (QVariantList{QVariantList{QStringLiteral("alpha"), qint64(2)},
                                           QVariantList{QStringLiteral("Zeta"), qint64(1)}}));
    ASSERT_EQ(s->aGridColumns().size(), 1);
}

TEST_F(ReferenceTables, CacheLinkOfAProductOnlyWhenThereIsOne)
{
    insertRow("cacheLink", {"fkCacheProduct", "fkProduct"}, {bk::Value(1), bk::Value(7)});
    insertRow("cacheLink", {"fkCacheProduct", "fkProduct"}, {bk::Value(2), bk::Value(7)});
    insertRow("cacheLink", {"fkCacheProduct", "fkProduct"}, {bk::Value(3), bk::Value(8)});
    auto c = make<wxCacheLinkCursorAdapter>();
    // Product 7 has two links, so no single record can be chosen and the result is empty.
    // queryByFKProduct() below still counts both.
    EXPECT_FALSE(c->getRecordByFKProduct(7)) << "two links";
    ASSERT_TRUE(c->getRecordByFKProduct(8));
    EXPECT_EQ(c->getRecordByFKProduct(8)->get("fkCacheProduct").toInt(), 3);
    EXPECT_EQ(c->queryByFKProduct(7), 2);
}

TEST_F(ReferenceTables, PricesOfOneProductOrOfAll)
{
    for (int product : {1, 1, 2}) insertRow("PRICELISTPRICE", {"fkProduct", "fkPriceList"}, {bk::Value(product), bk::Value(1)});
    auto p = make<wxPriceListPriceCursorAdapter>();
    // No query is called after the setters in this test, yet the count must already match the new
    // scope.
    p->setLAllPrices(true);
    EXPECT_EQ(p->reccount(), 3);
    // Choosing a product ends the all-prices scope: of the rows for products 1, 1 and 2, one is
    // left.
    p->setNFKProduct(2);
    EXPECT_EQ(p->reccount(), 1);
    p->new_();
    EXPECT_EQ(p->getValue(QStringLiteral("fkProduct")).toInt(), 2) << "new rows belong to the product";
    // Drops the unsaved row, so that the count below is again the three stored ones.
    p->cancel();
    p->setLAllPrices(true);
    EXPECT_EQ(p->reccount(), 3);
}

TEST_F(ReferenceTables, SystemLogRowTakesItsDefaultsAndCutsTheMessage)
{
    // The application values are set before the object is made, so that they are there when it
    // takes its defaults.
    oApp->set("cAppVersion", bk::Value("1.2.0003"));
    oApp->set("cSessionID", bk::Value("S1"));
    clock = at(8, 30, 0);
    auto s = make<bkwSystemLogCursorAdapter>();
    // The clock moves on between making the object and adding the row, which tells the two moments
    // apart: the stored time must be 8:30 and not 9:00.
    clock = at(9, 0, 0);
    s->new_();
    s->replace(QStringLiteral("message"), bk::Value(std::string(120, 'm')));
    ASSERT_TRUE(s->save());
    EXPECT_EQ(stored("select message from systemlog").toString(), std::string(100, 'm'));
    EXPECT_EQ(storedTime("select timestamp from systemlog"), at(8, 30, 0)) << "when the object was made";
    EXPECT_EQ(stored("select version from systemlog"), bk::Value("1.2.0003"));
    EXPECT_EQ(stored("select sessionID from systemlog"), bk::Value("S1"));
    // The name depends on the account that runs the test, so the expected text is cut to 30
    // characters in the same way.
    EXPECT_EQ(stored("select userName from systemlog").toString(), bk::catalog::userName().left(30).toStdString());
}

TEST_F(ReferenceTables, AllSkusFilteredToFamilies)
{
    insertRow("product", {"sku", "name"}, {bk::Value("P-1"), bk::Value("Pump")});
    insertRow("family", {"sku", "name"}, {bk::Value("F-1"), bk::Value("Fans")});
    insertRow("family", {"sku", "name"}, {bk::Value("F-0"), bk::Value("Filters")});
    auto a = make<bkwAllSKUsCursorAdapter>();
    EXPECT_EQ(a->getListArray().size(), 3);
    // The table name is padded to the 7 characters of "PRODUCT", hence the space after FAMILY in
    // the filter and in the result. Rows are ordered by their text, so F-0 comes first although it
    // was inserted second and has key 2.
    EXPECT_EQ(a->getListArray(QStringLiteral("table == \"FAMILY \"")),
              (QVariantList{QVariantList{QStringLiteral("F-0/Filters"), QStringLiteral("FAMILY "), qint64(2)},
                            QVariantList{QStringLiteral("F-1/Fans"), QStringLiteral("FAMILY "), qint64(1)}}));
}

TEST_F(ReferenceTables, ParentScopeTravelsAsParametersAndBecomesTheDefault)
{
    // Neither condition is enough alone: two rows have the parent PRODUCT and two have the key 5,
    // but only the first row has both.
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(5), bk::Value(1)});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("FAMILY"), bk::Value(5), bk::Value(2)});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(6), bk::Value(3)});
    auto l = make<Links>();
    l->setCParent(QStringLiteral("product"));
    l->setNFKParent(5);
    EXPECT_EQ(l->reccount(), 1);
    EXPECT_EQ(l->getValue(QStringLiteral("fkCategory")).toInt(), 1);
    // Pasted into the select, this text would make the condition true for both rows with fkParent
    // 5. As a parameter it is merely a name that no row has.
    l->setCParent(QStringLiteral("x' or '1' = '1"));
    EXPECT_EQ(l->reccount(), 0) << "a parent name is a value, never select text";
    l->setCParent(QStringLiteral("family"));
    l->new_();
    // The name was given in small letters and is kept in capitals, and the padding of the field is
    // trimmed before comparing.
    EXPECT_EQ(bk::rtrim(l->getValue(QStringLiteral("parent")).toString()), "FAMILY");
    EXPECT_EQ(l->getValue(QStringLiteral("fkParent")).toInt(), 5);
    l->cancel();
    // Lifts both conditions and also clears the parent name, so all three rows are counted.
    l->setLAllRecords(true);
    EXPECT_EQ(l->reccount(), 3);
    EXPECT_TRUE(l->cParent().isEmpty());
}
