#pragma once

#include "bkwCursorAdapter.h"

// A read-only list of every subcategory's key, path and name: no key field,
// nothing is written.
class bkwSubcatListCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwSubcatListCursorAdapter(QObject* parent = nullptr);

    // Rows {full name, pk} of the cursor's rows, by full name.
    Q_INVOKABLE QVariantList getListArray();

protected:
    // The filled cursor refuses every change.
    void postQueryHook() override;
};
