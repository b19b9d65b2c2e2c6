// Customers and coupons on the native back end.

#include "CustomerCases.h"

#include "../base/NativeCatalog.h"
#include "../support/CatalogRecorders.h"

using namespace catalogtest;
using namespace customertest;

// Runs the shared customer cases with the native fixture as their world, then checks the audit
// lines, the grid columns of both adapters and the set-up of the coupon select grid. The tests use
// CatalogBase itself as their fixture, so they share its suite name and need names that are
// distinct within it.
TEST_F(CatalogBase, CustomerUnsyncedNeedAWebKeyOrAnEmail) { unsyncedNeedAWebKeyOrAnEmail(*this); }
TEST_F(CatalogBase, CustomerPosKeyByCustomerNumber) { posKeyByCustomerNumber(*this); }
TEST_F(CatalogBase, CustomerNewRowsAndCoupons) { newRowsAndCoupons(*this); }
TEST_F(CatalogBase, CustomerCardNumbersNeverStoredInFull) { cardNumbersNeverStoredInFull(*this); }

TEST_F(CatalogBase, CustomerCardNumberMaskedInTheAuditLines)
{
    // Auditing is switched on before the adapter is made and the row saved, so that the insert
    // leaves audit rows to read.
    oApp->set("lAudit", bk::Value(true));
    auto t = make<bkwCustomerCursorAdapter>();
    auto pulled = bk::Record::make();
    pulled->set("customerNumber", bk::Value("C1"));
    pulled->set("creditCardNumber", bk::Value("4111111111111111"));
    t->insert(pulled);
    ASSERT_TRUE(t->save());
    t->cursorClose();

    bk::CursorPtr c = store().select("select action, changes from audit order by pk");
    ASSERT_GE(c->reccount(), 1);
    EXPECT_EQ(bk::rtrim(c->value(1, "action").toString()), "INSERT");
    // The texts of all audit rows are joined, since the card number may stand in any of them. The
    // masked form must appear in brackets and the full number nowhere. Record numbers start at 1.
    std::string changes;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) changes += c->value(r, "changes").toString();
    EXPECT_NE(changes.find("[************1111]"), std::string::npos) << changes;
    EXPECT_EQ(changes.find("4111111111111111"), std::string::npos);
}

TEST_F(CatalogBase, CustomerAndCouponGrids)
{
    auto t = make<bkwCustomerCursorAdapter>();
    // The lists are compared whole, so column order, widths and the empty last items count too.
    const QVariantList want{QVariantList{"customerNumber", "Customer Number", 100, "textBox", "customerNo"},
                            QVariantList{"company", "Company", 200, "textBox", ""},
                            QVariantList{"email", "Email", 300, "textBox", ""},
                            QVariantList{"webPK", "WebPK", 100, "textBox", ""}};
    EXPECT_EQ(t->aGridColumns(), want);
    auto c = make<bkwCouponCursorAdapter>();
    EXPECT_EQ(c->aGridColumns().size(), 4);
    // Item 3 is the kind of control, as in the customer columns above.
    EXPECT_EQ(c->aGridColumns().first().toList().value(3).toString(), "checkBox");
}

TEST_F(CatalogBase, CouponSelectGridIsSetUpAndRefreshed)
{
    auto c = make<bkwCouponCursorAdapter>();
    ColumnRecorder grid;
    c->setupSelectGrid(grid);
    // A recorded line holds position, field, caption, width and control class; the kind "checkBox"
    // arrives here as "bkGridcheckBox".
    EXPECT_EQ(grid.columns, (QStringList{"1 bkcoupon.enabled Enabled 36 bkGridcheckBox",
                                         "2 bkcoupon.name Name 200 bkGridtextBox",
                                         "3 bkcoupon.startDate Start Date 115 bkGridtextBox",
                                         "4 bkcoupon.expires End Date 115 bkGridtextBox"}));
    EXPECT_EQ(grid.refreshes, 1);
}
