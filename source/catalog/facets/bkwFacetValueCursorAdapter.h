#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

// Local copies of the landing-page service's facet values.
class bkwFacetValueCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwFacetValueCursorAdapter(QObject* parent = nullptr);

    // The pick list of the landing-page form: {label, pk} per value, the
    // label "facet->value" padded to the longest, ordered by the label
    // without regard to case. Values holding "|" and the category facet are
    // left out; nothing left gives the single row {"", 0}.
    Q_INVOKABLE QVariantList getListArray();

protected:
    void addTags() override;
};
