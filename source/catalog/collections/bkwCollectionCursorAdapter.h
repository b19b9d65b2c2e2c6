#pragma once

#include "bkwProductCursorAdapter.h"

#include <QVariant>

// The collection rows of the product table: global collections (type 1)
// and preferred collections (a type above 2). They are products in every
// other respect, with the product's defaults and save rules, but this view
// never deletes one and knows only its own three tags.
class bkwCollectionCursorAdapter : public bkwProductCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCollectionCursorAdapter(QObject* parent = nullptr);

    // The bare name (without "Collection") and the type as a key or a
    // type name; the new row's key, 0 when nothing was made.
    Q_INVOKABLE qint64 createByNameType(const QString& name, const QVariant& collectionType);
    // " Collection" is appended when the name lacks it. Reads the stored
    // table: 0 none, -1 several.
    Q_INVOKABLE qint64 getPKByNameType(const QString& name, const QVariant& collectionType);

    // Collection rows are never deleted through this class.
    bool delete_() override;

protected:
    void setupSelectCmd() override {}
    void addTags() override;
    void addGridColumns() override;
    void setFieldDefaults() override;

private:
    // A key as given, a type name through the collection types; anything
    // else 0.
    qint64 typeKey(const QVariant& collectionType);
};
