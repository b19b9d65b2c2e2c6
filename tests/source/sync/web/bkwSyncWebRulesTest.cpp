// The per-record rules of the web engine on records of a small catalogue:
// sale message, FFL features, availability text, brand, drop-ship refresh,
// redirect and the derived custom fields.

#include "WebPushTestSupport.h"

#include "QObjectAdapter.h"
#include "bkwProductCursorAdapter.h"

using namespace webpushtest;
using bk::Value;

namespace {

// Calls the engine's rules one at a time on records made by hand or read from the cursor, without
// pushing anything. What a rule did is read from the record, the catalogue and the message log.
class WebRules : public WebPush {
protected:
    // Makes the engine on the first call and returns the same one afterwards, so a test can set
    // its properties beforehand. It is null when the engine could not be made, hence the check in
    // each test before the first rule is called.
    bkwSyncWeb* engine()
    {
        if (!m_engine) m_engine.reset(make());
        return m_engine.get();
    }
    // A day counted from the test clock: -1 is yesterday, 0 today, 1 tomorrow.
    bk::Date day(int offset) const
    {
        bk::Date d = clock.date();
        d.days += offset;
        return d;
    }
    // A record with just the given fields and no cursor behind it, so a rule tested on it sees
    // nothing the case did not state. Fields are set in order, so a repeated name keeps its last
    // value.
    static bk::RecordPtr record(std::vector<Field> fields)
    {
        auto r = bk::Record::make();
        for (Field& f : fields) r->set(f.name, f.value);
        return r;
    }
    static Value money(double v) { return Value(bk::Currency::fromDouble(v)); }

private:
    WebEnginePtr m_engine;
};

struct MessageCase {
    const char* what;
    std::vector<Field> fields;
    const char* message; // nullptr: the description is left alone
};

// The family saves (50 - 40) / 50 = 20%, and 20% of its lowest and highest price, 30 and 50, gives
// "from 6 to 10". The single product saves 10 - 8 = 2. Members, collections and rows without a
// saving get no message.
TEST_F(WebRules, SaleMessagesOfFamiliesProductsAndMembers)
{
    app.setProperty("lSalePriceMessage", true);
    const char* span = "<p><strong><span style=\"color: #ff0000;\">";
    const MessageCase cases[] = {
        {"a family whose prices span 30 to 50",
         {{"basePrice", money(50)}, {"salePrice", money(40)}, {"basePriceMin", money(30)}, {"basePriceMax", money(50)},
          {"description", Value("Soft.")}},
         "Sale! You save 20%...from 6 to 10!"},
        {"a product", {{"fkFamily", Value(int64_t(0))}, {"basePrice", money(10)}, {"salePrice", money(8)}, {"description", Value("Soft.")}},
         "Regular price: 10...you save 2!"},
        {"a family member", {{"fkFamily", Value(int64_t(3))}, {"basePrice", money(10)}, {"salePrice", money(8)}, {"description", Value("Soft.")}},
         nullptr},
        {"a collection", {{"fkFamily", Value(int64_t(0))}, {"fkCollectionType", Value(int64_t(1))}, {"basePrice", money(10)},
                          {"salePrice", money(8)}, {"description", Value("Soft.")}},
         nullptr},
        {"no saving", {{"fkFamily", Value(int64_t(0))}, {"basePrice", money(8)}, {"salePrice", money(8)}, {"description", Value("Soft.")}},
         nullptr},
    };
    ASSERT_NE(engine(), nullptr);
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        bk::RecordPtr r = record(c.fields);
        // The rule changes the record in place, so each case has a record of its own. Run twice on
        // one record, the text could be put in front twice.
        engine()->applySalePriceMessage(r);
        // The message goes in front of the description, which must follow unchanged.
        const std::string expected =
            c.message ? std::string(span) + c.message + "</span></strong></p>Soft." : std::string("Soft.");
        EXPECT_EQ(r->get("description").toString(), expected);
    }
}

TEST_F(WebRules, AShipOnlyFirearmOfFeeLevelZeroGoesAsLevelOneWithItsOptionSet)
{
    app.setProperty("lEnableFFLFeatures", true);
    plantProduct(1, "GUN", {{"isFFLShipOnly", Value(true)}, {"fkFFLFee", Value(int64_t(0))},
                            {"shippingCost", money(12)}, {"description", Value("Rifle.")}});
    plantProduct(2, "CAP");
    ASSERT_NE(engine(), nullptr);
    // Two different keys, so the check below shows which level was used: level 0 is raised to 1
    // and takes 41, not 42.
    engine()->setProperty("nFFLFKOptionSet1", 41);
    engine()->setProperty("nFFLFKOptionSet2", 42);
    auto* products = qobject_cast<bkwProductCursorAdapter*>(engine()->oProducts());
    ASSERT_NE(products, nullptr);
    // Lets the cursor take in rows whether or not they are due. It has to be set before the query
    // that reads it.
    products->setLAllProducts(true);
    products->query();
    ASSERT_TRUE(products->seek(Value(int64_t(1)), QStringLiteral("pk")));
    bk::RecordPtr gun = products->getRecord();
    // Changes two things at once: the record that would be sent and the row the cursor stands on.
    // The cursor must therefore be on the record's own row.
    engine()->prodSetupFFLFeatures(gun, products);
    EXPECT_EQ(gun->get("webFKOptionSet").toInt(), 41);
    EXPECT_EQ(gun->get("fkFFLFee").toInt(), 1);
    EXPECT_EQ(gun->get("description").toString(), "@templateFFL Header@Rifle.<br>@templateFFL Footer@");
    // The row's changes reach the catalogue only with this save, so the stored values are read
    // after it.
    ASSERT_TRUE(products->save());
    EXPECT_EQ(stored("select fkFFLFee from product where pk = 1").toInt(), 1);
    // The planted cost of 12 is cleared, and the flag below takes the product out of shipping
    // instead.
    EXPECT_EQ(stored("select shippingCost from product where pk = 1").toDouble(), 0.0);
    EXPECT_TRUE(stored("select excludeFromShippingEnabled from product where pk = 1").toBool());

    // The same record goes through again with the markers already in its description, as it would
    // in a repeated push.
    engine()->prodSetupFFLFeatures(gun, products);
    EXPECT_EQ(gun->get("description").toString(), "@templateFFL Header@Rifle.<br>@templateFFL Footer@")
        << "the markers once";
    // Switched on an engine that already exists, so the rule has to read the setting at each call.
    webApp->setProperty("lEnableV3ProductModifiers", true);
    engine()->prodSetupFFLFeatures(gun, products);
    EXPECT_EQ(gun->get("webFKOptionSet").toInt(), -1) << "version-3 modifiers: no option set";
    ASSERT_TRUE(products->seek(Value(int64_t(2)), QStringLiteral("pk")));
    bk::RecordPtr cap = products->getRecord();
    engine()->prodSetupFFLFeatures(cap, products);
    // A product without the ship-only flag has no option set either, and -1 says so explicitly.
    EXPECT_EQ(cap->get("webFKOptionSet").toInt(), -1);
}

TEST_F(WebRules, TheAvailabilityTextGoesUntilTheDayAfterItsExpiry)
{
    struct Case {
        const char* what;
        int start, expire;
        bool kept;
    };
    // The end has a day of grace and the start has none: an expiry at -1 is kept and at -2
    // dropped, while a start at 0 counts and at 1 does not.
    const Case cases[] = {
        {"expired yesterday: still sent today", -10, -1, true},
        {"expired two days ago", -10, -2, false},
        {"starts tomorrow", 1, 10, false},
        {"started today", 0, 10, true},
    };
    ASSERT_NE(engine(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bk::RecordPtr r = record({{"availabilityDescByDate", Value(true)}, {"availabilityDescription", Value("Back soon")},
                                  {"availabilityDescStartDate", Value(day(c.start))},
                                  {"availabilityDescExpireDate", Value(day(c.expire))}});
        engine()->prodUpdateAvailabilityDesc(r);
        // Outside its dates the text is emptied on the record, so the store would not keep showing
        // an old one.
        EXPECT_EQ(r->get("availabilityDescription").toString(), c.kept ? "Back soon" : "");
    }
}

TEST_F(WebRules, AnUnsyncedBrandHoldsTheRecordBackAndASyncedOneMayPrefixTheName)
{
    // An oemID of 0 marks a brand the store does not know yet.
    insertRow("OEM", {{"pk", Value(int64_t(1))}, {"name", Value("Acme")}, {"oemID", Value(int64_t(0))}});
    // The name ends in a blank on purpose: the prefixed name must come out as "Bolt Cap" with a
    // single space.
    insertRow("OEM", {{"pk", Value(int64_t(2))}, {"name", Value("Bolt ")}, {"oemID", Value(int64_t(55))}});
    webApp->setProperty("lPrependBrandToName", true);
    ASSERT_NE(engine(), nullptr);
    bk::RecordPtr unsynced = record({{"fkOEM", Value(int64_t(1))}, {"sku", Value("A")}, {"name", Value("Cap")}});
    EXPECT_FALSE(engine()->prodGetOEM(unsynced));
    EXPECT_EQ(engine()->cErrorText(), QStringLiteral("Assigned Brand not yet synced."));
    EXPECT_EQ(unsynced->get("webFKOEM").toInt(), 0);
    EXPECT_TRUE(messages(1).last().endsWith(QLatin1String("Warning: assigned Brand not yet synced.")));
    // "Cap" gets the brand in front. "bolt cap" already begins with it, compared without regard to
    // case, and stays as it is.
    for (const char* name : {"Cap", "bolt cap"}) {
        SCOPED_TRACE(name);
        bk::RecordPtr synced = record({{"fkOEM", Value(int64_t(2))}, {"name", Value(name)}});
        EXPECT_TRUE(engine()->prodGetOEM(synced));
        EXPECT_EQ(synced->get("webFKOEM").toInt(), 55);
        EXPECT_EQ(synced->get("name").toString(), std::string(name) == "Cap" ? "Bolt Cap" : "bolt cap");
    }
}

TEST_F(WebRules, TheSupplierMarkerIsAddedOnceOverTwoRefreshesAndGoesWhenTheSupplierIsBack)
{
    const std::string why = openSupplier();
    // The supplier's data may not be available where the test runs. The reason is then shown as a
    // skip instead of a failure.
    if (!why.empty()) GTEST_SKIP() << why;
    plantProduct(1, "DROP", {{"isDropShip", Value(true)}, {"quantity", Value(int64_t(2))}});
    plantProduct(2, "KEEP", {{"isDropShip", Value(true)}, {"quantity", Value(int64_t(2))}});
    // The link row is how a product finds its supplier's row: product 1 goes with 900 and product
    // 2 with 901.
    insertRow("cacheLink", {{"fkProduct", Value(int64_t(1))}, {"fkCacheProduct", Value(int64_t(900))}});
    insertRow("cacheLink", {{"fkProduct", Value(int64_t(2))}, {"fkCacheProduct", Value(int64_t(901))}});
    supplierRow(900, false, 0);
    supplierRow(901, true, 17);
    ASSERT_NE(engine(), nullptr);
    engine()->refreshDropShipQuantities();
    // The second run meets a product that is already marked and switched off. It must neither put
    // the marker in front again nor take it away.
    engine()->refreshDropShipQuantities();
    EXPECT_EQ(stored("select name from product where pk = 1").toString(), "****SUPPLIER DE-ACTIVATED****Cap DROP");
    EXPECT_FALSE(stored("select active from product where pk = 1").toBool());
    EXPECT_TRUE(stored("select purge from product where pk = 1").toBool());
    // The stock planted as 2 is replaced by the supplier's 17, as long as both sides are active.
    EXPECT_EQ(stored("select quantity from product where pk = 2").toInt(), 17) << "both active: the supplier's stock";

    // The supplier's row is active again with a stock of 5. The refresh must undo all it did
    // before: marker, active flag and purge flag.
    supplierRow(900, true, 5);
    engine()->refreshDropShipQuantities(1);
    EXPECT_EQ(stored("select name from product where pk = 1").toString(), "Cap DROP");
    EXPECT_TRUE(stored("select active from product where pk = 1").toBool());
    EXPECT_FALSE(stored("select purge from product where pk = 1").toBool());
    EXPECT_EQ(stored("select quantity from product where pk = 1").toInt(), 5);
}

TEST_F(WebRules, ARedirectIsMadeOnlyWhenTheAddressChanges)
{
    webApp->setProperty("lSyncRedirects", true);
    struct Case {
        const char* what;
        const char* oldUrl;
        const char* newUrl;
        const char* source; // nullptr: no redirect
    };
    // A missing old address or an unchanged one gives no redirect. A relative path gets its
    // leading slash, so "caps/red" becomes "/caps/red". From an absolute address the host and the
    // query are left out and the path is closed with a slash.
    const Case cases[] = {
        {"relative and equal", "/caps/red/", "/caps/red/", nullptr},
        {"no old address", "", "/caps/", nullptr},
        {"relative without a slash", "caps/red", "/family/", "/caps/red"},
        {"absolute, query left out", "https://shop.example.com/caps/red?x=1", "/family/", "/caps/red/"},
    };
    ASSERT_NE(engine(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start with an empty table, since the queries below read the one row
        // without naming it.
        catalogue->exec("delete from redirect");
        // The old record comes first and the new one second. The product number is taken from the
        // new one and stored as the reference 61.
        engine()->create301Redirect(record({{"url", Value(c.oldUrl)}}),
                                    record({{"url", Value(c.newUrl)}, {"productNumber", Value(int64_t(61))}}));
        if (!c.source) {
            EXPECT_EQ(stored("select count(*) from redirect").toInt(), 0);
            continue;
        }
        EXPECT_EQ(stored("select sourcePath from redirect").toString(), c.source);
        EXPECT_EQ(stored("select ref from redirect").toString(), "61");
        EXPECT_EQ(stored("select type from redirect").toString(), "product");
    }
}

TEST_F(WebRules, DerivedCustomFieldsAreKnownByTheStartOfTheirNames)
{
    // Declared before the scope that wraps it, so it is destroyed after it and the scope never
    // refers to a dead object.
    QObject remote;
    bk::GlobalScope scope("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    remote.setProperty("lCollectionEnabled", true);
    // A list entry is a name, never code.
    remote.setProperty("cFacetImplicit", QStringLiteral("\"Colour\",\"Size\",\"x') or (1=1\""));
    struct Case {
        const char* name;
        bool implicit;
    };
    // An entry must be the start of the name, in any case: "size chart" fits Size, but "x" is
    // shorter than the entry it resembles and does not fit. The blank belongs to the collection
    // prefix, so "Collection " fits and "Collections" does not.
    const Case cases[] = {{"Collection Summer", true}, {"Collection ", true}, {"_collectionType", true},
                          {"Collections", false},      {"Colour", true},      {"size chart", true},
                          {"Material", false},         {"x') or (1=1", true}, {"x", false}};
    ASSERT_NE(engine(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine()->isImplicitCustomField(record({{"name", Value(c.name)}})), c.implicit);
    }
    // The collection prefix counts only while collections are enabled, and the setting is read at
    // each call.
    remote.setProperty("lCollectionEnabled", false);
    EXPECT_FALSE(engine()->isImplicitCustomField(record({{"name", Value("Collection Summer")}})));
}

TEST_F(WebRules, RelatedProductsStatusAndTaxCodeComeFromTheRecordsLinks)
{
    plantProduct(1, "CAP", {{"productNumber", Value(int64_t(71))}});
    plantProduct(2, "HAT", {{"productNumber", Value(int64_t(72))}});
    // Has neither a web key nor related products, for the empty answer further down.
    plantProduct(3, "LONE");
    insertRow("productRelated", {{"parent", Value("PRODUCT")}, {"fkParent", Value(int64_t(1))}, {"child", Value("PRODUCT")},
                                 {"fkChild", Value(int64_t(2))}});
    // Category 1 has no status and no code; category 2 has both.
    insertRow("status", {{"pk", Value(int64_t(5))}, {"webPK", Value(int64_t(85))}, {"name", Value("New")}});
    // A webPK of 0 marks a status the store does not have yet.
    insertRow("status", {{"pk", Value(int64_t(6))}, {"webPK", Value(int64_t(0))}, {"name", Value("Unsent")}});
    plantCategory(1, 21);
    // Inserted field by field because this category needs a status and a tax code.
    insertRow("category2", {{"pk", Value(int64_t(2))}, {"webPK", Value(int64_t(22))}, {"name", Value("Hats")},
                            {"fullName", Value("Hats")}, {"fkParent", Value(int64_t(0))}, {"webFKTree", Value(int64_t(1))},
                            {"fkStatus", Value(int64_t(5))}, {"taxProviderTaxCode", Value("PC040100")}});
    // The category without a status is linked first, so the walk has to go past it and cannot
    // simply take the first link.
    link("PRODUCT", 1, 1);
    link("PRODUCT", 1, 2);
    webApp->setProperty("lSyncProductStatus", true);
    webApp->setProperty("lUseAutoTax", true);
    ASSERT_NE(engine(), nullptr);

    // An fkStatus of 0 means the product names no status itself, which is what sends the rule to
    // its categories.
    bk::RecordPtr cap = record({{"pk", Value(int64_t(1))}, {"fkFamily", Value(int64_t(0))}, {"fkStatus", Value(int64_t(0))},
                                {"sku", Value("CAP")}, {"name", Value("Cap")}});
    // The status walk reads the links the category rule left.
    engine()->prodPopulateCategoryArray(cap, false);
    // Fills in both the catalogue's key, 5, and the store's key for it, 85.
    engine()->prodGetStatus(cap);
    EXPECT_EQ(cap->get("fkStatus").toInt(), 5) << "the first linked category with a status";
    EXPECT_EQ(cap->get("webFKStatus").toInt(), 85);
    engine()->prodTaxCode(cap);
    EXPECT_EQ(cap->get("taxProviderTaxCode").toString(), "PC040100");
    // The answer holds the store's key of the related product, not its pk: pk 2 comes out as 72.
    EXPECT_EQ(engine()->prodGetRelated(cap, false), QStringLiteral("72"));

    bk::RecordPtr unsent = record({{"pk", Value(int64_t(3))}, {"fkFamily", Value(int64_t(0))}, {"fkStatus", Value(int64_t(6))},
                                   {"sku", Value("LONE")}, {"name", Value("Lone")}});
    // Taken beforehand, so that the check below counts only the warning from this call.
    const int warnings = engine()->nWarnings();
    engine()->prodGetStatus(unsent);
    // The field must be missing altogether. A 0 in it would still be a value to send.
    EXPECT_FALSE(unsent->hasProperty("webFKStatus")) << "sent without a status";
    EXPECT_EQ(engine()->nWarnings(), warnings + 1);
    EXPECT_TRUE(messages(1).last().contains(QLatin1String("fkStatus: 6\r\nWarning: assigned Status not yet synced.")));
    EXPECT_EQ(engine()->prodGetRelated(unsent, false), QString());
    // With this setting a record without links of its own answers -1 instead of an empty text.
    app.setProperty("lAutoRelateProducts", true);
    EXPECT_EQ(engine()->prodGetRelated(unsent, false), QStringLiteral("-1")) << "the store relates them itself";
}

} // namespace

namespace {

// The retail price beside a sale: a store with the Stencil theme shows the
// retail price as a struck-out one, so a retail price equal to the base one
// is cleared there instead of being filled in.
struct RetailCase {
    const char* what;
    bool stencil;
    // A negative offset means the sale is already over, and the test then also expects a sale
    // price of 0.
    int endOffset; // the sale's last day from today
    double retail;
    // What is sent and what is stored can differ: the rule may fill in the record for the store
    // while the catalogue row keeps its own value.
    double sentRetail;
    double storedRetail;
};
// The base price is 10 in all rows. The third row shows the difference between sent and stored:
// the store gets the base price as retail, and the catalogue keeps 0. Once a sale has ended, the
// themes change sides: Stencil keeps a retail price equal to the base one and the other theme
// clears it.
const RetailCase kRetailCases[] = {
    {"Stencil, retail equal to base", true, 3, 10, 0, 0},
    {"Stencil, retail above base", true, 3, 12, 12, 12},
    {"other theme, no retail", false, 3, 0, 10, 0},
    {"Stencil, sale ended: retail kept", true, -1, 10, 10, 10},
    {"other theme, sale ended: retail equal to base cleared", false, -1, 10, 0, 0},
};

TEST_F(WebRules, TheRetailPriceBesideASaleFollowsTheStoresTheme)
{
    app.setProperty("lShowSalePrice", true);
    webApp->setProperty("lSupportSalePrice", true);
    ASSERT_NE(engine(), nullptr);
    auto* products = qobject_cast<bkwProductCursorAdapter*>(engine()->oProducts());
    ASSERT_NE(products, nullptr);
    products->setLAllProducts(true);
    int64_t pk = 0;
    for (const RetailCase& c : kRetailCases) {
        SCOPED_TRACE(c.what);
        // The one engine serves all cases, so the rule must look at the theme setting each time it
        // runs.
        webApp->setProperty("lStencilTemplate", c.stencil);
        ++pk;
        // Rows pile up from case to case, so each has its own pk and SKU.
        plantProduct(pk, ("SALE" + std::to_string(pk)).c_str(),
                     {{"salePrice", money(8)}, {"saleStartDate", Value(day(-7))}, {"saleEndDate", Value(day(c.endOffset))},
                      {"retailPrice", money(c.retail)}});
        // The row was planted after the last query, so the cursor would not find it without
        // reading again.
        products->query();
        ASSERT_TRUE(products->seek(Value(pk), QStringLiteral("pk")));
        bk::RecordPtr row = products->getRecord();
        // True in the ended cases as well: an expired sale is tidied up and does not hold the
        // record back.
        EXPECT_TRUE(engine()->applySalePrice(row, products));
        EXPECT_EQ(row->get("retailPrice").toDouble(), c.sentRetail);
        // An ended sale leaves the record with 0, a running one keeps its 8.
        EXPECT_EQ(row->get("salePrice").toDouble(), c.endOffset < 0 ? 0.0 : 8.0);
        // Writes the cursor's row, not the record, which is why the stored retail price is checked
        // separately.
        ASSERT_TRUE(products->save());
        EXPECT_EQ(stored("select retailPrice from product where pk = " + std::to_string(pk)).toDouble(), c.storedRetail);
    }
}

} // namespace
