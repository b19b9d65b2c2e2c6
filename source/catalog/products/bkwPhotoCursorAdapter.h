#pragma once

#include "bkwCursorAdapter.h"

#include "Schema.h"

#include <QSize>

#include <optional>
#include <utility>

// The ordered images of products and families: one row per image with its
// source and prepared files, its place among the owner's images (1, 2, 3
// ... without gaps once renumbered), the thumbnail flag and the web store's
// key and URLs. A row owns its files and erases them when it is deleted,
// but only inside the source-images and resized-images folders.
class bkwPhotoCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFK READ nFK WRITE setNFK)
    Q_PROPERTY(bool lAllPhotos MEMBER m_lAllPhotos)

public:
    explicit bkwPhotoCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& kind);
    qint64 nFK() const { return m_nFK; }
    void setNFK(qint64 key);
    bool lAllPhotos() const { return m_lAllPhotos; }
    void setLAllPhotos(bool on) { m_lAllPhotos = on; }

    // Copies the file into the source-images folder under a name made from
    // the owner and adds a saved row for it. scratchFile: the file is the
    // caller's download, deleted straight afterwards and never written again.
    // pictureSize: the size of the picture the caller has just read from this
    // very file, so that the stored copy of the same bytes is not read again.
    bool addImage(const QString& file, const bk::RecordPtr& owner, bool scratchFile = false,
                  const QSize& pictureSize = {});
    bool delete_() override;
    Q_INVOKABLE int getOrdinal();
    bk::RecordPtr new_() override;
    bk::RecordPtr appendBlank() override;
    // "UP" moves the image one place later, "DOWN" one place earlier.
    Q_INVOKABLE bool reorder(const QString& direction);
    Q_INVOKABLE void saveSync(QObject* web, bool qtyOnly = false);
    Q_INVOKABLE void setChanged();
    Q_INVOKABLE void setOrdinals();
    Q_INVOKABLE void setThumbnail();
    // The file a stored name stands for in the folder the setting names,
    // when it exists and lies inside that folder once resolved; empty for
    // any other, so that no name reaches a file outside the image folders.
    static QString ownedFile(const char* folderSetting, const QString& name);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void postQueryHook() override;
    bk::CursorPtr answerQuery(const std::string& sql, const std::string& alias) override;
    void preSaveHook() override;
    void postSaveHook() override;

private:
    // The folder setting with a trailing "/".
    static QString folder(const char* setting);
    // The file for a stored name: an absolute name as it stands, else in the folder.
    static QString inFolder(const QString& folderPath, const QString& name);
    bool allowThumbnailSelect() const;
    std::vector<bk::RecNo> ownerRows(bool excludeCurrent);

    QString m_cParent;
    qint64 m_nFK = 0;
    bool m_lAllPhotos = false;
    // The owner's table last worked out from the kind, and that kind.
    QString m_ownerOf;
    QString m_ownerTable;
    // The select last made, for that owner table and scope.
    QString m_selectMade;
    QString m_selectTable;
    bool m_selectAll = false;
    // The owner's select as it is sent, and the columns it answered with
    // when it last found no row, under the file's schema as it then was: the
    // select for an owner above every key of the table answers the same
    // without asking the file.
    std::string m_ownerSelect;
    struct EmptyAnswer {
        std::string sql;
        bk::Schema schema;
        std::pair<int64_t, int64_t> schemaVersions{-1, -1};
    };
    std::optional<EmptyAnswer> m_emptyAnswer;
    // The empty cursor that answer left open: while it stays as it was and
    // nothing else holds it, the next empty answer is that cursor.
    std::weak_ptr<bk::Cursor> m_emptyCursor;
    bk::CursorPtr keptEmptyCursor(const std::string& alias);
    KeyCeiling m_ownerCeiling;
    std::pair<int64_t, int64_t> schemaVersions();
    // While addImage saves its row: the stored copy and its picture's size.
    QString m_measuredFile;
    QSize m_measuredSize;
};
