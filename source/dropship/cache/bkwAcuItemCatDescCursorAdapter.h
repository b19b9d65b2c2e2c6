#pragma once

#include "bkwDataCacheCursorAdapter.h"

// AcuSport's catalogue descriptions, every row; every field but pk writable.
class bkwAcuItemCatDescCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT

public:
    explicit bkwAcuItemCatDescCursorAdapter(QObject* parent = nullptr);

protected:
    void setupSelectCmd() override;
    void addTags() override;
};
