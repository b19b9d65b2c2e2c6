#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

// The collection types: row 1 the global type, row 2 the member type, from
// row 3 on the preferred-collection types users add. groupOrder keeps the
// keys of the groups, joined by ",", in the order collections of the type
// list them.
class bkwCollectionTypeCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCollectionTypeCursorAdapter(QObject* parent = nullptr);

    // (name, key) rows of the stored table in table order for a form: a
    // form name with "family" gets the member type only, one with
    // "collection" the global and the preferred types, any other every
    // type. Without a qualifying row the array stays as it was.
    void getArray(QVariantList& out, const QString& formName = {});
    // The same rows for callers that reach the table by name; empty when
    // there is none.
    Q_INVOKABLE QVariantList getArrayFor(const QString& formName)
    {
        QVariantList out;
        getArray(out, formName);
        return out;
    }

protected:
    void addTags() override;
    void addGridColumns() override;
};
