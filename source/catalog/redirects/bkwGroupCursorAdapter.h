#pragma once

#include "bkwCursorAdapter.h"

#include <QVariant>
#include <QVariantList>

// The named groups under which a collection lists its products. Key 0 (no
// group) is "Other". By default the cursor holds every group.
class bkwGroupCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwGroupCursorAdapter(QObject* parent = nullptr);

    // After a fresh query, (name, key) by name; with no groups the array
    // stays as it was.
    void getListArray(QVariantList& out);
    // The same rows for callers that reach the table by name.
    Q_INVOKABLE QVariantList listArray()
    {
        QVariantList out;
        getListArray(out);
        return out;
    }
    // Without a key the current row's name; "Other" for 0, for a key that
    // is no number and for a key that names no group.
    Q_INVOKABLE QString getName(const QVariant& key = {});
    // The names of "3,0,7" in that order, joined by ",".
    Q_INVOKABLE QString getNamesList(const QString& keys);

protected:
    void addTags() override;
    void addGridColumns() override;
};
