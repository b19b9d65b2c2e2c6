/*
 * Edits one photo row in a form and lets the user choose a picture for a family member. The form
 * writes each change into the cursor's buffer through write(), and save() or cancel() then settles
 * that buffer. The chooser embeds an image list whose itemChosen() hands the clicked picture back
 * to its owner, while addNewImage() supplies a file from disk instead. Both chooser routes end in
 * m_cPhotoPath, which the caller reads after the dialog has hidden. In both dialogs init() must
 * succeed first, since it supplies the cursor or the starting picture.
 */
#include "bkwImageDialogs.h"

#include "CatalogTransactions.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCommonDialog.h"
#include "bkCursorAdapter.h"
#include "bkImage.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkShape.h"
#include "bkTextBox.h"
#include "bkwImagePanels.h"

#include <QFileInfo>
#include <QFrame>

using bk::Value;
using bk::editors::settingFlag;

using bk::editors::startedMember;

// ---------------------------------------------------------------- image form

bkwImageForm::bkwImageForm(QWidget* parent)
    : bkwModalDialog(parent), lblImage(startedMember<bkLabelControl>(this, "lblImage")),
      oGetImageFile(startedMember<bkwGetPictureFile>(this, "oGetImageFile")),
      lblHoverText(startedMember<bkLabelControl>(this, "lblHoverText")), txtHoverText(startedMember<bkTextBox>(this, "txtHoverText")),
      chkZoom(startedMember<bkCheckBox>(this, "chkZoom")),
      chkNonStandardAspectRatio(startedMember<bkCheckBox>(this, "chkNonStandardAspectRatio"))
{
    setName(QStringLiteral("bkwImageForm"));
    setWindowTitle(QStringLiteral("Add/Edit Alternate Image"));
    lblImage->setText(QStringLiteral("Image"));
    lblHoverText->setText(QStringLiteral("Hover text"));
    chkZoom->setText(QStringLiteral("Include zoom image"));
    chkNonStandardAspectRatio->setText(QStringLiteral("Do not standardize aspect ratio"));
    txtHoverText->setMaxLength(30);
    resize(420, kBaseHeight);

    // textChanged also fires when code fills the box, so a path set by the picture control reaches
    // the row as well as a typed one.
    connect(oGetImageFile->txtGetFile, &QLineEdit::textChanged, this, [this](const QString& t) {
        guard("imageSource", [&] {
            write("imageSource", Value(t.trimmed().toStdString()));
            refreshForm();
        });
    });
    // textEdited and the clicked signals below come from the user alone, so init can fill these
    // controls without writing the values back to the row.
    connect(txtHoverText, &QLineEdit::textEdited, this, [this](const QString& t) { write("hoverText", Value(t.toStdString())); });
    // The field name is read at click time, because init may change m_zoomField after this
    // connection is made.
    connect(chkZoom, &QCheckBox::clicked, this, [this](bool on) { write(m_zoomField.toLatin1().constData(), Value(on)); });
    connect(chkNonStandardAspectRatio, &QCheckBox::clicked, this, [this](bool on) { write("nonStandardAspectRatio", Value(on)); });
}

QObject* bkwImageForm::oCursorObject() const { return m_cursor.data(); }

void bkwImageForm::write(const char* field, const Value& value)
{
    // With no cursor, or with the cursor past its last row, the value is dropped silently.
    if (m_cursor && !m_cursor->eof()) m_cursor->replace(QString::fromLatin1(field), value);
}

bool bkwImageForm::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // The cast gives null for a missing or foreign object, and init then refuses to open the form.
    m_cursor = qobject_cast<bkCursorAdapter*>(values.value(0).value<QObject*>());
    if (!m_cursor) return false;
    const QString action = values.value(1).toString().trimmed().toUpper();
    const qint64 parentKey = values.value(2).toLongLong();
    const bool adding = action == QLatin1String("ADD");
    // The row is written at OK only: until then it lives in the buffer.
    if (adding) {
        m_cursor->appendBlank();
        // The photo table knows whose photos it holds; its alias ("bkphoto")
        // names no owner, so the alias decides only for a table without one.
        QString owner = m_cursor->property("cParent").toString().trimmed().toUpper();
        if (owner.isEmpty())
            owner = m_cursor->alias().toUpper().contains(QLatin1String("PRODUCT")) ? QStringLiteral("PRODUCT") : QStringLiteral("FAMILY");
        write("parent", Value(owner.toStdString()));
        write("fk", Value(int64_t(parentKey)));
    } else {
        // Any action other than "ADD" edits the current row and marks it as changed at once,
        // before the user touches a control.
        write("changed", Value(true));
    }
    // This must come before m_zoomField is read below, since the same check box then stands for
    // another field.
    if (bk::editors::webStoreIsBigCommerce()) m_zoomField = QStringLiteral("useAsThumbnail");
    const bool multi = settingFlag("oWebApp", "lUseMultiImage");
    if (multi) setWindowTitle(QStringLiteral("Add/Edit Image"));

    // Each control left out makes the dialog shorter by its height and a gap.
    const bool picker = settingFlag("oWebApp", "lPluginMultipleImage") || multi;
    const bool hover = settingFlag("oWebApp", "lPluginHoverText");
    const bool ratio = settingFlag("oApp", "lStandardizeImageRatios");
    lblImage->setVisible(picker);
    oGetImageFile->setVisible(picker);
    lblHoverText->setVisible(hover);
    txtHoverText->setVisible(hover);
    chkZoom->setVisible(!multi);
    chkNonStandardAspectRatio->setVisible(ratio);
    // If a hidden hover text box and a hidden ratio box each have a height hint of 20, the form
    // shrinks from 220 to 220 - 30 - 30 = 160. The picker row keeps its space even when hidden.
    int h = kBaseHeight;
    if (multi) h -= chkZoom->sizeHint().height() + 10;
    if (!hover) h -= txtHoverText->sizeHint().height() + 10;
    if (!ratio) h -= chkNonStandardAspectRatio->sizeHint().height() + 10;
    setFixedSize(420, h);

    {
        // Loading the stored path would otherwise fire textChanged and write it straight back into
        // the row.
        const QSignalBlocker block(oGetImageFile->txtGetFile);
        oGetImageFile->txtGetFile->setText(bk::editors::trimmedText(m_cursor->getValue(QStringLiteral("imageSource"))));
    }
    txtHoverText->setText(bk::editors::trimmedText(m_cursor->getValue(QStringLiteral("hoverText"))));
    chkZoom->setChecked(m_cursor->getValue(m_zoomField).toBool());
    chkNonStandardAspectRatio->setChecked(m_cursor->getValue(QStringLiteral("nonStandardAspectRatio")).toBool());
    refreshForm();
    // The button is pressed last, when the signal blocker is gone and the controls are filled, so
    // a path that arrives in the box is written to the new row.
    if (adding) oGetImageFile->cmdGetFile->click();
    return true;
}

void bkwImageForm::refreshForm()
{
    // The check boxes and buttons are placed from the bottom edge, so they move up when init
    // shortens the form. At the full height of 220 they stand at 114, 141 and 177.
    const int h = height();
    lblImage->setGeometry(12, 16, 70, 22);
    oGetImageFile->setGeometry(90, 14, 318, 24);
    lblHoverText->setGeometry(12, 50, 70, 22);
    txtHoverText->setGeometry(90, 48, 318, 24);
    chkZoom->setGeometry(90, h - 106, 318, 22);
    chkNonStandardAspectRatio->setGeometry(90, h - 79, 318, 22);
    ctrOKCancel->setGeometry(width() - 184, h - 43, 172, 30);
    // A row without an image path cannot be confirmed; the textChanged handler calls this method
    // again after each change to keep the button current.
    ctrOKCancel->cmdOK->setEnabled(!oGetImageFile->txtGetFile->text().trimmed().isEmpty());
}

bool bkwImageForm::save()
{
    m_lSaved = guardOr("save", false, [&] {
        if (!m_cursor) return false;
        // The level is opened before the cursor saves, so that the write falls inside it.
        bk::CatalogLevel level(bk::CatalogTransactions::of(m_cursor->workSession()));
        const bool saved = m_cursor->save();
        // finish() stands on the left so that it also runs, and is told of it, when the save
        // failed. Success needs both results.
        return level.finish(saved) && saved;
    });
    // The form hides whether or not the save worked, so the caller has to look at lSaved.
    hide();
    return m_lSaved;
}

void bkwImageForm::cancel()
{
    guard("cancel", [&] {
        if (m_cursor) m_cursor->cancel();
    });
    bkwModalDialog::cancel();
}

// ---------------------------------------------------------------- member image chooser

bkwMemberImageList::bkwMemberImageList(bkwModalImageSelection* owner, QWidget* parent) : wxMultiImage(parent), m_owner(owner)
{
    // These members are inherited from wxMultiImage and limit the list to choosing one existing
    // photo.
    m_lAllowMultiSelect = false;
    m_lDontAdd2List = true;
    m_lDontSaveCA = true;
    m_lHideTNCheckbox = true;
    lblDragDrop->hide();
    chkThumbnail->hide();
    lstImage->setDragDropMode(QAbstractItemView::NoDragDrop);
    lstImage->lAcceptFiles = false;
    imgPreview->setAcceptDrops(false);
    shpImage->setAcceptDrops(false);
    txtDescription->setReadOnly(true);
    cmdAdd->setText(QStringLiteral("&Add new member image"));
    // The chooser's own add replaces the list's.
    QObject::disconnect(cmdAdd, &QPushButton::clicked, this, nullptr);
    // This must follow the disconnect, which removes every clicked connection of the button to
    // this object, including one made here.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { guard("cmdAdd", [this] { m_owner->addNewImage(); }); });
}

void bkwMemberImageList::itemChosen()
{
    // The panel is refreshed first because the next line takes the path from the preview.
    refreshPanel(true);
    m_owner->setCPhotoPath(imgPreview->picture());
}

void bkwMemberImageList::listBuilt()
{
    refreshPanel(false);
    // A picture already in the preview, such as the caller's, is kept. Otherwise the first photo
    // is shown, but the owner's path stays unset until a photo is clicked.
    if (!imgPreview->picture().isEmpty() || !m_cursor) return;
    m_cursor->goTop();
    if (m_cursor->eof()) return;
    imgPreview->showFile(sourceFile(bk::editors::trimmedText(m_cursor->getValue(QStringLiteral("imageSource")))));
    imgPreview->refresh();
    // isHidden() reports the widget's own flag, so the test also works while the dialog itself is
    // not yet on screen.
    shpImage->setVisible(imgPreview->isHidden());
}

bkwModalImageSelection::bkwModalImageSelection(QWidget* parent)
    : bkwModalDialog(parent), oMultiImage(new bkwMemberImageList(this, this)),
      lblFamily(startedMember<bkLabelControl>(this, "lblFamily")), lblOr(startedMember<bkLabelControl>(this, "lblOr"))
{
    setName(QStringLiteral("bkwModalImageSelection"));
    setWindowTitle(QStringLiteral("Select an Image"));
    setHideOnClose(true);
    oMultiImage->setObjectName(QStringLiteral("oMultiImage"));
    lblFamily->setText(QStringLiteral("Select from Family images"));
    lblOr->setText(QStringLiteral("Or"));
    lblOr->setAlignment(Qt::AlignCenter);
    for (int y : {30, 346}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(12, y, 536, 2);
    }
    setFixedSize(560, 456);
    lblFamily->setGeometry(12, 8, 300, 20);
    oMultiImage->setGeometry(8, 36, 544, 300);
    lblOr->setGeometry(12, 356, 536, 20);
    // The new file is the other way to a picture: it stands under "Or".
    oMultiImage->cmdAdd->setParent(this);
    oMultiImage->cmdAdd->setGeometry(180, 378, 200, 26);
    oMultiImage->cmdAdd->show();
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);
}

bool bkwModalImageSelection::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    const QVariant current = values.value(0);
    if (current.typeId() == QMetaType::QString && !current.toString().trimmed().isEmpty())
        m_cPhotoPath = wxMultiImage::sourceFile(current.toString());
    // The preview is filled before setupList, because listBuilt leaves a preview alone once it
    // holds a picture.
    oMultiImage->imgPreview->showFile(m_cPhotoPath);
    oMultiImage->imgPreview->refresh();

    bk::DataSession& session = bk::editors::hostSession(this);
    const bk::CursorPtr callers = session.find("bkphoto");
    // Without photo rows in the caller's session the list stays empty, but the dialog still opens,
    // as a new file can be chosen.
    if (callers && callers->reccount() > 0) {
        QObject* made = bk::editors::makeInSession(this, session, QStringLiteral("Photo"));
        m_photos = qobject_cast<bkCursorAdapter*>(made);
        if (m_photos) {
            // The caller's photo cursor keeps its alias.
            m_photos->setUniqueAlias();
            m_photos->setProperty("lAutoQuery", false);
            m_photos->setProperty("cParent", QStringLiteral("FAMILY"));
            // The family key comes from the caller's current photo row, or is 0 when that cursor
            // stands past its end. Owner and key must be set before query().
            m_photos->setProperty("nFK", qlonglong(callers->eof() ? 0 : callers->get("fk").toInt()));
            m_photos->query();
            oMultiImage->setupList(m_photos);
        } else {
            // An object of another type is of no use here and is given back at once.
            bk::MemberKit::release(made);
        }
    }
    oMultiImage->chkThumbnail->hide();
    return true;
}

QObject* bkwModalImageSelection::getCursorAdapter(const QVariant&) const { return m_photos.data(); }

void bkwModalImageSelection::addNewImage()
{
    const QString file = bk::ui::getfile2(QStringLiteral("Image files|*.bmp;*.jpg;*.gif;*.jpeg;*.png;*.tif;*.tiff;*.webp"),
                                          QStringLiteral("Select an image"));
    // Leaving the file dialog without a choice returns to the chooser with the path unchanged.
    if (file.isEmpty() || QFileInfo(file).fileName().isEmpty()) return;
    // The member's picture is never a WEBP file: the caller gets the JPEG.
    const QString chosen = bk::editors::pictureAsJpeg(this, file);
    if (chosen.isEmpty()) return;
    m_cPhotoPath = chosen;
    ok();
}

void bkwModalImageSelection::cancel()
{
    // An empty path is how the caller can tell that nothing was chosen.
    m_cPhotoPath.clear();
    bkwModalDialog::cancel();
}

void bkwModalImageSelection::showEvent(QShowEvent* e)
{
    bkwModalDialog::showEvent(e);
    oMultiImage->refresh();
}
