#pragma once

// What the catalogue tests check on every back end alike: the structure a
// back end reports against the declaration, and the start-up's sequence on
// the data manager.

#include "CatalogSchema.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkDataMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace catalogtest {

// Every declared field with its type, width and decimals, and every declared
// tag with its expression, no tag more; reported per table.
inline void expectMatchesDeclaration(bk::CatalogBackend& b, const bk::DatabaseDef& d)
{
    for (const bk::TableDef& t : d.tables) {
        SCOPED_TRACE(t.name);
        const auto cols = b.columns(t.name);
        ASSERT_TRUE(cols) << "table missing";
        for (const bk::Field& f : t.fields) {
            const auto have = std::find_if(cols->begin(), cols->end(), [&](const bk::Field& c) { return bk::iequals(c.name, f.name); });
            ASSERT_NE(have, cols->end()) << "field " << f.name << " missing";
            EXPECT_EQ(have->typeLetter(), f.typeLetter()) << f.name;
            if (f.type == bk::FieldType::Character || f.type == bk::FieldType::Numeric) {
                EXPECT_EQ(have->definition(), f.definition());
            }
        }
        EXPECT_EQ(cols->size(), t.fields.size() + 1) << "columns besides the declared ones and pk";
        auto tags = b.tags(t.name);
        EXPECT_EQ(tags.size(), t.tags.size());
        for (const bk::TagDef& tag : t.tags) {
            const auto have = std::find_if(tags.begin(), tags.end(), [&](const bk::TagDef& x) { return bk::iequals(x.name, tag.name); });
            ASSERT_NE(have, tags.end()) << "tag " << tag.name << " missing";
            EXPECT_EQ(have->expr, tag.expr) << tag.name;
        }
    }
}

// What the entry program does with the data manager at start-up: open
// without the update, compare the versions, and update (with its backup)
// when the structure needs it. Answers whether the versions matched.
struct StartUp {
    bool versionMatched = false;
    bool neededUpdate = false;
    bool updated = false;
};

inline StartUp startUp(bkDataMgr& dm)
{
    StartUp r;
    dm.setProperty("lUpdateDBStructuresAtStartup", false);
    bk::SchemaManager* meta = dm.openDatabase(true);
    if (!dm.lDatabaseOpened() || !meta) return r;
    r.versionMatched = dm.checkDatabaseVersion();
    r.neededUpdate = meta->needsUpdate(bk::SchemaManager::kAllTables);
    if (r.neededUpdate) r.updated = dm.updateStructure(QStringLiteral("preStructureUpdate"));
    return r;
}

// The two fixed collection types, in key order.
inline void expectCollectionTypeSeeds(bk::CatalogBackend& b)
{
    auto types = b.select("select pk, name from collectionType order by pk");
    ASSERT_EQ(types->reccount(), 2);
    types->goTop();
    EXPECT_EQ(types->get("pk").toInt(), 1);
    EXPECT_EQ(bk::rtrim(types->get("name").toString()), "Global");
    types->skip();
    EXPECT_EQ(types->get("pk").toInt(), 2);
    EXPECT_EQ(bk::rtrim(types->get("name").toString()), "Member");
}

// The two products the fixtures hold, after an update added price.
inline void expectFixtureProductsKept(bk::CatalogBackend& b)
{
    auto rows = b.select("select pk, sku, name, price from product order by pk");
    ASSERT_EQ(rows->reccount(), 2);
    rows->goTop();
    EXPECT_EQ(rows->get("pk").toInt(), 1);
    EXPECT_EQ(bk::rtrim(rows->get("sku").toString()), "A-1");
    EXPECT_EQ(bk::rtrim(rows->get("name").toString()), "First");
    rows->skip();
    EXPECT_EQ(rows->get("pk").toInt(), 2);
    EXPECT_EQ(bk::rtrim(rows->get("sku").toString()), "B-2");
    EXPECT_EQ(bk::rtrim(rows->get("name").toString()), "Second");
    EXPECT_EQ(rows->get("price").toDouble(), 0.0);
}

// One product row with a value of every field type, some at their limits.
inline const std::vector<std::string>& roundTripColumns()
{
    static const std::vector<std::string> cols{"sku", "price", "saleStartDate", "saleSync", "lastSave", "purgeDate",
                                               "active", "featured", "description", "quantity", "weight"};
    return cols;
}

inline std::string longMemo()
{
    std::string s;
    while (s.size() < 100000) s += "0123456789";
    s[99999] = 'Z';
    return s;
}

inline std::vector<bk::Value> roundTripValues()
{
    return {bk::Value(std::string(100, 'S')),
            bk::Value(bk::Currency::fromUnits(123456789)),
            bk::Value(bk::Date{}),
            bk::Value(bk::DateTime{}),
            bk::Value(bk::DateTime::fromParts(2026, 12, 20, 9, 17, 40)),
            bk::Value(bk::Date::fromYmd(2026, 2, 28)),
            bk::Value(true),
            bk::Value(false),
            bk::Value(longMemo()),
            bk::Value(42),
            bk::Value(12.25)};
}

// The row as read back from the product table.
inline void expectRoundTrip(const bk::Cursor& c)
{
    ASSERT_EQ(c.reccount(), 1);
    EXPECT_EQ(bk::rtrim(c.get("sku").toString()), std::string(80, 'S')) << "C cut to its width";
    ASSERT_TRUE(c.get("price").isCurrency());
    EXPECT_EQ(c.get("price").currency().units, 123456789) << "Y exact to four places";
    ASSERT_TRUE(c.get("saleStartDate").isDate());
    EXPECT_TRUE(c.get("saleStartDate").date().isEmpty());
    ASSERT_TRUE(c.get("saleSync").isDateTime());
    EXPECT_TRUE(c.get("saleSync").dateTime().isEmpty());
    EXPECT_EQ(c.get("lastSave").dateTime(), bk::DateTime::fromParts(2026, 12, 20, 9, 17, 40));
    EXPECT_EQ(c.get("purgeDate").date(), bk::Date::fromYmd(2026, 2, 28));
    EXPECT_EQ(c.get("active").logical(), true);
    EXPECT_EQ(c.get("featured").logical(), false);
    EXPECT_EQ(c.get("description").toString(), longMemo());
    EXPECT_EQ(c.get("quantity").toInt(), 42);
    EXPECT_DOUBLE_EQ(c.get("weight").toDouble(), 12.25);
}

// The declaration of the release before: the product table without price,
// its sku narrower, its upc tag missing, the photo table without its tag on
// the owner's key, and an older version.
inline bk::DatabaseDef olderDeclaration()
{
    bk::DatabaseDef d = bk::catalog::CatalogSchema::declaration();
    d.version = "0.0.0001";
    for (bk::TableDef& t : d.tables) {
        if (bk::iequals(t.name, "photo"))
            std::erase_if(t.tags, [](const bk::TagDef& g) { return bk::iequals(g.name, "fk"); });
        if (!bk::iequals(t.name, "product")) continue;
        std::erase_if(t.fields, [](const bk::Field& f) { return bk::iequals(f.name, "price"); });
        for (bk::Field& f : t.fields)
            if (bk::iequals(f.name, "sku")) f.width = 40;
        std::erase_if(t.tags, [](const bk::TagDef& g) { return bk::iequals(g.name, "upc"); });
    }
    return d;
}

// The declaration of a release after this one: a wider name, one field and
// one tag more.
inline bk::DatabaseDef newerDeclaration()
{
    bk::DatabaseDef d = bk::catalog::CatalogSchema::declaration();
    d.version = "99.1.0001";
    for (bk::TableDef& t : d.tables) {
        if (!bk::iequals(t.name, "product")) continue;
        for (bk::Field& f : t.fields)
            if (bk::iequals(f.name, "name")) f.width = 250;
        t.fields.push_back(bk::Schema::parse("newerField C(30)")[0]);
        t.tags.push_back(bk::TagDef{"newer", "\"newerfield\""});
    }
    return d;
}

// Everything an update could change: each table's columns and tags, the
// product rows and the stored version.
inline std::string structureSnapshot(bk::CatalogBackend& b, bk::SchemaManager& meta)
{
    std::string out = "version " + meta.storedVersion() + "\n";
    for (const std::string& t : b.tables()) {
        const auto cols = b.columns(t);
        out += t + ":";
        for (const bk::Field& f : cols.value_or(std::vector<bk::Field>{})) out += " " + f.definition();
        for (const bk::TagDef& g : b.tags(t)) out += " [" + g.name + " " + g.expr + "]";
        out += "\n";
    }
    const auto rows = b.select("select pk, sku, name from product order by pk");
    for (rows->goTop(); !rows->eof(); rows->skip())
        out += std::to_string(rows->get("pk").toInt()) + " " + bk::rtrim(rows->get("sku").toString()) + " " +
               bk::rtrim(rows->get("name").toString()) + "\n";
    return out;
}

} // namespace catalogtest
