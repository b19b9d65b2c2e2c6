/*
 * Lets an editor choose, preview and order the pictures of the host's record. A picked name passes
 * through the WEBP conversion into the picker's box, and `picked` tells the panel around it; the
 * legacy panel then resets the resized name, raises the refresh flag and asks the host to match
 * the other picture. The alternate-image panels keep no photo list of their own: they look up the
 * host's `bkphoto` adapter when they need it and leave adding, editing and removing to operations
 * on the host. The richer panel adds a preview, which it empties before it removes, reorders or
 * opens a photo and fills again in `refresh`.
 */
#include "bkwImagePanels.h"

#include "DataSession.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkImage.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkTextBox.h"
#include "bkwSmallControls.h"
#include "wxMultiImage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using bk::Value;
using bk::editors::HostEditor;
using bk::editors::settingFlag;

namespace {

using bk::editors::startedMember;

// The caption is set after `startedMember` has run `init`, so it has the last word over a text
// that `init` may give the button.
bkCommandButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* b = startedMember<bkCommandButton>(owner, name);
    b->setText(QString::fromLatin1(caption));
    return b;
}

} // namespace

// Only the last suffix counts, in either case: "Photo.WEBP" is converted, "a.webp.png" is returned
// as it came. An empty name has no suffix and comes back empty, so a cancelled dialog gives no
// message.
QString bk::editors::pictureAsJpeg(const QObject* context, const QString& file)
{
    if (QFileInfo(file).suffix().toLower() != QLatin1String("webp")) return file;
    // Kept as a plain `QObject` so that it can be released even when the cast to `bkImage` fails;
    // that failure ends in the same empty result and message as a failed conversion.
    QObject* made = makeInSession(nullptr, hostSession(context), QStringLiteral("image"));
    auto* image = qobject_cast<bkImage*>(made);
    const QString jpeg = image ? image->convertWEBPtoJPG(file) : QString();
    MemberKit::release(made);
    if (jpeg.isEmpty()) postMessage(QStringLiteral("Unable to convert .webp image."));
    return jpeg;
}

// ---------------------------------------------------------------- picture picker

void bkwGetPictureFileButton::getFile()
{
    guard("getFile", [this] {
        const QString file = bk::editors::pictureAsJpeg(this, askFile());
        // A cancelled dialog empties the field, as every picker does.
        if (box) {
            // Setting the text emits `textChanged` at once, so in the legacy panel `sourceChanged`
            // runs here, before the field write below and before `picked`. Choosing the name that
            // is already shown emits no `textChanged`, but `picked` still follows.
            box->setText(file);
            bk::editors::writeField(box, file);
        } else {
            // Without a box, or once the box has been destroyed and the `QPointer` has become
            // null, the name goes to the base class's own target.
            store(file);
        }
        // Sent after the value is stored, so a listener reads the new name. It also goes out with
        // an empty name after a cancel or a failed conversion.
        emit picked(file);
    });
}

// The base class has already built a picker with its own button. That button is exchanged here for
// one that knows WEBP, and `cmdGetFile` is pointed at the new one so that base code using the
// member reaches it.
bkwGetPictureFile::bkwGetPictureFile(QWidget* parent) : bkGetPictureFile(parent)
{
    auto* own = new bkwGetPictureFileButton(this);
    own->setObjectName(QStringLiteral("cmdGetFile"));
    own->setProperty("cTarget", QStringLiteral("txtGetFile.value"));
    own->setProperty("cText", QStringLiteral("Image"));
    own->setProperty("cFileExtensions", QStringLiteral("Image files:jpg,jpeg,gif,bmp,wbmp,tif,tiff,png,webp"));
    own->box = txtGetFile;
    own->init();
    // The width comes from the old button, so this has to happen before that button is deleted.
    own->setFixedWidth(cmdGetFile->width());
    // `replaceWidget` hands back the layout item of the old button, which the caller owns.
    // Deleting the item does not delete the widget, hence the second delete.
    delete layout()->replaceWidget(cmdGetFile, own);
    delete cmdGetFile;
    cmdGetFile = own;
    own->setText(QStringLiteral("..."));
    txtGetFile->setToolTip(QStringLiteral("Double-click for preview"));
    txtGetFile->installEventFilter(this);
    connect(own, &bkwGetPictureFileButton::picked, this, &bkwGetPictureFile::picked);
}

// The cast is unchecked and relies on the constructor having put a `bkwGetPictureFileButton` into
// `cmdGetFile`; another kind of button there would make it invalid.
bkwGetPictureFileButton* bkwGetPictureFile::picker() const { return static_cast<bkwGetPictureFileButton*>(cmdGetFile); }

void bkwGetPictureFile::preview()
{
    guard("preview", [this] {
        const QString value = txtGetFile->text().trimmed();
        if (value.isEmpty()) return;
        const QString file = bkwImageTextBox::imageFile(value);
        if (!QFileInfo(file).isFile()) return;
        // Made without a parent, because `showModalAndRelease` disposes of it. The file has to be
        // written into it before that call, which does not return until the dialog is done.
        QObject* dialog = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("bkwImagePreview"));
        if (!dialog) return;
        bk::QObjectAdapter::writeProperty(dialog, "cImageFile", file);
        bk::editors::showModalAndRelease(dialog);
    });
}

bool bkwGetPictureFile::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is not consumed here: it goes on to the base class after the preview.
    if (watched == txtGetFile && event->type() == QEvent::MouseButtonDblClick) preview();
    return bkGetPictureFile::eventFilter(watched, event);
}

// ---------------------------------------------------------------- legacy fields

bkwLegacyImageFields::bkwLegacyImageFields(QWidget* parent) : bkwPanel(parent)
{
    m_name = QStringLiteral("bkwLegacyImageFields");
    auto* g = static_cast<QGridLayout*>(layout());
    caption("lblPhoto", QStringLiteral("Photo"), 0);
    ctrPhotoImageName = place<bkwGetPictureFile>("ctrPhotoImageName", 0, 1);
    caption("lblPhotoImageName", QStringLiteral("Resized Photo"), 1);
    txtPhotoImageName = place<bkwImageTextBox>("txtPhotoImageName", 1, 1, QStringLiteral("photoImageName"));
    chkPhotoChanged = place<bkCheckBox>("chkPhotoChanged", 1, 2, QStringLiteral("photoChanged"));
    caption("lblThumbnail", QStringLiteral("Thumbnail"), 2);
    ctrThumbnailImageName = place<bkwGetPictureFile>("ctrThumbnailImageName", 2, 1);
    caption("lblThumbnailImageName", QStringLiteral("Resized Thumb"), 3);
    txtThumbnailImageName = place<bkwImageTextBox>("txtThumbnailImageName", 3, 1, QStringLiteral("thumbnailImageName"));
    chkThumbnailChanged = place<bkCheckBox>("chkThumbnailChanged", 3, 2, QStringLiteral("thumbnailChanged"));
    caption("lblHoverText", QStringLiteral("Hover Text"), 4);
    txtHoverText = place<bkTextBox>("txtHoverText", 4, 1, QStringLiteral("photoHoverText"));
    chkZoom = place<bkCheckBox>("chkZoom", 5, 1, QStringLiteral("photoZoom"));
    // The field belongs to the text box inside the picker, not to the picker, so it is remembered
    // separately from the `place` calls above.
    remember(ctrPhotoImageName->txtGetFile, QStringLiteral("photoImageSource"));
    remember(ctrThumbnailImageName->txtGetFile, QStringLiteral("thumbnailImageSource"));
    chkPhotoChanged->setText(QStringLiteral("Refresh"));
    chkThumbnailChanged->setText(QStringLiteral("Refresh"));
    chkZoom->setText(QStringLiteral("Include zoom image"));
    chkPhotoChanged->init();
    chkThumbnailChanged->init();
    chkZoom->init();
    g->setRowStretch(6, 1);

    // Ties each source box to the resized name and flag that depend on it. The lambdas below copy
    // the entry; a reference would dangle once the constructor returns and this local array is
    // gone.
    const struct {
        bkwGetPictureFile* picker;
        bkwImageTextBox* resized;
        bkCheckBox* flag;
    } pairs[] = {{ctrPhotoImageName, txtPhotoImageName, chkPhotoChanged},
                 {ctrThumbnailImageName, txtThumbnailImageName, chkThumbnailChanged}};
    for (const auto& p : pairs) {
        // Typed, picked or set by the host: every change of the value counts,
        // except the record being shown.
        connect(p.picker->txtGetFile, &QLineEdit::textChanged, this, [this, p] {
            if (!m_showing) guard("sourceChanged", [&] { sourceChanged(p.picker, p.resized, p.flag); });
        });
        connect(p.picker, &bkwGetPictureFile::picked, this, [this, p] { guard("picked", [&] { matchOther(p.picker); }); });
        // The picker already filters this box for its double click. Qt calls the filter installed
        // last first, so this panel's filter must let events through or the preview would stop
        // working.
        p.picker->txtGetFile->installEventFilter(this);
    }
}

QString bkwLegacyImageFields::getAlias() const { return HostEditor::aliasOf(HostEditor(this).cursorAdapter(1)); }

// Can be called at any time and binds at most once. While the host gives no alias, `m_bound` stays
// false and the next show, refresh or source change tries again. The flag is set before `rebind`,
// so a call that comes back here during binding does nothing.
void bkwLegacyImageFields::bindOnce()
{
    if (m_bound) return;
    const QString alias = getAlias();
    if (alias.isEmpty()) return;
    m_bound = true;
    rebind(alias);
}

void bkwLegacyImageFields::showEvent(QShowEvent* e)
{
    bkwPanel::showEvent(e);
    guard("show", [this] { bindOnce(); });
}

void bkwLegacyImageFields::refresh()
{
    guard("refresh", [this] {
        setVisible(!settingFlag("oWebApp", "lUseMultiImage"));
        bindOnce();
        const QString session = HostEditor(this).get("cEditSession").toString();
        // The flags are locked by `sourceChanged` for the rest of an edit. A different session
        // name marks the next edit and unlocks them; refreshing within the same edit leaves them
        // locked.
        if (session != m_editSession) {
            // A new edit may ask for both pictures again.
            m_editSession = session;
            chkPhotoChanged->setEnabled(true);
            chkThumbnailChanged->setEnabled(true);
        }
        // Filling the boxes emits `textChanged` just as typing does. Without this mark, merely
        // showing a record would blank its resized names and raise both refresh flags.
        m_showing = true;
        refreshMembersOf(this);
        showFields(this);
        m_showing = false;
    });
}

// Takes a new source name through to the record. If the photo box becomes "a.jpg",
// `photoImageSource` gets "a.jpg", `photoChanged` becomes true and `photoImageName` is emptied. An
// emptied box takes the same path.
void bkwLegacyImageFields::sourceChanged(bkwGetPictureFile* picker, bkwImageTextBox* resized, bkCheckBox* flag)
{
    // The writes below go through the field bindings, and the text can be set before the panel was
    // ever shown or refreshed.
    bindOnce();
    bk::editors::writeField(picker->txtGetFile, picker->txtGetFile->text());
    bk::editors::writeField(flag, true);
    bk::editors::writeField(resized, QString());
    m_showing = true;
    bk::editors::showField(resized);
    bk::editors::showField(flag);
    m_showing = false;
    // Once asked for, the picture is prepared again: the flag stays for this edit.
    flag->setEnabled(false);
}

// The host gets the picker itself, so it can tell which of the two pictures changed. It is called
// when a file is picked and when a source box loses focus, so a typed name reaches the host once
// finished and not at each keystroke.
void bkwLegacyImageFields::matchOther(bkwGetPictureFile* picker)
{
    HostEditor(this).call("setOtherImageToMatch", {bk::QObjectAdapter::wrap(picker)});
}

bool bkwLegacyImageFields::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (bkwGetPictureFile* p : {ctrPhotoImageName, ctrThumbnailImageName})
            if (watched == p->txtGetFile) guard("lostFocus", [&] { matchOther(p); });
    return bkwPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- alternate images

bkwAltImage::bkwAltImage(QWidget* parent)
    : bkContainerControl(parent), lblAlternate(startedMember<bkLabelControl>(this, "lblAlternate")),
      grdAltImages(startedMember<bkSelectionGrid>(this, "grdAltImages")), cmdAdd(button(this, "cmdAdd", "Add")),
      cmdEdit(button(this, "cmdEdit", "Edit")), cmdRemove(button(this, "cmdRemove", "Remove"))
{
    m_name = QStringLiteral("bkwAltImage");
    lblAlternate->setText(QStringLiteral("Alternate"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->addWidget(lblAlternate, 0, 0);
    g->addWidget(grdAltImages, 1, 0);
    auto* buttons = new QVBoxLayout;
    for (QWidget* b : {cmdAdd, cmdEdit, cmdRemove}) buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, 1, 1);
    g->setColumnStretch(0, 1);
    // The slots call virtual methods, so in `bkwMultiImage` the same buttons and the grid's double
    // click run the overrides, with their preview handling, without being connected again.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { guard("cmdAdd", [this] { addImage(); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { guard("cmdEdit", [this] { editImage(); }); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { guard("cmdRemove", [this] { removeImage(); }); });
    connect(grdAltImages, &QAbstractItemView::doubleClicked, this, [this] { guard("grdAltImages", [this] { gridDoubleClicked(); }); });
}

// Null when the host has no such adapter or it is of another class, so callers have to test the
// result.
bkCursorAdapter* bkwAltImage::photos() const
{
    return qobject_cast<bkCursorAdapter*>(HostEditor(this).cursorAdapter(QStringLiteral("bkphoto")));
}

void bkwAltImage::bindGrid()
{
    bkCursorAdapter* p = photos();
    if (!p) return;
    // Held until the method returns, so that the column set-up and the grid's refresh both run
    // within the host's session.
    const bk::SessionScope scope(bk::editors::hostSession(this));
    const QString alias = p->alias();
    grdAltImages->setupColumn(1, alias + QStringLiteral(".imageSource"), QStringLiteral("Image"), 300,
                              QStringLiteral("bkGridTextBox"), {});
    grdAltImages->setupColumn(2, alias + QStringLiteral(".ordinal"), QStringLiteral("Order"), 50,
                              QStringLiteral("bkGridTextBox"), {});
    grdAltImages->refresh();
}

void bkwAltImage::refresh()
{
    guard("refresh", [this] {
        const bool plugin = settingFlag("oWebApp", "lPluginMultipleImage");
        const bool multi = settingFlag("oWebApp", "lUseMultiImage");
        setVisible(plugin);
        cmdRemove->setVisible(multi || plugin);
        const HostEditor host(this);
        // `bkwMultiImage` settles the visibility of its Add button itself. For the plain panel, a
        // host that has no `lCanAdd` counts as allowing it; only a value that reads as false hides
        // the button.
        if (!qobject_cast<bkwMultiImage*>(this)) {
            const QVariant canAdd = host.get("lCanAdd");
            cmdAdd->setVisible(!canAdd.isValid() || canAdd.toBool());
        }
        // A host without the operations leaves the buttons with nothing to do.
        cmdAdd->setEnabled(host.has("editPhoto"));
        cmdEdit->setEnabled(host.has("editPhoto"));
        cmdRemove->setEnabled(host.has("removePhoto"));
        // The columns are set up on the first refresh only. Later changes to the rows need a grid
        // refresh or an explicit `bindGrid`, as `bkwMultiImage::move` does.
        if (!m_refreshed) bindGrid();
        m_refreshed = true;
    });
}

void bkwAltImage::addImage() { HostEditor(this).call("editPhoto", {Value("ADD")}); }

void bkwAltImage::editImage() { HostEditor(this).call("editPhoto", {Value("EDIT")}); }

// Can be invoked without the button, so the operation is looked for again. The host receives the
// grid and answers whether it succeeded; an answer that does not read as true brings up the
// message.
void bkwAltImage::removeImage()
{
    const HostEditor host(this);
    if (!host.has("removePhoto")) return;
    if (!host.call("removePhoto", {bk::QObjectAdapter::wrap(grdAltImages)}).toBool())
        bk::editors::postMessage(QStringLiteral("Remove failed."));
}

// ---------------------------------------------------------------- richer alternate images

bkwMultiImage::bkwMultiImage(QWidget* parent)
    : bkwAltImage(parent), imgPreview(new bkwPreviewImage(this)), cmdUp(button(this, "cmdUp", "Up")),
      cmdDown(button(this, "cmdDown", "Down")), chkThumbnail(startedMember<bkCheckBox>(this, "chkThumbnail"))
{
    m_name = QStringLiteral("bkwMultiImage");
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setMinimumSize(160, 120);
    imgPreview->installEventFilter(this);
    lblAlternate->hide();
    chkThumbnail->setText(QStringLiteral("Use as thumbnail"));
    auto* g = static_cast<QGridLayout*>(layout());
    auto* side = new QVBoxLayout;
    side->addWidget(imgPreview, 1);
    side->addWidget(chkThumbnail);
    auto* order = new QHBoxLayout;
    order->addWidget(cmdUp);
    order->addWidget(cmdDown);
    side->addLayout(order);
    g->addLayout(side, 1, 2);
    connect(cmdUp, &QPushButton::clicked, this, [this] { guard("cmdUp", [this] { move(QStringLiteral("DOWN")); }); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { guard("cmdDown", [this] { move(QStringLiteral("UP")); }); });
    // `clicked` fires for the user only, so the `setChecked` in `refresh` does not set a
    // thumbnail.
    connect(chkThumbnail, &QCheckBox::clicked, this, [this](bool on) {
        guard("chkThumbnail", [this, on] {
            bkCursorAdapter* p = photos();
            // Only ticking counts. The mark moves when another photo is ticked, and the box is
            // disabled while the current photo carries it, so it cannot simply be taken away here.
            if (!on || !p || p->eof()) return;
            bk::QObjectAdapter::invoke(p, "setThumbnail", {});
            chkThumbnail->setEnabled(false);
            grdAltImages->refresh();
        });
    });
    // Bound to the selection model the grid has now. Giving the grid another model would replace
    // the selection model and lose this connection, and the preview would no longer follow the
    // row.
    connect(grdAltImages->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        guard("rowChanged", [this] { refresh(); });
    });
}

// Finds the moments at which the preview must be dropped, once per panel. Only a form whose direct
// base class is `bkwMaintForm` gets the save-button route; any other depth of inheritance falls to
// the event filters.
void bkwMultiImage::bindEvents()
{
    if (m_lEventsBound) return;
    const HostEditor host(this);
    QObject* form = host.form();
    const QMetaObject* base = form ? form->metaObject()->superClass() : nullptr;
    if (base && qstrcmp(base->className(), "bkwMaintForm") == 0) {
        // Pressed comes before the click that saves.
        if (auto* save = qobject_cast<QPushButton*>(host.control(QStringLiteral("cmdSave"))))
            connect(save, &QPushButton::pressed, this, &bkwMultiImage::clearPreview);
    } else if (QWidget* parent = parentWidget()) {
        // `eventFilter` clears the preview when the parent loses focus or the window is
        // deactivated. The window is added only when it is a different widget from the parent.
        parent->installEventFilter(this);
        if (QWidget* w = window(); w && w != parent) w->installEventFilter(this);
    }
    m_lEventsBound = true;
}

void bkwMultiImage::clearPreview() { imgPreview->clear(); }

void bkwMultiImage::refresh()
{
    guard("refresh", [this] {
        // Has to run first: the base sets the visibility of the panel and of Add by its own rules,
        // and the lines below replace both.
        bkwAltImage::refresh();
        bindEvents();
        setVisible(settingFlag("oWebApp", "lUseMultiImage"));
        cmdAdd->setVisible(true);
        chkThumbnail->setVisible(settingFlag("oApp", "lAllowThumbnailSelect"));
        bkCursorAdapter* p = photos();
        // No adapter and a cursor past its last row are treated alike: an empty file name, no tick
        // and a disabled thumbnail box.
        const bool on = p && !p->eof();
        const QString source = on ? bk::editors::trimmedText(p->getValue(QStringLiteral("imageSource"))) : QString();
        const QString file = wxMultiImage::sourceFile(source);
        imgPreview->showFile(file);
        // The tooltip is empty without a photo, the plain path when the file exists, and "File not
        // found: " with the path when the record names a missing file.
        imgPreview->setToolTip(file.isEmpty() || QFileInfo::exists(file) ? file : QStringLiteral("File not found: ") + file);
        imgPreview->refresh();
        const bool thumb = on && p->getValue(QStringLiteral("useAsThumbnail")).toBool();
        chkThumbnail->setChecked(thumb);
        chkThumbnail->setEnabled(on && !thumb);
    });
}

void bkwMultiImage::addImage()
{
    bkwAltImage::addImage();
    refresh();
}

void bkwMultiImage::editImage()
{
    bkwAltImage::editImage();
    refresh();
}

void bkwMultiImage::removeImage()
{
    // The shown picture is let go before the host removes its photo; `refresh` then shows
    // whichever row has become current.
    clearPreview();
    bkwAltImage::removeImage();
    refresh();
}

void bkwMultiImage::move(const QString& direction)
{
    bkCursorAdapter* p = photos();
    if (!p || p->eof()) return;
    // The query below reads the rows again and the cursor may end up elsewhere, so the photo is
    // remembered by its key and sought again afterwards. That keeps the moved photo current, and
    // repeated clicks go on moving the same one.
    const qint64 key = p->getPK();
    clearPreview();
    // The neighbour may be missing; the photos are renumbered either way.
    bk::QObjectAdapter::invoke(p, "reorder", {Value(direction.toStdString())});
    p->query();
    p->seek(Value(int64_t(key)), QStringLiteral("pk"));
    bindGrid();
    refresh();
}

// The form works on the same photo adapter as this panel and opens on its current row. The key of
// the host's main record goes along, or 0 when the host has no main adapter. The grid and the
// preview are read again after the form closes.
void bkwMultiImage::openImageForm()
{
    bkCursorAdapter* p = photos();
    if (!p || p->eof()) return;
    auto* item = qobject_cast<bkCursorAdapter*>(HostEditor(this).cursorAdapter());
    const qlonglong parentKey = item ? item->getPK() : 0;
    clearPreview();
    QObject* form = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("bkwImageForm"),
                                               {QVariant::fromValue<QObject*>(p), QStringLiteral("EDIT"), parentKey});
    bk::editors::showModalAndRelease(form);
    grdAltImages->refresh();
    refresh();
}

bool bkwMultiImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgPreview && event->type() == QEvent::MouseButtonDblClick) {
        guard("imgPreview", [this] { openImageForm(); });
        return true;
    }
    // Focus and activation events come from the parent and the window filtered in `bindEvents`.
    // The preview's own are left out, and after the clearing the event goes on as usual.
    if (watched != imgPreview && (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate))
        clearPreview();
    return bkwAltImage::eventFilter(watched, event);
}
