#pragma once

#include "bkwCursorAdapter.h"

// Value lists of the configurable drop-down lists (installation data).
class bkwControlCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwControlCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};
