// The member editor on the family form's member list: the option rows the
// family asks for and the height they leave, the pages, the swap-image box
// and OK's steps, the quantity stamps and the shipping panel's switch.

#include "FamilyFormSupport.h"

#include "DataSession.h"
#include "EditorKit.h"
#include "ModalDriver.h"
#include "RecordingOpener.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkGrid.h"
#include "bkOKCancelButtons.h"
#include "bkwCursorAdapter.h"
#include "bkwFamilyMemberForm.h"
#include "bkwImageDialogs.h"
#include "bkwModalDialog.h"
#include "bkwStockPanels.h"

#include <QFocusEvent>
#include <QImageReader>
#include <QLabel>
#include <QTest>

namespace {

using namespace familytest;

// Keeps the message text of every trace call and drops the other three arguments, so a test can
// look for a whole sentence in the list.
class TracingServices : public RecordingServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList traces;
};

// Fixture for the member editor. It opens a family form through the base fixture, puts the
// members' cursor on one product and builds the editor on that same cursor. Edits therefore land
// in the family form's buffer, which tests read with getValue(), while member() reads what has
// reached the store.
class FamilyMemberForm : public FamilyFormTest {
protected:
    void SetUp() override
    {
        FamilyFormTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so it
        // has to be asked about here before the rest is set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both service objects name the same images folder. Tests list it through services while
        // the code under test runs with tracing installed.
        tracing.imagesFolder = services.imagesFolder;
        bk::AppServices::install(&tracing);
        // The lambda reads the member on each call and captures this, so it must not outlive the
        // fixture. TearDown() clears it for that reason.
        bkwCursorAdapter::setClock([this] { return clock; });
    }
    void TearDown() override
    {
        // The scope was built on a session taken from the family form's cursor, so it ends before
        // the base class takes its own things down.
        m_scope.reset();
        bkwCursorAdapter::setClock(nullptr);
        // The base fixture's services go back in, because tracing is a member of this object and
        // is destroyed with it.
        bk::AppServices::install(&services);
        FamilyFormTest::TearDown();
    }
    // The editor on that member of family 12, made as the family form makes it.
    bkwFamilyMemberForm* editor(const char* sku)
    {
        // A second call in one test reuses the open family form, so changes still in its buffer
        // are there for the next editor. Only startOver() makes the next call open a fresh form.
        if (!m_form) m_form = editing(12);
        if (!m_form) return nullptr;
        bkCursorAdapter* members = m_form->cursorAdapter(QStringLiteral("bkfamilyproduct"));
        // The editor gets the cursor itself, not a key, so the seek decides which member it edits.
        // The check is not fatal: on a wrong sku the test goes on with whatever row the cursor is
        // at.
        EXPECT_TRUE(members->seek(bk::Value(sku), QStringLiteral("sku")));
        // On a later call emplace() ends the previous scope before it starts the new one, so two
        // scopes from this fixture do not overlap.
        m_scope.emplace(members->workSession());
        // The new dialog is made before reset() lets the previous one go. A pointer returned by an
        // earlier call must not be used after this line.
        m_dialog.reset(bk::editors::makeInSession(nullptr, *m_form->privateSession(), QStringLiteral("bkwFamilyMemberForm"),
                                                  {QVariant::fromValue<QObject*>(members)}));
        // Null when the factory made nothing or a dialog of another type, which is why the tests
        // check the result with ASSERT_NE before they use it.
        return qobject_cast<bkwFamilyMemberForm*>(m_dialog.get());
    }
    // Between the cases of a table: the editor and its form gone, the catalogue emptied.
    void startOver()
    {
        m_dialog.reset();
        m_scope.reset();
        if (m_form) m_form->release();
        m_form = nullptr;
        for (const char* t : {"family", "product", "catlink", "category2", "photo"})
            store().exec(std::string("delete from ") + t, {});
    }
    // Takes the raw "column = value, ..." part of an update. The family row must exist, so the
    // tests call it after catalogue(), and before editor() so that the form opens on the changed
    // options.
    void familyOptions(const std::string& sql) { store().exec("update family set " + sql + " where pk = 12", {}); }
    // Reads one product column from the store, so an edit that is still in the form's buffer does
    // not show here. The default pk 1 is MEM-1.
    std::string member(const char* field, int64_t pk = 1)
    {
        return storedText(std::string("select ") + field + " from product where pk = " + std::to_string(pk));
    }
    QStringList imagesInFolder() const { return QDir(services.imagesFolder).entryList(QDir::Files, QDir::Name); }
    static QStringList items(bkCombobox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    TracingServices tracing;
    bk::DateTime clock = bk::DateTime::fromParts(2026, 12, 28, 9, 30, 0);
    bkwFamilyForm* m_form = nullptr;
    DialogPtr m_dialog;
    std::optional<bk::SessionScope> m_scope;
};

// Each case rewrites the family's options and opens a new editor, then compares the visible rows,
// the first list and the height. The "~" before Blue marks a default and must not appear in the
// list, so "Red,~Blue,Green" gives Red, Blue, Green.
TEST_F(FamilyMemberForm, TheFamilyDecidesWhichOptionRowsShowAndTheDialogLeavesNoEmptyRow)
{
    struct Case {
        const char* label;
        std::string options;
        std::vector<bool> rows;
        QStringList firstValues;
    } cases[] = {
        {"three required options", "attribute2Label = 'Size', attribute2Values = 'S,M', attribute2Required = 1, "
                                   "attribute3Label = 'Fit', attribute3Values = 'Slim', attribute3Required = 1",
         {true, true, true}, {"Red", "Blue"}},
        {"Color and Size required, no third", "attribute2Label = 'Size', attribute2Values = 'S,M', attribute2Required = 1",
         {true, true, false}, {"Red", "Blue"}},
        {"Size set but not required", "attribute2Label = 'Size', attribute2Values = 'S,M', attribute2Required = 0",
         {true, false, false}, {"Red", "Blue"}},
        {"the store's default marked", "attribute1Values = 'Red,~Blue,Green'", {true, false, false}, {"Red", "Blue", "Green"}},
        // A row without values to choose is no row: its caption goes with it.
        {"Size required but without values yet", "attribute2Label = 'Size', attribute2Values = '', attribute2Required = 1",
         {true, false, false}, {"Red", "Blue"}},
    };
    // The height with all three rows, taken from the first case and used as the measure for the
    // others. The three-row case therefore has to stay first in the table.
    int threeRows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue();
        familyOptions(c.options);
        bkwFamilyMemberForm* d = editor("MEM-1");
        ASSERT_NE(d, nullptr);
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            // The dialog has not been shown yet, so isVisible() would be false for every child.
            // isHidden() tells whether the row itself was hidden.
            EXPECT_EQ(!d->cboOption[i]->isHidden(), c.rows[i]) << i;
            EXPECT_EQ(!d->lblOption[i]->isHidden(), c.rows[i]) << i;
            shown += c.rows[i];
        }
        EXPECT_EQ(d->visibleOptionRows(), shown);
        EXPECT_EQ(items(d->cboOption[0]), c.firstValues);
        if (shown == 3) threeRows = d->height();
        // Each missing row must take exactly kOptionRow off the height. With Color alone shown is
        // 1, so the dialog is 2 * kOptionRow lower than with three rows.
        EXPECT_EQ(d->height(), threeRows - (3 - shown) * bkwFamilyMemberForm::kOptionRow);
        // The page frame has to shrink along with the dialog, so the 60 pixels outside it stay the
        // same for every number of rows.
        EXPECT_EQ(d->pgfMember->height(), d->height() - 60);
        // One case in the table has two rows, Color and Size, so the caption, the second list and
        // the screenshot are taken from it.
        if (shown == 2) {
            EXPECT_EQ(d->lblOption[1]->text(), QStringLiteral("Size"));
            EXPECT_EQ(items(d->cboOption[1]), (QStringList{"S", "M"}));
            // The qualified name calls QWidget's own show(), whatever the dialog class may declare
            // under that name. The call returns at once, so the test can go on working with the
            // open dialog.
            d->QWidget::show();
            screenshot(d, QStringLiteral("forms_family_member_editor"));
            d->hide();
        }
        startOver();
    }
}

// The chosen text must reach attributeText1 in the members' cursor as soon as the choice is made,
// without OK.
TEST_F(FamilyMemberForm, AChosenValueGoesIntoTheMembersOptionText)
{
    catalogue();
    familyOptions("attribute1Values = 'Red,~Blue,Green'");
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    EXPECT_EQ(d->cboOption[0]->currentText(), QStringLiteral("Red"));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand. Index 2 of Red, Blue, Green is Green.
    emit d->cboOption[0]->activated(2);
    bkCursorAdapter* members = m_form->cursorAdapter(QStringLiteral("bkfamilyproduct"));
    EXPECT_EQ(bk::catalog::alltrim(members->getValue(QStringLiteral("attributeText1")).toString()), "Green");
    d->hide();
}

// The stored name has three trailing spaces that must not reach the caption. The Marketplace page
// has to be missing from the tabs when the setting is off, with the other six in the same order.
// The setting is written before the editor is made.
TEST_F(FamilyMemberForm, TheCaptionNamesTheMemberAndTheMarketplacePageFollowsItsSetting)
{
    for (bool marketplace : {false, true}) {
        SCOPED_TRACE(marketplace);
        catalogue();
        store().exec("update product set name = 'Summer Red   ' where pk = 1", {});
        app.setProperty("lShowMarketplace", marketplace);
        bkwFamilyMemberForm* d = editor("MEM-1");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Family Member: Summer Red"));
        QStringList tabs;
        for (int i = 0; i < d->pgfMember->count(); ++i) tabs << d->pgfMember->tabText(i);
        QStringList expected{"Options", "Image", "Price", "Quantity", "Shipping", "Marketplace", "Status"};
        if (!marketplace) expected.removeAll(QStringLiteral("Marketplace"));
        EXPECT_EQ(tabs, expected);
        EXPECT_FALSE(d->lSaved());
        EXPECT_FALSE(d->lSwapImageUpdated());
        EXPECT_FALSE(d->lSaveQty());
        EXPECT_EQ(d->oCursorObject(), m_form->cursorAdapter(QStringLiteral("bkfamilyproduct")));
        startOver();
    }
}

// Each case puts a text in the swap-image box, presses OK and then checks the dialog's two flags,
// the folder and the stored row. A save empties photoImageName and sets photoChanged; without one
// both keep the values written at the start.
TEST_F(FamilyMemberForm, OkStoresTheMemberOnlyWhenTheSwapImageChanged)
{
    struct Case {
        const char* label;
        // What the box holds at OK: "<new>" a chosen file outside the folder.
        QString box;
        // The two flags part in the last case: a path to a file that has gone empties the stored
        // image, so the member is saved, yet no swap image counts as updated.
        bool saved, swapped;
        // The member's stored swap image afterwards: "<copy>" the copy's name.
        std::string source;
        bool copied;
    } cases[] = {
        {"nothing changed", QStringLiteral("red.jpg"), false, false, "red.jpg", false},
        {"the image removed", QString(), true, true, "", false},
        {"a bare name already in the folder", QStringLiteral("summer.jpg"), false, false, "red.jpg", false},
        {"a new file", QStringLiteral("<new>"), true, true, "<copy>", true},
        {"a file that has gone", QStringLiteral("/no/such/folder/gone.jpg"), true, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue();
        store().exec("update product set photoImageSource = 'red.jpg', photoImageName = 'red-web.jpg', photoChanged = 0 "
                     "where pk = 1",
                     {});
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture is saved outside the images folder, with a space in its name, so a copy is
        // needed to bring it in.
        const QString chosen = QString::fromStdString(dir.file("picked/new red.png"));
        QDir().mkpath(QFileInfo(chosen).path());
        ASSERT_TRUE(picture.save(chosen));
        // Taken before the editor opens, so any extra file found later was made by the dialog.
        const QStringList before = imagesInFolder();
        tracing.traces.clear();
        bkwFamilyMemberForm* d = editor("MEM-1");
        ASSERT_NE(d, nullptr);
        d->QWidget::show();
        EXPECT_EQ(d->txtSwapImage->text(), QStringLiteral("red.jpg"));
        d->txtSwapImage->setText(c.box == QLatin1String("<new>") ? chosen : c.box);
        bk::test::press(d->ctrOKCancel->cmdOK);
        EXPECT_EQ(d->lSaved(), c.saved);
        EXPECT_EQ(d->lSwapImageUpdated(), c.swapped);
        EXPECT_FALSE(d->isVisible());
        const QStringList after = imagesInFolder();
        EXPECT_EQ(after.size(), before.size() + (c.copied ? 1 : 0));
        if (c.copied) {
            // The full name of the copy is not known beforehand. It is the one file that was not
            // in the folder before; only its start, SWAP-FAMILY12, and the kept .png ending are
            // fixed.
            QString copy;
            for (const QString& f : after)
                if (!before.contains(f)) copy = f;
            EXPECT_TRUE(copy.startsWith(QStringLiteral("SWAP-FAMILY12"))) << copy.toStdString();
            EXPECT_TRUE(copy.endsWith(QStringLiteral(".png"))) << copy.toStdString();
            EXPECT_EQ(member("photoImageSource"), copy.toStdString());
            EXPECT_TRUE(tracing.traces.contains(QStringLiteral("Swap image copied from ") + chosen + QStringLiteral(" to ") + copy +
                                                QStringLiteral(" in ") + services.imagesFolder))
                << tracing.traces.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(member("photoImageSource"), c.source);
        }
        EXPECT_EQ(member("photoImageName"), c.saved ? "" : "red-web.jpg");
        EXPECT_EQ(stored("select photoChanged from product where pk = 1").toBool(), c.saved);
        startOver();
        // startOver() does not touch files, so the folder is emptied here. A copy left by one case
        // would otherwise still be there for the next.
        QDir(services.imagesFolder).removeRecursively();
        QDir().mkpath(services.imagesFolder);
    }
}

// A refused text brings the message and empties the box; an accepted one stays exactly as typed, a
// full path included. A bare name is looked up in the images folder, so summer.jpg passes and
// missing.jpg does not.
TEST_F(FamilyMemberForm, LeavingTheImageBoxRefusesAFileThatIsNotThere)
{
    catalogue();
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    struct Case {
        QString text;
        bool refused;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("summer.jpg"), false},
        {QStringLiteral("missing.jpg"), true},
        {services.imagesFolder + QStringLiteral("summer.jpg"), false},
        {QStringLiteral("/no/such/place.jpg"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        tracing.messages.clear();
        d->txtSwapImage->setText(c.text);
        // The event is sent straight to the box, so the test does not depend on the window having
        // the focus. sendEvent() returns after the handler has run, and the message can be checked
        // on the next line.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d->txtSwapImage, &out);
        EXPECT_EQ(tracing.messages, c.refused ? QStringList{QStringLiteral("Image is not found.")} : QStringList{});
        EXPECT_EQ(d->txtSwapImage->text(), c.refused ? QString() : c.text);
    }
    // The preview shows a bare name from the source images folder.
    d->txtSwapImage->setText(QStringLiteral("summer.jpg"));
    ASSERT_NE(d->imgPreview, nullptr);
    EXPECT_FALSE(d->imgPreview->pixmap().isNull());
    // No focus change is sent here: the preview follows the text itself and must drop the old
    // picture when the new name has no file.
    d->txtSwapImage->setText(QStringLiteral("missing.jpg"));
    EXPECT_TRUE(d->imgPreview->pixmap().isNull());
    d->hide();
}

TEST_F(FamilyMemberForm, TheSelectionDialogsPathGoesIntoTheBoxAndCancelKeepsIt)
{
    catalogue();
    // This setting brings up the button that chooses an image, and it is set before the editor is
    // made.
    oWebApp->set("lUseMultiImage", bk::Value(true));
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    EXPECT_FALSE(d->cmdGetImage->isHidden());
    const QString picked = QString::fromStdString(dir.file("picked.png"));
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // Has to exist before chooseSwapImage() is called, because the selection dialog comes and
        // goes within that call. The count of 1 shows that it did open, which an unchanged box
        // after a cancel would not prove.
        bk::test::WhenShown<bkwModalImageSelection> person([&](bkwModalImageSelection* s) {
            if (cancel) return s->cancel();
            s->setCPhotoPath(picked);
            s->ok();
        });
        d->txtSwapImage->setText(QStringLiteral("summer.jpg"));
        d->chooseSwapImage();
        EXPECT_EQ(person.times, 1);
        EXPECT_EQ(d->txtSwapImage->text(), cancel ? QStringLiteral("summer.jpg") : picked);
    }
    d->hide();
}

// Both cases start with summer.jpg in the box. The good picture must be replaced by a JPEG under
// the global path, in imageConvert, with the same base name: blue.WEBP becomes blue.jpg. The
// broken one must give a message and leave summer.jpg.
TEST_F(FamilyMemberForm, AWebpPictureIsTakenAsItsJpegAndOneThatCannotBeReadLeavesTheBoxAsItWas)
{
    catalogue();
    oWebApp->set("lUseMultiImage", bk::Value(true));
    const QString global = QString::fromStdString(dir.file("global/"));
    QDir().mkpath(global);
    tracing.setGlobalPath(global);
    const QString picks = QString::fromStdString(dir.file("picks/"));
    QDir().mkpath(picks);
    QImage picture(12, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // Writing WEBP needs Qt's image plugin for it. Without the plugin save() returns false and the
    // test stops here.
    ASSERT_TRUE(picture.save(picks + QStringLiteral("blue.WEBP"), "WEBP"));
    QFile broken(picks + QStringLiteral("broken.webp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    struct Case {
        const char* label;
        QString picked;
        QString box;
        QStringList messages;
    } cases[] = {
        {"a WEBP picture, its extension in capitals", picks + QStringLiteral("blue.WEBP"),
         global + QStringLiteral("imageConvert/blue.jpg"), {}},
        {"a file that only calls itself WEBP", picks + QStringLiteral("broken.webp"), QStringLiteral("summer.jpg"),
         {QStringLiteral("Unable to convert .webp image.")}},
    };
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tracing.messages.clear();
        d->txtSwapImage->setText(QStringLiteral("summer.jpg"));
        bk::test::WhenShown<bkwModalImageSelection> person([&](bkwModalImageSelection* s) {
            s->setCPhotoPath(c.picked);
            s->ok();
        });
        d->chooseSwapImage();
        EXPECT_EQ(person.times, 1);
        EXPECT_EQ(d->txtSwapImage->text(), c.box);
        EXPECT_EQ(tracing.messages, c.messages);
    }
    // Asks for the format that can really be read, so a WEBP file merely renamed to .jpg would
    // fail.
    EXPECT_EQ(QImageReader(global + QStringLiteral("imageConvert/blue.jpg")).format(), QByteArray("jpeg"));
    // OK then copies the JPEG, not the WEBP, into the source images folder.
    d->txtSwapImage->setText(global + QStringLiteral("imageConvert/blue.jpg"));
    bk::test::press(d->ctrOKCancel->cmdOK);
    EXPECT_TRUE(d->lSaved());
    const std::string copied = member("photoImageSource");
    // rfind() with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(copied.rfind("SWAP-FAMILY12", 0), 0u) << copied;
    EXPECT_EQ(QFileInfo(QString::fromStdString(copied)).suffix(), QStringLiteral("jpg")) << copied;
}

// The second address is two blanks and must count as no address at all.
TEST_F(FamilyMemberForm, TheHelpButtonOpensTheArticleOfItsSettingAndIsHiddenWithoutOne)
{
    QTemporaryDir openerFolder;
    // Takes the opened address for the test to read, so it has to exist before the click. It is
    // declared after its folder and so is destroyed before it.
    bk::test::RecordingOpener opener(openerFolder.path());
    for (const QString& address : {QStringLiteral("https://support.example/member-images"), QStringLiteral("  ")}) {
        SCOPED_TRACE(address.toStdString());
        catalogue();
        app.setProperty("cMemberImageHelpURL", address);
        bkwFamilyMemberForm* d = editor("MEM-1");
        ASSERT_NE(d, nullptr);
        d->QWidget::show();
        // isVisible() also needs the page around the button to be in front, so the Image page is
        // chosen first.
        d->pgfMember->setCurrentWidget(d->pageImage);
        ASSERT_NE(d->cmdHelp, nullptr);
        const bool shown = !address.trimmed().isEmpty();
        EXPECT_EQ(d->cmdHelp->isVisible(), shown);
        if (shown) {
            QTest::mouseClick(d->cmdHelp, Qt::LeftButton);
            EXPECT_EQ(opener.opened(1), QStringList{address});
        }
        d->hide();
        startOver();
    }
}

// The settings and the member decide what the pages offer.
TEST_F(FamilyMemberForm, ThePagesFollowTheSettingsAndTheMember)
{
    // The defaults describe a member with everything switched off, and each case names only what
    // differs from that. A group item opens price and cost but not the quantity; the price and
    // quantity setting opens all three.
    struct Case {
        const char* label;
        bool dropShip = false, qbGroup = false, priceQty = false, ignoreBOQty = false, pluginImages = false;
        const char* keyType = "N";
        // Expected.
        bool dropShipShown = false, priceEnabled = false, quantityEnabled = false, supplierStockShown = false,
             pickerShown = false;
        const char* webKey = "attributeID";
    } cases[] = {
        {.label = "nothing on"},
        {.label = "drop ship on", .dropShip = true, .dropShipShown = true},
        {.label = "a QuickBooks group item", .qbGroup = true, .priceEnabled = true},
        {.label = "prices and quantities kept here", .priceQty = true, .priceEnabled = true, .quantityEnabled = true},
        {.label = "supplier stock shown", .ignoreBOQty = true, .supplierStockShown = true},
        {.label = "the plug-in's multiple images", .pluginImages = true, .pickerShown = true},
        {.label = "text web keys", .keyType = "C", .webKey = "webPKC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue();
        // All the settings are written for every case, also the ones that are off, because
        // startOver() does not reset them.
        remote->set("lDropShipEnabled", bk::Value(c.dropShip));
        app.setProperty("lPriceQtyEnabled", c.priceQty);
        app.setProperty("lShowIgnoreBOQty", c.ignoreBOQty);
        oWebApp->set("lPluginMultipleImage", bk::Value(c.pluginImages));
        oWebApp->set("cWebPKType", bk::Value(c.keyType));
        store().exec(std::string("update product set isQBGroup = ") + (c.qbGroup ? "1" : "0") + " where pk = 1", {});
        bkwFamilyMemberForm* d = editor("MEM-1");
        ASSERT_NE(d, nullptr);
        d->QWidget::show();
        // These controls lie on different pages, most of them not in front, so isHidden() is asked
        // and not isVisible().
        EXPECT_EQ(!d->chkDropShip->isHidden(), c.dropShipShown);
        // The setting decides only whether the box is shown; it stays disabled in every case.
        EXPECT_FALSE(d->chkDropShip->isEnabled());
        EXPECT_EQ(d->txtPrice->isEnabled(), c.priceEnabled);
        EXPECT_EQ(d->txtCost->isEnabled(), c.priceEnabled);
        EXPECT_EQ(d->txtQuantity->isEnabled(), c.quantityEnabled);
        EXPECT_EQ(!d->chkIgnoreBOQty->isHidden(), c.supplierStockShown);
        EXPECT_FALSE(d->chkIgnoreBOQty->isEnabled());
        EXPECT_EQ(d->chkIgnoreBOQty->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(!d->txtSwapImage->isHidden(), c.pickerShown);
        EXPECT_EQ(!d->cmdGetImage->isHidden(), c.pickerShown);
        ASSERT_NE(d->ctrStatus, nullptr);
        EXPECT_EQ(d->ctrStatus->property("cWebPKControlSource").toString(),
                  QStringLiteral("bkfamilyproduct.") + QString::fromLatin1(c.webKey));
        d->hide();
        startOver();
    }
}

// Cancel closes the editor but does not take the typed SKU back. The store still has MEM-1, the
// grid already shows MEM-1B, and the family form's own save() writes it.
TEST_F(FamilyMemberForm, CancelAfterASkuChangeLeavesItInTheGridForTheFamilysSave)
{
    catalogue();
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    d->txtSKU->setText(QStringLiteral("MEM-1B"));
    // setText() does not emit textEdited(), so the signal is sent by hand to run what typing would
    // run.
    emit d->txtSKU->textEdited(QStringLiteral("MEM-1B"));
    bk::test::press(d->ctrOKCancel->cmdCancel);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->lSaved());
    EXPECT_FALSE(d->lSwapImageUpdated());
    EXPECT_EQ(member("sku"), "MEM-1");
    // The editor and its session scope go before the test carries on with the family form alone.
    m_dialog.reset();
    m_scope.reset();
    QStringList shown;
    QAbstractItemModel* grid = m_form->grdMembers->model();
    int column = -1;
    // The column is found by its header, so the test does not depend on the order of the grid's
    // columns.
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->headerData(i, Qt::Horizontal).toString() == QLatin1String("SKU")) column = i;
    ASSERT_GE(column, 0);
    for (int r = 0; r < grid->rowCount(); ++r) shown << grid->data(grid->index(r, column)).toString().trimmed();
    EXPECT_TRUE(shown.contains(QStringLiteral("MEM-1B"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_form->save()) << tracing.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(member("sku"), "MEM-1B");
}

// Three editors follow one another on the same family form without startOver(), so they share the
// member's buffered row. lSaveQty() must begin false in each, although the one before may have
// ended with it true.
TEST_F(FamilyMemberForm, TypingAQuantityStampsItAndABufferChangeRenewsTheStampAtOk)
{
    catalogue();
    app.setProperty("lPriceQtyEnabled", true);
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    bkCursorAdapter* members = m_form->cursorAdapter(QStringLiteral("bkfamilyproduct"));
    EXPECT_TRUE(members->getValue(QStringLiteral("lastQtySave")).isEmpty() ||
                members->getValue(QStringLiteral("lastQtySave")).isNull());
    d->txtQuantity->setText(QStringLiteral("7"));
    emit d->txtQuantity->textEdited(QStringLiteral("7"));
    const bk::Value typed = members->getValue(QStringLiteral("lastQtySave"));
    EXPECT_FALSE(typed.isEmpty() || typed.isNull());
    d->hide();

    // A second dialog on the same member: a buffer change renews the stamp at OK.
    members->replace(QStringLiteral("lastQtySave"), bk::Value());
    bkwFamilyMemberForm* again = editor("MEM-1");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->lSaveQty());
    again->QWidget::show();
    auto* threshold = qobject_cast<bkwThreshold*>(again->ctrThreshold);
    ASSERT_NE(threshold, nullptr);
    // A threshold is changed and not the quantity, so the stamp cannot come from the quantity box.
    threshold->txtThreshold->setText(QStringLiteral("3"));
    emit threshold->txtThreshold->editingFinished();
    bk::test::press(again->ctrOKCancel->cmdOK);
    EXPECT_TRUE(again->lSaveQty());
    const bk::Value renewed = members->getValue(QStringLiteral("lastQtySave"));
    EXPECT_FALSE(renewed.isEmpty() || renewed.isNull());
    bkwFamilyMemberForm* third = editor("MEM-1");
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->lSaveQty());
}

// The last turn goes back to true to show that the panel is disabled again after it was enabled.
// The field in the members' cursor has to follow each press, without OK.
TEST_F(FamilyMemberForm, TheShippingPanelIsEnabledOnlyWithoutTheFamilysMetrics)
{
    catalogue();
    bkwFamilyMemberForm* d = editor("MEM-1");
    ASSERT_NE(d, nullptr);
    d->QWidget::show();
    ASSERT_NE(d->ctrShipping, nullptr);
    for (bool useFamily : {true, false, true}) {
        SCOPED_TRACE(useFamily);
        // A press toggles the box, so it is skipped when the box already has the wanted state. The
        // first turn thus works whatever the member starts with.
        if (d->chkUseFamilyShippingMetrics->isChecked() != useFamily) bk::test::press(d->chkUseFamilyShippingMetrics);
        EXPECT_EQ(d->ctrShipping->isEnabled(), !useFamily);
        bkCursorAdapter* members = m_form->cursorAdapter(QStringLiteral("bkfamilyproduct"));
        EXPECT_EQ(members->getValue(QStringLiteral("useFamilyShippingMetrics")).logical(), useFamily);
    }
    d->hide();
}

} // namespace
