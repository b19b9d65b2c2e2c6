#pragma once

#include "bkwCursorAdapter.h"

// Local copies of the landing-page service's facets, refreshed from it.
class bkwFacetCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwFacetCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};
