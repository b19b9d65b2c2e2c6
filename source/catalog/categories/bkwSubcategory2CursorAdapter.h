#pragma once

#include "bkwCategory2CursorAdapter.h"

// The category tree seen as sub-categories, for the back-office pull: only
// categories that have a parent, each with its parent's key a second time
// as fkCategory (a cursor column, never written). A pulled record that names
// its parent category in fkCategory is stored under that parent; the full
// name of a saved row is rebuilt from the whole table (every level and web
// tree) and reaches the table as the cursor leaves the row. A save pushes
// nothing down to the children.
class bkwSubcategory2CursorAdapter : public bkwCategory2CursorAdapter {
    Q_OBJECT

public:
    explicit bkwSubcategory2CursorAdapter(QObject* parent = nullptr);

    // The parent is taken from fkCategory before the tree's own save (and
    // its refusal of a cycle) runs.
    Q_INVOKABLE bool save(const QVariant& rows = {}, bool noCascade = false);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void preSaveHook() override;
    void postSaveHook() override;
};
