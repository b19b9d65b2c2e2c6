/*
 * Plants a small fixed set of collections in a test catalogue and checks what the product,
 * collection, type and link adapters answer from it. Each case is an inline function that takes
 * the catalogue, so the native and the server test classes run the same body by passing
 * themselves. Most cases call plantCollections first and then make an adapter; the rows go
 * straight into the tables under fixed keys, so those keys must be free and planting must come
 * before the query. The expected lists, names and prices are literals worked out from the planted
 * rows, so changing one row can upset several cases.
 */
#pragma once

// The collection cases that read the stored tables and must come out alike
// on every back end.

#include "../products/ProductCases.h"
#include "bkwCollProdLinkCursorAdapter.h"
#include "bkwCollectionCursorAdapter.h"
#include "bkwCollectionTypeCursorAdapter.h"

#include <QVariantList>

#include <string>
#include <utility>
#include <vector>

namespace collectionstest {

using catalogtest::CatalogWorld;
using catalogtest::Owned;
using bk::Value;

// Column names are lowered before the insert, and names and values are filled side by side, so the
// two lists must stay the same length and in the same order.
inline void family(CatalogWorld& w, int64_t pk, const char* name, std::vector<std::pair<const char*, Value>> more)
{
    std::vector<std::string> cols{"pk", "name"};
    std::vector<Value> values{Value(pk), Value(name)};
    for (const auto& [c, v] : more) {
        cols.emplace_back(bk::lower(c));
        values.push_back(v);
    }
    w.insertRow("family", cols, values);
}

// The kind says which table the owner's key belongs to. It is needed because the same number can
// be a product and a family, as key 3 is here.
inline void link(CatalogWorld& w, const char* kind, int64_t owner, int64_t collection)
{
    w.insertRow("collProdLink", {"parent", "fkparent", "fkcollectionproduct"}, {Value(kind), Value(owner), Value(collection)});
}

// Builds the columns that place a row in a collection. In the planted rows type 1 is a global
// collection, 2 a member and 3 the planted Gold type; 0 for type and collection means no role, and
// a web key of 0 means not on the web. The extras are taken by value and added to, so they must
// not name these three columns again.
inline std::vector<std::pair<const char*, Value>> role(int64_t type, int64_t collection, int64_t web,
                                                       std::vector<std::pair<const char*, Value>> more = {})
{
    more.emplace_back("fkCollectionType", Value(type));
    more.emplace_back("fkCollectionProduct", Value(collection));
    more.emplace_back("productNumber", Value(web));
    return more;
}

// A global collection (1) with a direct member (3), two preferred
// collections (2 and 10) with their members, linked members of both kinds,
// and a family whose key is also a member product's key.
//
//   1  Summer Collection   global, web 501, price 20
//   2  Summer Gold ...     preferred of 1, web 502, price 99; members 4, 5 and family 8, all priced 0
//   10 Autumn Collection   preferred of 1, web 510, price 50; member 11 (9), linked product 6 (7, sale 5)
//   3  direct member of 1, web 601; family 3 (web 601) linked to 1; product 6 (web 604) linked to 1
//   7  a product on its own, price 12.5
inline void plantCollections(CatalogWorld& w)
{
    using productstest::plant;
    // Only Gold is planted. The cases find Global (1) and Member (2) without any insert of their
    // own, so those two are already in the table.
    w.insertRow("collectionType", {"pk", "name"}, {Value(3), Value("Gold")});
    plant(w, {{1, "_colGSummer", role(1, 0, 501, {{"name", Value("Summer Collection")}, {"basePrice", Value(20.0)}})},
              {2, "_colGoldSummerGold", role(3, 1, 502, {{"name", Value("Summer Gold Collection")}, {"basePrice", Value(99.0)}})},
              {10, "_colGoldAutumn", role(3, 1, 510, {{"name", Value("Autumn Collection")}, {"basePrice", Value(50.0)}})},
              {3, "DIRECT", role(2, 1, 601, {{"isGlobalCollMember", Value(true)}})},
              {4, "PREF-NOT-ON-WEB", role(2, 2, 0, {{"basePrice", Value(0.0)}})},
              {5, "PREF-ON-WEB", role(2, 2, 603, {{"basePrice", Value(0.0)}})},
              {6, "LINKED", role(0, 0, 604, {{"name", Value("Linked Tee")}, {"basePrice", Value(7.0)}, {"salePrice", Value(5.0)}})},
              {11, "AUTUMN-MEMBER", role(2, 10, 611, {{"basePrice", Value(9.0)}, {"salePrice", Value(0.0)}})},
              {7, "ALONE", role(0, 0, 700, {{"basePrice", Value(12.5)}})}});
    family(w, 8, "Pref Family", role(2, 2, 605, {{"basePrice", Value(0.0)}}));
    // Shares both key 3 and web key 601 with the product DIRECT. The two reach collection 1 by
    // different ways, and the expected lists still show 3 and 601 once.
    family(w, 3, "Linked Family", role(0, 0, 601));
    link(w, "PRODUCT", 6, 1);
    link(w, "FAMILY", 3, 1);
    // The second link of product 6, which puts it in collection 1 twice over: directly, and
    // through the preferred collection 10.
    link(w, "PRODUCT", 6, 10);
    // Rows planted with their keys leave a server's key generator behind.
    for (const char* t : {"product", "family", "collectionType"}) w.store().setNextKey(t, w.store().maxKey(t) + 1);
}

// Gives an adapter already queried over all products. The flag is set before the query so that it
// takes effect; zero rows is accepted and only a negative result counts as failure.
inline Owned<bkwProductCursorAdapter> allProducts(CatalogWorld& w)
{
    auto p = w.make<bkwProductCursorAdapter>();
    p->setLAllProducts(true);
    EXPECT_GE(p->query(), 0) << p->cErrorText().toStdString();
    return p;
}

inline void memberKeyLists(CatalogWorld& w)
{
    plantCollections(w);
    auto p = allProducts(w);
    struct Case {
        int64_t pk;
        bool local;
        const char* want;
    };
    // Collection 1 gathers its direct member 3, the members 4, 5 and 8 of collection 2, member 11
    // of collection 10 and the linked 6, but not the collections 2 and 10 themselves. The web list
    // swaps in web keys and loses product 4, whose web key is 0. A plain member, a product without
    // a role and an unknown key each give an empty list.
    for (const Case& k : {Case{1, true, "3,4,5,6,8,11"}, Case{1, false, "601,603,604,605,611"},
                          Case{2, true, "4,5,8"}, Case{2, false, "603,605"}, Case{10, true, "6,11"},
                          Case{3, true, ""}, Case{7, true, ""}, Case{999, true, ""}}) {
        SCOPED_TRACE(std::to_string(k.pk) + (k.local ? " local" : " web"));
        EXPECT_EQ(p->getCollectionMemberKeyList(k.pk, k.local).toStdString(), k.want);
    }
    ASSERT_TRUE(p->seek(Value(1), QStringLiteral("pk")));
    // A key of 0 stands for the row the adapter is on, hence the seek just before.
    EXPECT_EQ(p->getCollectionMemberKeyList(0, false).toStdString(), "601,603,604,605,611") << "the current row";
}

inline void namesPricesAndWebKeys(CatalogWorld& w)
{
    plantCollections(w);
    auto p = allProducts(w);
    // Covers each level: the global collection itself, a preferred one, a direct member and
    // members of both preferred ones. Product 11 climbs to 10 and from there to 1.
    for (int64_t pk : {1, 2, 3, 5, 11}) {
        SCOPED_TRACE(pk);
        EXPECT_EQ(p->getCollectionName(pk).toStdString(), "Summer Collection") << "always the global one at the top";
    }
    EXPECT_EQ(p->getCollectionName(7).toStdString(), "");
    EXPECT_EQ(p->getCollectionName(6).toStdString(), "") << "a link alone makes no role";
    ASSERT_TRUE(p->seek(Value(5), QStringLiteral("pk")));
    EXPECT_EQ(p->getCollectionName().toStdString(), "Summer Collection");

    // The answer is the key for a single match, -1 for more than one and 0 for none. Collections 2
    // and 10 both have type 3 and both lead up to Summer Collection, so type 3 cannot be settled.
    EXPECT_EQ(p->getCollectionPK(QStringLiteral("Summer Collection"), 1), 1);
    EXPECT_EQ(p->getCollectionPK(QStringLiteral("Summer Collection"), 3), -1) << "both preferred collections of it";
    EXPECT_EQ(p->getCollectionPK(QStringLiteral("Summer Collection"), 2), -1);
    EXPECT_EQ(p->getCollectionPK(QStringLiteral("Summer"), 1), 0) << "the whole name only";
    EXPECT_EQ(p->getCollectionPK(QStringLiteral("summer collection"), 1), 0) << "exactly";
    EXPECT_EQ(p->getCollectionPK(QString(), 0), 0);

    struct Price {
        int64_t pk;
        const char* field;
        double want;
    };
    // A preferred collection takes the lowest price among its members that is not zero: 10 has
    // members at 9 and 7 and gives 7, not its own 50. Its sale price is 5, since the 0 of product
    // 11 is passed over. In collection 2 every member is at 0, so it gives 0 and not its own 99.
    // The global collection 1 keeps its own 20 despite cheaper members, and product 7, with no
    // members, its own 12.5.
    for (const Price& k : {Price{2, "", 0.0}, Price{10, "", 7.0}, Price{10, "sale", 5.0}, Price{7, "", 12.5},
                           Price{1, "", 20.0}, Price{999, "", 0.0}}) {
        SCOPED_TRACE(std::to_string(k.pk) + k.field);
        EXPECT_DOUBLE_EQ(p->getCollectionPrice(k.pk, QString::fromLatin1(k.field)).toDouble(), k.want);
    }

    // One step up only, unlike the name, which comes from the top: product 5 gives 502 from
    // collection 2, and collection 2 gives 501 from collection 1.
    EXPECT_EQ(p->getCollectionProductWebPK(5), 502);
    EXPECT_EQ(p->getCollectionProductWebPK(2), 501);
    EXPECT_EQ(p->getCollectionProductWebPK(7), 0);
    ASSERT_TRUE(p->seek(Value(11), QStringLiteral("pk")));
    EXPECT_EQ(p->getCollectionProductWebPK(), 510);

    QVariantList globals, preferred;
    p->getGlobalCollectionArray(globals);
    p->getPreferredCollectionArray(preferred);
    EXPECT_EQ(globals, (QVariantList{QVariantList{QStringLiteral("Summer Collection"), qint64(1)}}));
    // Pairs of name and key. Autumn with key 10 comes ahead of Summer Gold with key 2, so the
    // order is not that of the keys.
    EXPECT_EQ(preferred, (QVariantList{QVariantList{QStringLiteral("Autumn Collection"), qint64(10)},
                                       QVariantList{QStringLiteral("Summer Gold Collection"), qint64(2)}}));
}

inline void emptyCollectionArrays(CatalogWorld& w)
{
    auto p = w.make<bkwProductCursorAdapter>();
    QVariantList globals{QStringLiteral("stale")};
    p->getGlobalCollectionArray(globals);
    // The old content is replaced, yet the result is not empty: a caller gets one pair with a
    // blank name and key 0, and must not take the length as a count of collections.
    EXPECT_EQ(globals, (QVariantList{QVariantList{QString(), qint64(0)}}));
}

// The view's look-up by name and type, and its creation of collection rows.
inline void lookUpAndCreateByNameType(CatalogWorld& w)
{
    plantCollections(w);
    auto c = w.make<bkwCollectionCursorAdapter>();
    // The word Collection may be left off, and case and outer blanks do not matter. This is looser
    // than getCollectionPK on the product adapter, which wants the exact name.
    for (const char* name : {"Summer", "Summer Collection", "summer collection", "  Summer  "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(c->getPKByNameType(QString::fromLatin1(name), 1), 1);
    }
    EXPECT_EQ(c->getPKByNameType(QStringLiteral("Summer"), QStringLiteral("Global")), 1) << "a type name";
    // Row 2 has type 3 and its name begins with Summer, but the beginning of a name is not enough.
    EXPECT_EQ(c->getPKByNameType(QStringLiteral("Summer"), 3), 0) << "another type";
    EXPECT_EQ(c->getPKByNameType(QStringLiteral("Summer Gold"), QStringLiteral("gold")), 2);
    EXPECT_EQ(c->getPKByNameType(QString(), 1), 0);
    EXPECT_EQ(c->getPKByNameType(QStringLiteral("Summer"), true), 0) << "neither a key nor a name";

    const qint64 sale = c->createByNameType(QStringLiteral("Summer Sale"), QStringLiteral("Global"));
    ASSERT_GT(sale, 0) << c->cErrorText().toStdString();
    const std::string row = "from product where pk = " + std::to_string(sale);
    // The SKU is a prefix for the type followed by the name without its blanks: G for Global,
    // while the Gold type below puts its whole name there.
    EXPECT_EQ(w.stored("select sku " + row).toString(), "_colGSummerSale");
    EXPECT_EQ(w.stored("select name " + row).toString(), "Summer Sale Collection");
    EXPECT_EQ(w.stored("select fkCollectionType " + row).toInt(), 1);
    EXPECT_EQ(w.stored("select unitOfMeasure " + row).toString(), "each") << "the product defaults";
    EXPECT_EQ(c->getPKByNameType(QStringLiteral("Summer Sale"), 1), sale);

    // Allowed although collection 1 already bears this name, because that one has another type.
    // The two rows end up with equal names and differ in type and SKU.
    const qint64 gold = c->createByNameType(QStringLiteral("Summer"), 3);
    ASSERT_GT(gold, 0) << c->cErrorText().toStdString();
    EXPECT_EQ(w.stored("select sku from product where pk = " + std::to_string(gold)).toString(), "_colGoldSummer");
    EXPECT_EQ(w.stored("select name from product where pk = " + std::to_string(gold)).toString(), "Summer Collection");
    EXPECT_EQ(w.stored("select fkCollectionType from product where pk = " + std::to_string(gold)).toInt(), 3);

    const qint64 twice = c->createByNameType(QStringLiteral("Fall Collection"), 1);
    EXPECT_EQ(w.stored("select name from product where pk = " + std::to_string(twice)).toString(),
              "Fall Collection Collection") << "the argument is the bare name";

    // Counted after the three rows created above and before the refused calls, so that any row
    // these wrote would show.
    const int64_t before = w.stored("select count(*) from product").toInt();
    // Differs from Gold in case alone, which is enough to make the name ambiguous. It is added
    // this late because the calls further up rely on the name meaning type 3 only.
    w.insertRow("collectionType", {"pk", "name"}, {Value(4), Value("gold")});
    EXPECT_EQ(c->createByNameType(QStringLiteral("Winter"), QStringLiteral("Gold")), 0) << "two types of that name";
    EXPECT_EQ(c->createByNameType(QStringLiteral("Winter"), 99), 0) << "no such type";
    EXPECT_EQ(c->createByNameType(QString(), 1), 0);
    EXPECT_EQ(c->createByNameType(QStringLiteral("Winter"), QString()), 0);
    EXPECT_EQ(w.stored("select count(*) from product").toInt(), before) << "nothing written";
}

inline void viewHoldsCollectionsAndNeverDeletes(CatalogWorld& w)
{
    plantCollections(w);
    auto c = w.make<bkwCollectionCursorAdapter>();
    // Nine products are planted, and the view keeps the three of type 1 or 3. Members and products
    // without a role stay out.
    ASSERT_EQ(c->query(), 3) << c->cErrorText().toStdString();
    EXPECT_EQ(productstest::skus(*c), (std::set<std::string>{"_colGSummer", "_colGoldSummerGold", "_colGoldAutumn"}));
    EXPECT_FALSE(c->isTag(QStringLiteral("upc")).toBool()) << "only the view's own tags";
    ASSERT_TRUE(c->seek(Value(1), QStringLiteral("pk")));
    // The refusal is checked twice, by the result and by the row still being in the table.
    EXPECT_FALSE(c->delete_());
    EXPECT_EQ(w.stored("select count(*) from product where pk = 1").toInt(), 1);
    c->new_();
    EXPECT_EQ(c->getValue(QStringLiteral("fkCollectionType")).toInt(), 1) << "a new row is a global collection";
    // Drops the new row, which was only made to read its default type.
    c->cancel();
}

inline void typesForAForm(CatalogWorld& w)
{
    w.insertRow("collectionType", {"pk", "name"}, {Value(3), Value("Gold")});
    auto t = w.make<bkwCollectionTypeCursorAdapter>();
    const QVariantList global{QStringLiteral("Global"), qint64(1)}, member{QStringLiteral("Member"), qint64(2)},
        gold{QStringLiteral("Gold"), qint64(3)};
    struct Case {
        const char* form;
        QVariantList want;
    };
    // The form's name picks the types: a family form gets Member alone, the form that edits
    // collection types gets all but Member, and any other name here, the empty one included, gets
    // all three.
    for (const Case& k : {Case{"frmFamilyEdit", {member}}, Case{"frmCollectionTypes", {global, gold}},
                          Case{"frmProduct", {global, member, gold}}, Case{"", {global, member, gold}}}) {
        SCOPED_TRACE(k.form);
        QVariantList out;
        t->getArray(out, QString::fromLatin1(k.form));
        EXPECT_EQ(out, k.want);
    }
    // Takes away the one type a family form may offer. The array then stays as the caller passed
    // it, unlike the collection arrays above, which are overwritten even with nothing to list.
    w.store().exec("delete from collectionType where pk = 2");
    QVariantList kept{QStringLiteral("as passed")};
    t->getArray(kept, QStringLiteral("Family"));
    EXPECT_EQ(kept, QVariantList{QStringLiteral("as passed")}) << "no row qualifies";
}

inline void linkCursorScopeAndNames(CatalogWorld& w)
{
    plantCollections(w);
    link(w, "PRODUCT", 6, 77); // a collection that is gone
    auto l = w.make<bkwCollProdLinkCursorAdapter>();
    l->setCParent(QStringLiteral("product"));
    l->setNFKParent(6);
    // Product 6 has three links, to 1, 10 and 77. The last is left out because no such collection
    // exists.
    ASSERT_EQ(l->query(), 2) << l->cErrorText().toStdString();
    std::set<std::pair<int64_t, std::string>> seen;
    l->goTop();
    while (!l->eof()) {
        seen.emplace(l->getValue(QStringLiteral("fkCollectionProduct")).toInt(),
                     bk::rtrim(l->getValue(QStringLiteral("collectionName")).toString()));
        EXPECT_EQ(bk::rtrim(l->getValue(QStringLiteral("memberName")).toString()), "Linked Tee");
        l->skip(1);
    }
    EXPECT_EQ(seen, (std::set<std::pair<int64_t, std::string>>{{1, "Summer Collection"}, {10, "Autumn Collection"}}));

    // Given in lower case and kept in upper case, the way the links are stored. The cursor of the
    // old scope is gone, so a new query is needed before any row is read.
    l->setCParent(QStringLiteral("family"));
    EXPECT_EQ(l->cursor(), nullptr) << "a change of scope closes the cursor";
    EXPECT_EQ(l->cParent().toStdString(), "FAMILY");
    l->setNFKParent(3);
    ASSERT_EQ(l->query(), 1);
    EXPECT_EQ(bk::rtrim(l->getValue(QStringLiteral("memberName")).toString()), "Linked Family");
    l->new_();
    // A new link takes its parent kind and key from the scope, so only the collection has to be
    // filled in before the save.
    EXPECT_EQ(bk::rtrim(l->getValue(QStringLiteral("parent")).toString()), "FAMILY");
    EXPECT_EQ(l->getValue(QStringLiteral("fkParent")).toInt(), 3);
    l->replace(QStringLiteral("fkCollectionProduct"), Value(int64_t(10)));
    ASSERT_TRUE(l->save()) << l->cErrorText().toStdString();
    const int64_t saved = l->getPK();
    EXPECT_EQ(w.stored("select count(*) from collProdLink where fkParent = 3 and fkCollectionProduct = 10").toInt(), 1);

    // Lifts the scope of family 3: product 6 to 1 and 10, family 3 to 1 and the link just saved to
    // 10 make four. The link to 77 still does not count.
    l->setProperty("lAllLinks", true);
    ASSERT_EQ(l->query(), 4) << "every link whose collection is there";
    ASSERT_EQ(l->queryByPK(saved), 1) << l->cErrorText().toStdString();
    EXPECT_EQ(bk::rtrim(l->getValue(QStringLiteral("collectionName")).toString()), "Autumn Collection");
}

} // namespace collectionstest
