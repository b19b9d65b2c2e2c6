#pragma once

// The record linker's product views and the related-products list, alike on
// every back end.

#include "../products/ProductCases.h"
#include "bkObjectFactory.h"
#include "bkwProductNotInBackOfficeCursorAdapter.h"
#include "bkwProductNotInWebCursorAdapter.h"
#include "bkwProductRelatedCursorAdapter.h"

#include <set>
#include <string>

namespace relatedtest {

using bk::Value;
using catalogtest::CatalogWorld;

// The family table as the related list reaches it, while no family class
// answers the factory key.
class FamilyRows : public bkwCursorAdapter {
public:
    // The web key field points at the column that plantRelated fills with 777 for family 30, which
    // is the number relatedLists expects for a family child.
    FamilyRows()
    {
        useTable(QStringLiteral("family"));
        m_cWebKeyField = QStringLiteral("productNumber");
    }
};

// Whether the factory makes an object for the key now.
inline bool makeable(const char* key)
{
    // The class name is taken from between the first two single quotes of the factory's answer:
    // x'Abc'y gives Abc, and an answer without quotes gives an empty name.
    const QString cls = bkObjectFactory::instance().getClass(QString::fromLatin1(key)).section(QLatin1Char('\''), 1, 1);
    return bkObjectFactory::isRegistered(cls);
}

inline void registerFamilyStandIn()
{
    if (!makeable("family")) bkObjectFactory::registerClass<FamilyRows>(QStringLiteral("family"));
}

// Walks the view from the top and leaves it at the end, so a caller that needs a row must seek
// again afterwards. The set makes the comparison independent of row order; a key delivered twice
// would not show.
inline std::set<int64_t> keys(bkCursorAdapter& view)
{
    std::set<int64_t> out;
    view.goTop();
    while (!view.eof()) {
        out.insert(view.getValue(QStringLiteral("pk")).toInt());
        view.skip(1);
    }
    return out;
}

// Blank texts, zero numbers and missing values, each where it decides.
inline void plantLinkerRows(CatalogWorld& w)
{
    using productstest::plant;
    // A default-made Value is the missing value, kept apart from the blank texts and zeros because
    // SQL comparisons treat null differently.
    const Value none;
    plant(w, {{1, "BO-ONLY", {{"posPK", Value("P1")}, {"productNumber", Value(0)}, {"attributeID", Value(0)}, {"fkFamily", Value(0)}}},
              {2, "", {{"name", Value("")}, {"posPK", Value("P2")}, {"productNumber", Value(0)}, {"attributeID", Value(0)}, {"fkFamily", Value(0)}}},
              {3, "WEB", {{"posPK", Value("")}, {"productNumber", Value(33)}, {"attributeID", Value(0)}, {"fkFamily", Value(0)}}},
              {4, "MEMBER", {{"posPK", Value("   ")}, {"productNumber", Value(0)}, {"attributeID", Value(0)}, {"fkFamily", Value(5)}}},
              {5, "NULLS", {{"posPK", none}, {"productNumber", none}, {"attributeID", none}, {"fkFamily", Value(9)}}},
              {6, "", {{"name", Value("Named")}, {"posPK", Value("P6")}, {"productNumber", none}, {"attributeID", none}, {"fkFamily", none}}},
              {7, "VARIANT", {{"posPK", Value("P7")}, {"productNumber", Value(0)}, {"attributeID", Value(4)}, {"fkFamily", Value(0)}}},
              {8, "NEW", {{"posPK", Value("")}, {"productNumber", Value(0)}, {"attributeID", Value(0)}, {"fkFamily", Value(0)}}},
              {9, "", {{"name", none}, {"posPK", Value("")}, {"productNumber", Value(34)}, {"fkFamily", Value(0)}}}});
}

inline void linkerViewRows(CatalogWorld& w)
{
    plantLinkerRows(w);
    auto notWeb = w.make<bkwProductNotInWebCursorAdapter>();
    auto notBo = w.make<bkwProductNotInBackOfficeCursorAdapter>();
    // Zero rows would pass here, as only a failed query is negative; the key sets below decide the
    // content.
    ASSERT_GE(notWeb->query(), 0) << notWeb->cErrorText().toStdString();
    ASSERT_GE(notBo->query(), 0) << notBo->cErrorText().toStdString();
    // Rows 1 and 6 have a posPK and no product number, be it 0 or missing. Row 2 drops out for its
    // blank texts, row 7 for its attributeID of 4, and row 8 for its blank posPK.
    EXPECT_EQ(keys(*notWeb), (std::set<int64_t>{1, 6}));
    // Row 3 qualifies by its product number 33, rows 4 and 5 by their family although they have no
    // number. The posPK may be empty, spaces or missing. Row 9 has a number but neither text, so
    // it stays out.
    EXPECT_EQ(keys(*notBo), (std::set<int64_t>{3, 4, 5}));
    for (const char* tag : {"PK", "POSPK", "sku", "name"}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(notWeb->isTag(QString::fromLatin1(tag)).toBool());
        EXPECT_TRUE(notBo->isTag(QString::fromLatin1(tag)).toBool());
    }
    EXPECT_EQ(notWeb->alias().toStdString(), "bkpnotweb");
    EXPECT_EQ(notBo->alias().toStdString(), "bkpnotbo");
}

// The linker's step: the web row takes the back-office row's key, SKU and
// UPC, and its name only when it has none; the back-office row goes.
inline void linkerLinksAndDeletes(CatalogWorld& w)
{
    plantLinkerRows(w);
    w.store().exec("update product set upc = '0123', name = 'Back office' where pk = 1");
    // The blank name makes row 3 the case in which the back-office name is taken over, so the loop
    // below can copy it without a test.
    w.store().exec("update product set name = '' where pk = 3");
    auto notWeb = w.make<bkwProductNotInWebCursorAdapter>();
    auto notBo = w.make<bkwProductNotInBackOfficeCursorAdapter>();
    ASSERT_GE(notWeb->query(), 0);
    ASSERT_GE(notBo->query(), 0);
    // Both views must stand on their rows before the copying, since getValue, replace and delete_
    // work on the current row.
    ASSERT_TRUE(notWeb->seek(Value(1), QStringLiteral("PK")));
    ASSERT_TRUE(notBo->seek(Value(3), QStringLiteral("PK")));
    for (const char* f : {"posPK", "sku", "upc", "name"})
        notBo->replace(QString::fromLatin1(f), notWeb->getValue(QString::fromLatin1(f)));
    // A changed value in a column that the view does not write: the save must succeed and the
    // table must still hold 33.
    notBo->replace(QStringLiteral("productNumber"), Value(int64_t(999)));
    ASSERT_TRUE(notBo->save()) << notBo->cErrorText().toStdString();
    EXPECT_EQ(w.stored("select posPK from product where pk = 3").toString(), "P1");
    EXPECT_EQ(w.stored("select upc from product where pk = 3").toString(), "0123");
    EXPECT_EQ(w.stored("select name from product where pk = 3").toString(), "Back office");
    EXPECT_EQ(w.stored("select productNumber from product where pk = 3").toInt(), 33) << "not a written column";
    EXPECT_EQ(w.storedTime("select lastSave from product where pk = 3"), w.clock) << "due for the next push";

    ASSERT_TRUE(notWeb->delete_()) << notWeb->cErrorText().toStdString();
    EXPECT_EQ(w.stored("select count(*) from product where pk = 1").toInt(), 0);
    // The deleted row has left the open view without a new query.
    EXPECT_EQ(keys(*notWeb), (std::set<int64_t>{6}));
}

// Children 20 and 21 on the web as 101 and 205, 22 not yet; a family child
// on the web as 777; rows of another owner and of a family owner.
inline void plantRelated(CatalogWorld& w)
{
    using productstest::plant;
    plant(w, {{1, "OWNER", {}},
              {20, "R1", {{"productNumber", Value(101)}}},
              {21, "R2", {{"productNumber", Value(205)}}},
              {22, "R3", {{"productNumber", Value(0)}}}});
    w.insertRow("family", {"pk", "productnumber"}, {Value(30), Value(777)});
    // Insertion order matters to the list. Owner 1 gets 21, 22, 20 here; the row of owner 2 and
    // the two of family 30 must not leak into its result.
    for (auto [parent, owner, child, key] :
         {std::tuple{"PRODUCT", 1, "PRODUCT", 21}, std::tuple{"PRODUCT", 1, "PRODUCT", 22},
          std::tuple{"PRODUCT", 1, "PRODUCT", 20}, std::tuple{"PRODUCT", 2, "PRODUCT", 20},
          std::tuple{"FAMILY", 30, "PRODUCT", 21}, std::tuple{"FAMILY", 30, "FAMILY", 30}})
        w.insertRow("productRelated", {"parent", "fkparent", "child", "fkchild"},
                    {Value(parent), Value(owner), Value(child), Value(key)});
}

inline void relatedLists(CatalogWorld& w)
{
    registerFamilyStandIn();
    plantRelated(w);
    // Moves child 21 behind the others: the rows then run 22, 20, 21 and give 101,205, where the
    // planted order would give 205,101. The condition on parent spares the family's own row for
    // child 21.
    w.store().exec("delete from productRelated where fkChild = 21 and parent = 'PRODUCT'");
    w.insertRow("productRelated", {"parent", "fkparent", "child", "fkchild"},
                {Value("PRODUCT"), Value(1), Value("PRODUCT"), Value(21)});
    auto r = w.make<bkwProductRelatedCursorAdapter>();
    // Lower case on purpose, as the stored kind is upper case and must still be found.
    r->setCParent(QStringLiteral("product"));
    r->setNFKParent(1);
    ASSERT_EQ(r->query(), 3) << r->cErrorText().toStdString();
    EXPECT_EQ(r->getRelatedList().toStdString(), "101,205") << "row order, the child not on the web left out";
    r->setCParent(QStringLiteral("FAMILY"));
    r->setNFKParent(30);
    ASSERT_EQ(r->query(), 2);
    EXPECT_EQ(r->getRelatedList().toStdString(), "205,777");
    // A new owner takes effect with the next query, and an owner without rows gives an empty list,
    // not an error.
    r->setNFKParent(99);
    ASSERT_EQ(r->query(), 0);
    EXPECT_EQ(r->getRelatedList().toStdString(), "");
}

} // namespace relatedtest
