// The landing-page delete dialog as its host shows it, modally: which
// choices close it with a redirect, without one or cancelled, and which
// references it refuses with "Invalid Redirect.".

#include "../customfields/CustomFieldExchangeSupport.h"

#include "ModalDriver.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkTextBox.h"
#include "bkwLandingPageDelete.h"

#include <QRadioButton>
#include <QTest>

namespace {

using cfexchangetest::ExchangeTest;

// Each test gets its dialog from make(), and the recording services.messages comes from the base
// fixture, so messages pile up until a test clears them.
class LandingPageDelete : public ExchangeTest {
protected:
    // The pointer releases through bkwDialogRelease instead of a plain delete. A failed creation
    // is only reported here and the empty pointer is still returned, so each test asserts it
    // before touching the dialog.
    std::unique_ptr<bkwLandingPageDelete, bkwDialogRelease> make()
    {
        std::unique_ptr<bkwLandingPageDelete, bkwDialogRelease> d(dialog<bkwLandingPageDelete>(QStringLiteral("lpDelete")));
        EXPECT_TRUE(d) << "made by the form's key";
        return d;
    }
};

TEST_F(LandingPageDelete, DeleteClosesOnlyWithAReferenceOfTheChosenType)
{
    // Each row is one visit to the dialog. The ref and redirect columns are checked for refused
    // rows too: "sale" is refused, yet c301Ref still reads "sale" and lCreateRedirect stays true
    // after the dialog is left by Cancel.
    const struct {
        const char* name;
        bool noRedirect;
        const char* type;
        const char* typed;
        bool closes;
        bool redirect;
        const char* ref;   // read by the host afterwards
        const char* label; // beside the box
    } cases[] = {
        {"no redirect", true, "manual", "/typed-first", true, false, "", "URL"},
        {"address in capitals", false, "manual", "HTTPS://x.com/a", true, true, "HTTPS://x.com/a", "URL"},
        {"plain http", false, "manual", "http://x.com", true, true, "http://x.com", "URL"},
        {"store path", false, "manual", "/sale", true, true, "/sale", "URL"},
        {"neither scheme nor path", false, "manual", "sale", false, true, "sale", "URL"},
        {"product with a thousands comma", false, "product", "1,234", true, true, "1,234", "Web PK"},
        {"category key", false, "category", "40", true, true, "40", "Web PK"},
        {"leading zero", false, "product", "0123", false, true, "0123", "Web PK"},
        {"empty reference", false, "product", "", false, true, "", "Web PK"},
        {"address for a category", false, "category", "/sale", false, true, "/sale", "Web PK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = make();
        ASSERT_TRUE(d);
        // The list outlives one case, so without this a refusal in an earlier row would be counted
        // against the next one.
        services.messages.clear();
        bool stayed = false;
        QString label;
        // Has to be set up before show(1): the dialog is modal, so the steps must run while that
        // call is still going on.
        bk::test::WhenShown<bkwLandingPageDelete> act([&](bkwLandingPageDelete* shown) {
            shown->cboType->setCurrentText(QString::fromLatin1(c.type));
            shown->txt301URL->setValue(QString::fromLatin1(c.typed));
            // Clicked after the text is typed, so the first row also shows that "/typed-first"
            // does not survive the choice of no redirect.
            if (c.noRedirect) shown->opgRedirect->button(2)->click();
            label = shown->lblRef->text();
            bk::test::press(shown->ctrOKCancel->cmdOK);
            // Taken between OK and Cancel. Read any later, the dialog would be hidden in every
            // case and a refusal could not be told from an acceptance.
            stayed = shown->isVisible();
            // An open dialog is left by Cancel, as the user would.
            if (stayed) bk::test::press(shown->ctrOKCancel->cmdCancel);
        });
        d->show(1);
        // Proves the steps ran exactly once; if they never ran, stayed would keep its false and
        // look like an accepted OK.
        EXPECT_EQ(act.times, 1);
        EXPECT_EQ(!stayed, c.closes);
        EXPECT_EQ(label, QString::fromLatin1(c.label));
        EXPECT_EQ(services.messages, c.closes ? QStringList{} : QStringList{QStringLiteral("Invalid Redirect.")});
        // Refused rows are left through Cancel, so the flag is the exact opposite of closes.
        EXPECT_EQ(d->property("lCancelled").toBool(), !c.closes);
        EXPECT_EQ(d->property("lCreateRedirect").toBool(), c.redirect);
        EXPECT_EQ(d->property("c301Type").toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(d->property("c301Ref").toString(), QString::fromLatin1(c.ref));
        EXPECT_EQ(d->txt301URL->isEnabled(), !c.noRedirect);
    }
}

TEST_F(LandingPageDelete, StartsWithARedirectToAnAddressAndCancelOnlySetsTheFlag)
{
    auto d = make();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Delete Landing Page"));
    EXPECT_EQ(d->ctrOKCancel->cmdOK->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(d->opgRedirect->value(), 1);
    EXPECT_EQ(d->opgRedirect->button(1)->text(), QStringLiteral("Redirect to URL:"));
    EXPECT_EQ(d->opgRedirect->button(2)->text(), QStringLiteral("No redirect"));
    QStringList types;
    for (int i = 0; i < d->cboType->count(); ++i) types << d->cboType->itemText(i);
    EXPECT_EQ(types, (QStringList{"manual", "product", "category"}));
    // The properties are read before the dialog is ever shown, so these are its starting values.
    EXPECT_EQ(d->property("c301Type").toString(), QStringLiteral("manual"));
    EXPECT_TRUE(d->property("lCreateRedirect").toBool());
    EXPECT_FALSE(d->property("lCancelled").toBool());
    screenshot(d.get(), QStringLiteral("exchange-bkwLandingPageDelete"));

    bk::test::WhenShown<bkwLandingPageDelete> act([](bkwLandingPageDelete* shown) {
        shown->txt301URL->setValue(QStringLiteral("/kept"));
        bk::test::press(shown->ctrOKCancel->cmdCancel);
    });
    d->show(1);
    EXPECT_EQ(act.times, 1);
    EXPECT_TRUE(d->property("lCancelled").toBool());
    EXPECT_FALSE(d->isVisible()) << "hidden, not released: the host still reads it";
    EXPECT_TRUE(services.messages.isEmpty());

    // Back to a redirect after "No redirect": the box is open again, empty.
    d->opgRedirect->button(2)->click();
    d->opgRedirect->button(1)->click();
    EXPECT_TRUE(d->txt301URL->isEnabled());
    EXPECT_EQ(d->property("c301Ref").toString(), QString());
}

// The redirect record keeps 240 characters of the reference: the box takes
// no more, so the host never stores a cut address.
TEST_F(LandingPageDelete, TheReferenceTakesNoMoreThanTheRedirectRecordKeeps)
{
    auto d = make();
    ASSERT_TRUE(d);
    // One slash and 239 letters make exactly 240 characters, so the extra "b" below is the 241st
    // and must be dropped.
    const QString longest = QLatin1Char('/') + QString(239, QLatin1Char('a'));
    d->txt301URL->setValue(longest + QLatin1Char('b'));
    EXPECT_EQ(d->property("c301Ref").toString(), longest);
    // Emptied first, so the last check can only pass through the typed keys and not through the
    // text left by setValue. Typing and setting are two separate ways into the box, and both must
    // stop at 240.
    d->txt301URL->setValue(QString());
    d->txt301URL->setFocus();
    QTest::keyClicks(d->txt301URL, longest + QStringLiteral("bc"));
    EXPECT_EQ(d->property("c301Ref").toString(), longest);
}

} // namespace
