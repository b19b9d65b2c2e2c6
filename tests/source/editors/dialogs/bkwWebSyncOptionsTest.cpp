// The web sync options: the boxes the settings hide, the layout without
// gaps, the select button, and the force flag that lives with the dialog.

#include "EditorsTestSupport.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkwWebSyncOptions.h"

#include <QRadioButton>

using namespace editorstest;
using bk::Value;

namespace {

class WebSyncOptions : public EditorsTest {
protected:
    // Sets three settings on oWebApp and the customer one on oApp. Call it before make(): the
    // tests build a new dialog after each change and do not expect an open one to follow.
    void features(bool on)
    {
        oWebApp->set("lSyncQuantitySeparately", Value(on));
        oWebApp->set("lSyncProductStatus", Value(on));
        oWebApp->set("lSyncSalesReps", Value(on));
        oApp->set("lSyncCustomers", Value(on));
    }
    DialogPtr make() { return DialogPtr(dialog<bkwWebSyncOptions>(QStringLiteral("bkwWebSyncOptions"))); }
    static bkwWebSyncOptions* options(const DialogPtr& d) { return static_cast<bkwWebSyncOptions*>(d.get()); }
    // Listed from top to bottom as the dialog lays them out, because the tests compare the y
    // positions as an ordered list. The images step has no entry here, as it has no box.
    static std::vector<bkCheckBox*> boxes(bkwWebSyncOptions* o)
    {
        return {o->chkSyncFamilies,  o->chkSyncProducts,  o->chkSyncQuantities, o->chkSyncProdStatus,
                o->chkSyncOEMs,      o->chkSyncCustomers, o->chkSalesReps,      o->chkSyncCategories};
    }
    bool force() { return oApp->getProperty("lSyncForce").logical(); }
};

} // namespace

TEST_F(WebSyncOptions, HiddenBoxesLeaveNoGapAndSwitchTheirStepOff)
{
    features(true);
    DialogPtr all = make();
    auto* a = options(all);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Sync to BigCommerce"));
    std::vector<int> tops;
    for (bkCheckBox* b : boxes(a)) tops.push_back(b->y());
    // The boxes stand 24 pixels apart from 46, so the eighth is at 46 + 7 * 24 = 214.
    EXPECT_EQ(tops, (std::vector<int>{46, 70, 94, 118, 142, 166, 190, 214}));
    EXPECT_EQ(a->ctrOKCancel->y(), a->height() - 42);
    screenshot(a, QStringLiteral("webSyncOptions-all"));

    features(false);
    DialogPtr some = make();
    auto* s = options(some);
    // Four hidden boxes at 24 pixels each make the dialog 96 pixels shorter.
    EXPECT_EQ(s->height(), a->height() - 96);
    tops.clear();
    // isHidden() is asked rather than isVisible(): the dialog is not on screen yet, so isVisible()
    // would be false even for the boxes that remain.
    for (bkCheckBox* b : boxes(s))
        if (!b->isHidden()) tops.push_back(b->y());
    // Families, products, OEMs and categories remain, and they take the first four places instead
    // of keeping their own.
    EXPECT_EQ(tops, (std::vector<int>{46, 70, 94, 118}));
    EXPECT_EQ(s->ctrOKCancel->y(), s->height() - 42);
    for (const char* flag : {"lSyncQuantities", "lSyncProdStatus", "lSyncCustomers", "lSyncSalesReps"})
        EXPECT_FALSE(s->property(flag).toBool()) << flag << ": off without being shown";
    for (const char* flag : {"lSyncFamilies", "lSyncProducts", "lSyncOEM", "lSyncCategories", "lSyncImages"})
        EXPECT_TRUE(s->property(flag).toBool()) << flag;
    screenshot(s, QStringLiteral("webSyncOptions-four-hidden"));

    // The select button clears the visible boxes, then ticks them; hidden ones stay off.
    press(s->cmdSelect);
    EXPECT_EQ(s->cmdSelect->text(), QStringLiteral("Select All"));
    EXPECT_FALSE(s->property("lSyncProducts").toBool());
    EXPECT_FALSE(s->property("lSyncCategories").toBool());
    press(s->cmdSelect);
    EXPECT_EQ(s->cmdSelect->text(), QStringLiteral("Select None"));
    EXPECT_TRUE(s->property("lSyncProducts").toBool());
    EXPECT_FALSE(s->property("lSyncQuantities").toBool());
    EXPECT_TRUE(s->property("lSyncImages").toBool()) << "no box of its own";
}

TEST_F(WebSyncOptions, BrandBoxNamesTheStoresWord)
{
    for (auto [store, caption] : {std::pair{"BigCommerce", "Sync Brands"}, std::pair{"B2BWave", "Sync Brands"},
                                  std::pair{"Shopify", "Sync Manufacturers"}}) {
        // The store is set before the dialog is made, and a new dialog is made for each one, so
        // the caption is checked as built for that store.
        oApp->set("cWebApp", Value(store));
        DialogPtr d = make();
        EXPECT_EQ(options(d)->chkSyncOEMs->text(), QString::fromLatin1(caption)) << store;
    }
}

// "Everything" asks first; the flag lives only as long as the dialog.
TEST_F(WebSyncOptions, ScopeSetsTheForceFlagForTheDialogsLifetime)
{
    oApp->set("lSyncForce", Value(false));
    {
        // The block ends the life of d; the check just after it depends on the dialog being
        // destroyed there.
        DialogPtr d = make();
        auto* o = options(d);
        // The answer has to be in place before the press, since the question is put and answered
        // while the press is handled.
        services.answerYes = true;
        press(o->opgChanges->button(2));
        // The whole list is compared, so a second question or one asked on opening would fail
        // here.
        EXPECT_EQ(services.questions, QStringList{bkwWebSyncOptions::everythingQuestion()});
        EXPECT_TRUE(services.questions[0].startsWith(QStringLiteral("Syncing everything can be extremely time-consuming and")));
        EXPECT_TRUE(force());
        press(o->opgChanges->button(1));
        EXPECT_FALSE(force()) << "back to changes only";
        services.answerYes = false;
        press(o->opgChanges->button(2));
        EXPECT_EQ(o->opgChanges->value(), 1) << "No restores changes only";
        EXPECT_FALSE(force());
        services.answerYes = true;
        press(o->opgChanges->button(2));
        EXPECT_TRUE(force());
        // Set up before show(1), so that Cancel is pressed while the dialog is up and show(1) can
        // return.
        bk::test::WhenShown<bkwWebSyncOptions> cancel([](bkwWebSyncOptions* shown) { press(shown->ctrOKCancel->cmdCancel); });
        o->show(1);
        EXPECT_TRUE(o->lCancelled());
        EXPECT_TRUE(force()) << "still set while the caller holds the dialog";
    }
    EXPECT_FALSE(force()) << "cleared when the dialog ends";

    // The flag starts as true here, so the false read after the delete shows that the dialog's
    // life cleared it even though show() was not called.
    oApp->set("lSyncForce", Value(true));
    delete dialog<bkwWebSyncOptions>(QStringLiteral("bkwWebSyncOptions"));
    EXPECT_FALSE(force()) << "made, never shown, and destroyed";

    DialogPtr again = make();
    EXPECT_EQ(options(again)->opgChanges->value(), 1) << "every opening starts from changes only";
}
