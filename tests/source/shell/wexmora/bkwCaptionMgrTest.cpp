/*
 * Checks that captions are looked up by key for one web store at a time: first through the running
 * application, then through a separate manager switched to another store by name.
 */
#include "ShellTestSupport.h"
#include "bkwCaptionMgr.h"

using shelltest::RecordingApp;
using shelltest::ShellTest;

TEST_F(ShellTest, CaptionsFollowTheWebStore)
{
    bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
    RecordingApp& a = makeApp();
    ASSERT_NE(qobject_cast<bkwCaptionMgr*>(a.property("oCaptions").value<QObject*>()), nullptr);
    EXPECT_EQ(a.getCaption("dashboardMenu.oemBar", "Manufacturers"), "Brands");
    EXPECT_EQ(a.getCaption("DASHBOARDMENU.INVOICEBAR", "Invoices"), "Orders");
    // A row of another store is not seen: the caller's default stands.
    EXPECT_EQ(a.getCaption("product.cProductType", "Type"), "Type");
    EXPECT_EQ(a.getCaption("no.such.key", "Default"), "Default");

    bkwCaptionMgr shopify;
    ASSERT_TRUE(shopify.init());
    shopify.setWebApp("Shopify");
    EXPECT_EQ(shopify.getCaption("dashboardMenu.oemBar"), "Vendors");
    EXPECT_EQ(shopify.getCaption("product.cProductType"), "Product Type");
    // A store name with quotes in it is compared as plain text: it equals no row's store, so the
    // caption comes back empty.
    shopify.setWebApp("x' OR 'a' == 'a");
    EXPECT_EQ(shopify.getCaption("dashboardMenu.oemBar"), "");
}
