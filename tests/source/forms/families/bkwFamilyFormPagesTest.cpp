// The family form's edit page: the pages made where their conditions hold,
// the panels they host and the operations those call on the form, the
// category tree's links, and screenshots of the grid and of every page.

#include "FamilyFormSupport.h"

#include "FieldBinding.h"
#include "ModalDriver.h"
#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkLabelControl.h"
#include "bkwCatalogPickers.h"
#include "bkwCollection.h"
#include "bkwEditor.h"
#include "bkwHtmlEditControl.h"
#include "bkwShippingPanels.h"
#include "bkwImagePanels.h"
#include "bkwProductPages.h"
#include "bkOKCancelButtons.h"
#include "bkContainers.h"
#include "wxMultiImage.h"

namespace {

using namespace familytest;

class FamilyPages : public FamilyFormTest {
protected:
    // The ampersands are kept, so the tests also fix which letter is each tab's shortcut.
    static QStringList tabs(bkwFamilyForm* f)
    {
        QStringList out;
        for (int i = 0; i < f->pgfFamily->count(); ++i) out << f->pgfFamily->tabText(i);
        return out;
    }
};

// `lShowCustomFields` decides whether there is a custom page, and `lUseLinkedCustomFields` just
// which class fills it: linked fields alone add no page. The pages are made with the form, so each
// case sets its flags first and opens a form of its own.
TEST_F(FamilyPages, ThePagesAreMadeWhereTheirConditionsHoldAndStatusIsLast)
{
    catalogue();
    const QStringList first{"&Description", "&Images", "&Price", "&Category", "Se&tup", "Shipping", "&Meta Data"};
    struct Case {
        const char* label;
        bool collections, showCustom, linkedCustom;
        QStringList collection, custom;
        const char* customClass;
    } cases[] = {
        {"neither", false, false, false, {}, {}, nullptr},
        {"linked custom fields without the custom page", false, false, true, {}, {}, nullptr},
        {"collections", true, false, false, {"Co&llection"}, {}, nullptr},
        {"classic custom fields", false, true, false, {}, {"C&ustom"}, "bkwBCCustomText"},
        {"linked custom fields and collections", true, true, true, {"Co&llection"}, {"C&ustom"}, "bkwNewCustomText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        remote->set("lCollectionEnabled", bk::Value(c.collections));
        app.setProperty("lShowCustomFields", c.showCustom);
        app.setProperty("lUseLinkedCustomFields", c.linkedCustom);
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        // The collection page follows the seven fixed ones and the custom page follows Members.
        // With both on that makes 7 + 1 + 2 + 1 + 1 = 12 tabs.
        const QStringList expected = first + c.collection + QStringList{"&Options", "Mem&bers"} + c.custom + QStringList{"Status"};
        EXPECT_EQ(tabs(f), expected);
        // The link cursor comes and goes with the page, so code that uses it must allow for null
        // when collections are off.
        EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkcplink")) != nullptr, c.collections);
        if (c.customClass) EXPECT_STREQ(f->ctrCustom->metaObject()->className(), c.customClass);
        if (c.collections) EXPECT_EQ(f->ctrCollection->property("cParent").toString(), QStringLiteral("FAMILY"));
    }
}

// The three fields are null for the other store, not hidden, so form code has to check them before
// use.
TEST_F(FamilyPages, OrderQuantitiesAndPageTitleAreBigCommercesOnly)
{
    catalogue();
    for (const auto& [store, shown] : {std::pair{"BigCommerce", true}, std::pair{"B2BWave", false}}) {
        SCOPED_TRACE(store);
        app.setProperty("cWebApp", QString::fromLatin1(store));
        bkwFamilyForm* f = openForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->txtOrderQtyMin != nullptr, shown);
        EXPECT_EQ(f->txtOrderQtyMax != nullptr, shown);
        EXPECT_EQ(f->txtPageTitle != nullptr, shown);
        // The sale price is there for both stores, which shows that just the named fields depend
        // on the store.
        EXPECT_NE(f->txtSalePrice, nullptr);
        f->release();
    }
}

// The multi-image flag alone picks the panel class. The plug-in flag keeps the legacy fields and
// adds the alternate images beside them; in the other two cases that panel is null.
TEST_F(FamilyPages, TheImagesPageFollowsTheProfile)
{
    catalogue();
    struct Case {
        const char* label;
        bool multi, plugin;
        const char* images;
        bool alternate;
    } cases[] = {
        {"multi-image", true, false, "wxMultiImage", false},
        {"plug-in multiple images", false, true, "bkwLegacyImageFields", true},
        {"neither", false, false, "bkwLegacyImageFields", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        oWebApp->set("lUseMultiImage", bk::Value(c.multi));
        oWebApp->set("lPluginMultipleImage", bk::Value(c.plugin));
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->ctrImages, nullptr);
        EXPECT_STREQ(f->ctrImages->metaObject()->className(), c.images);
        EXPECT_EQ(f->ctrAltImage != nullptr, c.alternate);
        // The family offers the alternate images no add, edit or remove.
        if (f->ctrAltImage)
            for (auto* b : f->ctrAltImage->findChildren<bkCommandButton*>()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // The one row is the photo that `catalogue` stores for family 12.
        if (c.multi) EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkphoto"))->reccount(), 1);
        f->release();
    }
}

// With the thumbnail blank the photo's name is copied into it; with "kept.jpg" there already, the
// thumbnail stays as it is.
TEST_F(FamilyPages, APickedPhotoFillsOnlyAnEmptyThumbnail)
{
    catalogue();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    auto* legacy = qobject_cast<bkwLegacyImageFields*>(f->ctrImages);
    ASSERT_NE(legacy, nullptr);
    for (const auto& [thumbnailBefore, thumbnailAfter] :
         {std::pair{"", "/pics/new.jpg"}, std::pair{"kept.jpg", "kept.jpg"}}) {
        SCOPED_TRACE(thumbnailBefore);
        legacy->ctrThumbnailImageName->txtGetFile->setText(QString::fromLatin1(thumbnailBefore));
        legacy->ctrPhotoImageName->txtGetFile->setText(QStringLiteral("/pics/new.jpg"));
        // The argument tells which control was changed, and so which other one may be filled.
        f->setOtherImageToMatch(legacy->ctrPhotoImageName);
        EXPECT_EQ(legacy->ctrThumbnailImageName->txtGetFile->text(), QString::fromLatin1(thumbnailAfter));
    }
}

TEST_F(FamilyPages, TheImageRefreshKeepsThePositionOnlyWhileTheRowIsStillThere)
{
    catalogue();
    oWebApp->set("lUseMultiImage", bk::Value(true));
    // Four rows beside the photo from `catalogue` make five, enough for record 3 to have
    // neighbours on both sides.
    for (int n = 2; n <= 5; ++n)
        insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
                  {bk::Value("FAMILY"), bk::Value(12), bk::Value(n), bk::Value("summer.jpg")});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* photo = f->cursorAdapter(QStringLiteral("bkphoto"));
    ASSERT_EQ(photo->reccount(), 5);
    struct Case {
        const char* label;
        bool keep;
        const char* remove; // rows taken away before the refresh
        // The case that deletes rows must stay last, because nothing puts them back.
        int expected;
    } cases[] = {{"the third of five", true, nullptr, 3},
                 {"not asked", false, nullptr, 1},
                 {"two left after removals", true, "delete from photo where fk = 12 and ordinal > 2", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts on record 3. Once two rows are left, that record no longer exists, and
        // the refresh goes to the first row instead of the nearest one, the second.
        photo->goto_(bk::Value(int64_t(3)));
        if (c.remove) store().exec(c.remove, {});
        // The refresh returns the form's own photo cursor, so the pointer taken before it stays
        // valid.
        EXPECT_EQ(f->refreshImageCursor(f->ctrImages, c.keep), photo);
        EXPECT_EQ(photo->recno(), c.expected);
    }
}

// A leading or a closing slash is enough for the storefront address to be put in front, and
// "/shirts" and "shirts/" give the same result with one slash on each side. A full address is
// shown as it stands, and a blank one stays blank instead of showing the bare storefront.
TEST_F(FamilyPages, TheStatusPageShowsTheStorefrontAddress)
{
    catalogue();
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"/shirts", "https://shop.test/shirts/"},
        {"shirts/", "https://shop.test/shirts/"},
        {"shirts", "https://shop.testshirts"},
        {"https://other.test/shirts", "https://other.test/shirts"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Written before the family is opened, because the form takes the address from the row it
        // loads.
        store().exec("update family set url = ?1 where pk = 12", {bk::Value(c.url)});
        bkwFamilyForm* f = editing(12);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->lnkURL, nullptr);
        EXPECT_EQ(f->lnkURL->text(), QString::fromLatin1(c.shown));
        EXPECT_NE(f->cmdCopyURL, nullptr);
        EXPECT_NE(f->cmdAuditLog, nullptr);
        f->release();
    }
}

// Family 12 starts with categories 2 and 4; ticking 3 and unticking 4 must leave 2 and 3 after a
// single save.
TEST_F(FamilyPages, OneSaveAddsTheTickedCategoryAndDeletesTheUnticked)
{
    catalogue();
    link(12, 4, "Garden");
    // The key of the untouched link is kept to show that the save changes just the differences.
    // Deleting all links and adding them again would give the same categories but a new key here.
    const int64_t kept = stored("select pk from catlink where fkParent = 12 and fkCategory = 2").toInt();
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tvCategories->cParent(), QStringLiteral("FAMILY"));
    tick(f, 3, true);
    tick(f, 4, false);
    set(f, "naturalSearchDescription", bk::Value("Summer things"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedLinks(12), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(stored("select pk from catlink where fkParent = 12 and fkCategory = 2").toInt(), kept);
    EXPECT_EQ(storedText("select categoryName from catlink where fkParent = 12 and fkCategory = 3"), "Apparel/Shoes/Boots");
    // The stored count was 1, and `link` did not raise it for the second category, so a 2 can come
    // only from the save counting the links.
    EXPECT_EQ(stored("select categoryCount from family where pk = 12").toInt(), 2);
}

// Cancel in this picker does not mean "leave as it was": it empties both the brand's key and its
// name.
TEST_F(FamilyPages, CancelInTheBrandPickerClearsTheBrandAndTheTemplatesFollow)
{
    catalogue();
    brands({"Acme"});
    store().exec("update family set fkOEM = 1, oem = 'Acme' where pk = 12", {});
    insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value("Acme care"), bk::Value(1)});
    insertRow("textTemplate", {"name", "fkOEM"}, {bk::Value("General"), bk::Value(0)});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* templates = f->cursorAdapter(QStringLiteral("bktexttemplate"));
    // Templates of the family's brand are offered along with those of brand 0, which fit any
    // brand: "Acme care" and "General" make 2. Once the brand is cleared, "General" alone is left.
    EXPECT_EQ(templates->nFilterCount(), 2);
    auto* setup = qobject_cast<ctrSetupPage*>(f->ctrSetup);
    ASSERT_NE(setup, nullptr);
    // Has to be set up before `pickBrand`, which does not return until the picker is closed; the
    // handler presses Cancel as soon as the picker appears.
    bk::test::WhenShown<bkwOEMPicker> person([](bkwOEMPicker* p) { bk::test::press(p->ctrOKCancel->cmdCancel); });
    setup->pickBrand();
    // Guards the checks below: without a picker shown they would say nothing about Cancel.
    EXPECT_EQ(person.times, 1);
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("fkOEM")).toInt(), 0);
    EXPECT_TRUE(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("oem")).toString()).empty());
    EXPECT_EQ(templates->nFilterCount(), 1);
}

TEST_F(FamilyPages, UntickingByDateEmptiesBothDates)
{
    catalogue();
    store().exec("update family set availabilityDescByDate = 1, availabilityDescStartDate = '2026-05-01', "
                 "availabilityDescExpireDate = '2026-06-01' where pk = 12",
                 {});
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    auto* setup = qobject_cast<ctrSetupPage*>(f->ctrSetup);
    ASSERT_NE(setup, nullptr);
    f->pgfFamily->setCurrentWidget(f->pageSetup);
    ASSERT_TRUE(setup->chkAvailabilityDescByDate->isChecked());
    // `click` acts as a user would and sends the clicked signal, which `setChecked` does not. The
    // first click unticks the box and empties the dates.
    setup->chkAvailabilityDescByDate->click();
    for (const char* field : {"availabilityDescStartDate", "availabilityDescExpireDate"})
        EXPECT_TRUE(f->oCursor()->getValue(QString::fromLatin1(field)).isEmpty()) << field;
    // Ticking again does not bring the dates back, which leaves the row in the state that the save
    // has to refuse.
    setup->chkAvailabilityDescByDate->click();
    set(f, "naturalSearchDescription", bk::Value("Summer things"));
    // Earlier messages are dropped, so the comparison below covers just what the save reports.
    services.messages.clear();
    // Ticked again with no dates: the date check refuses.
    EXPECT_FALSE(f->save());
    EXPECT_EQ(services.messages, (QStringList{"You must enter start and expire dates if you select \"By date\""}));
}

// The panels work on whatever alias their host gives them, so the checks look at the bound source:
// each must name `bkfamily`.
TEST_F(FamilyPages, ThePanelsHostedByTheFormEditTheFamily)
{
    catalogue();
    remote->set("lCollectionEnabled", bk::Value(true));
    bkwFamilyForm* f = editing(12);
    ASSERT_NE(f, nullptr);
    // The description panel tells the family form by its name.
    auto* description = qobject_cast<ctrDescriptionPage*>(f->pageDescription->oMember());
    ASSERT_NE(description, nullptr);
    // The property holds a wrapped object, so the Qt object has to be taken out of it before the
    // cast.
    auto* editor = qobject_cast<bkwEditor*>(bk::QObjectAdapter::objectOf(description->pageDescription->property("oEditor")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->controlSource(), QStringLiteral("bkfamily.description"));
    EXPECT_EQ(editor->oEditControl->documentHTML(), QStringLiteral("<p>Summer</p>"));
    // The collection panel offers a family the member type only.
    auto* collection = qobject_cast<bkwCollection*>(f->ctrCollection);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(bk::editors::boundSource(collection->cboGroup), QStringLiteral("bkfamily.fkGroup"));
    QStringList types;
    for (int i = 0; i < collection->cboCollectionType->count(); ++i) types << collection->cboCollectionType->itemText(i);
    // The whole list is compared, so a type offered in addition to "Member" would fail.
    EXPECT_EQ(types, (QStringList{"<none>", "Member"}));
    auto* legacy = qobject_cast<bkwLegacyImageFields*>(f->ctrImages);
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->getAlias(), QStringLiteral("bkfamily"));
    auto* shipping = qobject_cast<ctrShippingMetrics*>(f->ctrShipping);
    ASSERT_NE(shipping, nullptr);
    f->pgfFamily->setCurrentWidget(f->pageShipping);
    EXPECT_EQ(bk::editors::boundSource(shipping->txtWeight), QStringLiteral("bkfamily.weight"));
    auto* setup = qobject_cast<ctrSetupPage*>(f->ctrSetup);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(bk::editors::boundSource(setup->txtUPC), QStringLiteral("bkfamily.upc"));
    // "Digital download" writes the family's type.
    f->pgfFamily->setCurrentWidget(f->pageSetup);
    // The box has no yes/no field of its own here: ticking it stores the word "digital" in `type`.
    setup->chkDigitalDownload->click();
    EXPECT_EQ(bk::catalog::alltrim(f->oCursor()->getValue(QStringLiteral("type")).toString()), "digital");
}

TEST_F(FamilyPages, TheGridAndEveryPageAreDrawn)
{
    catalogue();
    // The optional pages are all switched on, so that the loop below draws the longest set of
    // tabs.
    remote->set("lCollectionEnabled", bk::Value(true));
    app.setProperty("lShowCustomFields", true);
    oWebApp->set("lUseMultiImage", bk::Value(true));
    store().exec("update family set url = '/summer-set', naturalSearchDescription = 'Summer clothes for the beach' "
                 "where pk = 12",
                 {});
    bkwFamilyForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->show();
    // The two sync buttons are shown for the picture of the grid and hidden again before the edit.
    f->cmdSyncImages->show();
    f->cmdSyncQty->show();
    screenshot(f, QStringLiteral("forms_family_grid"));
    f->cmdSyncImages->hide();
    f->cmdSyncQty->hide();
    select(f, 12);
    f->edit();
    // Stops the test before any page is drawn if a page is missing, since the file names below
    // carry the page's position.
    ASSERT_EQ(f->pgfFamily->count(), 12);
    for (int i = 0; i < f->pgfFamily->count(); ++i) {
        f->pgfFamily->setCurrentIndex(i);
        // The file name comes from the tab: the fifth, "Se&tup", gives "forms_family_page05_setup"
        // and the seventh, "&Meta Data", gives "forms_family_page07_meta_data". The number is
        // padded to two digits so that the files sort in tab order.
        QString name = f->pgfFamily->tabText(i).remove(QLatin1Char('&')).toLower();
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        screenshot(f, QStringLiteral("forms_family_page%1_%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(name));
    }
    f->hide();
}

} // namespace
