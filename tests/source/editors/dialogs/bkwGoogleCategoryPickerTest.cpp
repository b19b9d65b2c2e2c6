// The shopping-taxonomy picker: the filter that takes back characters until
// rows match, the remembered category per taxonomy, and its buttons.

#include "EditorsTestSupport.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwGoogleCategoryPicker.h"

#include <QTest>

using namespace editorstest;
using bk::Value;

namespace {

class GooglePicker : public EditorsTest {
protected:
    // The mode is set after creation and before show, so the title and the rows that depend on it
    // are only checked once the picker is on screen.
    DialogPtr open(const QString& mode, const QVariantList& values = {})
    {
        DialogPtr d(dialog<bkwGoogleCategoryPicker>(QStringLiteral("bkwGoogleCategoryPicker"), values));
        if (d) d->setProperty("cMode", mode);
        return d;
    }
    static bkwGoogleCategoryPicker* picker(const DialogPtr& d) { return static_cast<bkwGoogleCategoryPicker*>(d.get()); }
    // Shows it modally and lets the person act on it.
    void run(bkwGoogleCategoryPicker* p, std::function<void(bkwGoogleCategoryPicker*)> act)
    {
        // Must exist before show(1), which does not return until the dialog closes. For the same
        // reason every act has to end by closing the picker, with a button or a double click.
        bk::test::WhenShown<bkwGoogleCategoryPicker> person(std::move(act));
        p->show(1);
    }
    QString setting(const char* name) { return QString::fromStdString(oApp->getProperty(name).toString()); }
};

} // namespace

// Typing "appaz" matches rows up to "appa"; the z leaves none, so one message appears, the z is
// taken back, and the 4 rows of "appa" remain.
TEST_F(GooglePicker, FilterBacksOffUntilRowsMatch)
{
    DialogPtr d = open(QStringLiteral("Google"));
    auto* p = picker(d);
    ASSERT_TRUE(p);
    EXPECT_GE(p->width(), 700);
    EXPECT_GE(p->height(), 250);
    run(p, [&](bkwGoogleCategoryPicker* shown) {
        EXPECT_EQ(shown->nTally(), 10) << "every row at first";
        QTest::keyClicks(shown->txtFilter, QStringLiteral("appaz"));
        EXPECT_EQ(services.messages, QStringList{"No records match filter."});
        EXPECT_EQ(shown->txtFilter->text(), QStringLiteral("appa"));
        EXPECT_EQ(shown->cFilter(), QStringLiteral("appa"));
        EXPECT_EQ(shown->nTally(), 4);
        EXPECT_EQ(shown->aList().first(), QStringLiteral("Apparel & Accessories"));
        EXPECT_EQ(shown->lstCategories->currentRow(), 0) << "the first row is selected";
        EXPECT_TRUE(shown->ctrOKCancel->cmdOK->isEnabled());
        services.messages.clear();
        // Set in one go, "zzz", "zz" and "z" all match nothing, which makes three messages. The
        // empty filter that is left matches all 10 rows. The messages are cleared first so that
        // the one from "appaz" is not counted.
        shown->txtFilter->setValue(QStringLiteral("zzz"));
        EXPECT_EQ(services.messages.size(), 3) << "one message per character taken back";
        EXPECT_EQ(shown->txtFilter->text(), QString());
        EXPECT_EQ(shown->nTally(), 10);
        QTest::keyClicks(shown->txtFilter, QStringLiteral("hunt"));
        EXPECT_EQ(shown->aList(), QStringList{"Sporting Goods > Outdoor Recreation > Hunting & Shooting"});
        press(shown->cmdClear);
        EXPECT_EQ(shown->nTally(), 10);
        screenshot(shown, QStringLiteral("googleCategoryPicker"));
        // Calls the plain QWidget show, as the picker's own show is the modal one that run() is
        // still inside.
        shown->QWidget::show();
        press(shown->ctrOKCancel->cmdCancel);
    });
    EXPECT_EQ(p->property("cCategory").toString(), QString()) << "Cancel empties the result";
}

// Remember with OK, not with a double click; each taxonomy its own setting.
TEST_F(GooglePicker, RemembersTheLastCategoryPerTaxonomy)
{
    // Both taxonomies are set explicitly, with recall on for Google and off for Bing, so a value
    // that leaks from one to the other changes a result further down.
    oApp->set("lRecallLastGoogleCategory", Value(true));
    oApp->set("cLastGoogleCategory", Value(""));
    oApp->set("lRecallLastBingCategory", Value(false));
    oApp->set("cLastBingCategory", Value(""));
    {
        DialogPtr d = open(QStringLiteral("google"));
        run(picker(d), [](bkwGoogleCategoryPicker* shown) {
            EXPECT_EQ(shown->windowTitle(), QStringLiteral("Select Google Category")) << "lower-case mode is Google";
            EXPECT_TRUE(shown->chkRecallLastGoogleCategory->isChecked());
            shown->txtFilter->setValue(QStringLiteral("shoes"));
            press(shown->ctrOKCancel->cmdOK);
        });
        EXPECT_EQ(d->property("cCategory").toString(), QStringLiteral("Apparel & Accessories > Shoes"));
    }
    EXPECT_EQ(setting("cLastGoogleCategory"), QStringLiteral("Apparel & Accessories > Shoes"));
    {
        DialogPtr d = open(QStringLiteral("Google"));
        run(picker(d), [](bkwGoogleCategoryPicker* shown) {
            EXPECT_EQ(shown->txtFilter->text(), QStringLiteral("Apparel & Accessories > Shoes")) << "starts from it";
            shown->txtFilter->setValue(QStringLiteral("tools"));
            // The double click closes the picker with the first row as its result, without going
            // through the OK button. That is why cCategory becomes Tools while the remembered
            // category stays Shoes.
            emit shown->lstCategories->itemDoubleClicked(shown->lstCategories->item(0));
        });
        EXPECT_EQ(d->property("cCategory").toString(), QStringLiteral("Hardware > Tools"));
    }
    EXPECT_EQ(setting("cLastGoogleCategory"), QStringLiteral("Apparel & Accessories > Shoes")) << "a double click does not";
    {
        DialogPtr d = open(QStringLiteral("Bing"));
        run(picker(d), [](bkwGoogleCategoryPicker* shown) {
            EXPECT_EQ(shown->windowTitle(), QStringLiteral("Select Bing Category"));
            EXPECT_FALSE(shown->chkRecallLastGoogleCategory->isChecked());
            // The list shows all 8 rows, so the filter began empty: the category remembered for
            // Google did not carry over.
            EXPECT_EQ(shown->nTally(), 8) << "the Bing table";
            // The same check box serves both modes. Ticked here, it has to end up in the Bing
            // setting, and OK then stores the category as well.
            press(shown->chkRecallLastGoogleCategory);
            shown->txtFilter->setValue(QStringLiteral("kitchen"));
            press(shown->ctrOKCancel->cmdOK);
        });
    }
    EXPECT_TRUE(oApp->getProperty("lRecallLastBingCategory").logical());
    EXPECT_TRUE(oApp->getProperty("lRecallLastGoogleCategory").logical()) << "the Google setting is its own";
    EXPECT_EQ(setting("cLastBingCategory"), QStringLiteral("Home & Garden > Kitchen & Dining"));
    EXPECT_EQ(setting("cLastGoogleCategory"), QStringLiteral("Apparel & Accessories > Shoes"));

    // A first filter given at creation wins over the remembered one.
    DialogPtr d = open(QStringLiteral("Google"), QVariantList{QStringLiteral("fish")});
    // Recall is still on and Shoes is still remembered for Google, so the single Fishing row can
    // only come from the "fish" passed at creation.
    run(picker(d), [](bkwGoogleCategoryPicker* shown) {
        EXPECT_EQ(shown->aList(), QStringList{"Sporting Goods > Outdoor Recreation > Fishing"});
        press(shown->ctrOKCancel->cmdCancel);
    });
}
