#pragma once

#include "bkwCursorAdapter.h"

// The landing pages of the facet service, each read with linkCount, the
// number of its facet-value links (0 without any), computed at every query
// and never written back.
class bkwLandingPageCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwLandingPageCursorAdapter(QObject* parent = nullptr);

protected:
    void addGridColumns() override;
    void addTags() override;
    // A new page allows indexing.
    void setFieldDefaults() override;
    void setupSelectCmd() override;
};
