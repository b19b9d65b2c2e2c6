#pragma once

#include "bkwCursorAdapter.h"

// Per-installation field defaults: for a table and field, an expression
// whose result a new row gets. Matched by key and changed fields, so two
// workstations collide only when they change the same field.
class bkwFieldDefaultCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwFieldDefaultCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
};
