// The product form's Sync, Sync+qty and Delete through the real web engine
// against the fake store.

#include "../FormsWebSupport.h"

#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkwProductForm.h"

#include <QLineEdit>

namespace {

using nlohmann::json;

// The form runs against the fake store, so a test can compare three places after a click: the
// requests the store received, the rows in the local tables, and what the form shows.
class ProductFormOnTheStore : public formstest::FormsOnTheStore {
protected:
    void SetUp() override
    {
        FormsOnTheStore::SetUp();
        if (HasFatalFailure()) return;
        // Without the confirmation, delete_() runs straight through with nobody there to answer.
        app.setProperty("lConfirmDeletes", false);
        // The second argument is the category's key on the store; 0, as used for category 2
        // further down, stands for one the store does not have yet.
        plantCategory(1, 21);
    }
    bkwProductForm* open() { return FormsOnTheStore::open<bkwProductForm>("bkwProductForm"); }
};

TEST_F(ProductFormOnTheStore, ANewProductIsCreatedItsQuantityFollowsAndDeleteTakesItOffTheStoreFirst)
{
    plantProduct(1, "CAP1", {{"quantity", bk::Value(int64_t(6))}});
    link("PRODUCT", 1, 1);
    bkwProductForm* f = open();
    ASSERT_NE(f, nullptr);
    // The grid's cursor and the form's own record are both put on the product before the click, so
    // that they agree on which one is in hand.
    ASSERT_TRUE(f->getGridCursorAdapter()->seek(bk::Value(int64_t(1)), QStringLiteral("pk")));
    f->oCursor()->queryByPK(1);

    f->cmdSync->click();
    const auto added = store.bodies("POST", "/v2/products");
    ASSERT_EQ(added.size(), 1u) << store.requests().dump();
    EXPECT_EQ(added[0].value("sku", ""), "CAP1");
    // The key the store gave to the new product is written back to productNumber. The later
    // requests are addressed with it, so it must be above 0 before the test goes on.
    const int64_t key = stored("select productNumber from product where pk = 1").toInt();
    ASSERT_GT(key, 0);
    // The form's record was read again: its status page shows the key.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("productNumber")).toInt(), key);
    auto* web = f->ctrStatus->findChild<QLineEdit*>(QStringLiteral("txtWebID"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text().trimmed(), QString::number(key));

    // The quantity goes with Sync+qty.
    f->cmdSyncQty->click();
    // More than one PUT may go to the product's address, so the test asks only that one of them
    // carries the quantity 6.
    bool quantitySent = false;
    for (const json& body : store.bodies("PUT", "/v2/products/" + std::to_string(key)))
        if (body.contains("inventory_level") && body["inventory_level"] == 6) quantitySent = true;
    EXPECT_TRUE(quantitySent) << store.requests().dump();

    EXPECT_TRUE(f->delete_());
    // The whole list is compared: one DELETE, addressed by the store's key and not by the local pk
    // 1.
    EXPECT_EQ(storeWrites("DELETE"), (std::vector<std::string>{"DELETE /v2/products/" + std::to_string(key)}));
    EXPECT_EQ(stored("select count(*) from product where pk = 1").toInt(), 0);
}

// A Sync the push stops after it looked the SKU up on the store, or before
// it reads the product at all, says why after "Sync failed.". Family members
// are listed as products when the options say so.
TEST_F(ProductFormOnTheStore, ASyncThatSendsNothingSaysWhy)
{
    app.setProperty("lShowFamilyMembersAsProducts", true);
    // Each case is an otherwise plain product with extra fields, the category it is linked to, and
    // a part of the message its failed sync must show.
    struct Case {
        const char* name;
        std::vector<webpushtest::Field> more;
        int64_t category;
        const char* reason;
    };
    plantCategory(2, 0);
    insertRow("OEM", {{"pk", bk::Value(int64_t(1))}, {"name", bk::Value("Crane")}});
    insertRow("family", {{"pk", bk::Value(int64_t(7))}, {"sku", bk::Value("FAMILY0007")}, {"name", bk::Value("Caps")}});
    const Case cases[] = {
        {"a brand the store does not have yet", {{"fkOEM", bk::Value(int64_t(1))}}, 1, "Assigned Brand not yet synced."},
        {"a category the store does not have yet", {}, 2, "No categories assigned."},
        {"a family member", {{"fkFamily", bk::Value(int64_t(7))}}, 1, "a family member goes to the store with its family"},
    };
    // The key goes up with each case, giving the SKUs TB-10, TB-11 and TB-12, so no case meets the
    // product or the store entry of the one before.
    int64_t pk = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sku = "TB-" + std::to_string(pk);
        // The store already holds a product with this SKU, so a look-up by SKU has something to
        // find.
        store.control("seed/v2/products", json::array({{{"name", "Trail Boot"}, {"sku", sku}}}));
        plantProduct(pk, sku.c_str(), c.more);
        link("PRODUCT", pk, c.category);
        bkwProductForm* f = open();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->getGridCursorAdapter()->seek(bk::Value(pk), QStringLiteral("pk")));
        f->oCursor()->queryByPK(pk);
        // Cleared right before the click, so the single message counted below belongs to this
        // sync.
        services.posts.clear();
        f->cmdSync->click();
        ASSERT_EQ(services.posts.size(), 1) << services.posts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(services.posts[0].startsWith(QStringLiteral("Sync failed.\r\n\r\n"))) << services.posts[0].toStdString();
        EXPECT_TRUE(services.posts[0].contains(QLatin1String(c.reason))) << services.posts[0].toStdString();
        // Reads are allowed, as the look-up is one; what must not appear is a write to the
        // products.
        EXPECT_TRUE(storeWrites("/v2/products").empty()) << store.requests().dump();
        ++pk;
    }
}

} // namespace
