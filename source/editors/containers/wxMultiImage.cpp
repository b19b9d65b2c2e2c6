/*
 * Manages the photos of a record as a list of thumbnails with a preview and a description, on top
 * of the cursor given to setupList(). List items hold just the row's key, so code that works on a
 * photo first moves the shared cursor with positionOn(). New files arrive through the dialog
 * (addPhoto, addMulti) or a drop (add2List); both append rows with the full path, let copyImages()
 * bring the files in and rebuild the list. The order of the list reaches the rows in save(). While
 * m_lDontSaveCA is set, this code does not call the cursor's save().
 */
#include "wxMultiImage.h"

#include "EditorKit.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkImageX.h"
#include "bkLabelControl.h"
#include "bkShape.h"
#include "bkTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>

using bk::Value;
using bk::editors::settingText;

namespace {

// Ends the folder with a slash so that callers can append a file name directly: "C:/img" becomes
// "C:/img/". An empty setting stays empty, so the name alone is left.
QString folderSetting(const char* name)
{
    QString f = settingText("oApp", name).trimmed();
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\'))) f += QLatin1Char('/');
    return f;
}

QString fieldText(bkCursorAdapter* c, const char* field) { return bk::editors::trimmedText(c->getValue(QString::fromLatin1(field))); }

// The image tool in thumbnail mode for as long as the scope lasts; its box,
// folder and type are the caller's again afterwards.
class ThumbnailMode {
public:
    explicit ThumbnailMode(bkImageX* image) : m_image(image)
    {
        // imageTool() can return null; the scope then does nothing at either end.
        if (!m_image) return;
        m_width = m_image->maxWidth();
        m_height = m_image->maxHeight();
        m_outPath = m_image->cOutPath;
        m_type = m_image->property("cImageType").toString();
        m_image->setMaxWidth(50);
        m_image->setMaxHeight(50);
        m_image->cOutPath = folderSetting("cResizedImagesFolder");
        m_image->setProperty("cImageType", QStringLiteral("Thumb"));
    }
    ~ThumbnailMode()
    {
        if (!m_image) return;
        m_image->setMaxWidth(m_width);
        m_image->setMaxHeight(m_height);
        m_image->cOutPath = m_outPath;
        m_image->setProperty("cImageType", m_type);
    }
    // A copy would put the old values back twice, the first time while the other scope is still
    // running.
    ThumbnailMode(const ThumbnailMode&) = delete;
    ThumbnailMode& operator=(const ThumbnailMode&) = delete;

private:
    // Becomes null if the tool is destroyed within the scope, and the destructor then leaves it
    // alone.
    QPointer<bkImageX> m_image;
    int m_width = 0, m_height = 0;
    QString m_outPath, m_type;
};

// One local file is enough, so a mixed drop is let in and add2List() skips the other URLs. A drop
// of web links alone is refused.
bool carriesFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return false;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile()) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- preview

bkwPreviewImage::bkwPreviewImage(QWidget* parent) : bkImageControl(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // A label normally asks for the size of its pixmap. Ignoring that keeps a large picture from
    // stretching the panel, and keeps the pixmap set in fit() from driving the layout again.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void bkwPreviewImage::showFile(const QString& file)
{
    setPicture(file);
    // The full-size picture is kept so that fit() scales from it each time; scaling the shown copy
    // again would lose detail with every resize. A file that can't be read leaves it null and the
    // label blank.
    m_original = file.isEmpty() ? QPixmap() : QPixmap(file);
    fit();
}

// Also hides the label, which showFile() with an empty name does not do.
void bkwPreviewImage::clear()
{
    setPicture(QString());
    m_original = QPixmap();
    hide();
}

void bkwPreviewImage::fit()
{
    if (m_original.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // The target is never larger than the picture, so small images are not blown up: 800 x 600 in
    // a 400 x 400 label becomes 400 x 300, while 300 x 200 stays as it is. A label without any
    // area yet gets the original size.
    const QSize box = size().boundedTo(m_original.size());
    setPixmap(m_original.scaled(box.isEmpty() ? m_original.size() : box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void bkwPreviewImage::resizeEvent(QResizeEvent* e)
{
    bkImageControl::resizeEvent(e);
    fit();
}

// ---------------------------------------------------------------- list

bkwImageList::bkwImageList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(50, 50));
    setGridSize(QSize(60, 60));
    setMovement(QListView::Snap);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging within the list is how photos are reordered; save() turns the resulting positions
    // into ordinals.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAcceptDrops(true);
}

void bkwImageList::dragEnterEvent(QDragEnterEvent* e)
{
    // A drag that began in this list is a reorder and goes to the base class even while
    // lAcceptFiles is off. Drags from elsewhere must carry a local file.
    if (e->source() == this) return QListWidget::dragEnterEvent(e);
    if (lAcceptFiles && carriesFiles(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

void bkwImageList::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->source() == this) return QListWidget::dragMoveEvent(e);
    if (lAcceptFiles && carriesFiles(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

void bkwImageList::dropEvent(QDropEvent* e)
{
    if (e->source() == this) return QListWidget::dropEvent(e);
    if (!lAcceptFiles || !carriesFiles(e->mimeData())) return e->ignore();
    e->acceptProposedAction();
    // The mime data belongs to the drop event, so a receiver must use it during the emit and not
    // keep the pointer or connect through a queue.
    emit filesDropped(e->mimeData());
}

// ---------------------------------------------------------------- panel

wxMultiImage::wxMultiImage(QWidget* parent)
    : bkContainerControl(parent), lstImage(new bkwImageList(this)), imgPreview(new bkwPreviewImage(this)),
      shpImage(new bkShape(this)), cmdAdd(new bkCommandButton(this)), cmdRemove(new bkCommandButton(this)),
      chkThumbnail(new bkCheckBox(this)), lblDescription(new bkLabelControl(this)), txtDescription(new bkTextBox(this)),
      lblDragDrop(new bkLabelControl(this))
{
    m_name = QStringLiteral("wxMultiImage");
    QStringList patterns;
    for (const QString& e : imageExtensions()) patterns << QStringLiteral("*.") + e;
    // Gives "*.bmp;*.jpg;..." for the file dialog's filter, from the same list that the added
    // files are checked against.
    m_cImageTypes = patterns.join(QLatin1Char(';'));

    const auto named = [](QWidget* w, const char* name) { w->setObjectName(QString::fromLatin1(name)); };
    named(lstImage, "lstImage");
    named(imgPreview, "imgPreview");
    named(shpImage, "shpImage");
    named(cmdAdd, "cmdAdd");
    named(cmdRemove, "cmdRemove");
    named(chkThumbnail, "chkThumbnail");
    named(lblDescription, "lblDescription");
    named(txtDescription, "txtDescription");
    named(lblDragDrop, "lblDragDrop");
    cmdAdd->init();
    cmdRemove->init();
    chkThumbnail->init();
    txtDescription->init();
    cmdAdd->setText(QStringLiteral("Add"));
    cmdRemove->setText(QStringLiteral("Remove"));
    chkThumbnail->setText(QStringLiteral("Use as thumbnail"));
    lblDescription->setText(QStringLiteral("Description"));
    lblDragDrop->setText(QStringLiteral("------  Drag and drop images below or to the list to add  --------"));
    txtDescription->setMaxLength(200);
    shpImage->setFrameShape(QFrame::Box);
    shpImage->setFrameShadow(QFrame::Sunken);
    shpImage->setMinimumSize(200, 150);
    imgPreview->setMinimumSize(200, 150);
    // Both widgets take drops, since the shape stands in when the preview is hidden. eventFilter()
    // does the work for the two of them.
    for (QWidget* w : {static_cast<QWidget*>(imgPreview), static_cast<QWidget*>(shpImage)}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    imgPreview->setMouseTracking(true);
    txtDescription->installEventFilter(this);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->addWidget(lblDragDrop, 0, 0, 1, 2, Qt::AlignHCenter);
    g->addWidget(lstImage, 1, 0, 3, 1);
    // The shape lies exactly under the preview, so an empty panel still
    // has somewhere to drop files.
    g->addWidget(shpImage, 1, 1);
    g->addWidget(imgPreview, 1, 1);
    g->addWidget(chkThumbnail, 2, 1);
    auto* description = new QHBoxLayout;
    description->addWidget(lblDescription);
    description->addWidget(txtDescription, 1);
    g->addLayout(description, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch(1);
    g->addLayout(buttons, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    lstImage->setMinimumWidth(140);
    lstImage->setMaximumWidth(200);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { guard("cmdAdd", [this] { addPhoto(QStringLiteral("ADD")); }); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { guard("cmdRemove", [this] { removePhoto(); }); });
    // clicked comes from the user only, so the setChecked() in refreshPanel() does not land here.
    connect(chkThumbnail, &QCheckBox::clicked, this, [this](bool on) {
        guard("chkThumbnail", [this, on] {
            // Unticking does nothing: the thumbnail is changed by ticking another photo, which is
            // also why the box is disabled once it is set.
            if (!on || !m_cursor) return;
            // setThumbnail is called without a key, so the cursor has to be on the chosen row
            // first.
            if (!positionOn(itemKey(lstImage->currentItem()))) return;
            bk::QObjectAdapter::invoke(m_cursor, "setThumbnail", {});
            chkThumbnail->setEnabled(false);
        });
    });
    // The description belongs to the photo that was shown, so it is stored
    // before the adapter moves to the one clicked.
    connect(lstImage, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* now, QListWidgetItem*) {
        guard("lstImage", [this, now] {
            storeDescription();
            if (now) itemChosen();
        });
    });
    connect(lstImage, &bkwImageList::filesDropped, this, [this](const QMimeData* data) { guard("drop", [&] { add2List(data); }); });
}

const QStringList& wxMultiImage::imageExtensions()
{
    static const QStringList list{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                  QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};
    return list;
}

// For key 42 the name is "image42-thumb.jpg". setupList() looks for this file to decide whether a
// thumbnail has to be made, and removePhoto() deletes it.
QString wxMultiImage::thumbnailFile(qint64 key)
{
    return folderSetting("cResizedImagesFolder") + QStringLiteral("image") + QString::number(key) + QStringLiteral("-thumb.jpg");
}

// A full path, as a photo has until copyImages() has dealt with it, is returned unchanged; any
// other name is taken to lie in the source folder. An empty source stays empty, so callers don't
// get the bare folder.
QString wxMultiImage::sourceFile(const QString& imageSource)
{
    const QString value = imageSource.trimmed();
    if (value.isEmpty()) return {};
    return QFileInfo(value).isAbsolute() ? value : folderSetting("cSourceImagesFolder") + value;
}

QObject* wxMultiImage::oCursorObject() const { return m_cursor.data(); }

// 0 stands for no item, and positionOn() refuses it.
qint64 wxMultiImage::itemKey(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toLongLong() : 0; }

// Made on first use and kept. If the session makes nothing, or something that is not a bkImageX,
// the result is null and the next call tries again, so callers must check it.
bkImageX* wxMultiImage::imageTool()
{
    if (m_image) return m_image;
    QObject* made = bk::editors::makeInSession(this, bk::editors::hostSession(this), QStringLiteral("image"));
    m_image = qobject_cast<bkImageX*>(made);
    if (!m_image) {
        bk::MemberKit::release(made);
        return nullptr;
    }
    // The folders the catalogue's image rows name.
    bk::ImageSettings s = m_image->settings();
    const QString sources = settingText("oApp", "cSourceImagesFolder").trimmed();
    // An empty setting leaves the tool's own folder in place.
    if (!sources.isEmpty()) s.cSourceImagesFolder = sources;
    m_image->setSettings(s);
    return m_image;
}

// Box size and output folder are whatever the tool is set to, so callers hold a ThumbnailMode
// around this call. An empty name from resize() counts as failure.
bool wxMultiImage::makeThumbnail(const QString& file, qint64 key)
{
    bkImageX* image = imageTool();
    if (!image || file.isEmpty()) return false;
    return !image->resize(file, QStringLiteral("Image") + QString::number(key) + QStringLiteral(".jpg")).isEmpty();
}

// Moves the cursor that the whole panel shares. Go on to read or write the row only when this
// returns true.
bool wxMultiImage::positionOn(qint64 key)
{
    return m_cursor && key != 0 && m_cursor->seek(Value(int64_t(key)), QStringLiteral("pk"));
}

// Called without a cursor, or with an object of another type, it reloads from the one already
// held; that is how the list is rebuilt after adding or removing.
bool wxMultiImage::setupList(QObject* toCursor)
{
    return guardOr("setupList", false, [&] {
        // Clearing the list changes its current item, which stores a pending description through
        // the handler set up in the constructor. So this comes before m_described is reset and
        // before another cursor takes over.
        lstImage->clear();
        m_described = 0;
        if (auto* c = qobject_cast<bkCursorAdapter*>(toCursor)) m_cursor = c;
        if (!m_cursor) return false;
        {
            const ThumbnailMode mode(imageTool());
            m_cursor->goTop();
            while (!m_cursor->eof()) {
                const QString source = fieldText(m_cursor, "imageSource");
                // Rows without a source get no item, so the list can be shorter than the cursor's
                // row count.
                if (!source.isEmpty()) {
                    const qint64 key = m_cursor->getPK();
                    auto* item = new QListWidgetItem(lstImage);
                    item->setData(Qt::UserRole, key);
                    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
                    // Items refuse drops, so a dragged photo lands between others and not on top
                    // of one.
                    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
                    const QString thumb = thumbnailFile(key);
                    if (!QFileInfo::exists(thumb)) makeThumbnail(sourceFile(source), key);
                    // Checked again because making the thumbnail can fail; the photo is then
                    // listed without an icon.
                    if (QFileInfo::exists(thumb)) item->setIcon(QIcon(QPixmap(thumb)));
                }
                m_cursor->skip(1);
            }
        }
        if (lstImage->count() > 0) {
            // The first row is selected silently, so the handler for a changed item does not run
            // before listBuilt().
            const QSignalBlocker block(lstImage);
            lstImage->setCurrentRow(0);
        }
        listBuilt();
        return true;
    });
}

void wxMultiImage::refreshPanel(bool withPreview)
{
    guard("refresh", [&] {
        const bool allowChoice = bk::editors::settingFlag("oApp", "lAllowThumbnailSelect");
        chkThumbnail->setVisible(allowChoice && !m_lHideTNCheckbox);
        const QVariant canDelete = bk::editors::HostEditor(this).get("lCanDelete");
        // The button shows only if the host has lCanDelete and it is true; a host without that
        // property hides it.
        cmdRemove->setVisible(canDelete.isValid() && canDelete.toBool());
        if (!m_cursor) return;
        QListWidgetItem* item = lstImage->currentItem();
        // Besides testing for a selection this puts the cursor on its row, which the reads below
        // depend on.
        const bool on = item && positionOn(itemKey(item));
        if (withPreview) {
            if (on) imgPreview->showFile(sourceFile(fieldText(m_cursor, "imageSource")));
            else imgPreview->showFile(QString());
        }
        if (!m_lHideTNCheckbox) {
            const bool thumb = on && m_cursor->getValue(QStringLiteral("useAsThumbnail")).toBool();
            chkThumbnail->setChecked(thumb);
            chkThumbnail->setEnabled(on && !thumb);
        }
        // Records whose text is in the box. It has to change together with the text, or
        // storeDescription() would write to the wrong photo.
        m_described = on ? itemKey(item) : 0;
        txtDescription->setText(on ? fieldText(m_cursor, "description") : QString());
        txtDescription->setEnabled(m_cursor->reccount() > 0);
        imgPreview->refresh();
        shpImage->setVisible(imgPreview->isHidden());
    });
}

// Writes to the photo in m_described and not to the list's current item, which has already moved
// on when the selection changes. Unchanged text is not saved, so merely leaving the box costs no
// write.
void wxMultiImage::storeDescription()
{
    if (!m_cursor || m_described == 0 || m_lDontSaveCA) return;
    const QString text = txtDescription->text();
    if (!positionOn(m_described)) return;
    if (text == fieldText(m_cursor, "description")) return;
    m_cursor->replace(QStringLiteral("description"), Value(text.toStdString()));
    m_cursor->save();
}

// Comes from the host's main cursor; empty when there is none or it has no sku field.
QString wxMultiImage::itemSku() const
{
    auto* item = qobject_cast<bkCursorAdapter*>(bk::editors::HostEditor(this).cursorAdapter());
    return item && item->isField(QStringLiteral("sku")) ? fieldText(item, "sku") : QString();
}

void wxMultiImage::noteRejected(const QString& extension)
{
    if (!m_rejected.contains(extension)) m_rejected << extension;
}

void wxMultiImage::reportRejected()
{
    if (!m_rejected.isEmpty()) bk::editors::postMessage(QStringLiteral("File type(s) not allowed: ") + m_rejected.join(QLatin1Char(',')));
}

// The list is switched through its own flag and not with setAcceptDrops(), so photos can still be
// reordered while files are refused.
void wxMultiImage::setDropsEnabled(bool on)
{
    lstImage->lAcceptFiles = on;
    imgPreview->setAcceptDrops(on);
    shpImage->setAcceptDrops(on);
}

// Needs a cursor; callers check for it. The full path marks the row as not yet copied, which
// copyImages() looks for. The cursor is left on the new row, and addMulti() reads its key there.
void wxMultiImage::appendPhoto(const QString& file)
{
    m_cursor->appendBlank();
    m_cursor->replace(QStringLiteral("imageSource"), Value(file.toStdString()));
    if (m_cursor->isField(QStringLiteral("sku"))) m_cursor->replace(QStringLiteral("sku"), Value(itemSku().toStdString()));
    if (!m_lDontSaveCA) m_cursor->save();
}

void wxMultiImage::addPhoto(const QString& tcAction)
{
    if (tcAction.trimmed().compare(QLatin1String("ADD"), Qt::CaseInsensitive) != 0) return;
    // Asks again as long as some files were refused. With a.jpg and b.pdf chosen, a.jpg is added,
    // "pdf" is reported and a new dialog opens; choosing nothing ends the loop.
    for (;;) {
        setDropsEnabled(false);
        QObject* dialog = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("commonDialog"));
        if (!dialog) {
            setDropsEnabled(true);
            return;
        }
        bk::QObjectAdapter::invoke(dialog, "addFilter", {Value("Images"), Value(m_cImageTypes.toStdString())});
        bk::QObjectAdapter::writeProperty(dialog, "cTitleBarText", QStringLiteral("Select image(s)"));
        bk::QObjectAdapter::writeProperty(dialog, "lAllowMultiSelect", m_lAllowMultiSelect);
        bk::QObjectAdapter::invoke(dialog, "showDialog", {});
        setDropsEnabled(true);
        const bool chosen = bk::QObjectAdapter::readProperty(dialog, "nFileCount").toInt() > 0;
        if (chosen) addMulti(dialog);
        bk::MemberKit::release(dialog);
        if (!chosen || m_rejected.isEmpty()) return;
        // The person is asked again for what the refused files were meant to be.
        reportRejected();
    }
}

bool wxMultiImage::addMulti(QObject* toGetFile)
{
    return guardOr("addMulti", false, [&] {
        // Emptied before the early return, so addPhoto() does not act on refusals from an earlier
        // round.
        m_rejected.clear();
        if (!m_cursor || !toGetFile) return false;
        QString folder = bk::QObjectAdapter::readProperty(toGetFile, "cFilePath").toString();
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
        const QStringList names = bk::QObjectAdapter::readProperty(toGetFile, "aFileNames").toStringList();
        {
            // Covers the whole loop and ends before copyImages(), which then finds the tool with
            // its former settings.
            const ThumbnailMode mode(imageTool());
            for (const QString& name : names) {
                const QString extension = QFileInfo(name).suffix().toLower();
                if (!imageExtensions().contains(extension)) {
                    noteRejected(extension);
                    continue;
                }
                QString path = QFileInfo(name).isAbsolute() ? name : folder + name;
                // Converted before the row is made, since both the row and the thumbnail use the
                // JPG's path. If that fails, this file alone is skipped.
                if (extension == QLatin1String("webp")) {
                    bkImageX* image = imageTool();
                    const QString jpg = image ? image->convertWEBPtoJPG(path) : QString();
                    if (jpg.isEmpty()) {
                        bk::editors::postMessage(QStringLiteral("Unable to convert .webp image."));
                        continue;
                    }
                    path = jpg;
                }
                appendPhoto(path);
                makeThumbnail(path, m_cursor->getPK());
            }
        }
        // Copying comes first, so the list is built from the sources as they are finally stored.
        copyImages();
        setupList();
        return true;
    });
}

// Unlike addMulti() this makes no thumbnails itself; setupList() makes those that are missing.
// Refused types are reported once at the end, without asking again.
void wxMultiImage::add2List(const QMimeData* toDataObject)
{
    guard("add2List", [&] {
        m_rejected.clear();
        if (m_lDontAdd2List || !m_cursor || !carriesFiles(toDataObject)) return;
        for (const QUrl& url : toDataObject->urls()) {
            if (!url.isLocalFile()) continue;
            const QString path = url.toLocalFile();
            const QString extension = QFileInfo(path).suffix().toLower();
            if (!imageExtensions().contains(extension)) {
                noteRejected(extension);
                continue;
            }
            // A WEBP file is converted by the copy into the source folder.
            appendPhoto(path);
        }
        copyImages();
        setupList();
        reportRejected();
    });
}

void wxMultiImage::copyImages()
{
    guard("copyImages", [&] {
        if (!m_cursor) return;
        const bk::editors::HostEditor host(this);
        // Stays empty when the host has no main cursor or imageSync can't be made; the copy is
        // then asked for without a base name.
        QString base;
        if (auto* item = qobject_cast<bkCursorAdapter*>(host.cursorAdapter())) {
            QObject* sync = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("imageSync"));
            if (sync) {
                const bk::RecordPtr record = item->getRecord();
                base = bk::editors::trimmedText(
                    bk::QObjectAdapter::invoke(sync, "getProductImageName", {Value(std::static_pointer_cast<bk::Object>(record))}));
                bk::MemberKit::release(sync);
            }
        }
        bkImageX* image = imageTool();
        m_cursor->goTop();
        while (!m_cursor->eof()) {
            const QString source = fieldText(m_cursor, "imageSource");
            // Only full paths are copied. Relative ones count as already in the source folder, so
            // repeated runs leave them alone.
            if (!source.isEmpty() && QFileInfo(source).isAbsolute() && image) {
                const QString copied = image->copySourceImage(source, base);
                m_cursor->replace(QStringLiteral("imageSource"), Value(copied.toStdString()));
                if (!m_lDontSaveCA) m_cursor->save();
            }
            m_cursor->skip(1);
        }
        if (m_cParent.trimmed().isEmpty()) return;
        // A parent "Item" looks for the host's cursor "bkItem". The count takes in all rows, also
        // those without a source, and is set here without saving that cursor.
        auto* owner = qobject_cast<bkCursorAdapter*>(host.cursorAdapter(QStringLiteral("bk") + m_cParent.trimmed()));
        if (owner && owner->isField(QStringLiteral("imageCount")))
            owner->replace(QStringLiteral("imageCount"), Value(int64_t(m_cursor->reccount())));
    });
}

bool wxMultiImage::removePhoto()
{
    return guardOr("removePhoto", false, [&] {
        if (!m_cursor) {
            bk::editors::postMessage(QStringLiteral("Remove failed."));
            return false;
        }
        const qint64 key = itemKey(lstImage->currentItem());
        if (!positionOn(key)) return false;
        // Read before the delete, because the row's values are needed afterwards.
        const bool wasThumbnail = m_cursor->getValue(QStringLiteral("useAsThumbnail")).toBool();
        imgPreview->clear();
        // Keeps the rebuilding of the list from storing a description for the photo being deleted.
        m_described = 0;
        if (!m_cursor->delete_()) return false;
        // The list's own thumbnail goes with the photo.
        QFile::remove(thumbnailFile(key));
        setupList();
        // The record should not be left without a thumbnail, so the first remaining row takes
        // over.
        if (wasThumbnail && m_cursor->reccount() > 0) {
            m_cursor->goTop();
            bk::QObjectAdapter::invoke(m_cursor, "setThumbnail", {});
        }
        refresh();
        return true;
    });
}

// The map is empty when there is no image tool or the picture can't be read; otherwise it holds
// both sizes.
QVariantMap wxMultiImage::getDimensions(const QString& tcPicture)
{
    bkImageX* image = imageTool();
    if (!image) return {};
    const QImage picture = image->getImageFromFile(tcPicture);
    if (picture.isNull()) return {};
    const bkImageX::Dimensions d = image->getDimensions(&picture);
    return {{QStringLiteral("imageHeight"), d.imageHeight}, {QStringLiteral("imageWidth"), d.imageWidth}};
}

bool wxMultiImage::save()
{
    const bool ok = guardOr("save", false, [&] {
        if (!m_cursor) return true;
        const qint64 selected = itemKey(lstImage->currentItem());
        for (int i = 0; i < lstImage->count(); ++i) {
            const qint64 key = itemKey(lstImage->item(i));
            if (!positionOn(key)) continue;
            if (key == selected && !m_lDontSaveCA && txtDescription->text() != fieldText(m_cursor, "description")) {
                m_cursor->replace(QStringLiteral("description"), Value(txtDescription->text().toStdString()));
                m_cursor->save();
            }
            // Ordinals follow the list and start at 1. Dragging the third photo to the front gives
            // it 1 and the former first and second 2 and 3; photos whose place did not change are
            // not written.
            if (m_cursor->getValue(QStringLiteral("ordinal")).toInt() != i + 1) {
                m_cursor->replace(QStringLiteral("ordinal"), Value(int64_t(i + 1)));
                if (!m_lDontSaveCA) m_cursor->save();
            }
        }
        return true;
    });
    // The base class comes first in the expression, so it saves even when the photos failed.
    return bkContainerControl::save() && ok;
}

bool wxMultiImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDescription) {
        // The event is still passed on below, so the box handles its loss of focus as usual.
        if (event->type() == QEvent::FocusOut) guard("txtDescription", [this] { storeDescription(); });
        return bkContainerControl::eventFilter(watched, event);
    }
    if (watched != imgPreview && watched != shpImage) return bkContainerControl::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (static_cast<QWidget*>(watched)->acceptDrops() && carriesFiles(e->mimeData())) e->acceptProposedAction();
        else e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        e->acceptProposedAction();
        guard("drop", [&] { add2List(e->mimeData()); });
        return true;
    }
    case QEvent::Enter:
        if (watched == imgPreview)
            guard("imgPreview", [this] {
                // The file is read on each entry, so the tip fits the picture shown, as in "600 h
                // x 800 w". With no dimensions the tip is emptied.
                const QVariantMap d = getDimensions(imgPreview->picture());
                imgPreview->setToolTip(d.isEmpty() ? QString()
                                                   : QString::number(d.value(QStringLiteral("imageHeight")).toInt()) +
                                                         QStringLiteral(" h x ") +
                                                         QString::number(d.value(QStringLiteral("imageWidth")).toInt()) +
                                                         QStringLiteral(" w"));
            });
        break;
    case QEvent::Leave:
        if (watched == imgPreview) imgPreview->setToolTip(QString());
        break;
    case QEvent::MouseButtonPress:
        // A right click copies the picture's path and goes no further; other buttons are handled
        // as usual.
        if (watched == imgPreview && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            QApplication::clipboard()->setText(imgPreview->picture());
            bk::editors::postMessage(QStringLiteral("Image path added to clipboard"));
            return true;
        }
        break;
    default:
        break;
    }
    return bkContainerControl::eventFilter(watched, event);
}
