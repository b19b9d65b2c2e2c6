// The "+" beside the collection panel's group box and the status panel's
// status box, clicked on a host editor with the real group and status
// forms behind them: the person types a name and saves, or cancels.

#include "host/HostTestSupport.h"

#include "ModalDriver.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkHostCallButton.h"
#include "bkTextBox.h"
#include "bkwCollection.h"
#include "bkwGroupForm.h"
#include "bkwShippingPanels.h"
#include "bkwSmallControls.h"
#include "bkwStatuses.h"
#include "registerFormsClasses.h"

namespace {

using namespace editorstest;
using bk::Value;

// Runs the panels on the editors' host fixture but registers the real form classes, so a click on
// "+" opens the same form the maintenance screens use.
class PlusOnRealForms : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Comes after the base SetUp, so the real classes are registered on top of whatever that
        // has set up.
        bk::forms::registerClasses();
    }
    // One value read back as another program reads it.
    bk::Value read(const std::string& sql) { return CatalogWorld::stored(sql); }
    // Types into the form's name box and saves; an empty text cancels.
    template <typename Form>
    static std::unique_ptr<bk::test::WhenShown<Form>> person(const QString& typed)
    {
        // The caller has to hold the returned object until the click is over, since it is what
        // waits for the form. The text is captured by value because the lambda runs after this
        // function has returned.
        return std::make_unique<bk::test::WhenShown<Form>>([typed](Form* form) {
            if (typed.isEmpty()) {
                form->cmdCancel->click();
                return;
            }
            form->txtName->setFocus();
            form->txtName->setText(typed);
            // setText() alone sends no textEdited, so the signal of a typing person is added
            // before Save is clicked.
            emit form->txtName->textEdited(typed);
            form->cmdSave->click();
        });
    }
};

TEST_F(PlusOnRealForms, TheCollectionPanelsPlusAddsAGroupAndSelectsIt)
{
    store().exec("insert into \"GROUP\" (pk, name) values (1, 'Shoes')");
    product(2, {"fkCollectionType"}, {Value(int64_t(2))});
    auto h = host(2);
    auto* p = new bkwCollection(h->bkPage2);
    ASSERT_TRUE(p->init());
    // The parent and the plus sign are set before refresh(), and the check after it finds the "+"
    // showing.
    p->setProperty("cParent", QStringLiteral("product"));
    p->setProperty("lShowPlusSign", true);
    p->refresh();
    ASSERT_FALSE(p->lblPlusGroup->isHidden());

    auto cancelling = person<bkwGroupForm>(QString());
    p->lblPlusGroup->click();
    EXPECT_EQ(cancelling->times, 1);
    EXPECT_EQ(read("select count(*) from \"GROUP\"").toInt(), 1) << "cancelled: nothing stored";
    // Dropped before the next helper is made, so the old one cannot answer the second form with a
    // Cancel.
    cancelling.reset();

    auto typing = person<bkwGroupForm>(QStringLiteral("Outdoor"));
    p->lblPlusGroup->click();
    EXPECT_EQ(typing->times, 1);
    EXPECT_EQ(p->cboGroup->currentText(), QStringLiteral("Outdoor"));
    const int64_t added = read("select pk from \"GROUP\" where name = 'Outdoor'").toInt();
    // Group 1 was there already, so a larger key belongs to the row just added.
    EXPECT_GT(added, 1);
    // Read from the host's own product row: the panel has put the new group's key there, not just
    // its name in the box.
    EXPECT_EQ(field(*h, "bkproduct", "fkGroup").toInt(), added);
}

TEST_F(PlusOnRealForms, TheStatusPanelsPlusAddsAStatusAndStoresItOnTheRecord)
{
    // Set before the panel is created, so that it is built with this web app in force.
    oApp->set("cWebApp", Value("B2BWave"));
    row("status", {"pk", "name"}, {Value(int64_t(7)), Value("Sale")});
    product(5, {"fkStatus"}, {Value(int64_t(7))});
    auto h = host(5);
    auto* p = panel<ctrStatusSelection>(*h);
    ASSERT_TRUE(p);

    auto cancelling = person<bkwStatuses>(QString());
    p->lblPlus->click();
    // Cancelling must change neither the choices in the box nor the status 7 stored on the
    // product.
    EXPECT_EQ(p->cboStatus->count(), 2) << "cancelled: the list as it was";
    EXPECT_EQ(read("select fkStatus from product where pk = 5").toInt(), 7);
    cancelling.reset();

    auto typing = person<bkwStatuses>(QStringLiteral("Clearance"));
    p->lblPlus->click();
    EXPECT_EQ(p->cboStatus->currentText(), QStringLiteral("Clearance"));
    const int64_t added = read("select pk from status where name = 'Clearance'").toInt();
    EXPECT_GT(added, 7);
    // Unlike the group, which is checked in the editor's row, the new status is read from the
    // store itself, and no Save was clicked on the host.
    EXPECT_EQ(read("select fkStatus from product where pk = 5").toInt(), added) << "stored before the editor's Save";
}

} // namespace
