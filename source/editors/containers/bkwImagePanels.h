#pragma once

#include "bkContainers.h"
#include "bkGetButton.h"
#include "bkwPanel.h"

#include <QPointer>

class bkCheckBox;
class bkCommandButton;
class bkCursorAdapter;
class bkLabelControl;
class bkSelectionGrid;
class bkTextBox;
class bkwImageTextBox;
class bkwPreviewImage;

namespace bk::editors {
// A WEBP picture as the path of its JPEG conversion, empty (and said) when
// it cannot be converted; any other file as it stands.
QString pictureAsJpeg(const QObject* context, const QString& file);
// A member of that class, named and started.
template <typename T>
T* startedMember(QWidget* owner, const char* name)
{
    auto* w = new T(owner);
    w->setObjectName(QString::fromLatin1(name));
    w->init();
    return w;
}
} // namespace bk::editors

// The picture picker's button: WEBP pictures are taken as their JPEG
// conversion, so that no stored name ever points at a WEBP file.
class bkwGetPictureFileButton : public bkGetFileButton {
    Q_OBJECT
public:
    explicit bkwGetPictureFileButton(QWidget* parent = nullptr) : bkGetFileButton(parent) {}
    void getFile() override;
    // The box the picked name goes into.
    QPointer<bkTextBox> box;

signals:
    void picked(const QString& file);
};

// A picture-file picker that also takes WEBP files and previews the chosen
// picture on a double click.
class bkwGetPictureFile : public bkGetPictureFile {
    Q_OBJECT
public:
    explicit bkwGetPictureFile(QWidget* parent = nullptr);
    // The picture of the box's text: a full path as it stands, a bare name
    // in the source-images folder; nothing without an existing file.
    Q_INVOKABLE void preview();
    bkwGetPictureFileButton* picker() const;

signals:
    void picked(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The single photo and thumbnail of an item with their resized names, hover
// text, zoom flag and "Refresh" flags, for web stores without image lists.
class bkwLegacyImageFields : public bkwPanel {
    Q_OBJECT
public:
    explicit bkwLegacyImageFields(QWidget* parent = nullptr);
    Q_INVOKABLE QString getAlias() const;
    void refresh() override;

    bkwGetPictureFile* ctrPhotoImageName;
    bkwImageTextBox* txtPhotoImageName;
    bkCheckBox* chkPhotoChanged;
    bkwGetPictureFile* ctrThumbnailImageName;
    bkwImageTextBox* txtThumbnailImageName;
    bkCheckBox* chkThumbnailChanged;
    bkTextBox* txtHoverText;
    bkCheckBox* chkZoom;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindOnce();
    // The picker's new value asks for its picture to be prepared again.
    void sourceChanged(bkwGetPictureFile* picker, bkwImageTextBox* resized, bkCheckBox* flag);
    void matchOther(bkwGetPictureFile* picker);

    bool m_bound = false;
    bool m_showing = false;
    QString m_editSession;
};

// The alternate images of an item in a grid, with the host's add, edit and
// remove operations.
class bkwAltImage : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkwAltImage(QWidget* parent = nullptr);
    void refresh() override;
    Q_INVOKABLE virtual void addImage();
    Q_INVOKABLE virtual void editImage();
    Q_INVOKABLE virtual void removeImage();

    bkLabelControl* lblAlternate;
    bkSelectionGrid* grdAltImages;
    bkCommandButton* cmdAdd;
    bkCommandButton* cmdEdit;
    bkCommandButton* cmdRemove;

protected:
    // The grid over the host's photo table, read again.
    void bindGrid();
    bkCursorAdapter* photos() const;
    virtual void gridDoubleClicked() { editImage(); }

    bool m_refreshed = false;
};

// The alternate images with a preview, their order and the thumbnail flag.
class bkwMultiImage : public bkwAltImage {
    Q_OBJECT
    Q_PROPERTY(bool lEventsBound READ lEventsBound)
public:
    explicit bkwMultiImage(QWidget* parent = nullptr);
    void refresh() override;
    Q_INVOKABLE void bindEvents();
    Q_INVOKABLE void clearPreview();
    void addImage() override;
    void editImage() override;
    void removeImage() override;
    // "UP" or "DOWN" as the photo table reads it, then the grid again.
    Q_INVOKABLE void move(const QString& direction);
    bool lEventsBound() const { return m_lEventsBound; }

    bkwPreviewImage* imgPreview;
    bkCommandButton* cmdUp;
    bkCommandButton* cmdDown;
    bkCheckBox* chkThumbnail;

protected:
    void gridDoubleClicked() override { openImageForm(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openImageForm();
    bool m_lEventsBound = false;
};
