// The coupons and customers forms over fixture rows: the coupon shown
// read-only but for its start date, with every Delete asking; the customer
// edited with its proper-cased company, its upper-cased state, its phone
// and county apart, started active, with its status page and no card
// number anywhere; each synced alone and deleted on the store first.

#include "../FormsTestSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkWaitMessage.h"
#include "bkwCouponForm.h"
#include "bkwCustomerForm.h"
#include "bkwPricePanels.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

using namespace formstest;
using bk::Value;

// What the Audit Log button asked the viewer for.
QVariantList& auditAsked()
{
    // One list for the whole process, so a viewer created deep inside a button click and the test
    // that clicked share it. It also outlives the viewer, and SetUp has to empty it between tests.
    static QVariantList asked;
    return asked;
}

// Stands in for the audit log window. The factory hands the creation values to the constructor,
// which keeps them in auditAsked(), and show() does nothing, so the click that opens the viewer
// returns at once instead of waiting on a modal window.
class RecordingViewer : public QObject {
    Q_OBJECT
public:
    // Replaces the list rather than appending to it, so the values of the last viewer created are
    // the ones a test reads.
    explicit RecordingViewer(const QVariantList& values) { auditAsked() = values; }
    Q_INVOKABLE void show(int) {}
};

// Seeds two coupons and two customers, the first of each well filled and the second nearly bare.
// Several tests count on exactly these rows: two coupons in the unfiltered list, two companies in
// the grid.
class CouponsAndCustomers : public FormsTest {
protected:
    void SetUp() override
    {
        // The base goes first because the inserts below need the store it prepares.
        FormsTest::SetUp();
        // A fatal assertion in the base SetUp ends that function but not this one, so without the
        // check the inserts would run on a half-built fixture.
        if (HasFatalFailure()) return;
        auditAsked().clear();
        // A viewer that records what it was given, in place of the real one
        // (the class the lookup names for "AuditLogViewer"), whose window is modal.
        bkObjectFactory::registerClass(QStringLiteral("bkwAuditLogViewer"),
                                       [](const QVariantList& v) -> QObject* { return new RecordingViewer(v); });
        // Coupon 1 carries web key 31, and its type code percentage_discount is what the type box
        // must turn into readable words.
        insertRow("coupon", {"pk", "webPK", "name", "type", "code", "enabled", "maxUses", "amount"},
                  {Value(int64_t(1)), Value(int64_t(31)), Value("Spring Sale"), Value("percentage_discount"),
                   Value("SPRING"), Value(true), Value(int64_t(0)), Value(15.0)});
        // Never synced: no web key, no stamps.
        insertRow("coupon", {"pk", "name", "type", "code"},
                  {Value(int64_t(2)), Value("Free Ship"), Value("free_shipping"), Value("SHIPFREE")});
        // Web key 77 is read back on the status page, phone and county hold different texts so
        // that swapped bindings would show, and the card number is stored so that its absence from
        // the form means something.
        insertRow("CUSTOMER", {"pk", "company", "customerNumber", "email", "webPK", "creditCard", "creditCardNumber",
                               "phone", "county", "priceList", "active"},
                  {Value(int64_t(1)), Value("Ridge Outfitters"), Value("C-100"), Value("buy@ridge.test"), Value(int64_t(77)),
                   Value("Visa"), Value("4111111111111111"), Value("555-0100"), Value("Kent"), Value("Dealer"), Value(true)});
        // Alder is inserted after Ridge but sorts before it, so a grid in insertion order would
        // fail the company order check.
        insertRow("CUSTOMER", {"pk", "company", "customerNumber"},
                  {Value(int64_t(2)), Value("Alder Supply"), Value("C-200")});
    }
    // Replaces the box's text through real key events, so the limits and case changes that the box
    // applies to typing take effect, which a plain setText could bypass.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // The selection has to come before del(), which otherwise removes a single character and
        // leaves the old text mixed with the new.
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }
    // Reads one field from every row the cursor currently lists, in its order, trimmed of padding.
    // It moves the cursor and leaves it past the last row, so a caller must seek again before it
    // edits, syncs or deletes.
    static QStringList column(bkCursorAdapter* a, const char* field)
    {
        QStringList out;
        // Testing eof() before the first read makes an empty cursor give an empty list.
        for (a->goTop(); !a->eof(); a->skip(1))
            out << QString::fromStdString(a->getValue(QString::fromLatin1(field)).toString()).trimmed();
        return out;
    }
    // Reads one stored value as trimmed text, so column padding does not disturb a comparison.
    QString text(const std::string& sql) { return QString::fromStdString(stored(sql).toString()).trimmed(); }
};

TEST_F(CouponsAndCustomers, TheCouponFormOffersNoAddAndNarrowsNothing)
{
    auto* f = made<bkwCouponForm>("bkwCouponForm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Coupons"));
    EXPECT_EQ(f->cSyncMethodCall(), QStringLiteral("syncCoupons(key)"));
    EXPECT_EQ(f->property("cSyncClass").toString(), QStringLiteral("webAppCoupon"));
    EXPECT_TRUE(f->cmdAdd->isHidden());
    EXPECT_FALSE(f->cmdDelete->isHidden());
    // Typing in the filter box and the settled tick leave every coupon listed.
    f->oFind->txtFind->setValue(QStringLiteral("spring"));
    // Fires the filter timer by name, so the test need not wait for its interval to pass.
    ASSERT_TRUE(QMetaObject::invokeMethod(f->oFind->tmrFind, "timeout"));
    // "spring" occurs in the name and code of coupon 1 and nowhere in coupon 2, so a filter that
    // worked on this form would leave 1 row. A count of 2 shows that it narrows nothing.
    EXPECT_EQ(f->oCursor()->nFilterCount(), 2);
}

TEST_F(CouponsAndCustomers, EveryCouponControlButTheStartDateIsDisabled)
{
    auto* f = made<bkwCouponForm>("bkwCouponForm");
    ASSERT_NE(f, nullptr);
    // Both rows are tried because the second has no web key and no stamps, and empty fields must
    // not unlock a control.
    for (int pk : {1, 2}) {
        SCOPED_TRACE(pk);
        ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(pk)), QStringLiteral("pk")));
        f->edit();
        int bound = 0;
        for (QWidget* w : f->bkPage2->findChildren<QWidget*>()) {
            // Labels, containers and the inner parts of controls have no bound field and are not
            // judged.
            if (bk::editors::boundSource(w).isEmpty()) continue;
            ++bound;
            const bool startDate = w == f->txtStartDate;
            // A line edit counts as editable when it is enabled and not read-only. For other
            // widgets, such as check boxes and combo boxes, being enabled decides alone.
            const bool editable = w->isEnabled() && !(qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->isReadOnly());
            // Works in both directions: the start date must be editable, and any other bound
            // control must not be.
            EXPECT_EQ(editable, startDate) << w->objectName().toStdString();
        }
        // Guards the loop itself. If the page bound no fields, the checks above would pass without
        // having looked at anything. A field added to or removed from the page changes this
        // number.
        EXPECT_EQ(bound, 15) << "every field of the page is there";
        // Ends the edit before the next turn seeks another row.
        f->cancelEdit();
    }
    EXPECT_EQ(f->txtStartDate->toolTip(), QStringLiteral("Coupon will be synced on this date"));
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        if (label && (label->text() == QStringLiteral("Maximum Uses") || label->text() == QStringLiteral("Max Uses/Customer")))
            EXPECT_EQ(label->toolTip(), QStringLiteral("0 = Unlimited")) << label->text().toStdString();
    }
    EXPECT_EQ(f->txtMaxUses->toolTip(), QStringLiteral("0 = Unlimited"));
    EXPECT_EQ(f->txtMaxUsesPerCustomer->toolTip(), QStringLiteral("0 = Unlimited"));
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    // The box is read as a plain QComboBox to get the text a person sees, which differs from the
    // stored code percentage_discount.
    auto* discount = qobject_cast<QComboBox*>(f->cboType);
    ASSERT_NE(discount, nullptr);
    EXPECT_EQ(discount->currentText(), QStringLiteral("Percentage off each item in the order"));
}

TEST_F(CouponsAndCustomers, AStartDateTypedIsStoredAndStampsTheCoupon)
{
    // Clears the stamps first, so a lastSave found after the save can only come from that save.
    store().exec("update coupon set lastSave = null", {});
    auto* f = made<bkwCouponForm>("bkwCouponForm");
    ASSERT_NE(f, nullptr);
    // One with a start date and one never synced, whose date is null.
    store().exec("update coupon set startDate = '2026-12-01' where pk = 1", {});
    // The date was written by SQL behind the form's back, so the cursor has to be reread before
    // the form edits the row.
    f->oCursor()->cursorRefresh();
    for (int pk : {1, 2}) {
        SCOPED_TRACE(pk);
        ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(pk)), QStringLiteral("pk")));
        f->edit();
        // Typed as month, day, year. 03/01/2027 must be stored as 1 March 2027, and a day-first
        // reading would give 3 January, so the two orders cannot be confused.
        type(f->txtStartDate, QStringLiteral("03/01/2027"));
        ASSERT_TRUE(f->save());
        // The shared tail of both queries. Its leading space separates it from the column name, as
        // in "select startDate from coupon where pk = 1".
        const std::string where = " from coupon where pk = " + std::to_string(pk);
        EXPECT_EQ(stored("select startDate" + where), Value(bk::Date::fromYmd(2027, 3, 1)));
        EXPECT_FALSE(stored("select lastSave" + where).isNull()) << "the next coupon sync sends it";
    }
    // The save that stored the date left the read-only name as it was.
    EXPECT_EQ(text("select name from coupon where pk = 1"), QStringLiteral("Spring Sale"));
}

TEST_F(CouponsAndCustomers, EveryCouponDeleteAsksTheFirstToo)
{
    auto* f = made<bkwCouponForm>("bkwCouponForm");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->property("lDeleteConfirmed").toBool());
    // First the answer is No: one question is asked, nothing is sent to the store and both rows
    // stay.
    services.answerYes = false;
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(services.questions.size(), 1) << "the first Delete asks";
    EXPECT_EQ(web().deletes, 0);
    EXPECT_EQ(stored("select count(*) from coupon").toInt(), 2);
    services.answerYes = true;
    // Makes coupon 1, which has a web key, the current row, so the delete has an object on the
    // store to remove.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    EXPECT_TRUE(f->delete_());
    // The count goes from 1 to 2, so the earlier question does not spare the next Delete from
    // asking.
    EXPECT_EQ(services.questions.size(), 2);
    EXPECT_EQ(web().deletes, 1) << "deleted on the store first";
    EXPECT_EQ(stored("select count(*) from coupon where pk = 1").toInt(), 0);
}

TEST_F(CouponsAndCustomers, TheCustomerFormSetsTheBaseAsItsTableAsks)
{
    auto* f = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(f->aFilterFields(), (QStringList{"transform(pk)", "company", "transform(customerNumber)"}));
    EXPECT_EQ(f->cSyncMethodCall(), QStringLiteral("syncCustomers(key)"));
    EXPECT_EQ(column(f->oCursor(), "company"), (QStringList{"Alder Supply", "Ridge Outfitters"})) << "ordered by company";
    EXPECT_FALSE(f->cmdAdd->isHidden());
    ASSERT_NE(f->cmdActivate, nullptr);
    // "C-1" matches customer number C-100 and not C-200, and neither company name contains it, so
    // the hit comes through the number field.
    f->filterGrid(QStringLiteral("C-1"));
    EXPECT_EQ(column(f->oCursor(), "company"), (QStringList{"Ridge Outfitters"}));
    f->filterGrid(QString());
    // Reading the grid column left the cursor past its last row, and Sync sends the key of the
    // current one.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->cmdSync->click();
    EXPECT_EQ(engine().calls.filter(QStringLiteral("syncCustomers")).size(), 1);
    EXPECT_EQ(engine().key.toLongLong(), 1);
    // Scripts a refusal: the store answers no, and not because the customer is missing there.
    // Assigning a whole new script also sets the delete counter back to zero.
    web() = WebScript{false, QStringLiteral("Customer has orders"), false};
    EXPECT_FALSE(f->delete_());
    // The store was asked once, and its refusal stopped the local delete that would have followed.
    EXPECT_EQ(web().deletes, 1);
    EXPECT_EQ(stored("select count(*) from CUSTOMER where pk = 1").toInt(), 1) << "kept when the store refuses";
}

TEST_F(CouponsAndCustomers, ACustomerIsEditedFieldByField)
{
    auto* f = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    // Phone and county are compared before any typing, so each box is shown to read its own field
    // and not the other's.
    EXPECT_EQ(f->txtPhone->text().trimmed(), QStringLiteral("555-0100"));
    EXPECT_EQ(f->txtCounty->text().trimmed(), QStringLiteral("Kent"));
    EXPECT_TRUE(f->txtPriceList->isReadOnly());
    type(f->txtCompany, QStringLiteral("RIDGE OUTFITTERS OF KENT"));
    // Turns the capitals into one capital per word, small words included: "OF" becomes "Of", not
    // "of".
    f->cmdProper->click();
    EXPECT_EQ(f->txtCompany->text(), QStringLiteral("Ridge Outfitters Of Kent"));
    type(f->txtPhone, QStringLiteral("555-0199"));
    type(f->txtCounty, QStringLiteral("Sussex"));
    // Three lower-case letters test two rules at once: the third is refused and the other two are
    // raised, so "nyc" becomes "NY".
    type(f->txtState, QStringLiteral("nyc"));
    EXPECT_EQ(f->txtState->text(), QStringLiteral("NY")) << "upper case as typed, two characters";
    ASSERT_TRUE(f->save());
    // The checks from here on read the store, not the boxes, so they cover the binding on the way
    // back as well.
    EXPECT_EQ(text("select company from CUSTOMER where pk = 1"), QStringLiteral("Ridge Outfitters Of Kent"));
    EXPECT_EQ(text("select state from CUSTOMER where pk = 1"), QStringLiteral("NY"));
    EXPECT_EQ(text("select phone from CUSTOMER where pk = 1"), QStringLiteral("555-0199"));
    EXPECT_EQ(text("select county from CUSTOMER where pk = 1"), QStringLiteral("Sussex"));
}

TEST_F(CouponsAndCustomers, ANewCustomerStartsActive)
{
    auto* f = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    f->add();
    // Checked straight after add(), before anything is typed, so the tick is a starting value and
    // not the result of an edit.
    EXPECT_TRUE(f->chkActive->isChecked());
    type(f->txtCompany, QStringLiteral("Birch Co"));
    ASSERT_TRUE(f->save());
    // The row is looked up by company because the test does not know the key the new customer was
    // given.
    EXPECT_TRUE(stored("select active from CUSTOMER where company = 'Birch Co'").toBool());
}

TEST_F(CouponsAndCustomers, TheStatusPageHasNoFirstSyncedAndItsAuditLogOpensTheCustomersRows)
{
    auto* f = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    auto* status = qobject_cast<bkwStatus*>(f->ctrStatus);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    f->pgfCustomer->setActivePage(2);
    // isVisible() is true only when the widget's parents are shown too, so without show() the two
    // hidden-field checks would pass for the wrong reason and the seven visible ones would fail.
    f->show();
    EXPECT_FALSE(status->txtFirstSync->isVisible());
    EXPECT_FALSE(status->lblFirstSync->isVisible());
    // The casts give the list one element type. The controls are of different classes, and the
    // loop could not deduce a common one.
    for (QWidget* w : {static_cast<QWidget*>(status->txtPK), static_cast<QWidget*>(status->txtPOSPK),
                       static_cast<QWidget*>(status->txtWebID), static_cast<QWidget*>(status->txtFirstSave),
                       static_cast<QWidget*>(status->txtLastSave), static_cast<QWidget*>(status->txtLastSync),
                       static_cast<QWidget*>(status->edtLastSyncXML)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(status->txtWebID->text().trimmed(), QStringLiteral("77"));
    auto* audit = qobject_cast<QAbstractButton*>(f->cmdAuditLog);
    ASSERT_NE(audit, nullptr);
    audit->click();
    // The viewer got the table name and the key of the current row, in that order, with the key as
    // a 64-bit number.
    EXPECT_EQ(auditAsked(), (QVariantList{QStringLiteral("CUSTOMER"), qint64(1)}));
}

TEST_F(CouponsAndCustomers, NoCardNumberIsShownAnywhere)
{
    auto* f = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    // This box shows the kind of card, which is allowed. The number lives in a different column.
    EXPECT_EQ(f->txtCreditCard->text().trimmed(), QStringLiteral("Visa"));
    const QString stored = text("select creditCardNumber from CUSTOMER where pk = 1");
    // The search below needs real digits. With an empty number, every text would count as
    // containing its last four characters.
    ASSERT_FALSE(stored.isEmpty());
    for (QWidget* w : f->findChildren<QWidget*>()) {
        // Checks the binding as well as the text, so a control bound to the number but currently
        // blank is still caught.
        EXPECT_FALSE(bk::editors::boundSource(w).contains(QStringLiteral("creditCardNumber"), Qt::CaseInsensitive));
        // Looking for the last four digits also finds a partly masked number, which a search for
        // the full one would miss.
        if (auto* box = qobject_cast<QLineEdit*>(w)) EXPECT_FALSE(box->text().contains(stored.right(4))) << w->objectName().toStdString();
    }
    // The grid's column list is checked apart from the widgets, since a column's data is drawn by
    // the grid and has no bound box of its own.
    for (const QString& c : f->oCursor()->property("aGridColumns").toStringList())
        EXPECT_FALSE(c.contains(QStringLiteral("creditCardNumber"), Qt::CaseInsensitive));
}

// Captures both forms in three states: the grid, the edit page and the status page. Beyond the two
// seeks and the null check it asserts nothing itself.
TEST_F(CouponsAndCustomers, Screenshots)
{
    auto* coupons = made<bkwCouponForm>("bkwCouponForm");
    auto* customers = made<bkwCustomerForm>("bkwCustomerForm");
    ASSERT_TRUE(coupons && customers);
    coupons->show();
    screenshot(coupons, QStringLiteral("forms_coupons_grid"));
    ASSERT_TRUE(coupons->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    coupons->edit();
    screenshot(coupons, QStringLiteral("forms_coupons_edit"));
    // Page 2 is the status page, and it is turned to while coupon 1 is still being edited, so its
    // fields are filled.
    coupons->pgfCoupon->setActivePage(2);
    screenshot(coupons, QStringLiteral("forms_coupons_edit_status"));
    customers->show();
    screenshot(customers, QStringLiteral("forms_customers_grid"));
    ASSERT_TRUE(customers->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    customers->edit();
    screenshot(customers, QStringLiteral("forms_customers_edit"));
    customers->pgfCustomer->setActivePage(2);
    screenshot(customers, QStringLiteral("forms_customers_edit_status"));
}

} // namespace

#include "bkwCouponCustomerFormsTest.moc"
