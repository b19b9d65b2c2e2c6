/*
 * Checks that catalogue products are added to QuickBooks as items, first by calling the push
 * object directly and then through a product import. The fixture registers the push classes by
 * name, sets the account and naming properties on the application and builds a push object on
 * request. Refusals are scheduled on a simulated company before a product is synced. The tests
 * then compare the requests and records of that company with the ID and error text the push hands
 * back. The last test covers the systems whose push is refused before the import does any work.
 */
#include "ProductPullTestSupport.h"

#include "bkwSyncPOSPush.h"

using namespace pulltest;

namespace {

constexpr const char* kModified = "This list has been modified by another user.";
constexpr const char* kInUse = "The name \"PUSH-1\" of the list element is already in use.";

class POSPush : public ProductImport {
protected:
    // The registrations must precede makePush, which asks the factory for the class by name. The
    // app properties are defaults that a test may override later, as one does with cPOSName.
    void SetUp() override
    {
        ProductImport::SetUp();
        // The class-lookup rows of the shipped table, as the shell resolves them.
        bkObjectFactory::registerClass<bkwSyncPOSPushQuickBooks>(QStringLiteral("SyncPOSPushQuickBooks"));
        bkObjectFactory::registerClass<bkwSyncPOSPushQuickBooksPOS>(QStringLiteral("SyncPOSPushQuickBooksPOS"));
        bkObjectFactory::registerClass<bkwSyncPOSPushARS>(QStringLiteral("SyncPOSPushARS"));
        bkObjectFactory::registerClass<bkwSyncPOSPushAxis>(QStringLiteral("SyncPOSPushAXiS"));
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"cPOSIncomeAccount", "Sales"},
                 {"cPOSAssetAccount", "Inventory Asset"},
                 {"cPOSCOGSAccount", "Cost of Goods Sold"},
                 {"cPOSName", "salesDesc"}}) // the item is named by its SKU
            app.setProperty(name, QString::fromLatin1(value));
    }
    void TearDown() override
    {
        // The push is released before the base class takes down what it set up, so it does not
        // outlive the fixture it was made in.
        push.reset();
        ProductImport::TearDown();
    }
    // Makes a new push and drops the previous one, so a pointer from an earlier call is dead after
    // the next. The kind is handed on as the last constructor argument; left empty, the tests find
    // their items as ItemInventory. The result is null when the object made is not a QuickBooks
    // push, hence the assertion in the callers.
    bkwSyncPOSPushQuickBooks* makePush(const QString& kind = {})
    {
        push.reset(qobject_cast<bkwSyncPOSPush*>(
            bkObjectFactory::instance().make(QStringLiteral("SyncPOSPushQuickBooks"), {}, {}, {kind})));
        return qobject_cast<bkwSyncPOSPushQuickBooks*>(push.get());
    }
    // Counts the requests that contain the type name, over the whole life of the company; a caller
    // that wants one step's share subtracts an earlier count. "ItemNonInventoryAddRq" does not
    // contain "ItemInventoryAddRq", so the two kinds stay apart.
    int adds(const char* type = "ItemInventoryAddRq") const
    {
        int n = 0;
        for (const std::string& r : company->requests()) n += r.find(type) != std::string::npos ? 1 : 0;
        return n;
    }
    // Builds a fresh record per call, so a test can change its copy freely.
    static bk::RecordPtr tee()
    {
        auto r = bk::Record::make();
        r->set("sku", bk::Value("PUSH-1"));
        r->set("name", bk::Value("Trail tee"));
        r->set("mpn", bk::Value("TT-100"));
        r->set("taxable", bk::Value(true));
        r->set("basePrice", bk::Value(19.5));
        r->set("cost", bk::Value(7.25));
        // The fraction is deliberate: 4.6 must reach the item as 4.00, cut off and not rounded up
        // to 5.
        r->set("reorderPoint", bk::Value(4.6));
        return r;
    }
    struct Deleter {
        void operator()(QObject* o) const { bk::MemberKit::release(o); }
    };
    std::unique_ptr<bkwSyncPOSPush, Deleter> push;
};

// ---- the item push ----

TEST_F(POSPush, OnlyAListModifiedByAnotherUserIsTriedAgainAndAtMostThreeTimes)
{
    struct Case {
        const char* title;
        // One text per refused request, in order. When the item is not added, the last one must be
        // the push's error text.
        std::vector<const char*> refusals;
        bool added;
        int tries;
    };
    const std::vector<Case> cases{
        {"two transient refusals, then the ListID", {kModified, kModified}, true, 3},
        {"any other refusal ends at once", {kInUse}, false, 1},
        {"three transient refusals", {kModified, kModified, kModified}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        bkwSyncPOSPushQuickBooks* items = makePush();
        ASSERT_NE(items, nullptr);
        ASSERT_FALSE(items->property("lCancelSync").toBool()) << items->cErrorText().toStdString();
        // The numbers start at 1 again in each case, so they count the requests still to come.
        // Every refusal has status 3175, even the one that must end at once, so it is the text
        // that decides whether the push tries again.
        for (std::size_t i = 0; i < c.refusals.size(); ++i) company->failStatusOnRequest(int(i) + 1, 3175, c.refusals[i]);
        const int before = adds();
        auto product = tee();
        // The position in the list gives PUSH-1, PUSH-2 and PUSH-3. The item added by the first
        // case stays in the company, so a shared SKU would let find() return it for a later case.
        // The subtraction needs c to be a reference into the vector.
        product->set("sku", bk::Value(std::string("PUSH-") + std::to_string(&c - cases.data() + 1)));
        const QString id = items->syncProduct(product);
        EXPECT_EQ(adds() - before, c.tries);
        const QbSimCompany::Record* made = company->find("ItemInventory", product->get("sku").text());
        if (c.added) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(id.toStdString(), made->fields.at("ListID"));
            EXPECT_TRUE(items->cErrorText().isEmpty());
        } else {
            EXPECT_TRUE(id.isEmpty());
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(items->cErrorText(), QString::fromLatin1(c.refusals.back()));
        }
    }
}

TEST_F(POSPush, TheItemTakesItsFieldsFromTheSettingsAndTheProduct)
{
    bkwSyncPOSPushQuickBooks* items = makePush();
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(items->syncProduct(tee()).isEmpty()) << items->cErrorText().toStdString();
    const QbSimCompany::Record* made = company->find("ItemInventory", "PUSH-1");
    ASSERT_NE(made, nullptr);
    // The product's name fills both descriptions, while the SKU became the item's name. The
    // amounts show the two-decimal form: 19.5 is sent as 19.50.
    const std::map<std::string, std::string> expected{
        {"SalesDesc", "Trail tee"},   {"PurchaseDesc", "Trail tee"},
        {"ManufacturerPartNumber", "TT-100"}, {"SalesTaxCodeRef/FullName", "Tax"},
        {"SalesPrice", "19.50"},      {"PurchaseCost", "7.25"},
        {"IncomeAccountRef/FullName", "Sales"}, {"AssetAccountRef/FullName", "Inventory Asset"},
        {"COGSAccountRef/FullName", "Cost of Goods Sold"}, {"IsActive", "true"},
        {"ReorderPoint", "4.00"}};
    for (const auto& [f, v] : expected) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(made->fields.count(f));
        EXPECT_EQ(made->fields.at(f), v);
    }

    // The same field named for SKU and name holds the name; a product
    // that is not taxable goes with QuickBooks's non-taxable code.
    app.setProperty("cPOSName", QStringLiteral("Name"));
    auto product = tee();
    product->set("name", bk::Value("Plain tee"));
    product->set("taxable", bk::Value(false));
    // The same push object is used after cPOSName changed, so the setting has to be read for the
    // product at hand and not just when the push was made.
    ASSERT_FALSE(items->syncProduct(product).isEmpty()) << items->cErrorText().toStdString();
    const QbSimCompany::Record* plain = company->find("ItemInventory", "Plain tee");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->fields.at("SalesTaxCodeRef/FullName"), "Non");
}

TEST_F(POSPush, ANonInventoryKindSendsItsPriceAndAccountAsTheNonInventoryItemHasThem)
{
    bkwSyncPOSPushQuickBooks* items = makePush(QStringLiteral("ItemNonInventory"));
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(items->syncProduct(tee()).isEmpty()) << items->cErrorText().toStdString();
    EXPECT_EQ(adds("ItemNonInventoryAddRq"), 1);
    const QbSimCompany::Record* made = company->find("ItemNonInventory", "PUSH-1");
    ASSERT_NE(made, nullptr);
    // This kind holds its price and its single account under SalesOrPurchase, not in the
    // SalesPrice and IncomeAccountRef fields of an inventory item.
    EXPECT_EQ(made->fields.at("SalesOrPurchase/Price"), "19.50");
    EXPECT_EQ(made->fields.at("SalesOrPurchase/AccountRef/FullName"), "Sales");
}

// ---- the import with "Add products to QuickBooks" ----

TEST_F(POSPush, AnImportAddsEachNewProductToQuickBooksFirstAndAFailedPushStillAddsTheProduct)
{
    beforeImport = [this](bkwSyncPOS* pos) {
        if (!pos->setPOSPush()) return false;
        // Scheduled once the push is set up, so the refusal falls on the first request after that,
        // the one for PUSH-1.
        company->failStatusOnRequest(1, 3100, kInUse);
        return true;
    };
    ASSERT_TRUE(importFile(QStringLiteral("sku,name,basePrice\nPUSH-1,First,5.00\nPUSH-2,Second,6.00\n")));
    // PUSH-1 counts twice, as an added product and as an error; its row exists but has an empty
    // posPK. PUSH-2 carries the ListID it was given.
    EXPECT_EQ(counter("nProductsAdd"), 2);
    EXPECT_EQ(counter("nErrors"), 1);
    EXPECT_TRUE(messages(1).contains(
        QStringLiteral("Unable to add product (PUSH-1) to QuickBooks: ") + QString::fromLatin1(kInUse)));
    EXPECT_EQ(field("PUSH-1", "posPK"), bk::Value(""));
    const QbSimCompany::Record* second = company->find("ItemInventory", "PUSH-2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(field("PUSH-2", "posPK"), bk::Value(second->fields.at("ListID")));
}

TEST_F(POSPush, TheOtherBackOfficesRefuseThePushSoTheImportStopsBeforeAnyWork)
{
    for (const char* system : {"QuickBooksPOS", "ARS", "AXiS"}) {
        SCOPED_TRACE(system);
        app.setProperty("cPOSSystem", QString::fromLatin1(system));
        QString why;
        // The callback keeps a reference to this round's text, so it is set anew in each round and
        // used before the round ends.
        beforeImport = [&why](bkwSyncPOS* pos) {
            // By name, as the import dialog reaches the engine.
            bool ok = true;
            // The result starts as true, so a call by name that did not go through could not pass
            // for a refusal.
            EXPECT_TRUE(QMetaObject::invokeMethod(pos, "setPOSPush", Q_RETURN_ARG(bool, ok)));
            why = pos->cErrorText();
            return ok;
        };
        EXPECT_FALSE(importFile(QStringLiteral("sku,name\nNEW-1,New\n")));
        EXPECT_EQ(why, QStringLiteral("Adding products to %1 is not offered.").arg(QString::fromLatin1(system)));
        EXPECT_EQ(count(), 0);
    }
}

} // namespace
