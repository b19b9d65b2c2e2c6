#pragma once

#include "bkwAxisCursorAdapter.h"

namespace bkwDataAxis {

// The web products of the Axis database: active, with the WEB ITEM
// attribute "Y", their attributes (MANUFACTURER, COLOR, SIZE, OPTION) read
// through subqueries of the store, the tax flag and the WebPrice price.
class bkwProductCursorAdapter : public ::bkwAxisCursorAdapter {
    Q_OBJECT

public:
    explicit bkwProductCursorAdapter(QObject* parent = nullptr);
    ~bkwProductCursorAdapter() override;

    void addTags() override;
    // The rows ProductID, DescriptorID and descriptorValue of the attribute.
    static QString getPADSubquery(const QString& attributeName);

protected:
    QString buildSelect() override;
    void postQueryHook() override;
    QStringList keyFields() const override;
    QStringList logicalFields() const override;
};

// The brands: the values of the attribute MANUFACTURER.
class bkwOEMCursorAdapter : public ::bkwAxisCursorAdapter {
    Q_OBJECT

public:
    explicit bkwOEMCursorAdapter(QObject* parent = nullptr);
    ~bkwOEMCursorAdapter() override;

    void addTags() override;

protected:
    QString buildSelect() override;
};

// Axis supplies no categories, subcategories or customers: these readers
// open no connection and every query answers -1 without rows.
class bkwEmptyCursorAdapter : public ::bkwAxisCursorAdapter {
    Q_OBJECT

public:
    explicit bkwEmptyCursorAdapter(QObject* parent = nullptr);
    ~bkwEmptyCursorAdapter() override;

    bool init(const QVariantList& values = {}) override;
    int query() override;
};

class bkwCategoryCursorAdapter : public bkwEmptyCursorAdapter {
    Q_OBJECT
public:
    using bkwEmptyCursorAdapter::bkwEmptyCursorAdapter;
};

class bkwSubCategoryCursorAdapter : public bkwEmptyCursorAdapter {
    Q_OBJECT
public:
    using bkwEmptyCursorAdapter::bkwEmptyCursorAdapter;
};

class bkwCustomerCursorAdapter : public bkwEmptyCursorAdapter {
    Q_OBJECT
public:
    using bkwEmptyCursorAdapter::bkwEmptyCursorAdapter;
};

} // namespace bkwDataAxis
