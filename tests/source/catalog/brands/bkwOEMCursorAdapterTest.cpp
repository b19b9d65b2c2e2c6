// The brands and what they keep in step on products and families.

#include "../base/NativeCatalog.h"
#include "../families/FamilyCases.h"
#include "../families/FamilyStandIns.h"
#include "bkObjectFactory.h"
#include "bkwOEMCursorAdapter.h"

using familytest::put;
using familytest::savedAt;
using bk::Value;

namespace {
using Brands = catalogtest::Owned<bkwOEMCursorAdapter>;
// Checks how a change to a brand reaches the products and families that carry its key and a copy
// of its name. The set-up writes brand 3 with a product and a family of its own, plus a product of
// brand 4, all saved at 09:00. Tests then rename, sync or query through bkwOEMCursorAdapter and
// read the other tables back from the store. The 09:00 stamp tells a plain write of the name,
// which keeps it, from a full save, which renews it.
struct Brand : catalogtest::CatalogBase {
    void SetUp() override
    {
        CatalogBase::SetUp();
        familytest::registerStandIns();
        put(*this, "OEM", 3, {{"name", Value("Acme  ")}});
        // Both products carry the name Acme although 11 belongs to brand 4. An update that went by
        // the old name instead of fkOEM would therefore hit the wrong product and be noticed.
        for (auto [pk, brand] : {std::pair{10, 3}, std::pair{11, 4}})
            put(*this, "product", pk,
                {{"fkOEM", Value(brand)}, {"oem", Value("Acme")}, {"lastSave", Value(catalogtest::at(9, 0, 0))}});
        put(*this, "family", 1,
            {{"fkOEM", Value(3)}, {"oem", Value("Acme")}, {"lastSave", Value(catalogtest::at(9, 0, 0))}});
    }
    // Gives a new object standing on brand 3. The seek uses EXPECT_TRUE because an ASSERT macro
    // cannot be used in a function that returns a value.
    Brands brands()
    {
        auto b = make<bkwOEMCursorAdapter>();
        EXPECT_TRUE(b->seek(Value(int64_t(3)), QStringLiteral("pk")));
        return b;
    }
    std::string text(const std::string& sql) { return bk::rtrim(stored(sql).toString()); }
};
} // namespace

TEST_F(Brand, RenameWritesTheNameWithoutStamps)
{
    // The two passes use different names, so the second is a real rename as well, from Acme Co to
    // Acme Inc. The object is made anew after lAudit is set.
    for (bool audit : {true, false}) {
        SCOPED_TRACE(audit);
        oApp->set("lAudit", Value(audit));
        const std::string name = audit ? "Acme Co" : "Acme Inc";
        auto b = brands();
        b->replace(QStringLiteral("name"), Value(name));
        ASSERT_TRUE(b->save());
        EXPECT_EQ(text("select oem from product where pk = 10"), name);
        EXPECT_EQ(text("select oem from family where pk = 1"), name);
        EXPECT_EQ(text("select oem from product where pk = 11"), "Acme") << "another brand's product";
        // The copied name changed but lastSave is still 09:00, so a rename alone does not make
        // products and families look due for a sync.
        EXPECT_EQ(savedAt(*this, "product", 10), catalogtest::at(9, 0, 0));
        EXPECT_EQ(savedAt(*this, "family", 1), catalogtest::at(9, 0, 0));
    }
    // A save without a rename touches no product.
    store().exec("update product set oem = 'Hand made' where pk = 10", {});
    auto b = brands();
    // Only the description changes. The hand-written name on product 10 would be overwritten if
    // each save of a brand pushed its name out.
    b->replace(QStringLiteral("description"), Value("Tools"));
    ASSERT_TRUE(b->save());
    EXPECT_EQ(text("select oem from product where pk = 10"), "Hand made");
}

TEST_F(Brand, EachRenameReachesOnlyThatBrandsProductsAndFamilies)
{
    // One table renames brand after brand: each reaches its own rows only.
    put(*this, "OEM", 4, {{"name", Value("Bolt")}});
    put(*this, "family", 2, {{"fkOEM", Value(4)}, {"oem", Value("Bolt")}});
    // One object serves all three steps, so a brand key or name kept from the previous rename
    // would show up as a write to the wrong rows.
    auto b = make<bkwOEMCursorAdapter>();
    const struct {
        int64_t brand;
        const char* name;
        const char* product10;
        const char* product11;
        const char* family1;
        const char* family2;
    } steps[] = {
        {3, "Acme Co", "Acme Co", "Acme", "Acme Co", "Bolt"},
        {4, "Bolt Ltd", "Acme Co", "Bolt Ltd", "Acme Co", "Bolt Ltd"},
        {3, "Acme Inc", "Acme Inc", "Bolt Ltd", "Acme Inc", "Bolt Ltd"},
    };
    // In the second step brand 4 becomes Bolt Ltd: product 11 and family 2 follow, while product
    // 10 and family 1 keep Acme Co. The third step goes back to brand 3 and must leave Bolt Ltd
    // alone.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(b->seek(Value(step.brand), QStringLiteral("pk")));
        b->replace(QStringLiteral("name"), Value(step.name));
        ASSERT_TRUE(b->save());
        EXPECT_EQ(text("select oem from product where pk = 10"), step.product10);
        EXPECT_EQ(text("select oem from product where pk = 11"), step.product11);
        EXPECT_EQ(text("select oem from family where pk = 1"), step.family1);
        EXPECT_EQ(text("select oem from family where pk = 2"), step.family2);
    }
}

TEST_F(Brand, NewWebKeySavesTheBrandsProductsAndFamilies)
{
    auto b = brands();
    // Moved before the sync so that rows saved by it carry 16:00 and can be told from the 09:00
    // ones.
    clock = catalogtest::at(16, 0, 0);
    auto web = catalogtest::webObject({{"nWebPK", qint64(555)}});
    b->saveSync(web.get());
    // The brand keeps its web key in oemID.
    EXPECT_EQ(b->getValue(QStringLiteral("oemID")).toInt(), 555);
    EXPECT_EQ(savedAt(*this, "product", 10), catalogtest::at(16, 0, 0));
    EXPECT_EQ(savedAt(*this, "family", 1), catalogtest::at(16, 0, 0));
    EXPECT_EQ(savedAt(*this, "product", 11), catalogtest::at(9, 0, 0));

    // The same web object is sent again, so the key is 555 before and after. Rows saved by mistake
    // would now carry 17:00.
    clock = catalogtest::at(17, 0, 0);
    b->saveSync(web.get());
    EXPECT_EQ(savedAt(*this, "product", 10), catalogtest::at(16, 0, 0)) << "the key stayed: nothing is saved";
}

TEST_F(Brand, ActiveProductQuantityFromTheTable)
{
    const Value on(true), off(false);
    put(*this, "product", 20, {{"fkOEM", Value(5)}, {"active", on}, {"quantity", Value(3)}});
    // Belongs to a family as well and still counts for the brand.
    put(*this, "product", 21, {{"fkOEM", Value(5)}, {"active", on}, {"quantity", Value(4)}, {"fkFamily", Value(1)}});
    put(*this, "product", 22, {{"fkOEM", Value(5)}, {"active", off}, {"quantity", Value(10)}});
    put(*this, "product", 23, {{"fkOEM", Value(6)}, {"active", off}, {"quantity", Value(10)}});
    // Oversold beside stock: the stock stands.
    put(*this, "product", 24, {{"fkOEM", Value(7)}, {"active", on}, {"quantity", Value(3)}});
    put(*this, "product", 25, {{"fkOEM", Value(7)}, {"active", on}, {"quantity", Value(-3)}});
    auto b = brands();
    struct Case {
        int64_t brand;
        bool count;
        int64_t want;
    };
    // Brand 5 has 3 + 4 = 7 pieces in two active products; the inactive 10 is left out. Brand 7
    // has 3 and -3, and the negative one adds nothing instead of cancelling the stock, yet it
    // counts as a product, so the count is 2. Brand 6 has only an inactive product and brand 8
    // none, and both answer 0 and not null.
    for (const Case& c : {Case{5, false, 7}, Case{5, true, 2}, Case{6, false, 0}, Case{6, true, 0}, Case{8, false, 0},
                         Case{7, false, 3}, Case{7, true, 2}}) {
        SCOPED_TRACE(c.brand);
        const Value got = b->getActiveProductQuantity(c.brand, c.count);
        ASSERT_FALSE(got.isNull());
        EXPECT_EQ(got.toInt(), c.want);
    }
    // Takes the table away so that the read itself fails. Callers have to tell this null from a
    // true quantity of 0.
    store().exec("alter table product rename to product_away", {});
    EXPECT_TRUE(b->getActiveProductQuantity(5).isNull()) << "a failed read is no answer of 0";
    EXPECT_TRUE(b->cErrorText().contains(QStringLiteral("could not be read")));
    EXPECT_FALSE(b->activeProductQuantity(5).isValid());
    // The table gets its name back before the fixture is torn down.
    store().exec("alter table product_away rename to product", {});
}

TEST_F(Brand, NameGridAndFactoryKeys)
{
    auto b = brands();
    EXPECT_EQ(b->getName(3).toStdString(), "Acme");
    EXPECT_EQ(b->getName(99).toStdString(), "");
    QVariantList grid = b->aGridColumns();
    ASSERT_EQ(grid.size(), 2);
    // A column is a list of field, heading, width, control and sort tag, so index 0 is the field
    // shown and index 4 the tag to sort by.
    EXPECT_EQ(grid[1].toList()[0].toString(), QStringLiteral("oemID"));
    EXPECT_EQ(grid[1].toList()[4].toString(), QStringLiteral("oemID"));
    // Set before the second object is made. With character web keys the column shows webPKC
    // instead of oemID.
    oWebApp->set("cWebPKType", Value("C"));
    auto c = make<bkwOEMCursorAdapter>();
    grid = c->aGridColumns();
    EXPECT_EQ(grid[1].toList()[0].toString(), QStringLiteral("webPKC"));
    EXPECT_EQ(grid[1].toList()[1].toString(), QStringLiteral("WebPK"));
    EXPECT_EQ(grid[1].toList()[4].toString(), QString()) << "no tag: the column does not sort";
    EXPECT_TRUE(c->aFieldExportExclude().contains(QStringLiteral("IMPFLAG"), Qt::CaseInsensitive));
    // Both keys must lead to the same class. The factory hands out a plain QObject, which the
    // caller has to release.
    for (const char* key : {"oem", "brand"}) {
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        EXPECT_NE(qobject_cast<bkwOEMCursorAdapter*>(o), nullptr) << key;
        if (auto* a = qobject_cast<bkCursorAdapter*>(o)) a->release();
    }
}
