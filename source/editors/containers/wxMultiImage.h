#pragma once

#include "bkContainerControl.h"
#include "bkCursorAdapter.h"
#include "bkImageControl.h"

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QMimeData;
class bkCheckBox;
class bkCommandButton;
class bkImageX;
class bkLabelControl;
class bkShape;
class bkTextBox;

// A picture fitted into the control with its proportions kept, fitted
// again whenever the control changes size.
class bkwPreviewImage : public bkImageControl {
    Q_OBJECT
public:
    explicit bkwPreviewImage(QWidget* parent = nullptr);
    void showFile(const QString& file);
    // Drops the picture, so that its file is not held while it is saved,
    // copied or deleted.
    void clear();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();
    QPixmap m_original;
};

// The thumbnails of an item's images: dragging reorders them, dropping
// files hands the files to the owner instead of making items.
class bkwImageList : public QListWidget {
    Q_OBJECT
public:
    explicit bkwImageList(QWidget* parent = nullptr);
    bool lAcceptFiles = true;

signals:
    void filesDropped(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The images of a product or family: the photo rows of the host's photo
// table as thumbnails in their web order, a preview of the chosen one, its
// description and thumbnail flag. Rows are stored as they are added,
// described, removed or chosen as thumbnail; only the order waits for the
// host's Save.
class wxMultiImage : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(QString cParent MEMBER m_cParent)
    Q_PROPERTY(QString cImageTypes MEMBER m_cImageTypes)
    Q_PROPERTY(bool lAllowMultiSelect MEMBER m_lAllowMultiSelect)
    Q_PROPERTY(bool lDontAdd2List MEMBER m_lDontAdd2List)
    Q_PROPERTY(bool lDontSaveCA MEMBER m_lDontSaveCA)
    Q_PROPERTY(bool lHideTNCheckbox MEMBER m_lHideTNCheckbox)

public:
    explicit wxMultiImage(QWidget* parent = nullptr);

    // The extensions a photo may have, in lower case.
    static const QStringList& imageExtensions();
    // "image" + key + "-thumb.jpg" in the resized-images folder.
    static QString thumbnailFile(qint64 key);
    // A full path as it stands, a bare name in the source-images folder.
    static QString sourceFile(const QString& imageSource);

    Q_INVOKABLE virtual bool setupList(QObject* toCursor = nullptr);
    Q_INVOKABLE void addPhoto(const QString& tcAction);
    Q_INVOKABLE bool addMulti(QObject* toGetFile);
    Q_INVOKABLE void add2List(const QMimeData* toDataObject);
    Q_INVOKABLE void copyImages();
    Q_INVOKABLE bool removePhoto();
    Q_INVOKABLE QVariantMap getDimensions(const QString& tcPicture);
    bool save() override;
    void refresh() override { refreshPanel(true); }

    bkCursorAdapter* cursor() const { return m_cursor.data(); }
    QObject* oCursorObject() const;
    // The key the list item carries; 0 for none.
    static qint64 itemKey(const QListWidgetItem* item);
    // The extensions the last add turned away, each once.
    QStringList rejected() const { return m_rejected; }

    bkwImageList* lstImage;
    bkwPreviewImage* imgPreview;
    bkShape* shpImage;
    bkCommandButton* cmdAdd;
    bkCommandButton* cmdRemove;
    bkCheckBox* chkThumbnail;
    bkLabelControl* lblDescription;
    bkTextBox* txtDescription;
    bkLabelControl* lblDragDrop;

protected:
    // The panel's controls for the selected item; the preview too when asked.
    void refreshPanel(bool withPreview);
    // What a click on a list item does once the description is stored.
    virtual void itemChosen() { refreshPanel(true); }
    // The end of a list build.
    virtual void listBuilt() { refreshPanel(true); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<bkCursorAdapter> m_cursor;
    bool m_lDontAdd2List = false;
    bool m_lDontSaveCA = false;
    bool m_lHideTNCheckbox = false;
    bool m_lAllowMultiSelect = true;

private:
    bkImageX* imageTool();
    // A thumbnail of the file for the row of that key, written with the tool
    // already in thumbnail mode; false when it could not be made.
    bool makeThumbnail(const QString& file, qint64 key);
    // Appends one row for the file and stores it unless told not to.
    void appendPhoto(const QString& file);
    // The pending description written into the adapter's current row.
    void storeDescription();
    bool positionOn(qint64 key);
    void noteRejected(const QString& extension);
    void setDropsEnabled(bool on);
    void reportRejected();
    QString itemSku() const;

    QString m_cParent;
    QString m_cImageTypes;
    QStringList m_rejected;
    QPointer<bkImageX> m_image;
    // The key the description box shows.
    qint64 m_described = 0;
};
