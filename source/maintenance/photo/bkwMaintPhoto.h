#pragma once

#include "Record.h"
#include "bkwMaint.h"

#include <QHash>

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
    // The owner table of a parent name, read once per run; null when it
    // could not be made or read.
    bkwCursorAdapter* owners(const QString& parent);

    bkwPhotoCursorAdapter* m_photo = nullptr;
    QHash<QString, bkwCursorAdapter*> m_owners;
};
