/*
 * Runs the ARS product reader over a small set of linked, kit and non-stock items and checks the
 * quantities, prices, names, option texts and flags it returns. The fixture fills the tables; the
 * tests then change settings on the profile object or the application object and query the reader
 * again under them. Rows come back in a map keyed by the item key without its padding, so a case
 * names its item as "1" or "10". Several tests expect exactly seven rows, so one more web item in
 * the fixture changes the count they pass.
 */
#include "ArsTestSupport.h"
#include "bkwARSProductCursorAdapter.h"

using namespace arstest;

namespace {

// Answers the product reader's plug-in hook with a select of its own.
class PluginServices : public qbtest::TraceServices {
public:
    // The identity must match exactly, case included. Each other hook gets an invalid QVariant, so
    // this class answers the product select and nothing else.
    QVariant runPlugin(const QString& identity, QObject*, const QVariantList&) override
    {
        return identity == QLatin1String("bkwProductCursorAdapter.setupSelectCmd") ? QVariant(select) : QVariant();
    }
    // Read at each call, so a test may still set it after the object is installed.
    QString select;
};

// Seven of the ten items carry the web flag: 1, 2, 3, 4, 5, 8 and 10. Items 6, 7 and 9 lack it, so
// they give no row and matter only through the kit or base item they are tied to.
class ArsProducts : public ArsTest {
protected:
    void SetUp() override
    {
        ArsTest::SetUp();
        // The trailing blank is deliberate test data: the category name must come out as
        // "Knives:Chef", which fails if the department is joined to the class untrimmed.
        insert("DEPT", {{"id_dept", num(1)}, {"desc", text("Knives ")}});
        insert("CLASS", {{"id_class", num(2)}, {"id_dept", num(1)}, {"desc", text("Chef")}});
        // Only item 1 points to this group, so it alone is expected to carry the ship-only flag.
        insert("SERIALGROUP", {{"id_serialg", num(4)}, {"MultiSerChk", yes()}});
        // 1: the base item that 2 and 3 draw on.
        item({{"id_item", num(1)}, {"qoh", num(10)}, {"commitQty", num(1)}, {"price1", num(30)}, {"disc1", num(5)},
              {"price3", num(25)}, {"itemCode", text("KN-1")}, {"desc1", text("CHEF KNIFE EIGHT")},
              {"color", text("Red, Blue")}, {"taxcode", text("1")}, {"id_serialg", num(4)}, {"itemUDFC2", text("UDF-SKU")}});
        // One piece of item 2 uses two pieces of item 1, so its commitment of 3 takes 3 x 2 = 6
        // from the base stock. Its itemUDFC2 stays unset, which the SKU fallback case needs.
        item({{"id_item", num(2)}, {"id_link", num(1)}, {"linked", num(2)}, {"commitQty", num(3)}, {"itemCode", text("KN-2")},
              {"desc1", text("Pair")}, {"webdesc", text("Pair of knives")}, {"color", text("Black")}, {"size", text("L")}});
        // A ratio of 0 cannot divide the base stock; the reader must answer with its marker
        // quantity -999999 instead of failing.
        item({{"id_item", num(3)}, {"id_link", num(1)}, {"linked", num(0)}, {"itemCode", text("KN-3")}});
        item({{"id_item", num(4)}, {"nonstock", yes()}, {"price1", num(30)}, {"disc1", num(5)}, {"price2", num(12)},
              {"itemCode", text("SVC")}, {"size", text("M")}});
        // Kits: 5 from 7 and 10 on hand, 2 and 3 a kit; 8 without components.
        item({{"id_item", num(5)}, {"kit", yes()}, {"qoh", num(50)}, {"itemCode", text("KIT")}});
        // Both kits have 50 on hand themselves. That figure must not reach the result: the kits
        // are expected at 3 and 0.
        item({{"id_item", num(8)}, {"kit", yes()}, {"qoh", num(50)}, {"itemCode", text("KIT-0")}});
        // Components go in through insert, not item(), so they get no web flag. They still limit
        // the kit, though they are not rows of the result.
        insert("ITEM", {{"id_item", num(6)}, {"id_class", num(2)}, {"qoh", num(7)}});
        insert("ITEM", {{"id_item", num(7)}, {"id_class", num(2)}, {"qoh", num(10)}});
        // id_kititm names the kit, id_item the component, and quantity how many pieces one kit
        // takes.
        insert("ITEMKIT", {{"id_kititm", num(5)}, {"id_item", num(6)}, {"quantity", num(2)}});
        insert("ITEMKIT", {{"id_kititm", num(5)}, {"id_item", num(7)}, {"quantity", num(3)}});
        item({{"id_item", num(10)}, {"price1", num(-5)}, {"itemCode", text("NEG")}});
        // Not for the web, but linked to the base item: its commitment does not count.
        insert("ITEM", {{"id_item", num(9)}, {"id_class", num(2)}, {"id_link", num(1)}, {"linked", num(5)},
                        {"commitQty", num(1)}});
    }
    // Takes the row by value, so the class and the web flag are added to a copy. An item that must
    // stay off the web has to use insert directly.
    void item(Row row)
    {
        row.emplace_back("id_class", num(2));
        row.emplace_back("arsweb", yes());
        insert("ITEM", row);
    }
    // The expected row count is handed to the query helper. Without a reader the map is empty, and
    // the null checks in the tests then report the missing item.
    std::map<std::string, bk::RecordPtr> read(int expected)
    {
        bkwBackOfficeCursorAdapter* products = queried("bkwDataARS.bkwProductCursorAdapter", expected);
        return products ? rows(*products) : std::map<std::string, bk::RecordPtr>{};
    }
};

// Item 9 shows that only web items commit base stock: its 1 x 5 pieces would turn the expected 3
// of item 1 into -2. Fractions are cut, so item 2 with 1.5 gives 1 and the kit with 10 / 3 gives
// 3.
TEST_F(ArsProducts, QuantitiesShareTheBaseStockAndKitsCountTheirComponents)
{
    auto got = read(7);
    const struct {
        const char* item;
        int quantity;
    } cases[] = {
        {"1", 3},          // 10 - 1 - C, C = 3 x 2
        {"2", 1},          // (10 - 1) / 2 - 6 / 2 = 1.5
        {"3", -999999},    // a link ratio of 0
        {"4", 999},        // non-stock
        {"5", 3},          // min(7 / 2, 10 / 3)
        {"8", 0},          // a kit without components
        {"10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // operator[] adds an empty pointer for a key that was not read, so this check stops the
        // test before the pointer is used.
        ASSERT_TRUE(got[c.item]);
        EXPECT_EQ(got[c.item]->getProperty("quantity").toInt(), c.quantity);
    }
    // Keys are filled with blanks on the left to 30 characters. The class key has the prefix "C"
    // within the same width, the form the subcategory reader gives its own keys.
    EXPECT_EQ(got["1"]->getProperty("posPK").toString(), std::string(29, ' ') + "1");
    EXPECT_EQ(got["1"]->getProperty("posFKSubCategory").toString(), std::string(28, ' ') + "C2");
    EXPECT_EQ(trimmed(got["1"]->getProperty("categoryName")), "Knives:Chef");
    // Item 1 has the tax code "1"; item 4 has none and is not taxable.
    EXPECT_TRUE(got["1"]->getProperty("taxable").toBool());
    EXPECT_FALSE(got["4"]->getProperty("taxable").toBool());
}

// The sale price is price1 less the amount in disc1, 30 - 5 = 25, and goes only with price1. A
// missing marketplace price stays 0 and does not fall back, as item 1 without a price2 shows.
// Level names match in any case.
TEST_F(ArsProducts, PricesFollowTheBaseAndMarketplaceSettings)
{
    const struct {
        const char* base;
        const char* marketplace;
        const char* item;
        double basePrice, salePrice, marketplacePrice;
    } cases[] = {
        {"Price3", "", "1", 25, 0, 0},     // another level never comes with a sale price
        {"Price3", "", "4", 30, 25, 0},    // that level 0: price1 and its sale price
        {"Price1", "", "1", 30, 25, 0},
        {"price1", "Price2", "4", 30, 25, 12},
        {"Price1", "Price2", "1", 30, 25, 0},
        {"Price1", "", "10", 0, 0, 0},     // a negative price gives 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.marketplace << " item " << c.item);
        backOffice.setProperty("cBasePrice", QString::fromLatin1(c.base));
        backOffice.setProperty("cMarketplacePrice", QString::fromLatin1(c.marketplace));
        auto got = read(7);
        ASSERT_TRUE(got[c.item]);
        EXPECT_DOUBLE_EQ(got[c.item]->getProperty("basePrice").toDouble(), c.basePrice);
        EXPECT_DOUBLE_EQ(got[c.item]->getProperty("salePrice").toDouble(), c.salePrice);
        EXPECT_DOUBLE_EQ(got[c.item]->getProperty("marketplacePrice").toDouble(), c.marketplacePrice);
    }
}

// Item 1 has no webdesc, so its name comes from desc1; item 2 has no itemUDFC2, so its SKU comes
// from itemCode. Proper casing changes name alone, while backOfficeName keeps the stored spelling:
// "Pair Of Knives" beside "Pair of knives".
TEST_F(ArsProducts, NameAndSkuFallBackWhenTheChosenFieldIsEmpty)
{
    const struct {
        const char* posName;
        const char* sku;
        bool properCase;
        const char* item;
        const char* name;
        const char* backOfficeName;
        const char* skuValue;
    } cases[] = {
        {"WebDesc", "ItemCode", true, "1", "Chef Knife Eight", "CHEF KNIFE EIGHT", "KN-1"},
        {"WebDesc", "ItemCode", false, "1", "CHEF KNIFE EIGHT", "CHEF KNIFE EIGHT", "KN-1"},
        {"WebDesc", "ItemUDFC2", true, "2", "Pair Of Knives", "Pair of knives", "KN-2"},
        {"Desc1 + Desc2", "ItemUDFC2", true, "1", "Chef Knife Eight", "CHEF KNIFE EIGHT", "UDF-SKU"},
        {"Desc1", "itemcode", true, "2", "Pair", "Pair", "KN-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.posName << " " << c.sku << " item " << c.item);
        app.setProperty("cPOSName", QString::fromLatin1(c.posName));
        app.setProperty("lAutoProperCaseProductName", c.properCase);
        backOffice.setProperty("cSKU", QString::fromLatin1(c.sku));
        auto got = read(7);
        ASSERT_TRUE(got[c.item]);
        EXPECT_EQ(trimmed(got[c.item]->getProperty("name")), c.name);
        EXPECT_EQ(trimmed(got[c.item]->getProperty("backOfficeName")), c.backOfficeName);
        EXPECT_EQ(trimmed(got[c.item]->getProperty("SKU")), c.skuValue);
    }
}

// Item 1 has the colour "Red, Blue" and no size. With Color first and the part after the comma
// third, the colour splits into "Red" and "Blue", and "Blue" moves up over the empty size. With
// the two swapped, Color keeps the whole "Red, Blue".
TEST_F(ArsProducts, OptionTextsMoveForwardOverEmptyOnesAndBriefJoinsColourAndSize)
{
    app.setProperty("lAutoLinkFamilies", true);
    const struct {
        const char* option1;
        const char* option2;
        const char* option3;
        const char* item;
        std::array<const char*, 3> texts;
    } cases[] = {
        {"Color", "Size", "Color after comma", "1", {"Red", "Blue", ""}},
        {"Size", "ItemUDFC1", "Color after comma", "1", {"Blue", "", ""}},
        {"Color after comma", "Size", "Color", "1", {"Blue", "Red, Blue", ""}},
        {"Color", "Size", "Color after comma", "2", {"Black", "L", ""}},
        {"Size", "Color", "Notes", "2", {"L", "Black", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option1 << "/" << c.option2 << "/" << c.option3 << " item " << c.item);
        backOffice.setProperty("cOption1Field", QString::fromLatin1(c.option1));
        backOffice.setProperty("cOption2Field", QString::fromLatin1(c.option2));
        backOffice.setProperty("cOption3Field", QString::fromLatin1(c.option3));
        auto got = read(7);
        ASSERT_TRUE(got[c.item]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(trimmed(got[c.item]->getProperty("AttributeText" + std::to_string(k + 1))), c.texts[k]) << k + 1;
        // The option texts and brief exclude each other: linked families give the texts, and
        // unlinked ones give brief, as checked after the loop.
        EXPECT_FALSE(got[c.item]->hasProperty("brief"));
    }
    app.setProperty("lAutoLinkFamilies", false);
    auto got = read(7);
    // The " | " stands only between two filled parts: item 1 has no size and item 4 no colour, so
    // neither shows a separator.
    EXPECT_EQ(trimmed(got["1"]->getProperty("brief")), "Red, Blue");
    EXPECT_EQ(trimmed(got["2"]->getProperty("brief")), "Black | L");
    EXPECT_EQ(trimmed(got["4"]->getProperty("brief")), "M");
    EXPECT_FALSE(got["1"]->hasProperty("AttributeText1"));
}

// With a nominate field set, the web flag no longer selects: items 20 to 22 lack it and are read,
// while the fixture's web items drop out. The text may stand anywhere in the field and must match
// in case, so "Web" finds "O'Web list" but not "web store". Blanks around the setting are cut, or
// " web " could not match a text that starts with "web".
TEST_F(ArsProducts, NominationByAFieldMatchesTheTextAsWrittenAndBoundAsAValue)
{
    insert("ITEM", {{"id_item", num(20)}, {"id_class", num(2)}, {"itemUDFC3", text("web store")}});
    insert("ITEM", {{"id_item", num(21)}, {"id_class", num(2)}, {"itemUDFC3", text("Web store")}});
    insert("ITEM", {{"id_item", num(22)}, {"id_class", num(2)}, {"itemUDFC3", text("O'Web list")}});
    backOffice.setProperty("cNominateField", QStringLiteral("itemUDFC3"));
    const struct {
        const char* nominate;
        std::set<std::string> items;
    } cases[] = {
        {"Web", {"21", "22"}},
        {" web ", {"20"}},
        {"O'Web", {"22"}},
        {"') or 1=1 or ('", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nominate);
        backOffice.setProperty("cNominateString", QString::fromLatin1(c.nominate));
        std::set<std::string> keys;
        for (const auto& [k, v] : read(int(c.items.size()))) keys.insert(k);
        EXPECT_EQ(keys, c.items);
    }
}

// A refused setting gives -1, an error naming the setting and its value, and a reader at end of
// file. Real column names such as avgCost are refused too: what counts is the list offered for
// that setting.
TEST_F(ArsProducts, FieldSettingsOutsideTheOfferedListFailTheQuery)
{
    const struct {
        const char* object;
        const char* setting;
        const char* value;
    } cases[] = {
        {"profile", "cSKU", "desc) or (1=1"},
        {"profile", "cBasePrice", "avgCost"},
        {"profile", "cMarketplacePrice", "Price1"},
        {"profile", "cNominateField", "1=1 or arsweb"},
        {"app", "cPOSName", "desc1 || notes"},
        {"app", "cKeywords", "Notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Wrapped so that the texts are compared; a plain == on two char pointers would compare
        // addresses.
        QObject& owner = QLatin1String(c.object) == QLatin1String("app") ? app : backOffice;
        // Kept and put back after the case, so that the next one meets a single bad setting and
        // the error names the right one.
        const QVariant before = owner.property(c.setting);
        owner.setProperty(c.setting, QString::fromLatin1(c.value));
        auto* products = make("bkwDataARS.bkwProductCursorAdapter");
        ASSERT_TRUE(products);
        EXPECT_EQ(products->query(), -1);
        EXPECT_EQ(products->cErrorText(), QStringLiteral("ARS setting ") + QLatin1String(c.setting) +
                                              QStringLiteral(" names no offered field: ") + QLatin1String(c.value));
        EXPECT_TRUE(products->eof());
        owner.setProperty(c.setting, before);
    }
}

// Either of two settings turns the rule on: lPopulateIsFFLShipOnly on the profile or
// lEnableFFLFeatures on the application.
TEST_F(ArsProducts, TheSerialGroupIsReadOnlyWhileTheShipOnlyRuleIsOn)
{
    auto got = read(7);
    EXPECT_TRUE(got["1"]->getProperty("isFFLShipOnly").toBool());
    EXPECT_FALSE(got["2"]->getProperty("isFFLShipOnly").toBool());

    // A database whose serial groups lack the field is read while the rule is off.
    db().execScript("drop table SERIALGROUP; create table SERIALGROUP (id_serialg integer)");
    backOffice.setProperty("lPopulateIsFFLShipOnly", false);
    got = read(7);
    EXPECT_FALSE(got["1"]->getProperty("isFFLShipOnly").toBool());
    // With the rule on again the select needs MultiSerChk, which the rebuilt table does not have,
    // so the query must fail with -1.
    app.setProperty("lEnableFFLFeatures", true);
    read(-1);
}

TEST_F(ArsProducts, APluginSelectReplacesTheBuiltInOneWithThePlaceholdersApplied)
{
    PluginServices plugin;
    bk::AppServices::install(&plugin);
    // Both placeholders must be replaced before the select runs, as <<...>> is not valid SQL. The
    // Nominated condition joined with nonstock leaves item 4 as the only row.
    plugin.select = QStringLiteral("select printf('%30s', i.id_item) as posPK, padr(<<SKU>>, 20) as SKU, "
                                   "0 as kit, 1 as quantity from ITEM i where <<Nominated>> and i.nonstock");
    auto got = read(1);
    ASSERT_TRUE(got["4"]);
    EXPECT_EQ(trimmed(got["4"]->getProperty("SKU")), "SVC");
    bk::AppServices::install(&services);
}

} // namespace
