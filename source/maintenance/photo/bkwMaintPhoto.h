#pragma once

#include "Record.h"
#include "bkwMaint.h"

#include <QHash>
#include <QSet>

#include <optional>

class bkwCursorAdapter;
class bkwPhotoCursorAdapter;

// The photo step's job: renumbers every owner's images, then removes the
// image rows of the archive and of owners that no longer exist, with their
// files. An owner counts as gone only when its table answered and holds no
// such row: a table that cannot be read keeps every image of that kind.
class bkwMaintPhoto : public bkwMaint {
    Q_OBJECT

public:
    explicit bkwMaintPhoto(QObject* parent = nullptr);
    // The photo table over the images of every owner.
    bool init(const QVariantList& values = {}) override;
    QDateTime doMaintenance(bool tlFromBatch = false) override;

    // True when the owner's table, made from the photo's parent name, has
    // no row whose key is the photo's fk.
    Q_INVOKABLE bool isOrphan(const bk::RecordPtr& photo);

private:
    // The keys of the owner table of a parent name, read once a run; null
    // when the table could not be made or read.
    const QSet<qint64>* owners(const QString& parent);
    bool orphan(const QString& parent, qint64 fk, qint64 pk);
    // A text of the current photo row, trimmed.
    QString photoText(const char* field);

    bkwPhotoCursorAdapter* m_photo = nullptr;
    QHash<QString, std::optional<QSet<qint64>>> m_owners;
};
