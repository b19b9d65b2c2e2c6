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

class ProductFormOnTheStore : public formstest::FormsOnTheStore {
protected:
    void SetUp() override
    {
        FormsOnTheStore::SetUp();
        if (HasFatalFailure()) return;
        app.setProperty("lConfirmDeletes", false);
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
    ASSERT_TRUE(f->getGridCursorAdapter()->seek(bk::Value(int64_t(1)), QStringLiteral("pk")));
    f->oCursor()->queryByPK(1);

    f->cmdSync->click();
    const auto added = store.bodies("POST", "/v2/products");
    ASSERT_EQ(added.size(), 1u) << store.requests().dump();
    EXPECT_EQ(added[0].value("sku", ""), "CAP1");
    const int64_t key = stored("select productNumber from product where pk = 1").toInt();
    ASSERT_GT(key, 0);
    // The form's record was read again: its status page shows the key.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("productNumber")).toInt(), key);
    auto* web = f->ctrStatus->findChild<QLineEdit*>(QStringLiteral("txtWebID"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text().trimmed(), QString::number(key));

    // The quantity goes with Sync+qty.
    f->cmdSyncQty->click();
    bool quantitySent = false;
    for (const json& body : store.bodies("PUT", "/v2/products/" + std::to_string(key)))
        if (body.contains("inventory_level") && body["inventory_level"] == 6) quantitySent = true;
    EXPECT_TRUE(quantitySent) << store.requests().dump();

    EXPECT_TRUE(f->delete_());
    EXPECT_EQ(storeWrites("DELETE"), (std::vector<std::string>{"DELETE /v2/products/" + std::to_string(key)}));
    EXPECT_EQ(stored("select count(*) from product where pk = 1").toInt(), 0);
}

} // namespace
