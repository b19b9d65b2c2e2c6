#pragma once

#include "bkwModalDialog.h"
#include "wxMultiImage.h"

#include <QPointer>

class bkCheckBox;
class bkCursorAdapter;
class bkLabelControl;
class bkTextBox;
class bkwGetPictureFile;
class bkwModalImageSelection;

// One photo row of a product or family. The row is edited in the photo
// table's buffer while the dialog is open and written at OK in one
// transaction, so no write lock is held while the dialog waits for the
// person; Cancel drops the buffer.
class bkwImageForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(bool lSaved READ lSaved)

public:
    explicit bkwImageForm(QWidget* parent = nullptr);
    // The photo table, "ADD" or "EDIT" (any case) and the key of the item.
    bool init(const QVariantList& values = {}) override;
    void ok() override { save(); }
    void cancel() override;
    Q_INVOKABLE bool save();
    Q_INVOKABLE void refreshForm();

    QObject* oCursorObject() const;
    bool lSaved() const { return m_lSaved; }

    bkLabelControl* lblImage;
    bkwGetPictureFile* oGetImageFile;
    bkLabelControl* lblHoverText;
    bkTextBox* txtHoverText;
    bkCheckBox* chkZoom;
    bkCheckBox* chkNonStandardAspectRatio;

    static constexpr int kBaseHeight = 220;

private:
    void write(const char* field, const bk::Value& value);
    QPointer<bkCursorAdapter> m_cursor;
    QString m_zoomField = QStringLiteral("zoom");
    bool m_lSaved = false;
};

// The image list inside the member image chooser: the caller's picture
// stays in the preview until a photo is clicked.
class bkwMemberImageList : public wxMultiImage {
    Q_OBJECT
public:
    explicit bkwMemberImageList(bkwModalImageSelection* owner, QWidget* parent = nullptr);
    void refresh() override { refreshPanel(false); }

protected:
    void itemChosen() override;
    void listBuilt() override;

private:
    bkwModalImageSelection* m_owner;
};

// "Select an Image": the picture of a family member, from the family's
// photos or from a new file.
class bkwModalImageSelection : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cPhotoPath MEMBER m_cPhotoPath)

public:
    explicit bkwModalImageSelection(QWidget* parent = nullptr);
    // The member's current picture: a file name, a path or empty.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;
    Q_INVOKABLE void addNewImage();
    void ok() override { hide(); }
    void cancel() override;

    QString cPhotoPath() const { return m_cPhotoPath; }
    void setCPhotoPath(const QString& path) { m_cPhotoPath = path; }

    bkwMemberImageList* oMultiImage;
    bkLabelControl* lblFamily;
    bkLabelControl* lblOr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPointer<bkCursorAdapter> m_photos;
    QString m_cPhotoPath;
};
