// The product import dialog's own work, without an engine: which options it
// shows for the configured back office and family linking (a hidden option
// is never in force), when OK may be pressed, the question before an
// import, and the settings it remembers in ProductImport.XML.

#include "../customfields/CustomFieldExchangeSupport.h"

#include "Globals.h"
#include "ModalDriver.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkFormMgr.h"
#include "bkGetButton.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkTextBox.h"
#include "bkwImportProducts.h"

#include <QFileDialog>
#include <QRadioButton>

#include <pugixml.hpp>

namespace {

using cfexchangetest::ExchangeTest;
using bk::Value;
using Dialog = std::unique_ptr<bkwImportProducts, bkwDialogRelease>;

// Each test runs on the dialog with the current directory as the application's home, so the dialog
// and the helpers here meet in one ProductImport.XML.
class ImportProducts : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // Must be the same directory settingsFile() looks in; if the two parted, remembered()
        // would find no file and give an empty map.
        services.setAppHome(QDir::currentPath());
        // With these two settings both the push and the skip option are shown, as in the "desktop"
        // case below. A test that needs others sets them before make().
        oApp->set("cPOSSystem", Value("QuickBooks"));
        oApp->set("lAutoLinkFamilies", Value(true));
    }
    // EXPECT_TRUE only records a failure, because ASSERT_TRUE cannot be used in a function that
    // returns a value. Callers therefore assert the result themselves before they use it.
    Dialog make()
    {
        Dialog d(dialog<bkwImportProducts>(QStringLiteral("bkwImportProducts")));
        EXPECT_TRUE(d);
        return d;
    }
    QString settingsFile() const { return QDir::current().filePath(QStringLiteral("ProductImport.XML")); }
    // The remembered settings as the file holds them, element by element.
    std::map<std::string, std::string> remembered() const
    {
        pugi::xml_document doc;
        std::map<std::string, std::string> out;
        // A file that is absent or cannot be parsed, or that has another root, gives an empty map.
        // That differs from a file of empty elements, which gives their names with "".
        if (!doc.load_file(settingsFile().toStdString().c_str())) return out;
        const pugi::xml_node root = doc.child("ProductImport");
        if (!root) return out;
        for (const pugi::xml_node n : root.children()) out[n.name()] = n.text().get();
        return out;
    }
    // isHidden() and not isVisible(): a control in a window that is not on screen is never
    // visible, and several tests look at the controls without showing the dialog.
    static bool shown(QWidget* w) { return !w->isHidden(); }
    static bool okEnabled(bkwImportProducts& d) { return d.ctrOKCancel->cmdOK->isEnabled(); }
};

TEST_F(ImportProducts, AHiddenOptionIsClearedWhateverItsDefaultOrTheRememberedValue)
{
    // The last case is the telling one: the file says "Y", but with auto-linking off the option is
    // hidden, so it must read false. In the two "N" cases the option is shown and keeps the
    // remembered value.
    const struct {
        const char* name;
        const char* backOffice;
        bool autoLink;
        const char* rememberedSkip;
        bool pushShown;
        bool skipShown, skip;
    } cases[] = {
        {"desktop", "QuickBooks", true, "Y", true, true, true},
        {"point of sale", "QuickBooksPOS", true, "N", false, true, false},
        {"online", "QBO", true, "N", false, true, false},
        {"auto-linking off", "QuickBooks", false, "Y", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oApp->set("cPOSSystem", Value(c.backOffice));
        oApp->set("lAutoLinkFamilies", Value(c.autoLink));
        // Written before make(), because the remembered value has to be in place when the dialog
        // is made. Each case replaces the file of the one before.
        file(QStringLiteral("ProductImport.XML"),
             QStringLiteral("<ProductImport><skipfamilyautolink>%1</skipfamilyautolink></ProductImport>")
                 .arg(QString::fromLatin1(c.rememberedSkip))
                 .toUtf8());
        Dialog d = make();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->lInitComplete());
        EXPECT_EQ(shown(d->chkAddProductsToQB), c.pushShown);
        // One column serves both checks: a shown push option must be on, a hidden one off.
        EXPECT_EQ(d->property("lPushProductsToPOS").toBool(), c.pushShown) << "ticked on every opening for the desktop";
        EXPECT_EQ(shown(d->chkSkipAutoLink), c.skipShown);
        EXPECT_EQ(d->property("lSkipFamilyAutoLink").toBool(), c.skip);
        EXPECT_TRUE(d->property("lIgnoreEmptyColumnValues").toBool());
        EXPECT_FALSE(d->property("lImportImages").toBool());
    }
}

TEST_F(ImportProducts, ImageOptionsShowWithImportImagesAndTheFolderOnlyForLocal)
{
    Dialog d = make();
    ASSERT_TRUE(d);
    // Reads the controls anew at each call, in the order source label, source choice, family
    // label, family choice, folder.
    const auto imageControls = [&] {
        return std::vector<bool>{shown(d->lblFrom), shown(d->opgImageLocation), shown(d->lblFamilyMemberImages),
                                 shown(d->opgFamilyImages), shown(d->oImageFolder)};
    };
    EXPECT_EQ(imageControls(), (std::vector<bool>{false, false, false, false, false}));
    d->chkImportImages->click();
    EXPECT_EQ(imageControls(), (std::vector<bool>{true, true, true, true, false})) << "Web is the default";
    // Buttons count from 1: 1 is Web, 2 is Local.
    d->opgImageLocation->button(2)->click();
    EXPECT_EQ(imageControls(), (std::vector<bool>{true, true, true, true, true}));
    // Local is still chosen here, so this shows that the folder needs both conditions: images
    // ticked and Local.
    d->chkImportImages->click();
    EXPECT_EQ(imageControls(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(d->opgFamilyImages->button(1)->text(), QStringLiteral("Set as swap image"));
    EXPECT_EQ(d->opgFamilyImages->button(3)->text(), QStringLiteral("Both"));
    EXPECT_EQ(d->nFamilyImages(), 1);
}

TEST_F(ImportProducts, OkNeedsAFileAndForLocalImagesAFolder)
{
    // Location 1 is Web and 2 is Local. A name of three blanks counts as no name.
    const struct {
        const char* name;
        const char* file;
        bool images;
        int location;
        const char* folder;
        bool enabled;
    } cases[] = {
        {"nothing named", "", false, 1, "", false},
        {"a file", "products.csv", false, 1, "", true},
        {"blanks only", "   ", false, 1, "", false},
        {"web images without a folder", "products.csv", true, 1, "", true},
        {"local images without a folder", "products.csv", true, 2, "", false},
        {"local images with a folder", "products.csv", true, 2, "pictures/", true},
        {"a folder but no file", "", true, 2, "pictures/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d = make();
        ASSERT_TRUE(d);
        // In the order a user goes: each change recomputes the button.
        d->oImportFile->txtGetFile->setValue(QString::fromLatin1(c.file));
        if (c.images) d->chkImportImages->click();
        d->opgImageLocation->button(c.location)->click();
        d->oImageFolder->txtGetDir->setValue(QString::fromLatin1(c.folder));
        EXPECT_EQ(okEnabled(*d), c.enabled);
        // Taking the folder away again closes it for Local only.
        d->oImageFolder->txtGetDir->setValue(QString());
        // With "local images with a folder" the button was on, and images with location 2 make
        // this true && !true, so it must go off. With "web images without a folder" it is true &&
        // !false, so it stays on.
        EXPECT_EQ(okEnabled(*d), c.enabled && !(c.images && c.location == 2));
    }
}

// Opened as the File menu opens it, through the form manager: No to the
// question keeps the dialog with its entries, and nothing is remembered.
TEST_F(ImportProducts, NoToTheQuestionKeepsTheDialogAndRemembersNothing)
{
    // Starting without the file proves that the settings read at the end were written during this
    // test.
    ASSERT_FALSE(QFileInfo::exists(settingsFile()));
    // The form manager makes forms through the application's factory.
    bk::GlobalScope factory("oFactory", bk::QObjectAdapter::wrap(&bkObjectFactory::instance()));
    // Declared after the factory scope, so it is destroyed first and the factory outlasts it.
    bkFormMgr forms;
    forms.init();
    services.answerYes = false;
    bool stillShown = false, acted = false;
    QString typed;
    bk::test::WhenShown<bkwImportProducts> act([&](bkwImportProducts* d) {
        d->oImportFile->txtGetFile->setValue(QDir::current().filePath(QStringLiteral("products.csv")));
        bk::test::press(d->ctrOKCancel->cmdOK);
        // Read between OK and Cancel: after the No the dialog must still be on screen, and only
        // the Cancel below closes it.
        stillShown = d->isVisible();
        typed = d->cImportFile();
        bk::test::press(d->ctrOKCancel->cmdCancel);
        // Set last, so the waiting loop ends only when both presses are done and the captured
        // values are final.
        acted = true;
    });
    QPointer<QObject> opened(forms.openForm(QStringLiteral("bkwImportProducts")));
    // The act is queued behind the show: it is waited for, not the show.
    for (int guard = 0; guard < 100000 && !acted; ++guard) QCoreApplication::processEvents();
    // The loop gives up after 100000 rounds, so a dialog that never appears fails here instead of
    // hanging the test.
    ASSERT_TRUE(acted);
    EXPECT_EQ(act.times, 1);
    EXPECT_EQ(services.questions, QStringList{QStringLiteral("This process will import ") + typed +
                                               QStringLiteral(" as products.\r\n\r\nDo you wish to continue?")});
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(typed, QDir::current().filePath(QStringLiteral("products.csv")));
    // The file written at the dialog's making holds the defaults.
    EXPECT_EQ(remembered(), (std::map<std::string, std::string>{{"imagefolder", ""}, {"importfile", ""}, {"skipfamilyautolink", "N"}}));
    forms.closeAll();
    // Objects given to deleteLater() go only when this event is delivered. Delivering it here lets
    // them go while the form manager and the factory still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A confirmed import remembers the file, the folder and the skip option,
// also when the import could not start (no engine in this program: the
// dialog comes back with its entries); the next opening shows them, and
// the other options from their defaults.
TEST_F(ImportProducts, AConfirmedImportIsRememberedForTheNextOpening)
{
    // The ampersand must be escaped in the XML and come back whole, and the blanks inside the name
    // must survive the trimming. Neither this file nor the folder is created: the dialog takes
    // their names as typed.
    const QString csv = QDir::current().filePath(QStringLiteral("a & b.csv"));
    const QString pictures = QDir::current().filePath(QStringLiteral("pictures")) + QLatin1Char('/');
    {
        // The block releases this dialog before the next is made, so the second opening cannot
        // lean on a living first one.
        Dialog d = make();
        ASSERT_TRUE(d);
        bool backAgain = false;
        bk::test::WhenShown<bkwImportProducts> act([&](bkwImportProducts* shownDialog) {
            // The second showing is the return after the failed start. It has to be cancelled, or
            // show() below would not come back.
            if (act.times > 1) {
                backAgain = true;
                return bk::test::press(shownDialog->ctrOKCancel->cmdCancel);
            }
            // The two leading blanks must be gone later: both cImportFile() and the remembered
            // file are compared with the plain path.
            shownDialog->oImportFile->txtGetFile->setValue(QStringLiteral("  ") + csv);
            shownDialog->chkImportImages->click();
            shownDialog->opgImageLocation->button(2)->click();
            shownDialog->opgFamilyImages->button(3)->click();
            shownDialog->oImageFolder->txtGetDir->setValue(pictures);
            shownDialog->chkSkipAutoLink->click();
            // This option is on by default, so the click turns it off. The next opening finds it
            // on again, which shows that it is not remembered.
            shownDialog->chkIgnoreEmptyColumns->click();
            bk::test::press(shownDialog->ctrOKCancel->cmdOK);
        });
        d->show(1);
        EXPECT_TRUE(backAgain) << "no engine: the dialog is shown again";
        EXPECT_EQ(d->cImportFile(), csv);
        EXPECT_EQ(d->nFamilyImages(), 3);
    }
    // The whole map is compared, so an extra element, such as one for the image source, would fail
    // as well.
    EXPECT_EQ(remembered(), (std::map<std::string, std::string>{
                                {"imagefolder", pictures.toStdString()}, {"importfile", csv.toStdString()}, {"skipfamilyautolink", "Y"}}));

    Dialog again = make();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->cImportFile(), csv);
    EXPECT_EQ(again->cImageFolder(), pictures);
    EXPECT_TRUE(again->lSkipFamilyAutoLink());
    // Images were ticked, with Local and Both chosen, in the first dialog; here they are back to
    // off, 1 and 1.
    EXPECT_FALSE(again->lImportImages());
    EXPECT_TRUE(again->lIgnoreEmptyColumnValues());
    EXPECT_EQ(again->nImageLocation(), 1);
    EXPECT_EQ(again->nFamilyImages(), 1);
    // The remembered file name alone is enough for OK, with nothing typed.
    EXPECT_TRUE(okEnabled(*again));
}

// "...": the file dialog starts in the folder of the typed path, and the
// program's current folder is the one it was before, afterwards.
TEST_F(ImportProducts, TheFileDialogStartsInTheTypedPathsFolder)
{
    // The current directory belongs to the whole process, so a change left behind would also move
    // what later relative paths point to.
    const QString before = QDir::currentPath();
    QDir().mkpath(QStringLiteral("exports"));
    Dialog d = make();
    ASSERT_TRUE(d);
    d->oImportFile->txtGetFile->setValue(QDir::current().filePath(QStringLiteral("exports/products.csv")));
    QString startedIn, title;
    // Set up before the click, because the file dialog is up while click() is still running;
    // reject() ends it without choosing a file.
    bk::test::WhenShown<QFileDialog> act([&](QFileDialog* files) {
        startedIn = files->directory().absolutePath();
        title = files->windowTitle();
        files->reject();
    });
    d->oImportFile->cmdGetFile->click();
    EXPECT_EQ(act.times, 1);
    // Built from the directory noted at the start, so the check holds even if the current one had
    // moved.
    EXPECT_EQ(startedIn, QDir(before).filePath(QStringLiteral("exports")));
    EXPECT_EQ(title, QStringLiteral("Import Products"));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(d->oImageFolder->cmdGetDir->property("cCaption").toString(), QStringLiteral("Import Products"));
}

// Local is chosen so that the folder is in the picture along with the other image options. The
// paths are only text to draw, as OK is never pressed.
TEST_F(ImportProducts, TheDialogIsDrawnWithItsImageOptions)
{
    Dialog d = make();
    ASSERT_TRUE(d);
    d->oImportFile->txtGetFile->setValue(QStringLiteral("/data/exports/products.csv"));
    d->chkImportImages->click();
    d->opgImageLocation->button(2)->click();
    d->oImageFolder->txtGetDir->setValue(QStringLiteral("/data/pictures/"));
    screenshot(d.get(), QStringLiteral("exchange-bkwImportProducts"));
}

} // namespace
