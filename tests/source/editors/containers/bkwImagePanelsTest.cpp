// The picture-file picker, the legacy photo and thumbnail fields and the
// alternate-image panels on a product editor.

#include "ImagePanelsSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkGridCells.h"
#include "bkTextBox.h"
#include "bkwImagePanels.h"
#include "bkwSmallControls.h"
#include "wxMultiImage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QTest>

using namespace imagetest;
using bk::Value;

namespace {

// The preview object is made inside the factory and never handed to a test, so what it was asked
// to show is kept in statics that outlive it. SetUp clears them, because they would otherwise
// carry over from one test to the next.
struct Previewed {
    static inline QString file;
    static inline int shown = 0;
};

// Takes the place of bkwImagePreview in the object factory. The class name, the cImageFile
// property and the invokable show(int) are the names it can be reached by at run time, so renaming
// one breaks the link without a compile error.
class PreviewStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cImageFile MEMBER m_file)
public:
    // Copies the path held at the moment of the call, so cImageFile has to be set before show; a
    // path set later is not recorded.
    Q_INVOKABLE void show(int)
    {
        ++Previewed::shown;
        Previewed::file = m_file;
    }
    QString m_file;
};

// The product editor's side of the legacy fields and of the alternate images.
class ProductEditor : public ImageHost {
    Q_OBJECT
public:
    using ImageHost::ImageHost;
    // One entry per call in call order: the operation, a space and its argument, as in "editPhoto
    // ADD" or "removePhoto grdAltImages".
    QStringList calls;
    // What removePhoto returns. It starts as false, so a removal takes the failure path until a
    // test sets it to true.
    bool removeAnswer = false;
    // Works out the partner from the picker's object name, ignoring case. A name other than
    // ctrPhotoImageName counts as the thumbnail's, so the photo picker is then taken as the
    // partner.
    Q_INVOKABLE void setOtherImageToMatch(QObject* picker)
    {
        const QString name = picker->objectName();
        const char* other = name.compare(QLatin1String("ctrPhotoImageName"), Qt::CaseInsensitive) == 0 ? "ctrThumbnailImageName"
                                                                                                        : "ctrPhotoImageName";
        auto* mine = qobject_cast<bkwGetPictureFile*>(picker);
        auto* partner = findChild<bkwGetPictureFile*>(QString::fromLatin1(other));
        // A partner that already has a file keeps it; one holding nothing but blanks counts as
        // empty. If the picker has another type or the partner is not found, nothing is copied.
        if (mine && partner && partner->txtGetFile->text().trimmed().isEmpty()) partner->txtGetFile->setValue(mine->txtGetFile->text());
    }
    Q_INVOKABLE bool editPhoto(const QString& action)
    {
        calls << QStringLiteral("editPhoto ") + action;
        return true;
    }
    // Logs the grid's object name, so the grid must not be null. The call is logged even when the
    // answer is false, which lets a test tell a failed removal from one that was never asked for.
    Q_INVOKABLE bool removePhoto(QObject* grid)
    {
        calls << QStringLiteral("removePhoto ") + grid->objectName();
        return removeAnswer;
    }
};

class ImagePanelTest : public ImagePanels {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the statics and the factory entry are then set on top of
        // it, before a test builds its first panel.
        ImagePanels::SetUp();
        Previewed::file.clear();
        Previewed::shown = 0;
        bkObjectFactory::registerClass(QStringLiteral("bkwImagePreview"), [](const QVariantList&) -> QObject* { return new PreviewStandIn; });
    }
    // Returns a host that has found the record and is already in edit mode. A missing row is
    // planted for the product table alone, such as pk 7 with sku "SH-7"; for another table, such
    // as family, the test must plant the row before calling this.
    std::unique_ptr<ProductEditor> editor(int64_t pk = 7, const QString& table = QStringLiteral("product"))
    {
        // A product row the test planted itself is left as it is, so its own field values survive
        // and no second row with the same pk is added.
        if (table == QLatin1String("product") && stored("product", "pk", pk).isNull())
            product(pk, {"sku"}, {Value("SH-" + std::to_string(pk))});
        auto h = std::make_unique<ProductEditor>(table);
        EXPECT_TRUE(h->init());
        h->find(qlonglong(pk), QStringLiteral("pk"));
        h->edit();
        h->refreshImageCursor(nullptr);
        return h;
    }
    // The open-file dialog answered with that file, or cancelled.
    static void answerFileDialog(const QString& file, std::function<void()> open)
    {
        QStringList filters;
        bk::test::WhenShown<QFileDialog> answer([&](QFileDialog* d) {
            filters = d->nameFilters();
            if (file.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(file);
            // QFileDialog declares accept() as protected while QDialog has it public. The cast
            // gets past the access check, and as the method is virtual the file dialog's own
            // version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        open();
        EXPECT_EQ(answer.times, 1);
        // Guards the call to first() on an empty list. A failed ASSERT leaves this helper alone,
        // so the calling test carries on with its own checks.
        ASSERT_EQ(filters.size(), 1);
        EXPECT_EQ(filters.first(), QStringLiteral("Image files (*.jpg *.jpeg *.gif *.bmp *.wbmp *.tif *.tiff *.png *.webp)"));
    }
    // The name is set before init(), so that init() already sees it. The widget is handed its
    // parent on construction, and the tests never delete the pointer they get back.
    template <typename T>
    static T* made(QWidget* parent, const char* name = nullptr)
    {
        auto* p = new T(parent);
        if (name) p->setObjectName(QString::fromLatin1(name));
        EXPECT_TRUE(p->init());
        return p;
    }
};

// Each row runs the whole path from button through dialog to box and bound field. For the WEBP,
// d.webp is chosen but imageConvert/d.jpg is stored; Cancel stores an empty text.
TEST_F(ImagePanelTest, PickingAPictureStoresItsPathAndAWebpAsItsJpeg)
{
    const struct {
        const char* what;
        QString chosen, stored;
    } cases[] = {
        {"a JPEG", picks + QStringLiteral("/a.jpg"), picks + QStringLiteral("/a.jpg")},
        {"a WEBP", picks + QStringLiteral("/d.webp"), global + QStringLiteral("/imageConvert/d.jpg")},
        {"Cancel", QString(), QString()},
    };
    auto h = editor();
    auto* picker = made<bkwGetPictureFile>(h->bkPage2);
    bk::editors::bindField(picker->txtGetFile, QStringLiteral("bkproduct.photoImageSource"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Box and field both start from a known old value in every row. Without this the Cancel
        // row could pass on a field that was empty anyway, instead of showing that "old.jpg" was
        // cleared.
        picker->txtGetFile->setText(QStringLiteral("old.jpg"));
        bk::editors::writeField(picker->txtGetFile, QStringLiteral("old.jpg"));
        answerFileDialog(c.chosen, [&] { press(picker->cmdGetFile); });
        EXPECT_EQ(picker->txtGetFile->text(), c.stored);
        EXPECT_EQ(hostText(*h, "bkproduct", "photoImageSource"), c.stored);
        // A path in the field is not enough: for the WEBP this shows that the converted JPEG was
        // really written to disk.
        if (!c.stored.isEmpty()) EXPECT_TRUE(QFileInfo::exists(c.stored));
    }
}

// A bare name is looked up in the sources folder, so "shoe.jpg" previews as sources/shoe.jpg,
// while a full path is used as it stands. A missing file or an empty box must not open a preview
// at all.
TEST_F(ImagePanelTest, ADoubleClickPreviewsAnExistingPictureOnly)
{
    picture(sources + QStringLiteral("/shoe.jpg"));
    const struct {
        QString value, previewed;
    } cases[] = {
        {QStringLiteral("shoe.jpg"), sources + QStringLiteral("/shoe.jpg")},
        {picks + QStringLiteral("/a.jpg"), picks + QStringLiteral("/a.jpg")},
        {QStringLiteral("missing.jpg"), {}},
        {QString(), {}},
    };
    auto h = editor();
    auto* picker = made<bkwGetPictureFile>(h->bkPage2);
    EXPECT_EQ(picker->txtGetFile->toolTip(), QStringLiteral("Double-click for preview"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Previewed::shown = 0;
        Previewed::file.clear();
        picker->txtGetFile->setText(c.value);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the counter and the path can be read
        // on the next lines without waiting.
        QApplication::sendEvent(picker->txtGetFile, &dbl);
        EXPECT_EQ(Previewed::shown, c.previewed.isEmpty() ? 0 : 1);
        EXPECT_EQ(Previewed::file, c.previewed);
    }
}

// Follows one pick through the pair: the host copies the path to the empty thumbnail picker, both
// image names are blanked and both changed flags become true. The second half moves to another
// record, where filling the pickers must not count as a pick.
TEST_F(ImagePanelTest, APickedPhotoFillsAnEmptyThumbnailAndAsksForBothAgain)
{
    // The family table holds both pictures of the pair.
    row("family", {"pk", "name", "sku", "photoImageName", "thumbnailImageName", "photoChanged", "thumbnailChanged"},
        {Value(7), Value("Boots"), Value("BT-7"), Value("old-photo.jpg"), Value("old-thumb.jpg"), Value(false), Value(false)});
    // Has a photo source but a false flag, so a flag raised merely by loading "eight.jpg" into the
    // picker would show.
    row("family", {"pk", "name", "photoImageSource", "photoChanged"}, {Value(8), Value("Shoes"), Value("eight.jpg"), Value(false)});
    auto h = editor(7, QStringLiteral("family"));
    auto* p = made<bkwLegacyImageFields>(h->bkPage2);
    p->refresh();
    EXPECT_EQ(p->getAlias(), QStringLiteral("bkfamily"));
    EXPECT_EQ(p->txtPhotoImageName->text(), QStringLiteral("old-photo.jpg"));
    EXPECT_TRUE(p->chkPhotoChanged->isEnabled());
    answerFileDialog(picks + QStringLiteral("/a.jpg"), [&] { press(p->ctrPhotoImageName->cmdGetFile); });

    const QString chosen = picks + QStringLiteral("/a.jpg");
    EXPECT_EQ(hostText(*h, "bkfamily", "photoImageSource"), chosen);
    EXPECT_EQ(hostText(*h, "bkfamily", "thumbnailImageSource"), chosen) << "the empty partner took the same file";
    for (const char* flag : {"photoChanged", "thumbnailChanged"}) EXPECT_EQ(hostText(*h, "bkfamily", flag), QStringLiteral(".T.")) << flag;
    for (const char* name : {"photoImageName", "thumbnailImageName"}) EXPECT_TRUE(hostText(*h, "bkfamily", name).isEmpty()) << name;
    EXPECT_TRUE(p->txtThumbnailImageName->text().isEmpty());
    EXPECT_TRUE(p->chkPhotoChanged->isChecked());
    // Once a pick has set the flag, its check box is locked and the user cannot take the request
    // back by unticking it. The lock ends with the refresh in the next edit, as checked further
    // down.
    EXPECT_FALSE(p->chkPhotoChanged->isEnabled());
    EXPECT_FALSE(p->chkThumbnailChanged->isEnabled());

    // Showing another record is no change of the user's.
    ASSERT_TRUE(h->save());
    h->find(qlonglong(8), QStringLiteral("pk"));
    h->edit();
    p->refresh();
    EXPECT_EQ(p->ctrPhotoImageName->txtGetFile->text(), QStringLiteral("eight.jpg"));
    EXPECT_EQ(hostText(*h, "bkfamily", "photoChanged"), QStringLiteral(".F."));
    EXPECT_TRUE(p->chkPhotoChanged->isEnabled()) << "a new edit asks again";
    EXPECT_TRUE(p->chkThumbnailChanged->isEnabled());
}

// While typing, each key reaches the bound field and raises its flag. The partner has to wait: it
// is filled only when empty, so a copy after the first key would leave it stuck at "b" instead of
// "boot.jpg".
TEST_F(ImagePanelTest, ATypedThumbnailFillsAnEmptyPhotoWhenTheBoxIsLeft)
{
    row("family", {"pk", "name", "photoChanged", "thumbnailChanged"}, {Value(7), Value("Boots"), Value(false), Value(false)});
    auto h = editor(7, QStringLiteral("family"));
    auto* p = made<bkwLegacyImageFields>(h->bkPage2);
    p->refresh();
    QTest::keyClicks(p->ctrThumbnailImageName->txtGetFile, QStringLiteral("boot.jpg"));
    EXPECT_EQ(hostText(*h, "bkfamily", "thumbnailImageSource"), QStringLiteral("boot.jpg"));
    EXPECT_EQ(hostText(*h, "bkfamily", "thumbnailChanged"), QStringLiteral(".T."));
    EXPECT_TRUE(hostText(*h, "bkfamily", "photoImageSource").isEmpty()) << "the partner waits for the box to be left";
    // Sent by hand, so the test does not depend on the window really holding the keyboard focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(p->ctrThumbnailImageName->txtGetFile, &out);
    EXPECT_EQ(hostText(*h, "bkfamily", "photoImageSource"), QStringLiteral("boot.jpg"));
    EXPECT_EQ(hostText(*h, "bkfamily", "photoChanged"), QStringLiteral(".T."));
}

// The rows show the rule: the richer panel follows lUseMultiImage, the legacy fields show when
// that is off, and the alternate images also need lPluginMultipleImage.
TEST_F(ImagePanelTest, EachPanelShowsForItsKindOfStore)
{
    const struct {
        bool multi, plugin;
        bool legacy, alt, richer;
    } cases[] = {
        {true, false, false, false, true},
        {false, false, true, false, false},
        {false, true, true, true, false},
    };
    auto h = editor();
    auto* legacy = made<bkwLegacyImageFields>(h->bkPage2);
    auto* alt = made<bkwAltImage>(h->bkPage2);
    auto* richer = made<bkwMultiImage>(h->bkPage2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.multi) + "/" + std::to_string(c.plugin));
        // The settings change after the panels were built, so refresh() has to read them again; a
        // value remembered from init() would fail from one row to the next.
        oWebApp->set("lUseMultiImage", Value(c.multi));
        oWebApp->set("lPluginMultipleImage", Value(c.plugin));
        for (QWidget* w : {static_cast<QWidget*>(legacy), static_cast<QWidget*>(alt), static_cast<QWidget*>(richer)})
            QMetaObject::invokeMethod(w, "refresh");
        // isHidden() reads the widget's own state. isVisible() would also depend on the host
        // window being on screen, which this test never arranges.
        EXPECT_EQ(!legacy->isHidden(), c.legacy);
        EXPECT_EQ(!alt->isHidden(), c.alt);
        EXPECT_EQ(!richer->isHidden(), c.richer);
    }
}

TEST_F(ImagePanelTest, AlternateImagesCallTheHostsOperationsAndSayWhenRemovingFailed)
{
    oWebApp->set("lPluginMultipleImage", Value(true));
    {
        // On the plain host the three buttons stay disabled. ProductEditor, used below, offers
        // editPhoto and removePhoto, and there the same buttons can be pressed.
        auto plain = imageHost();
        auto* p = made<bkwAltImage>(plain->bkPage2);
        p->refresh();
        for (bkCommandButton* b : {p->cmdAdd, p->cmdEdit, p->cmdRemove}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    auto h = editor();
    auto* p = made<bkwAltImage>(h->bkPage2);
    p->refresh();
    press(p->cmdAdd);
    press(p->cmdEdit);
    press(p->cmdRemove);
    EXPECT_EQ(h->calls, (QStringList{"editPhoto ADD", "editPhoto EDIT", "removePhoto grdAltImages"}));
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Remove failed.")});
    h->removeAnswer = true;
    press(p->cmdRemove);
    // The messages pile up over the test, so a size still at 1 means that the successful removal
    // added none.
    EXPECT_EQ(services.messages.size(), 1);
}

// Planted photo n has pk 21 + n, counted from 0. Up on the last turns 21, 22, 23 into 21, 23, 22.
// In the gap row the ordinals 1, 2, 5 must become 1, 2, 3 although the order stays the same.
TEST_F(ImagePanelTest, UpAndDownMoveThePhotoAndRenumberTheItem)
{
    const struct {
        const char* what;
        bool gap; // the last photo stored at ordinal 5
        int at;   // planted photo selected
        const char* button;
        std::vector<int64_t> order; // pks by stored ordinal 1..3
    } cases[] = {
        {"Down on the highest ordinal", true, 2, "Down", {21, 22, 23}},
        {"Up on the last", false, 2, "Up", {21, 23, 22}},
        {"Down on the first", false, 0, "Down", {22, 21, 23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows reuse the same pks and each one leaves its own order behind, so the table is
        // emptied before planting again.
        store().exec("delete from photo");
        plantPhotos(3);
        // A gap at the end: the renumbering closes it, though nothing moves.
        if (c.gap) store().exec("update photo set ordinal = 5 where pk = 23");
        // Made after the photos are planted and the gap is stored, so that the host's photo cursor
        // loads the ordinals this row is about.
        auto h = editor();
        auto* p = made<bkwMultiImage>(h->bkPage2);
        ASSERT_TRUE(h->photos()->seek(Value(int64_t(21 + c.at)), QStringLiteral("pk")));
        p->refresh();
        press(std::string(c.button) == "Up" ? p->cmdUp : p->cmdDown);
        const auto photos = storedPhotos();
        ASSERT_EQ(photos.size(), 3u);
        for (std::size_t i = 0; i < photos.size(); ++i) {
            EXPECT_EQ(std::get<0>(photos[i]), c.order[i]) << i;
            EXPECT_EQ(std::get<1>(photos[i]), int64_t(i + 1)) << i;
        }
        EXPECT_EQ(h->photos()->getPK(), 21 + c.at) << "the moved photo stays current";
    }
}

// The tip carries the full path in both cases, with a "File not found" text in front for the
// missing one. The last part checks that the picture is dropped when the page loses the focus.
TEST_F(ImagePanelTest, ThePreviewNamesAMissingFileAndLetsGoOfItsPicture)
{
    const auto keys = plantPhotos(2);
    store().exec("update photo set imageSource = 'gone.jpg' where pk = 22");
    oWebApp->set("lUseMultiImage", Value(true));
    const struct {
        int64_t key;
        QString tip;
        bool shown;
    } cases[] = {
        {keys[0], sources + QStringLiteral("/shoe1.jpg"), true},
        // Shown without a picture, so that its tip tells what is missing.
        {keys[1], QStringLiteral("File not found: ") + sources + QStringLiteral("/gone.jpg"), true},
    };
    auto h = editor();
    auto* p = made<bkwMultiImage>(h->bkPage2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(h->photos()->seek(Value(c.key), QStringLiteral("pk")));
        p->refresh();
        EXPECT_EQ(p->imgPreview->toolTip(), c.tip);
        EXPECT_EQ(!p->imgPreview->isHidden(), c.shown);
    }
    EXPECT_TRUE(p->lEventsBound());
    ASSERT_TRUE(h->photos()->seek(Value(keys[0]), QStringLiteral("pk")));
    p->refresh();
    // Makes sure a picture is loaded first; otherwise the check for an empty one below would pass
    // without proving anything.
    ASSERT_FALSE(p->imgPreview->picture().isEmpty());
    // The page the panel lies on loses the focus: the editor is about to save.
    QFocusEvent out(QEvent::FocusOut);
    // The event goes to the page and not to the panel, so it has an effect only if the panel has
    // bound itself to the events of the page it lies on.
    QApplication::sendEvent(h->bkPage2, &out);
    EXPECT_TRUE(p->imgPreview->picture().isEmpty());
    EXPECT_TRUE(p->imgPreview->isHidden());
}

} // namespace

#include "bkwImagePanelsTest.moc"
