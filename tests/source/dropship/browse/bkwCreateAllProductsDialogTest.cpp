// The pricing dialog of products made from the supplier catalogue: the
// price it gives, the boxes it shows, and the user's options file.

#include "../../forms/FormsTestSupport.h"

#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCreateAllProductsDialog.h"
#include "registerDropshipClasses.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace formstest;

// Each test runs in a fixture of its own, and so with a new, empty home folder: the options file
// one test writes is not seen by the next. Within a test the folder stays, so a second dialog
// finds what the first one stored.
class PricingDialog : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so the
        // state is asked again here. The home folder has to be set before a dialog is made,
        // because making one already uses the options file.
        if (IsSkipped() || HasFatalFailure()) return;
        bk::dropship::registerClasses();
        ASSERT_TRUE(home.isValid());
        services.setAppHome(home.path());
    }
    // Made as the product form makes it, through its lookup key.
    DialogPtr make()
    {
        // The factory finds the class by its lookup name and DialogPtr holds the result. The type
        // check is an EXPECT because an ASSERT cannot stand in a function that returns a value; a
        // test that must stop asserts on the cast pointer itself.
        DialogPtr d(bkObjectFactory::instance().make(QStringLiteral("cachePrice")));
        EXPECT_NE(qobject_cast<bkwCreateAllProductsDialog*>(d.get()), nullptr);
        return d;
    }
    static bkwCreateAllProductsDialog* of(const DialogPtr& d) { return qobject_cast<bkwCreateAllProductsDialog*>(d.get()); }
    QString optionsText() const
    {
        // A file that cannot be opened gives a null string, which the first-run test reads as
        // "nothing stored yet".
        QFile f(home.filePath(QStringLiteral("createFromCache.XML")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The text of one element of the options file; null when it is not there.
    QString option(const char* element) const
    {
        // A plain text search, enough for flat elements without attributes. For the margin element
        // the value starts after the eight characters of its opening tag and ends at the next
        // angle bracket, giving 50 for the default. The search minds case, so names are given in
        // lower case.
        const QString text = optionsText();
        const QString open = QStringLiteral("<%1>").arg(QLatin1String(element));
        const qsizetype at = text.indexOf(open);
        if (at < 0) return {};
        const qsizetype from = at + open.size();
        return text.mid(from, text.indexOf(QLatin1Char('<'), from) - from);
    }
    static void type(bkTextBox* box, const QString& text)
    {
        // Selecting the old text makes the first key replace it. Without that, a full two-digit
        // box such as the margin would refuse the new digits. Return then ends the entry.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTemporaryDir home;
};

// The price is cost / (1 - margin / 100): 10 at 50 gives 20.00. Rounding up at 95 cents makes it
// 20.95, of which 10.95 is profit, an actual margin of 52. A MAP price of 25 wins over 20.00 and
// gives 60. One of 15 counts only with lUseMapIfLower, and then 5 of 15 is shown as 33.
TEST_F(PricingDialog, ThePriceFollowsCostMarginCentsAndTheMAPRule)
{
    const struct {
        const char* label;
        double cost;
        int margin;
        bool roundUp;
        double map;
        bool useMapIfLower;
        const char* typed;  // empty: nothing typed
        double price;
        int actual;
    } cases[] = {
        {"round-up at 95", 10, 50, true, 0, false, "", 20.95, 52},
        {"no round-up", 10, 50, false, 0, false, "", 20.00, 50},
        {"MAP above the price", 10, 50, false, 25, false, "", 25.00, 60},
        {"MAP below the price", 10, 50, false, 15, false, "", 20.00, 50},
        {"MAP below, used anyway", 10, 50, false, 15, true, "", 15.00, 33},
        {"typed price, round-up at 95", 10, 50, true, 0, false, "18.20", 18.95, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new dialog for each case, so no typed price or flag is carried over.
        DialogPtr d = make();
        bkwCreateAllProductsDialog* p = of(d);
        ASSERT_NE(p, nullptr);
        // In the order the callers keep: the cost first, the MAP price last.
        p->setProperty("nCost", c.cost);
        // setProperty looks the name up at run time. A misspelt name would only add a dynamic
        // property, with no compile error, and the price would not follow.
        p->setProperty("nMargin", c.margin);
        // Set in every case, so the rows that stay at 20.00 also show that 95 has no effect while
        // lRoundUp is off.
        p->setProperty("nCents", 95);
        p->setProperty("lRoundUp", c.roundUp);
        p->setProperty("lUseMapIfLower", c.useMapIfLower);
        p->setProperty("nMAPPrice", c.map);
        // A typed price is rounded as well: 18.20 becomes 18.95, and 8.95 of that is the expected
        // 47. Typing comes last, because writing a property such as the margin works the price out
        // anew.
        if (*c.typed) type(p->txtPrice, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(p->property("nPrice").toDouble(), c.price);
        EXPECT_EQ(p->property("nMarginActual").toInt(), c.actual);
        // The calculator holds the values; the boxes show them.
        EXPECT_DOUBLE_EQ(p->oPrice()->nPrice(), c.price);
        EXPECT_EQ(p->txtPrice->text(), bkwCreateAllProductsDialog::money(c.price));
        EXPECT_EQ(p->txtMarginActual->text(), QString::number(c.actual));
    }
}

// What the boxes announce as the callers write a product's cost and MAP
// price, and as the calculator is run on its own (as a script may): each
// changed box once, with its final text, in the order of the boxes.
TEST_F(PricingDialog, EachChangedBoxAnnouncesItsNewTextOnce)
{
    DialogPtr d = make();
    bkwCreateAllProductsDialog* p = of(d);
    ASSERT_NE(p, nullptr);
    std::vector<std::pair<QString, QString>> heard;
    const std::pair<bkTextBox*, const char*> boxes[] = {{p->txtCost, "cost"},      {p->txtMAPPrice, "map"},
                                                         {p->txtMargin, "margin"},  {p->txtCents, "cents"},
                                                         {p->txtPrice, "price"},    {p->txtMarginActual, "actual"}};
    // Connected after the dialog is made, so texts set while it is built are not heard. QLineEdit
    // sends textChanged for changes made by code too, but only when the text differs.
    for (const auto& [box, name] : boxes)
        QObject::connect(box, &QLineEdit::textChanged, p, [&heard, name = QString::fromLatin1(name)](const QString& t) {
            heard.emplace_back(name, t);
        });
    using Heard = std::vector<std::pair<QString, QString>>;
    // The steps share one dialog and each starts from the state the step before left, so their
    // order matters. The margin is 50 until it is set to 70; cost 12 then gives 40.00, which is
    // above the MAP price of 30 and so stands.
    const struct {
        const char* label;
        std::function<void()> write;
        Heard expected;
    } steps[] = {
        {"a product without MAP",
         [&] {
             // A MAP price of 0 leaves its box as it was, so only cost, price and actual margin
             // are heard.
             p->setProperty("nCost", 10.0);
             p->setProperty("nMAPPrice", 0.0);
         },
         {{"cost", "$ 10.00"}, {"price", "$ 20.00"}, {"actual", "50"}}},
        {"a product whose MAP is above the price",
         [&] {
             // Cost 12 alone would give 24.00, and the MAP price of 30 then replaces it. Only $
             // 30.00 is in the list, so the price in between must not be announced. The actual
             // margin is 18 of 30, or 60.
             p->setProperty("nCost", 12.0);
             p->setProperty("nMAPPrice", 30.0);
         },
         {{"cost", "$ 12.00"}, {"map", "$ 30.00"}, {"price", "$ 30.00"}, {"actual", "60"}}},
        {"the same product again", [&] {
             p->setProperty("nCost", 12.0);
             p->setProperty("nMAPPrice", 30.0);
         }, {}},
        {"a product's cost and MAP price given together", [&] { p->setCostAndMAPPrice(10.0, 0.0); },
         {{"cost", "$ 10.00"}, {"map", "$ 0.00"}, {"price", "$ 20.00"}, {"actual", "50"}}},
        {"the next product the same way", [&] { p->setCostAndMAPPrice(12.0, 30.0); },
         {{"cost", "$ 12.00"}, {"map", "$ 30.00"}, {"price", "$ 30.00"}, {"actual", "60"}}},
        {"the margin typed", [&] { p->setProperty("nMargin", 70); },
         {{"margin", "70"}, {"price", "$ 40.00"}, {"actual", "70"}}},
        {"the calculator run on its own after a new cost",
         [&] {
             // Cost 6 at the margin of 70 gives 20.00, which the MAP price of 30 from an earlier
             // step lifts to 30.00. calcPrice is called by name, so it must stay known to the
             // meta-object system.
             p->oPrice()->setNCost(6.0);
             QMetaObject::invokeMethod(p->oPrice(), "calcPrice");
         },
         {{"cost", "$ 6.00"}, {"price", "$ 30.00"}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Emptied before the write, so the comparison sees the signals of this step only.
        heard.clear();
        step.write();
        EXPECT_EQ(heard, step.expected);
    }
    EXPECT_EQ(p->txtPrice->text(), QStringLiteral("$ 30.00"));
}

// Three dialogs in turn share one options file: the first writes it, the second changes it through
// OK, the third reads the change and is cancelled. Each has a block of its own, so it is gone
// before the next one is made.
TEST_F(PricingDialog, TheFirstRunWritesTheDefaultsAndOKStoresTheUsersChoice)
{
    ASSERT_TRUE(optionsText().isEmpty());
    {
        DialogPtr d = make();
        bkwCreateAllProductsDialog* p = of(d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->nMargin(), 50);
        EXPECT_EQ(p->nCents(), 95);
        EXPECT_FALSE(p->lRoundUp());
        EXPECT_FALSE(p->lUseMapIfLower());
        EXPECT_FALSE(p->lConvertToDropShip());
        EXPECT_EQ(p->txtMargin->text(), QStringLiteral("50"));
        EXPECT_EQ(p->txtCents->text(), QStringLiteral("95"));
    }
    // Written at once, before any OK, with the values shown.
    EXPECT_TRUE(optionsText().contains(QStringLiteral("<createFromCache>"))) << optionsText().toStdString();
    const struct {
        const char* element;
        const char* value;
    } defaults[] = {{"converttodropship", "N"}, {"roundup", "N"}, {"usemapiflower", "N"}, {"cents", "95"}, {"margin", "50"}};
    for (const auto& e : defaults) EXPECT_EQ(option(e.element), QString::fromLatin1(e.value)) << e.element;

    {
        DialogPtr d = make();
        bkwCreateAllProductsDialog* p = of(d);
        // The driver must be in place before show(1), because its steps run while that call lasts
        // and end it by pressing a button. The count afterwards proves that they did run.
        bk::test::WhenShown<bkwCreateAllProductsDialog> person([this](bkwCreateAllProductsDialog* shown) {
            type(shown->txtMargin, QStringLiteral("40"));
            shown->chkRoundUp->click();
            bk::test::press(shown->ctrOKCancel->cmdOK);
        });
        p->show(1);
        EXPECT_EQ(person.times, 1);
        EXPECT_FALSE(p->lCancelled());
        EXPECT_EQ(p->nMargin(), 40);
    }
    EXPECT_EQ(option("margin"), QStringLiteral("40"));
    EXPECT_EQ(option("roundup"), QStringLiteral("Y"));

    // Cancel keeps the file and says so to the caller.
    {
        DialogPtr d = make();
        bkwCreateAllProductsDialog* p = of(d);
        // Both values come from the file the second dialog stored; the defaults would be 50 and
        // off.
        EXPECT_EQ(p->nMargin(), 40);
        EXPECT_TRUE(p->lRoundUp());
        bk::test::WhenShown<bkwCreateAllProductsDialog> person([this](bkwCreateAllProductsDialog* shown) {
            type(shown->txtMargin, QStringLiteral("30"));
            bk::test::press(shown->ctrOKCancel->cmdCancel);
        });
        p->show(1);
        EXPECT_TRUE(p->lCancelled());
    }
    EXPECT_EQ(option("margin"), QStringLiteral("40"));
}

// One dialog is taken from the state for several products to the state for one, so the cost boxes
// must also appear on a dialog that was already shown and hidden.
TEST_F(PricingDialog, CostAndPriceShowForOneProductOnlyAndTheConvertBoxWhenAsked)
{
    DialogPtr d = make();
    bkwCreateAllProductsDialog* p = of(d);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Create all products from cache"));
    // isVisible() would be false for every box while the dialog itself is not shown. isHidden()
    // tells whether the box was hidden on its own account, so it can be asked before show.
    const auto shown = [](QWidget* w) { return !w->isHidden(); };
    // Several products: no cost, and the convert box.
    EXPECT_FALSE(shown(p->lblCost));
    EXPECT_FALSE(shown(p->txtCost));
    EXPECT_FALSE(shown(p->txtMAPPrice));
    EXPECT_FALSE(shown(p->lblPrice));
    EXPECT_TRUE(shown(p->lblMAP));
    EXPECT_TRUE(shown(p->txtPrice));
    EXPECT_TRUE(shown(p->chkConvert));
    // show(2) returns while the dialog is open, so the test can take the picture and hide it again
    // itself.
    p->show(2);
    screenshot(p, QStringLiteral("dropship_pricing_several"));
    p->hide();

    p->setProperty("lShowConvert", false);
    p->setProperty("nCost", 10.0);
    p->setProperty("nMAPPrice", 25.0);
    // The casts give the list one element type; labels and text boxes have different classes, and
    // the loop could not deduce a common one.
    for (QWidget* w : {static_cast<QWidget*>(p->lblCost), static_cast<QWidget*>(p->txtCost),
                       static_cast<QWidget*>(p->txtMAPPrice), static_cast<QWidget*>(p->lblPrice)})
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    EXPECT_FALSE(shown(p->chkConvert));
    EXPECT_EQ(p->txtCost->text(), QStringLiteral("$ 10.00"));
    EXPECT_EQ(p->txtMAPPrice->text(), QStringLiteral("$ 25.00"));
    EXPECT_EQ(p->txtPrice->text(), QStringLiteral("$ 25.00"));
    EXPECT_TRUE(p->txtCost->isReadOnly());
    EXPECT_FALSE(p->txtPrice->isReadOnly());
    EXPECT_FALSE(p->txtMarginActual->isEnabled());

    // The cents box shows at opening; ticking and unticking the rule moves
    // the ":" and the box with it.
    EXPECT_TRUE(shown(p->txtCents));
    EXPECT_EQ(p->chkRoundUp->text(), QStringLiteral("Round up to cents"));
    p->chkRoundUp->click();
    EXPECT_EQ(p->chkRoundUp->text(), QStringLiteral("Round up to cents:"));
    EXPECT_TRUE(shown(p->txtCents));
    EXPECT_TRUE(p->lRoundUp());
    // The MAP price still stands above the rounded 20.95.
    EXPECT_DOUBLE_EQ(p->nPrice(), 25.0);
    p->show(2);
    screenshot(p, QStringLiteral("dropship_pricing_one"));
    p->chkRoundUp->click();
    EXPECT_EQ(p->chkRoundUp->text(), QStringLiteral("Round up to cents"));
    // Unticking hides the cents box, though it was shown at opening with the rule equally off. The
    // two states differ, so neither can be worked out from lRoundUp alone.
    EXPECT_FALSE(shown(p->txtCents));
    p->hide();
    // Two digits at most in the margin and cents boxes.
    for (bkTextBox* box : {p->txtMargin, p->txtCents}) EXPECT_EQ(box->maxLength(), 2);
}

} // namespace
