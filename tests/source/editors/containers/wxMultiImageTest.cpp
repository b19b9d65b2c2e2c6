// The image list of the product editor: adding through the file dialog and
// by dropping files, the copies in the source folder, the thumbnails, the
// order the editor's Save writes, removal with the thumbnail passed on, the
// thumbnail choice and the description.

#include "ImagePanelsSupport.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkImageX.h"
#include "bkShape.h"
#include "bkTextBox.h"
#include "wxMultiImage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

using namespace imagetest;
using bk::Value;

namespace {

class MultiImage : public ImagePanels {
protected:
    // Gives the panel its parent kind first and then the host's photo table, from which setupList
    // fills the list. The page owns the panel, so the tests do not delete it.
    wxMultiImage* panel(ImageHost& h)
    {
        auto* p = new wxMultiImage(h.bkPage2);
        EXPECT_TRUE(p->init());
        p->setProperty("cParent", QStringLiteral("Product"));
        EXPECT_TRUE(p->setupList(h.photos()));
        return p;
    }
    // Reads the keys from the list items, not from the table, so it shows the order on screen even
    // before a save.
    static std::vector<qint64> listed(const wxMultiImage* p)
    {
        std::vector<qint64> keys;
        for (int i = 0; i < p->lstImage->count(); ++i) keys.push_back(wxMultiImage::itemKey(p->lstImage->item(i)));
        return keys;
    }
    // The caller owns the returned object; the tests hold it in a unique_ptr, as add2List gets
    // only a plain pointer.
    static QMimeData* files(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : paths) urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        return data;
    }
    // Changes the current row as a click would, so the panel's reactions to a new selection run
    // too. A key that is not in the list leaves the selection as it was.
    void select(wxMultiImage* p, qint64 key)
    {
        for (int i = 0; i < p->lstImage->count(); ++i)
            if (wxMultiImage::itemKey(p->lstImage->item(i)) == key) p->lstImage->setCurrentRow(i);
    }
};

TEST_F(MultiImage, ChosenFilesBecomeCopiedPhotosWithThumbnailsAndARefusedTypeAsksAgain)
{
    auto h = imageHost();
    auto* p = panel(*h);
    // One answer only: the first showing returns three files, and the second finds no answer left.
    ScriptedFileDialog::answers.push_back({picks, {"a.jpg", "notes.txt", "b.png"}});
    press(p->cmdAdd);

    EXPECT_EQ(ScriptedFileDialog::shows, 2) << "the dialog opens again after the refusal; the second is cancelled";
    EXPECT_EQ(ScriptedFileDialog::titles, (QStringList{"Select image(s)", "Select image(s)"}));
    EXPECT_EQ(ScriptedFileDialog::filters.first(), QStringLiteral("Images|*.bmp;*.jpg;*.gif;*.jpeg;*.png;*.tif;*.tiff;*.webp"));
    EXPECT_TRUE(ScriptedFileDialog::lastMulti);
    // The refused file does not hold up the others: a.jpg and b.png are still added, as the two
    // stored photos show.
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("File type(s) not allowed: txt")});

    const auto photos = storedPhotos();
    ASSERT_EQ(photos.size(), 2u);
    // The list follows the stored order, with the first chosen file on top.
    EXPECT_EQ(listed(p), (std::vector<qint64>{std::get<0>(photos[0]), std::get<0>(photos[1])}));
    for (const auto& [pk, ordinal, thumb] : photos) {
        SCOPED_TRACE(pk);
        const QString name = storedText("imageSource", pk);
        // The row holds a bare file name without a path, and the file itself lies in the source
        // folder.
        EXPECT_FALSE(name.contains(QLatin1Char('/'))) << "copied into the source folder: " << name.toStdString();
        // The copy gets a new name; the chosen files were called a.jpg and b.png.
        EXPECT_TRUE(name.startsWith(QStringLiteral("Red-shoe-SH-7"))) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(sources + QLatin1Char('/') + name));
        // The thumbnail file is named after the photo's key, so the key must be known before the
        // file can be written.
        const QImage thumbnail(resized + QStringLiteral("/image%1-thumb.jpg").arg(pk));
        ASSERT_FALSE(thumbnail.isNull());
        // The longer side decides: 120 becomes 50, and 80 * 50 / 120 = 33.3 becomes 33.
        EXPECT_EQ(thumbnail.size(), QSize(50, 33)) << "120 by 80 fitted into 50 by 50";
        // Ordinals count from 1 and list rows from 0.
        EXPECT_FALSE(p->lstImage->item(int(ordinal - 1))->icon().isNull());
    }
    EXPECT_EQ(hostText(*h, "bkproduct", "imageCount"), QStringLiteral("2"));
    // The tool is the panel's own for other sizes again.
    auto* tool = p->findChild<bkImageX*>();
    // The same tool makes the small thumbnails. Its limits must go back to 800 by 600 and its
    // image type must be emptied, or the next picture would be handled as a thumbnail.
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->maxWidth(), 800);
    EXPECT_EQ(tool->maxHeight(), 600);
    EXPECT_TRUE(tool->property("cImageType").toString().isEmpty());
}

TEST_F(MultiImage, AWebpPictureEndsAsAJpegCopyWhetherChosenOrDropped)
{
    const struct {
        const char* how;
        bool dropped;
    } cases[] = {{"chosen", false}, {"dropped", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The rows outlive a round of the loop, so they are removed before the next host reads
        // them.
        store().exec("delete from photo");
        auto h = imageHost();
        auto* p = panel(*h);
        if (c.dropped) {
            std::unique_ptr<QMimeData> data(files({picks + QStringLiteral("/d.webp")}));
            // The dropped files are handed straight to the method, without a real drag.
            p->add2List(data.get());
        } else {
            ScriptedFileDialog::answers.push_back({picks, {"d.webp"}});
            p->addPhoto(QStringLiteral("add"));
            // Converted before its row was made: the conversion lies in the global folder.
            EXPECT_TRUE(QFileInfo::exists(global + QStringLiteral("/imageConvert/d.jpg")));
        }
        const auto photos = storedPhotos();
        ASSERT_EQ(photos.size(), 1u);
        const QString name = storedText("imageSource", std::get<0>(photos[0]));
        // The ending alone proves little, so the file is also opened: the reader must recognise
        // the content as JPEG, and read() must decode it in full.
        EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg"))) << name.toStdString();
        QImageReader reader(sources + QLatin1Char('/') + name);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_FALSE(reader.read().isNull());
    }
}

TEST_F(MultiImage, DroppedFilesAddPhotosUnlessTheListTakesNone)
{
    const struct {
        const char* what;
        bool dontAdd;
        std::size_t added;
        QStringList messages;
    } cases[] = {
        {"a refused type named once", false, 1, {QStringLiteral("File type(s) not allowed: txt")}},
        {"lDontAdd2List", true, 0, {}},
    };
    // A second text file, so that two files of the same refused type are dropped and the type must
    // still be named only once.
    QFile::copy(picks + QStringLiteral("/notes.txt"), picks + QStringLiteral("/more.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the rounds, so they are cleared for an exact comparison.
        services.messages.clear();
        store().exec("delete from photo");
        auto h = imageHost();
        auto* p = panel(*h);
        p->setProperty("lDontAdd2List", c.dontAdd);
        // The allowed picture lies between two refused files: the refusal before it must not end
        // the work, and the one after it must not undo it. One photo of three files is added.
        std::unique_ptr<QMimeData> data(
            files({picks + QStringLiteral("/notes.txt"), picks + QStringLiteral("/a.jpg"), picks + QStringLiteral("/more.txt")}));
        p->add2List(data.get());
        EXPECT_EQ(storedPhotos().size(), c.added);
        EXPECT_EQ(std::size_t(p->lstImage->count()), c.added);
        EXPECT_EQ(services.messages, c.messages);
        EXPECT_EQ(ScriptedFileDialog::shows, 0) << "a drop never opens the dialog";
    }
}

TEST_F(MultiImage, TheEditorsSaveNumbersThePhotosByTheirPlaceInTheList)
{
    // The photos are planted with ordinals 1 to 3, and the first carries the thumbnail flag.
    const auto keys = plantPhotos(3);
    auto h = imageHost();
    auto* p = panel(*h);
    ASSERT_EQ(listed(p), (std::vector<qint64>{keys[0], keys[1], keys[2]}));
    // The third thumbnail dragged to the top.
    QListWidgetItem* third = p->lstImage->takeItem(2);
    // takeItem hands the item over to the caller and insertItem gives it back to the list. Only
    // the place on screen changes; the stored ordinals stay until the save.
    p->lstImage->insertItem(0, third);
    ASSERT_TRUE(h->save());
    oApp->set("lAllowThumbnailSelect", Value(false));
    // The third photo gets ordinal 1 and the others move down by one. The flag stays with keys[0],
    // now in second place. The setting is changed only after the save, so it has no part in this
    // result.
    EXPECT_EQ(storedPhotos(), (std::vector<std::tuple<int64_t, int64_t, bool>>{
                                  {keys[2], 1, false}, {keys[0], 2, true}, {keys[1], 3, false}}))
        << "with the choice of thumbnails on, the flag stays where the user put it";
}

TEST_F(MultiImage, RemovingAPhotoPassesTheThumbnailOn)
{
    const struct {
        const char* what;
        int photos;
        int removed; // index of the planted photo removed
        // The rows expected after the removal, as key, ordinal and thumbnail flag. Without 21, the
        // flag passes to 22 and the ordinals close up to 1 and 2. Without 22, the flag stays on 21
        // and only 23 moves, from 3 to 2.
        std::vector<std::tuple<int64_t, int64_t, bool>> left;
    } cases[] = {
        {"the thumbnail", 3, 0, {{22, 1, true}, {23, 2, false}}},
        {"another photo", 3, 1, {{21, 1, true}, {23, 2, false}}},
        {"the last photo", 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().exec("delete from photo");
        const auto keys = plantPhotos(c.photos);
        auto h = imageHost();
        auto* p = panel(*h);
        EXPECT_FALSE(p->cmdRemove->isHidden()) << "the host allows deleting";
        select(p, keys[std::size_t(c.removed)]);
        // The file must exist beforehand, or its absence at the end would prove nothing.
        ASSERT_TRUE(QFileInfo::exists(wxMultiImage::thumbnailFile(keys[std::size_t(c.removed)])));
        press(p->cmdRemove);
        // No save of the host comes before this: a removal reaches the stored rows at once, unlike
        // a change of order.
        EXPECT_EQ(storedPhotos(), c.left);
        EXPECT_EQ(std::size_t(p->lstImage->count()), c.left.size());
        EXPECT_FALSE(QFileInfo::exists(wxMultiImage::thumbnailFile(keys[std::size_t(c.removed)])));
        // The copy in the source folder goes too. The file names count from 1, so the photo with
        // index 0 is shoe1.jpg.
        EXPECT_FALSE(QFileInfo::exists(sources + QStringLiteral("/shoe%1.jpg").arg(c.removed + 1)));
    }
}

TEST_F(MultiImage, RemoveWithoutAPhotoTableSaysItFailed)
{
    auto h = imageHost();
    auto* p = new wxMultiImage(h->bkPage2);
    // Without a table the set-up reports failure, and a removal afterwards ends in a message and
    // false.
    EXPECT_FALSE(p->setupList(nullptr));
    EXPECT_FALSE(p->removePhoto());
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Remove failed.")});
}

TEST_F(MultiImage, TheThumbnailBoxFollowsTheSettingAndChoosesThroughThePhotoTable)
{
    const auto keys = plantPhotos(3);
    {
        // Set before the host and the panel are made, since the panel hides or shows the box by
        // it. The block ends this host before the second one reads the saved rows.
        oApp->set("lAllowThumbnailSelect", Value(false));
        auto h = imageHost();
        auto* p = panel(*h);
        EXPECT_TRUE(p->chkThumbnail->isHidden());
        QListWidgetItem* third = p->lstImage->takeItem(2);
        p->lstImage->insertItem(0, third);
        ASSERT_TRUE(h->save());
        // Here the flag follows the order: it leaves keys[0] and goes to keys[2], the photo
        // dragged to the top.
        EXPECT_EQ(storedPhotos(), (std::vector<std::tuple<int64_t, int64_t, bool>>{
                                      {keys[2], 1, true}, {keys[0], 2, false}, {keys[1], 3, false}}))
            << "without the choice, ordinal 1 is the thumbnail";
    }
    oApp->set("lAllowThumbnailSelect", Value(true));
    auto h = imageHost();
    auto* p = panel(*h);
    EXPECT_FALSE(p->chkThumbnail->isHidden());
    // After the first part the stored order is keys[2], keys[0], keys[1], so the photo selected at
    // the start is keys[2], which holds the flag.
    EXPECT_TRUE(p->chkThumbnail->isChecked()) << "the first photo is the thumbnail";
    EXPECT_FALSE(p->chkThumbnail->isEnabled()) << "a thumbnail is changed by choosing another";
    select(p, keys[1]);
    EXPECT_FALSE(p->chkThumbnail->isChecked());
    ASSERT_TRUE(p->chkThumbnail->isEnabled());
    // The choice is stored by the click itself, without a save, and the box locks because the
    // selected photo is now the thumbnail.
    p->chkThumbnail->click();
    EXPECT_FALSE(p->chkThumbnail->isEnabled());
    int flagged = 0;
    for (const auto& [pk, ordinal, thumb] : storedPhotos()) {
        if (thumb) ++flagged;
        // Each row is checked, so the old thumbnail must have lost its flag as well as the new one
        // gained it.
        EXPECT_EQ(thumb, pk == keys[1]) << pk;
    }
    EXPECT_EQ(flagged, 1);
}

TEST_F(MultiImage, ADescriptionIsStoredOnThePhotoItWasTypedFor)
{
    const auto keys = plantPhotos(2);
    auto h = imageHost();
    auto* p = panel(*h);
    // Setting up the list selects the first photo, so its description is already in the box.
    EXPECT_EQ(p->txtDescription->text(), QStringLiteral("photo 1"));
    p->txtDescription->setText(QStringLiteral("Side view"));
    // Moving to another photo stores the text. It must be written under the photo being left
    // before the box takes the new one's description; otherwise "Side view" would land on the
    // second photo or be lost.
    select(p, keys[1]);
    EXPECT_EQ(storedText("description", keys[0]), QStringLiteral("Side view"));
    EXPECT_EQ(storedText("description", keys[1]), QStringLiteral("photo 2"));
    EXPECT_EQ(p->txtDescription->text(), QStringLiteral("photo 2"));
}

TEST_F(MultiImage, ThePreviewShowsTheSelectedPhotoItsSizeAndGivesItsPath)
{
    const auto keys = plantPhotos(2);
    auto h = imageHost();
    auto* p = panel(*h);
    // The qualified call runs QWidget's own show, whatever the host declares under that name.
    h->QWidget::show();
    select(p, keys[1]);
    const QString file = sources + QStringLiteral("/shoe2.jpg");
    EXPECT_EQ(p->imgPreview->picture(), file);
    EXPECT_FALSE(p->imgPreview->isHidden());
    // The drop area and the preview take turns: with a photo selected the area is hidden.
    EXPECT_TRUE(p->shpImage->isHidden());
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the tip can be read on the next line.
    QApplication::sendEvent(p->imgPreview, &enter);
    // Height comes before width.
    EXPECT_EQ(p->imgPreview->toolTip(), QStringLiteral("80 h x 140 w"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p->imgPreview, &leave);
    // The size is shown only while the pointer is over the picture.
    EXPECT_TRUE(p->imgPreview->toolTip().isEmpty());
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(p->imgPreview, &right);
    // A right click copies the full path of the file, not the bare name kept in the row.
    EXPECT_EQ(QApplication::clipboard()->text(), file);
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Image path added to clipboard")});
    h->QWidget::hide();
}

TEST_F(MultiImage, AnEmptyPanelStillOffersItsDropArea)
{
    auto h = imageHost();
    auto* p = panel(*h);
    EXPECT_EQ(p->lstImage->count(), 0);
    EXPECT_TRUE(p->imgPreview->isHidden());
    EXPECT_FALSE(p->shpImage->isHidden());
    // Without a photo there is no row a description could be stored on.
    EXPECT_FALSE(p->txtDescription->isEnabled());
}

TEST_F(MultiImage, Screenshot)
{
    plantPhotos(3);
    auto h = imageHost();
    // A window of its own, so that the grab shows the panel alone.
    wxMultiImage p;
    p.setProperty("cParent", QStringLiteral("Product"));
    // The panel reads the host's photo table. It is declared after the host and so is destroyed
    // first, while that table still exists.
    ASSERT_TRUE(p.setupList(h->photos()));
    ASSERT_EQ(p.lstImage->count(), 3);
    p.resize(560, 320);
    screenshot(&p, QStringLiteral("wxMultiImage"));
}

} // namespace
