/*
 * Cases for custom fields kept in three tables: cfname holds names, cftext holds the values of a
 * name, and CFLINK ties a value to a parent given by a table word and a key. Rows are planted with
 * fixed keys straight through w.insertRow, then the adapters are driven and the stored rows
 * counted. The link and value adapters work within a scope set beforehand, a parent and its key or
 * a name's key, and a new scope closes the cursor until the next read. Where lastSave matters,
 * w.clock is set first so that rows saved by the tested call can be recognised.
 */
#pragma once

// The linked custom fields' cases, run on each back end.

#include "../base/CatalogWorld.h"
#include "AppServices.h"
#include "DataTestSupport.h"
#include "bkObjectFactory.h"
#include "bkwCFLinkCursorAdapter.h"
#include "bkwCFNameCursorAdapter.h"
#include "bkwCFTextCursorAdapter.h"

#include <QStringList>

#include <string>
#include <vector>

namespace customfieldstest {

using namespace catalogtest;
using bk::Value;

// The application's trace lines, as oApp.trace receives them.
class TraceCatcher : public bk::AppServices {
public:
    // Keeps the message and drops the other arguments, so the cases compare the text and order of
    // the traces and nothing else.
    void trace(const QString& message, const QString&, bool, bool) override { lines << message; }
    QStringList lines;
};

// The condition goes into the statement as it stands, so callers pass complete SQL with their own
// quotes. The default counts the whole table.
inline int64_t rows(CatalogWorld& w, const std::string& table, const std::string& where = "1 = 1")
{
    return w.stored("select count(*) from " + table + " where " + where).toInt();
}

// Names Color (11), Size (12); values Red (7), Crimson (9) and Ruby (6) of
// Color, Large (8) of Size. Keys are far from the ones the tables hand out.
inline void plantNamesAndValues(CatalogWorld& w)
{
    w.insertRow("cfname", {"pk", "name"}, {Value(int64_t(11)), Value("Color")});
    w.insertRow("cfname", {"pk", "name"}, {Value(int64_t(12)), Value("Size")});
    // Among Color's values the keys run against the alphabet, Ruby 6, Red 7, Crimson 9, so a list
    // sorted by text cannot be mistaken for one sorted by key.
    for (const auto& [pk, name, text] : std::vector<std::tuple<int64_t, int64_t, const char*>>{
             {6, 11, "Ruby"}, {7, 11, "Red"}, {8, 12, "Large"}, {9, 11, "Crimson"}})
        w.insertRow("cftext", {"pk", "fkcfname", "text"}, {Value(pk), Value(name), Value(text)});
}

// Inserts the row without going through the link adapter, which lets a case plant a link whose
// value does not exist.
inline void link(CatalogWorld& w, int64_t pk, const char* parent, int64_t fkParent, int64_t fkCFText)
{
    w.insertRow("CFLINK", {"pk", "parent", "fkparent", "fkcftext", "webpk"},
                {Value(pk), Value(parent), Value(fkParent), Value(fkCFText), Value(int64_t(0))});
}

inline std::string text(bkCursorAdapter& a, const char* field) { return bk::rtrim(a.getValue(QString::fromLatin1(field)).toString()); }

inline void scopeClosesAndJoinsDropOrphans(CatalogWorld& w)
{
    plantNamesAndValues(w);
    link(w, 21, "PRODUCT", 1, 7);
    link(w, 22, "PRODUCT", 2, 9);
    link(w, 23, "FAMILY", 1, 8);
    link(w, 24, "PRODUCT", 1, 8);
    // A value deleted without cascade, and a value whose name is gone.
    link(w, 25, "PRODUCT", 2, 99);
    w.insertRow("cftext", {"pk", "fkcfname", "text"}, {Value(int64_t(30)), Value(int64_t(98)), Value("Lost")});
    link(w, 26, "PRODUCT", 2, 30);

    auto links = w.make<bkwCFLinkCursorAdapter>();
    // The lower-case word has to find links stored as "PRODUCT". Product 1 has links 21 and 24;
    // link 23 has the same parent key but belongs to a family.
    links->setCParent(QStringLiteral("product"));
    links->setNFKParent(1);
    links->goTop();
    EXPECT_EQ(links->reccount(), 2);
    ASSERT_TRUE(links->isOpen());
    // Product 2 has three planted links: 22 is whole, 25 points at the absent value 99, and 26 at
    // value 30, whose name 98 is absent. Link 22 alone is left to read.
    links->setNFKParent(2);
    EXPECT_FALSE(links->isOpen()) << "a new scope closes the cursor";
    links->goTop();
    ASSERT_EQ(links->reccount(), 1) << "links without value or name are not read";
    EXPECT_EQ(text(*links, "name"), "Color");
    EXPECT_EQ(text(*links, "text"), "Crimson");
    EXPECT_EQ(links->getPK(), 22);

    links->setCParent(QStringLiteral("FAMILY"));
    EXPECT_FALSE(links->isOpen());
    links->setNFKParent(1);
    // Neither goTop nor query comes first, so reccount has to open the closed cursor by itself.
    // Link 23 is the family's one link.
    EXPECT_EQ(links->reccount(), 1);
    EXPECT_EQ(text(*links, "parent"), "FAMILY");

    auto values = w.make<bkwCFTextCursorAdapter>();
    values->setNFKCFName(12);
    EXPECT_EQ(values->reccount(), 1);
    values->setNFKCFName(11);
    EXPECT_FALSE(values->isOpen());
    // Entries are pairs of text and key, in the order of the text.
    EXPECT_EQ(values->getArray(), (QVariantList{QVariantList{QStringLiteral("Crimson"), qint64(9)},
                                                QVariantList{QStringLiteral("Red"), qint64(7)},
                                                QVariantList{QStringLiteral("Ruby"), qint64(6)}}));
    // The search ignores letter case and trailing blanks but stays within the current name; 0
    // means not found.
    EXPECT_EQ(values->getPKByText(QStringLiteral("rED  ")), 7);
    EXPECT_EQ(values->getPKByText(QStringLiteral("Large")), 0) << "a value of another name";
    values->setLAllText(true);
    // Five values are stored, but "Lost" belongs to the absent name 98 and drops out even when all
    // texts are asked for.
    EXPECT_EQ(values->reccount(), 4) << "every value that has its name";
    EXPECT_EQ(values->getArray().size(), 4);
    EXPECT_EQ(values->getPKByText(QStringLiteral("Red")), 7) << "the name key still counts";
    values->setLAllText(false);
    values->setNFKCFName(0);
    // With no name in scope there is nothing to list, and the array passed in comes back as it
    // was.
    EXPECT_EQ(values->getArray(QVariantList{QStringLiteral("kept")}), QVariantList{QStringLiteral("kept")});
    EXPECT_EQ(values->getPKByText(QStringLiteral("Red")), 0) << "no name scope";
    auto names = w.make<bkwCFNameCursorAdapter>();
    EXPECT_EQ(names->getArray(), (QVariantList{QVariantList{QStringLiteral("Color"), qint64(11)},
                                               QVariantList{QStringLiteral("Size"), qint64(12)}}));
}

inline void addLinkByValue(CatalogWorld& w)
{
    // Declared before the scope object that is given its address, so that it is destroyed after
    // it.
    TraceCatcher traces;
    datatest::ServicesScope services(&traces);
    plantNamesAndValues(w);
    // Brand and BRAND differ only in letter case, which makes a search for "brand" ambiguous at
    // the end of this case.
    w.insertRow("cfname", {"pk", "name"}, {Value(int64_t(13)), Value("Brand")});
    w.insertRow("cfname", {"pk", "name"}, {Value(int64_t(14)), Value("BRAND")});
    link(w, 21, "PRODUCT", 1, 7);
    auto links = w.make<bkwCFLinkCursorAdapter>();
    // last() must not be called on an empty list, so no trace at all reads as an empty string.
    const auto lastTrace = [&] { return traces.lines.isEmpty() ? std::string() : traces.lines.last().toStdString(); };

    links->setLAllLinks(true);
    EXPECT_FALSE(links->addLinkByValue(QStringLiteral("Color"), QStringLiteral("Red"), true));
    EXPECT_EQ(lastTrace(), "Cannot add link by value if .lAllLinks is true");
    // Nothing here sets lAllLinks back to false, yet the call after setNFKParent has to succeed,
    // so giving a scope is expected to end that mode. With the parent word but no key the call is
    // still refused, and no link is added.
    links->setCParent(QStringLiteral("PRODUCT"));
    EXPECT_FALSE(links->addLinkByValue(QStringLiteral("Color"), QStringLiteral("Red"), true)) << "no parent key yet";
    EXPECT_EQ(rows(w, "CFLINK"), 1);

    links->setNFKParent(1);
    // Matching ignores outer blanks and letter case: the arguments lead to name 11, value 7 and
    // the planted link 21. An existing link counts as success and is not added twice. The trace
    // quotes the arguments untrimmed, hence the two blanks before "color".
    EXPECT_TRUE(links->addLinkByValue(QStringLiteral(" color"), QStringLiteral("RED "), false));
    EXPECT_EQ(lastTrace(), "CFLink record found for  color:RED ");
    EXPECT_EQ(rows(w, "CFLINK"), 1);

    // Without force the search stops at the first thing missing, the name in this call and the
    // value in the next. Both tables must keep their four planted rows.
    EXPECT_FALSE(links->addLinkByValue(QStringLiteral("Material"), QStringLiteral("Wool"), false));
    EXPECT_EQ(lastTrace(), "CFName record not found for Material");
    EXPECT_FALSE(links->addLinkByValue(QStringLiteral("Size"), QStringLiteral("Small"), false));
    EXPECT_EQ(lastTrace(), "CFText record not found for Small");
    EXPECT_EQ(rows(w, "cfname"), 4);
    EXPECT_EQ(rows(w, "cftext"), 4);

    // Cleared so that the list holds the lines of the next call alone. Their order follows the
    // keys: a value needs its name's key, and a link needs its value's key.
    traces.lines.clear();
    EXPECT_TRUE(links->addLinkByValue(QStringLiteral("Material"), QStringLiteral("Wool"), true));
    EXPECT_EQ(traces.lines, (QStringList{QStringLiteral("CFName record added for Material"),
                                         QStringLiteral("CFText record added for Wool"),
                                         QStringLiteral("CFLink record added for Material:Wool")}));
    // The tables hand out these keys, so they are looked up by text and then followed from name to
    // value to link.
    const int64_t material = w.stored("select pk from cfname where name = 'Material'").toInt();
    const int64_t wool = w.stored("select pk from cftext where text = 'Wool'").toInt();
    EXPECT_EQ(w.stored("select fkCFName from cftext where pk = " + std::to_string(wool)).toInt(), material);
    EXPECT_EQ(rows(w, "CFLINK", "parent = 'PRODUCT' and fkParent = 1 and fkCFText = " + std::to_string(wool)), 1);
    // Forced by the property instead of the argument, into a known name.
    links->setProperty("lForceAddValues", true);
    // The third argument is left out so that the property decides. "size" finds name 12, and Small
    // joins Large as its second value.
    EXPECT_TRUE(links->addLinkByValue(QStringLiteral("size"), QStringLiteral("Small")));
    EXPECT_EQ(rows(w, "cftext", "fkCFName = 12"), 2);
    // Product 1 now has the planted link 21 and the two added ones, Material:Wool and size:Small.
    links->goTop();
    EXPECT_EQ(links->reccount(), 3);

    // Two names spelled alike: neither is taken, not even when forced.
    EXPECT_FALSE(links->addLinkByValue(QStringLiteral("brand"), QStringLiteral("Acme"), true));
    EXPECT_EQ(lastTrace(), "CFName record not found for brand");
    // Counts both spellings at once; a third name added by force would show here.
    EXPECT_EQ(rows(w, "cfname", "upper(name) = 'BRAND'"), 2);
    EXPECT_EQ(rows(w, "CFLINK"), 3);
}

inline void nameDeleteCascades(CatalogWorld& w)
{
    plantNamesAndValues(w);
    // Products 1 to 3 and family 1 belong to no family, unlike product 4 below. The links give
    // products 1 and 2, family 1 and product 4 a Color value, and product 3 a Size value.
    for (int64_t pk : {1, 2, 3})
        w.insertRow("product", {"pk", "sku"}, {Value(pk), Value("SKU" + std::to_string(pk))});
    w.insertRow("family", {"pk", "sku"}, {Value(int64_t(1)), Value("FAM1")});
    // A member of the family with a value of its own: it is not among the
    // product table's default rows, and its fields travel with its family.
    w.insertRow("product", {"pk", "sku", "fkFamily"}, {Value(int64_t(4)), Value("SKU4"), Value(int64_t(1))});
    link(w, 21, "PRODUCT", 1, 7);
    link(w, 22, "PRODUCT", 2, 9);
    link(w, 23, "FAMILY", 1, 7);
    link(w, 24, "PRODUCT", 3, 8);
    link(w, 25, "PRODUCT", 4, 6);

    // A lastSave of exactly 16:00 marks a parent that was saved by the delete below.
    w.clock = at(16, 0, 0);
    auto names = w.make<bkwCFNameCursorAdapter>();
    names->setProperty("lCascadeDeletes", true);
    ASSERT_TRUE(names->seek(Value(int64_t(11)), QStringLiteral("pk")));
    // Deleting Color takes its values 6, 7 and 9, and with them links 21, 22, 23 and 25. Link 24
    // to Large is what remains.
    ASSERT_TRUE(names->delete_());
    EXPECT_EQ(rows(w, "cfname"), 1);
    EXPECT_EQ(rows(w, "cftext", "fkCFName = 11"), 0);
    EXPECT_EQ(rows(w, "cftext"), 1);
    EXPECT_EQ(rows(w, "CFLINK"), 1);
    EXPECT_EQ(rows(w, "CFLINK", "fkCFText = 8"), 1);
    for (int64_t pk : {1, 2})
        EXPECT_EQ(w.storedTime("select lastSave from product where pk = " + std::to_string(pk)), at(16, 0, 0)) << pk;
    // Link 25 is gone too, but its parent, a member of a family, is not saved for it. Family 1 is
    // saved because of its own link 23.
    EXPECT_NE(w.storedTime("select lastSave from product where pk = 4"), at(16, 0, 0));
    EXPECT_EQ(w.storedTime("select lastSave from family where pk = 1"), at(16, 0, 0));
    EXPECT_NE(w.storedTime("select lastSave from product where pk = 3"), at(16, 0, 0)) << "its link stays";
}

inline void mergeMovesLinks(CatalogWorld& w)
{
    plantNamesAndValues(w);
    w.insertRow("cftext", {"pk", "fkcfname", "text"}, {Value(int64_t(10)), Value(int64_t(11)), Value("Scarlet")});
    link(w, 21, "PRODUCT", 1, 7);
    link(w, 22, "FAMILY", 4, 7);
    link(w, 23, "PRODUCT", 2, 9);
    link(w, 24, "PRODUCT", 3, 10);
    w.clock = at(17, 0, 0);
    auto values = w.make<bkwCFTextCursorAdapter>();
    // Value 10 is a third kind of red planted under the same name, so both merges that succeed
    // stay within name 11.
    values->setNFKCFName(11);
    ASSERT_TRUE(values->seek(Value(int64_t(9)), QStringLiteral("pk")));
    // The first argument is the value that goes, the second the one that stays. Links 21 and 22
    // move from 7 to 9 and join link 23, which makes three.
    ASSERT_TRUE(values->merge(7, 9)) << values->cErrorText().toStdString();
    EXPECT_EQ(rows(w, "CFLINK", "fkCFText = 7"), 0);
    EXPECT_EQ(rows(w, "CFLINK", "fkCFText = 9"), 3);
    EXPECT_EQ(rows(w, "cftext", "pk = 7"), 0);
    EXPECT_EQ(w.storedTime("select lastSave from CFLINK where pk = 22"), at(17, 0, 0)) << "moved links become due";
    EXPECT_EQ(values->getPK(), 9) << "back on the row it was on";

    // This time the cursor stands on the value that is merged away, so there is no row to return
    // to. Values 6 and 9 are left, and the cursor ends on 6.
    ASSERT_TRUE(values->seek(Value(int64_t(10)), QStringLiteral("pk")));
    ASSERT_TRUE(values->merge(10, 9));
    EXPECT_EQ(values->getPK(), 6) << "the merged-away row is gone: the first row";
    EXPECT_EQ(values->count(), 2);

    // Values of two names: nothing moves.
    EXPECT_FALSE(values->merge(9, 8));
    // The error text names both custom field names, so the user can see which two do not fit
    // together.
    EXPECT_TRUE(values->cErrorText().contains(QStringLiteral("Color")));
    EXPECT_TRUE(values->cErrorText().contains(QStringLiteral("Size")));
    // Four links from the two merges above; the refused merge must leave both them and value 9
    // alone.
    EXPECT_EQ(rows(w, "CFLINK", "fkCFText = 9"), 4);
    EXPECT_EQ(rows(w, "cftext", "pk = 9"), 1);
    EXPECT_FALSE(values->merge(9, 77)) << "a value that does not exist";
    EXPECT_FALSE(values->merge(9, 9)) << "into itself: the value would go and its links point nowhere";
    EXPECT_EQ(rows(w, "cftext", "pk = 9"), 1);
    EXPECT_EQ(rows(w, "CFLINK", "fkCFText = 9"), 4);
}

inline void dedupeOverAllLinksOnly(CatalogWorld& w)
{
    plantNamesAndValues(w);
    link(w, 21, "PRODUCT", 1, 7);
    link(w, 22, "PRODUCT", 1, 9);
    link(w, 23, "FAMILY", 1, 7);
    link(w, 27, "PRODUCT", 1, 7);
    auto links = w.make<bkwCFLinkCursorAdapter>();
    links->setCParent(QStringLiteral("PRODUCT"));
    links->setNFKParent(1);
    // While a parent is in scope dedupe refuses with -1 and deletes nothing, although links 21 and
    // 27 are duplicates within that scope.
    EXPECT_EQ(links->dedupe(), -1);
    EXPECT_EQ(rows(w, "CFLINK"), 4);
    links->setLAllLinks(true);
    // Returns the number of links removed. Links 21 and 27 agree in parent, parent key and value;
    // 22 differs in its value and 23 in its parent, so both stay.
    EXPECT_EQ(links->dedupe(), 1);
    EXPECT_EQ(rows(w, "CFLINK"), 3);
    EXPECT_EQ(rows(w, "CFLINK", "pk = 27"), 0) << "the second of the two goes";
}

// Two data sessions change one value's text.
inline void twoSessionsChangeOneValue(CatalogWorld& w)
{
    plantNamesAndValues(w);
    // Each adapter gets a data session of its own, so the two hold separate views of the same
    // stored row.
    bk::DataSession s1, s2;
    auto a = w.make<bkwCFTextCursorAdapter>(s1.id());
    auto b = w.make<bkwCFTextCursorAdapter>(s2.id());
    a->setNFKCFName(11);
    b->setNFKCFName(11);
    // Both sessions read value 7 before either saves. If the second read it after the first save,
    // it would see "Rouge" and there would be no conflict to detect.
    ASSERT_TRUE(a->seek(Value(int64_t(7)), QStringLiteral("pk")));
    ASSERT_TRUE(b->seek(Value(int64_t(7)), QStringLiteral("pk")));
    a->replace(QStringLiteral("text"), Value("Rouge"));
    EXPECT_TRUE(a->save());
    b->replace(QStringLiteral("text"), Value("Rot"));
    EXPECT_FALSE(b->save()) << "the value changed since the second session read it";
    EXPECT_EQ(w.stored("select text from cftext where pk = 7"), Value("Rouge"));
    // Drops the change that could not be saved, so the adapter is not left with a pending edit.
    b->cancel();
}

} // namespace customfieldstest
