// The product editor's pages on product, family and category hosts: the
// description editors made per page and bound by the host's name, the
// shopping-feed fields bound to the host's table, and the set-up page with
// its store-dependent controls, brand pick, By Date, Digital download and
// the Marketplace tab.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwCatalogPickers.h"
#include "QObjectAdapter.h"
#include "bkwEditor.h"
#include "bkwHtmlEditControl.h"
#include "bkwGoogleCategoryPicker.h"
#include "bkwProductPages.h"
#include "bkwShippingPanels.h"

#include <QTest>

using namespace editorstest;
using bk::Value;

namespace {

// A host that counts the template-list refreshes the pages ask for.
class PagesHost : public HostForm {
    Q_OBJECT
public:
    using HostForm::HostForm;
    // Has to be invokable under this name, as the pages reach the host through its meta-object.
    // Tests compare the count before and after a step and not with a fixed total, since building a
    // page may ask for a refresh too.
    Q_INVOKABLE void refreshTextTemplateCursor() { ++templateRefreshes; }
    int templateRefreshes = 0;
};

class Pages : public HostTest {
protected:
    // The key picks the table and the name tells the pages what kind of host they lie on; the two
    // are given separately and must fit together. The row has to be planted beforehand, as nothing
    // is added here.
    std::unique_ptr<PagesHost> pagesHost(int64_t pk, const QString& key = QStringLiteral("product"),
                                         const QString& name = QStringLiteral("bkwProductForm"))
    {
        auto h = std::make_unique<PagesHost>(key, QStringList{QStringLiteral("textTemplate")});
        // Set before init(), so that whatever is built from then on already sees the final name.
        h->setName(name);
        EXPECT_TRUE(h->init());
        h->find(qlonglong(pk), QStringLiteral("pk"));
        h->edit();
        return h;
    }
    // The page keeps its editor as a wrapped value in the oEditor property, which is unwrapped
    // here to the QObject. A null page gives nullptr, and so does a page whose editor has not been
    // made yet, as the warranty test relies on.
    static QObject* editorOf(bkPage* page) { return page ? bk::QObjectAdapter::objectOf(page->property("oEditor")) : nullptr; }
};

} // namespace

// Both hosts go through the same steps, so the differences lie in the alias and the texts:
// bkwProductForm must give bkproduct.description and bkwFamilyForm bkfamily.description.
TEST_F(Pages, DescriptionEditorsAreMadePerPageAndBoundByTheHostsName)
{
    // The product and the family share pk 1 but hold different texts, so an editor bound to the
    // wrong table would show the wrong one.
    product(1, {"description", "warranty"}, {Value("<p>P</p>"), Value("<p>PW</p>")});
    row("family", {"pk", "name", "description", "warranty"}, {Value(int64_t(1)), Value("Boots"), Value("<p>F</p>"), Value("<p>FW</p>")});
    const struct {
        const char* key;
        const char* hostName;
        const char* alias;
        const char* description;
        const char* warranty;
    } cases[] = {{"product", "bkwProductForm", "bkproduct", "<p>P</p>", "<p>PW</p>"},
                 {"family", "bkwFamilyForm", "bkfamily", "<p>F</p>", "<p>FW</p>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostName);
        auto h = pagesHost(1, QString::fromLatin1(c.key), QString::fromLatin1(c.hostName));
        auto* d = panel<ctrDescriptionPage>(*h);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->pgfDescription->count(), 2);
        EXPECT_EQ(d->pgfDescription->tabText(1), QStringLiteral("Warranty"));
        auto* description = qobject_cast<bkwEditor*>(editorOf(d->pageDescription));
        ASSERT_TRUE(description);
        EXPECT_STREQ(description->metaObject()->className(), "bkwEditorXStandard");
        EXPECT_EQ(description->controlSource(), QString::fromLatin1(c.alias) + QStringLiteral(".description"));
        EXPECT_EQ(description->oEditControl->documentHTML(), QString::fromLatin1(c.description));
        EXPECT_FALSE(editorOf(d->pageWarranty)) << "made on the page's first activation";
        // setActivePage() counts from 1 while tabText() counts from 0, so page 2 here is the tab
        // read as tabText(1) above.
        d->pgfDescription->setActivePage(2);
        auto* warranty = qobject_cast<bkwEditor*>(editorOf(d->pageWarranty));
        ASSERT_TRUE(warranty);
        EXPECT_EQ(warranty->controlSource(), QString::fromLatin1(c.alias) + QStringLiteral(".warranty"));
        EXPECT_EQ(warranty->oEditControl->documentHTML(), QString::fromLatin1(c.warranty));
        // Leaves the page and comes back to it. Getting the same pointer again shows that the
        // second activation reuses the editor and does not build another over it.
        d->pgfDescription->setActivePage(1);
        d->pgfDescription->setActivePage(2);
        EXPECT_EQ(editorOf(d->pageWarranty), warranty) << "made once";
    }
}

TEST_F(Pages, OtherStoresHaveTheDescriptionPageOnlyAndTheSettingPicksTheEditor)
{
    product(2);
    // Both settings are in place before the host and its page are built, because the number of
    // tabs and the class of the editor are decided while building.
    oApp->set("cWebApp", Value("B2BWave"));
    oApp->set("cRichTextControl", Value("nbit"));
    auto h = pagesHost(2);
    auto* d = panel<ctrDescriptionPage>(*h);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pgfDescription->count(), 1);
    EXPECT_EQ(d->pgfDescription->tabText(0), QStringLiteral("Description"));
    EXPECT_FALSE(d->pageWarranty);
    QObject* e = editorOf(d->pageDescription);
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->metaObject()->className(), "bkwEditorNbit");
}

// Products take all the feed fields, while a category binds just the two category boxes and the
// type. The other controls still exist there, but have no source and are skipped by Tab.
TEST_F(Pages, GoogleFieldsBindToTheHostsTableAndLeaveTheOthersOut)
{
    product(3, {"googleCategory", "googleType", "googleAgeGroup", "googleInclude"},
            {Value("Apparel"), Value("Shoes"), Value("Adult"), Value(true)});
    row("category2", {"pk", "name", "webFKTree", "googleCategory", "googleType"},
        {Value(int64_t(3)), Value("Boots"), Value(int64_t(1)), Value("Media"), Value("Boots")});
    const struct {
        const char* key;
        const char* alias;
        bool feedFields;
    } cases[] = {{"product", "bkproduct", true}, {"category2", "bkcategory2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto h = pagesHost(3, QString::fromLatin1(c.key));
        auto* g = panel<ctrGoogle>(*h);
        ASSERT_TRUE(g);
        const QString alias = QString::fromLatin1(c.alias);
        EXPECT_EQ(bk::editors::boundSource(g->txtGoogleCategory), alias + QStringLiteral(".googleCategory"));
        EXPECT_EQ(bk::editors::boundSource(g->txtBingCategory), alias + QStringLiteral(".bingCategory"));
        EXPECT_EQ(bk::editors::boundSource(g->txtGoogleType), alias + QStringLiteral(".googleType"));
        // The list type is spelled out because the four pointers have different classes, and the
        // compiler could not work out a common element type by itself.
        for (QWidget* w : std::initializer_list<QWidget*>{g->cboGoogleAgeGroup, g->cboGoogleGender, g->txtGoogleShipping, g->chkGoogleInclude}) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(bk::editors::boundSource(w).isEmpty(), !c.feedFields);
            EXPECT_EQ(w->focusPolicy() == Qt::NoFocus, !c.feedFields) << "skipped by Tab where unbound";
        }
        // Product 3 is stored with googleInclude true, so its box is ticked; on the category the
        // unbound box must stay unticked.
        EXPECT_EQ(g->chkGoogleInclude->isChecked(), c.feedFields) << "an unbound box shows nothing of the row";
        EXPECT_EQ(g->txtGoogleCategory->toolTip(), g->txtGoogleCategory->text().trimmed());
        if (!c.feedFields) {
            // A click on an unbound box must have nowhere to write. The type still reading "Boots"
            // shows that the row was not disturbed.
            press(g->chkGoogleInclude);
            EXPECT_EQ(text(*h, "bkcategory2", "googleType"), QStringLiteral("Boots")) << "the row unchanged";
        }
    }
}

// All four rows run on one host, so the Cancel rows start from what the first two picked. That
// makes the clearing visible: the Google field goes from the picked category to an empty text.
TEST_F(Pages, CategoryPicksWriteTheirAnswerBackCancelToo)
{
    product(4, {"googleCategory", "bingCategory"}, {Value("Old google"), Value("Old bing")});
    auto h = pagesHost(4);
    auto* g = panel<ctrGoogle>(*h);
    ASSERT_TRUE(g);
    const struct {
        bool bing;
        bool cancel;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bing ? "Bing" : "Google") + (c.cancel ? " cancelled" : ""));
        // Left empty when the picker is cancelled, so the same comparisons below serve both
        // outcomes: the picked text after OK and an empty one after Cancel.
        QString mode, chosen;
        bk::test::WhenShown<bkwGoogleCategoryPicker> person([&](bkwGoogleCategoryPicker* shown) {
            mode = shown->property("cMode").toString();
            if (c.cancel) {
                press(shown->ctrOKCancel->cmdCancel);
                return;
            }
            shown->lstCategories->setCurrentRow(0);
            // value(0) gives an empty string on an empty list instead of failing, and the check on
            // chosen below then reports that there was nothing to pick.
            chosen = shown->aList().value(0);
            press(shown->ctrOKCancel->cmdOK);
        });
        press(c.bing ? g->cmdBingCategory : g->cmdGoogleCategory);
        EXPECT_EQ(mode, QLatin1String(c.bing ? "Bing" : "Google"));
        EXPECT_FALSE(c.cancel ? !chosen.isEmpty() : chosen.isEmpty());
        const QString stored = text(*h, "bkproduct", c.bing ? "bingCategory" : "googleCategory");
        EXPECT_EQ(stored, chosen) << "Cancel clears the field";
        bkTextBox* box = c.bing ? g->txtBingCategory : g->txtGoogleCategory;
        EXPECT_EQ(box->text().trimmed(), chosen);
        EXPECT_EQ(box->toolTip(), chosen) << "the tooltip follows";
    }
}

// For the second store the listed controls are not merely hidden but never made, hence the search
// by object name. Code that uses one of them has to allow for a null pointer there.
TEST_F(Pages, SetupControlsFollowTheWebStore)
{
    product(5, {"condition"}, {Value("Used")});
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "BigCommerce" : "B2B Wave");
        oApp->set("cWebApp", Value(big ? "BigCommerce" : "B2BWave"));
        auto h = pagesHost(5);
        auto* s = panel<ctrSetupPage>(*h);
        ASSERT_TRUE(s);
        for (const char* name : {"cboAvailability", "lblAvailability", "cboTemplate", "lblTemplate", "txtSortOrder", "lblSortOrder",
                                 "oPreorder", "oHidePrice", "cboAvailabilityDescription", "lblAvailabilityDescription",
                                 "chkAvailabilityDescByDate", "txtAvailabilityDescStartDate", "lblCondition"})
            EXPECT_EQ(s->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, big) << name;
        // Differs from its label: lblCondition is in the store-dependent list above, while the
        // combo must exist and show the row's value in both runs.
        ASSERT_TRUE(s->cboCondition);
        EXPECT_EQ(s->cboCondition->currentText(), QStringLiteral("Used")) << "the combo on every store";
        EXPECT_TRUE(s->chkDoNotHideZeroQty && s->chkFeatured && s->chkDoNotPurge && s->txtOEM && s->txtUPC && s->txtISBN &&
                    s->edtKeywords && s->edtTaxProviderTaxCode && s->chkDigitalDownload);
        if (big) {
            EXPECT_EQ(s->lblAvailability->toolTip(), ctrSetupPage::availabilityTip());
            // Two line breaks, so the tip has three lines.
            EXPECT_EQ(s->lblAvailability->toolTip().count(QStringLiteral("\r\n")), 2);
        }
    }
}

// "AXiS" and "axis" both leave the taxable box enabled, so the comparison ignores case, while
// "QuickBooks" disables it. The FFL setting decides whether its box shows, but does not enable it.
TEST_F(Pages, SetupRulesOfTaxableFirearmLimitsAndTaxTip)
{
    product(6, {"upc", "isbn"}, {Value("123"), Value("")});
    const struct {
        const char* pos;
        bool ffl;
        bool taxable;
    } cases[] = {{"AXiS", true, true}, {"QuickBooks", false, false}, {"axis", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        oApp->set("cPOSSystem", Value(c.pos));
        oApp->set("lEnableFFLFeatures", Value(c.ffl));
        auto h = pagesHost(6);
        auto* s = panel<ctrSetupPage>(*h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->chkTaxable->isEnabled(), c.taxable);
        EXPECT_EQ(!s->chkIsFFLShipOnly->isHidden(), c.ffl);
        EXPECT_FALSE(s->chkIsFFLShipOnly->isEnabled()) << "the host enables it for drop-ship products";
        EXPECT_EQ(s->txtUPC->maxLength(), 20) << "as long as the field";
        EXPECT_EQ(s->txtISBN->maxLength(), 20);
        EXPECT_TRUE(s->edtTaxProviderTaxCode->toolTip().isEmpty());
        // The tip is empty until the box is clicked. The click goes to the viewport, since a
        // scrolling text edit receives its mouse events there and not on the outer frame.
        QTest::mouseClick(s->edtTaxProviderTaxCode->viewport(), Qt::LeftButton);
        EXPECT_EQ(s->edtTaxProviderTaxCode->toolTip(), ctrSetupPage::taxCodeTip());
        // Nine parts, that is, eight line breaks in the tip.
        EXPECT_EQ(s->edtTaxProviderTaxCode->toolTip().split(QStringLiteral("\r\n")).size(), 9);
    }
}

// The rows build on each other: picking 8 replaces Acme and 7 with Zenith and 8, then Cancel has
// to leave an empty name and a key of 0. Name and key must change together, or the product would
// point to one brand and show another.
TEST_F(Pages, BrandPickWritesNameAndKeyCancelTooThenRefreshesTemplates)
{
    row("oem", {"pk", "name"}, {Value(int64_t(7)), Value("Acme")});
    row("oem", {"pk", "name"}, {Value(int64_t(8)), Value("Zenith")});
    product(7, {"oem", "fkOEM"}, {Value("Acme"), Value(int64_t(7))});
    auto h = pagesHost(7);
    auto* s = panel<ctrSetupPage>(*h);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->txtOEM->text().trimmed(), QStringLiteral("Acme"));
    const struct {
        qlonglong choose; // 0: Cancel
        const char* name;
    } cases[] = {{8, "Zenith"}, {0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = h->templateRefreshes;
        bk::test::WhenShown<bkwOEMPicker> person([&](bkwOEMPicker* shown) {
            if (!c.choose) {
                press(shown->ctrOKCancel->cmdCancel);
                return;
            }
            shown->setNPK(c.choose);
            press(shown->ctrOKCancel->cmdOK);
        });
        // Selects a work area other than the product's, so that the check after the press can tell
        // whether the pick put the selection back.
        h->privateSession()->select("bktexttemplate");
        press(s->cmdOEM);
        EXPECT_EQ(h->privateSession()->selected(), "bktexttemplate") << "the work area restored";
        EXPECT_EQ(text(*h, "bkproduct", "oem"), QString::fromLatin1(c.name));
        EXPECT_EQ(field(*h, "bkproduct", "fkOEM").toInt(), c.choose);
        EXPECT_EQ(s->txtOEM->text().trimmed(), QString::fromLatin1(c.name));
        // Exactly one refresh per press, after Cancel as well, since Cancel changes the brand too.
        EXPECT_EQ(h->templateRefreshes, before + 1) << "the template lists follow the brand";
    }
}

// Goes from ticked with both dates, through unticked, to ticked again. The dates are wiped in the
// row when the box is cleared and not just hidden, so ticking it again brings back empty boxes and
// not the old dates.
TEST_F(Pages, ByDateShowsTheDatesAndClearingEmptiesBoth)
{
    product(8, {"availabilityDescByDate", "availabilityDescStartDate", "availabilityDescExpireDate"},
            {Value(true), Value(bk::Date::fromYmd(2026, 1, 2)), Value(bk::Date::fromYmd(2026, 3, 4))});
    auto h = pagesHost(8);
    auto* s = panel<ctrSetupPage>(*h);
    ASSERT_TRUE(s);
    // Looks at each box's own hidden state, because the host window is not on screen in this test.
    const auto shown = [&] { return !s->txtAvailabilityDescStartDate->isHidden() && !s->txtAvailabilityDescExpireDate->isHidden(); };
    EXPECT_TRUE(shown());
    EXPECT_FALSE(s->txtAvailabilityDescStartDate->txtSelfLabeling->text().isEmpty());
    press(s->chkAvailabilityDescByDate);
    EXPECT_FALSE(field(*h, "bkproduct", "availabilityDescByDate").toBool());
    EXPECT_FALSE(s->txtAvailabilityDescStartDate->isVisibleTo(s) || s->txtAvailabilityDescExpireDate->isVisibleTo(s));
    for (const char* date : {"availabilityDescStartDate", "availabilityDescExpireDate"}) {
        SCOPED_TRACE(date);
        EXPECT_TRUE(field(*h, "bkproduct", date).isEmpty());
    }
    press(s->chkAvailabilityDescByDate);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(s->txtAvailabilityDescStartDate->txtSelfLabeling->text().isEmpty()) << "two empty boxes";
    // With no text in the box, its label shows in its place, so an empty date can still be told
    // apart from its neighbour.
    EXPECT_TRUE(s->txtAvailabilityDescExpireDate->lblSelfLabeling->isVisibleTo(s->txtAvailabilityDescExpireDate));
    // A typed date goes into the date field as a date.
    QTest::keyClicks(s->txtAvailabilityDescStartDate->txtSelfLabeling, QStringLiteral("2026-05-06"));
    // Compared with a date value and not with text, so the test fails if the typed "2026-05-06" is
    // stored as a plain string.
    EXPECT_EQ(field(*h, "bkproduct", "availabilityDescStartDate"), Value(bk::Date::fromYmd(2026, 5, 6)));
}

// Only "digital" shows as ticked. An unknown type such as "other" is lost at the first click: it
// becomes "digital", then "physical", and does not come back.
TEST_F(Pages, DigitalDownloadWritesDigitalOrPhysical)
{
    const struct {
        const char* stored;
        bool shownChecked;
        const char* afterFirstClick;
        const char* afterSecondClick;
    } cases[] = {{"digital", true, "physical", "digital"}, {"other", false, "digital", "physical"}, {"", false, "digital", "physical"}};
    int64_t pk = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The pk is raised first, so the rows use 21, 22 and 23 and no case sees what an earlier
        // one wrote.
        product(++pk, {"type"}, {Value(c.stored)});
        auto h = pagesHost(pk);
        auto* s = panel<ctrSetupPage>(*h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->chkDigitalDownload->isChecked(), c.shownChecked);
        press(s->chkDigitalDownload);
        EXPECT_EQ(text(*h, "bkproduct", "type"), QString::fromLatin1(c.afterFirstClick));
        press(s->chkDigitalDownload);
        EXPECT_EQ(text(*h, "bkproduct", "type"), QString::fromLatin1(c.afterSecondClick));
    }
}

// The setting is read while the page is built, so each pass makes a new host after changing it.
// When it is off the tab is not made and oMarketplace stays null, so callers must check it.
TEST_F(Pages, MarketplaceTabGoesWithItsSetting)
{
    product(9, {"marketplace"}, {Value("Amazon")});
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        oApp->set("lShowMarketplace", Value(show));
        auto h = pagesHost(9);
        auto* s = panel<ctrSetupPage>(*h);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->pgfSetup->count(), show ? 2 : 1);
        // With a single page left the tab carries no caption; "General" appears when there is a
        // second tab to tell it from.
        EXPECT_EQ(s->pgfSetup->tabText(0), show ? QStringLiteral("General") : QString());
        EXPECT_EQ(s->oMarketplace != nullptr, show);
        if (show) {
            EXPECT_EQ(s->pgfSetup->tabText(1), QStringLiteral("Marketplace"));
            // Page 2 counted from 1, which is the tab at index 1. It is activated and the whole
            // set-up page refreshed before the bound text is read.
            s->pgfSetup->setActivePage(2);
            s->refresh();
            EXPECT_EQ(s->oMarketplace->txtMarketplace->text().trimmed(), QStringLiteral("Amazon")) << "bound to bkproduct";
        }
    }
}

// Takes pictures and compares nothing, so it fails only if a panel cannot be made or a helper
// reports an error. The row fills enough fields to give the drawing some content.
TEST_F(Pages, PagesDrawn)
{
    product(10, {"oem", "upc", "availability", "availabilityDescByDate", "keywords", "condition"},
            {Value("Acme"), Value("0123456789"), Value("preorder"), Value(true), Value("boots, leather"), Value("New")});
    oApp->set("lEnableFFLFeatures", Value(true));
    auto h = pagesHost(10);
    auto* s = panel<ctrSetupPage>(*h);
    ASSERT_TRUE(s);
    // The qualified name calls Qt's own show(), whatever the host class may declare under that
    // name; hide() at the end is called the same way.
    h->QWidget::show();
    // Fixed sizes keep the pictures the same size from run to run.
    s->resize(620, 640);
    s->refresh();
    screenshot(s, QStringLiteral("ctrSetupPage"));
    auto* g = panel<ctrGoogle>(*h);
    ASSERT_TRUE(g);
    g->resize(620, 260);
    screenshot(g, QStringLiteral("ctrGoogle"));
    h->QWidget::hide();
}

#include "bkwProductPagesTest.moc"
