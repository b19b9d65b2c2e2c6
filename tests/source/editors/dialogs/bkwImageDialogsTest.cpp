// The image form over one photo row and the family member's image chooser.

#include "containers/ImagePanelsSupport.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwImageDialogs.h"
#include "bkwImagePanels.h"
#include "bkwPhotoCursorAdapter.h"

#include <QFileDialog>
#include <QTest>

using namespace imagetest;
using bk::Value;

namespace {

// Fixture for both image dialogs. It adds to the panel fixture a way to create the form, to run a
// dialog modally and to answer the file picker.
class ImageDialogs : public ImagePanels {
protected:
    // The window as it stands, into the screenshots folder.
    static void grabInto(QWidget* w, const QString& name)
    {
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(w->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // The image form made as the panels make it.
    bkwImageForm* form(ImageHost& h, const char* action)
    {
        // The creation values are the host's photo cursor, the action and the product key 7. The
        // cast gives null when the factory made nothing or something else, which the tests check
        // before going on.
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkwImageForm"), {}, {},
                                                     {QVariant::fromValue<QObject*>(h.photos()), QString::fromLatin1(action), qlonglong(7)});
        return qobject_cast<bkwImageForm*>(o);
    }
    static void showModal(QObject* dialog) { bk::QObjectAdapter::invoke(dialog, "show", {Value(int64_t(1))}); }
    // Arms the answer for the next file picker, so it must be called before the action that opens
    // one. The watcher is kept in s_answer because it has to outlive this call; a second call
    // replaces it. An empty path dismisses the picker.
    static void answerFileDialog(const QString& file)
    {
        s_answer = std::make_unique<bk::test::WhenShown<QFileDialog>>([file](QFileDialog* d) {
            if (file.isEmpty()) return d->reject();
            // The directory comes first, because the file is then selected by its bare name within
            // it.
            d->setDirectory(QFileInfo(file).path());
            d->selectFile(QFileInfo(file).fileName());
            // QFileDialog makes accept protected, while QDialog has it public; the cast reaches
            // the same virtual method.
            static_cast<QDialog*>(d)->accept();
        });
    }
    void TearDown() override
    {
        // The watcher is static and would otherwise stay armed into the next test.
        s_answer.reset();
        ImagePanels::TearDown();
    }
    static inline std::unique_ptr<bk::test::WhenShown<QFileDialog>> s_answer;
};

TEST_F(ImageDialogs, TheImageFormOffersWhatTheStoreSupports)
{
    plantPhotos(1);
    // A blank image source leaves the form without a file, which is what keeps OK disabled further
    // down.
    store().exec("update photo set imageSource = '' where pk = 21");
    // The picker is there when either multi or plugin is on, the zoom box goes away with multi,
    // and hover and ratio each control their own row. The caption drops "Alternate" only for
    // multi.
    const struct {
        bool multi, plugin, hover, ratio;
        bool picker, zoom;
        const char* caption;
    } cases[] = {
        {false, false, false, false, false, true, "Add/Edit Alternate Image"},
        {false, true, true, true, true, true, "Add/Edit Alternate Image"},
        {true, false, false, false, true, false, "Add/Edit Image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.multi) + std::to_string(c.plugin) + std::to_string(c.hover) + std::to_string(c.ratio));
        oWebApp->set("lUseMultiImage", Value(c.multi));
        oWebApp->set("lPluginMultipleImage", Value(c.plugin));
        oWebApp->set("lPluginHoverText", Value(c.hover));
        oApp->set("lStandardizeImageRatios", Value(c.ratio));
        // Host and form are made after the four switches are set, since the layout is checked
        // right after creation.
        auto h = imageHost();
        DialogPtr f(form(*h, "edit"));
        ASSERT_TRUE(f);
        auto* dialog = static_cast<bkwImageForm*>(f.get());
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        // isHidden reads the widget's own flag, so it works even while the form is not on screen,
        // where isVisible would be false for everything.
        EXPECT_EQ(!dialog->oGetImageFile->isHidden(), c.picker);
        EXPECT_EQ(!dialog->txtHoverText->isHidden(), c.hover);
        EXPECT_EQ(!dialog->lblHoverText->isHidden(), c.hover);
        EXPECT_EQ(!dialog->chkZoom->isHidden(), c.zoom);
        EXPECT_EQ(!dialog->chkNonStandardAspectRatio->isHidden(), c.ratio);
        // Each hidden row takes its own height plus a gap of 10 off the form. The second case
        // hides nothing and keeps kBaseHeight; the third hides all three rows and is the shortest.
        int expected = bkwImageForm::kBaseHeight;
        if (!c.zoom) expected -= dialog->chkZoom->sizeHint().height() + 10;
        if (!c.hover) expected -= dialog->txtHoverText->sizeHint().height() + 10;
        if (!c.ratio) expected -= dialog->chkNonStandardAspectRatio->sizeHint().height() + 10;
        EXPECT_EQ(dialog->height(), expected);
        // These distances are counted from the bottom edge, so the lower controls move up as the
        // form shrinks. They hold for a hidden check box as well.
        EXPECT_EQ(dialog->chkZoom->y(), expected - 106);
        EXPECT_EQ(dialog->chkNonStandardAspectRatio->y(), expected - 79);
        EXPECT_EQ(dialog->ctrOKCancel->y(), expected - 43);
        EXPECT_FALSE(dialog->ctrOKCancel->cmdOK->isEnabled()) << "no file yet";
        dialog->oGetImageFile->txtGetFile->setText(QStringLiteral("shoe1.jpg"));
        EXPECT_TRUE(dialog->ctrOKCancel->cmdOK->isEnabled());
        dialog->cancel();
        if (c.plugin) grabInto(dialog, QStringLiteral("bkwImageForm"));
    }
}

// While the form waits, the new photo must be neither in the store nor in the way of another
// writer. OK then adds exactly one row for product 7, and Cancel adds none.
TEST_F(ImageDialogs, AnAddedPhotoExistsOnlyAfterOkAndOthersWriteMeanwhile)
{
    const struct {
        const char* what;
        bool ok;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    product(8, {"sku"}, {Value("SH-8")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one store, so the rows of the OK case have to go before the Cancel case
        // counts.
        store().exec("delete from photo");
        auto h = imageHost();
        // Armed before the form is made, because with ADD the picker opens during creation.
        answerFileDialog(picks + QStringLiteral("/a.jpg"));
        DialogPtr f(form(*h, "ADD"));
        ASSERT_TRUE(f);
        auto* dialog = static_cast<bkwImageForm*>(f.get());
        EXPECT_EQ(s_answer->times, 1) << "the picker opens at once";
        EXPECT_EQ(dialog->oGetImageFile->txtGetFile->text(), picks + QStringLiteral("/a.jpg"));
        // 99 is a count the test can't produce: if the callback never ran, the comparison with 0
        // would fail instead of passing by accident. otherSaved starts false for the same reason.
        std::size_t whileOpen = 99;
        bool otherSaved = false;
        bk::test::WhenShown<bkwImageForm> act([&](bkwImageForm* d) {
            whileOpen = storedPhotos().size();
            // Another window writes the catalogue while the form waits.
            bk::DataSession other;
            // This cursor works in its own data session and is released before that session goes
            // out of scope at the end of the callback.
            auto* elsewhere = new bkwPhotoCursorAdapter;
            EXPECT_TRUE(elsewhere->init({QVariant(other.id())}));
            elsewhere->setCParent(QStringLiteral("PRODUCT"));
            elsewhere->setNFK(8);
            elsewhere->query();
            elsewhere->appendBlank();
            elsewhere->replace(QStringLiteral("imageSource"), Value("other.jpg"));
            // The save has to succeed while the form is open, so the form may not hold the store
            // with a half-made row.
            otherSaved = elsewhere->save();
            elsewhere->release();
            press(c.ok ? static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK) : d->ctrOKCancel->cmdCancel);
        });
        showModal(dialog);
        EXPECT_EQ(act.times, 1);
        EXPECT_EQ(whileOpen, 0u);
        EXPECT_TRUE(otherSaved);
        EXPECT_EQ(dialog->lSaved(), c.ok);
        EXPECT_EQ(storedPhotos(8).size(), 1u);
        const auto mine = storedPhotos(7);
        // An ASSERT, because the OK branch reads mine[0].
        ASSERT_EQ(mine.size(), c.ok ? 1u : 0u);
        if (c.ok) {
            const int64_t pk = std::get<0>(mine[0]);
            EXPECT_EQ(storedText("parent", pk), QStringLiteral("PRODUCT"));
            EXPECT_EQ(storedText("imageSource", pk), picks + QStringLiteral("/a.jpg"));
        }
    }
}

TEST_F(ImageDialogs, EditingWritesTheRowAtOkAndTheZoomBoxIsTheThumbnailOnBigCommerce)
{
    const auto keys = plantPhotos(2);
    oWebApp->set("lPluginHoverText", Value(true));
    auto h = imageHost();
    // The form edits the row the host's cursor stands on, so the second photo has to be found
    // before the form is made.
    ASSERT_TRUE(h->photos()->seek(Value(keys[1]), QStringLiteral("pk")));
    DialogPtr f(form(*h, "Edit"));
    ASSERT_TRUE(f);
    auto* dialog = static_cast<bkwImageForm*>(f.get());
    EXPECT_FALSE(dialog->chkZoom->isChecked()) << "the second photo is no thumbnail";
    bk::test::WhenShown<bkwImageForm> act([&](bkwImageForm* d) {
        QTest::keyClicks(d->txtHoverText, QStringLiteral("Side"));
        d->chkZoom->click();
        // Typed text and clicks stay in the form until OK; the store still has the old, empty
        // hover text.
        EXPECT_TRUE(storedText("hoverText", keys[1]).isEmpty()) << "nothing written before OK";
        press(d->ctrOKCancel->cmdOK);
    });
    showModal(dialog);
    EXPECT_TRUE(dialog->lSaved());
    EXPECT_EQ(storedText("hoverText", keys[1]), QStringLiteral("Side"));
    // The zoom box was clicked, but the column that changes is useAsThumbnail. The row is also
    // marked as changed.
    EXPECT_TRUE(stored("photo", "useAsThumbnail", keys[1]).toBool());
    EXPECT_TRUE(stored("photo", "changed", keys[1]).toBool());
}

// Fixture for the image chooser of a family member: family 9 with two photos, rows 31 and 32, and
// a real file for each in the sources folder.
class MemberImages : public ImageDialogs {
protected:
    void SetUp() override
    {
        ImageDialogs::SetUp();
        row("family", {"pk", "name"}, {Value(9), Value("Boots")});
        for (int i = 1; i <= 2; ++i) {
            const QString name = QStringLiteral("fam%1.jpg").arg(i);
            // The file is needed besides the row, as the chooser answers with full paths and the
            // test checks that they exist.
            picture(sources + QLatin1Char('/') + name);
            row("photo", {"pk", "parent", "fk", "ordinal", "imageSource"},
                {Value(int64_t(30 + i)), Value("FAMILY"), Value(9), Value(i), Value(name.toStdString())});
        }
    }
    // The member form's photo cursor, on the family's photos.
    void callerPhotos()
    {
        // The chooser is given no family key; it is this open cursor that tells it whose photos to
        // list. It must therefore be open before chooser() is called and stay open while the
        // dialog is in use.
        m_caller = std::make_unique<bkwPhotoCursorAdapter>();
        ASSERT_TRUE(m_caller->init());
        m_caller->setCParent(QStringLiteral("FAMILY"));
        m_caller->setNFK(9);
        ASSERT_EQ(m_caller->query(), 2);
    }
    bkwModalImageSelection* chooser(const QString& current)
    {
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkwModalImageSelection"), {}, {}, {current});
        return qobject_cast<bkwModalImageSelection*>(o);
    }
    void TearDown() override
    {
        // Closed before the base class takes the store down; as a member it would otherwise live
        // on until the fixture itself is destroyed.
        m_caller.reset();
        ImageDialogs::TearDown();
    }
    std::unique_ptr<bkwPhotoCursorAdapter> m_caller;
};

// Three ways out of the chooser: OK gives the path of the selected row, adding a picture gives the
// path of that picture, and Cancel gives an empty path even though the dialog opened on fam1.jpg.
TEST_F(MemberImages, TheChooserAnswersAFamilyPhotoANewPictureOrNothing)
{
    callerPhotos();
    const struct {
        const char* what;
        std::function<void(bkwModalImageSelection*)> act;
        QString path;
        bool cancelled;
    } cases[] = {
        {"a family photo",
         [](bkwModalImageSelection* d) {
             d->oMultiImage->lstImage->setCurrentRow(1);
             press(d->ctrOKCancel->cmdOK);
         },
         sources + QStringLiteral("/fam2.jpg"), false},
        {"a new WEBP",
         [&](bkwModalImageSelection* d) {
             // The answer is armed just before the button that opens the picker. OK is not pressed
             // here: a picture that was added closes the chooser by itself. The WEBP comes back as
             // a JPG in the imageConvert folder.
             answerFileDialog(picks + QStringLiteral("/d.webp"));
             press(d->oMultiImage->cmdAdd);
         },
         global + QStringLiteral("/imageConvert/d.jpg"), false},
        {"Cancel", [](bkwModalImageSelection* d) { press(d->ctrOKCancel->cmdCancel); }, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogPtr d(chooser(QStringLiteral("fam1.jpg")));
        ASSERT_TRUE(d);
        auto* dialog = static_cast<bkwModalImageSelection*>(d.get());
        // A bare file name from the caller is resolved to its full path in the sources folder.
        EXPECT_EQ(dialog->cPhotoPath(), sources + QStringLiteral("/fam1.jpg"));
        EXPECT_EQ(dialog->oMultiImage->lstImage->count(), 2);
        bk::test::WhenShown<bkwModalImageSelection> act([&](bkwModalImageSelection* shown) {
            if (std::string(c.what) == "Cancel") grabInto(shown, QStringLiteral("bkwModalImageSelection"));
            c.act(shown);
        });
        showModal(dialog);
        EXPECT_EQ(act.times, 1);
        EXPECT_EQ(dialog->cPhotoPath(), c.path);
        EXPECT_EQ(dialog->lCancelled(), c.cancelled);
        EXPECT_TRUE(dialog->lHideOnClose()) << "alive for the caller until it lets go";
        if (!c.path.isEmpty()) EXPECT_TRUE(QFileInfo::exists(c.path));
    }
    // The adding case ran in between, so a count of 2 shows that the chooser does not append to
    // the caller's cursor.
    EXPECT_EQ(m_caller->reccount(), 2) << "the caller's photo cursor is its own";
}

TEST_F(MemberImages, TheCallersPictureStaysInViewAndAFamilyWithoutPhotosOffersTheAddButton)
{
    {
        callerPhotos();
        DialogPtr d(chooser(picks + QStringLiteral("/a.jpg")));
        auto* dialog = static_cast<bkwModalImageSelection*>(d.get());
        // This picture belongs to no photo row of the family, so the preview has to take it from
        // the path it was given.
        EXPECT_EQ(dialog->oMultiImage->imgPreview->picture(), picks + QStringLiteral("/a.jpg"));
        EXPECT_EQ(dialog->oMultiImage->cmdAdd->text(), QStringLiteral("&Add new member image"));
        EXPECT_TRUE(dialog->oMultiImage->cmdRemove->isHidden());
        EXPECT_TRUE(dialog->oMultiImage->chkThumbnail->isHidden());
        // Ends the first half's cursor. The two family rows stay in the store, but with no cursor
        // open on them the next chooser lists nothing.
        m_caller.reset();
    }
    {
        DialogPtr d(chooser(QString()));
        auto* dialog = static_cast<bkwModalImageSelection*>(d.get());
        EXPECT_TRUE(dialog->cPhotoPath().isEmpty());
        EXPECT_EQ(dialog->oMultiImage->lstImage->count(), 0);
        // With an empty list, adding a picture is the way left to choose one, so the button must
        // be offered.
        EXPECT_FALSE(dialog->oMultiImage->cmdAdd->isHidden());
    }
}

} // namespace
