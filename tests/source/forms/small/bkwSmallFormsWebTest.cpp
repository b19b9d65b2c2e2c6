// The coupon, customer and redirect forms' Sync through the real web engine
// against the fake store: a start date ahead disables the coupon on the
// store and its day enables it, a customer without web key or e-mail
// sends nothing, and a redirect is made on the store and takes its target.

#include "../FormsWebSupport.h"

#include "StoreKeys.h"
#include "bcStoreResources.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkTextBox.h"
#include "bkwCouponForm.h"
#include "bkwCustomerForm.h"
#include "bkwRedirectForm.h"

#include <QTest>

namespace {

using bk::Value;
using nlohmann::json;

// Tests work a form through its widgets, then compare what the store received or holds with the
// local row. The clock moves only when a test moves it.
class SmallFormsOnTheStore : public formstest::FormsOnTheStore {
protected:
    void bindStoreClasses() override
    {
        storekeys::bind<bcCoupon>("webAppCoupon");
        storekeys::bind<bcRedirect>("webAppRedirect");
    }
    // Sends real key events instead of calling setText, so the box reacts as it does to a user.
    // The old text is selected and deleted first, because keyClicks inserts at the cursor.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }
    // Returns the recorded request lines that mention part and do not start with GET; rfind with
    // position 0 is a starts-with test. Reads are left out, so an empty result still allows the
    // engine to have looked something up.
    std::vector<std::string> writes(const std::string& part)
    {
        std::vector<std::string> out;
        for (const std::string& line : store.requestLines())
            if (line.rfind("GET", 0) != 0 && line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(SmallFormsOnTheStore, ACouponStartingTomorrowIsDisabledByItsSyncAndEnabledOnTheDay)
{
    // The coupon is seeded enabled and without a start date, so the later disabling follows from
    // the date typed in the form.
    store.control("seed/v2/coupons", json::array({{{"id", 11}, {"name", "Ten off"}, {"code", "TEN"},
                                                   {"type", "percentage_discount"}, {"amount", "10.0000"},
                                                   {"enabled", true},
                                                   {"applies_to", {{"entity", "categories"}, {"ids", json::array({0})}}}}}));
    make()->syncCoupons(qlonglong(0));
    // The later queries on coupon name no key, so they rely on this single row.
    ASSERT_EQ(stored("select count(*) from coupon").toInt(), 1);
    auto* f = open<bkwCouponForm>("bkwCouponForm");
    ASSERT_NE(f, nullptr);
    f->edit();
    bk::Date tomorrow = clock.date();
    tomorrow.days += 1;
    // Typed as the box shows a date.
    type(f->txtStartDate, QString::fromStdString(Value(tomorrow).toString()));
    clock.secs += 60;
    ASSERT_TRUE(f->save());

    clock.secs += 60;
    f->cmdSync->click();
    auto sent = store.bodies("PUT", "/v2/coupons/11");
    ASSERT_EQ(sent.size(), 1u) << store.requests().dump();
    EXPECT_EQ(sent[0]["enabled"], false) << sent[0].dump();
    EXPECT_FALSE(stored("select enabled from coupon").toBool());
    EXPECT_FALSE(f->chkEnabled->isChecked()) << "the form shows what the engine wrote";

    // With the clock on day D the start date is D+1, and 86400 seconds more reach it. Nothing is
    // edited or saved in between, so the second PUT comes from the date alone.
    clock.secs += 24 * 3600;
    f->cmdSync->click();
    sent = store.bodies("PUT", "/v2/coupons/11");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["enabled"], true);
    EXPECT_TRUE(stored("select enabled from coupon").toBool());
    EXPECT_TRUE(services.posts.filter(QStringLiteral("failed"), Qt::CaseInsensitive).isEmpty())
        << services.posts.join('|').toStdString();
}

TEST_F(SmallFormsOnTheStore, ACustomerWithoutWebKeyOrEmailSendsNothing)
{
    // The e-mail is empty and webPK is not given, which is the pair of conditions under test.
    insertRow("customer", {{"pk", Value(int64_t(1))}, {"company", Value("Nomail Ltd")}, {"email", Value("")},
                           {"lastSave", Value(clock)}});
    auto* f = open<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    f->cmdSync->click();
    // Checked from both sides: no writing request went out, and the store holds no customer.
    EXPECT_TRUE(writes("/v2/customers").empty()) << store.requests().dump();
    EXPECT_TRUE(store.control("records/v2/customers").empty());
    EXPECT_EQ(stored("select webPK from customer where pk = 1").toInt(), 0);
}

TEST_F(SmallFormsOnTheStore, ARedirectsSyncMakesItOnTheStoreAndStampsItsTarget)
{
    auto* f = open<bkwRedirectForm>("bkwRedirectForm");
    ASSERT_NE(f, nullptr);
    f->add();
    type(f->txtSourcePath, QStringLiteral("/old-boots/"));
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand for the form to react to the type.
    const int product = f->cboType->findText(QStringLiteral("product"));
    f->cboType->setCurrentIndex(product);
    emit f->cboType->activated(product);
    type(f->txtRef, QStringLiteral("77"));
    clock.secs += 60;
    ASSERT_TRUE(f->save());
    clock.secs += 60;
    f->cmdSync->click();
    const json made = store.control("records/v2/redirects");
    ASSERT_EQ(made.size(), 1u) << store.requests().dump();
    EXPECT_EQ(made[0]["path"], "/old-boots/");
    EXPECT_EQ(made[0]["forward"]["type"], "product");
    // The reference was typed as text but must arrive as the number 77.
    EXPECT_EQ(made[0]["forward"]["ref"], 77);
    EXPECT_EQ(stored("select webPK from redirect").toInt(), made[0]["id"].get<int64_t>());
    EXPECT_EQ(bk::rtrim(stored("select targetURL from redirect").toString()), made[0]["url"].get<std::string>());
    // Without this, two empty addresses would satisfy the comparison above.
    EXPECT_FALSE(made[0]["url"].get<std::string>().empty());
}

} // namespace
