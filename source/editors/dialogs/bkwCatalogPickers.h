#pragma once

#include "KeyedListPicker.h"

// The pickers of one catalogue record by its name: each opens its table in a
// data session of its own while it is made, and answers nPK and cName.

// Every category of web tree 1 by its full path; cName is the path. OK
// with no row chosen gives 0 and an empty name, as Cancel does.
class bkwCategoryPicker : public KeyedListPicker {
    Q_OBJECT
public:
    explicit bkwCategoryPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void choose() override;

protected:
    void cancelled() override { m_cName.clear(); }
};

// Every brand by name; the list has the focus when shown.
class bkwOEMPicker : public KeyedListPicker {
    Q_OBJECT
public:
    explicit bkwOEMPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void choose() override;

protected:
    void showEvent(QShowEvent* e) override;
};

// The subcategories under one category name (a parent that begins with
// the name qualifies), leaving one key out; made with the name and that
// key. With nothing to offer it says so and is not made.
class bkwSubCategoryPicker : public KeyedListPicker {
    Q_OBJECT
public:
    explicit bkwSubCategoryPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void choose() override;

protected:
    void cancelled() override { m_cName.clear(); }
};
