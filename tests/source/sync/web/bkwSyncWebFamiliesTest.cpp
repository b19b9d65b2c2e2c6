// The member push against the fake store: members as variant rows of their
// family's store product, a member's own old store product retired, the
// variants of inactive members kept without stock or removed, a lost
// variant key found again by SKU, members of deleted families repaired, the
// first variant of a Stencil store's product, and a refused first member.

#include "WebPushTestSupport.h"

#include "StoreKeys.h"
#include "bcProductReview.h"
#include "bcProductVariantMetafield.h"
#include "bcStoreResources.h"

using namespace webpushtest;
using bk::Value;
using nlohmann::json;

namespace {

// Pushes family members against the fake store and compares the logged writes, the store's records
// and the catalogue rows afterwards. storeProduct() and variant() plant the store side and return
// numbers; family() and member() plant the catalogue side and take those numbers as productNumber
// and attributeID, so store rows are seeded first. Which numbers a test plants decides the path: a
// member with a known variant is updated or loses it, one without is matched by SKU or made new.
// Outcomes are read from syncFamilyProducts(), the request lines and the keys written back to
// product.
class MemberPush : public WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        storekeys::bind<bcProductReview>("webAppProductReview");
        storekeys::bind<bcRedirect>("webAppRedirect");
        startStore();
    }
    // A family with sizes; productNumber 0: not on the store yet.
    void family(int64_t pk, int64_t productNumber, const char* sizes = "S,M,L", std::vector<Field> more = {})
    {
        std::vector<Field> fields{{"pk", Value(pk)},
                                  {"sku", Value("FAM" + std::to_string(pk))},
                                  {"name", Value("Family cap " + std::to_string(pk))},
                                  {"active", Value(true)},
                                  {"productNumber", Value(productNumber)},
                                  {"basePrice", Value(bk::Currency::fromDouble(12))},
                                  {"attribute1Label", Value("Size")},
                                  {"attribute1Values", Value(sizes)},
                                  {"url", Value("/family-cap/")},
                                  {"lastSave", Value(clock)}};
        // The extra fields follow the defaults and serve to add columns the list above does not
        // set, such as lastSyncXML or categoryCount.
        for (Field& f : more) fields.push_back(f);
        insertRow("family", fields);
    }
    // familyKey is the family's catalogue key, not its store number. The size is held against the
    // family's attribute1Values: XL is not offered by a family with S,M,L.
    void member(int64_t pk, int64_t familyKey, const char* sku, const char* size, std::vector<Field> more = {})
    {
        std::vector<Field> fields{{"fkFamily", Value(familyKey)}, {"attributeText1", Value(size)}};
        for (Field& f : more) fields.push_back(f);
        plantProduct(pk, sku, fields);
    }
    int64_t storeProduct(const char* name, const char* sku)
    {
        // One row goes in, so element 0 of the answer is its number; the return type converts it
        // from JSON.
        return store.control("seed/v2/products", json::array({{{"name", name}, {"sku", sku}}}))[0];
    }
    // Seeds a variant below a store product and returns its number. A null size gives a base
    // variant, which has no option values.
    int64_t variant(int64_t product, const char* sku, const char* size)
    {
        json values = json::array();
        // The ids are fixed at 1, so two sizes of one product share them and differ only in their
        // label and SKU.
        if (size) values.push_back({{"label", size}, {"option_display_name", "Size"}, {"id", 1}, {"option_id", 1}});
        return store.control("seed/v3/catalog/products/variants",
                             json::array({{{"product_id", product}, {"sku", sku}, {"option_values", values}}}))[0];
    }
    // The whole line must match, in the short form storeWrites() gives: method, then the path
    // without the store's prefix.
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The engine with its status lines kept.
    bkwSyncWeb* engineWithStatus(QStringList& statuses)
    {
        // The caller takes over the raw pointer, as the test below does with WebEnginePtr, and has
        // to check it for null.
        bkwSyncWeb* e = make();
        // The connection holds the list by reference, so the list must outlive the engine. Declare
        // it before the engine.
        if (e) QObject::connect(e, &bkwSyncEngine::progressStatus, [&statuses](const QString& s) { statuses << s; });
        return e;
    }
};

// Two runs over the same member. While the family has no store number its variant has nowhere to
// go, so the old product is only hidden; once the family has a number, the member becomes a
// variant and the old product is retired.
TEST_F(MemberPush, AMembersOwnProductIsHiddenWhileTheFamilyIsAwayThenDeletedWithItsReviewsMovedAndARedirect)
{
    const int64_t own = storeProduct("Cap M-S", "M-S");
    store.control("seed/v2/products/reviews",
                  json::array({{{"product_id", own}, {"title", "Snug"}, {"text", "Fits."}, {"rating", 5}}}));
    family(7, 0);
    member(8, 7, "M-S", "S", {{"productNumber", Value(own)}, {"url", Value("/cap-m-s/")}});

    QStringList statuses;
    {
        // A block of its own, so that this engine is gone before the second run makes another,
        // while the status list declared outside it can still be read.
        WebEnginePtr engine(engineWithStatus(statuses));
        ASSERT_NE(engine, nullptr);
        // False although the store received a PUT: hiding the old product does not count as
        // sending a member.
        EXPECT_FALSE(engine->syncFamilyProducts(qlonglong(7))) << "nothing was sent";
    }
    EXPECT_TRUE(statuses.contains(QStringLiteral("Skipping M-S (family inactive)...")));
    const auto hidden = store.bodies("PUT", "/v2/products/" + std::to_string(own));
    ASSERT_EQ(hidden.size(), 1u);
    // The body is compared whole, so the PUT may carry the visibility and the changed name and
    // nothing else.
    EXPECT_EQ(hidden[0], (json{{"is_visible", false}, {"name", "Cap M-S (TO BE DELETED)"}}));
    EXPECT_EQ(stored("select productNumber from product where pk = 8").toInt(), own) << "still there";

    // The family reaches the store.
    const int64_t familyProduct = storeProduct("Family cap", "FAM7");
    // Needs no condition, because family 7 is the only one planted.
    catalogue->exec("update family set productNumber = ?1", {Value(familyProduct)});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncFamilyProducts(qlonglong(7)));
    const auto sent = storeWrites();
    EXPECT_TRUE(has(sent, "DELETE /v2/products/" + std::to_string(own))) << ::testing::PrintToString(sent);
    EXPECT_EQ(stored("select productNumber from product where pk = 8").toInt(), 0);
    const json reviews = store.control("records/v2/products/reviews");
    ASSERT_FALSE(reviews.empty());
    // Looks at the last record only. The moved review must stand under the family's product;
    // whether the old one is still listed is left open.
    EXPECT_EQ(reviews.back()["product_id"], familyProduct);
    EXPECT_EQ(reviews.back()["title"], "Snug");
    const json redirects = store.control("records/v2/redirects");
    ASSERT_EQ(redirects.size(), 1u);
    EXPECT_EQ(redirects[0]["path"], "/cap-m-s/");
    // The forward names the family's product by number. The path comes from the url the member had
    // while it was a product of its own.
    EXPECT_EQ(redirects[0]["forward"], (json{{"type", "product"}, {"ref", familyProduct}}));
    EXPECT_GT(stored("select attributeID from product where pk = 8").toInt(), 0) << "and it went as a variant";
}

// Two questions decide the three outcomes: does the member have a variant, and does the family
// still offer its size? S has both and stays with stock 0. XL has a variant but is missing from
// the family's sizes, so it is deleted. M has no variant, so no request is made for it.
TEST_F(MemberPush, InactiveMembersKeepAListedVariantWithoutStockAndLoseOneTheFamilyNoLongerOffers)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    const int64_t small = variant(product, "IN-S", "S");
    const int64_t huge = variant(product, "IN-XL", "XL");
    family(7, product, "S,~M,L");
    member(1, 7, "IN-S", "S", {{"active", Value(false)}, {"attributeID", Value(small)}});
    member(2, 7, "IN-XL", "XL", {{"active", Value(false)}, {"attributeID", Value(huge)}});
    member(3, 7, "IN-NEW", "M", {{"active", Value(false)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncFamilyProducts(qlonglong(7));
    const std::string rows = "/v3/catalog/products/" + std::to_string(product) + "/variants/";
    // The complete list is compared, so order counts too, and an extra request for IN-NEW would
    // fail here.
    EXPECT_EQ(storeWrites(), (std::vector<std::string>{"PUT " + rows + std::to_string(small), "DELETE " + rows + std::to_string(huge)}));
    const auto kept = store.bodies("PUT", rows + std::to_string(small));
    ASSERT_EQ(kept.size(), 1u);
    // The fallback of -1 makes a body without inventory_level fail; a fallback of 0 would hide the
    // gap.
    EXPECT_EQ(kept[0].value("inventory_level", -1), 0) << kept[0].dump();
    EXPECT_EQ(stored("select attributeID from product where pk = 1").toInt(), small);
    // The key is cleared together with the variant, or the row would keep pointing at one the
    // store no longer has.
    EXPECT_EQ(stored("select attributeID from product where pk = 2").toInt(), 0);
    EXPECT_EQ(stored("select attributeID from product where pk = 3").toInt(), 0) << "never sent";
}

TEST_F(MemberPush, AMemberStepForOneFamilyWhoseMembersAreAllInactiveWithoutVariantsAnswersFalse)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    family(7, product);
    member(1, 7, "OFF-S", "S", {{"active", Value(false)}});
    member(2, 7, "OFF-M", "M", {{"active", Value(false)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // False here means that there was nothing to send, not that a request failed: the store saw no
    // write at all.
    EXPECT_FALSE(engine->syncFamilyProducts(qlonglong(7)));
    EXPECT_TRUE(storeWrites().empty());
}

TEST_F(MemberPush, AMemberWhoseVariantKeyWasLostAdoptsTheRowHoldingItsSku)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    const int64_t row = variant(product, "LOST-L", "L");
    family(7, product);
    // No attributeID is planted and the SKU is in lower case, so the store's LOST-L has to be
    // found although the spelling differs in case.
    member(1, 7, "lost-l", "L");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncFamilyProducts(qlonglong(7)));
    // A single PUT to the row that was found. A POST would have asked the store for a second
    // variant with the same SKU.
    EXPECT_EQ(storeWrites(), std::vector<std::string>{"PUT /v3/catalog/products/" + std::to_string(product) + "/variants/" +
                                                 std::to_string(row)});
    EXPECT_EQ(stored("select attributeID from product where pk = 1").toInt(), row);
    // An adopted row counts as an update, not as an addition.
    EXPECT_EQ(engine->property("nProductsUpd").toInt(), 1);
    EXPECT_EQ(engine->property("nProductsAdd").toInt(), 0);
}

// Here the member push itself reaches the metafield step. The member row has no
// familyProductNumber, so the product number has to come from its family.
TEST_F(MemberPush, ASentMemberTakesItsMarketplaceMetafieldToItsVariant)
{
    app.setProperty("lShowMarketplace", true);
    // Bound here and not in SetUp(), as this is the one test of the fixture that turns the
    // marketplace fields on.
    storekeys::bind<bcProductVariantMetafield>("bcProductVariantMeta");
    const int64_t product = storeProduct("Family cap", "FAM7");
    const int64_t row = variant(product, "CAP-L", "L");
    family(7, product);
    member(1, 7, "cap-l", "L", {{"attributeID", Value(row)}, {"ASIN", Value("B0VAR")}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncFamilyProducts(qlonglong(7)));
    const json made = store.control("records/v3/catalog/products/variants/metafields");
    ASSERT_EQ(made.size(), 1u) << made.dump();
    EXPECT_EQ(made[0]["key"], "ASIN");
    EXPECT_EQ(made[0]["product_id"], product);
    EXPECT_EQ(made[0]["variant_id"], row);
}

TEST_F(MemberPush, AMemberOfADeletedFamilyLosesItsVariantAndItsFamilyLinkWithAWarning)
{
    const int64_t product = storeProduct("Gone cap", "GONE");
    const int64_t row = variant(product, "ORPHAN", "S");
    // No family 99 is planted, which is how a deleted family looks from its member. The store
    // product can then be named only by the member's own familyProductNumber.
    member(1, 99, "ORPHAN", "S", {{"attributeID", Value(row)}, {"familyProductNumber", Value(product)}});
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // Called without a key, so the run is not tied to one family and can reach a member whose
    // family row no longer exists.
    EXPECT_TRUE(engine->syncFamilyProducts());
    EXPECT_EQ(storeWrites(), std::vector<std::string>{"DELETE /v3/catalog/products/" + std::to_string(product) +
                                                 "/variants/" + std::to_string(row)});
    EXPECT_EQ(stored("select fkFamily from product where pk = 1").toInt(), 0);
    EXPECT_EQ(stored("select attributeID from product where pk = 1").toInt(), 0);
    // The repair is a warning and not a failure: the call above still answers true.
    EXPECT_EQ(engine->nWarnings(), 1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("SKU: ORPHAN: Family member has no parent.  Parent key removed.")));
}

TEST_F(MemberPush, TheFirstMemberOfAProductWithOnlyItsBaseVariantIsMadeAsAVersion2SkuFirst)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    // The product's only variant has no option values and bears the SKU of the product itself,
    // which is the state that sends the first member by the version 2 path.
    variant(product, "FAM7", nullptr);
    family(7, product);
    member(1, 7, "FIRST-S", "S");
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    engine->syncFamilyProducts(qlonglong(7));
    const auto sent = storeWrites();
    ASSERT_FALSE(sent.empty());
    // Only the first write is fixed, and only by its beginning; what follows it is left open.
    EXPECT_EQ(sent[0].rfind("POST /v2/products/" + std::to_string(product) + "/skus", 0), 0u)
        << ::testing::PrintToString(sent);
    const json skus = store.control("records/v2/products/skus");
    ASSERT_EQ(skus.size(), 1u);
    EXPECT_EQ(skus[0]["sku"], "FIRST-S");
}

// The refusal has to show in three places: the return value, the family row with its active flag,
// error flag and log text, and the message log.
TEST_F(MemberPush, ARefusedFirstMemberMarksItsFamilyInactiveWithTheNoteAtTheHeadOfItsLog)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    // A sized variant is already there, so the member goes by a POST to the variants path, which
    // the fault below catches, and not by the version 2 path of the test above.
    variant(product, "OTHER-S", "S");
    family(7, product, "S,M,L", {{"lastSyncXML", Value("Request: earlier")}});
    member(1, 7, "BAD-M", "M");
    // The body is dumped to text because the fault carries it as a string. Its title is looked for
    // again in the message log, which shows that the store's own reason gets through. Nine times,
    // so that repeated tries are refused as well.
    store.control("faults", json::array({{{"method", "POST"}, {"path", "/variants"}, {"status", 422},
                                          {"body", json{{"status", 422}, {"title", "The option value is not the product's."}}.dump()},
                                          {"times", 9}}}));
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->syncFamilyProducts(qlonglong(7)));
    EXPECT_FALSE(stored("select active from family where pk = 7").toBool());
    EXPECT_TRUE(stored("select lastSyncError from family where pk = 7").toBool());
    // The new note stands before the old text: time and @ sign, the line with the SKU, a rule of
    // 60 dashes, then Request: earlier. The time can be compared exactly because it comes from the
    // test's clock.
    const QString note = QString::fromStdString(stored("select lastSyncXML from family where pk = 7").toString());
    EXPECT_TRUE(note.contains(QStringLiteral("]:\r\n\r\nMember sync failed for SKU: BAD-M\r\n\r\n"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QString(60, QLatin1Char('-')) + QStringLiteral("\r\n\r\nRequest: earlier"))) << note.toStdString();
    EXPECT_TRUE(note.startsWith(QString::fromStdString(bk::formatDateTime(clock, true)) + QStringLiteral(" @ ")))
        << note.toStdString();
    const QStringList log = messages(1);
    // All parts must stand in one and the same message. A search through the joined log would also
    // pass if they were spread over several.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& m) {
        return m.startsWith(QLatin1String("Family ProductNumber: ")) && m.contains(QLatin1String("\r\nFamily SKU: FAM7\r\n")) &&
               m.contains(QLatin1String("\r\nSKU: BAD-M\r\nQuantity: 4\r\nError: ")) &&
               m.contains(QLatin1String("The option value is not the product's."));
    })) << log.join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// Adds category 1 to the member fixture, so that dueFamily() can link families to it for pushes
// that start at the families or run the whole sync.
class MemberRuns : public MemberPush {
protected:
    void SetUp() override
    {
        MemberPush::SetUp();
        plantCategory(1, 21);
    }
    // A family due for the push with two active members, in the category.
    void dueFamily(int64_t pk)
    {
        // The count is set by hand and has to agree with the single link planted on the next line.
        // Store number 0 means that the push must create the product before its members can
        // follow.
        family(pk, 0, "S,M", {{"categoryCount", Value(int64_t(1))}});
        link("FAMILY", pk, 1);
        // Member keys come from the family's: 7 gives 71 and 72 with the SKUs F7-S and F7-M, so
        // families 7 and 8 do not collide.
        member(pk * 10 + 1, pk, ("F" + std::to_string(pk) + "-S").c_str(), "S");
        member(pk * 10 + 2, pk, ("F" + std::to_string(pk) + "-M").c_str(), "M");
    }
};

TEST_F(MemberRuns, InOnePassModeEachFamilyTakesItsMembersAlongAndTheProgressCountsFamilies)
{
    webApp->setProperty("lSyncFamiliesOnePass", true);
    dueFamily(7);
    dueFamily(8);
    std::vector<qint64> totals, updates;
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    // The total must be reported once and as 2, one for each family. Counting the four members
    // instead would give 4, and counting both would give 6.
    QObject::connect(engine.get(), &bkwSyncEngine::progressTotal, [&](qint64 n, bool) { totals.push_back(n); });
    QObject::connect(engine.get(), &bkwSyncEngine::progressUpdate, [&](qint64 n) { updates.push_back(n); });
    // Key 0 stands for no single family, so both due ones are pushed. The text after the check
    // shows the log if the push fails.
    EXPECT_TRUE(engine->syncProducts(true, qlonglong(0))) << messages(1).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(totals, std::vector<qint64>{2});
    EXPECT_EQ(updates, (std::vector<qint64>{1, 2}));
    // One heading for the whole run, although two families send products and members.
    EXPECT_EQ(messages(1).filter(QStringLiteral("----- Begin family product sync -----")).size(), 1);
    // No separate member step was called, so a key above 0 shows that the members went along with
    // their families.
    for (int64_t pk : {71, 72, 81, 82})
        EXPECT_GT(stored("select attributeID from product where pk = " + std::to_string(pk)).toInt(), 0) << pk;
}

TEST_F(MemberRuns, MembersSharingASwapImageUploadItOnceAndAllTakeItsName)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    family(7, product, "S,M");
    const std::string source = picture(QStringLiteral("cap.jpg")).toStdString();
    // Both members name the same source file and both are marked as changed, so each one taken
    // alone would call for an upload.
    for (int64_t pk : {1, 2})
        member(pk, 7, pk == 1 ? "SW-S" : "SW-M", pk == 1 ? "S" : "M",
               {{"photoImageSource", Value(source)}, {"photoChanged", Value(true)}});
    // The storefront serves the share's content folder: the store's
    // content host holds the file the share is given.
    store.control("files", {{"sku_images/sw-s-sku.jpg", "picture"}});
    host.setAPIPath(store.base() + QStringLiteral("stores/fakestore/"));
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncFamilyProducts(qlonglong(7)));
    std::vector<std::string> uploaded;
    const json files = share.files();
    // Only entries of the image folder with a value above 0 count, so an empty entry is not taken
    // for an upload.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it.key().rfind("content/sku_images/", 0) == 0 && it.value().get<int64_t>() > 0) uploaded.push_back(it.key());
    ASSERT_EQ(uploaded.size(), 1u) << share.files().dump();
    // Cuts off the folder, so content/sku_images/x.jpg leaves x.jpg. The members and the request
    // bodies are searched for this bare name, as they may hold it inside a longer path.
    const std::string name = uploaded[0].substr(std::string("content/sku_images/").size());
    EXPECT_EQ(share.count("PUT"), 1);
    // One of the two members uploaded nothing, yet it must also take the name and lose its changed
    // mark.
    for (int64_t pk : {1, 2}) {
        SCOPED_TRACE(pk);
        EXPECT_NE(stored("select photoImageName from product where pk = " + std::to_string(pk)).toString().find(name),
                  std::string::npos);
        EXPECT_FALSE(stored("select photoChanged from product where pk = " + std::to_string(pk)).toBool());
    }
    const auto added = store.bodies("POST", "/variants");
    ASSERT_EQ(added.size(), 2u);
    // A body without image_url falls back to an empty text, in which the name cannot be found, so
    // it fails as well.
    for (const json& body : added)
        EXPECT_NE(body.value("image_url", "").find(name), std::string::npos) << body.dump();
}

// Runs the whole sync twice with the same four steps: categories, manufacturers, products and
// families. Each run has a new engine, so the second can tell only from the catalogue and the
// store that nothing is due.
TEST_F(MemberRuns, AFullPushFollowedByASecondSendsNothingNew)
{
    insertRow("OEM", {{"pk", Value(int64_t(3))}, {"name", Value("Acme")}, {"lastSave", Value(clock)}});
    insertRow("category2", {{"pk", Value(int64_t(2))}, {"name", Value("Hats")}, {"fullName", Value("Hats")},
                            {"fkParent", Value(int64_t(0))}, {"webFKTree", Value(int64_t(1))}, {"lastSave", Value(clock)}});
    plantProduct(5, "LONE", {{"fkOEM", Value(int64_t(3))}, {"oem", Value("Acme")}});
    link("PRODUCT", 5, 1);
    dueFamily(7);
    // Gives all category rows the same save time, the one planted by SetUp() included.
    catalogue->exec("update category2 set lastSave = ?1", {Value(clock)});
    std::size_t first = 0;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        WebEnginePtr engine(make());
        ASSERT_NE(engine, nullptr);
        for (const char* step : {"lSyncCategories", "lSyncOEM", "lSyncProducts", "lSyncFamilies"})
            engine->setProperty(step, true);
        EXPECT_TRUE(engine->sync().isValid());
        EXPECT_EQ(engine->nErrors(), 0) << messages(1).join(QLatin1Char('|')).toStdString();
        const auto sent = storeWrites();
        // The writes are counted from the start of the test, not for each run. The first run only
        // notes the count; an equal count after the second means that it wrote nothing.
        if (run == 1) first = sent.size();
        else EXPECT_EQ(sent.size(), first) << ::testing::PrintToString(sent);
        // Puts the second run at a later time than the marks the first one left.
        clock.secs += 60;
    }
    // These guard the comparison: two runs that send nothing would also agree. The keys show that
    // category, manufacturer, product and member all went.
    EXPECT_GT(stored("select webPK from category2 where pk = 2").toInt(), 0);
    EXPECT_GT(stored("select oemID from OEM where pk = 3").toInt(), 0);
    EXPECT_GT(stored("select productNumber from product where pk = 5").toInt(), 0);
    EXPECT_GT(stored("select attributeID from product where pk = 71").toInt(), 0);
}

} // namespace

namespace {

TEST_F(MemberPush, APlugInSeesEachMemberBeforeItsVariantGoesAndItsChangeIsSent)
{
    const int64_t product = storeProduct("Family cap", "FAM7");
    const int64_t row = variant(product, "CAP-L", "L");
    family(7, product);
    member(1, 7, "cap-l", "L", {{"attributeID", Value(row)}});
    QObject* caller = nullptr;
    int calls = 0;
    // Only the hook for members is counted. The new SKU is set on the record passed in, so the
    // push has to read it from there after the call.
    services.onPlugin = [&](const QString& identity, const QVariantList& values) {
        if (!identity.contains(QLatin1String("famProdPreSaveHook"))) return;
        ++calls;
        caller = services.pluginCallers.back();
        const bk::RecordPtr record = values.value(0).value<bk::RecordPtr>();
        ASSERT_TRUE(record);
        record->set("sku", Value("CAP-L-HOOKED"));
    };
    WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->syncFamilyProducts(qlonglong(7)));
    // The callback refers to locals of this test, so it is taken out once the push is over.
    services.onPlugin = nullptr;
    // One member is planted, so one call is due.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, engine.get());
    bool sent = false;
    // Number and SKU must match in the same record: the changed SKU has to land on the planted
    // variant, not on a new one beside it.
    for (const auto& v : store.control("records/v3/catalog/products/variants"))
        sent |= v["id"] == row && v["sku"] == "CAP-L-HOOKED";
    EXPECT_TRUE(sent) << store.control("records/v3/catalog/products/variants").dump();
}

} // namespace
