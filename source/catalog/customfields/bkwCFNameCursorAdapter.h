#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

// The names of linked custom fields, one row each. A name's values live in
// cftext; deleting a name with cascade takes its values and their links.
class bkwCFNameCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCFNameCursorAdapter(QObject* parent = nullptr);

    // {trimmed name, pk} per row, ordered by the stored name; an empty
    // cursor gives the list as passed.
    Q_INVOKABLE QVariantList getArray(const QVariantList& array = {});

protected:
    void addGridColumns() override;
    void addTags() override;
    void cascadeDeletes(int64_t key) override;
};
