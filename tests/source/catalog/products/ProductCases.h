#pragma once

// The product and image cases that must come out alike on every back end.

#include "../base/CatalogWorld.h"
#include "Names.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <set>
#include <string>
#include <vector>

namespace productstest {

using catalogtest::at;
using catalogtest::CatalogWorld;
using catalogtest::Owned;
using Product = Owned<bkwProductCursorAdapter>;

struct Row {
    int64_t pk;
    const char* sku;
    std::vector<std::pair<const char*, bk::Value>> more;
};

// Rows written straight into the product table, as the pull would leave them.
inline void plant(CatalogWorld& w, const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        std::vector<std::string> cols{"pk", "sku"};
        std::vector<bk::Value> values{bk::Value(r.pk), bk::Value(r.sku)};
        for (const auto& [c, v] : r.more) {
            cols.emplace_back(bk::lower(c)); // the server folds unquoted names
            values.push_back(v);
        }
        w.insertRow("product", cols, values);
    }
}

// The SKUs the cursor holds, trimmed.
inline std::set<std::string> skus(bkwProductCursorAdapter& p)
{
    std::set<std::string> out;
    p.goTop();
    while (!p.eof()) {
        out.insert(bk::rtrim(p.getValue(QStringLiteral("sku")).toString()));
        p.skip(1);
    }
    return out;
}

// A row is due for the push only with a product-level category link, and a
// new inactive product without a web key only when the setting says so.
inline void dueRuleOnTheBackEnd(CatalogWorld& w)
{
    const bk::Value synced(at(9, 0, 0)), saved(at(10, 0, 0)), later(at(11, 0, 0));
    plant(w, {{1, "NO-LINK", {{"categoryCount", bk::Value(0)}, {"active", bk::Value(true)}, {"productNumber", bk::Value(4)}}},
              {2, "CHANGED",
               {{"categoryCount", bk::Value(1)}, {"active", bk::Value(true)}, {"productNumber", bk::Value(5)},
                {"lastSync", synced}, {"lastSave", saved}}},
              {3, "IN-STEP",
               {{"categoryCount", bk::Value(1)}, {"active", bk::Value(true)}, {"productNumber", bk::Value(6)},
                {"lastSync", later}, {"lastSave", saved}}},
              {4, "NEW-INACTIVE", {{"categoryCount", bk::Value(2)}, {"active", bk::Value(false)}, {"productNumber", bk::Value(0)}}},
              {5, "KEYED-INACTIVE",
               {{"categoryCount", bk::Value(1)}, {"active", bk::Value(false)}, {"productNumber", bk::Value(9)},
                {"lastSync", synced}}},
              {6, "MEMBER",
               {{"categoryCount", bk::Value(1)}, {"active", bk::Value(true)}, {"fkFamily", bk::Value(3)},
                {"productNumber", bk::Value(0)}}}});
    for (bool syncNewInactive : {false, true}) {
        SCOPED_TRACE(syncNewInactive);
        w.oWebApp->set("lSyncNewInactiveProducts", bk::Value(syncNewInactive));
        auto p = w.make<bkwProductCursorAdapter>();
        p->setProperty("lUnsyncedOnly", true);
        ASSERT_GE(p->query(), 0) << p->cErrorText().toStdString();
        std::set<std::string> due{"CHANGED", "KEYED-INACTIVE"};
        if (syncNewInactive) due.insert("NEW-INACTIVE");
        EXPECT_EQ(skus(*p), due);
    }
    w.oWebApp->set("lSyncNewInactiveProducts", bk::Value(false));
}

// Exact whole values, case and trailing blanks aside, on both back ends.
inline void skuLookups(CatalogWorld& w)
{
    plant(w, {{1, "AB", {{"name", bk::Value("Mug")}, {"upc", bk::Value("0123")}}},
              {2, "ABC", {{"name", bk::Value("Mugs")}, {"upc", bk::Value("01234")}}},
              {3, "dup", {}},
              {4, "DUP  ", {}},
              {5, "o'neil", {}},
              {6, "a%c", {}},
              {7, "A_C", {}},
              {8, "x\\y", {}},
              {9, "\xc3\x89t\xc3\xa9-1  ", {}},
              {10, "abZ", {}},
              {11, "k@", {}},
              {12, "T~x", {}},
              {13, "Mz\xc3\xa9", {}}});
    auto p = w.make<bkwProductCursorAdapter>();
    EXPECT_EQ(p->getPKBySKU(QStringLiteral("ab")), 1);
    EXPECT_EQ(p->getPKBySKU(QStringLiteral("Dup")), -1);
    EXPECT_EQ(p->getPKBySKU(QStringLiteral("zz")), 0);
    EXPECT_EQ(p->getPKBySKU(QStringLiteral("A")), 0) << "a prefix is no match";
    EXPECT_EQ(p->getPKBySKU(QStringLiteral("O'NEIL")), 5) << "a quote is data";

    EXPECT_EQ(p->queryBySKU(QStringLiteral("AB")), 1);
    EXPECT_EQ(skus(*p), (std::set<std::string>{"AB"}));
    EXPECT_EQ(p->queryBySKU(QStringLiteral("ab ")), 1);
    EXPECT_EQ(p->queryBySKU(QStringLiteral("dup")), 2);
    EXPECT_EQ(p->queryBySKU(QString()), 0);
    EXPECT_EQ(p->queryBySKU(QStringLiteral("   ")), 0);
    EXPECT_EQ(p->queryBySKU(QStringLiteral("x' or '1'='1")), 0);
    EXPECT_TRUE(p->cWhere().contains(QStringLiteral("sku"))) << "the condition stays for later queries";
    EXPECT_EQ(p->queryByName(QStringLiteral("MUG")), 1);
    EXPECT_EQ(skus(*p), (std::set<std::string>{"AB"}));
    EXPECT_EQ(p->queryByUPC(QStringLiteral("0123")), 1);
    EXPECT_EQ(skus(*p), (std::set<std::string>{"AB"}));
    EXPECT_EQ(p->queryByName(QStringLiteral("Mu")), 0);

    // Wildcards, the escape character and letters beyond ASCII are data too.
    const std::pair<QString, std::set<std::string>> found[] = {
        {QStringLiteral("A%C"), {"a%c"}},
        {QStringLiteral("a_c"), {"A_C"}},
        {QStringLiteral("a%"), {}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("_B"), {}},
        {QStringLiteral("X\\Y"), {"x\\y"}},
        {QStringLiteral("x\\"), {}},
        {QString::fromUtf8("\xc3\x89T\xc3\xa9-1"), {"\xc3\x89t\xc3\xa9-1"}},
        {QString::fromUtf8("\xc3\x89t\xc3\xa9-"), {}},
        // Letters in either case up to the last one, the characters around
        // the letters and the ends of plain ASCII, and plain ASCII before others.
        {QStringLiteral("ABZ"), {"abZ"}},
        {QStringLiteral("abz"), {"abZ"}},
        {QStringLiteral("K@"), {"k@"}},
        {QStringLiteral("t~X"), {"T~x"}},
        {QStringLiteral("t~"), {}},
        {QString::fromUtf8("mZ\xc3\xa9"), {"Mz\xc3\xa9"}},
        {QString::fromUtf8("mZ\xc3\xa8"), {}},
    };
    for (const auto& [sku, want] : found) {
        SCOPED_TRACE(sku.toStdString());
        EXPECT_EQ(p->countBySKU(sku), int(want.size())) << p->cErrorText().toStdString();
        EXPECT_EQ(p->queryBySKU(sku), int(want.size())) << p->cErrorText().toStdString();
        EXPECT_EQ(skus(*p), want);
    }

    // A count finds what the query finds and leaves the cursor as it was.
    ASSERT_EQ(p->queryBySKU(QStringLiteral("AB")), 1);
    for (const auto& [sku, count] : std::initializer_list<std::pair<QString, int>>{
             {QStringLiteral("dup"), 2}, {QStringLiteral("ab "), 1}, {QStringLiteral("A"), 0}, {QString(), 0},
             {QStringLiteral("   "), 0}, {QStringLiteral("x' or '1'='1"), 0}, {QStringLiteral("O'NEIL"), 1}}) {
        SCOPED_TRACE(sku.toStdString());
        EXPECT_EQ(p->countBySKU(sku), count) << p->cErrorText().toStdString();
        EXPECT_EQ(skus(*p), (std::set<std::string>{"AB"}));
    }
}

// Stored ordinals 2, 5 and 9 become 1, 2 and 3 in the cursor, each moved row
// changed; without the users' choice the thumbnail goes to the new first.
inline void setOrdinalsFromTheTable(CatalogWorld& w)
{
    plant(w, {{7, "OWNER", {}}});
    for (auto [pk, ordinal, thumb] : {std::tuple{11, 5, true}, std::tuple{12, 2, false}, std::tuple{13, 9, false}})
        w.insertRow("photo", {"pk", "parent", "fk", "ordinal", "useasthumbnail", "changed"},
                    {bk::Value(pk), bk::Value("PRODUCT"), bk::Value(7), bk::Value(ordinal), bk::Value(thumb),
                     bk::Value(false)});
    w.oApp->set("lAllowThumbnailSelect", bk::Value(false));
    auto ph = w.make<bkwPhotoCursorAdapter>();
    ph->setCParent(QStringLiteral("product"));
    ph->setNFK(7);
    ASSERT_EQ(ph->query(), 3) << ph->cErrorText().toStdString();
    EXPECT_EQ(bk::rtrim(ph->getValue(QStringLiteral("sku")).toString()), "OWNER");
    ph->setOrdinals();
    struct Want {
        int64_t pk, ordinal;
        bool thumb;
    };
    for (const Want& k : {Want{12, 1, true}, Want{11, 2, false}, Want{13, 3, false}}) {
        SCOPED_TRACE(k.pk);
        ASSERT_TRUE(ph->seek(bk::Value(k.pk), QStringLiteral("pk")));
        EXPECT_EQ(ph->getValue(QStringLiteral("ordinal")).toInt(), k.ordinal);
        EXPECT_EQ(ph->getValue(QStringLiteral("useAsThumbnail")).toBool(), k.thumb);
        EXPECT_TRUE(ph->getValue(QStringLiteral("changed")).toBool());
    }
}

} // namespace productstest
