/*
 * Runs the pull of QuickBooks items into the product table, and the import of products from CSV
 * text, against a simulated company and a real database. A test seeds either side, sets properties
 * on the application or the back office profile, moves the clock and then runs the engine. Results
 * are read from the rows, the engine's counters and its messages. Saved rows carry the clock's
 * time in lastSave, so moving the clock between runs tells a rewritten row from an untouched one.
 * Some tests put in their own services or reader to watch the hooks, to fail part way or to answer
 * no rows.
 */
#include "ProductPullTestSupport.h"

#include "bkImportCSV.h"
#include "bkRuntimeError.h"

#include <QFile>
#include <QTimeZone>

using namespace pulltest;

namespace {

// ---- new products, a repeated pull, the reader kinds ----

TEST_F(ProductPull, NewItemsAreAddedWithTheirLinksAndASecondIdenticalPullSavesNothing)
{
    const std::string caps = listID("ItemInventory", "Hats:Caps");
    // The category and the brand are given the ListIDs the company uses for them, so the pulled
    // items can be linked to them by key. No link is seeded; the one counted below comes from the
    // pull.
    insert("category2", {{"name", bk::Value("Caps")}, {"posPK", bk::Value(caps)}, {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
    insert("OEM", {{"name", bk::Value("Acme")}, {"posPK", bk::Value(listID("Vendor", "Acme"))}});
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counter("nProductsAdd"), 4);
    EXPECT_EQ(counter("nErrors"), 0);
    EXPECT_EQ(count(), 4);
    // Eleven digits get the UPC-A check digit.
    EXPECT_EQ(field("Red Cap", "upc"), bk::Value("012345678905"));
    // The SKU is the item's own name, while the key belongs to the full path Hats:Caps:Red Cap.
    EXPECT_EQ(field("Red Cap", "posPK"), bk::Value(listID("ItemInventory", "Hats:Caps:Red Cap")));
    EXPECT_EQ(field("Red Cap", "fkOEM").toInt(), value("select pk from OEM").toInt());
    EXPECT_TRUE(field("Red Cap", "taxable").toBool());
    EXPECT_EQ(field("Red Cap", "quantity").toInt(), 5);
    EXPECT_EQ(value("select count(*) from CatLink where fkCategory = (select pk from category2) and fkParent = "
                    "(select pk from product where rtrim(sku) = 'Red Cap')")
                  .toInt(),
              1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("-Main product sync complete")));

    // Nothing changed in the back office: no row is saved again, whatever
    // the select answers for the flags.
    clock = at(3);
    ASSERT_TRUE(pull());
    EXPECT_EQ(counter("nProductsAdd"), 0);
    EXPECT_EQ(counter("nProductsUpd"), 0);
    EXPECT_EQ(counter("nQtyUpd"), 0);
    EXPECT_EQ(count(), 4);
    // The first pull ran at at(2) and the second at at(3), so a single row saved again would show
    // up here.
    EXPECT_EQ(count("lastSave <> ?1", {bk::Value(at(2))}), 0);
}

TEST_F(ProductPull, ATraceNamesEachRowAndWhetherItsKeyWasFoundAndNoTraceWritesNone)
{
    const QString key = QString::fromStdString(listID("ItemInventory", "Hats:Caps:Red Cap"));
    // Picks out the traces that begin with the given text. The match is exact, down to the two
    // blanks in "posPK  found: ".
    const auto lines = [&](const QString& start) {
        QStringList out;
        for (const QString& t : services.traces)
            if (t.startsWith(start)) out << t;
        return out;
    };
    services.setTrace(true, false);
    ASSERT_TRUE(pull());
    EXPECT_EQ(lines(QStringLiteral("*--Syncing product Red Cap/")),
              QStringList{QStringLiteral("*--Syncing product Red Cap/Hats:Caps:Red Cap")});
    // The traces hold a line per item, so they are narrowed to those with Red Cap's key before
    // they are counted.
    EXPECT_EQ(lines(QStringLiteral("posPK not found: ")).filter(key).size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("posPK  found: ")).isEmpty());

    // Without this the "not found" lines of the first pull would still be there, and the check
    // that the second pull writes none would fail.
    services.traces.clear();
    clock = at(3);
    ASSERT_TRUE(pull());
    EXPECT_EQ(lines(QStringLiteral("posPK  found: ")).filter(key), QStringList{QStringLiteral("posPK  found: ") + key});
    EXPECT_TRUE(lines(QStringLiteral("posPK not found: ")).isEmpty());
    EXPECT_EQ(lines(QStringLiteral("Record is unchanged...skipping")).size(), 4);

    services.setTrace(false, false);
    services.traces.clear();
    ASSERT_TRUE(pull());
    for (const char* start : {"*--", "posPK ", "Record is "})
        EXPECT_TRUE(lines(QLatin1String(start)).isEmpty()) << start;
}

TEST_F(ProductPull, AReaderKeyWithoutClassIsLoggedAndTheRunGoesOn)
{
    backOffice.setProperty("lSyncSaleRepsFromPOS", true); // "boappSalesRep" names no class here
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    // A missing reader class is no failure: the call answers true, leaves the reader null and logs
    // a message without raising nErrors, and the product sync after it still adds its four rows.
    EXPECT_TRUE(pos->syncSalesReps());
    EXPECT_EQ(pos->oPOSSalesReps(), nullptr);
    EXPECT_TRUE(pos->syncProducts());
    EXPECT_TRUE(messages(1).contains(QStringLiteral("QuickBooks offers no sales rep reader.")));
    EXPECT_EQ(counter("nErrors"), 0);
    EXPECT_EQ(count(), 4);
}

TEST_F(ProductPull, StartMakesThePhotoTableAndThePromptCounterAndStartsWithDropShipOnWithoutASupplierCache)
{
    app.setProperty("nFamilyPrompts", 5);
    QObject remote;
    for (const bool dropShip : {false, true}) {
        SCOPED_TRACE(dropShip);
        remote.setProperty("lDropShipEnabled", dropShip);
        // Holds the remote configuration under its global name for this round, so the engine made
        // below finds the drop-ship flag the round has set.
        bk::GlobalScope scope("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        bkwSyncPOS* pos = make();
        ASSERT_NE(pos, nullptr);
        QObject* photo = pos->member("oPhoto");
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->property("cParent").toString(), QStringLiteral("PRODUCT"));
        EXPECT_EQ(pos->getPhoto(), photo);
        QObject* prompts = pos->member("oFamPrompt");
        ASSERT_NE(prompts, nullptr);
        EXPECT_EQ(prompts->property("nMaxPrompts").toInt(), 5);
        // The build has no supplier cache: with drop ship on, its objects
        // cannot be made and the engine still starts.
        for (const char* supplier : {"oCacheProduct", "oCacheLink", "oCatCacheMap"})
            EXPECT_EQ(pos->member(supplier), nullptr) << supplier;
        EXPECT_EQ(counter("nErrors"), 0);
        // The engine goes while the global it was started with is still in place; the scope ends
        // just after, with the round.
        engine.reset();
    }
}

TEST_F(ProductPull, ANewInactiveItemIsNotAdded)
{
    backOffice.setProperty("lIncludeInactive", true);
    // A fifth item beside the four the other tests pull. It must get no row even with
    // lIncludeInactive set, so the table stays at four.
    company->addRecord("ItemInventory", {{"Name", "Gray Cap"},
                                         {"ParentRef/FullName", "Hats:Caps"},
                                         {"SalesPrice", "8.00"},
                                         {"IsActive", "false"}});
    ASSERT_TRUE(pull());
    EXPECT_EQ(count("rtrim(sku) = 'Gray Cap'"), 0);
    EXPECT_EQ(count(), 4);
}

// ---- stop rule 2 ----

struct TooFewCase {
    // The number of items in the company when the pull runs; the loop adds records until it is
    // reached.
    int readerRows;
    bool passes;
};

// With 100 linked products, 79 reader rows stop the pull and 80 let it go on. If just one group of
// 30 keyed rows (drop-ship, course or purged) were counted too, 80 rows would stand against 130
// products, about 62 percent, and the second case would stop as well. The 200 web-only rows have
// no key and must not count either.
TEST_F(ProductPull, TooFewReaderRowsAgainstTheLinkedProductsStopBeforeAnyWrite)
{
    app.setProperty("lSyncCategoriesFromPOS", false); // every item, plain names: six of the company
    for (int i = 1; i <= 100; ++i)
        product({{"sku", bk::Value("LNK-" + std::to_string(i))}, {"posPK", bk::Value("LINK-" + std::to_string(i))}});
    // Web-only, drop-ship, purged and course rows are nothing the pull could deactivate.
    for (int i = 1; i <= 200; ++i) product({{"sku", bk::Value("WEB-" + std::to_string(i))}});
    for (int i = 1; i <= 30; ++i) {
        product({{"sku", bk::Value("DS-" + std::to_string(i))}, {"posPK", bk::Value("DS-" + std::to_string(i))},
                 {"isDropShip", bk::Value(true)}});
        product({{"sku", bk::Value("CRS-" + std::to_string(i))}, {"posPK", bk::Value("COURSE-" + std::to_string(i))}});
        product({{"sku", bk::Value("OLD-" + std::to_string(i))}, {"posPK", bk::Value("OLD-" + std::to_string(i))},
                 {"purge", bk::Value(true)}, {"active", bk::Value(false)}});
    }
    // Starts at the six items already in the company and lives outside the loop, so the first case
    // adds 73 records and the second just one more.
    int items = 6;
    for (const TooFewCase& c : {TooFewCase{79, false}, TooFewCase{80, true}}) {
        SCOPED_TRACE(c.readerRows);
        for (; items < c.readerRows; ++items)
            company->addRecord("ItemInventory", {{"Name", "Item " + std::to_string(items)}, {"SalesPrice", "1.00"}});
        // Cleared so that the last post belongs to this round's pull.
        services.posts.clear();
        const int64_t before = count();
        EXPECT_EQ(pull(), c.passes);
        if (!c.passes) {
            EXPECT_EQ(counter("nErrors"), 1);
            ASSERT_FALSE(services.posts.isEmpty());
            EXPECT_EQ(services.posts.last(), QStringLiteral("QuickBooks: posproduct query returned too few records."));
            EXPECT_TRUE(messages(1).contains(QStringLiteral("posproduct returned too few records.")));
            EXPECT_EQ(count(), before);
            // The 30 are the OLD rows, seeded as purged. Every other row still has the stamp at(1)
            // it was seeded with, so the stopped pull has saved none of them.
            EXPECT_EQ(count("lastSave <> ?1 or purge", {bk::Value(at(1))}), 30);
        } else {
            EXPECT_EQ(counter("nErrors"), 0);
            // No seeded row has the key or SKU of a company item, so all 80 reader rows are new.
            EXPECT_EQ(counter("nProductsAdd"), 80);
        }
    }
    // The web-only products neither stopped the pull nor were deactivated.
    EXPECT_EQ(count("sku like 'WEB-%' and active and not purge"), 200);
    EXPECT_EQ(count("sku like 'DS-%' and active and not purge"), 30);
    EXPECT_EQ(count("sku like 'CRS-%' and active and not purge"), 30);
}

// ---- deactivation ----

TEST_F(ProductPull, AVanishedItemIsDeactivatedButUnlinkedDropShipAndCourseRowsNeverAre)
{
    // Linked by a key the company does not know and with a quantity of 7, so the run has to purge
    // it, make it inactive and bring the quantity to 0.
    product({{"sku", bk::Value("Gone")}, {"posPK", bk::Value("GONE-1")}, {"quantity", bk::Value(7)}});
    product({{"sku", bk::Value("Web Only")}, {"quantity", bk::Value(2)}});
    product({{"sku", bk::Value("Shipped")}, {"posPK", bk::Value("DS-1")}, {"isDropShip", bk::Value(true)}});
    product({{"sku", bk::Value("Course")}, {"posPK", bk::Value("COURSE-7")}});
    // A course key in any case and after blanks; a shorter key is none.
    product({{"sku", bk::Value("Course Two")}, {"posPK", bk::Value("  course-8")}});
    product({{"sku", bk::Value("Short")}, {"posPK", bk::Value("Cours")}});
    // Already inactive: it gets the purge marks without a new save stamp.
    product({{"sku", bk::Value("Sleeping")}, {"posPK", bk::Value("GONE-2")}, {"active", bk::Value(false)}});
    // The seeded rows carry at(1). With the run at at(5), the purge date and the save stamps show
    // what the deactivation wrote.
    clock = at(5);
    ASSERT_TRUE(pull());
    EXPECT_TRUE(messages(1).contains(QStringLiteral("-Product deactivation complete")));
    EXPECT_TRUE(field("Gone", "purge").toBool());
    EXPECT_FALSE(field("Gone", "active").toBool());
    EXPECT_EQ(field("Gone", "quantity").toInt(), 0);
    EXPECT_EQ(count("rtrim(sku) = 'Gone' and purgeDate = ?1", {bk::Value(at(5).date())}), 1);
    EXPECT_TRUE(field("Sleeping", "purge").toBool());
    // Still the seeded stamp: the row was inactive before, so setting its purge mark does not
    // count as a save.
    EXPECT_EQ(count("rtrim(sku) = 'Sleeping' and lastSave = ?1", {bk::Value(at(1))}), 1);
    EXPECT_TRUE(field("Short", "purge").toBool());
    EXPECT_FALSE(field("Short", "active").toBool());
    for (const char* kept : {"Web Only", "Shipped", "Course", "Course Two"}) {
        SCOPED_TRACE(kept);
        EXPECT_FALSE(field(kept, "purge").toBool());
        EXPECT_TRUE(field(kept, "active").toBool());
    }
    EXPECT_EQ(field("Web Only", "quantity").toInt(), 2);
}

TEST_F(ProductPull, DeactivationIsLeftOutWhenTheProfileDisablesIt)
{
    // Gone would be purged by a default pull, as its key is not in the company. With the property
    // set it stays as it was, and the step does not even log its beginning.
    backOffice.setProperty("lDisableAutoDeactivate", true);
    product({{"sku", bk::Value("Gone")}, {"posPK", bk::Value("GONE-1")}});
    ASSERT_TRUE(pull());
    EXPECT_FALSE(field("Gone", "purge").toBool());
    EXPECT_FALSE(messages(1).contains(QStringLiteral("-Begin product deactivation")));
}

// ---- matching known products ----

TEST_F(ProductPull, AnUnlinkedProductIsRelinkedBySkuActivatedAndUnpurgedButAPrefixOrAnotherKeyNeverMatches)
{
    // No key, inactive and purged: the SKU alone has to find this row, and the pull must then give
    // it the key and clear both states. The name differs from the item's to show that it is kept.
    product({{"sku", bk::Value("Red Cap")}, {"active", bk::Value(false)}, {"purge", bk::Value(true)},
             {"name", bk::Value("Our red cap")}});
    product({{"sku", bk::Value("Old Cap-1")}, {"name", bk::Value("Kept")}});
    // Has the right SKU but a key of its own, so it counts as another product and is not taken
    // over.
    product({{"sku", bk::Value("Plain Cap")}, {"posPK", bk::Value("ELSEWHERE")}, {"name", bk::Value("Other")}});
    clock = at(4);
    ASSERT_TRUE(pull());
    EXPECT_EQ(count("rtrim(sku) = 'Red Cap'"), 1);
    EXPECT_EQ(field("Red Cap", "posPK"), bk::Value(listID("ItemInventory", "Hats:Caps:Red Cap")));
    EXPECT_TRUE(field("Red Cap", "active").toBool());
    EXPECT_FALSE(field("Red Cap", "purge").toBool());
    EXPECT_EQ(field("Red Cap", "name"), bk::Value("Our red cap")); // names are not resynced
    // ABC does not take ABC-1: Old Cap is a new product.
    EXPECT_EQ(count("rtrim(sku) = 'Old Cap'"), 1);
    EXPECT_EQ(field("Old Cap-1", "posPK"), bk::Value(""));
    // Linked to another key: the same SKU becomes a product of its own.
    EXPECT_EQ(count("rtrim(sku) = 'Plain Cap'"), 2);
    // Of the four items Red Cap is the one matched and updated; White Cap, Old Cap and Plain Cap
    // are added.
    EXPECT_EQ(counter("nProductsAdd"), 3);
    EXPECT_EQ(counter("nProductsUpd"), 1);
}

TEST_F(ProductPull, AQuantityAloneCountsApartAndLeavesTheSaveStampUnlessTheProductIgnoresIt)
{
    ASSERT_TRUE(pull());
    const bk::Value stamp = field("Red Cap", "lastSave");
    // Written straight to the table, past the engine, so lastSave keeps the first pull's time and
    // can be compared after the second.
    store->exec("update product set quantity = 1 where rtrim(sku) in ('Red Cap', 'White Cap')");
    store->exec("update product set ignoreBOQty = 1 where rtrim(sku) = 'White Cap'");
    clock = at(6);
    ASSERT_TRUE(pull());
    // Both rows differ from the back office, but just Red Cap is corrected, from 1 to 5. White Cap
    // has ignoreBOQty set and keeps its 1, so it adds nothing to the counter.
    EXPECT_EQ(counter("nQtyUpd"), 1);
    EXPECT_EQ(counter("nProductsUpd"), 0);
    EXPECT_EQ(field("Red Cap", "quantity").toInt(), 5);
    EXPECT_EQ(field("Red Cap", "lastSave"), stamp);
    EXPECT_EQ(field("White Cap", "quantity").toInt(), 1);
}

struct CategoryCase {
    const char* title;
    bool force;
    std::vector<std::string> linked; // category names
};

TEST_F(ProductPull, AKnownProductKeepsItsCategoriesUnlessTheBackOfficeCategoryIsForced)
{
    // The product starts with a link to Sale alone. Without force that link stays and Caps is not
    // added; with force Caps takes its place, so the result is one name in both cases.
    const std::vector<CategoryCase> cases{
        {"kept", false, {"Sale"}},
        {"forced", true, {"Caps"}},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Both cases use the same names and keys, so the rows of the previous one have to go.
        // Otherwise the subqueries by SKU or name could meet two rows.
        store->exec("delete from product");
        store->exec("delete from CatLink");
        store->exec("delete from category2");
        insert("category2", {{"name", bk::Value("Caps")}, {"posPK", bk::Value(listID("ItemInventory", "Hats:Caps"))},
                             {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
        insert("category2", {{"name", bk::Value("Sale")}, {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
        product({{"sku", bk::Value("Red Cap")}, {"posPK", bk::Value(listID("ItemInventory", "Hats:Caps:Red Cap"))}});
        insert("CatLink", {{"parent", bk::Value("PRODUCT")},
                           {"fkParent", value("select pk from product where rtrim(sku) = 'Red Cap'")},
                           {"fkCategory", value("select pk from category2 where rtrim(name) = 'Sale'")}});
        backOffice.setProperty("lForceBackOfficeCategory", c.force);
        ASSERT_TRUE(pull());
        bk::CursorPtr rows = store->select(
            "select rtrim(c.name) from CatLink l join category2 c on c.pk = l.fkCategory where l.fkParent = "
            "(select pk from product where rtrim(sku) = 'Red Cap') order by 1");
        std::vector<std::string> names;
        // Rows count from 1 and columns from 0. Without a cursor the list stays empty, and the
        // comparison then fails instead of crashing.
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r) names.push_back(rows->value(r, 0).toString());
        EXPECT_EQ(names, c.linked);
        // A new product gets the back office's category by key either way.
        EXPECT_EQ(value("select count(*) from CatLink where fkParent = (select pk from product where rtrim(sku) = "
                        "'White Cap') and fkCategory = (select pk from category2 where rtrim(name) = 'Caps')")
                      .toInt(),
                  1);
    }
}

// ---- the fields of known rows ----

TEST_F(ProductPull, ResyncKeepsTheCatalogueValuesTheProfileProtects)
{
    // The record stands for the row from the reader, the catalogue for the product already known.
    // A field taken out of the record leaves the catalogue's value as it is, so "dropped" lists
    // what is protected and "kept" what goes on to the update.
    struct Case {
        const char* title;
        std::vector<std::pair<const char*, bk::Value>> record, catalogue;
        std::vector<std::pair<const char*, bool>> settings; // oBackOfficeApp
        std::vector<const char*> dropped, kept;
    };
    // An unset property does not mean the same for every setting. With no settings, name,
    // description and weight are dropped, as if their resync were off, yet retailPrice is kept and
    // goes only when lSyncRetailPrice is set to false. The sale price in the group case is dropped
    // although the catalogue allows the change, because lUseBackOfficeSalePrice is not set on the
    // application.
    const std::vector<Case> cases{
        {"defaults",
         {{"name", bk::Value("N")}, {"description", bk::Value("D")}, {"weight", bk::Value(2.0)},
          {"categoryName", bk::Value("Hats")}, {"retailPrice", bk::Value(9.0)}, {"basePrice", bk::Value(3.0)}},
         {{"name", bk::Value("Ours")}},
         {},
         {"name", "description", "weight", "categoryName"},
         {"retailPrice", "basePrice"}},
        {"resync on",
         {{"name", bk::Value("N")}, {"description", bk::Value("D")}, {"weight", bk::Value(2.0)}},
         {{"name", bk::Value("Ours")}},
         {{"lResyncProdName", true}, {"lResyncProdDescription", true}, {"lResyncProdShippingMetrics", true}},
         {},
         {"name", "description", "weight"}},
        {"an empty SKU never blanks the catalogue's; an empty catalogue name takes the record's",
         {{"sku", bk::Value("")}, {"name", bk::Value("N")}},
         {{"sku", bk::Value("RC")}, {"name", bk::Value("")}},
         {},
         {"sku"},
         {"name"}},
        {"a group's price and the sale price stay",
         {{"isQBGroup", bk::Value(true)}, {"basePrice", bk::Value(0.0)}, {"salePrice", bk::Value(1.0)},
          {"saleEndDate", bk::Value("")}},
         {{"saleAllowBOChange", bk::Value(true)}},
         {},
         {"basePrice", "salePrice", "saleEndDate"},
         {"isQBGroup"}},
        {"no retail price; a family member keeps its attributes",
         {{"retailPrice", bk::Value(4.0)}, {"attributeText1", bk::Value("Red")}},
         {{"fkFamily", bk::Value(7)}},
         {{"lSyncRetailPrice", false}},
         {"retailPrice", "attributeText1"},
         {}},
    };
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new profile for each case, so no setting carries over. It is declared before the scope
        // that publishes it and so outlives that scope.
        QObject profile;
        for (const auto& [name, on] : c.settings) profile.setProperty(name, on);
        bk::GlobalScope scope("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        auto record = bk::Record::make();
        for (const auto& [name, v] : c.record) record->set(name, v);
        auto catalogue = bk::Record::make();
        for (const auto& [name, v] : c.catalogue) catalogue->set(name, v);
        pos->removeFieldsForResync(record, false, catalogue);
        for (const char* f : c.dropped) EXPECT_FALSE(record->hasProperty(f)) << f;
        for (const char* f : c.kept) EXPECT_TRUE(record->hasProperty(f)) << f;
    }
    // The sale price goes to the catalogue only where it allows the back office to change it.
    auto record = bk::Record::make();
    record->set("salePrice", bk::Value(1.0));
    auto catalogue = bk::Record::make();
    catalogue->set("saleAllowBOChange", bk::Value(true));
    // The sale price needs both this setting and the product's saleAllowBOChange. With both on it
    // stays in the record; turning the product's flag off is enough to drop it.
    app.setProperty("lUseBackOfficeSalePrice", true);
    pos->removeFieldsForResync(record, false, catalogue);
    EXPECT_TRUE(record->hasProperty("salePrice"));
    catalogue->set("saleAllowBOChange", bk::Value(false));
    // The same record can be used again because the call above left salePrice in it.
    pos->removeFieldsForResync(record, false, catalogue);
    EXPECT_FALSE(record->hasProperty("salePrice"));
}

// ---- brands by name ----

TEST_F(ProductPull, BrandsLinkedByNameAreFoundIgnoringCaseOrCreatedOnce)
{
    insert("OEM", {{"name", bk::Value("Acme Headwear")}});
    app.setProperty("lAutoProperCaseProductName", true);
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(pos->oOEM(), nullptr);
    // No pull runs here, so the test loads the brands itself before it links by name.
    pos->oOEM()->query();
    auto known = bk::Record::make();
    // Differs from the stored name in case and has two blanks at the end; neither may lead to a
    // second brand.
    known->set("oem", bk::Value("ACME headwear  "));
    pos->linkOEMByName(known);
    EXPECT_EQ(known->get("fkOEM").toInt(), value("select pk from OEM where rtrim(name) = 'Acme Headwear'").toInt());
    // The first round has to create the brand and the second to find it again. The text comes back
    // as "New Brand" since lAutoProperCaseProductName is on, and the count below must be 1.
    for (int i = 0; i < 2; ++i) {
        auto fresh = bk::Record::make();
        fresh->set("oem", bk::Value("new brand"));
        pos->linkOEMByName(fresh);
        EXPECT_EQ(fresh->get("oem"), bk::Value("New Brand"));
        EXPECT_GT(fresh->get("fkOEM").toInt(), 0);
    }
    EXPECT_EQ(value("select count(*) from OEM where rtrim(name) = 'New Brand' and impFlag").toInt(), 1);
    // An empty name and a value that is no text are treated alike: the field is taken out of the
    // record and no brand is linked.
    for (const bk::Value& none : {bk::Value(""), bk::Value(3)}) {
        auto r = bk::Record::make();
        r->set("oem", none);
        pos->linkOEMByName(r);
        EXPECT_FALSE(r->hasProperty("oem"));
    }
}

// ---- plug-in points ----

// A plug-in folder whose scripts rename a product before it is written and
// ask for a second save after it.
class ScriptedServices : public synctest::Services {
public:
    // The base class is called first so that the call is recorded; the test reads the recorded
    // names and callers afterwards. The hook is recognised by a part of its identity.
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values) override
    {
        Services::runPlugin(identity, caller, values);
        if (identity.contains(QLatin1String("prodPreSaveHook"))) {
            const bk::Value record = bk::QObjectAdapter::toValue(values.value(0));
            // Changes the object the engine passed in, not a copy, which is how the new name gets
            // into the row that is written.
            if (record.isObject() && record.object()) record.object()->setProperty("name", bk::Value("Scripted"));
        }
        if (identity.contains(QLatin1String("prodPostSaveHook"))) return true;
        return {};
    }
};

TEST_F(ProductPull, HooksSeeEachRowAndAScriptMayChangeTheRecordBeforeItIsWritten)
{
    ScriptedServices scripted;
    scripted.setGlobalPath(folder());
    scripted.setDatabase(QString::fromStdString(path));
    bk::AppServices::install(&scripted);
    const bool ok = pull();
    // The usual services are put back before anything can leave the test, since the scripted ones
    // are a local object that ends with it.
    bk::AppServices::install(&services);
    ASSERT_TRUE(ok);
    EXPECT_EQ(count("rtrim(name) = 'Scripted'"), 4);
    QStringList hooks;
    // The hook's name is the second of the words in the identity, which are separated by blanks.
    for (const QString& identity : scripted.plugins)
        if (identity.contains(QLatin1String("Hook"))) hooks << identity.section(QLatin1Char(' '), 1, 1);
    // Three hooks for each of the four items. The first three entries show their order within one
    // row: after the record is read, before the save and after it.
    ASSERT_EQ(hooks.size(), 12);
    EXPECT_EQ(hooks.mid(0, 3), (QStringList{QStringLiteral("bkwSyncPOS.prodPostGetRecordHook"),
                                            QStringLiteral("bkwSyncPOS.prodPreSaveHook"),
                                            QStringLiteral("bkwSyncPOS.prodPostSaveHook")}));
    EXPECT_EQ(scripted.pluginCallers.value(0), engine.get());
}

// A plug-in whose post-save script fails at the second product, after that
// product's row was written and before its category link is.
class FailingServices : public synctest::Services {
public:
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values) override
    {
        Services::runPlugin(identity, caller, values);
        // The counter is raised only for post-save hooks, because the test before it ends the
        // condition for any other. The first such call passes, the second goes on to the throw,
        // and later ones pass again.
        if (!identity.contains(QLatin1String("prodPostSaveHook")) || ++saves != 2) return {};
        const bk::Value record = bk::QObjectAdapter::toValue(values.value(0));
        // Remembers which product failed, so the test does not depend on the order in which the
        // reader delivers the items.
        if (record.isObject() && record.object()) failed = bk::rtrim(record.object()->getProperty("sku").toString());
        throw bkRuntimeError(bk::err::InvalidOperation, "The script failed.");
    }
    int saves = 0;
    std::string failed;
};

TEST_F(ProductPull, AProductThatFailsPartWayIsNotWrittenAndThoseBeforeItAreKept)
{
    insert("category2", {{"name", bk::Value("Caps")}, {"posPK", bk::Value(listID("ItemInventory", "Hats:Caps"))},
                         {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
    // Counts the links whose product exists. Compared with the count of the whole table, it shows
    // a link left behind without its product.
    const auto linked = [&] {
        return value("select count(*) from CatLink where fkParent in (select pk from product)").toInt();
    };
    FailingServices failing;
    failing.setGlobalPath(folder());
    failing.setDatabase(QString::fromStdString(path));
    bk::AppServices::install(&failing);
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    // Called on the engine directly, since the script's exception is expected to come all the way
    // out.
    EXPECT_THROW(pos->syncProducts(), bkRuntimeError);
    bk::AppServices::install(&services);
    ASSERT_FALSE(failing.failed.empty());

    // The first product whole, with its link; of the failing one nothing.
    EXPECT_EQ(count(), 1);
    // The product that failed was rolled back and is not counted, although its row had been
    // written before the script threw.
    EXPECT_EQ(counter("nProductsAdd"), 1);
    EXPECT_EQ(count("rtrim(sku) = ?1", {bk::Value(failing.failed)}), 0);
    EXPECT_EQ(value("select count(*) from CatLink").toInt(), linked());
    EXPECT_EQ(linked(), 1);

    // The next pull adds the rest, each with its link, the first not twice.
    ASSERT_TRUE(pull());
    // The pull now runs with the usual services. One product is there already, so three are added,
    // among them the one that failed, which makes four.
    EXPECT_EQ(counter("nProductsAdd"), 3);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(count("rtrim(sku) = ?1", {bk::Value(failing.failed)}), 1);
    EXPECT_EQ(linked(), 4);
    EXPECT_EQ(value("select count(*) from CatLink").toInt(), 4);
}

// ---- a reader of changed rows only ----

// Answers the rows changed since its start time: none here.
class ChangedRowsReader : public bkwBackOfficeCursorAdapter {
public:
    ChangedRowsReader() { m_name = QStringLiteral("ChangedRowsReader"); }
    // Reports no rows but leaves its start time in tQueryStart, the value the pull has to carry
    // over into the profile.
    int query() override
    {
        setProperty("tQueryStart", QDateTime(QDate(2026, 12, 9), QTime(8, 30), QTimeZone::utc()));
        return 0;
    }
};

// Stands in for the manager that stores the profile and counts how often it is asked to. The save
// method is invokable, so it can be called by name; the macro above it is why the moc output is
// included at the end.
class OptionsManager : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void save() { ++saves; }
    int saves = 0;
};

TEST_F(ProductPull, AReaderOfChangedRowsAnsweringNoneEndsAtOnceAndKeepsItsStartForTheNextPull)
{
    // Registers the test's reader under the key the engine uses for its product reader, so the
    // pull gets this one.
    bkObjectFactory::registerClass<ChangedRowsReader>(QStringLiteral("boappProduct"));
    OptionsManager options;
    backOffice.setProperty("lDeactivateByProductActive", true);
    backOffice.setProperty("oOptionsMgr", QVariant::fromValue<QObject*>(&options));
    // A linked product the reader does not report. In a full pull an empty answer would be too few
    // rows or a reason to purge it; here the run must succeed without an error and leave it alone.
    product({{"sku", bk::Value("Linked")}, {"posPK", bk::Value("LINK-1")}});
    EXPECT_TRUE(pull());
    EXPECT_EQ(counter("nErrors"), 0);
    EXPECT_FALSE(field("Linked", "purge").toBool());
    EXPECT_FALSE(messages(1).contains(QStringLiteral("-Begin product deactivation")));
    EXPECT_EQ(backOffice.property("tLastSyncProduct").toDateTime(),
              QDateTime(QDate(2026, 12, 9), QTime(8, 30), QTimeZone::utc()));
    // The new start time is of use to the next pull only if the profile is stored, so exactly one
    // save is expected.
    EXPECT_EQ(options.saves, 1);
}

// ---- the import ----

TEST_F(ProductImport, RowsUpdateByKeyOrSkuAddNewOnesAndSkipBlankRows)
{
    product({{"sku", bk::Value("KEYED")}, {"name", bk::Value("By key")}, {"basePrice", bk::Value(1.0)}});
    product({{"sku", bk::Value("BY-SKU")}, {"name", bk::Value("By SKU")}, {"basePrice", bk::Value(1.0)}});
    const int64_t keyed = value("select pk from product where rtrim(sku) = 'KEYED'").toInt();
    const bk::Value bySku = value("select pk from product where rtrim(sku) = 'BY-SKU'");
    clock = at(7);
    // Each line takes another way. The first finds its product by pk although its SKU is OTHER,
    // the second by SKU in a different case, the third is blank and skipped, and the fourth
    // matches nothing and is added.
    ASSERT_TRUE(importFile(QStringLiteral("pk,sku,name,basePrice\n"
                                          "%1,OTHER,Renamed by key,2.50\n"
                                          ",by-sku,,3.50\n"
                                          ",,,\n"
                                          ",FRESH,A new one,4.00\n")
                               .arg(keyed)))
        << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value("select rtrim(name) from product where pk = ?1", {bk::Value(keyed)}), bk::Value("Renamed by key"));
    EXPECT_DOUBLE_EQ(value("select basePrice from product where pk = ?1", {bk::Value(keyed)}).toDouble(), 2.5);
    // An empty column leaves the catalogue's value.
    EXPECT_EQ(value("select rtrim(name) from product where pk = ?1", {bySku}), bk::Value("By SKU"));
    EXPECT_DOUBLE_EQ(value("select basePrice from product where pk = ?1", {bySku}).toDouble(), 3.5);
    EXPECT_TRUE(field("FRESH", "impFlag").toBool());
    // Two seeded products and FRESH; the blank line adds no row and is counted as a warning, not
    // an error.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(counter("nProductsAdd"), 1);
    EXPECT_EQ(counter("nProductsUpd"), 2);
    EXPECT_EQ(counter("nWarnings"), 1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("Skipped blank import record.")));
    // No query, no stop rule, no deactivation in import mode.
    EXPECT_FALSE(messages(1).contains(QStringLiteral("-Begin product deactivation")));
}

TEST_F(ProductImport, TheEnginesPauseAfterItsLoopIsTheApplications)
{
    // The engine as the program makes it waits through the application's
    // services, which may leave the wait out (these count it).
    keepEnginePause = true;
    product({{"sku", bk::Value("ONE")}, {"name", bk::Value("One")}});
    ASSERT_TRUE(importFile(QStringLiteral("sku,name\nONE,Renamed\n"))) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field("ONE", "name"), bk::Value("Renamed"));
    // Exactly one wait, of 1000, is asked for during the import, and it arrives at the services
    // the test can inspect.
    EXPECT_EQ(services.pauses, std::vector<int>{1000});
}

} // namespace

#include "ProductPullTest.moc"
